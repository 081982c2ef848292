#pragma once
// The printed grids, filled into the school's GridBuffer: class, teacher,
// classroom and group timetables (periods down, days across) and the grade
// or whole-school table (one row per class, one column per period of the
// week). Each builder re-sizes the buffer and gives the rows to write.

#include <QString>

namespace zu {

qint16 FillClassGrid(qint16 ban, qint32 mode);
qint16 FillTeacherGrid(qint16 tea, qint32 mode);
// A grade index beyond the last grade means the whole school.
qint16 FillGradeGrid(qint16 grade, qint32 mode);
qint16 FillRoomGroupGrid(const QString& name, qint32 mode, bool isGroup);
// One teacher row of the grade overview: GridBuffer becomes one row of
// D × P texts (day d, period p at d × P + p) holding the short names of the
// grade's classes where the teacher teaches the subject, from cell
// `firstCell` on in steps of the cycle (0: week 0). Gives the lessons found.
qint16 FillSubjectTeacherRow(qint16 tea, const QString& subject, qint16 grade, qint16 firstCell);
// Swaps rows and columns; gives the new row count.
qint16 TransposeGrid();
// Column letters of a 1-based column: 1 "A", 27 "AA", 702 "ZZ".
QString ColumnLetters(int column);

// The classes of a grade, in class order.
QList<qint16> ClassesOfGrade(qint16 grade);

}  // namespace zu
