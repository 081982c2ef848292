#pragma once
// The teacher assignment string: every class course offered to a teacher,
// each with a flag that says whether the teacher teaches it. Entries are
// ","-joined, each of six "|" fields: number, class index, course index,
// grade name, selected flag, current teacher.

#include <QList>
#include <QString>
#include <functional>

namespace zu {

struct AssignmentEntry {
  qint16 Number = -1;
  qint16 ClassIndex = -1;
  qint16 CourseIndex = -1;
  QString GradeName;
  qint16 Ticked = 0;  // -1 selected
  QString CurrentTeacher;
  qint16 ListRow = -1;  // row in the shown check list, -1 none
};

// Every piece of a ","-list gives an entry (empty pieces are skipped); the
// flag reads "true"/"false" in any letter case.
QList<AssignmentEntry> StrtoSZ(const QString& inChr);
// The flag is written "True"/"False".
QString SZtoStr(const QList<AssignmentEntry>& entries);

// Every class course whose name is a group's name, by group, then class, then
// the course's place in the class; `selected`(class, course) sets the flag
// (written "true"/"false"). "" when no course qualifies.
QString BuildTeacherAssignment(const std::function<bool(qint16 ban, qint16 km)>& selected);

}  // namespace zu
