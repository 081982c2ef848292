#include "scheduling/SwapChain.h"

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "rules/SlotTexts.h"
#include "scheduling/ChainCells.h"

namespace zu {

using rules::CombinedAt;
using rules::OccupancyAt;
using rules::TypeOf;
using namespace fullauto;

namespace {

// Steps of a path counted as one placement test.
constexpr quint64 kSwapStepsPerTest = 4;

qint16 swapTeacherOf(qint16 ban, qint16 km) { return FindTeacher(classRead(ban).科目[km].教师); }

// Neither the course's requirement code nor its teacher's arrangement
// forbids the course of the class at x (the rest is the placement test's).
bool swapMayStand(qint16 ban, qint16 km, qint16 teacher, int x) {
  const int slot = x / rules::Weeks();
  if (rules::CodeAt(classRead(ban).科目[km].特殊, slot) == 1) return false;
  const TeacherRecord* t = At(std::as_const(M.Teachers), teacher);
  return !t || !rules::SlotForbids(t->特殊情况, slot);
}

}  // namespace

bool SwapChain::spent() const { return PlacementTestsMade() >= end_; }

bool SwapChain::path(qint16 ban, qint16 teacher, int x, int y, bool fromClass) {
  moves_.clear();
  // The first move: the class's lesson at x (from a class), or the
  // teacher's lesson at x in class `ban` (from a teacher), goes to y; the
  // side it came by is clear at y.
  bool teacherNext = fromClass;
  int a = x, b = y;
  const int longest = 2 * int(M.Classes.size()) + 2;
  quint64 steps = 0;
  bool made = false;
  for (int n = 0; n < longest; ++n) {
    ++steps;
    const int last = lastCellOf(classRead(ban));
    if (a > last || b > last || rules::PresetEmpty(classRead(ban), b) || !liftableAt(ban, a)) break;
    const qint16 km = FindClassSubject(ban, cellRead(ban, a).课程);
    if (km < 0) break;
    const qint16 t = n == 0 && !fromClass ? teacher : swapTeacherOf(ban, km);
    if (!swapMayStand(ban, km, t, b)) break;
    const TeacherRecord* T = At(std::as_const(M.Teachers), t);
    if (T && (CombinedAt(*T, a) || CombinedAt(*T, b))) break;
    moves_.append({ban, km, a, b});
    if (teacherNext) {
      // Its teacher's lesson at b, in another class, goes to a.
      const qint16 there = T ? OccupancyAt(*T, b) : qint16(-1);
      if (there < 0) {
        made = true;
        break;
      }
      if (there == ban) break;
      ban = there;
    } else if (openCell(ban, b)) {
      made = true;
      break;
    }
    // The class's lesson at b (the teacher's, in the class reached) goes to a.
    std::swap(a, b);
    teacherNext = !teacherNext;
  }
  CountWorkAsTests(steps / kSwapStepsPerTest + 1);
  return made;
}

bool SwapChain::make(qint16 ban, qint16 km, int at) {
  for (const Move& m : moves_)
    if (m.ban == ban && m.to == at) return false;
  rules::LessonTransaction tx;
  for (const Move& m : moves_)
    if (!liftLesson(m.ban, m.from)) return false;
  for (const Move& m : moves_)
    if (!placeLessonAt(m.ban, m.to, m.km)) return false;
  if (!placeLessonAt(ban, at, km)) return false;
  tx.Commit();
  return true;
}

bool SwapChain::Place(qint16 ban, qint16 km, qint16 type) {
  if (ClassLocked(ban)) return false;
  const qint16 teacher = swapTeacherOf(ban, km);
  const TeacherRecord* T = At(std::as_const(M.Teachers), teacher);
  if (!T) return false;
  const int last = lastCellOf(classRead(ban));
  QList<int> open, taken;
  for (int x = 0; x <= last; ++x) {
    if (TypeOf(x) != type) continue;
    if (openCell(ban, x))
      open << x;
    else if (OccupancyAt(*T, x) < 0 && swapMayStand(ban, km, teacher, x) && liftableAt(ban, x))
      taken << x;
  }
  for (int y : open) {
    // The class's lesson at x goes to y, and the missing lesson takes x.
    for (int x : taken) {
      if (spent()) return false;
      if (path(ban, -1, x, y, true) && make(ban, km, x)) return true;
    }
    // The teacher's lesson at y in another class goes to x, and the
    // missing lesson takes y.
    const qint16 there = OccupancyAt(*T, y);
    if (there < 0 || there == ban || CombinedAt(*T, y)) continue;
    for (int x = 0; x <= last; ++x) {
      if (x == y || TypeOf(x) != type || OccupancyAt(*T, x) >= 0 ||
          !swapMayStand(ban, km, teacher, x))
        continue;
      if (spent()) return false;
      if (path(there, teacher, y, x, false) && make(ban, km, y)) return true;
    }
  }
  return false;
}

int SwapChain::Run() {
  const qint16 types = qint16(M.所有课性质.size());
  int placed = 0;
  for (bool again = true; again && !spent();) {
    again = false;
    for (qint16 c = 0; c < M.Classes.size() && !spent(); ++c)
      for (qint16 t = 0; t < types; ++t) {
        if (MissingOfType(c, t) == 0) continue;
        // Const reads: a writable one would part the classes from the copy
        // of the best repeat that shares them.
        for (qint16 km = 0; km < std::as_const(M.Classes)[c].科目.size(); ++km) {
          if (std::as_const(M.Classes)[c].科目[km].名称.isEmpty()) continue;
          for (int n = RemainingByType(c, km, t); n > 0 && !spent() && Place(c, km, t); --n) {
            ++placed;
            again = true;
          }
        }
      }
  }
  return placed;
}

}  // namespace zu
