/*
 * Fixes the outer frame first and then divides the space it leaves into headers and cells.
 */
#include "grids/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace zu {

qint32 RoundDiv(double a, double b) { return qint32(std::nearbyint(a / b)); }

GridLayout ComputeGridLayout(qint32 W, qint32 H, int ts, int js, qint32 butH, int pxX, int pxY) {
  ts = std::max(ts, 1);
  js = std::max(js, 1);
  GridLayout g;
  g.ButH = butH;
  g.VScrollW = butH - 2 * pxX;
  g.HScrollH = butH - 2 * pxY;
  g.BarTop = H - butH;
  g.GridRight = W - (g.VScrollW + pxX);
  g.InfoH = 40 * pxY;
  // The tile column gets one of ts + 2 equal shares: a width of 10500 with 5 days gives 1500.
  g.GridLeft = RoundDiv(W, ts + 2);
  g.GridTop = butH + 2 * pxY;
  g.GridBottom = H + g.GridTop - 2 * butH - 20 - 4 * pxY - g.InfoH;
  g.HeadH = RoundDiv(g.GridBottom - g.GridTop, js + 1);
  g.HeadW = g.GridLeft;
  g.CellW = RoundDiv(g.GridRight - g.GridLeft - g.HeadW, ts);
  g.CellH = RoundDiv(g.GridBottom - g.GridTop - g.HeadH, js);
  g.JsLeft = g.GridLeft + 400;
  return g;
}

}  // namespace zu
