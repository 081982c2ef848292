#pragma once
// Read-only counts over one class timetable: lessons placed and still to
// place per lesson type, doubles still to place. Counts run over every week
// copy of the cycle.

#include <QtGlobal>

namespace zu {

// Cells of lesson type `type` holding the course; 30000 for no such course.
qint16 PlacedCount(qint16 ban, qint16 km, qint16 type);
// The course's 课时 of the type minus the cells of that type holding it; 0
// when an argument is negative or names nothing.
qint16 RemainingByType(qint16 ban, qint16 km, qint16 type);
// As RemainingByType for the lesson type of `cell` when it is 0 or more.
qint16 RemainingBySlotType(qint16 ban, qint16 km, qint16 type, qint16 cell);
// The course's 连堂 of the type minus twice the doubles per week placed.
qint16 RemainingDoubles(qint16 ban, qint16 km, qint16 type);

}  // namespace zu
