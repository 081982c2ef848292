/*
 * Fills one class's timetable in passes that go from the most constrained lessons to the least:
 * must-lessons, uneven week copies, doubles, then single lessons, and finally exchanges that make
 * room for what is still missing. Passes ask the placement test before they place, except for
 * must-lessons, which go straight to the placing operation. Nothing is handed from pass to pass;
 * each reads the state left in the global school M, so their order shapes the result. Doubles
 * carry a temporary lock that shields them until the day's lessons have been ordered. Steps that
 * may fail halfway run inside a LessonTransaction and are undone unless committed.
 */
#include "rules/ScheduleClass.h"

#include "model/Lookups.h"
#include "rules/ChainSwap.h"
#include "rules/DayOrder.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace {

using namespace rules;

constexpr qint16 kDoubleLock = 5;

// Neither index is checked, so callers must stay within classLastCell. The reference points into
// the live timetable; copy the text if it has to outlast a change.
const QString& lessonAt(qint16 ban, int cell) { return M.Classes[ban].课表[cell].课程; }

int classLastCell(qint16 ban) { return qMin<int>(M.LastCell, int(M.Classes[ban].课表.size()) - 1); }

qint16 testOne(qint16 ban, int cell, qint16 km) {
  // The -99 stays negative when CanPlaceAllWeeks adds the week index in testSlot, so no exchange
  // is assumed. Mode and level of -1 leave every waivable rule in force.
  qint16 partner = -99, mode = -1, level = -1;
  return CanPlaceLesson(ban, qint16(cell), km, partner, mode, level);
}

qint16 testSlot(qint16 ban, int cell, qint16 km) {
  qint16 partner = -99, level = -1;
  return CanPlaceAllWeeks(ban, qint16(cell), km, partner, -1, level);
}

// PlaceLesson reports success as -1, which becomes true here.
bool place(qint16 ban, int cell, qint16 km) {
  qint16 waive = 0;
  return PlaceLesson(ban, qint16(cell), km, 0, 0, waive) == -1;
}

bool slotEmpty(qint16 ban, int cell) {
  for (int w = 0; w < Weeks(); ++w)
    if (!lessonAt(ban, cell + w).isEmpty()) return false;
  return true;
}

// Places the course into the week copies of the slot that hold nothing, so
// that a lesson of single or double weeks standing there stays.
int placeInEmptyCopies(qint16 ban, int cell, qint16 km, bool test) {
  int placed = 0;
  for (int w = 0; w < Weeks(); ++w)
    if (lessonAt(ban, cell + w).isEmpty() && (!test || testOne(ban, cell + w, km) == 0) &&
        place(ban, cell + w, km))
      ++placed;
  return placed;
}

// At least 1, so that type 0 is still handled when the school lists no lesson types.
qint16 typeCount() { return qint16(qMax<qsizetype>(1, M.所有课性质.size())); }

void mustLessons(qint16 ban) {
  const int W = Weeks();
  for (qsizetype i = 0; i < M.Classes[ban].科目.size(); ++i) {
    // A copy of the list, since placing lessons changes the class while the loop is still reading
    // the codes.
    const QList<qint16> codes = M.Classes[ban].科目[i].特殊;
    for (int j = 0; j < codes.size(); ++j)
      if (codes[j] == 9 && j * W <= M.LastCell && !TeacherLocked(ban, qint16(i)))
        PlaceLessonAllWeeks(ban, qint16(j * W), qint16(i), -1, 0);
  }
}

// Empty copies of a slot whose copies differ get the slot's subject.
void fillWeekCopies(qint16 ban) {
  const int W = Weeks();
  if (W < 2) return;
  const int last = classLastCell(ban);
  for (int c = 0; c + W - 1 <= last; c += W) {
    // Ends up as the last filled copy that differs from the text before it. With 2 weeks, an empty
    // copy followed by 数学 gives 数学; with A, empty, B it gives B, and the empty copy is then
    // offered B.
    QString reference = lessonAt(ban, c);
    bool split = false;
    for (int k = 1; k < W; ++k)
      if (lessonAt(ban, c + k) != reference) {
        split = true;
        if (!lessonAt(ban, c + k).isEmpty()) reference = lessonAt(ban, c + k);
      }
    if (!split) continue;
    // A subject that is no course of the class has nothing to place.
    const qint16 km = FindClassSubject(ban, reference);
    if (km < 0) continue;
    for (int k = 0; k < W; ++k)
      if (lessonAt(ban, c + k).isEmpty() && testOne(ban, c + k, km) == 0) place(ban, c + k, km);
  }
}

