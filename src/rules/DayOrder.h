#pragma once
// Orders the lessons of each day of a class by the priority of their
// courses (their place in the course list), moving lessons up into free
// periods, as far as the exchange rules allow. Never moves a lesson to
// another day.

#include <QtGlobal>

namespace zu {

// One sweep over every pair of periods of each day; nothing when scheduling
// option 3 is set. Every exchange is tested and covers all week copies.
void OrderDayLessons(qint16 ban);

}  // namespace zu
