#include "operations/ClassSubjects.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Pinyin.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/OperationHelpers.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"
#include "rules/Recording.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace {

int classCellCount() { return std::max(0, int(M.LastCell) + 1); }
int slotCount() { return std::max(0, int(M.上课天数) * int(M.日课时)); }

// The requirement code of a class subject at the slot of a cell, or nullptr.
qint16* codeAt(qint16 ban, qint16 km, qint16 cell) {
  ClassRecord* c = At(M.Classes, ban);
  ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
  const int weeks = std::max<int>(1, M.周数);
  return s ? At(s->特殊, cell / weeks) : nullptr;
}

// Takes every whole name `name` out of a " "-joined teacher text.
QString withoutName(const QString& text, const QString& name) {
  QStringList names = text.split(u' ');
  names.removeAll(name);
  return names.join(u' ');
}

// A " "-joined teacher text with its first `oldName` given as `newName`.
QString withOneRenamed(const QString& text, const QString& oldName, const QString& newName) {
  QStringList names = text.split(u' ');
  const qsizetype i = names.indexOf(oldName);
  if (i >= 0) names[i] = newName;
  return names.join(u' ');
}

// Teacher `t`, one of several carrying `oldName`, is now `newName`: what its
// own bookings show goes with it (its lessons and their class subjects, its
// place in combined courses), and so do the partner entries that answer its
// own. `byName` holds the teachers by the names they carry.
void takeOwnBookings(qint16 t, const QString& oldName, const QString& newName,
                     QHash<QString, QList<qint16>>& byName) {
  const TeacherRecord r = M.Teachers[t];  // a copy: partners are written below
  QMap<qint16, QList<qsizetype>> courseCells;
  for (qsizetype c = 0; c < r.课表.size(); ++c) {
    const qint16 e = r.课表[c];
    if (e < 0) continue;
    if (c < r.大课.size() && r.大课[c] != 0) {
      courseCells[e].append(c);
      continue;
    }
    ClassRecord* cls = At(M.Classes, e);
    CellRecord* k = cls ? At(cls->课表, c) : nullptr;
    if (!k || k->特殊 != 0 || k->教师 != oldName) continue;
    const qint16 km = FindClassSubjectByTeacher(e, oldName, k->课程);
    if (km >= 0) cls->科目[km].教师 = newName;
    k->教师 = newName;
  }
  for (auto it = courseCells.cbegin(); it != courseCells.cend(); ++it) {
    SpecialCourseRecord* course = At(M.SpecialCourses, it.key());
    const qsizetype i = course ? course->教师.indexOf(oldName) : -1;
    if (i < 0) continue;
    course->教师[i] = newName;
    for (const QString& key : course->班级) {
      ClassRecord* cls = At(M.Classes, FindClass(key));
      if (!cls) continue;
      for (qsizetype c : it.value())
        if (CellRecord* k = At(cls->课表, c); k && k->特殊 == 1)
          k->教师 = withOneRenamed(k->教师, oldName, newName);
    }
  }
  // A partner entry names this teacher where its own entry names the partner.
  const QStringList own = conv::Split(r.特殊情况, QStringLiteral("|"));
  for (qsizetype s = 0; s < own.size(); ++s) {
    if (own[s].isEmpty() || own[s] == QStringLiteral("1")) continue;
    for (qint16 q : byName.value(own[s])) {
      if (q == t) continue;
      QStringList e = conv::Split(M.Teachers[q].特殊情况, QStringLiteral("|"));
      if (s >= e.size() || e[s] != oldName) continue;
      e[s] = newName;
      M.Teachers[q].特殊情况 = e.join(u'|');
      break;
    }
  }
  byName[oldName].removeOne(t);
  byName[newName].append(t);
}

}  // namespace