// Lessons that cannot fill every week copy of a slot: into split slots
// first, then two such remainders of one lesson type paired in free slots.
void placeRemainders(qint16 ban) {
  const int W = Weeks();
  if (W < 2) return;
  const int last = classLastCell(ban);
  int heldCount = 0;
  qint16 held = -1, heldType = -1;
  for (qint16 t = 0; t < typeCount(); ++t)
    for (qint16 i = 0; i < M.Classes[ban].科目.size(); ++i) {
      // Only the part that cannot fill whole slots: 5 missing lessons over 2 weeks leave 1 here,
      // and the other 4 are left to the later passes.
      int r = RemainingByType(ban, i, t) % W;
      if (r <= 0) continue;
      for (qint16 c = 0;; ++c) {
        // Starting one past the returned cell skips the rest of that slot, because the search
        // compares slot starts. Each split slot thus gets at most one try per course.
        c = NextSplitWeekSlot(ban, t, c);
        if (c < 0) break;
        if (testOne(ban, c, i) == 0 && place(ban, c, i) && --r == 0) break;
      }
      if (r <= 0) continue;
      // The first remainder of a type waits for a partner. One left from another type is
      // overwritten, as a slot can only hold its own type.
      if (heldCount <= 0 || heldType != t) {
        heldCount = r;
        held = i;
        heldType = t;
        continue;
      }
      for (int s = 0; s + W - 1 <= last && r > 0; s += W) {
        // Only a free slot: the pair must not push out a standing lesson.
        if (TypeOf(s) != t || !slotEmpty(ban, s)) continue;
        int refused = 0;
        // The test's codes are never negative, so the sum is 0 only when both courses may stand in
        // every copy.
        for (int k = 0; k < W; ++k) refused += testOne(ban, s + k, held) + testOne(ban, s + k, i);
        if (refused != 0) continue;
        for (int k = 0; k < W && r > 0; ++k) {
          // The waiting course goes in first, then this one. With 2 weeks and one lesson left of
          // each, the first copy takes the held course and the second the current one.
          if (heldCount > 0) {
            if (place(ban, s + k, held)) --heldCount;
          } else if (place(ban, s + k, i)) {
            --r;
          }
        }
      }
    }
}

void placeDoubles(qint16 ban, bool preferred, RunRandom& random) {
  const int D = Days(), W = Weeks(), P = M.日课时;
  const int last = classLastCell(ban);
  for (qint16 t = 0; t < typeCount(); ++t)
    for (qint16 i = 0; i < M.Classes[ban].科目.size(); ++i) {
      int n = RemainingDoubles(ban, i, t);
      // Starts on a random day from 0 to 5 and takes up to 15 steps, wrapping round the week. With
      // 5 days and a start of 3 the order is 3, 4, 0, 1, 2, repeated three times.
      const int d0 = int(6 * random.Draw());
      const int end = d0 + 14;
      for (int dd = d0; dd <= end; ++dd) {
        const int day = dd % D;
        for (int p = 1; p < P && n > 0; ++p) {
          const PeriodRecord* upper = At(M.Periods, p - 1);
          const PeriodRecord* lower = At(M.Periods, p);
          // Two neighbouring periods can form a double only when they carry the same 连堂 value.
          if (!upper || !lower || upper->连堂 != lower->连堂) continue;
          // Cells run by period, then day, then week. With 5 days, 2 weeks, p = 3 and day = 1, the
          // upper slot starts at (2 * 5 + 1) * 2 = 22 and the lower at 32.
          const int c1 = ((p - 1) * D + day) * W;
          const int c2 = (p * D + day) * W;
          if (c2 + W - 1 > last || TypeOf(c1) != t || TypeOf(c2) != t) continue;
          if (preferred) {
            const QList<qint16>& codes = M.Classes[ban].科目[i].特殊;
            if (CodeAt(codes, (p - 1) * D + day) != 8 || CodeAt(codes, p * D + day) != 8) continue;
          }
          if (!slotEmpty(ban, c1) || !slotEmpty(ban, c2)) continue;
          const qint16 lowerCode = testSlot(ban, c2, i);
          const qint16 upperCode = testSlot(ban, c1, i);
          if (lowerCode != 0 || upperCode != 0 || !PlaceDoubleAllWeeks(ban, c1, c2, i)) continue;
          // Locked only after the double stands, since the placement test would refuse cells above
          // the run's lock level.
          for (int w = 0; w < W; ++w) {
            M.Classes[ban].课表[c1 + w].TempLockLevel = kDoubleLock;
            M.Classes[ban].课表[c2 + w].TempLockLevel = kDoubleLock;
          }
          --n;
          // Each double placed outside the preferred pass makes the loop pass over one more day.
          if (!preferred) ++dd;
        }
      }
    }
}

// Every course into every free slot its test allows, preferred slots only
// when asked.
void fillSlots(qint16 ban, bool preferredOnly) {
  const int W = Weeks();
  for (qint16 i = 0; i < M.Classes[ban].科目.size(); ++i) {
    // The course's requirement list sets how many slots are offered, so a slot beyond its end is
    // not tried for it.
    const qsizetype slotCount = M.Classes[ban].科目[i].特殊.size();
    for (int s = 0; s < slotCount; ++s) {
      const int cell = s * W;
      if (cell + W - 1 > classLastCell(ban) || !lessonAt(ban, cell).isEmpty()) continue;
      if (preferredOnly && CodeAt(M.Classes[ban].科目[i].特殊, s) != 8) continue;
      if (testSlot(ban, cell, i) == 0) placeInEmptyCopies(ban, cell, i, false);
    }
  }
}

