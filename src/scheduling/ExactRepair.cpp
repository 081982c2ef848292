#include "scheduling/ExactRepair.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "scheduling/FullAutoCells.h"

namespace zu {

using rules::TypeOf;
using rules::Weeks;
using namespace fullauto;

namespace {

// The classes a problem draws in, step by step while it is not solved.
constexpr int kDrawnSteps[] = {1, 2, 3, 5, 8, 12, 16};

// The least work a search is given.
constexpr quint64 kSearchLeast = 20000;

// Steps of the matchings and of the choice of a lesson counted as one
// placement test.
constexpr quint64 kStepsPerTest = 8;

// The steps of the first of a problem's searches.
constexpr quint64 kFirstSteps = 200;

}  // namespace

void ExactRepair::narrow(Lesson& l, int day, int stride) {
  QList<int> left;
  for (int x : std::as_const(l.cells))
    if ((day >= 0 && x % stride != day) || fits(l, x))
      left << x;
    else
      dropped(l, x);
  l.cells = left;
}

bool ExactRepair::fits(const Lesson& l, int x) const {
  if (!openCell(l.ban, x) || canPlace(l.ban, x, l.km) != 0) return false;
  if (!l.pair) return true;
  qint16 a = qint16(x), b = qint16(x + rules::DayStride());
  return b <= lastCellOf(M.Classes[l.ban]) && SameSection(a, b) == -1 && openCell(l.ban, b) &&
         canPlace(l.ban, b, l.km) == 0;
}

bool ExactRepair::liftableDouble(qint16 ban, int x) {
  const int y = x + rules::DayStride();
  if (y > lastCellOf(M.Classes[ban])) return false;
  const CellRecord &a = cellAt(ban, x), &b = cellAt(ban, y);
  const auto free = [ban](const CellRecord& k, int z) {
    return k.锁定 != -1 && k.特殊 == 0 && !ClearRefused(ban, qint16(z));
  };
  return a.连堂 == 1 && b.连堂 == 2 && !a.课程.isEmpty() && a.课程 == b.课程 && free(a, x) &&
         free(b, y);
}

bool ExactRepair::put(const Lesson& l, int x) {
  const QString& name = M.Classes[l.ban].科目[l.km].名称;
  qint16 waive = 0;
  PlaceLesson(l.ban, qint16(x), l.km, 0, 0, waive);
  if (cellAt(l.ban, x).课程 != name) return false;
  if (!l.pair) return true;
  // The lower half is tested with the upper one standing (the day maxima).
  const int y = x + rules::DayStride();
  if (openCell(l.ban, y) && canPlace(l.ban, y, l.km) == 0)
    PlaceLesson(l.ban, qint16(y), l.km, 0, 0, waive);
  if (cellAt(l.ban, y).课程 == name) {
    // One double of the two cells, paired with no neighbour.
    if (cellAt(l.ban, x).连堂 == 1 && cellAt(l.ban, y).连堂 == 2) return true;
    ClearLesson(l.ban, qint16(y), 0, 0, -1);
  }
  ClearLesson(l.ban, qint16(x), 0, 0, -1);
  return false;
}

bool ExactRepair::take(const Lesson& l, int x) {
  const int y = l.pair ? x + rules::DayStride() : x;
  if (l.pair) ClearLesson(l.ban, qint16(y), 0, 0, -1);
  ClearLesson(l.ban, qint16(x), 0, 0, -1);
  return cellAt(l.ban, x).课程.isEmpty() && cellAt(l.ban, y).课程.isEmpty();
}

qsizetype ExactRepair::ownerOf(int x) const {
  const qsizetype i = owners_[size_t(group_)][size_t(x)];
  return i >= 0 && lessons_[i].at < 0 && lessons_[i].match[kind_] == x ? i : -1;
}

void ExactRepair::own(int x, qsizetype i) {
  owners_[size_t(group_)][size_t(x)] = i;
  lessons_[i].match[kind_] = x;
}

void ExactRepair::unmatched(const Lesson& u, int kind) {
  if (u.in[kind] >= 0) pending_[u.in[kind]] << qsizetype(&u - lessons_.constData());
}

void ExactRepair::dropped(Lesson& u, int x) {
  for (int k = 0; k < 2; ++k)
    if (u.match[k] == x) {
      u.match[k] = -1;
      unmatched(u, k);
    }
}

bool ExactRepair::augment(qsizetype i) {
  reached_ << i;
  for (int x : std::as_const(lessons_[i].cells)) {
    if (seen_[x] == stamp_) continue;
    seen_[x] = stamp_;
    ++work_;
    const qsizetype o = ownerOf(x);
    if (o < 0 || augment(o)) {
      own(x, i);
      return true;
    }
  }
  return false;
}

bool ExactRepair::matchable(const Lesson& l) {
  return matchable(l.in[0], 0) && (l.in[1] < 0 || matchable(l.in[1], 1));
}

bool ExactRepair::matchable(int g, int kind) {
  // The group's lessons still to place need cells of their own
  // (augmenting paths).
  const size_t cells = size_t(M.LastCell) + 1;
  if (seen_.size() < cells) seen_.assign(cells, 0);
  group_ = g;
  kind_ = kind;
  std::vector<qsizetype>& owners = owners_[size_t(g)];
  if (owners.empty()) {
    owners.assign(cells, -1);
    work_ += quint64(cells);
  }
  // The matching of the last test is the start: only the lessons that may
  // have lost their cell since look for a path.
  QList<qsizetype>& pending = pending_[g];
  work_ += quint64(pending.size());
  while (!pending.isEmpty()) {
    const qsizetype i = pending.last();
    const Lesson& u = lessons_[i];
    if (u.at >= 0 || (u.match[kind] >= 0 && ownerOf(u.match[kind]) == i)) {
      pending.removeLast();
      continue;
    }
    ++stamp_;
    reached_.clear();
    if (augment(i)) {
      pending.removeLast();
      continue;
    }
    // The lessons that share too few cells among them (those the failed
    // path reached): the ones the next classes drawn in are to help.
    for (qsizetype k : std::as_const(reached_)) ++lessons_[k].weight;
    return false;
  }
  return true;
}

bool ExactRepair::dayRoom(const Lesson& l) {
  const ClassRecord& c = M.Classes[l.ban];
  const LessonTypeSettings* ts = At(c.科目[l.km].TypeSettings, type_);
  if (!ts || ts->日最大课时 <= 0) return true;
  const int stride = rules::DayStride();
  // The cells left to the course's lessons still to place, by day: those
  // lessons share their cells, so one of them tells.
  const Lesson* one = nullptr;
  int members = 0;
  for (qsizetype i : std::as_const(open_[l.in[0]]))
    if (const Lesson& u = lessons_[i]; u.km == l.km && !u.pair) {
      ++members;
      one = &u;
    }
  if (!one) return true;
  std::vector<int> byDay(size_t(stride), 0);
  for (int x : one->cells) ++byDay[size_t(x % stride)];
  work_ += quint64(one->cells.size());
  const std::vector<int>& placed = courseDays_[size_t(one->course)];
  work_ += quint64(stride);
  int room = 0;
  for (int d = 0; d < stride; ++d)
    room += qMin(qMax(0, ts->日最大课时 - placed[size_t(d)]), byDay[size_t(d)]);
  return room >= members;
}

bool ExactRepair::search() {
  if (spent() || ++nodes_ > nodeEnd_) return false;
  work_ += quint64(lessons_.size()) / kStepsPerTest;
  qsizetype pick = -1;
  for (qsizetype i = 0; i < lessons_.size(); ++i) {
    const Lesson& l = lessons_[i];
    if (l.at >= 0) continue;
    if (pick < 0) {
      pick = i;
      continue;
    }
    // The fewest cells for its weight (wipe-outs it took part in) first.
    const Lesson& p = lessons_[pick];
    const qint64 a = qint64(l.cells.size()) * p.weight, b = qint64(p.cells.size()) * l.weight;
    if (a < b || (a == b && l.tie < p.tie)) pick = i;
  }
  if (pick < 0) return true;
  QList<int> order = lessons_[pick].cells;
  for (qsizetype i = order.size() - 1; i > 0; --i)
    order.swapItemsAt(i, qsizetype(nextDraw() % quint32(i + 1)));
  // Where it stood first: the search keeps what it can.
  if (const qsizetype f = order.indexOf(lessons_[pick].from); f > 0) order.move(f, 0);
  const qint16 ban = lessons_[pick].ban, km = lessons_[pick].km;
  const int stride = rules::DayStride();
  for (int x : std::as_const(order)) {
    if (spent() || nodes_ > nodeEnd_) return false;
    if (!fits(lessons_[pick], x)) continue;
    if (!put(lessons_[pick], x)) {
      // A double's lower half may be refused; anything else left standing
      // is out of step.
      if (!lessons_[pick].pair || !openCell(ban, x) || !openCell(ban, x + stride)) return false;
      continue;
    }
    // A placement and its clear, counted as a test each.
    work_ += 2 * kStepsPerTest;
    lessons_[pick].at = x;
    unlist(pick);
    counted(lessons_[pick], x, 1);
    // The lower half of a double placed.
    const int below = lessons_[pick].pair ? x + stride : -1;
    // The cells of the lessons narrowed here, to be given back.
    QList<std::pair<qsizetype, QList<int>>> kept;
    QList<qsizetype> narrowed;
    QList<std::pair<int, int>> touched;
    QList<qsizetype> courses;
    bool ok = true;
    const Lesson& l = lessons_[pick];
    // The lessons of its class, teacher and room, in their order.
    QList<qsizetype> near;
    for (int g : l.in)
      if (g >= 0) near << open_[g];
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    work_ += quint64(near.size());
    for (qsizetype i : std::as_const(near)) {
      Lesson& u = lessons_[i];
      if (u.at >= 0) continue;
      const bool mate = u.ban == ban, colleague = !u.teacher.isEmpty() && u.teacher == l.teacher;
      const bool inRoom = !u.room.isEmpty() && SameText(u.room, l.room);
      // The course's and the teacher's day limits: that day again.
      const bool day = colleague || (mate && u.km == km);
      const bool hit = u.cells.contains(x) || (below >= 0 && u.cells.contains(below));
      if (!u.pair && !day && !((mate || inRoom) && hit)) continue;
      kept.append({i, u.cells});
      const qsizetype had = u.cells.size();
      // Lessons of one course in a class keep the same cells: the first
      // one narrowed here serves the others.
      const auto same = std::find_if(narrowed.cbegin(), narrowed.cend(), [&](qsizetype f) {
        return lessons_[f].ban == u.ban && lessons_[f].km == u.km && lessons_[f].pair == u.pair;
      });
      if (same != narrowed.cend()) {
        u.cells = lessons_[*same].cells;
        for (int k = 0; k < 2; ++k)
          if (u.match[k] >= 0 && !u.cells.contains(u.match[k])) {
            u.match[k] = -1;
            unmatched(u, k);
          }
      } else if (u.pair) {
        // A double's cells are tested whole, on that day.
        narrow(u, x % stride, stride);
        narrowed << i;
      } else {
        for (int t : {x, below})
          if (t >= 0 && (mate || colleague || canPlace(u.ban, t, u.km) != 0)) {
            u.cells.removeOne(t);
            dropped(u, t);
          }
        if (day) narrow(u, x % stride, stride);
        narrowed << i;
      }
      if (u.cells.isEmpty()) {
        ++u.weight;
        ++lessons_[pick].weight;
        ok = false;
        break;
      }
      // Its class's and teacher's matchings, and its course's day maximum
      // in another class, to test again.
      if (u.cells.size() < had) {
        for (int k = 0; k < 2; ++k)
          if (u.in[k] >= 0 && !touched.contains({u.in[k], k})) touched << std::pair{u.in[k], k};
        if (u.ban != ban) courses << i;
      }
    }
    ok = ok && matchable(lessons_[pick]) && dayRoom(lessons_[pick]);
    for (qsizetype t = 0; ok && t < touched.size(); ++t)
      ok = matchable(touched[t].first, touched[t].second);
    for (qsizetype t = 0; ok && t < courses.size(); ++t) ok = dayRoom(lessons_[courses[t]]);
    if (ok && search()) return true;
    if (!take(lessons_[pick], x)) return false;
    counted(lessons_[pick], x, -1);
    lessons_[pick].at = -1;
    relist(pick);
    for (const auto& [i, cells] : std::as_const(kept)) lessons_[i].cells = cells;
  }
  return false;
}

bool ExactRepair::searchWithRestarts() {
  // Each search ends after a number of steps that grows by half each time;
  // the weights carry over, the draws of the value order change.
  quint64 steps = kFirstSteps;
  while (!spent()) {
    for (qsizetype k = 0; k < lessons_.size(); ++k) lessons_[k].tie = nextDraw();
    nodes_ = 0;
    // Past the first descent, which takes a step a lesson.
    nodeEnd_ = steps + quint64(lessons_.size());
    if (search()) return true;
    if (nodes_ <= nodeEnd_) return false;  // the whole tree was searched
    steps += steps / 2;
  }
  return false;
}

quint64 ExactRepair::used() const { return PlacementTestsMade() + work_ / kStepsPerTest; }

bool ExactRepair::spent() const { return used() >= searchEnd_; }

quint32 ExactRepair::nextDraw() {
  draw_ = draw_ * 1664525u + 1013904223u;
  return draw_ >> 8;
}

void ExactRepair::unlist(qsizetype i) {
  Lesson& l = lessons_[i];
  for (int k = 0; k < 3; ++k) {
    if (l.in[k] < 0) continue;
    QList<qsizetype>& open = open_[l.in[k]];
    const qsizetype last = open.takeLast();
    if (last == i) continue;
    open[l.pos[k]] = last;
    lessons_[last].pos[k] = l.pos[k];
  }
}

void ExactRepair::relist(qsizetype i) {
  Lesson& l = lessons_[i];
  // Its cells in the matchings may have been taken meanwhile.
  for (int k = 0; k < 2; ++k) unmatched(l, k);
  for (int k = 0; k < 3; ++k) {
    if (l.in[k] < 0) continue;
    QList<qsizetype>& open = open_[l.in[k]];
    if (l.pos[k] == open.size()) {
      open << i;
      continue;
    }
    const qsizetype moved = open[l.pos[k]];
    lessons_[moved].pos[k] = int(open.size());
    open << moved;
    open[l.pos[k]] = i;
  }
}

void ExactRepair::counted(const Lesson& l, int x, int delta) {
  courseDays_[size_t(l.course)][size_t(x % rules::DayStride())] += l.pair ? 2 * delta : delta;
}

void ExactRepair::gather() {
  groups_.clear();
  QHash<qint16, int> classes;
  QHash<QString, int> teachers, rooms;
  const auto groupOf = [&](auto& index, const auto& key) {
    const auto it = index.constFind(key);
    if (it != index.cend()) return *it;
    groups_.append(QList<qsizetype>());
    return index[key] = int(groups_.size() - 1);
  };
  QHash<std::pair<qint16, qint16>, int> courses;
  courseDays_.clear();
  const int stride = rules::DayStride();
  for (qsizetype i = 0; i < lessons_.size(); ++i) {
    Lesson& l = lessons_[i];
    l.in[0] = groupOf(classes, l.ban);
    l.in[1] = l.teacher.isEmpty() ? -1 : groupOf(teachers, l.teacher);
    l.in[2] = l.room.isEmpty() ? -1 : groupOf(rooms, l.room);
    for (int k = 0; k < 3; ++k)
      if (l.in[k] >= 0) {
        l.pos[k] = int(groups_[l.in[k]].size());
        groups_[l.in[k]] << i;
      }
    const auto known = courses.constFind({l.ban, l.km});
    if (known != courses.cend()) {
      l.course = *known;
      continue;
    }
    // The lessons of the course standing now, by day.
    l.course = int(courseDays_.size());
    courses.insert({l.ban, l.km}, l.course);
    std::vector<int> days(size_t(stride), 0);
    const ClassRecord& c = M.Classes[l.ban];
    const QString& name = c.科目[l.km].名称;
    for (int z = 0; z <= lastCellOf(c); ++z)
      days[size_t(z % stride)] += TypeOf(z) == type_ && c.课表[z].课程 == name;
    work_ += quint64(lastCellOf(c) + 1);
    courseDays_.push_back(std::move(days));
  }
  open_ = pending_ = groups_;
  owners_.assign(size_t(groups_.size()), {});
}

QList<qint16> ExactRepair::inTheWay(const QList<qint16>& drawn, qint16 type) const {
  const int W = Weeks(), stride = rules::DayStride();
  QHash<qint16, qint64> votes;
  qint64 weight = 1;
  const auto vote = [&](qint16 c) {
    if (c >= 0 && c < M.Classes.size() && !drawn.contains(c) && !ClassLocked(c)) votes[c] += weight;
  };
  for (const Lesson& l : lessons_) {
    // Each refusal counts as often as its lesson met a dead end.
    weight = l.weight;
    const ClassRecord& cls = M.Classes[l.ban];
    const TeacherRecord* t = At(std::as_const(M.Teachers), FindTeacher(l.teacher));
    for (int x = 0; x <= lastCellOf(cls); ++x) {
      if (TypeOf(x) != type || !openCell(l.ban, x) || l.cells.contains(x)) continue;
      const qint16 code = canPlace(l.ban, x, l.km);
      if (code == 77 && t) {
        vote(rules::OccupancyAt(*t, x));
      } else if (code >= 10 && code <= 13 && t) {
        for (int z = x % stride; z <= M.LastCell; z += stride)
          if (z != x && z % W == x % W) vote(rules::OccupancyAt(*t, z));
      } else if (code == 60) {
        for (qint16 c = 0; c < M.Classes.size(); ++c)
          if (c != l.ban && x <= lastCellOf(M.Classes[c]) && SameText(cellAt(c, x).教室, l.room))
            vote(c);
      }
    }
  }
  QList<qint16> found = votes.keys();
  std::sort(found.begin(), found.end(),
            [&](qint16 a, qint16 b) { return votes[a] != votes[b] ? votes[a] > votes[b] : a < b; });
  return found;
}

bool ExactRepair::Solve(qint16 ban, qint16 type, int classes) {
  if (ClassLocked(ban)) return false;
  type_ = type;
  const ClassRecord& cls = M.Classes[ban];
  // An empty cell of the type for the missing lessons.
  bool open = false;
  for (int x = 0; x <= lastCellOf(cls) && !open; ++x) open = TypeOf(x) == type && openCell(ban, x);
  if (!open) return false;
  QList<qint16> missing;
  for (qint16 k = 0; k < cls.科目.size(); ++k)
    if (!cls.科目[k].名称.isEmpty())
      for (int r = RemainingByType(ban, k, type); r > 0; --r) missing << k;
  if (missing.isEmpty()) return false;

  // The empty cells of the type a lesson may take in its class, of any
  // week copy: lessons may move between copies. The lessons of one course
  // in a class reach the same cells: they are tested once.
  QHash<std::pair<qint16, qint16>, QList<int>> reached;
  const auto reach = [&](Lesson& l) {
    l.match[0] = l.match[1] = -1;
    const std::pair<qint16, qint16> key{l.ban, l.pair ? qint16(~l.km) : l.km};
    const auto known = reached.constFind(key);
    if (known != reached.cend()) {
      l.cells = *known;
      return;
    }
    l.cells.clear();
    for (int x = 0; x <= lastCellOf(M.Classes[l.ban]); ++x)
      if (TypeOf(x) == type && openCell(l.ban, x)) l.cells << x;
    narrow(l);
    reached.insert(key, l.cells);
  };
  QList<qint16> drawn{ban};
  const int stride = rules::DayStride();
  bool doubles = false;
  for (int x = 0; x <= lastCellOf(cls) && !doubles; ++x)
    doubles = TypeOf(x) == type && liftableDouble(ban, x);
  // The class's doubles are lifted once its problem falls short with them
  // held, on trial (probing) while its counts are tested again.
  doubles_ = false;
  bool probing = false;
  for (size_t i = 0; i < std::size(kDrawnSteps); ++i) {
    if (used() >= end_) return false;
    rules::LessonTransaction tx;
    lessons_.clear();
    const auto courseOf = [](qint16 c, qint16 km, int from) {
      const ClassSubjectRecord& s = M.Classes[c].科目[km];
      return Lesson{c, km, s.教师, s.教室, from, {}, -1, 1, 0, {-1, -1}, {-1, -1, -1}};
    };
    for (qint16 km : missing) lessons_ << courseOf(ban, km, -1);
    bool broken = false;
    for (qint16 c : std::as_const(drawn))
      for (int x = 0; x <= lastCellOf(M.Classes[c]) && !broken; ++x) {
        if (TypeOf(x) != type) continue;
        if (doubles_ && liftableDouble(c, x)) {
          // A double of a class drawn in, both halves as one lesson.
          const qint16 km = FindClassSubject(c, cellAt(c, x).课程);
          if (km < 0) continue;
          for (int z : {x, x + stride})
            if (cellAt(c, z).TempLockLevel != 0)
              rules::ClassForChange(c)->课表[z].TempLockLevel = 0;
          ClearLesson(c, qint16(x + stride), 0, 0, -1);
          ClearLesson(c, qint16(x), 0, 0, -1);
          work_ += 4 * kStepsPerTest;
          broken = !cellAt(c, x).课程.isEmpty() || !cellAt(c, x + stride).课程.isEmpty();
          lessons_ << courseOf(c, km, x);
          lessons_.last().pair = true;
          continue;
        }
        // A lesson the run fixed for itself moves as any other, and an open
        // cell it fixed is open to all.
        if (cellAt(c, x).TempLockLevel != 0 && cellAt(c, x).锁定 != -1 &&
            (liftableAt(c, x, true) || openCell(c, x)))
          rules::ClassForChange(c)->课表[x].TempLockLevel = 0;
        if (!liftableAt(c, x, true)) continue;
        const qint16 km = FindClassSubject(c, cellAt(c, x).课程);
        if (km < 0) continue;
        ClearLesson(c, qint16(x), 0, 0, -1);
        // A lift and its taking back, counted as a test each.
        work_ += 2 * kStepsPerTest;
        broken = !cellAt(c, x).课程.isEmpty();
        lessons_ << courseOf(c, km, x);
      }
    if (broken) return false;
    gather();
    reached.clear();
    for (Lesson& l : lessons_) reach(l);
    // Lessons with no cell, or too few cells for the class's lessons or a
    // course's day maximum (tested once a course): no search.
    bool room = matchable(lessons_[0]);
    QSet<std::pair<qint16, qint16>> tested;
    for (const Lesson& l : std::as_const(lessons_)) {
      room = room && !l.cells.isEmpty();
      if (room && !tested.contains({l.ban, l.km})) {
        tested.insert({l.ban, l.km});
        room = dayRoom(l);
      }
    }
    // An equal share of the work left for each problem still to come: the
    // wider ones, dearer a step, are often solved sooner.
    const quint64 now = used(), steps = quint64(std::size(kDrawnSteps) - i);
    searchEnd_ = qMin(end_, now + qMax(kSearchLeast, (end_ > now ? end_ - now : 0) / steps));
    const bool found = room && searchWithRestarts();
    if (found) {
      tx.Commit();
      return true;
    }
    if (probing) {
      probing = false;
      doubles_ = room;
    } else if (doubles && !doubles_ && !room) {
      // Too few cells with the class's doubles held: the same problem with
      // them lifted, kept when its counts then pass.
      doubles_ = probing = true;
      --i;
      continue;
    }
    // Back where the search began: the classes whose lessons refused the
    // lessons most often are drawn in next.
    reached.clear();
    for (Lesson& l : lessons_) reach(l);
    if (i + 1 >= std::size(kDrawnSteps) || drawn.size() >= classes) break;
    const qsizetype had = drawn.size();
    for (qint16 c : inTheWay(drawn, type)) {
      if (drawn.size() >= qMin(kDrawnSteps[i + 1], classes)) break;
      drawn << c;
    }
    if (drawn.size() == had) break;
    // With other classes drawn in, every class's doubles move too.
    doubles_ = true;
  }
  return false;
}

int ExactRepair::Run() {
  const qint16 types = qint16(M.所有课性质.size());
  const quint64 end = end_;
  int placed = 0;
  for (bool again = true; again && used() < end;) {
    again = false;
    QList<std::pair<qint16, qint16>> problems;
    for (qint16 c = 0; c < M.Classes.size(); ++c)
      for (qint16 t = 0; t < types; ++t)
        if (MissingOfType(c, t) > 0) problems.append({c, t});
    // Each problem has its share of the work left.
    for (qsizetype i = 0; i < problems.size() && used() < end; ++i) {
      const auto [c, t] = problems[i];
      const int before = MissingOfType(c, t);
      if (before == 0) continue;
      end_ = used() + (end - used()) / quint64(problems.size() - i);
      Solve(c, t, kDrawnSteps[std::size(kDrawnSteps) - 1]);
      const int gained = before - MissingOfType(c, t);
      placed += gained;
      again = again || gained > 0;
    }
    end_ = end;
  }
  return placed;
}

}  // namespace zu
