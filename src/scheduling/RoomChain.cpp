/*
 * Searches breadth first for a chain of moves that frees a place in one limited room. moves_ is
 * both the queue and the record of paths, since each entry points back through prev. Candidates
 * are tried with the room's limit raised by one and then undone; a finished chain is replayed
 * under the real limit. Place sets room_, ban_ and type_ for the other methods, so it has to come
 * first.
 */
#include "scheduling/RoomChain.h"

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "scheduling/ExactRepair.h"
#include "scheduling/FullAutoCells.h"

namespace zu {

using rules::TypeOf;
using namespace fullauto;

namespace {

// Classes the exact search of the class draws in, at most.
constexpr int kDrawn = 3;

bool placeAt(qint16 ban, int x, qint16 km) {
  if (!openCell(ban, x) || canPlace(ban, x, km) != 0) return false;
  qint16 waive = 0;
  // Nothing is returned here, so the cell is read back to see whether the lesson stands.
  PlaceLesson(ban, qint16(x), km, 0, 0, waive);
  return SameText(cellAt(ban, x).课程, M.Classes[ban].科目[km].名称);
}

bool lift(qint16 ban, int x) {
  if (cellAt(ban, x).课程.isEmpty()) return true;
  ClearLesson(ban, qint16(x), 0, 0, -1);
  return cellAt(ban, x).课程.isEmpty();
}

// The room of limited classes the course stands in; -1 for none.
qint16 limitedRoom(qint16 ban, qint16 km) {
  const qint16 r = rules::RoomNamed(M.Classes[ban].科目[km].教室);
  return r >= 0 && M.Rooms[r].班数 > 0 ? r : qint16(-1);
}

// The room one class larger while it lives.
class Widened {
 public:
  // The limit is changed in the shared model, so every count compared with it while this lives
  // sees the larger room.
  explicit Widened(qint16 room) : room_(room) { ++M.Rooms[room_].班数; }
  ~Widened() { --M.Rooms[room_].班数; }
  Widened(const Widened&) = delete;
  Widened& operator=(const Widened&) = delete;

