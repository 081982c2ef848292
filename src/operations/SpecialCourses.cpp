#include "operations/SpecialCourses.h"

#include <algorithm>
#include <utility>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/ClassSubjects.h"
#include "operations/ModelCheck.h"
#include "operations/OperationHelpers.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"

namespace zu {
namespace {

int weeks() { return std::max<int>(1, M.周数); }

// The weeks a course is held in: every week for -1, else its own week when
// the cycle has it.
QList<int> courseWeeks(qint16 week) {
  QList<int> out;
  if (week < 0) {
    for (int w = 0; w < weeks(); ++w) out.append(w);
  } else if (week < weeks()) {
    out.append(week);
  }
  return out;
}

SpecialCourseRecord freeCourse() {
  SpecialCourseRecord r;
  r.班级 = {QString()};
  r.课表 = {0};
  r.教师 = {QString()};
  r.周 = -1;
  return r;
}

// The cells a dissolved course held in its classes are empty again, before
// anything is put back into them.
void emptyCourseCells(const SpecialCourseRecord& course) {
  const QList<int> ws = courseWeeks(course.周);
  for (const QString& key : course.班级) {
    ClassRecord* c = key.isEmpty() ? nullptr : At(M.Classes, FindClass(key));
    if (!c) continue;
    for (qsizetype j = 0; j < course.课表.size() && j <= M.LastSlot; ++j) {
      if (course.课表[j] != 1) continue;
      for (int w : ws) {
        CellRecord* k = At(c->课表, w + j * weeks());
        if (!k || k->特殊 != 1 || k->课程 != course.课程) continue;
        k->特殊 = 0;
        k->课程.clear();
        k->教师.clear();
        k->教室.clear();
        k->锁定 = 0;
        k->连堂 = 0;
      }
    }
  }
}

// Puts the subject of a dissolved course back into its classes as ordinary
// lessons, in the slots and weeks it was held, where the rules allow it.
void placeBack(const SpecialCourseRecord& course) {
  for (const QString& key : course.班级) {
    if (key.isEmpty()) continue;
    const qint16 ban = FindClass(key);
    if (ban < 0) continue;
    const qint16 km = FindClassSubject(ban, course.课程);
    if (km < 0) continue;
    for (qsizetype j = 0; j < course.课表.size() && j <= M.LastSlot; ++j) {
      if (course.课表[j] != 1) continue;
      qint16 partner = -99, mode = -1, level = -1;
      if (course.周 < 0) {
        const qint16 cell = qint16(j * weeks());
        if (CanPlaceAllWeeks(ban, cell, km, partner, mode, level) == 0)
          PlaceLessonAllWeeks(ban, cell, km, 0, 0);
      } else if (course.周 < weeks()) {
        const qint16 cell = qint16(j * weeks() + course.周);
        qint16 waive = 0;
        if (CanPlaceLesson(ban, cell, km, partner, mode, level) == 0)
          PlaceLesson(ban, cell, km, 0, 0, waive);
      }
    }
  }
}

}  // namespace

void ApplySpecialCourses() {
  QList<std::pair<qsizetype, qsizetype>> unmarked;
  for (qsizetype l = 0; l < M.Classes.size(); ++l)
    for (qsizetype c = 0; c < M.Classes[l].课表.size(); ++c)
      if (CellRecord& k = M.Classes[l].课表[c]; k.特殊 == 1) {
        k.特殊 = 0;
        k.锁定 = 0;
        unmarked.append({l, c});
      }
  for (TeacherRecord& t : M.Teachers) {
    const qsizetype n = std::min(t.课表.size(), t.大课.size());
    for (qsizetype c = 0; c < n; ++c)
      if (t.大课[c] == 1) {
        t.课表[c] = -1;
        t.大课[c] = 0;
      }
  }

  for (qsizetype i = 0; i < M.SpecialCourses.size(); ++i) {
    const SpecialCourseRecord& course = M.SpecialCourses[i];
    if (course.课程.isEmpty()) continue;
    const QList<int> ws = courseWeeks(course.周);
    const QString teacherText = course.教师.join(u' ');
    QList<qint16> classes;
    for (const QString& key : course.班级) {
      if (key.isEmpty()) continue;
      for (qsizetype l = 0; l < M.Classes.size(); ++l)
        if (M.Classes[l].Key() == key) classes.append(qint16(l));
    }
    // A course none of whose classes is left books nobody.
    QList<qint16> teachers;
    if (!classes.isEmpty())
      for (const QString& name : course.教师) {
        if (name.isEmpty()) continue;
        const qint16 t = FindTeacher(name);
        if (t >= 0) teachers.append(t);
      }
    for (qsizetype j = 0; j < course.课表.size() && j <= M.LastSlot; ++j) {
      if (course.课表[j] != 1) continue;
      for (qint16 l : classes)
        for (int w : ws) {
          const qsizetype c = w + j * weeks();
          CellRecord* k = At(M.Classes[l].课表, c);
          if (!k) continue;
          // A course laid over one half of a double takes the whole cell.
          ops::UnmarkDouble(M.Classes[l], c);
          k->特殊 = 1;
          k->教师 = teacherText;
          k->课程 = course.课程;
          k->锁定 = -1;
          // Only a class booking is freed; another course's booking stays.
          for (TeacherRecord& t : M.Teachers)
            if (c < t.课表.size() && t.课表[c] == l && (c >= t.大课.size() || t.大课[c] == 0))
              t.课表[c] = -1;
        }
      for (qint16 t : teachers)
        for (int w : ws) {
          const qsizetype c = w + j * weeks();
          const TeacherRecord& was = std::as_const(M.Teachers)[t];
          if (c >= was.课表.size() || c >= was.大课.size()) continue;
          // The course takes the teacher from the lesson he had there.
          const qint16 other = was.大课[c] == 0 ? was.课表[c] : qint16(-1);
          const ClassRecord* o = At(std::as_const(M.Classes), other);
          const CellRecord* held = o ? At(o->课表, c) : nullptr;
          if (held && held->特殊 == 0 && held->教师 == was.姓名)
            ClearLesson(other, qint16(c), -1, -1, 0);
          TeacherRecord& r = M.Teachers[t];
          r.大课[c] = 1;
          r.课表[c] = qint16(i);
        }
    }
  }
  // A combined lesson no course holds again stays as an ordinary lesson only
  // when its subject is a course of its class (one deleted from the class
  // leaves its combined lessons standing).
  for (const auto& [l, c] : std::as_const(unmarked)) {
    CellRecord& k = M.Classes[l].课表[c];
    if (k.特殊 != 0 || k.课程.isEmpty() || FindClassSubject(qint16(l), k.课程) >= 0) continue;
    k.教室.clear();
    k.课程.clear();
    k.锁定 = 0;
    k.教师.clear();
  }
  CheckModel();
  // Combined lessons are no undo step: what undo would give back of the
  // cells before them no longer fits.
  ops::ForgetChanges();
}

qint16 FindSpecialCourseConflict(QString classes, QString mask, qint16 week) {
  M.LastSlot = qint16(M.日课时 * M.上课天数 - 1);
  QList<qint16> bans;
  for (const QString& e : conv::Split(classes, QStringLiteral("|")))
    bans.append(conv::Int16OfText(e));
  const QStringList m = ops::SlotEntries(mask, M.LastSlot + 1);
  qint16 result = -1;
  for (qsizetype i = 0; i < M.SpecialCourses.size(); ++i) {
    const SpecialCourseRecord& course = M.SpecialCourses[i];
    for (const QString& key : course.班级) {
      if (key.isEmpty()) continue;
      const qint16 b = FindClass(key);
      if (b < 0 || !bans.contains(b)) continue;
      const QList<CellRecord>& cells = M.Classes[b].课表;
      for (int w = 0; w < weeks(); ++w) {
        if (week >= 0 && w != week) continue;
        for (qsizetype s = 0; s < m.size(); ++s) {
          if (m[s] != QStringLiteral("1")) continue;
          const qint16* held = At(course.课表, s);
          const CellRecord* k = At(cells, w + s * weeks());
          if (held && *held == 1 && k && k->特殊 == 1) result = qint16(i);
        }
      }
    }
  }
  return result;
}

qint16 AddSpecialCourse(QString classes, ClassSubjectRecord subject, QString mask, qint16 week,
                        QString teachers) {
  UserAction action;
  const qint16 r = FindSpecialCourseConflict(classes, mask, week);
  if (r >= 0) return r;
  qsizetype k = 0;
  if (M.SpecialCourses.isEmpty()) {
    M.SpecialCourses.append(freeCourse());
  } else if (!M.SpecialCourses[0].课程.isEmpty()) {
    k = M.SpecialCourses.size() - 1;
    if (!M.SpecialCourses[k].课程.isEmpty()) {
      M.SpecialCourses.append(freeCourse());
      ++k;
    }
  }
  SpecialCourseRecord course = M.SpecialCourses[k];
  course.班级.clear();
  for (const QString& e : conv::Split(classes, QStringLiteral("|")))
    if (const ClassRecord* c = At(M.Classes, conv::Int16OfText(e))) course.班级.append(c->Key());
  const QStringList m = ops::SlotEntries(mask, M.LastSlot + 1);
  course.课表 = QList<qint16>(m.size(), 0);
  for (qsizetype s = 0; s < m.size(); ++s)
    if (m[s] == QStringLiteral("1")) course.课表[s] = 1;
  course.课程 = subject.名称;
  if (!teachers.isEmpty()) {
    course.教师 = teachers.split(u'|');
  } else {
    course.教师 = {QString()};
    for (const QString& key : course.班级) {
      const qint16 l = FindClass(key);
      if (l < 0) continue;
      qint16 s = FindClassSubject(l, subject.名称);
      if (s < 0) s = AddClassSubject(l, subject.名称, QString());
      if (s < 0) continue;
      const QString name = M.Classes[l].科目[s].教师;
      if (name.isEmpty() || course.教师.contains(name)) continue;
      if (course.教师[0].isEmpty())
        course.教师[0] = name;
      else
        course.教师.append(name);
    }
  }
  course.周 = week;
  course.Serial.Renew();  // a new course, whatever record it fills
  M.SpecialCourses[k] = course;
  ApplySpecialCourses();
  return qint16(k);
}

qint16 DeleteSpecialCourse(qint16 k) {
  UserAction action;
  if (k < 0) return 0;
  if (k >= M.SpecialCourses.size()) return k;
  const SpecialCourseRecord removed = M.SpecialCourses[k];
  if (M.SpecialCourses.size() == 1)
    M.SpecialCourses[0] = freeCourse();
  else
    M.SpecialCourses.removeAt(k);
  emptyCourseCells(removed);
  ApplySpecialCourses();
  // What goes back is one undo step of its own, begun afresh in the
  // emptied log.
  if (!removed.课程.isEmpty()) placeBack(removed);
  NoticeRenumbered();
  return k;
}

qint16 DeleteSpecialCourseAt(qint16 ban, qint16 slot, qint16 week) {
  QStringList mask(std::max(0, int(M.上课天数) * int(M.日课时)));
  if (slot >= 0 && slot < mask.size()) mask[slot] = QStringLiteral("1");
  const qint16 k = FindSpecialCourseConflict(QString::number(ban), mask.join(u'|'), week);
  DeleteSpecialCourse(k);
  return k;
}

}  // namespace zu
