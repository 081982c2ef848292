#pragma once
// The steps of the chains of moves: a lesson lifted, a lesson placed.

#include "scheduling/FullAutoCells.h"

namespace zu::fullauto {

// Reads through const views, which never check for a copy to detach: the
// searches read the timetables far more often than they change them.
inline const ClassRecord& classRead(qint16 ban) { return std::as_const(M.Classes)[ban]; }
inline const CellRecord& cellRead(qint16 ban, int x) { return classRead(ban).课表[x]; }
inline qint16 typeRead(int cell) {
  const QList<qint16>& types = std::as_const(M.课性质);
  return cell >= 0 && cell < types.size() ? types[cell] : qint16(0);
}

// Empties the cell by the guarded, recorded clear; true when it is empty.
inline bool liftLesson(qint16 ban, int x) {
  if (cellAt(ban, x).课程.isEmpty()) return true;
  ClearLesson(ban, qint16(x), 0, 0, -1);
  return cellAt(ban, x).课程.isEmpty();
}

// Places the course in the open cell, its test made with `mode`; true when
// it stands there.
inline bool placeLessonAt(qint16 ban, int x, qint16 km, qint16 mode = -1) {
  if (!openCell(ban, x) || ClassLocked(ban)) return false;
  qint16 partner = -99, level = -1;
  if (CanPlaceLesson(ban, qint16(x), km, partner, mode, level) != 0) return false;
  qint16 waive = 0;
  PlaceLesson(ban, qint16(x), km, 0, 0, waive);
  return SameText(cellAt(ban, x).课程, M.Classes[ban].科目[km].名称);
}

}  // namespace zu::fullauto
