/*
 * Refuses a lesson placement that would raise the number of missing lessons a tight teacher can no
 * longer place, measured as the shortfall of a maximum flow from his courses through the days.
 * Spoils tests the teachers affected, then the empty cells of the class, and keeps what it found
 * as pending. Placed, called once the lesson stands in the timetable, makes that the new state;
 * when the trial does not match, it drops the cached state, which is counted again on next use.
 * Nothing else drops it, so timetable changes have to be reported through Placed.
 */
#include "scheduling/TightTeachers.h"

#include <algorithm>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonCounters.h"
#include "rules/RuleHelpers.h"
#include "scheduling/FullAutoCells.h"

namespace zu {

using namespace fullauto;

namespace {

// Start value when looking for the smallest capacity on a path.
constexpr int kFlowNoLimit = 1 << 20;

// Largest flow from `source` to `sink` over the capacities (changed into
// the residual ones).
int maxFlow(std::vector<int>& cap, int nodes, int source, int sink) {
  int flow = 0;
  // Searches breadth first for the shortest path with capacity left. `cap` is a nodes by nodes
  // table, row from, column to. `from` holds each node's predecessor and doubles as the visited
  // mark, which is why the source is its own predecessor.
  std::vector<int> from(static_cast<size_t>(nodes));
  std::vector<int> queue;
  for (;;) {
    std::fill(from.begin(), from.end(), -1);
    from[size_t(source)] = source;
    queue.assign(1, source);
    for (size_t q = 0; q < queue.size() && from[size_t(sink)] < 0; ++q)
      for (int b = 0; b < nodes; ++b)
        if (from[size_t(b)] < 0 && cap[size_t(queue[q] * nodes + b)] > 0) {
          from[size_t(b)] = queue[q];
          queue.push_back(b);
        }
    // With no path left the flow is the largest possible; this is the only way out of the loop.
    if (from[size_t(sink)] < 0) return flow;
    int push = kFlowNoLimit;
    for (int b = sink; b != source; b = from[size_t(b)])
      push = std::min(push, cap[size_t(from[size_t(b)] * nodes + b)]);
    for (int b = sink; b != source; b = from[size_t(b)]) {
      cap[size_t(from[size_t(b)] * nodes + b)] -= push;
      // The reverse edge lets a later path move lessons from one day to another. Without it an
      // early poor choice would stay and the flow could come out too small.
      cap[size_t(b * nodes + from[size_t(b)])] += push;
    }
    flow += push;
  }
}

}  // namespace

// tight_ is a reference, so the check's list must outlive this object and keep its order: the
// indices stored here are positions in it. A teacher with two courses in one class gets two
// entries in itemsOf_ but one in ofClass_.
TightTeachers::TightTeachers(const CompletionCheck& check) : tight_(check.Tight()) {
  ofClass_.resize(size_t(M.Classes.size()));
  itemsOf_.resize(size_t(M.Classes.size()));
  ofTeacher_.assign(size_t(M.Teachers.size()), -1);
  for (int t = 0; t < int(tight_.size()); ++t) {
    if (tight_[t].teacher >= 0 && size_t(tight_[t].teacher) < ofTeacher_.size())
      ofTeacher_[size_t(tight_[t].teacher)] = t;
    for (int i = 0; i < int(tight_[t].courses.size()); ++i) {
      const size_t ban = size_t(tight_[t].courses[i].ban);
      itemsOf_[ban].push_back({t, i});
      if (std::find(ofClass_[ban].begin(), ofClass_[ban].end(), t) == ofClass_[ban].end())
        ofClass_[ban].push_back(t);
    }
  }
  flows_.resize(size_t(tight_.size()));
  dayCache_.resize(size_t(tight_.size()));
}

// Walks down one day in steps of DayStride, x being the cell and j its row. A course's bound is
// its usable empty cells, cut to what its day limit leaves: with limit 2, one lesson there and
// three free cells it is min(3, 1) = 1. A limit of 0 or less cuts nothing.
void TightTeachers::dayBounds(int teacher, const Trial& trial, int day, std::vector<int>& course,
                              int& dayBound) const {
  const CompletionCheck::TightTeacher& tt = tight_[teacher];
  const TeacherRecord& T = M.Teachers[tt.teacher];
  const int stride = rules::DayStride(), cells = M.LastCell + 1;
  const auto busy = [&](int x) {
    return rules::OccupancyAt(T, x) >= 0 || (trial.byTeacher && trial.covers(x));
  };
  std::vector<char>& open = open_;
  open.assign(size_t(cells / stride + 1), 0);
  course.assign(tt.courses.size(), 0);
  for (qsizetype i = 0; i < tt.courses.size(); ++i) {
    const auto& tc = tt.courses[i];
    const ClassRecord& c = M.Classes[tc.ban];
    const ClassSubjectRecord& s = c.科目[tc.km];
    const int last = lastCellOf(c);
    int onDay = 0, free = 0;
    for (int x = day, j = 0; x <= last && x < cells; x += stride, ++j) {
      if (rules::TypeOf(x) != 0) continue;
      // An empty cell the trial covers counts as a lesson for the trial's own course, and as
      // neither lesson nor free cell for the class's other courses.
      const bool trialHere = tc.ban == trial.ban && trial.covers(x);
      if ((trialHere && tc.km == trial.km) ||
          (!c.课表[x].课程.isEmpty() && SameText(c.课表[x].课程, s.名称))) {
        ++onDay;
      } else if (!trialHere && x < tc.cells.size() && tc.cells[x] && c.课表[x].课程.isEmpty() &&
                 !busy(x)) {
        ++free;
        open[size_t(j)] = 1;
      }
    }
    const int limit = CourseDayLimit(s, 0);
    course[size_t(i)] = limit > 0 ? std::min(free, std::max(0, limit - onDay)) : free;
  }
  // A row open to several of his courses is one free cell here, since he can use it only once.
  DayCells free, held;
  for (int x = day, j = 0; x < cells; x += stride, ++j)
    if (busy(x))
      held.Add(x);
    else if (open[size_t(j)])
      free.Add(x);
  dayBound = TeacherDayPlaces(free, held);
}

// Courses are nodes 0 to n - 1, days n to n + days - 1, then source and sink. A course that needs
// 3 lessons and has a bound of 1 on each of two days carries 2, so the deficit is 1. An empty
// Trial has class -1 and cell -1 and so changes nothing.
TightTeachers::Flow TightTeachers::count(int teacher, const Trial& trial) const {
  const CompletionCheck::TightTeacher& tt = tight_[teacher];
  const int n = int(tt.courses.size()), days = rules::DayStride();
  Flow f;
  f.valid = true;
  f.need.assign(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    const auto& tc = tt.courses[size_t(i)];
    const ClassRecord& c = M.Classes[tc.ban];
    const ClassSubjectRecord& s = c.科目[tc.km];
    const LessonTypeSettings* ts = At(s.TypeSettings, 0);
    const int placed = rules::PlacedLessons(tc.ban, s.名称, 0) +
                       (trial.ban == tc.ban && trial.km == tc.km ? trial.span : 0);
    f.need[size_t(i)] = std::max(0, (ts ? ts->课时 : 0) - placed);
  }
  // Source, courses, days, sink.
  const int N = n + days + 2, S = n + days, Z = S + 1;
  std::vector<int> cap(size_t(N * N), 0);
  for (int i = 0; i < n; ++i) cap[size_t(S * N + i)] = f.need[size_t(i)];
  std::vector<int> course;
  for (int d = 0; d < days; ++d) {
    int bound = 0;
    dayBounds(teacher, trial, d, course, bound);
    for (int i = 0; i < n; ++i) cap[size_t(i * N + n + d)] = course[size_t(i)];
    cap[size_t((n + d) * N + Z)] = bound;
  }
  // maxFlow overwrites cap, so the flow on an edge is read as the capacity it lost.
  const std::vector<int> full = cap;
  const int flow = maxFlow(cap, N, S, Z);
  const auto carried = [&](int a, int b) {
    return full[size_t(a * N + b)] - cap[size_t(a * N + b)];
  };
  f.course.assign(size_t(n), 0);
  f.courseDay.assign(size_t(n * days), 0);
  f.day.assign(size_t(days), 0);
  for (int i = 0; i < n; ++i) {
    f.course[size_t(i)] = carried(S, i);
    for (int d = 0; d < days; ++d) f.courseDay[size_t(i * days + d)] = carried(i, n + d);
  }
  for (int d = 0; d < days; ++d) f.day[size_t(d)] = carried(n + d, Z);
  int need = 0;
  for (int r : f.need) need += r;
  f.deficit = need - flow;
  return f;
}

// Counts afresh, neither reading nor filling flows_.
int TightTeachers::Deficit(int teacher) { return count(teacher, {}).deficit; }

bool TightTeachers::touches(int teacher, qint16 ban, int d, qint16 giver) const {
  const CompletionCheck::TightTeacher& tt = tight_[teacher];
  // A lesson he gives himself takes his time in whatever class it is; another teacher's matters
  // only where it takes a cell that one of his courses could use.
  if (giver == tt.teacher) return true;
  for (const auto& tc : tt.courses)
    for (int x = d; x < d + rules::Weeks(); ++x)
      if (tc.ban == ban && x < tc.cells.size() && tc.cells[x]) return true;
  return false;
}

bool TightTeachers::Spoils(qint16 ban, int d, qint16 km) {
  classPending_ = false;
  // A new stamp outdates the day bounds that earlier calls left in dayCache_. The teachers' check
  // has to come first, because classState reads the bounds it stores.
  ++stamp_;
  if (spoilsTeachers(ban, d, km)) return true;
  // With fewer than two such courses, none compete for the class's cells.
  if (ban < 0 || size_t(ban) >= itemsOf_.size() || itemsOf_[size_t(ban)].size() < 2) return false;
  if (!class_.valid || class_.ban != ban) classState(ban, {}, nullptr, class_);
  classState(ban, {ban, d, km, false, rules::Weeks()}, &class_, classNext_);
  // An excess that was there before does not refuse, only a larger one does. The pending results
  // are cleared so that Placed cannot apply those of a refused trial.
  if (classNext_.excess > class_.excess) {
    pending_.clear();
    pendingTrial_ = {};
    return true;
  }
  classPending_ = true;
  return false;
}

void TightTeachers::classState(qint16 ban, const Trial& trial, const ClassState* now,
                               ClassState& st) {
  const auto& items = itemsOf_[size_t(ban)];
  const int n = int(items.size()), days = rules::DayStride(), cells = M.LastCell + 1;
  st.ban = ban;
  st.valid = true;
  st.excess = 0;
  st.need.assign(size_t(n), 0);
  // With a trial only its days' bounds change.
  if (now)
    st.cap.assign(now->cap.begin(), now->cap.end());
  else
    st.cap.assign(size_t(n * days), 0);
  for (int j = 0; j < n; ++j) {
    const auto [t, i] = items[size_t(j)];
    Flow& f = flows_[size_t(t)];
    if (!f.valid) f = count(t, {});
    const auto& tc = tight_[t].courses[size_t(i)];
    // The flows still describe the timetable before the trial, so its lessons come off here.
    st.need[size_t(j)] = std::max(
        0, f.need[size_t(i)] - (trial.ban == tc.ban && trial.km == tc.km ? trial.span : 0));
    if (now) {
      // The teachers' check left the trial days' bounds of each teacher
      // the trial touches; the others keep theirs.
      const DayCache& kept = dayCache_[size_t(t)];
      if (kept.stamp == stamp_)
        for (int w = 0; w < trial.span; ++w)
          st.cap[size_t(j * days + (trial.cell + w) % days)] =
              std::min(kept.bounds[size_t(w)][size_t(i)], kept.bound[size_t(w)]);
      continue;
    }
    for (int d = 0; d < days; ++d) {
      int bound = 0;
      dayBounds(t, {}, d, bounds_, bound);
      st.cap[size_t(j * days + d)] = std::min(bounds_[size_t(i)], bound);
    }
  }
  // Per day, the lessons the other days cannot take against the class's
  // empty cells that one of those courses may use.
  const ClassRecord& c = M.Classes[ban];
  std::vector<char>& want = want_;
  want.assign(size_t(n), 0);
  std::vector<int>& total = total_;
  total.assign(size_t(n), 0);
  for (int j = 0; j < n; ++j)
    for (int e = 0; e < days; ++e) total[size_t(j)] += st.cap[size_t(j * days + e)];
  // A course that needs 4 lessons and whose other days can take 3 must put 1 on this day. If two
  // courses must each put 1 there and share a single usable cell, sum is 2, open is 1 and the
  // excess grows by 1.
  for (int d = 0; d < days; ++d) {
    int sum = 0;
    for (int j = 0; j < n; ++j) {
      const int elsewhere = total[size_t(j)] - st.cap[size_t(j * days + d)];
      const int least = std::max(0, st.need[size_t(j)] - elsewhere);
      sum += least;
      want[size_t(j)] = least > 0;
    }
    if (sum == 0) continue;
    int open = 0;
    for (int x = d; x < cells && x <= lastCellOf(c); x += days) {
      if (trial.covers(x) || !c.课表[x].课程.isEmpty()) continue;
      bool any = false;
      for (int j = 0; j < n && !any; ++j) {
        const auto [t, i] = items[size_t(j)];
        const auto& tc = tight_[t].courses[size_t(i)];
        const TeacherRecord& T = M.Teachers[tight_[t].teacher];
        // Only courses forced onto this day count, and their teacher must be free in the cell. A
        // cell counts once, however many of them could use it.
        any = want[size_t(j)] && x < tc.cells.size() && tc.cells[x] && rules::OccupancyAt(T, x) < 0;
      }
      open += any;
    }
    st.excess += std::max(0, sum - open);
  }
}

bool TightTeachers::spoilsTeachers(qint16 ban, int d, qint16 km) {
  pending_.clear();
  pendingTrial_ = {};
  if (ban < 0 || size_t(ban) >= ofClass_.size() || tight_.isEmpty()) return false;
  const qint16 giver = FindTeacher(M.Classes[ban].科目[km].教师);
  const int own = giver >= 0 && size_t(giver) < ofTeacher_.size() ? ofTeacher_[size_t(giver)] : -1;
  const std::vector<int>& of = ofClass_[size_t(ban)];
  const int days = rules::DayStride(), span = rules::Weeks();
  // The class's tight teachers, then the giver's own lessons elsewhere,
  // which lose the cells too.
  const bool ownToo = own >= 0 && std::find(of.begin(), of.end(), own) == of.end();
  for (size_t w = 0; w < of.size() + (ownToo ? 1 : 0); ++w) {
    const int t = w < of.size() ? of[w] : own;
    if (!touches(t, ban, d, giver)) continue;
    Flow& now = flows_[size_t(t)];
    if (!now.valid) now = count(t, {});
    const Trial trial{ban, d, km, giver == tight_[t].teacher, span};
    // The flow as it stands, the lessons placed fewer for their course,
    // still fits the bounds of the days the placement changes: nothing is
    // lost.
    const auto& courses = tight_[t].courses;
    int placed = -1, lessons = 0;
    for (int i = 0; i < int(courses.size()) && placed < 0; ++i)
      if (courses[size_t(i)].ban == ban && courses[size_t(i)].km == km) placed = i;
    std::vector<int>& gone = gone_;
    gone.assign(size_t(days), 0);
    std::vector<int> leaving;
    if (placed >= 0) {
      // With need 5, span 2 and 4 lessons carried, 3 are still needed afterwards, so 4 - 3 = 1
      // leaves the flow.
      lessons = std::min(now.need[size_t(placed)], span);
      // Lessons leave the flow where it carries more than the need left:
      // of the trial's days where it carries some there, else of the
      // first days that do.
      int leave = now.course[size_t(placed)] - (now.need[size_t(placed)] - lessons);
      const auto take = [&](int e) {
        if (leave > 0 && now.courseDay[size_t(placed * days + e)] > gone[size_t(e)]) {
          ++gone[size_t(e)];
          leaving.push_back(e);
          --leave;
          return true;
        }
        return false;
      };
      for (int c = 0; c < span; ++c) take((d + c) % days);
      for (int e = 0; e < days && leave > 0;)
        if (!take(e)) ++e;
    }
    DayCache& kept = dayCache_[size_t(t)];
    kept.stamp = stamp_;
    kept.bound.assign(size_t(span), 0);
    kept.bounds.resize(size_t(span));
    // Every trial day's bounds: the class check reads them too.
    bool fits = true;
    for (int c = 0; c < span; ++c) {
      const int day = (d + c) % days;
      int dayBound = 0;
      dayBounds(t, trial, day, bounds_, dayBound);
      kept.bound[size_t(c)] = dayBound;
      kept.bounds[size_t(c)].assign(bounds_.begin(), bounds_.end());
      // Only the trial's days are compared, as the other days keep their bounds. The loop goes on
      // after a misfit because a recount may still allow the trial.
      fits = fits && now.day[size_t(day)] - gone[size_t(day)] <= dayBound;
      for (int i = 0; fits && i < int(courses.size()); ++i)
        fits = now.courseDay[size_t(i * days + day)] - (i == placed ? gone[size_t(day)] : 0) <=
               bounds_[size_t(i)];
    }
    if (fits) {
      pending_.push_back({t, placed, lessons, std::move(leaving), Flow{}});
      continue;
    }
    // The old flow no longer fits, but another spread over the days may carry as many lessons,
    // which only a full count can tell.
    Flow next = count(t, trial);
    if (next.deficit > now.deficit) {
      pending_.clear();
      return true;
    }
    pending_.push_back({t, -1, 0, {}, std::move(next)});
  }
  // Set only when no teacher objected; Placed recognises the trial by it.
  pendingTrial_ = {ban, d, km, false, span};
  return false;
}

void TightTeachers::Placed(qint16 ban, int d, qint16 km) {
  // The pending results hold only for the exact trial last allowed, and the lesson must already be
  // in its cell.
  const bool same = pendingTrial_.ban == ban && pendingTrial_.cell == d && pendingTrial_.km == km &&
                    !cellAt(ban, d).课程.isEmpty();
  const int days = rules::DayStride();
  if (!same) {
    for (Flow& f : flows_) f.valid = false;
  } else {
    for (Pending& p : pending_) {
      Flow& f = flows_[size_t(p.teacher)];
      if (p.counted.valid) {
        f = std::move(p.counted);
      } else if (p.course >= 0) {
        // The lessons placed leave the course's need and, where the flow
        // carried more than that, lessons of the flow.
        f.need[size_t(p.course)] -= p.lessons;
        // Need 5 with 4 carried has deficit 1. Placing two lessons lowers it to -1, and the one
        // that leaves the flow brings it to 0: 3 needed, 3 carried.
        f.deficit -= p.lessons;
        for (int day : p.days) {
          --f.course[size_t(p.course)];
          --f.courseDay[size_t(p.course * days + day)];
          --f.day[size_t(day)];
          ++f.deficit;
        }
      }
    }
  }
  // classNext_ already describes the class with the lesson placed.
  if (same && classPending_)
    std::swap(class_, classNext_);
  else
    class_.valid = false;
  classPending_ = false;
  pending_.clear();
  pendingTrial_ = {};
}

}  // namespace zu
