#pragma once
// A plan for the empty slots of one class (every week copy of each slot),
// found as a maximum flow: from each course's lessons still to place,
// counted in whole slots, through the room its day limit leaves on each day
// of the week, to the slots its test lets it into. The plan lists the slots
// the fewest courses fit first, so that a slot only one lesson can take is
// given that lesson before the others use it up.

#include <QList>
#include <functional>

namespace zu {

struct SlotChoice {
  int cell;  // week-0 cell of the slot
  qint16 km;
};

// `empty`: the week-0 cells of the class's empty slots, in visiting order;
// `courses`: the courses in the order they are tried; `fits`: the course
// may take the slot as things stand.
QList<SlotChoice> PlanSlots(qint16 ban, const QList<int>& empty, const QList<qint16>& courses,
                            const std::function<bool(int, qint16)>& fits);

}  // namespace zu
