#pragma once
// Reshaping the school's week: lesson types, weeks per cycle, period
// settings, and inserting or deleting a period or a day.

#include <QString>
#include <functional>

namespace zu {

// Days, periods and weeks of one cycle.
struct WeekShape {
  int days = 1, periods = 1, weeks = 1;
  int Slots() const { return days * periods; }
  int Cells() const { return days * periods * weeks; }
};

// The old cell a new cell (period, day, week) takes its values from, or -1.
using CellSource = std::function<int(int period, int day, int week)>;

// Rebuilds every per-cell and per-slot array of the school for the shape
// `to`: class cells, teacher occupancy and 大课, class-subject and template
// codes, combined-course slots, the arrangements (特殊情况) of teachers, rooms
// and groups, 预设课表 and 课性质. A new element takes the value of its source
// cell (per-slot data: the source cell's slot); without a source it keeps
// what stood at the same index, or an empty value. `schoolSource`, when
// given, is used for 预设课表 and 课性质 instead. Sets the counts and bounds
// and empties the change record, whose cell numbers no longer hold.
void ReshapeWeek(const WeekShape& to, const CellSource& source,
                 const CellSource& schoolSource = CellSource());

// The shape the school has now.
WeekShape CurrentWeekShape();

void EnterMinimalMode();
void SetLessonTypes(QString text);
void SetWeeksPerCycle(qint16 weeks);
void SetPeriodFromText(qint16 period, QString text);
void SetSchoolPresetFromText(QString text);

// Doubles the period (day) at `position`; a negative position becomes 0.
void InsertPeriod(qint16& position);
void InsertDay(qint16& position);
// Removes the period (day) at `position`; refused with a message below three.
void DeletePeriod(qint16& position);
void DeleteDay(qint16& position);

}  // namespace zu
