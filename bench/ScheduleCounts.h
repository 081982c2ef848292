#pragma once
// What the scheduling benchmarks print: lessons placed against those planned
// and what the timetable validator finds.

#include <QList>

#include "support/TimetableValidator.h"

namespace zu::bench {

struct Counts {
  long planned = 0, placed = 0;
};

// Lessons planned per course and lesson type, and those standing, each
// course counted up to its plan.
Counts CountLessons();

// "validator <when>: N violations [kind: n] ...".
void PrintViolations(const char* when, const QList<test::Violation>& found);

}  // namespace zu::bench
