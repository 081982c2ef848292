#include "scheduling/CrossChain.h"

#include <QScopeGuard>
#include <algorithm>

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "rules/SlotTexts.h"
#include "scheduling/ChainCells.h"

namespace zu {

using rules::OccupancyAt;
using namespace fullauto;

namespace {

// Side moves kept for a lesson, at most.
constexpr qsizetype kSides = 2;
// The search's own steps, counted toward its end: a reading of the rules a
// move breaks; a move judged without making it, and each placement judged;
// the chain made, whose transaction keeps a copy of each class it changes
// (a step for every 8 cells of a class).
constexpr quint64 kCrossStepsPerTest = 4, kCrossRuleSteps = 1, kCrossTrySteps = 1,
                  kCrossJudgeSteps = 1, kCrossCellsPerStep = 8;

// The timetables themselves, changed by the guarded, recorded steps.
struct Timetables {
  static const QString* CourseAt(qint16 ban, int x) {
    const QString& course = cellRead(ban, x).课程;
    return course.isEmpty() ? nullptr : &course;
  }
  static bool Liftable(qint16 ban, int x) { return liftableAt(ban, x); }
  static bool Open(qint16 ban, int x) { return openCell(ban, x); }
  static bool Lift(qint16 ban, int x) { return liftLesson(ban, x); }
  static bool Place(qint16 ban, int x, qint16 km) { return placeLessonAt(ban, x, km); }
};

// The class the teacher teaches at the cell, other than `ban`; -1 for none.
qint16 busyElsewhere(qint16 teacher, int x, qint16 ban) {
  const TeacherRecord* t = At(std::as_const(M.Teachers), teacher);
  const qint16 there = t ? OccupancyAt(*t, x) : qint16(-1);
  return there == ban ? qint16(-1) : there;
}

// Neither the course's requirement code nor its teacher's arrangement
// forbids the course of the class at x (the rest is the placement test's).
bool mayStand(ChainOverlay& view, qint16 ban, qint16 km, int x) {
  const ClassSubjectRecord& s = classRead(ban).科目[km];
  const int slot = x / rules::Weeks();
  if (rules::CodeAt(s.特殊, slot) == 1) return false;
  const TeacherRecord* t = At(std::as_const(M.Teachers), view.TeacherOf(ban, km));
  return !t || !rules::SlotForbids(t->特殊情况, slot);
}

// The lesson of the class at x may take y, and that of y (if any) x.
bool mayExchange(ChainOverlay& view, qint16 ban, qint16 km, int x, int y) {
  if (!mayStand(view, ban, km, y)) return false;
  if (cellRead(ban, y).课程.isEmpty()) return true;
  const qint16 k = view.StandingCourse(ban, y);
  return k >= 0 && mayStand(view, ban, k, x);
}

}  // namespace

template <class Cells>
bool CrossChain::make(Cells& cells, const Move& m) {
  if (ClassLocked(m.ban)) return false;
  const ClassSubjectRecord& s = classRead(m.ban).科目[m.km];
  if (m.from >= 0) {
    const QString* here = cells.CourseAt(m.ban, m.from);
    if (!cells.Liftable(m.ban, m.from) || !here || !SameText(*here, s.名称)) return false;
  }
  qint16 other = -1;
  if (const QString* there = cells.CourseAt(m.ban, m.to)) {
    if (!cells.Liftable(m.ban, m.to)) return false;
    other = FindClassSubject(m.ban, *there);
    if (other < 0 || other == m.km || m.back < 0) return false;
    if (m.back != m.from && !cells.Open(m.ban, m.back)) return false;
  }
  if ((m.from >= 0 && !cells.Lift(m.ban, m.from)) || !cells.Lift(m.ban, m.to)) return false;
  return cells.Place(m.ban, m.to, m.km) && (other < 0 || cells.Place(m.ban, m.back, other));
}

template <class Cells>
bool CrossChain::makeWithSides(Cells& cells, const Move& m) const {
  for (int i : m.sides)
    if (i >= 0 && !make(cells, sides_[i])) return false;
  return make(cells, m);
}

bool CrossChain::spent() const { return PlacementTestsMade() + work_ / kCrossStepsPerTest >= end_; }

bool CrossChain::passes(const Move& m) {
  view_.Clear();
  const quint64 judged = view_.Judged();
  bool pass = (m.next < 0 || (view_.Liftable(m.next, m.at) && view_.Lift(m.next, m.at))) &&
              makeWithSides(view_, m);
  // The moves before it, made after it.
  for (qsizetype i = m.prev; pass && i >= 0; i = moves_[i].prev)
    pass = makeWithSides(view_, moves_[i]);
  work_ += kCrossTrySteps + (view_.Judged() - judged) * kCrossJudgeSteps;
  return pass;
}

bool CrossChain::chain(qsizetype last) {
  work_ += kCrossStepsPerTest + quint64(cells_) / kCrossCellsPerStep;
  rules::LessonTransaction tx;
  Timetables cells;
  for (qsizetype i = last; i >= 0; i = moves_[i].prev)
    if (!makeWithSides(cells, moves_[i])) return false;
  tx.Commit();
  return true;
}

void CrossChain::blockers(qint16 ban, qint16 km, int x, std::initializer_list<int> left,
                          QList<QList<Node>>* out, bool& broken) {
  broken = false;
  const ClassSubjectRecord& s = classRead(ban).科目[km];
  const qint16 teacher = view_.TeacherOf(ban, km);
  if (const qint16 c = busyElsewhere(teacher, x, ban); c >= 0) {
    broken = true;
    if (!out) return;
    out->append({Node{c, x}});
  }
  // A room at its limit: one of the other classes in it leaves.
  if (const qint16 r = view_.LimitedRoomOf(ban, km); r >= 0) {
    const QString& room = M.Rooms[r].名称;
    int n = rules::ClassesInRoom(room, x);
    if (SameText(cellRead(ban, x).教室, room)) --n;
    if (n >= M.Rooms[r].班数) {
      broken = true;
      if (!out) return;
      QList<Node> in;
      for (qint16 c = 0; c < M.Classes.size(); ++c)
        if (c != ban && x <= lastCellOf(classRead(c)) && SameText(cellRead(c, x).教室, room))
          in << Node{c, x};
      *out << in;
    }
  }
  // The course's day and half-day maxima: one of its lessons that day leaves.
  if (M.EnforceWeeklyCounts != -1 || M.SchedulingOptions[5] == 1) return;
  const qint16 t = typeRead(x);
  const LessonTypeSettings* ts = At(s.TypeSettings, t);
  if (!ts || (ts->日最大课时 <= 0 && ts->上午最大课时数 <= 0 && ts->下午最大课时数 <= 0)) return;
  QList<Node> day, half[2];
  int inDay = 0, inHalf[2] = {0, 0};
  const int stride = rules::DayStride();
  for (int c = x % stride; c <= lastCellOf(classRead(ban)); c += stride) {
    if (c == x || std::find(left.begin(), left.end(), c) != left.end()) continue;
    if (typeRead(c) != t || !SameText(cellRead(ban, c).课程, s.名称)) continue;
    ++inDay;
    const qint16 h = rules::HalfOf(c);
    if (h == 0 || h == 1) ++inHalf[h];
    if (!out) continue;
    day << Node{ban, c};
    if (h == 0 || h == 1) half[h] << Node{ban, c};
  }
  const qint16 h = rules::HalfOf(x);
  const qint16 most = h == 0 ? ts->上午最大课时数 : h == 1 ? ts->下午最大课时数 : qint16(0);
  const bool dayFull = ts->日最大课时 > 0 && inDay >= ts->日最大课时;
  const bool halfFull = most > 0 && inHalf[h] >= most;
  broken = broken || dayFull || halfFull;
  if (!out) return;
  if (dayFull) *out << day;
  if (halfFull) *out << half[h];
}

bool CrossChain::rulesBroken(const Move& m, QList<QList<Node>>* sets, bool& broken) {
  broken = false;
  const CellRecord& there = cellRead(m.ban, m.to);
  const qint16 other = view_.StandingCourse(m.ban, m.to);
  // The lesson coming back is the same teacher's: he stays busy there.
  if (m.from >= 0 && other >= 0 && SameText(there.教师, cellRead(m.ban, m.from).教师)) return false;
  blockers(m.ban, m.km, m.to, {m.from, m.to}, sets, broken);
  if (broken && !sets) return true;
  bool back = false;
  if (other >= 0 && m.back >= 0) blockers(m.ban, other, m.back, {m.to, m.back}, sets, back);
  broken = broken || back;
  return true;
}

bool CrossChain::liftable(const Node& n, const Move& m) {
  if (n.ban < 0 || n.ban >= M.Classes.size() || ClassLocked(n.ban)) return false;
  if (n.cell > lastCellOf(classRead(n.ban))) return false;
  if (n.ban == m.ban && (n.cell == m.from || n.cell == m.to || n.cell == m.back)) return false;
  return view_.StandingLiftable(n.ban, n.cell);
}

const QList<int>& CrossChain::sidesOf(const Node& n) {
  const auto found = sideCache_.find(index(n));
  if (found != sideCache_.end()) return found->second;
  QList<int>& out = sideCache_[index(n)];
  const qint16 k = view_.StandingCourse(n.ban, n.cell);
  if (k < 0) return out;
  const qint16 teacher = view_.TeacherOf(n.ban, k);
  for (int y = 0; y <= lastCellOf(classRead(n.ban)) && out.size() < kSides; ++y) {
    if (spent()) break;
    if (y == n.cell || typeRead(y) != typeRead(n.cell)) continue;
    if (!view_.StandingOpen(n.ban, y) && !view_.StandingLiftable(n.ban, y)) continue;
    // The teachers first: the lesson's free at y, that of y at its cell.
    if (busyElsewhere(teacher, y, n.ban) >= 0) continue;
    if (!cellRead(n.ban, y).教师.isEmpty()) {
      const qint16 other = view_.StandingTeacher(n.ban, y);
      if (other == teacher || busyElsewhere(other, n.cell, n.ban) >= 0) continue;
    }
    if (!mayExchange(view_, n.ban, k, n.cell, y)) continue;
    const Move side{n.ban, k, n.cell, y, n.cell, -1, -1, -1, {-1, -1}};
    bool broken = false;
    work_ += kCrossRuleSteps;
    if (!rulesBroken(side, nullptr, broken) || broken || !passes(side)) continue;
    out << int(sides_.size());
    sides_ << side;
  }
  return out;
}

QList<CrossChain::Move> CrossChain::pushedOut(const Move& m, bool& none) {
  none = false;
  QList<QList<Node>> sets;
  bool broken = false;
  work_ += 2 * kCrossRuleSteps;
  if (!rulesBroken(m, &sets, broken)) return {};
  if (!broken) {
    none = true;
    return {};
  }
  const auto holds = [](const QList<Node>& set, const Node& n) {
    return std::any_of(set.cbegin(), set.cend(),
                       [&](const Node& k) { return k.ban == n.ban && k.cell == n.cell; });
  };
  // More than three rules: no lesson and two side moves clear them.
  if (sets.size() > 3) return {};
  // The side moves that clear each set, with the lesson each moves.
  QList<QList<std::pair<Node, int>>> ways(sets.size());
  const auto sidesFor = [&](qsizetype j) -> const QList<std::pair<Node, int>>& {
    if (ways[j].isEmpty())
      for (const Node& k : std::as_const(sets[j]))
        if (liftable(k, m))
          for (int side : sidesOf(k)) ways[j].append({k, side});
    return ways[j];
  };
  // One lesson lifted clears the rules of the sets that hold it; each
  // other set, two at most, is cleared by a side move of one of its
  // lessons to a cell where it breaks no rule.
  QList<Move> out;
  QList<Node> tried;
  for (const QList<Node>& first : std::as_const(sets))
    for (const Node& n : first) {
      work_ += kCrossRuleSteps;
      if (holds(tried, n)) continue;
      tried << n;
      if (seen_[index(n)] || !liftable(n, m)) continue;
      QList<QList<int>> choices;
      for (qsizetype j = 0; j < sets.size() && choices.size() < 2; ++j) {
        if (holds(sets[j], n)) continue;
        QList<int> each;
        for (const auto& [k, side] : sidesFor(j))
          if (k.ban != n.ban || k.cell != n.cell) each << side;
        choices << each;
      }
      Move with = m;
      with.next = n.ban;
      with.at = n.cell;
      for (int a : choices.value(0, {-1}))
        for (int b : choices.value(1, {-1})) {
          with.sides = {a, b};
          out << with;
        }
    }
  return out;
}

bool CrossChain::reach(Move m) {
  bool none = false;
  const QList<Move> next = pushedOut(m, none);
  if (none) {
    if (!passes(m)) return false;
    moves_ << m;
    return chain(moves_.size() - 1);
  }
  // Tested when their turn comes: most are never reached.
  for (const Move& n : next)
    if (!seen_[index(Node{n.next, n.at})]) moves_ << n;
  return false;
}

bool CrossChain::spread(qsizetype head) {
  for (; head < moves_.size() && !spent(); ++head) {
    const qint16 b = moves_[head].next;
    const int x = moves_[head].at;
    if (b < 0 || seen_[index(Node{b, x})] || !passes(moves_[head])) continue;
    seen_[index(Node{b, x})] = 1;
    const qint16 kb = view_.StandingCourse(b, x);
    if (kb < 0) continue;
    for (int y = 0; y <= lastCellOf(classRead(b)) && !spent(); ++y) {
      if (y == x || typeRead(y) != typeRead(x)) continue;
      if (!view_.StandingOpen(b, y) && !view_.StandingLiftable(b, y)) continue;
      if (!mayExchange(view_, b, kb, x, y)) continue;
      if (reach(Move{b, kb, x, y, x, head, -1, -1, {-1, -1}})) return true;
    }
  }
  return false;
}

bool CrossChain::Place(qint16 ban, qint16 km, qint16 type) {
  // Its steps count with the placement tests for the searches after it.
  const auto counted = qScopeGuard([this] {
    CountWorkAsTests(work_ / kCrossStepsPerTest);
    work_ %= kCrossStepsPerTest;
  });
  if (ClassLocked(ban) || spent()) return false;
  cells_ = qMax(0, M.LastCell + 1);
  seen_.assign(size_t(M.Classes.size()) * size_t(cells_), 0);
  view_.Forget();
  moves_.clear();
  sides_.clear();
  sideCache_.clear();
  const int last = lastCellOf(classRead(ban));
  QList<int> open;
  for (int x = 0; x <= last; ++x)
    if (typeRead(x) == type && view_.StandingOpen(ban, x)) open << x;
  if (open.isEmpty()) return false;
  // The missing lesson takes an open cell, or one whose lesson goes to an
  // open cell.
  for (int x = 0; x <= last && !spent(); ++x) {
    if (typeRead(x) != type) continue;
    const bool free = view_.StandingOpen(ban, x);
    if (!free && !view_.StandingLiftable(ban, x)) continue;
    for (int o : free ? QList<int>{-1} : open)
      if (reach(Move{ban, km, -1, x, o, -1, -1, -1, {-1, -1}})) return true;
  }
  return spread(0);
}

}  // namespace zu