// Room for a missing lesson made by a chain exchange of the target with a
// free slot; kept only when the course then stands there.
void repairByExchange(qint16 ban) {
  const int W = Weeks();
  for (int run = 0; run < 2; ++run)
    for (qint16 i = 0; i < M.Classes[ban].科目.size(); ++i) {
      const int last = classLastCell(ban);
      for (int c = 0; c + W - 1 <= last; c += W) {
        if (PresetCourseOf(ban, qint16(c)).isEmpty()) continue;
        if (RemainingBySlotType(ban, i, TypeOf(c), -1) <= 0) continue;
        // The target may be occupied; what counts is that the course itself would be allowed there
        // once the slot is free.
        if (testSlot(ban, c, i) != 0) continue;
        for (int f = 0; f + W - 1 <= last; f += W) {
          if (f == c || PresetCourseOf(ban, qint16(f)).isEmpty() || !lessonAt(ban, f).isEmpty())
            continue;
          M.SwapAttempts = {SwapAttempt{ban, qint16(f), 0}, SwapAttempt{ban, qint16(c), 0}};
          // Lives for one attempt. Leaving the loop body without Commit puts the exchange back
          // before the next free slot is tried.
          LessonTransaction tx;
          if (ChainSwap(ban, qint16(f), qint16(c), 0, -1) == 0 &&
              placeInEmptyCopies(ban, c, i, true) > 0) {
            tx.Commit();
            break;
          }
        }
      }
    }
}

}  // namespace

bool PlaceDoubleAllWeeks(qint16 ban, int c1, int c2, qint16 km) {
  const ClassSubjectRecord* s = At(M.Classes, ban) ? At(M.Classes[ban].科目, km) : nullptr;
  if (!s) return false;
  // Copied because `s` points into the class's own course list, which the placements below may
  // change.
  const QString name = s->名称;
  LessonTransaction tx;
  PlaceLessonAllWeeks(ban, qint16(c1), km, 0, 0);
  // The lower slot is tested only now, so that the daily limits count the upper lesson already
  // standing. Both placements are undone unless every week copy of both slots holds the course.
  if (!slotEmpty(ban, c1) && testSlot(ban, c2, km) == 0) {
    PlaceLessonAllWeeks(ban, qint16(c2), km, 0, 0);
    bool whole = true;
    for (int w = 0; w < Weeks(); ++w)
      whole = whole && lessonAt(ban, c1 + w) == name && lessonAt(ban, c2 + w) == name;
    if (whole) {
      tx.Commit();
      return true;
    }
  }
  return false;
}

// Returns the first empty copy of a slot whose copies differ, not the slot's start. With 2 weeks
// and only cell 6 filled, the answer is 7. Split slots without an empty copy are passed over.
qint16 NextSplitWeekSlot(qint16 ban, qint16 type, qint16 start) {
  if (!At(M.Classes, ban)) return -1;
  const int W = Weeks();
  const int last = classLastCell(ban);
  for (int d = 0; d + W - 1 <= last; d += W) {
    if (d < start || TypeOf(d) != type) continue;
    bool split = false;
    for (int k = 1; k < W && !split; ++k) split = lessonAt(ban, d + k - 1) != lessonAt(ban, d + k);
    if (!split) continue;
    for (int k = 0; k < W; ++k)
      if (lessonAt(ban, d + k).isEmpty()) return qint16(d + k);
  }
  return -1;
}

qint16 ScheduleClass(qint16 ban, RunRandom* random) {
  // A locked class takes nothing, not even its must-lessons.
  if (!At(M.Classes, ban) || ClassLocked(ban)) return 0;
  // The seed 0 generator is a placeholder that is never drawn from; numbers then come from the
  // caller's generator, which keeps a seeded run repeatable.
  RunRandom own = random ? RunRandom(0) : RunRandom::FromClock();
  RunRandom& draw = random ? *random : own;

  // The weekly, daily and half-day limits of the placement test apply only while this is -1.
  M.EnforceWeeklyCounts = -1;
  const KeptCounts counts(ban);
  mustLessons(ban);
  fillWeekCopies(ban);
  placeRemainders(ban);
  M.RunLockLevel = 0;
  placeDoubles(ban, true, draw);
  placeDoubles(ban, false, draw);
  fillSlots(ban, true);
  fillSlots(ban, false);
  repairByExchange(ban);
  OrderDayLessons(ban);
  // Lifting the locks lets the second repair move doubles too, which the first had to leave in
  // place.
  for (CellRecord& k : M.Classes[ban].课表) k.TempLockLevel = 0;
  repairByExchange(ban);
  // The marks written above after the last lesson operation belong to the
  // run's undo step too.
  SealChanges();
  return 0;
}

}  // namespace zu
