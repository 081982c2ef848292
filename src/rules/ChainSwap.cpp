#include "rules/ChainSwap.h"

#include <QList>
#include <QStringList>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace {

using namespace rules;

constexpr qint16 kAttemptLimit = 8;

// Counts one more call for the class cell; false when it has had its share.
bool countAttempt(qint16 ban, qint16 cell) {
  for (SwapAttempt& e : M.SwapAttempts) {
    if (e.Ban != ban || e.Cell != cell) continue;
    if (e.Attempts >= kAttemptLimit) return false;
    ++e.Attempts;
    return true;
  }
  M.SwapAttempts.append(SwapAttempt{ban, cell, 1});
  return true;
}

// Last cell of the class that lies in the timetable.
int lastCellOf(qint16 ban) {
  const ClassRecord* c = At(M.Classes, ban);
  return c ? qMin<int>(M.LastCell, int(c->课表.size()) - 1) : -1;
}

const CellRecord& cellOf(qint16 ban, int cell) { return M.Classes[ban].课表[cell]; }

qint16 teacherOf(qint16 ban, int cell) {
  const QString& name = cellOf(ban, cell).教师;
  return name.isEmpty() ? qint16(-1) : FindTeacher(name);
}

// The placement test of a course at a cell as one half of an exchange with
// `partner`: over the whole slot for week-0 cells, else the one week copy.
qint16 placeTest(qint16 ban, qint16 cell, qint16 km, qint16 partner, bool whole) {
  qint16 level = -1;
  if (whole) return CanPlaceAllWeeks(ban, cell, km, partner, -1, level);
  qint16 mode = -1;
  return CanPlaceLesson(ban, cell, km, partner, mode, level);
}

qint16 swapTest(qint16 ban, qint16 a, qint16 b, bool whole, qint16 level) {
  return whole ? CanSwapAllWeeks(ban, a, b, -1, level) : CanSwapCells(ban, a, b, -1, level);
}

// Both exchange tests at level -1, then the exchange itself.
bool testedSwap(qint16 ban, qint16 a, qint16 b, bool whole) {
  return swapTest(ban, a, b, whole, -1) == 0 && SwapMade(ban, a, b, whole);
}

qint16 chain(qint16 ban, qint16 A, qint16 B, bool all, qint16 level, int depth);

// Moves the lesson that teacher `t` gives in another class at cell `x` to
// another cell of that class in the same week copy, by a plain exchange or
// by a chain exchange there. True when nothing stands in the way any more.
bool freeTeacher(qint16 ban, qint16 t, qint16 x, qint16 level, int depth) {
  const TeacherRecord* T = At(M.Teachers, t);
  if (!T) return true;
  const qint16 there = OccupancyAt(*T, x);
  if (there < 0 || there == ban) return true;
  if (CombinedAt(*T, x)) return false;
  const int last = lastCellOf(there);
  if (last < x) return false;
  const int W = Weeks();
  for (int L = x % W; L <= last; L += W) {
    if (L == x) continue;
    qint16 lv = level;
    if (CanSwapCells(there, qint16(L), x, -1, lv) == 0 && SwapMade(there, qint16(L), x, false))
      return true;
  }
  for (int m = x % W; m <= last; m += W)
    if (m != x && chain(there, qint16(m), x, false, level, depth + 1) == 0) return true;
  return false;
}

// A ← C's lesson, C ← B's lesson, B ← A's lesson through the lowest week-0
// cell C that both A and B can be exchanged with, each exchange tested.
bool rotate(qint16 ban, qint16 A, qint16 B) {
  const int W = Weeks();
  const int last = lastCellOf(ban);
  QList<int> withA;
  for (int c = 0; c <= last; c += W)
    if (c != A && swapTest(ban, A, qint16(c), true, -1) == 0) withA << c;
  for (int c = 0; c <= last; c += W) {
    if (c == B || !withA.contains(c) || swapTest(ban, B, qint16(c), true, -1) != 0) continue;
    LessonTransaction step;
    if (SwapMade(ban, A, qint16(c), true) && testedSwap(ban, qint16(c), B, true)) {
      step.Commit();
      return true;
    }
  }
  return false;
}

bool repairable(qint16 code) { return (code >= 10 && code <= 13) || (code >= 19 && code <= 21); }

// Moves lessons off the target's day so that the lesson of `src` may come
// to `tgt` (the exchange of A and B), aimed at the rule `code` that refuses
// it; true when the exchange of A and B was then made.
bool repair(qint16 ban, qint16 code, qint16 src, qint16 tgt, qint16 A, qint16 B) {
  const int W = Weeks();
  const int stride = DayStride();
  const int last = lastCellOf(ban);
  const int day = tgt % stride;
  const auto closing = [&] { return testedSwap(ban, src == A ? A : B, src == A ? B : A, true); };

  if (code <= 13) {
    const qint16 t = teacherOf(ban, src);
    if (t < 0) return false;
    const QString srcTeacher = cellOf(ban, src).教师;
    for (int E = day; E <= last; E += stride) {
      const bool regular = TypeOf(E) == 0;
      if ((code == 10 && !(regular && HalfOf(E) == 1)) ||
          (code == 11 && !(regular && HalfOf(E) == 0)) || (code == 12 && !regular))
        continue;
      const TeacherRecord& T = M.Teachers[t];
      const qint16 X = OccupancyAt(T, E);
      if (X < 0 || CombinedAt(T, E)) continue;
      if (X == ban && (E == A || E == B)) continue;
      const int lastX = lastCellOf(X);
      if (lastX < E) continue;
      for (int F = 0; F <= lastX; F += W) {
        if (F % stride == day || (X == ban && (F == A || F == B))) continue;
        if (cellOf(X, F).教师 == srcTeacher) continue;
        if (testedSwap(X, qint16(E), qint16(F), true)) {
          if (closing()) return true;
          break;
        }
      }
    }
    return false;
  }

  const QString course = cellOf(ban, src).课程;
  for (int E = day; E <= last; E += stride) {
    if (E == tgt || E == A || E == B || cellOf(ban, E).课程 != course) continue;
    if (code != 19 && HalfOf(E) != HalfOf(tgt)) continue;
    for (int F = 0; F <= last; F += W) {
      if (F % stride == day || F == A || F == B) continue;
      if (testedSwap(ban, qint16(F), qint16(E), true)) {
        if (closing()) return true;
        break;
      }
    }
  }
  return false;
}

