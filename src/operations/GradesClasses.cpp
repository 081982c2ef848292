/*
 * Maintains the grade and class lists of M and carries each change to whatever refers to them.
 * Combined courses name a class by its key, grade name plus class name, so renaming rewrites keys;
 * teachers' timetables hold class indexes, so swapping and deleting renumber those instead.
 * ClassNamesChanged follows changes to stored names or class order, before classes are looked up
 * by name again. Most operations check all their input first, so a refusal leaves the model
 * untouched.
 */
#include "operations/GradesClasses.h"

#include <algorithm>

#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/OperationHelpers.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

const QString kJi = QStringLiteral("级");
const QString kBan = QStringLiteral("班");
const QString kPoint = QStringLiteral("．");

// "年级" has to be replaced before "级": "高一年级" becomes "高一．", while the other order would leave
// "高一年．".
QString shortGradeName(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("年级"), kPoint);
  s.replace(kJi, kPoint);
  return s;
}

int cellCount() { return std::max(0, int(M.LastCell) + 1); }

// The cells of a new class `ban`: its own, with the school-wide presets.
QList<CellRecord> freshCells(qint16 ban) {
  // Cells past the end of the preset list keep their default preset.
  QList<CellRecord> cells(cellCount());
  CellRecord* k = cells.data();  // a new list: nothing shared to copy
  const QStringList& presets = std::as_const(M.预设课表);
  for (qsizetype j = 0; j < cells.size(); ++j) {
    k[j].OwnerClass = ban;
    if (j < presets.size()) k[j].预设 = presets[j];
  }
  return cells;
}

// Frees the teachers booked by combined courses that no longer name any
// class, so a course left without classes occupies nobody.
void releaseClasslessCourses() {
  // A key counts only if it still finds a class, so the caller must already have updated the class
  // list and the course's keys.
  for (qsizetype k = 0; k < M.SpecialCourses.size(); ++k) {
    const SpecialCourseRecord& course = M.SpecialCourses[k];
    const bool hasClass =
        std::any_of(course.班级.begin(), course.班级.end(),
                    [](const QString& key) { return !key.isEmpty() && FindClass(key) >= 0; });
    if (hasClass) continue;
    for (qsizetype i = 0; i < M.Teachers.size(); ++i) {
      const TeacherRecord& t = std::as_const(M.Teachers)[i];
      const qsizetype n = std::min(t.课表.size(), t.大课.size());
      for (qsizetype c = 0; c < n; ++c)
        if (std::as_const(M.Teachers)[i].大课[c] == 1 &&
            std::as_const(M.Teachers)[i].课表[c] == k) {
          // Both lists change together: 大课 1 says that 课表 holds a course index, and -1 with 大课 0
          // is a free cell.
          M.Teachers[i].课表[c] = -1;
          M.Teachers[i].大课[c] = 0;
        }
    }
  }
}

// Every class entry (大课 0) of the teachers' timetables given by `renumber`;
// only the lists it changes are written, so shared blank lists stay shared.
template <class Renumber>
void renumberClassEntries(Renumber renumber) {
  // Each cell is mapped once from its old value, so a swap needs no temporary index. `renumber`
  // also receives the -1 of free cells and must pass it through.
  for (qsizetype i = 0; i < M.Teachers.size(); ++i) {
    const qsizetype n = std::as_const(M.Teachers)[i].课表.size();
    for (qsizetype c = 0; c < n; ++c) {
      const TeacherRecord& t = std::as_const(M.Teachers)[i];
      // Marked cells hold combined course indexes, which class changes must not touch. A cell
      // beyond the end of 大课 counts as a class entry.
      if (c < t.大课.size() && t.大课[c] != 0) continue;
      const qint16 was = t.课表[c];
      const qint16 now = renumber(was);
      if (now != was) M.Teachers[i].课表[c] = now;
    }
  }
}

}  // namespace

qint16 NextGradeId() { return ops::NextIdOf(std::as_const(M.Grades)); }

qint16 NextClassId() { return ops::NextIdAfter(LargestClassId(), std::as_const(M.Classes)); }

// The suffix is added before the lookup, so "高一" and "高一级" are the same grade. A blank record is
// reused before the list grows, and only growing can fail for lack of room.
qint16 AddGrade(QString nameIn) {
  QString name = conv::Trim(nameIn);
  if (name.isEmpty() || !ops::StorableName(name)) return -1;
  if (!name.endsWith(kJi)) name += kJi;
  const qint16 found = FindGrade(name);
  if (found >= 0) return found;

  qsizetype g = 0;
  while (g < M.Grades.size() && !M.Grades[g].名称.isEmpty()) ++g;
  if (g == M.Grades.size() && ops::NoRoomFor(M.Grades)) return -1;
  if (g == M.Grades.size()) M.Grades.append(GradeRecord{});
  M.Grades[g].Serial.Renew();
  M.Grades[g].名称 = name;
  M.Grades[g].简称 = shortGradeName(name);
  M.Grades[g].ID = NextGradeId();
  UI().TreeAddNode(QString(), QStringLiteral("Mlj") + name, name, 6);
  return qint16(g);
}

