#pragma once
// Automatic scheduling of one class, in place: must-lessons, week copies,
// remainders of single and double weeks, doubles, preferred slots, a plain
// fill, repair by chain exchange, ordering of each day, repair again.

#include <QtGlobal>

#include "rules/RunRandom.h"

namespace zu {

// Schedules class `ban` around the lessons that stand; always 0 (also when
// lessons stay unplaced or the class does not exist). A locked class is left
// as it is, and a locked teacher gets no lesson. Every lesson it adds passes
// the placement test, must-lessons excepted, and is recorded under the
// caller's undo step. The start days of the doubles are drawn from
// `random`, or from a generator seeded by the clock when none is given.
qint16 ScheduleClass(qint16 ban, RunRandom* random = nullptr);

// Course `km` as a double on the week-0 cells `c1` and `c2` of the class, in
// every week copy: the caller has tested `c1`, and `c2` is tested with the
// first half standing, so that the day limits count both halves. All or
// nothing; true when placed.
bool PlaceDoubleAllWeeks(qint16 ban, int c1, int c2, qint16 km);

// The first empty week copy, at or after `start`, of a slot of lesson type
// `type` whose week copies hold different lessons; -1 when there is none.
qint16 NextSplitWeekSlot(qint16 ban, qint16 type, qint16 start);

}  // namespace zu
