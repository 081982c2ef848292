#pragma once
// What the teacher dialog does to the school: the teacher's courses and their
// hours, writing the dialog's working copy back, and new teachers from a
// pasted list of names.

#include <QList>
#include <QString>
#include <QStringList>

namespace zu {

// One course of the teacher's list: course name, class key and lessons per
// lesson type, the class's serial, which finds it after a rename (0: found
// by its key), and the course's teacher when the row was made.
struct TeacherCourseRow {
  QString 名称;
  QString classKey;
  QList<qint16> hours;
  quint64 classSerial = 0;
  QString 教师{};

  friend bool operator==(const TeacherCourseRow&, const TeacherCourseRow&) = default;
};

TeacherCourseRow CourseRow(qint16 ban, qint16 km);
// Every named course whose teacher is `name`, by class, then course order.
QList<TeacherCourseRow> TeacherCourses(const QString& name);
bool IsCourseListed(const QList<TeacherCourseRow>& rows, const QString& classKey,
                    const QString& course);
// The rows with their classes' keys as they are now; rows of a class that
// is gone are left out.
QList<TeacherCourseRow> RowsOfClassesNow(const QList<TeacherCourseRow>& rows);
// Rows of courses no group is named after: the assignment picker cannot
// offer them.
QList<TeacherCourseRow> UnofferedCourses(const QList<TeacherCourseRow>& rows);

// "正课[35]:12 " per lesson type: the lesson positions of the cycle in the
// brackets, the rows' hours after them; then, when hours exceed positions,
// a line break and "正课太多了！ " per such type.
struct HoursSummary {
  QString text;
  bool tooMany = false;
};
HoursSummary TeacherHoursSummary(const QList<TeacherCourseRow>& rows);

// The dialog's working copy of one teacher.
struct TeacherEdits {
  QString name;  // the name box
  QString pinyin;
  QString groups;
  QString special;
  qint16 sex = 0;
  QList<TeacherCourseRow> rows;
};
// Teacher `tea` as it stands (an empty copy when there is none).
TeacherEdits TeacherEditsOf(qint16 tea);
// Writes the copy into teacher `tea`: groups, pinyin, sex, courses taken away,
// courses handed over and assigned, the special arrangement, then the rename.
// A teacher whose name others carry too gets its own fields and the rename
// only, and a message when courses or arrangement were changed.
void ApplyTeacherEdits(qint16 tea, const TeacherEdits& edits);
// The same for a copy taken as `loaded`: only what was changed from it is
// written, a course row or arrangement slot at a time; what other windows
// changed meanwhile stays, and a field changed in both places is named in
// one message.
void ApplyTeacherEdits(qint16 tea, const TeacherEdits& loaded, const TeacherEdits& edits);

// The names of a pasted text: split at line breaks, tabs and "|", each name
// trimmed, blank ones left out.
QStringList SplitTeacherNames(const QString& text);
// Adds every name (an existing one keeps its teacher); the index of the last
// one, or `last` when none was added.
qint16 AddTeachers(const QString& text, qint16 last);

}  // namespace zu
