#include "scheduling/LessonChain.h"

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "scheduling/ChainCells.h"
#include "scheduling/ExactRepair.h"

namespace zu {

using rules::TypeOf;
using namespace fullauto;

namespace {

// Classes the exact search of the class draws in, at most.
constexpr int kDrawn = 3;

// The room of limited classes the course stands in; -1 for none.
qint16 limitedRoom(qint16 ban, qint16 km) {
  const qint16 r = rules::RoomNamed(M.Classes[ban].科目[km].教室);
  return r >= 0 && M.Rooms[r].班数 > 0 ? r : qint16(-1);
}

}  // namespace

// The room one class larger, or the teacher's lessons free of his other
// classes, while it lives.
class LessonChain::Widened {
 public:
  explicit Widened(LessonChain& chain) : chain_(chain) {
    if (chain_.room_ >= 0) ++M.Rooms[chain_.room_].班数;
    ++chain_.widened_;
  }
  ~Widened() {
    if (chain_.room_ >= 0) --M.Rooms[chain_.room_].班数;
    --chain_.widened_;
  }
  Widened(const Widened&) = delete;
  Widened& operator=(const Widened&) = delete;

 private:
  LessonChain& chain_;
};

bool LessonChain::placeAt(qint16 ban, int x, qint16 km) const {
  const bool waived =
      widened_ > 0 && teacher_ >= 0 && FindTeacher(M.Classes[ban].科目[km].教师) == teacher_;
  return placeLessonAt(ban, x, km, waived ? qint16(100) : qint16(-1));
}

bool LessonChain::hasPlace(int x) const {
  if (teacher_ >= 0) return rules::OccupancyAt(M.Teachers[teacher_], x) < 0;
  return rules::ClassesInRoom(M.Rooms[room_].名称, x) < M.Rooms[room_].班数;
}

bool LessonChain::holds(qint16 b, int x) const {
  if (teacher_ >= 0) return SameText(cellAt(b, x).教师, M.Teachers[teacher_].姓名);
  return SameText(cellAt(b, x).教室, M.Rooms[room_].名称);
}

bool LessonChain::make(const Move& m) {
  qint16 other = -1;
  if (m.cell != m.from && !cellAt(m.ban, m.cell).课程.isEmpty()) {
    if (!liftableAt(m.ban, m.cell)) return false;
    other = FindClassSubject(m.ban, cellAt(m.ban, m.cell).课程);
    if (other < 0) return false;
  }
  if (!liftLesson(m.ban, m.from) || !liftLesson(m.ban, m.cell)) return false;
  return placeAt(m.ban, m.cell, m.km) && (other < 0 || placeAt(m.ban, m.from, other));
}

bool LessonChain::passes(const Move& m) {
  const rules::LessonTransaction tx;
  const Widened wider(*this);
  return make(m);
}

bool LessonChain::chain(qsizetype last) {
  rules::LessonTransaction tx;
  for (qsizetype i = last; i >= 0; i = moves_[i].prev)
    if (!make(moves_[i])) return false;
  tx.Commit();
  return true;
}

bool LessonChain::reach(const Move& m) {
  seen_[size_t(m.cell)] = 1;
  moves_ << m;
  return hasPlace(m.cell) && chain(moves_.size() - 1);
}

bool LessonChain::spread(qsizetype head) {
  for (; head < moves_.size() && PlacementTestsMade() < end_; ++head) {
    const int x = moves_[head].cell;
    // A root stands for its cell alone: nothing to make.
    const qsizetype prev = moves_[head].ban < 0 ? -1 : head;
    // The classes holding the room or the teacher there.
    QList<qint16> holders;
    if (teacher_ >= 0) {
      holders << rules::OccupancyAt(M.Teachers[teacher_], x);
    } else {
      for (qint16 b = 0; b < M.Classes.size(); ++b) holders << b;
    }
    for (qint16 b : std::as_const(holders)) {
      if (PlacementTestsMade() >= end_) break;
      if (b < 0 || b >= M.Classes.size() || b == ban_ || ClassLocked(b)) continue;
      if (x > lastCellOf(M.Classes[b]) || !holds(b, x) || !liftableAt(b, x)) continue;
      const qint16 kb = FindClassSubject(b, cellAt(b, x).课程);
      if (kb < 0) continue;
      const TeacherRecord* t =
          At(std::as_const(M.Teachers), FindTeacher(M.Classes[b].科目[kb].教师));
      if (teacher_ >= 0) t = nullptr;  // his other classes are the chain
      for (int y = 0; y <= lastCellOf(M.Classes[b]) && PlacementTestsMade() < end_; ++y) {
        if (seen_[size_t(y)] || TypeOf(y) != type_) continue;
        if (!openCell(b, y) && (!liftableAt(b, y) || holds(b, y))) continue;
        if (t && rules::OccupancyAt(*t, y) >= 0 && rules::OccupancyAt(*t, y) != b) continue;
        // The lesson there goes to x: its teacher is to be free there.
        if (const TeacherRecord* u = At(std::as_const(M.Teachers), FindTeacher(cellAt(b, y).教师));
            u && rules::OccupancyAt(*u, x) >= 0 && rules::OccupancyAt(*u, x) != b)
          continue;
        const Move m{y, prev, b, kb, x};
        if (passes(m) && reach(m)) return true;
      }
    }
  }
  return false;
}

bool LessonChain::relieve(int cell) {
  // A root standing for the cell itself, its chain ending there.
  moves_.clear();
  seen_.assign(size_t(qMax(0, M.LastCell + 1)), 0);
  seen_[size_t(cell)] = 1;
  moves_ << Move{cell, -1, -1, -1, -1};
  return spread(0);
}

bool LessonChain::Place(qint16 ban, qint16 km, qint16 type) {
  if (ClassLocked(ban)) return false;
  ban_ = ban;
  type_ = type;
  teacher_ = -1;
  room_ = limitedRoom(ban, km);
  if (room_ >= 0 && search(km)) return true;
  if (cross_.Place(ban, km, type)) return true;
  if (room_ >= 0 && rearrange(ban, type)) return true;
  room_ = -1;
  teacher_ = FindTeacher(M.Classes[ban].科目[km].教师);
  const bool placed = teacher_ >= 0 && search(km);
  teacher_ = -1;
  return placed;
}

bool LessonChain::search(qint16 km) {
  const qint16 ban = ban_, type = type_;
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
    for (int o : free ? QList<int>{x} : open) {
      const Move m{x, -1, ban, km, o};
      if (seen_[size_t(x)] || !passes(m)) continue;
      if (reach(m)) return true;
    }
  }
  // Where the room is full or the teacher busy: another class's lesson
  // moves on.
  return spread(0);
}

bool LessonChain::rearrange(qint16 ban, qint16 type) {
  if (PlacementTestsMade() >= end_) return false;
  rules::LessonTransaction tx;
  {
    const Widened wider(*this);
    const quint64 now = PlacementTestsMade();
    if (!ExactRepair(now + (end_ - now) / 2).Solve(ban, type, kDrawn)) return false;
  }
  // Each cell where the room now holds one class too many.
  const QString name = M.Rooms[room_].名称;
  for (int x = 0; x <= M.LastCell; ++x)
    if (rules::ClassesInRoom(name, x) > M.Rooms[room_].班数 && !relieve(x)) return false;
  tx.Commit();
  return true;
}

int LessonChain::Run() {
  const qint16 types = qint16(M.所有课性质.size());
  int placed = 0;
  for (bool again = true; again && PlacementTestsMade() < end_;) {
    again = false;
    for (qint16 c = 0; c < M.Classes.size() && PlacementTestsMade() < end_; ++c)
      for (qint16 t = 0; t < types; ++t) {
        if (MissingOfType(c, t) == 0) continue;
        for (qint16 km = 0; km < M.Classes[c].科目.size(); ++km) {
          if (M.Classes[c].科目[km].名称.isEmpty()) continue;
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
