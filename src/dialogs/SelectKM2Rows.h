#pragma once
// What the two course pickers of a timetable cell list and say, without a
// window: the rows with their verdict pictures, the hint line and the
// status panels.

#include <QList>
#include <QString>

namespace zu {

// Pictures of the rows.
enum CourseRowPicture : int { kRowAllowed = 1, kRowClear = 2, kRowAuto = 3, kRowRefused = 4 };

struct CourseRow {
  QString text;
  int picture = kRowAllowed;
  qint16 Ban = -1;  // class of the course (the picker's class for the first two rows)
  qint16 km = -1;   // course index; -2 "清空", -1 "自动"
};

// "清空", "自动", then the courses of class `ban` (SelectKM2).
QList<CourseRow> ClassCourseRows(qint16 ban, qint16 js);
// "清空", "自动", then every course teacher `tea` teaches, class by class,
// each read "年级名班名 名称" (SelectKM3).
QList<CourseRow> TeacherCourseRows(qint16 tea, qint16 js);

struct CourseHint {
  QString text;
  bool red = false;
};
// The hint line for a row under the pointer. With `withCode` (SelectKM2)
// "name ->(code)verdict", also for the first two rows, which test the cell
// alone; otherwise "text -> verdict" on course rows and the bare row text
// on the first two.
CourseHint CourseRowHint(const CourseRow& row, qint16 js, bool withCode);

// Status panel 1: "年级名班名 <lesson type>" for a class, else the lesson
// type of cell `js` alone (ban negative).
QString CourseStatusPanel1(qint16 ban, qint16 js);
// Panels 2 and 3 for the row: the course and its teacher, "还剩 R 节".
QStringList CourseStatusPanels(const CourseRow& row, qint16 js);

}  // namespace zu
