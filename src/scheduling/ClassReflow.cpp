/*
 * Rearranges one class's movable lessons of one type so that more of them find a cell, by solving
 * a maximum flow from courses to cells. The constructor reads, with those lessons lifted, which
 * course fits which cell and how much room the limits leave. Gain builds and runs the network and
 * tells how many lessons would be added, and Apply carries the result out, banning a refused pair
 * and solving again. When the flow falls short, Plan names lessons of other classes whose removal
 * could open a way; it needs a current flow, so Gain must come first.
 */
#include "scheduling/ClassReflow.h"

#include <QHash>
#include <deque>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "scheduling/CompletionCheck.h"
#include "scheduling/FullAutoCells.h"

namespace zu {

using rules::DayStride;
using rules::HalfOf;
using rules::TypeOf;
using namespace fullauto;

namespace {

// Refused placements after which Apply gives up.
constexpr int kApplyTries = 4;

// What a cell holds when the clear refuses its lesson after all.
constexpr int kStays = -3;

// A cell whose lesson, or emptiness, the flow may change (half of a double
// leaves the other half single).
bool movable(qint16 ban, int x) {
  // Only a filled cell is put to ClearRefused; an empty one is movable because it can receive a
  // lesson.
  const CellRecord& k = cellAt(ban, x);
  if (k.锁定 == -1 || k.特殊 == 1) return false;
  return k.课程.isEmpty() || !ClearRefused(ban, qint16(x));
}

// Refusals a lesson of another class stands behind: the teacher's lesson
// there, his full day or half-day, the full shared room.
bool anotherClassBlocks(qint16 code) {
  return code == 77 || code == 60 || (code >= 10 && code <= 13);
}

// Any half other than 0 or 1 goes to index 2, for which build sets no half-day limit.
int halfIndex(int cell) {
  const qint16 h = HalfOf(cell);
  return h == 0 || h == 1 ? h : 2;
}

}  // namespace

ClassReflow::ClassReflow(qint16 ban, qint16 type) : ban_(ban), type_(type) { build(); }

void ClassReflow::build() {
  const int stride = DayStride();
  const ClassRecord& c = M.Classes[ban_];
  const int last = lastCellOf(c);
  for (qint16 k = 0; k < c.科目.size(); ++k) {
    const LessonTypeSettings* ts = At(c.科目[k].TypeSettings, type_);
    if (!c.科目[k].名称.isEmpty() && ts && ts->课时 > 0) courses_.push_back(k);
  }
  // Returns an index into courses_, -1 for an empty cell and -2 for a lesson of a course without
  // hours of this type. A -2 cell is left out of cells_, so its lesson stays where it is.
  const auto courseAt = [&](int x) {
    const QString& name = cellAt(ban_, x).课程;
    if (name.isEmpty()) return -1;
    for (size_t j = 0; j < courses_.size(); ++j)
      if (SameText(M.Classes[ban_].科目[courses_[j]].名称, name)) return int(j);
    return -2;
  };
  for (int x = 0; x <= last; ++x) {
    if (TypeOf(x) != type_ || rules::PresetEmpty(c, x) || !movable(ban_, x)) continue;
    const int j = courseAt(x);
    if (j == -2) continue;
    cells_.push_back(x);
    holds_.push_back(j);
    standing_ += j >= 0;
  }
  const size_t n = cells_.size(), m = courses_.size();
  code_.assign(n, std::vector<qint16>(m, 0));
  banned_.assign(n, std::vector<char>(m, 0));
  supply_.assign(m, 0);
  dayRoom_.assign(m, std::vector<int>(size_t(stride), 0));
  halfRoom_.assign(m, std::vector<std::array<int, 3>>(size_t(stride), {0, 0, 0}));
  if (n == 0 || m == 0) return;

  // The class's movable lessons lifted: what stands then is fixed.
  rules::LessonTransaction lifted;
  // All lessons are lifted before the first test, so that a course is not refused because of a
  // lesson that would itself move. The transaction is left uncommitted: the lifts serve only the
  // readings below.
  for (size_t i = 0; i < n; ++i) {
    if (holds_[i] < 0) continue;
    ClearLesson(ban_, qint16(cells_[i]), 0, 0, -1);
    // A lesson that stays is no movable one.
    if (cellAt(ban_, cells_[i]).课程.isEmpty()) continue;
    // The lesson turns into a fixed one: banned for each course, no longer in standing_, but still
    // counted against its course's supply below.
    holds_[i] = kStays;
    --standing_;
    for (size_t j = 0; j < m; ++j) banned_[i][j] = 1;
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < m; ++j)
      if (!banned_[i][j] && cellAt(ban_, cells_[i]).课程.isEmpty())
        code_[i][j] = canPlace(ban_, cells_[i], courses_[j]);
  // What is counted from here on are the lessons that stay. With 课时 5 and one fixed lesson, the
  // supply is 4.
  const auto& lim = M.极限参数;
  for (size_t j = 0; j < m; ++j) {
    const ClassSubjectRecord& s = M.Classes[ban_].科目[courses_[j]];
    const LessonTypeSettings* ts = At(s.TypeSettings, type_);
    int standing = 0;
    std::vector<int> day(size_t(stride), 0);
    std::vector<std::array<int, 3>> half(size_t(stride), {0, 0, 0});
    for (int x = 0; x <= last; ++x) {
      if (TypeOf(x) != type_ || !SameText(cellAt(ban_, x).课程, s.名称)) continue;
      ++standing;
      ++day[size_t(x % stride)];
      ++half[size_t(x % stride)][size_t(halfIndex(x))];
    }
    supply_[j] = qMax(0, ts->课时 - standing);
    const bool limits = CourseLimitsApply(ts);
    const qint16 dayLimit = CourseDayLimit(s, type_);
    const TeacherRecord* T = s.教师.isEmpty() ? nullptr : At(M.Teachers, FindTeacher(s.教师));
    for (int dw = 0; dw < stride; ++dw) {
      int dayRoom = RoomLeft(dayLimit, day[size_t(dw)]);
      std::array<int, 3> halfRoom = {
          RoomLeft(limits ? ts->上午最大课时数 : qint16(0), half[size_t(dw)][0]),
          RoomLeft(limits ? ts->下午最大课时数 : qint16(0), half[size_t(dw)][1]),
          MaxFlow::kUnlimited};
      if (T) {
        int total = 0, regular = 0, morning = 0, afternoon = 0;
        for (int x = dw; x <= M.LastCell; x += stride) {
          if (rules::OccupancyAt(*T, x) < 0) continue;
          ++total;
          if (TypeOf(x) != 0) continue;
          ++regular;
          morning += HalfOf(x) == 0;
          afternoon += HalfOf(x) == 1;
        }
        // The tighter limit wins: if the course could take 2 more that day and the teacher 1, the
        // room is 1. Each course gets this room for itself, so two courses of one teacher are not
        // added up here; the placement test in applyOnce covers that.
        dayRoom = qMin(dayRoom, RoomLeft(lim[0], total));
        if (type_ == 0) {
          dayRoom = qMin(dayRoom, RoomLeft(lim[2], regular));
          halfRoom[0] = qMin(halfRoom[0], RoomLeft(lim[4], morning));
          halfRoom[1] = qMin(halfRoom[1], RoomLeft(lim[6], afternoon));
        }
      }
      dayRoom_[j][size_t(dw)] = dayRoom;
      halfRoom_[j][size_t(dw)] = halfRoom;
    }
  }
}

// Takes a cell number and the class's course number, not positions in cells_ and courses_. A new
// ban drops the flow, so the next Gain solves again.
void ClassReflow::Ban(int cell, qint16 km) {
  for (size_t i = 0; i < cells_.size(); ++i)
    for (size_t j = 0; j < courses_.size(); ++j)
      if (cells_[i] == cell && courses_[j] == km && !banned_[i][j]) {
        banned_[i][j] = 1;
        flowed_ = false;
      }
}

int ClassReflow::Gain() {
  const size_t n = cells_.size(), m = courses_.size();
  if (n == 0 || m == 0) return 0;
  // The network runs source, course, course and day, course and half-day, cell, sink. Capacities
  // are the supply, the day room, the half-day room, and 1 for each cell, so a cell takes one
  // lesson at most.
  if (!flowed_) {
    const int stride = DayStride();
    net_ = MaxFlow();
    source_ = net_.AddNode();
    sink_ = net_.AddNode();
    supplyEdge_.assign(m, -1);
    std::vector<int> course(m);
    for (size_t j = 0; j < m; ++j) {
      course[j] = net_.AddNode();
      supplyEdge_[j] = net_.AddEdge(source_, course[j], supply_[j]);
    }
    // Per course and day of a week: its node and edge; per half-day too.
    QHash<int, std::pair<int, int>> days, halves;
    const auto dayOf = [&](size_t j, int dw) {
      const int key = int(j) * stride + dw;
      auto it = days.find(key);
      if (it == days.end()) {
        const int node = net_.AddNode();
        it = days.insert(key, {node, net_.AddEdge(course[j], node, dayRoom_[j][size_t(dw)])});
      }
      return it.value();
    };
    const auto halfOf = [&](size_t j, int x) {
      const int dw = x % stride, h = halfIndex(x);
      // Keys must differ for each course, day and half. With stride 10, course 2, day 3 and half
      // 1, the day key is 23 and the half key 23 * 3 + 1 = 70.
      const int key = (int(j) * stride + dw) * 3 + h;
      auto it = halves.find(key);
      if (it == halves.end()) {
        const int node = net_.AddNode();
        it = halves.insert(key, {node, net_.AddEdge(dayOf(j, dw).first, node,
                                                    halfRoom_[j][size_t(dw)][size_t(h)])});
      }
      return it.value();
    };
    cellNode_.assign(n, -1);
    std::vector<int> sinkEdge(n, -1);
    into_.assign(n, std::vector<int>(m, -1));
    halfNode_.assign(n, std::vector<int>(m, -1));
    for (size_t i = 0; i < n; ++i) {
      cellNode_[i] = net_.AddNode();
      sinkEdge[i] = net_.AddEdge(cellNode_[i], sink_, 1);
      for (size_t j = 0; j < m; ++j) {
        // The half-day node is made even for a refused pair, because Plan attaches its refused
        // steps to it.
        halfNode_[i][j] = halfOf(j, cells_[i]).first;
        // The ban is tested as well as the code: a banned pair may never have been judged and then
        // still holds the initial 0.
        if (code_[i][j] == 0 && !banned_[i][j])
          into_[i][j] = net_.AddEdge(halfNode_[i][j], cellNode_[i], 1);
      }
    }
    // The lessons where they stand, as far as the limits take them.
    for (size_t i = 0; i < n; ++i) {
      const int j = holds_[i];
      if (j < 0 || into_[i][size_t(j)] < 0) continue;
      const int path[] = {supplyEdge_[size_t(j)], dayOf(size_t(j), cells_[i] % stride).second,
                          halfOf(size_t(j), cells_[i]).second, into_[i][size_t(j)], sinkEdge[i]};
      // The whole path is checked before one unit is sent, as sending along part of it would leave
      // a node with more flow in than out. A lesson that does not fit is left for Run to place
      // elsewhere.
      bool open = true;
      for (int e : path) open = open && net_.Left(e) > 0;
      if (!open) continue;
      for (int e : path) net_.Send(e, 1);
    }
    net_.Run(source_, sink_);
    flowed_ = true;
  }
  int flow = 0;
  for (int e : supplyEdge_) flow += net_.Flow(e);
  // With 12 lessons standing and a flow of 13 the gain is 1. It can be negative when standing
  // lessons no longer pass the test or the limits.
  return flow - standing_;
}

bool ClassReflow::applyOnce(int& failedCell, int& failedCourse) {
  const size_t n = cells_.size(), m = courses_.size();
  // A cell without flow keeps -1, so a lesson standing there is lifted and not put back in that
  // cell.
  std::vector<int> next(n, -1);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < m; ++j)
      if (into_[i][j] >= 0 && net_.Flow(into_[i][j]) > 0) next[i] = int(j);
  for (size_t i = 0; i < n; ++i)
    if (holds_[i] == kStays) next[i] = kStays;
  rules::LessonTransaction step;
  // Every lesson that changes is lifted before the first is placed; otherwise two courses trading
  // cells would each find the other's cell taken.
  for (size_t i = 0; i < n; ++i) {
    if (next[i] == holds_[i] || holds_[i] < 0) continue;
    ClearLesson(ban_, qint16(cells_[i]), 0, 0, -1);
    if (!cellAt(ban_, cells_[i]).课程.isEmpty()) return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (next[i] == holds_[i] || next[i] < 0) continue;
    const qint16 km = courses_[size_t(next[i])];
    // Tested again because the codes were read with all movable lessons lifted, while here the
    // lessons placed or kept so far already stand. Only this refusal names a pair for Apply to
    // ban.
    if (canPlace(ban_, cells_[i], km) != 0) {
      failedCell = int(i);
      failedCourse = next[i];
      return false;
    }
    qint16 waive = 0;
    PlaceLesson(ban_, qint16(cells_[i]), km, 0, 0, waive);
    if (!SameText(cellAt(ban_, cells_[i]).课程, M.Classes[ban_].科目[km].名称)) return false;
  }
  step.Commit();
  holds_ = next;
  standing_ = 0;
  for (int j : holds_) standing_ += j >= 0;
  flowed_ = false;
  return true;
}

