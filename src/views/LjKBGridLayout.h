#pragma once
// What the grade and whole-school master timetable shows, without a
// window: the listed classes, the day and class of every visible column
// with its headers, and the text of every cell in the five display modes.
// Measures are in twips.

#include <QList>
#include <QString>

namespace zu::ljkb {

inline constexpr int kT0 = 480;         // top border
inline constexpr int kRowHeight = 360;  // header and period rows
inline constexpr int kColumnX = 1560;   // left edge of the first day-and-class column
inline constexpr int kColumnWidth = 840;

// Display modes.
enum : qint16 { kSubject = 0, kTeacher = 1, kRoom = 2, kSubjectTeacher = 3, kPreset = 4 };

// The classes of grade `lj` in 班 order; for a negative `lj` the whole
// school, grade by grade (classes of no grade are left out).
QList<qint16> ListedClasses(qint16 lj);

// Top of the corner cell: one more header row (the grades) for the school.
int L1(bool wholeSchool);
inline int L2(bool wholeSchool) { return L1(wholeSchool) + kRowHeight; }
inline int L3(bool wholeSchool) { return L2(wholeSchool) + kRowHeight; }

// Columns laid out in a picture `width` twips wide: one per right-hand edge
// from 2400 on that lies within the width.
int LaidOutColumns(int width);
// Columns of the whole week: 上课天数 × classes.
int WeekColumns(int classCount);

struct ColumnView {
  bool filled = false;  // false past the last day (or without classes)
  qint16 day = 0;
  qint16 Ban = -1;
  QString dayName, gradeName, className;
  bool showDay = false;
  bool showGrade = false;  // whole school only
  // Top of the vertical line at the column's left (columns above 0).
  int lineTop = 0;
};

// Visible columns 0 .. `columns` − 1 from week column `StartL` on.
QList<ColumnView> VisibleColumns(const QList<qint16>& classes, int StartL, int columns,
                                 bool wholeSchool);

// The cell index of period p, day d and week w.
qint16 CellOf(int period, int day, int week);
// What cell `cell0` (week 0 of its slot) of class `ban` shows in `mode`,
// for week `WeekShown` (0 = all weeks folded).
QString CellText(qint16 ban, qint16 cell0, qint16 mode, qint16 WeekShown);

}  // namespace zu::ljkb