qint16 RenameGrade(QString oldName, QString newNameIn) {
  // A blank name is refused as in AddGrade: it would leave a grade named 级.
  if (conv::Trim(newNameIn).isEmpty()) return -1;
  QString newName = newNameIn;
  if (!newName.endsWith(kJi)) newName += kJi;
  if (!ops::StorableName(newName)) return -1;
  const qint16 g = FindGrade(oldName);
  if (g < 0) return -1;
  // The grade itself is compared too, so its present name is also refused with -1.
  for (const GradeRecord& r : M.Grades)
    if (r.名称 == newName) return -1;

  // Collected before the names change, because afterwards the old grade name no longer finds these
  // classes; the course keys below need the same set.
  QList<qsizetype> members;
  for (qsizetype i = 0; i < M.Classes.size(); ++i)
    if (M.Classes[i].年级名 == oldName) members.append(i);
  for (qsizetype i : members) M.Classes[i].年级名 = newName;
  ClassNamesChanged();
  M.Grades[g].名称 = newName;
  for (SpecialCourseRecord& course : M.SpecialCourses)
    for (qsizetype i : members) {
      // Keys are rebuilt per class, for example "高一级1班" to "高二级1班", so only entries matching a
      // class of this grade change.
      const QString& ban = M.Classes[i].班名;
      ops::ReplaceEntries(course.班级, oldName + ban, newName + ban);
    }
  UI().WriteTreeview1();
  NoticeRenumbered();  // windows that show class keys follow
  return g;
}

qint16 RenameGradeShort(QString shortName, QString text) {
  QString newShort = shortGradeName(text);
  if (!newShort.endsWith(kPoint)) newShort += kPoint;
  if (!ops::StorableName(newShort)) return -1;
  qsizetype g = 0;
  while (g < M.Grades.size() && M.Grades[g].简称 != shortName) ++g;
  if (g == M.Grades.size()) return -1;
  for (const GradeRecord& r : M.Grades)
    if (r.简称 == newShort) return -1;
  // Classes carry their own copy of the short name. They are matched by the grade's full name,
  // which stays the same here.
  for (ClassRecord& c : M.Classes)
    if (c.年级名 == M.Grades[g].名称) c.年级名简 = newShort;
  M.Grades[g].简称 = newShort;
  return qint16(g);
}

qint16 SwapGrades(qint16 a, qint16 b) {
  if (At(M.Grades, a) && At(M.Grades, b)) {
    // Classes refer to their grade by name, not index, so nothing else needs renumbering.
    M.Grades.swapItemsAt(a, b);
    NoticeRenumbered();
  }
  return -1;
}

qint16 DeleteGrade(QString name) {
  const qint16 g = FindGrade(name);
  if (g < 0) return -1;
  const RenumberBatch batch;
  // Runs backwards because DeleteClass closes the gap: the indexes still to be visited stay valid.
  for (qsizetype i = M.Classes.size() - 1; i >= 0; --i)
    if (i < M.Classes.size() && M.Classes[i].年级名 == name) DeleteClass(qint16(i));
  if (M.Grades.size() > 1) {
    M.Grades.removeAt(g);
  } else {
    // The last grade is blanked rather than removed, so the list keeps a record that AddGrade can
    // fill.
    M.Grades[0].名称.clear();
    M.Grades[0].简称.clear();
    M.Grades[0].ID = 0;
  }
  UI().TreeView1Remove(name, QStringLiteral("Mlj"));
  NoticeRenumbered();
  return g;
}

qint16 AddClass(QString gradeIn, QString nameIn) {
  const QString gradeText = conv::Trim(gradeIn);
  QString name = conv::Trim(nameIn);
  if (gradeText.isEmpty() || name.isEmpty()) return -1;
  if (!ops::StorableName(gradeText) || !ops::StorableName(name)) return -1;
  qint16 g = FindGrade(gradeText);
  if (g < 0) g = AddGrade(gradeText);
  if (g < 0) return -1;
  // Read back from the record because AddGrade may have added the suffix: "高一" with "1" gives the
  // key "高一级1班".
  const QString grade = M.Grades[g].名称;
  if (!name.endsWith(kBan)) name += kBan;
  const qint16 found = FindClass(grade + name);
  if (found >= 0) return found;

  qsizetype b = FirstFreeClass();
  if (b < 0 && ops::NoRoomFor(M.Classes)) return -1;
  // Taken before the list changes, so that the index has seen every ID.
  const qint16 id = NextClassId();
  if (b < 0) {
    b = M.Classes.size();
    M.Classes.append(ClassRecord{});
  } else {
    ClassNamesChanged();  // a free record within the list takes the names
  }
  // Taken only after the append, which may move the records and leave an earlier reference
  // dangling.
  ClassRecord& c = M.Classes[b];
  c.Serial.Renew();
  c.课表 = freshCells(qint16(b));
  c.科目 = {ops::NewClassSubject()};
  c.年级名 = grade;
  c.年级名简 = M.Grades[g].简称;
  c.班名 = name;
  c.班名简 = QString(name).remove(kBan);
  c.ID = id;
  UI().TreeAddNode(QStringLiteral("Mlj") + grade, QStringLiteral("Sba") + grade + name, name, 1);
  return qint16(b);
}

