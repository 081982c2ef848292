#pragma once
// The status-bar hint while the mouse moves over a timetable.

#include <QString>

namespace zu {

// With a dragged course (km >= 0) its placement in the hovered cell, else
// the exchange of the last pressed slot with the hovered one, both
// directions; week < 0 tests all weeks. "" for no class or any failure.
QString CellHintText(qint16 ban, qint16 slot, qint16 week, qint16 km);

}  // namespace zu