qint16 AddClassSubject(qint16 ban, QString name, QString room) {
  UserAction action;
  ClassRecord* c = At(M.Classes, ban);
  if (!c || !ops::StorableName(name)) return -1;
  const qint16 found = FindClassSubjectOrAuto(ban, name);
  if (found >= 0) return found;
  const bool appends = c->科目.isEmpty() || !c->科目.last().名称.isEmpty();
  if (appends && ops::NoRoomFor(c->科目)) return -1;
  // The group first: a refused name leaves the class as it was.
  qint16 g = FindGroup(name);
  if (g < 0) g = AddGroup(name, QString(), 0, -1);
  if (g < 0) return -1;
  c = rules::ClassForChange(ban);
  if (c->科目.isEmpty() || !c->科目.last().名称.isEmpty()) c->科目.append(ClassSubjectRecord{});
  const qsizetype k = c->科目.size() - 1;

  ClassSubjectRecord s = M.Groups[g].Template;
  // A template read from a file may not fit the present week and lesson
  // types; one that fits keeps sharing its lists with the class subject.
  if (s.特殊.size() != slotCount()) s.特殊.resize(slotCount());
  if (s.TypeSettings.size() != M.所有课性质.size()) s.TypeSettings.resize(M.所有课性质.size());
  // Full weight until the limit tables run; a template's own weight stays.
  for (qsizetype l = 0; l < s.TypeSettings.size(); ++l)
    if (s.TypeSettings.at(l).折算 <= 0) s.TypeSettings[l].折算 = 100;
  s.名称 = name;
  if (!room.isEmpty()) s.教室 = room;
  M.Classes[ban].科目[k] = s;
  return qint16(k);
}

qint16 DeleteClassSubject(qint16 ban, QString name) {
  UserAction action;
  if (!At(M.Classes, ban)) return name.isEmpty() ? -2 : name == QStringLiteral("自动") ? -1 : -3;
  const qint16 i = FindClassSubjectOrAuto(ban, name);
  if (i < 0) return i;
  RemoveSubjectTeacher(ban, M.Classes[ban].科目[i].教师, name);
  QList<ClassSubjectRecord>& subjects = rules::ClassForChange(ban)->科目;
  if (subjects.size() == 1)
    subjects = {ops::NewClassSubject()};
  else
    subjects.removeAt(i);
  // Tiles and course lists hold subjects by their place in the class.
  NoticeRenumbered();
  return i;
}

qint16 NextTeacherId() { return ops::NextIdAfter(LargestTeacherId(), std::as_const(M.Teachers)); }

namespace {

// The record a new teacher takes: the first when its name is blank, else the
// last when it has none; -1 when one is appended.
qsizetype freeTeacherRecord() {
  if (M.Teachers.isEmpty()) return -1;
  if (conv::Trim(M.Teachers[0].姓名).isEmpty()) return 0;
  return M.Teachers.last().姓名.isEmpty() ? M.Teachers.size() - 1 : -1;
}

bool roomForTeacher() { return freeTeacherRecord() >= 0 || !ops::NoRoomFor(M.Teachers); }

}  // namespace

qint16 AddTeacher(QString name, QString pinyin) {
  if (conv::Trim(name).isEmpty() || !ops::StorableName(name)) return -1;
  const qint16 found = FindTeacher(name);
  if (found >= 0) return found;
  if (!roomForTeacher()) return -1;
  // Taken before the list changes, so that the index has seen every ID.
  const qint16 id = NextTeacherId();
  qsizetype t = freeTeacherRecord();
  if (t < 0) {
    t = M.Teachers.size();
    M.Teachers.append(TeacherRecord{});
  }
  TeacherRecord& r = M.Teachers[t];
  r.Serial.Renew();
  r.姓名 = name;
  r.课表 = ops::Filled(classCellCount(), -1);
  r.大课 = ops::Filled(classCellCount(), 0);
  r.拼音码 = pinyin.isEmpty() ? PinyinInitials(name) : pinyin;
  r.ID = id;  // the first or last record: the index sees it without a word
  UI().Treeview1Add(name, QStringLiteral("Ste"), QStringLiteral("Mte"), QString());
  return qint16(t);
}