 private:
  qint16 room_;
};

}  // namespace

bool RoomChain::make(const Move& m) {
  qint16 other = -1;
  if (m.cell != m.from && !cellAt(m.ban, m.cell).课程.isEmpty()) {
    if (!liftableAt(m.ban, m.cell)) return false;
    other = FindClassSubject(m.ban, cellAt(m.ban, m.cell).课程);
    if (other < 0) return false;
  }
  // Both cells are emptied before either is filled, so the two lessons of a swap don't block each
  // other. With m.cell equal to m.from the cell is open, and nothing is lifted.
  if (!lift(m.ban, m.from) || !lift(m.ban, m.cell)) return false;
  return placeAt(m.ban, m.cell, m.km) && (other < 0 || placeAt(m.ban, m.from, other));
}

bool RoomChain::passes(const Move& m) {
  // Never committed, so the trial is undone on return whether or not it passed.
  const rules::LessonTransaction tx;
  const Widened wider(room_);
  return make(m);
}

bool RoomChain::chain(qsizetype last) {
  rules::LessonTransaction tx;
  // The far end has a place, and each move frees the cell the next one needs. If B goes from 3 to
  // 7 so that A can take 3, B's move is made first.
  for (qsizetype i = last; i >= 0; i = moves_[i].prev)
    if (!make(moves_[i])) return false;
  tx.Commit();
  return true;
}

bool RoomChain::reach(const Move& m) {
  // Marked even when no chain is made yet, so a cell enters the queue once and the search ends.
  seen_[size_t(m.cell)] = 1;
  moves_ << m;
  return rules::ClassesInRoom(M.Rooms[room_].名称, m.cell) < M.Rooms[room_].班数 &&
         chain(moves_.size() - 1);
}

bool RoomChain::spread(qsizetype head) {
  const QString name = M.Rooms[room_].名称;
  // reach appends to moves_ during this walk, so x and prev are copied out first.
  for (; head < moves_.size() && PlacementTestsMade() < end_; ++head) {
    const int x = moves_[head].cell;
    // A root stands for its cell alone: nothing to make.
    const qsizetype prev = moves_[head].ban < 0 ? -1 : head;
    for (qint16 b = 0; b < M.Classes.size() && PlacementTestsMade() < end_; ++b) {
      if (b == ban_ || ClassLocked(b) || x > lastCellOf(M.Classes[b])) continue;
      if (!SameText(cellAt(b, x).教室, name) || !liftableAt(b, x)) continue;
      const qint16 kb = FindClassSubject(b, cellAt(b, x).课程);
      if (kb < 0) continue;
      const TeacherRecord* t =
          At(std::as_const(M.Teachers), FindTeacher(M.Classes[b].科目[kb].教师));
      for (int y = 0; y <= lastCellOf(M.Classes[b]) && PlacementTestsMade() < end_; ++y) {
        if (seen_[size_t(y)] || TypeOf(y) != type_) continue;
        // Swapping two lessons of this same room would leave the class in it at x, and no place
        // would be won.
        if (!openCell(b, y) && (!liftableAt(b, y) || SameText(cellAt(b, y).教室, name))) continue;
        // Rules out a teacher busy with another class before a placement test is spent.
        if (t && rules::OccupancyAt(*t, y) >= 0 && rules::OccupancyAt(*t, y) != b) continue;
        const Move m{y, prev, b, kb, x};
        if (passes(m) && reach(m)) return true;
      }
    }
  }
  return false;
}

bool RoomChain::relieve(int cell) {
  // A root standing for the cell itself, its chain ending there.
  moves_.clear();
  seen_.assign(size_t(qMax(0, M.LastCell + 1)), 0);
  seen_[size_t(cell)] = 1;
  moves_ << Move{cell, -1, -1, -1, -1};
  return spread(0);
}

bool RoomChain::begin(qint16 ban, qint16 km) {
  room_ = limitedRoom(ban, km);
  ban_ = ban;
  return room_ >= 0 && !ClassLocked(ban);
}

bool RoomChain::Place(qint16 ban, qint16 km, qint16 type) {
  if (!begin(ban, km)) return false;
  type_ = type;
  QList<int> open;
  for (int x = 0; x <= lastCellOf(M.Classes[ban]); ++x)
    if (TypeOf(x) == type && openCell(ban, x)) open << x;
  if (open.isEmpty()) return false;

  moves_.clear();
  seen_.assign(size_t(qMax(0, M.LastCell + 1)), 0);
  // The missing lesson's own cells: an open one, or one whose lesson moves
  // to an open one.
  for (int x = 0; x <= lastCellOf(M.Classes[ban]) && PlacementTestsMade() < end_; ++x) {
    if (TypeOf(x) != type) continue;
    const bool free = openCell(ban, x);
    if (!free && !liftableAt(ban, x)) continue;
    // With 4 and 9 open, a lesson at 2 is tried at 4, then at 9; an open cell is its own origin.
    for (int o : free ? QList<int>{x} : open) {
      const Move m{x, -1, ban, km, o};
      if (seen_[size_t(x)] || !passes(m)) continue;
      if (reach(m)) return true;
    }
  }
  // Where the room is full: another class's lesson of the room moves on.
  return spread(0) || rearrange(ban, type);
}

bool RoomChain::rearrange(qint16 ban, qint16 type) {
  if (PlacementTestsMade() >= end_) return false;
  rules::LessonTransaction tx;
  {
    const Widened wider(room_);
    const quint64 now = PlacementTestsMade();
    // The search gets half the tests left: with 600 made and an end of 1000 it stops at 800,
    // leaving 200 for the chains.
    if (!ExactRepair(now + (end_ - now) / 2).Solve(ban, type, kDrawn)) return false;
  }
  // Each cell where the room now holds one class too many.
  const QString name = M.Rooms[room_].名称;
  // The limit must be back to its real value here: three classes in a room for two show as too
  // many only then.
  for (int x = 0; x <= M.LastCell; ++x)
    if (rules::ClassesInRoom(name, x) > M.Rooms[room_].班数 && !relieve(x)) return false;
  tx.Commit();
  return true;
}

int RoomChain::Run() {
  const qint16 types = qint16(M.所有课性质.size());
  int placed = 0;
  for (bool again = true; again && PlacementTestsMade() < end_;) {
    again = false;
    for (qint16 c = 0; c < M.Classes.size() && PlacementTestsMade() < end_; ++c)
      for (qint16 t = 0; t < types; ++t) {
        if (MissingOfType(c, t) == 0) continue;
        for (qint16 km = 0; km < M.Classes[c].科目.size(); ++km) {
          if (M.Classes[c].科目[km].名称.isEmpty() || limitedRoom(c, km) < 0) continue;
          // The first failure gives the course up until the next pass, which comes only if
          // something was placed.
          for (int n = RemainingByType(c, km, t); n > 0 && Place(c, km, t); --n) {
            ++placed;
            again = true;
          }
        }
      }
  }
  return placed;
}

}  // namespace zu
