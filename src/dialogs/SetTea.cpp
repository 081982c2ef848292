/*
 * Gathers a teacher's courses from the classes' subject records and writes edited courses and
 * fields back to the school. A course counts as a teacher's when the subject's 教师 equals the
 * teacher's name, so rows are found by walking M.Classes. The ApplyTeacherEdits that takes a
 * loaded copy merges the loaded, current and given values, then passes the result to the other
 * one, which changes the model. Rows are matched by class key and course name, so both refresh the
 * class keys before they compare rows.
 */
#include "dialogs/SetTea.h"

#include <QRegularExpression>
#include <algorithm>

#include "model/ChangeRecord.h"
#include "model/EditedFields.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Pinyin.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/ClassSubjects.h"
#include "operations/OperationHelpers.h"
#include "platform/TextConv.h"

namespace zu {

// A missing record gives a partly filled row instead of an error: without the class the row is
// empty, without the subject it has key and serial but no 名称. Code that takes rows tests for the
// empty name.
TeacherCourseRow CourseRow(qint16 ban, qint16 km) {
  TeacherCourseRow r;
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return r;
  r.classKey = c->Key();
  r.classSerial = c->Serial.Value();
  const ClassSubjectRecord* s = At(c->科目, km);
  if (!s) return r;
  r.名称 = s->名称;
  r.教师 = s->教师;
  // Each lesson type gets an entry, 0 where the subject has no settings for it, so hours[t] lines
  // up with M.所有课性质[t] in the summary and in the dialog's columns.
  for (qsizetype t = 0; t < M.所有课性质.size(); ++t) {
    const LessonTypeSettings* ls = At(s->TypeSettings, t);
    r.hours.append(ls ? ls->课时 : qint16(0));
  }
  return r;
}

QList<TeacherCourseRow> TeacherCourses(const QString& name) {
  QList<TeacherCourseRow> rows;
  if (name.isEmpty()) return rows;
  for (qsizetype b = 0; b < M.Classes.size(); ++b)
    for (qsizetype k = 0; k < M.Classes[b].科目.size(); ++k) {
      const ClassSubjectRecord& s = M.Classes[b].科目[k];
      if (!s.名称.isEmpty() && s.教师 == name) rows.append(CourseRow(qint16(b), qint16(k)));
    }
  return rows;
}

bool IsCourseListed(const QList<TeacherCourseRow>& rows, const QString& classKey,
                    const QString& course) {
  for (const TeacherCourseRow& r : rows)
    if (r.classKey == classKey && r.名称 == course) return true;
  return false;
}

QList<TeacherCourseRow> RowsOfClassesNow(const QList<TeacherCourseRow>& rows) {
  QList<TeacherCourseRow> out;
  for (TeacherCourseRow r : rows) {
    // The key is looked up afresh through the serial, so a row made before a class was renamed
    // still matches that class by key afterwards.
    if (r.classSerial != 0) {
      const qint16 ban = IndexOfSerial(RecordKind::Class, r.classSerial);
      if (ban < 0) continue;
      r.classKey = M.Classes[ban].Key();
    }
    out.append(r);
  }
  return out;
}

QList<TeacherCourseRow> UnofferedCourses(const QList<TeacherCourseRow>& rows) {
  QList<TeacherCourseRow> out;
  for (const TeacherCourseRow& r : rows)
    if (!r.名称.isEmpty() && FindGroup(r.名称) < 0) out.append(r);
  return out;
}

HoursSummary TeacherHoursSummary(const QList<TeacherCourseRow>& rows) {
  HoursSummary out;
  QString over;
  for (qsizetype t = 0; t < M.所有课性质.size(); ++t) {
    int hours = 0;
    // A missing entry reads as 0, so a row with no hours adds nothing to the sum.
    for (const TeacherCourseRow& r : rows) hours += r.hours.value(t, 0);
    int positions = 0;
    // LastCell is inclusive, and the second bound keeps the index inside the list. A cell is a
    // position of type t when its preset is not empty; a cell without a stored type counts as type
    // 0.
    for (qsizetype c = 0; c <= M.LastCell && c < M.预设课表.size(); ++c)
      if (!M.预设课表[c].isEmpty() && M.课性质.value(c, 0) == t) ++positions;
    out.text += QStringLiteral("%1[%2]:%3 ").arg(M.所有课性质[t]).arg(positions).arg(hours);
    // Equal is still allowed: with 35 positions, 35 hours pass and 36 set tooMany. The warnings
    // collect in their own string so that they follow the figures of all types.
    if (hours > positions) {
      out.tooMany = true;
      over += M.所有课性质[t] + QStringLiteral("太多了！ ");
    }
  }
  if (out.tooMany) out.text += u'\n' + over;
  return out;
}

namespace {

// Hours, serial and teacher are left out, so a row stays the same course when those differ.
bool sameCourse(const TeacherCourseRow& a, const TeacherCourseRow& b) {
  return a.classKey == b.classKey && a.名称 == b.名称;
}

bool listed(const QList<TeacherCourseRow>& rows, const TeacherCourseRow& r) {
  return IsCourseListed(rows, r.classKey, r.名称);
}

// The rows to store: the teacher's courses now, less those the user took
// away, with those the user added whose teacher did not change meanwhile.
QList<TeacherCourseRow> mergedRows(const QString& name, const QList<TeacherCourseRow>& loaded,
                                   const QList<TeacherCourseRow>& now,
                                   const QList<TeacherCourseRow>& edited, EditedFields& fields) {
  // A row that was loaded but is missing from edited was taken away by the user and is dropped; a
  // row that was not loaded came from elsewhere and stays. Loaded A, B with now A, B, C and edited
  // A gives A, C.
  QList<TeacherCourseRow> out;
  for (const TeacherCourseRow& r : now)
    if (!listed(loaded, r) || listed(edited, r)) out.append(r);
  for (const TeacherCourseRow& r : edited) {
    // Only rows the user added get past this test. A loaded course that has since left the teacher
    // is not brought back.
    if (r.名称.isEmpty() || listed(loaded, r) || listed(out, r)) continue;
    const qint16 ban = FindClass(r.classKey);
    const qint16 km = ban < 0 ? qint16(-1) : FindClassSubjectOrAuto(ban, r.名称);
    if (km < 0) continue;
    const QString current = M.Classes[ban].科目[km].教师;
    // The teacher noted when the row was made is the base of the merge, so a course that went to
    // someone else meanwhile can be told from one that did not.
    if (fields.Merge(r.classKey + r.名称, r.教师, current, name) == name) out.append(r);
  }
  // Kept in the order the user sees them.
  std::stable_sort(out.begin(), out.end(),
                   [&](const TeacherCourseRow& a, const TeacherCourseRow& b) {
                     // Rows the user never saw get edited.size() as their place, so they come
                     // after the others, and the stable sort keeps their own order.
                     auto at = [&](const TeacherCourseRow& r) {
                       for (qsizetype i = 0; i < edited.size(); ++i)
                         if (sameCourse(edited[i], r)) return i;
                       return edited.size();
                     };
                     return at(a) < at(b);
                   });
  return out;
}

}  // namespace

TeacherEdits TeacherEditsOf(qint16 tea) {
  TeacherEdits e;
  const TeacherRecord* t = At(M.Teachers, tea);
  if (!t || t->姓名.isEmpty()) return e;
  e.name = t->姓名;
  e.pinyin = t->拼音码;
  e.groups = t->所属组;
  e.special = t->特殊情况;
  e.sex = t->性别;
  e.rows = TeacherCourses(t->姓名);
  return e;
}

void ApplyTeacherEdits(qint16 tea, const TeacherEdits& loaded, const TeacherEdits& given) {
  UserAction action;
  const TeacherEdits now = TeacherEditsOf(tea);
  if (now.name.isEmpty()) return;
  EditedFields fields;
  TeacherEdits e = now;
  const QString wanted = fields.Merge(QStringLiteral("教师姓名"), loaded.name.trimmed(), now.name,
                                      given.name.trimmed());
  // An empty name tells the other ApplyTeacherEdits to skip the rename.
  e.name = wanted == now.name ? QString() : wanted;
  e.pinyin = fields.Merge(QStringLiteral("拼音码"), conv::Trim(loaded.pinyin),
                          conv::Trim(now.pinyin), conv::Trim(given.pinyin));
  e.groups = fields.Merge(QStringLiteral("所属组"), loaded.groups, now.groups, given.groups);
  e.sex = fields.Merge(QStringLiteral("性别"), loaded.sex, now.sex, given.sex);
  // One entry per slot of the cycle: 5 days of 7 lessons make 35.
  const int n = std::max(0, int(M.上课天数) * int(M.日课时));
  const QStringList special =
      fields.MergeEach(QStringLiteral("特殊情况"), ops::SlotEntries(loaded.special, n),
                       ops::SlotEntries(now.special, n), ops::SlotEntries(given.special, n));
  // When no slot differs, e keeps the stored text as it was instead of a rebuilt one.
  if (special != ops::SlotEntries(now.special, n)) e.special = ops::JoinSlotEntries(special);
  // Loaded and given rows both need the current keys. With old ones, a renamed class's row in now
  // would look newly added, and the user's removal of it would be lost.
  e.rows = mergedRows(now.name, RowsOfClassesNow(loaded.rows), now.rows,
                      RowsOfClassesNow(given.rows), fields);
  ApplyTeacherEdits(tea, e);
  fields.TellRefused();
}

void ApplyTeacherEdits(qint16 tea, const TeacherEdits& given) {
  UserAction action;
  // Classes renamed since the rows were made keep their rows.
  TeacherEdits edits = given;
  edits.rows = RowsOfClassesNow(given.rows);
  TeacherRecord* t = At(M.Teachers, tea);
  if (!t || t->姓名.isEmpty()) return;
  // A copy of the old name: the steps below find and change the teacher's courses under it until
  // the rename at the end.
  const QString name = t->姓名;
  t->所属组 = edits.groups;
  t->拼音码 = conv::Trim(edits.pinyin);
  t->性别 = edits.sex;
  const QString wanted = edits.name.trimmed();  // " 张三" names the same teacher as "张三"

  for (qsizetype b = 0; b < M.Classes.size(); ++b) {
    const QString key = M.Classes[b].Key();
    // Collected first: the removal may change the list it walks.
    QStringList gone;
    for (const ClassSubjectRecord& s : M.Classes[b].科目)
      if (!s.名称.isEmpty() && s.教师 == name && !IsCourseListed(edits.rows, key, s.名称))
        gone.append(s.名称);
    for (const QString& course : gone) RemoveSubjectTeacher(qint16(b), name, course);
  }

  for (const TeacherCourseRow& r : edits.rows) {
    if (r.名称.isEmpty()) continue;
    const qint16 ban = FindClass(r.classKey);
    // A course the teacher already has is skipped, so storing an unchanged copy reassigns nothing.
    if (ban < 0 || FindClassSubjectByTeacher(ban, name, r.名称) >= 0) continue;
    const qint16 km = FindClassSubjectOrAuto(ban, r.名称);
    if (km < 0) continue;
    // Copied, because the calls below change the record it comes from.
    const QString current = M.Classes[ban].科目[km].教师;
    if (current != name) ChangeSubjectTeacher(ban, current, r.名称, name);
    AssignSubjectTeacher(ban, name, r.名称);
  }

  SetTeacherSlotConstraints(name, edits.special);
  // The rename comes last, since the steps above look the teacher up by the old name.
  if (!wanted.isEmpty() && wanted != name) RenameTeacher(name, wanted);
}

QStringList SplitTeacherNames(const QString& text) {
  // A text of "张三", a line break, " 李四||" gives the pieces "张三", " 李四" and two blanks, and so two
  // names.
  static const QRegularExpression separators(QStringLiteral("\r\n|[\r\n\t|]"));
  QStringList out;
  for (const QString& piece : text.split(separators)) {
    const QString name = piece.trimmed();
    if (!name.isEmpty()) out.append(name);
  }
  return out;
}

qint16 AddTeachers(const QString& text, qint16 last) {
  for (const QString& name : SplitTeacherNames(text)) {
    const qint16 t = AddTeacher(name, QString());
    // A negative result means the name was not added; last then keeps the previous index.
    if (t >= 0) last = t;
  }
  return last;
}

}  // namespace zu