QStringList RenameNamesakes() {
  QSet<QString> taken;  // every name carried or given
  QHash<QString, QList<qint16>> byName;
  for (qsizetype i = 0; i < M.Teachers.size(); ++i) {
    taken.insert(M.Teachers[i].姓名);
    byName[M.Teachers[i].姓名].append(qint16(i));
  }
  QSet<QString> seen;
  QHash<QString, int> next;  // the number to try next, by name
  QStringList renamed;
  for (qsizetype i = 0; i < M.Teachers.size(); ++i) {
    const QString name = M.Teachers[i].姓名;
    if (name.isEmpty()) continue;
    if (!seen.contains(name)) {
      seen.insert(name);
      continue;
    }
    int& k = next[name];
    k = std::max(k, 2);
    QString newName;
    do {
      newName = name + u'(' + QString::number(k++) + u')';
    } while (taken.contains(newName));
    taken.insert(newName);
    seen.insert(newName);
    M.Teachers[i].姓名 = newName;
    takeOwnBookings(qint16(i), name, newName, byName);
    renamed.append(newName);
  }
  if (!renamed.isEmpty()) TeacherNamesChanged();
  return renamed;
}

qint16 SwapTeachers(qint16 a, qint16 b) {
  if (At(M.Teachers, a) && At(M.Teachers, b)) {
    M.Teachers.swapItemsAt(a, b);
    TeacherNamesChanged();
    NoticeRenumbered();
  }
  return -1;
}

qint16 RenameTeacher(QString oldName, QString newName) {
  if (conv::Trim(newName).isEmpty() || !ops::StorableName(newName)) return -1;
  if (FindTeacher(newName) >= 0) return -1;
  const qint16 t = FindTeacher(oldName);
  if (t < 0) return t;
  return RenameTeacherAt(t, newName);
}

qint16 RenameTeacherAt(qint16 t, QString newName) {
  if (conv::Trim(newName).isEmpty() || !ops::StorableName(newName)) return -1;
  if (FindTeacher(newName) >= 0) return -1;
  if (!At(M.Teachers, t) || M.Teachers[t].姓名.isEmpty()) return -1;
  const QString oldName = M.Teachers[t].姓名;
  ops::RenameInClasses(&ClassSubjectRecord::教师, &CellRecord::教师, oldName, newName);
  // A combined lesson names all its teachers in one text.
  for (ClassRecord& c : M.Classes)
    for (CellRecord& k : c.课表)
      if (k.特殊 != 0) k.教师 = withOneRenamed(k.教师, oldName, newName);
  M.Teachers[t].姓名 = newName;
  TeacherNamesChanged();
  M.Teachers[t].拼音码 = PinyinInitials(newName);
  for (SpecialCourseRecord& course : M.SpecialCourses)
    ops::ReplaceEntries(course.教师, oldName, newName);
  // Partners keep naming this teacher.
  for (qsizetype p = 0; p < M.Teachers.size(); ++p) {
    if (p == t || M.Teachers[p].特殊情况.isEmpty()) continue;
    QStringList entries = M.Teachers[p].特殊情况.split(u'|');
    if (!entries.contains(oldName)) continue;
    ops::ReplaceEntries(entries, oldName, newName);
    M.Teachers[p].特殊情况 = ops::JoinSlotEntries(entries);
  }
  UI().TreeView1Rename(oldName, QStringLiteral("Ste"), newName);
  return t;
}

