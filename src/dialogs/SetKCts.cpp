/*
 * Keeps two views of a combined-class course in step: its record in SpecialCourses and the lessons
 * it occupies in the class timetables. Storing compares the cells of the old record with those of
 * the new one, empties the ones given up, replaces the record and then calls ApplySpecialCourses.
 * Deleting empties the cells first, while the record can still tell where they are. Records name
 * classes by key, so the keys are looked up in M.Classes each time cells are worked out.
 */
#include "dialogs/SetKCts.h"

#include <QSet>
#include <algorithm>

#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/OperationHelpers.h"
#include "operations/SpecialCourses.h"

namespace zu {
namespace {

int slotCount() { return std::max(0, M.上课天数 * M.日课时); }
// At least 1: with 0, slot * weeks() would put every slot at the same cell index.
int weeks() { return std::max<int>(1, M.周数); }

// Every (class, cell) the course writes: its named classes, held slots and
// weeks.
QList<QPair<qint16, qsizetype>> courseCells(const SpecialCourseRecord& course) {
  // A cell index is slot * weeks() + week: with 2 weeks, slot 3 in week 1 is cell 7. A negative 周
  // covers every week, and a 周 at or past the week count yields no cells.
  QList<QPair<qint16, qsizetype>> out;
  if (course.课程.isEmpty()) return out;
  QList<int> ws;
  if (course.周 < 0) {
    for (int w = 0; w < weeks(); ++w) ws.append(w);
  } else if (course.周 < weeks()) {
    ws.append(course.周);
  }
  for (const QString& key : course.班级) {
    if (key.isEmpty()) continue;
    for (qsizetype b = 0; b < M.Classes.size(); ++b) {
      if (M.Classes[b].Key() != key) continue;
      for (qsizetype j = 0; j < course.课表.size() && j < slotCount(); ++j)
        if (course.课表[j] == 1)
          for (int w : ws) out.append({qint16(b), j * weeks() + w});
    }
  }
  return out;
}

void emptyCell(CellRecord& k) {
  k.特殊 = 0;
  k.课程.clear();
  k.教师.clear();
  k.教室.clear();
  k.预设 = QStringLiteral("自动");
  k.锁定 = 0;
  k.TempLockLevel = 0;
}

// Empties the course's own lessons among `cells` (combined cells that still
// hold its name).
void emptyOwnCells(const SpecialCourseRecord& course,
                   const QList<QPair<qint16, qsizetype>>& cells) {
  for (const auto& [b, c] : cells) {
    CellRecord* k = At(M.Classes[b].课表, c);
    if (k && k->特殊 == 1 && k->课程 == course.课程) emptyCell(*k);
  }
}

SpecialCourseRecord emptyCourse(qint16 week) {
  SpecialCourseRecord r;
  r.教师 = {QString()};
  r.班级 = {QString()};
  r.课表 = QList<qint16>(std::max(1, slotCount()), 0);
  r.周 = week;
  return r;
}

}  // namespace

QString CourseSlotText(const SpecialCourseRecord& course) {
  QString text;
  bool any = false;
  // Four slots with the second and third held give "|1|1||".
  for (qint16 v : course.课表) {
    if (v == 1) {
      text += u'1';
      any = true;
    }
    text += u'|';
  }
  return any ? text : QString();
}

QStringList ClassKeysByGrade() {
  QStringList keys;
  for (const GradeRecord& g : M.Grades)
    for (const ClassRecord& c : M.Classes)
      if (!c.班名.isEmpty() && c.年级名 == g.名称) keys.append(c.Key());
  return keys;
}

void StoreSpecialCourse(qint16 t, const ShownCourse& shown) {
  SpecialCourseRecord* r = At(M.SpecialCourses, t);
  if (!r) return;
  SpecialCourseRecord next;
  next.课程 = shown.课程;
  next.教师 = shown.教师.isEmpty() ? QStringList{QString()} : shown.教师;
  next.班级 = shown.班级.isEmpty() ? QStringList{QString()} : shown.班级;
  const QStringList e = ops::SlotEntries(shown.slotText, slotCount());
  for (const QString& s : e) next.课表.append(s == QStringLiteral("1") ? 1 : 0);
  if (next.课表.isEmpty()) next.课表 = {0};
  next.周 = shown.周;
  next.Serial = r->Serial;  // the same course, stored again

  // The cells given up lose the course before the others are written again.
  const auto before = courseCells(*r);
  const auto after = courseCells(next);
  const QSet<QPair<qint16, qsizetype>> kept(after.cbegin(), after.cend());
  QList<QPair<qint16, qsizetype>> dropped;
  for (const auto& cell : before)
    if (!kept.contains(cell)) dropped.append(cell);
  // Must run while *r still holds the old course, whose name the cells are matched against.
  emptyOwnCells(*r, dropped);

  *r = next;
  ApplySpecialCourses();
}

qint16 NewSpecialCourse(const QString& name) {
  // Record 0 has to exist before its name is read below.
  if (M.SpecialCourses.isEmpty()) M.SpecialCourses.append(emptyCourse(-1));
  qsizetype t = 0;
  if (!M.SpecialCourses[0].课程.isEmpty()) {
    t = M.SpecialCourses.size() - 1;
    if (!M.SpecialCourses[t].课程.isEmpty()) {
      M.SpecialCourses.append(SpecialCourseRecord{});
      ++t;
    }
  }
  M.SpecialCourses[t] = emptyCourse(-1);
  M.SpecialCourses[t].课程 = name;
  return qint16(t);
}

qint16 DeleteSpecialCourseRecord(qint16 t) {
  // Nothing is deleted for an index out of range: a negative one comes back as 0, one too large
  // unchanged.
  if (t < 0 || t >= M.SpecialCourses.size()) return std::max<qint16>(0, t);
  const SpecialCourseRecord course = M.SpecialCourses[t];
  emptyOwnCells(course, courseCells(course));
  // Where 大课 is 1, the 课表 entry is a course index. Entries equal to t are freed before the
  // removal, because afterwards t stands for the course that moved up.
  for (TeacherRecord& r : M.Teachers)
    for (qsizetype c = 0; c < r.课表.size() && c < r.大课.size(); ++c)
      if (r.大课[c] == 1 && r.课表[c] == t) {
        r.课表[c] = -1;
        r.大课[c] = 0;
      }
  if (M.SpecialCourses.size() > 1) {
    M.SpecialCourses.removeAt(t);
    // Deleting the last of three courses turns t from 2 into 1.
    t = std::min<qint16>(t, qint16(M.SpecialCourses.size() - 1));
  } else {
    // The only record is blanked instead of removed, so the list keeps one entry.
    M.SpecialCourses[0] = emptyCourse(0);
  }
  // Later courses moved up: their bookings are written again under their
  // new index.
  ApplySpecialCourses();
  NoticeRenumbered();
  return t;
}

}  // namespace zu