qint16 RenameClass(qint16 ban, QString newNameIn) {
  ClassRecord* c = At(M.Classes, ban);
  if (!c) return -1;
  QString name = conv::Trim(newNameIn);
  if (name.isEmpty() || !ops::StorableName(name)) return -1;
  if (!name.endsWith(kBan)) name += kBan;
  if (name == c->班名) return ban;
  const QString newKey = c->年级名 + name;
  for (qsizetype i = 0; i < M.Classes.size(); ++i)
    if (i != ban && M.Classes[i].Key() == newKey) return -1;
  // Both keys are needed below, so the old one is saved before 班名 changes: the tree node and the
  // course entries are still found by it.
  const QString oldKey = c->Key();
  UI().TreeSetNode(QStringLiteral("Sba") + oldKey, QStringLiteral("Sba") + newKey, name);
  c->班名 = name;
  ClassNamesChanged();
  for (SpecialCourseRecord& course : M.SpecialCourses)
    ops::ReplaceEntries(course.班级, oldKey, newKey);
  NoticeRenumbered();  // windows that show class keys follow
  return ban;
}

qint16 SetClassShortName(qint16 ban, QString text) {
  ClassRecord* c = At(M.Classes, ban);
  const QString s = conv::Trim(text);
  if (!c || s.isEmpty() || !ops::StorableName(s)) return -1;
  // The short name is not part of the key, so courses, timetables and tree need no update.
  c->班名简 = s;
  return ban;
}

qint16 SwapClasses(qint16 a, qint16 b) {
  if (!At(M.Classes, a) || !At(M.Classes, b) || a == b) return 0;
  if (M.Classes[a].年级名 != M.Classes[b].年级名) return 0;
  // With a = 2 and b = 5, a booking for class 2 becomes 5 and the reverse. Course keys are names
  // and stay valid.
  renumberClassEntries([a, b](qint16 e) { return e == a ? b : e == b ? a : e; });
  M.Classes.swapItemsAt(a, b);
  ClassNamesChanged();
  // The cells follow their class to its new place.
  for (CellRecord& k : M.Classes[a].课表) k.OwnerClass = a;
  for (CellRecord& k : M.Classes[b].课表) k.OwnerClass = b;
  ops::ForgetChanges();
  NoticeRenumbered();
  return -1;
}

qint16 DeleteClass(qint16 ban) {
  if (!At(M.Classes, ban)) return 0;
  // Saved now, as the record is gone or blank by the time courses and tree need it.
  const QString key = M.Classes[ban].Key();
  if (M.Classes.size() > 1) {
    const qint16 last = UBound(M.Classes);
    // Deleting class 2 of 0 to 4 turns 2 into -1, 3 into 2 and 4 into 3; lower indexes and free
    // cells stay. `last` is taken before the removal so that the top class is included.
    renumberClassEntries([ban, last](qint16 e) {
      return e == ban ? qint16(-1) : e > ban && e <= last ? qint16(e - 1) : e;
    });
    M.Classes.removeAt(ban);
    ClassNamesChanged();
    // Classes from `ban` on have moved down one place, so their cells must name the new index.
    for (qsizetype i = ban; i < M.Classes.size(); ++i)
      for (CellRecord& k : M.Classes[i].课表) k.OwnerClass = qint16(i);
  } else {
    // No class is left, so nobody teaches anywhere; the combined marks are
    // left to the next rebuild of the combined courses.
    for (TeacherRecord& t : M.Teachers) t.课表 = ops::Filled(cellCount(), -1);
    ClassRecord& c = M.Classes[0];
    c.ID = 0;
    c.年级名.clear();
    c.年级名简.clear();
    c.班名.clear();
    c.班名简.clear();
    ClassNamesChanged();
    c.科目 = {ops::NewClassSubject()};
    c.课表 = QList<CellRecord>(cellCount());
  }
  // The key must leave the courses first: the next call looks at the remaining keys to decide
  // which teachers to free.
  for (SpecialCourseRecord& course : M.SpecialCourses) ops::RemoveEntries(course.班级, key);
  releaseClasslessCourses();
  ops::ForgetChanges();
  UI().TreeView1Remove(key, QStringLiteral("Sba"));
  NoticeRenumbered();
  return 0;
}

}  // namespace zu