qint16 DeleteTeacher(QString name) {
  UserAction action;
  const qint16 t = FindTeacher(name);
  if (t < 0) return t;
  for (qsizetype i = 0; i < M.Classes.size(); ++i) {
    for (qsizetype s = 0; s < M.Classes[i].科目.size(); ++s)
      if (M.Classes[i].科目[s].教师 == name)
        RemoveSubjectTeacher(qint16(i), name, M.Classes[i].科目[s].名称);
    for (CellRecord& k : M.Classes[i].课表)
      if (k.特殊 >= 1) k.教师 = withoutName(k.教师, name);
  }
  if (M.Teachers.size() > 1) {
    M.Teachers.removeAt(t);
  } else {
    TeacherRecord& r = M.Teachers[0];
    r.姓名.clear();
    r.拼音码.clear();
    r.特殊情况.clear();
    r.所属组.clear();
    r.ID = 0;
  }
  TeacherNamesChanged();
  for (SpecialCourseRecord& course : M.SpecialCourses) ops::RemoveEntries(course.教师, name);
  // No partner entry may name a teacher that is gone.
  for (TeacherRecord& p : M.Teachers) {
    if (p.特殊情况.isEmpty()) continue;
    QStringList entries = p.特殊情况.split(u'|');
    if (!entries.contains(name)) continue;
    ops::ReplaceEntries(entries, name, QString());
    p.特殊情况 = ops::JoinSlotEntries(entries);
  }
  ops::ForgetChanges();
  UI().TreeView1Remove(name, QStringLiteral("Ste"));
  UI().TreeView1Remove(name, QStringLiteral("BTE"));
  NoticeRenumbered();
  return t;
}

qint16 SetTeacherSlotConstraints(QString name, QString text) {
  const qint16 t = FindTeacher(name);
  if (t < 0) return t;
  const int n = slotCount();
  const QStringList old = ops::SlotEntries(M.Teachers[t].特殊情况, n);
  QStringList nw = ops::SlotEntries(text, n);
  const QString one = QStringLiteral("1");
  for (int s = 0; s < n; ++s) {
    if (nw[s] == old[s]) continue;
    if (!old[s].isEmpty() && old[s] != one) {
      const qint16 p = FindTeacher(old[s]);
      if (p >= 0 && p != t) {
        QStringList e = conv::Split(M.Teachers[p].特殊情况, QStringLiteral("|"));
        if (s < e.size() && e[s] == name) e[s].clear();
        M.Teachers[p].特殊情况 = ops::JoinSlotEntries(e);
      }
    }
    if (nw[s].isEmpty() || nw[s] == one) continue;
    const qint16 q = FindTeacher(nw[s]);
    nw[s].clear();
    if (q < 0 || q == t) continue;  // no partner that is nobody, or oneself
    QStringList e = ops::SlotEntries(M.Teachers[q].特殊情况, n);
    if (e[s].isEmpty()) {
      e[s] = M.Teachers[t].姓名;
      nw[s] = M.Teachers[q].姓名;
    }
    M.Teachers[q].特殊情况 = ops::JoinSlotEntries(e);
  }
  M.Teachers[t].特殊情况 = ops::JoinSlotEntries(nw);
  return t;
}

qint16 AssignSubjectTeacher(qint16 ban, QString teacher, QString subject) {
  UserAction action;
  if (!At(M.Classes, ban) || !ops::StorableName(teacher) || !ops::StorableName(subject)) return -1;
  const qint16 found = FindClassSubjectByTeacher(ban, teacher, subject);
  if (found >= 0) return found;
  // A teacher the list has no room for is refused before anything changes.
  if (FindTeacher(teacher) < 0 && !conv::Trim(teacher).isEmpty() && !roomForTeacher()) return -1;
  // The class as it stood, a subject added here included, is kept for undo.
  rules::ClassForChange(ban);
  qint16 i = FindClassSubject(ban, subject);
  if (i < 0) i = AddClassSubject(ban, subject, QString());
  if (i < 0) return -1;
  const QString previous = std::as_const(M.Classes)[ban].科目[i].教师;
  if (!previous.isEmpty())
    RemoveSubjectTeacher(ban, previous, std::as_const(M.Classes)[ban].科目[i].名称);
  qint16 t = FindTeacher(teacher);
  if (t < 0) t = AddTeacher(teacher, QString());
  rules::ClassForChange(ban)->科目[i].教师 = teacher;
  const qint16 km = FindClassSubjectOrAuto(ban, subject);
  // Read through const access: cells of other subjects are not copied.
  for (qsizetype c = 0; c < std::as_const(M.Classes)[ban].课表.size(); ++c) {
    if (std::as_const(M.Classes)[ban].课表[c].课程 != subject) continue;
    // The lesson is already counted where it stands: re-placing it adds none.
    qint16 waive = -1;
    if (PlaceLesson(ban, qint16(c), km, 0, -1, waive) != 0) continue;
    // One the new teacher cannot give there names nobody else either.
    const CellRecord& k = std::as_const(M.Classes)[ban].课表[c];
    if (k.特殊 == 0 && k.教师 != teacher) ClearLesson(ban, qint16(c), -1, -1, 0);
  }
  UI().Treeview1GpChange(t);
  return i;
}

