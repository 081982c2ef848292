#include "scheduling/CrossChain.h"

#include <algorithm>

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "scheduling/ChainCells.h"

namespace zu {

using rules::OccupancyAt;
using rules::TypeOf;
using namespace fullauto;

namespace {

// Side moves kept for a lesson, at most.
constexpr qsizetype kSides = 2;

// The class the teacher teaches at the cell, other than `ban`; -1 for none.
qint16 busyElsewhere(qint16 teacher, int x, qint16 ban) {
  const TeacherRecord* t = At(std::as_const(M.Teachers), teacher);
  const qint16 there = t ? OccupancyAt(*t, x) : qint16(-1);
  return there == ban ? qint16(-1) : there;
}

}  // namespace

bool CrossChain::make(const Move& m) {
  if (ClassLocked(m.ban)) return false;
  const ClassSubjectRecord& s = M.Classes[m.ban].科目[m.km];
  if (m.from >= 0 && (!liftableAt(m.ban, m.from) || !SameText(cellAt(m.ban, m.from).课程, s.名称)))
    return false;
  qint16 other = -1;
  if (!cellAt(m.ban, m.to).课程.isEmpty()) {
    if (!liftableAt(m.ban, m.to)) return false;
    other = FindClassSubject(m.ban, cellAt(m.ban, m.to).课程);
    if (other < 0 || other == m.km || m.back < 0) return false;
    if (m.back != m.from && !openCell(m.ban, m.back)) return false;
  }
  if ((m.from >= 0 && !liftLesson(m.ban, m.from)) || !liftLesson(m.ban, m.to)) return false;
  return placeLessonAt(m.ban, m.to, m.km) && (other < 0 || placeLessonAt(m.ban, m.back, other));
}

bool CrossChain::makeWithSides(const Move& m) const {
  for (int i : m.sides)
    if (i >= 0 && !make(sides_[i])) return false;
  return make(m);
}

bool CrossChain::passes(const Move& m) const {
  const rules::LessonTransaction tx;
  if (m.next >= 0 && !liftLesson(m.next, m.at)) return false;
  return makeWithSides(m);
}

bool CrossChain::chain(qsizetype last) {
  rules::LessonTransaction tx;
  for (qsizetype i = last; i >= 0; i = moves_[i].prev)
    if (!makeWithSides(moves_[i])) return false;
  tx.Commit();
  return true;
}

void CrossChain::blockers(qint16 ban, qint16 km, int x, std::initializer_list<int> left,
                          QList<QList<Node>>& out) {
  const ClassSubjectRecord& s = M.Classes[ban].科目[km];
  const qint16 teacher = FindTeacher(s.教师);
  if (const qint16 c = busyElsewhere(teacher, x, ban); c >= 0) out.append({Node{c, x}});
  // A room at its limit: one of the other classes in it leaves.
  const qint16 r = rules::RoomNamed(s.教室);
  if (r >= 0 && M.Rooms[r].班数 > 0) {
    const QString& room = M.Rooms[r].名称;
    int n = rules::ClassesInRoom(room, x);
    if (SameText(cellAt(ban, x).教室, room)) --n;
    if (n >= M.Rooms[r].班数) {
      QList<Node> in;
      for (qint16 c = 0; c < M.Classes.size(); ++c)
        if (c != ban && x <= lastCellOf(M.Classes[c]) && SameText(cellAt(c, x).教室, room))
          in << Node{c, x};
      out << in;
    }
  }
  // The course's day and half-day maxima: one of its lessons that day leaves.
  if (M.EnforceWeeklyCounts != -1 || M.SchedulingOptions[5] == 1) return;
  const qint16 t = TypeOf(x);
  const LessonTypeSettings* ts = At(s.TypeSettings, t);
  if (!ts) return;
  QList<Node> day, half[2];
  const int stride = rules::DayStride();
  for (int c = x % stride; c <= lastCellOf(M.Classes[ban]); c += stride) {
    if (c == x || std::find(left.begin(), left.end(), c) != left.end()) continue;
    if (TypeOf(c) != t || !SameText(cellAt(ban, c).课程, s.名称)) continue;
    day << Node{ban, c};
    if (const qint16 h = rules::HalfOf(c); h == 0 || h == 1) half[h] << Node{ban, c};
  }
  if (ts->日最大课时 > 0 && day.size() >= ts->日最大课时) out << day;
  const qint16 h = rules::HalfOf(x);
  const qint16 most = h == 0 ? ts->上午最大课时数 : h == 1 ? ts->下午最大课时数 : qint16(0);
  if (most > 0 && half[h].size() >= most) out << half[h];
}

bool CrossChain::rulesBroken(const Move& m, QList<QList<Node>>& sets) {
  const CellRecord& there = cellAt(m.ban, m.to);
  const qint16 other = there.课程.isEmpty() ? qint16(-1) : FindClassSubject(m.ban, there.课程);
  // The lesson coming back is the same teacher's: he stays busy there.
  if (m.from >= 0 && other >= 0 && SameText(there.教师, cellAt(m.ban, m.from).教师)) return false;
  blockers(m.ban, m.km, m.to, {m.from, m.to}, sets);
  if (other >= 0 && m.back >= 0) blockers(m.ban, other, m.back, {m.to, m.back}, sets);
  return true;
}

bool CrossChain::liftable(const Node& n, const Move& m) {
  if (n.ban < 0 || n.ban >= M.Classes.size() || ClassLocked(n.ban)) return false;
  if (n.cell > lastCellOf(M.Classes[n.ban])) return false;
  if (n.ban == m.ban && (n.cell == m.from || n.cell == m.to || n.cell == m.back)) return false;
  return liftableAt(n.ban, n.cell);
}

const QList<int>& CrossChain::sidesOf(const Node& n) {
  const auto found = sideCache_.find(index(n));
  if (found != sideCache_.end()) return found->second;
  QList<int>& out = sideCache_[index(n)];
  const qint16 k = FindClassSubject(n.ban, cellAt(n.ban, n.cell).课程);
  if (k < 0) return out;
  for (int y = 0; y <= lastCellOf(M.Classes[n.ban]) && out.size() < kSides; ++y) {
    if (PlacementTestsMade() >= end_) break;
    if (y == n.cell || TypeOf(y) != TypeOf(n.cell)) continue;
    if (!openCell(n.ban, y) && !liftableAt(n.ban, y)) continue;
    const Move side{n.ban, k, n.cell, y, n.cell, -1, -1, -1, {-1, -1}};
    QList<QList<Node>> sets;
    if (!rulesBroken(side, sets) || !sets.isEmpty() || !passes(side)) continue;
    out << int(sides_.size());
    sides_ << side;
  }
  return out;
}

QList<CrossChain::Move> CrossChain::pushedOut(const Move& m, bool& none) {
  none = false;
  QList<QList<Node>> sets;
  if (!rulesBroken(m, sets)) return {};
  if (sets.isEmpty()) {
    none = true;
    return {};
  }
  const auto holds = [](const QList<Node>& set, const Node& n) {
    return std::any_of(set.cbegin(), set.cend(),
                       [&](const Node& k) { return k.ban == n.ban && k.cell == n.cell; });
  };
  // One lesson lifted clears the rules of the sets that hold it; each
  // other set, two at most, is cleared by a side move of one of its
  // lessons to a cell where it breaks no rule.
  QList<Move> out;
  QList<Node> tried;
  for (const QList<Node>& first : std::as_const(sets))
    for (const Node& n : first) {
      if (holds(tried, n)) continue;
      tried << n;
      if (seen_[index(n)] || !liftable(n, m)) continue;
      QList<QList<int>> choices;
      for (const QList<Node>& set : std::as_const(sets)) {
        if (holds(set, n)) continue;
        if (choices.size() == 2) break;
        QList<int> ways;
        for (const Node& k : set)
          if (liftable(k, m) && (k.ban != n.ban || k.cell != n.cell))
            for (int side : sidesOf(k)) ways << side;
        choices << ways;
      }
      if (choices.size() == 2 && std::count_if(sets.cbegin(), sets.cend(),
                                               [&](const auto& set) { return !holds(set, n); }) > 2)
        continue;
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
  for (const Move& n : next) {
    if (PlacementTestsMade() >= end_) break;
    const Node at{n.next, n.at};
    if (seen_[index(at)] || !passes(n)) continue;
    seen_[index(at)] = 1;
    moves_ << n;
  }
  return false;
}

bool CrossChain::spread(qsizetype head) {
  for (; head < moves_.size() && PlacementTestsMade() < end_; ++head) {
    const qint16 b = moves_[head].next;
    const int x = moves_[head].at;
    if (b < 0) continue;
    const qint16 kb = FindClassSubject(b, cellAt(b, x).课程);
    if (kb < 0) continue;
    for (int y = 0; y <= lastCellOf(M.Classes[b]) && PlacementTestsMade() < end_; ++y) {
      if (y == x || TypeOf(y) != TypeOf(x)) continue;
      if (!openCell(b, y) && !liftableAt(b, y)) continue;
      if (reach(Move{b, kb, x, y, x, head, -1, -1, {-1, -1}})) return true;
    }
  }
  return false;
}

bool CrossChain::Place(qint16 ban, qint16 km, qint16 type) {
  if (ClassLocked(ban) || PlacementTestsMade() >= end_) return false;
  cells_ = qMax(0, M.LastCell + 1);
  seen_.assign(size_t(M.Classes.size()) * size_t(cells_), 0);
  moves_.clear();
  sides_.clear();
  sideCache_.clear();
  const int last = lastCellOf(M.Classes[ban]);
  QList<int> open;
  for (int x = 0; x <= last; ++x)
    if (TypeOf(x) == type && openCell(ban, x)) open << x;
  if (open.isEmpty()) return false;
  // The missing lesson takes an open cell, or one whose lesson goes to an
  // open cell.
  for (int x = 0; x <= last && PlacementTestsMade() < end_; ++x) {
    if (TypeOf(x) != type) continue;
    const bool free = openCell(ban, x);
    if (!free && !liftableAt(ban, x)) continue;
    for (int o : free ? QList<int>{-1} : open)
      if (reach(Move{ban, km, -1, x, o, -1, -1, -1, {-1, -1}})) return true;
  }
  return spread(0);
}

}  // namespace zu
