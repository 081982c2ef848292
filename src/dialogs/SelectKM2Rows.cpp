/*
 * Builds the rows of the course picker and the texts shown for them. A row carries the class and
 * course index it stands for, -2 for "清空" and -1 for "自动", and courses get their picture from the
 * placement verdict. Hint and panel texts are worked out from the model when asked for.
 */
#include "dialogs/SelectKM2Rows.h"

#include <QStringList>

#include "model/School.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"

namespace zu {
namespace {

const QString kClear = QStringLiteral("清空");
const QString kAuto = QStringLiteral("自动");

qint16 verdict(qint16 ban, qint16 js, qint16 km) {
  qint16 partner = -99, mode = -1, level = -1;
  return CanPlaceLesson(ban, js, km, partner, mode, level);
}

// The picker relies on these being exactly the first two rows, in this order, when it turns row
// numbers into courses.
QList<CourseRow> firstRows(qint16 ban) {
  return {CourseRow{kClear, kRowClear, ban, -2}, CourseRow{kAuto, kRowAuto, ban, -1}};
}

CourseRow courseRow(const QString& text, qint16 ban, qint16 km, qint16 js) {
  return CourseRow{text, verdict(ban, js, km) == 0 ? kRowAllowed : kRowRefused, ban, km};
}

qint16 lessonTypeOf(qint16 js) {
  const qint16* t = At(M.课性质, js);
  return t ? *t : 0;
}

}  // namespace

QList<CourseRow> ClassCourseRows(qint16 ban, qint16 js) {
  QList<CourseRow> rows = firstRows(ban);
  if (const ClassRecord* c = At(M.Classes, ban)) {
    // The km of a row is the index in 科目, gaps included: with index 1 unnamed, the course after it
    // still gets km 2.
    for (qsizetype k = 0; k < c->科目.size(); ++k)
      if (!c->科目[k].名称.isEmpty()) rows << courseRow(c->科目[k].名称, ban, qint16(k), js);
  }
  return rows;
}

QList<CourseRow> TeacherCourseRows(qint16 tea, qint16 js) {
  QList<CourseRow> rows = firstRows(-1);
  const TeacherRecord* t = At(M.Teachers, tea);
  // Courses are matched by the teacher's name, so a blank name would collect the courses that have
  // no teacher.
  if (!t || t->姓名.isEmpty()) return rows;
  for (qsizetype b = 0; b < M.Classes.size(); ++b) {
    const ClassRecord& c = M.Classes[b];
    for (qsizetype k = 0; k < c.科目.size(); ++k) {
      if (c.科目[k].教师 != t->姓名 || c.科目[k].名称.isEmpty()) continue;
      rows << courseRow(c.年级名 + c.班名 + u' ' + c.科目[k].名称, qint16(b), qint16(k), js);
    }
  }
  return rows;
}

CourseHint CourseRowHint(const CourseRow& row, qint16 js, bool withCode) {
  if (!withCode && row.km < 0) return {row.text, false};
  // Asked again for this row because M.VerdictText is a single shared text, and building the list
  // has already asked about other rows.
  const qint16 code = verdict(row.Ban, js, row.km);
  const QString sep =
      withCode ? QStringLiteral(" ->(") + QString::number(code) + u')' : QStringLiteral(" -> ");
  return {row.text + sep + M.VerdictText, code > 0};
}

QString CourseStatusPanel1(qint16 ban, qint16 js) {
  const QString type = M.所有课性质.value(lessonTypeOf(js));
  const ClassRecord* c = At(M.Classes, ban);
  return c ? c->年级名 + c->班名 + u' ' + type : type;
}

QStringList CourseStatusPanels(const CourseRow& row, qint16 js) {
  if (row.km == -2) return {QString(), QString()};
  if (row.km == -1) return {kAuto, QString()};
  const ClassSubjectRecord* s = nullptr;
  if (const ClassRecord* c = At(M.Classes, row.Ban)) s = At(c->科目, row.km);
  if (!s) return {QString(), QString()};
  const qint16 t = lessonTypeOf(js);
  const LessonTypeSettings* lt = At(s->TypeSettings, t);
  // Missing settings for this type count as 0 lessons: 5 planned and 3 placed leave 2, while no
  // settings and 1 placed give -1.
  const int left = (lt ? lt->课时 : 0) - PlacedCount(row.Ban, row.km, t);
  return {s->名称 + u' ' + s->教师,
          QStringLiteral("还剩 ") + QString::number(left) + QStringLiteral(" 节")};
}

}  // namespace zu