// The repairs keyed by the rule that refuses A's lesson at B, then B's
// lesson at A.
bool repairRules(qint16 ban, qint16 A, qint16 B) {
  const qint16 kmA = SubjectOfCell(ban, A);
  qint16 code = placeTest(ban, B, kmA, A, true);
  if (code != 0) {
    if (code >= 60) return false;
    if (repairable(code) && repair(ban, code, A, B, A, B)) return true;
    if (placeTest(ban, B, SubjectOfCell(ban, A), A, true) != 0) return false;
  }
  code = placeTest(ban, A, SubjectOfCell(ban, B), B, true);
  return repairable(code) && repair(ban, code, B, A, A, B);
}

qint16 chain(qint16 ban, qint16 A, qint16 B, bool all, qint16 level, int depth) {
  if (depth > kMaxChainDepth) return 1;
  const int last = lastCellOf(ban);
  if (A < 0 || B < 0 || A > last || B > last) return 1;
  if (!countAttempt(ban, A) || !countAttempt(ban, B)) return 1;
  const int W = Weeks();
  const int lastOffset = all ? W - 1 : 0;

  if (TypeOf(A) != TypeOf(B) || A % W != B % W) return 1;
  const QString autoPreset = QStringLiteral("自动");
  if (PresetCourseOf(ban, A) != autoPreset || PresetCourseOf(ban, B) != autoPreset) return 1;
  // The whole-slot forms only for week-0 cells: they reach the next W - 1
  // cells, which belong to another slot (or lie past the end) otherwise.
  const bool whole = A % W == 0;
  // All weeks asked of cells that are not first week copies: one copy alone
  // must not move, it would split the slot.
  if (all && !whole) return 1;
  if (placeTest(ban, A, SubjectOfCell(ban, B), B, whole) >= 90) return 1;
  if (placeTest(ban, B, SubjectOfCell(ban, A), A, whole) >= 90) return 1;

  LessonTransaction chainTx;
  if (swapTest(ban, A, B, whole, level) == 0 && SwapMade(ban, A, B, whole)) {
    chainTx.Commit();
    return 0;
  }

  if (all) {
    for (int w = 0; w + 1 < W; ++w)
      if (cellOf(ban, A + w + 1).课程 != cellOf(ban, A + w).课程 ||
          cellOf(ban, B + w + 1).课程 != cellOf(ban, B + w).课程)
        return 1;
  }

  // What the exchange must end with: the chains that free the teachers may
  // reach back into this class.
  QStringList wasA, wasB;
  for (int d = 0; d <= lastOffset; ++d) {
    wasA << cellOf(ban, A + d).课程;
    wasB << cellOf(ban, B + d).课程;
  }

  // Free the two teachers, week copy by week copy.
  int status = 0;
  for (int d = 0; d <= lastOffset; ++d) {
    const qint16 a = qint16(A + d), b = qint16(B + d);
    if (PresetCourseOf(ban, b).isEmpty() || PresetCourseOf(ban, a).isEmpty()) {
      status = 1;
      break;
    }
    const qint16 tA = teacherOf(ban, a), tB = teacherOf(ban, b);
    if (tA == tB) continue;
    const bool freedB = freeTeacher(ban, tB, a, level, depth);
    const bool freedA = freeTeacher(ban, tA, b, level, depth);
    if (!freedA || !freedB) status = 1;
  }

  if (status == 0) {
    LessonTransaction copies;
    for (int k = 0; k <= lastOffset && status == 0; ++k)
      if (!testedSwap(ban, qint16(A + k), qint16(B + k), false) ||
          cellOf(ban, B + k).课程 != wasA[k] || cellOf(ban, A + k).课程 != wasB[k])
        status = 1;
    if (status == 0) {
      copies.Commit();
      chainTx.Commit();
      return 0;
    }
  }
  if (!all) return 1;

  if (rotate(ban, A, B) || repairRules(ban, A, B)) {
    chainTx.Commit();
    return 0;
  }
  return 1;
}

}  // namespace

qint16 ChainSwap(qint16 ban, qint16 a, qint16 b, qint16 allWeeks, qint16 level) {
  UserAction action;
  if (!At(M.Classes, ban)) return 1;
  return chain(ban, a, b, allWeeks != 0, level, 0);
}

}  // namespace zu
