#pragma once
// Exchanging the lessons of two cells of one class, and the tests that judge
// such an exchange. The all-weeks forms take the week-0 cells of two slots.

#include <QtGlobal>

namespace zu {

// Rule code of exchanging the lessons of cells `a` and `b` (the larger of
// both halves); 99 for no class, a fixed preset or two equal lessons.
qint16 CanSwapCells(qint16 ban, qint16 a, qint16 b, qint16 mode, qint16& level);
// CanSwapCells over every week copy; 200 when the copies disagree.
qint16 CanSwapAllWeeks(qint16 ban, qint16 a, qint16 b, qint16 mode, qint16& level);

// Exchanges the lessons of one week copy of each cell through two recorded
// placements without the weekly count, then unlocks both cells. All or
// nothing: when either placement is refused, every cell, occupancy and code
// is put back as it was and nothing is recorded. Always 0.
qint16 SwapCells(qint16 ban, qint16 a, qint16 b, qint16 unused = 0);
// SwapCells for every week copy of the two slots, week 0 first. Always 0.
qint16 SwapCellsAllWeeks(qint16 ban, qint16 a, qint16 b, qint16 unused = 0);

}  // namespace zu
