#pragma once
// Cell reads and the fixed-argument tests shared by the files of the
// full-automatic run.

#include "model/School.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"

namespace zu::fullauto {

inline int lastCellOf(const ClassRecord& c) {
  return qMin<int>(M.LastCell, int(c.课表.size()) - 1);
}

// Read afresh each time: an exchange may put back a whole kept timetable.
inline CellRecord& cellAt(qint16 ban, int cell) { return M.Classes[ban].课表[cell]; }

// A lesson a repair may lift: neither locked, combined, half of a double,
// fixed by the run for itself (unless `runFixedToo`: the exact repair frees
// those of that mark when it lifts them), nor one the guarded clear refuses.
inline bool liftableAt(qint16 ban, int x, bool runFixedToo = false) {
  const CellRecord& k = cellAt(ban, x);
  return !k.课程.isEmpty() && k.锁定 != -1 && k.特殊 == 0 && k.连堂 == 0 &&
         (runFixedToo || k.TempLockLevel == 0) && !ClearRefused(ban, qint16(x));
}

// An empty cell that is a lesson position.
inline bool openCell(qint16 ban, int x) {
  return cellAt(ban, x).课程.isEmpty() && !rules::PresetEmpty(M.Classes[ban], x);
}

inline qint16 canPlace(qint16 ban, int cell, qint16 km, qint16 level = -1) {
  if (ClassLocked(ban)) return 61;
  qint16 partner = -99, mode = -1;
  return CanPlaceLesson(ban, qint16(cell), km, partner, mode, level);
}

inline qint16 canPlaceAll(qint16 ban, int cell, qint16 km, qint16 level = -1) {
  if (ClassLocked(ban)) return 61;
  qint16 partner = -99;
  return CanPlaceAllWeeks(ban, qint16(cell), km, partner, -1, level);
}

}  // namespace zu::fullauto