bool ClassReflow::Apply(int least) {
  for (int t = 0; t < kApplyTries; ++t) {
    if (Gain() < least) return false;
    int cell = -1, course = -1;
    if (applyOnce(cell, course)) return true;
    // No pair was named, so a clear was refused or a placed lesson did not stand; solving again
    // would have nothing new to avoid.
    if (cell < 0) return false;
    // The values are positions in cells_ and courses_, so banned_ is set directly and not through
    // Ban. The ban outlasts this call.
    banned_[size_t(cell)][size_t(course)] = 1;
    flowed_ = false;
  }
  return false;
}

QList<ClassReflow::Blocker> ClassReflow::Plan(int most) const {
  if (!flowed_) return {};
  // The cheapest way from the source to the sink: a step the flow allows
  // costs nothing, a cell refused by another class's lesson one (0-1 BFS).
  const size_t nodes = size_t(net_.Nodes());
  std::vector<std::vector<std::pair<int, int>>> refused(nodes);
  std::vector<std::pair<size_t, size_t>> arcs;
  for (size_t i = 0; i < cells_.size(); ++i)
    for (size_t j = 0; j < courses_.size(); ++j) {
      if (!anotherClassBlocks(code_[i][j]) || banned_[i][j]) continue;
      refused[size_t(halfNode_[i][j])].push_back({cellNode_[i], int(arcs.size())});
      arcs.push_back({i, j});
    }
  constexpr int kFar = MaxFlow::kUnlimited;
  std::vector<int> cost(nodes, kFar), from(nodes, -1), by(nodes, -1);
  std::deque<int> todo{source_};
  cost[size_t(source_)] = 0;
  while (!todo.empty()) {
    const int v = todo.front();
    todo.pop_front();
    const int c = cost[size_t(v)];
    if (v == sink_ || c > most) continue;
    net_.ForEachStep(v, [&](int to, int) {
      // Free steps go to the front of the queue and steps of cost 1 to the back, so cheaper nodes
      // are taken first. A node queued twice does no harm, since its cost is read when it is taken
      // out.
      if (c >= cost[size_t(to)]) return;
      cost[size_t(to)] = c;
      from[size_t(to)] = v;
      by[size_t(to)] = -1;
      todo.push_front(to);
    });
    for (const auto& [to, arc] : refused[size_t(v)]) {
      if (c + 1 >= cost[size_t(to)]) continue;
      cost[size_t(to)] = c + 1;
      from[size_t(to)] = v;
      by[size_t(to)] = arc;
      todo.push_back(to);
    }
  }
  QList<Blocker> out;
  // An unreached sink still has the cost kFar and is caught here too. With `most` at 1, a way
  // through two refused cells costs 2 and gives no plan.
  if (cost[size_t(sink_)] == 0 || cost[size_t(sink_)] > most) return out;
  // Walks back from the sink, so the blockers are listed from the end of the way to its start;
  // steps with by at -1 were free and name none.
  for (int v = sink_; v != source_; v = from[size_t(v)]) {
    if (by[size_t(v)] < 0) continue;
    const auto [i, j] = arcs[size_t(by[size_t(v)])];
    const int x = cells_[i];
    const ClassSubjectRecord& s = M.Classes[ban_].科目[courses_[j]];
    const qint16 code = code_[i][j];
    const TeacherRecord* T = s.教师.isEmpty() ? nullptr : At(M.Teachers, FindTeacher(s.教师));
    qint16 other = -1;
    int z = x;
    const auto teaches = [&](int y) {
      const qint16 b = T && !rules::CombinedAt(*T, y) ? rules::OccupancyAt(*T, y) : qint16(-1);
      return b >= 0 && b != ban_ && !ClearRefused(b, qint16(y)) ? b : qint16(-1);
    };
    if (code == 77) {
      other = teaches(x);
    } else if (code == 60) {
      // Takes the first other class, in index order, that uses the room at x and whose lesson can
      // be cleared.
      for (qint16 b = 0; b < M.Classes.size() && other < 0; ++b)
        if (b != ban_ && x <= lastCellOf(M.Classes[b]) && SameText(cellAt(b, x).教室, s.教室) &&
            !ClearRefused(b, qint16(x)))
          other = b;
    } else {
      // His day (or half-day) is full: one of his lessons there elsewhere.
      const int stride = DayStride();
      for (int y = x % stride; y <= M.LastCell && other < 0; y += stride) {
        const bool regular = TypeOf(y) == 0;
        // The code decides which lessons would free room: for 13 any of the day, for 12 those of
        // type 0, for 11 type 0 in half 0, for 10 type 0 in half 1.
        if (y == x || (code == 12 && !regular) || (code == 11 && !(regular && HalfOf(y) == 0)) ||
            (code == 10 && !(regular && HalfOf(y) == 1)))
          continue;
        other = teaches(y);
        z = y;
      }
    }
    // One blocker that cannot be named voids the whole plan, because the way opens only when each
    // refused step on it is cleared.
    if (other < 0) return {};
    out.append({z, courses_[j], other, x});
  }
  return out;
}

}  // namespace zu