qint16 RemoveSubjectTeacher(qint16 ban, QString teacher, QString subject) {
  UserAction action;
  if (!At(M.Classes, ban)) return -1;
  const qint16 i = FindClassSubjectByTeacher(ban, teacher, subject);
  if (i < 0) return i;
  for (qsizetype c = 0; c < M.Classes[ban].课表.size(); ++c) {
    const CellRecord& k = std::as_const(M.Classes)[ban].课表[c];
    if (k.课程 == subject && k.特殊 == 0) ClearLesson(ban, qint16(c), -1, 0, 0);
  }
  rules::ClassForChange(ban)->科目[i].教师.clear();
  UI().Treeview1GpChange(FindTeacher(teacher));
  return i;
}

qint16 ChangeSubjectTeacher(qint16 ban, QString oldTeacher, QString subject, QString newTeacher) {
  UserAction action;
  if (!At(M.Classes, ban) || !ops::StorableName(newTeacher)) return -1;
  const qint16 i = FindClassSubjectByTeacher(ban, oldTeacher, subject);
  if (i < 0) return i;
  // A lesson without teacher books nobody, not an unnamed placeholder.
  const qint16 o = oldTeacher.isEmpty() ? qint16(-1) : FindTeacher(oldTeacher);
  const qint16 n = FindTeacher(newTeacher);
  const int cells = int(M.Classes[ban].课表.size());
  for (int c = 0; c < cells; ++c) {
    const CellRecord& k = std::as_const(M.Classes)[ban].课表[c];
    if (k.课程 != subject || k.特殊 != 0 || k.教师 != oldTeacher) continue;
    rules::ClassForChange(ban)->课表[c].教师.clear();
    if (o >= 0 && rules::OccupancyAt(std::as_const(M.Teachers)[o], c) == ban)
      rules::SetOccupancy(o, c, -1);
  }
  rules::ClassForChange(ban)->科目[i].教师 = newTeacher;
  if (n >= 0) {
    for (int c = 0; c < cells; ++c) {
      const CellRecord& k = std::as_const(M.Classes)[ban].课表[c];
      if (k.课程 != subject || k.特殊 != 0) continue;
      const qint16 cell = qint16(c);
      const qint16 lock = k.锁定;
      const qint16* was = codeAt(ban, i, cell);
      const qint16 oldCode = was ? *was : 0;
      ClassRecord& cls = *rules::ClassForChange(ban);
      cls.课表[c].锁定 = 0;
      if (qint16* code = codeAt(ban, i, cell)) *code = 0;
      ClearLesson(ban, cell, -1, 0, 0);
      qint16 partner = -99, mode = -1, level = -1;
      if (CanPlaceLesson(ban, cell, i, partner, mode, level) != 0) continue;
      qint16 waive = 0;
      // Lock and code come back only with their lesson.
      if (PlaceLesson(ban, cell, i, 0, 0, waive) == 0) continue;
      rules::ClassForChange(ban)->课表[c].锁定 = lock;
      if (qint16* again = codeAt(ban, i, cell)) *again = oldCode;
    }
  }
  UI().Treeview1GpChange(FindTeacher(oldTeacher));
  UI().Treeview1GpChange(FindTeacher(newTeacher));
  return i;
}

}  // namespace zu
