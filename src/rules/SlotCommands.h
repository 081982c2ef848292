#pragma once
// The slot commands of the timetable grid: forbid or allow one weekly slot
// for any lesson, for one course or for a teacher, and the lesson-count
// texts of the subject tiles. Cells are week-0 cells of a slot; a negative
// week means every week copy.

#include <QString>

namespace zu {

// The course's counts per lesson type joined by `separator`: mode 0 lessons
// per cycle, 1 placed, 2 still to place. "" when every count is 0, for no
// such course or an unknown mode.
QString CourseCountText(qint16 ban, const QString& course, qint16 mode, const QString& separator);

// Course -1: the class's own preset of the cell becomes "自动" (the class is
// first given its own copy of the presets in force). A course: its code at
// the slot becomes 0 and its codes are applied again. Always 0.
qint16 AllowInSlot(qint16 ban, qint16 cell, qint16 week, qint16 km);
// Removes the lesson (any lesson for course -1, a combined course as a
// whole), then course -1: own preset ""; a course: code 1, applied. -1.
qint16 ForbidInSlot(qint16 ban, qint16 cell, qint16 week, qint16 km);

// The teacher's arrangement entry of the slot becomes "".
void AllowTeacherInSlot(qint16 teacher, qint16 cell);
// Removes the teacher's lessons of the slot in every week copy, then sets its
// arrangement entry to "1". `cell` becomes the slot's week-0 cell. 0.
qint16 ForbidTeacherInSlot(qint16 teacher, qint16& cell);

}  // namespace zu
