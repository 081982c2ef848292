#pragma once
// Where the timetable grid puts its frame, headers and cells, in twips,
// from the control's size, the days and periods shown and the button height.

#include <QtGlobal>

namespace zu {

struct GridLayout {
  qint32 ButH = 0;      // height of both button rows
  qint32 VScrollW = 0;  // right margin kept for the (hidden) scroll bar
  qint32 HScrollH = 0;
  qint32 BarTop = 0;  // top of the bottom button row
  qint32 GridLeft = 0;
  qint32 GridTop = 0;
  qint32 GridRight = 0;
  qint32 GridBottom = 0;
  qint32 HeadW = 0;  // period-header column
  qint32 HeadH = 0;  // day-header row
  qint32 CellW = 0;
  qint32 CellH = 0;
  qint32 InfoH = 0;   // room for the slot information box
  qint32 JsLeft = 0;  // left edge of the period headers
};

// `pxX`, `pxY`: twips per screen pixel. Divisions round to the nearest
// twip, halves to even; fewer than one day or period count as one.
GridLayout ComputeGridLayout(qint32 W, qint32 H, int ts, int js, qint32 butH, int pxX = 15,
                             int pxY = 15);

// The real quotient rounded to the nearest integer, halves to even.
qint32 RoundDiv(double a, double b);

}  // namespace zu
