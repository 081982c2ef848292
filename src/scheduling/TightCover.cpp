/*
 * Keeps, for each tight teacher, a bipartite matching between units (one per slot still needed)
 * and the free slots he may teach in. The constructor builds the matchings and drops teachers
 * whose units cannot all be matched. Spoils tries a placement against the stored matchings and
 * puts them back, so it is asked before the lesson is placed. Placed is called once the lesson
 * stands in the timetable, because it reads the remaining counts and empty cells anew and then
 * repairs the matchings. Both look only at the teachers of the class concerned and the giver of
 * the lesson.
 */
#include "scheduling/TightCover.h"

#include <algorithm>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"
#include "scheduling/FullAutoCells.h"

namespace zu {

using namespace fullauto;

namespace {

// Cover steps (slots tried for a unit, elements scanned or copied) taken as
// one placement test in the run's work.
constexpr quint64 kCoverStepsPerTest = 24;

// Every week copy of the slot of week-0 cell d is empty in the class.
bool slotEmpty(qint16 ban, int d) {
  const ClassRecord& c = M.Classes[ban];
  // The range test comes first, so a cell beyond the class's last one counts as not empty and is
  // not read.
  for (int w = 0; w < rules::Weeks(); ++w)
    if (d + w > lastCellOf(c) || !c.课表[d + w].课程.isEmpty()) return false;
  return true;
}

bool teacherFree(const TeacherRecord& T, int d) {
  for (int w = 0; w < rules::Weeks(); ++w)
    if (rules::OccupancyAt(T, d + w) >= 0) return false;
  return true;
}

}  // namespace

TightCover::TightCover(const CompletionCheck& check) {
  const int W = rules::Weeks();
  ofClass_.resize(size_t(M.Classes.size()));
  givers_.resize(size_t(M.Classes.size()));
  ofTeacher_.assign(size_t(M.Teachers.size()), -1);
  snug_.assign(size_t(M.Classes.size()), 0);
  for (const CompletionCheck::TightTeacher& tt : check.Tight()) {
    if (tt.teacher < 0 || tt.teacher >= M.Teachers.size()) continue;
    Teacher t;
    t.teacher = tt.teacher;
    const TeacherRecord& T = M.Teachers[tt.teacher];
    std::vector<char> any(size_t(M.LastCell + 1), 0);
    for (const CompletionCheck::TightCourse& tc : tt.courses) {
      // Only the week-0 index of a slot is set, and only when its lesson type is 0 and every week
      // copy is allowed; cells beyond the end of tc.cells count as not allowed.
      std::vector<char> may(size_t(M.LastCell + 1), 0);
      for (int d = 0; d + W - 1 <= M.LastCell; d += W) {
        bool all = rules::TypeOf(d) == 0;
        for (int w = 0; w < W && all; ++w) all = d + w < tc.cells.size() && tc.cells[d + w];
        may[size_t(d)] = all;
        any[size_t(d)] = any[size_t(d)] || all;
      }
      t.ban.push_back(tc.ban);
      t.km.push_back(tc.km);
      t.may.push_back(std::move(may));
    }
    // Visited in rising order, which keeps places sorted for the binary search in slotAt. A free
    // slot that none of his courses may take is left out.
    for (int d = 0; d + W - 1 <= M.LastCell; d += W)
      if (any[size_t(d)] && teacherFree(T, d)) t.places.push_back(d);
    count(t);
    units(t);
    t.kept = match(t);
    if (!t.kept) continue;
    // No spare slot: with 5 units and 5 places, each place is needed. This is decided once here
    // and not updated as lessons are placed.
    if (t.places.size() == t.unitCourse.size())
      for (qint16 ban : t.ban) snug_[size_t(ban)] = 1;
    const int i = int(teachers_.size());
    // Indices point into teachers_, which holds only teachers matched in full at this point. The
    // search below avoids a second entry when he has several courses in one class.
    ofTeacher_[size_t(t.teacher)] = i;
    for (qint16 ban : t.ban)
      if (std::find(ofClass_[size_t(ban)].begin(), ofClass_[size_t(ban)].end(), i) ==
          ofClass_[size_t(ban)].end())
        ofClass_[size_t(ban)].push_back(i);
    teachers_.push_back(std::move(t));
  }
  countWork();
}

void TightCover::countWork() {
  // The remainder is carried over, so small checks are not lost: 50 steps count as 2 tests and
  // leave 2 steps.
  CountWorkAsTests(steps_ / kCoverStepsPerTest);
  steps_ %= kCoverStepsPerTest;
}

int TightCover::slotsNeeded(qint16 ban, qint16 km) {
  const int W = rules::Weeks();
  // Rounded up, so that a partly filled need still claims a slot: 5 lessons over 2 weeks need 3
  // slots.
  return (RemainingByType(ban, km, 0) + W - 1) / W;
}

void TightCover::count(Teacher& t) {
  t.need.assign(t.ban.size(), 0);
  for (size_t j = 0; j < t.ban.size(); ++j) t.need[j] = slotsNeeded(t.ban[j], t.km[j]);
}

void TightCover::units(Teacher& t) {
  t.unitCourse.clear();
  for (size_t j = 0; j < t.ban.size(); ++j)
    for (int u = 0; u < t.need[j]; ++u) t.unitCourse.push_back(int(j));
}

bool TightCover::edge(const Teacher& t, int unit, int slot, const Trial& trial) const {
  const int j = t.unitCourse[size_t(unit)];
  const int d = t.places[size_t(slot)];
  // The tried placement uses up the slot for every unit of the giver, and for units of the same
  // class under other teachers. The default trial has d = -1, which matches no place.
  if (d == trial.d && (trial.giver == t.teacher || trial.ban == t.ban[size_t(j)])) return false;
  return t.may[size_t(j)][size_t(d)] && slotEmpty(t.ban[size_t(j)], d);
}

bool TightCover::augment(Teacher& t, int unit, const Trial& trial, std::vector<char>& seen) {
  // Takes a free slot, or one whose unit can move elsewhere by the same search. seen stops a slot
  // from being tried twice, so the recursion ends; the caller must clear it before each search. A
  // failed search leaves the matching unchanged.
  for (int s = 0; s < int(t.places.size()); ++s) {
    ++steps_;
    if (seen[size_t(s)] || !edge(t, unit, s, trial)) continue;
    seen[size_t(s)] = 1;
    const int other = t.unitOfSlot[size_t(s)];
    if (other < 0 || augment(t, other, trial, seen)) {
      t.unitOfSlot[size_t(s)] = unit;
      t.slotOfUnit[size_t(unit)] = s;
      return true;
    }
  }
  return false;
}

bool TightCover::match(Teacher& t) {
  t.slotOfUnit.assign(t.unitCourse.size(), -1);
  t.unitOfSlot.assign(t.places.size(), -1);
  for (int u = 0; u < int(t.unitCourse.size()); ++u) {
    seen_.assign(t.places.size(), 0);
    steps_ += t.places.size();
    if (!augment(t, u, {}, seen_)) return false;
  }
  return true;
}

int TightCover::slotAt(const Teacher& t, int d) {
  // Needs places sorted; erasing a place in Placed keeps that order.
  const auto at = std::lower_bound(t.places.begin(), t.places.end(), d);
  return at != t.places.end() && *at == d ? int(at - t.places.begin()) : -1;
}

bool TightCover::rematch(Teacher& t, const std::vector<std::vector<int>>& held) {
  t.slotOfUnit.assign(t.unitCourse.size(), -1);
  t.unitOfSlot.assign(t.places.size(), -1);
  next_.assign(t.ban.size(), 0);
  steps_ += t.unitCourse.size() + t.places.size();
  for (int u = 0; u < int(t.unitCourse.size()); ++u) {
    const int j = t.unitCourse[size_t(u)];
    // next_ moves on within each course, so two units of one course do not claim the same held
    // slot. A held slot that is gone, taken or no longer allowed is passed over.
    while (next_[size_t(j)] < held[size_t(j)].size()) {
      const int s = slotAt(t, held[size_t(j)][next_[size_t(j)]++]);
      ++steps_;
      if (s < 0 || t.unitOfSlot[size_t(s)] >= 0 || !edge(t, u, s, {})) continue;
      t.unitOfSlot[size_t(s)] = u;
      t.slotOfUnit[size_t(u)] = s;
      break;
    }
  }
  // Units left without a slot get an augmenting path, which may shift the units seated above.
  for (int u = 0; u < int(t.unitCourse.size()); ++u) {
    if (t.slotOfUnit[size_t(u)] >= 0) continue;
    seen_.assign(t.places.size(), 0);
    steps_ += t.places.size();
    if (!augment(t, u, {}, seen_)) return false;
  }
  return true;
}

int TightCover::courseOf(const Teacher& t, qint16 ban, qint16 km) {
  int course = -1;
  for (size_t j = 0; j < t.ban.size(); ++j)
    if (t.ban[j] == ban && t.km[j] == km) course = int(j);
  return course;
}

bool TightCover::touches(const Teacher& t, const Trial& trial, int& course) const {
  course = courseOf(t, trial.ban, trial.km);
  // A teacher is concerned even without a tight course in this class when he gives the lesson
  // himself, since his own time is used up.
  if (trial.giver == t.teacher) return true;
  return std::find(t.ban.begin(), t.ban.end(), trial.ban) != t.ban.end();
}

void TightCover::concerned(qint16 ban, qint16 giver) {
  which_ = ofClass_[size_t(ban)];
  if (giver >= 0 && size_t(giver) < ofTeacher_.size() && ofTeacher_[size_t(giver)] >= 0 &&
      std::find(which_.begin(), which_.end(), ofTeacher_[size_t(giver)]) == which_.end())
    which_.push_back(ofTeacher_[size_t(giver)]);
}

qint16 TightCover::giverOf(qint16 ban, qint16 km) {
  std::vector<qint16>& of = givers_[size_t(ban)];
  // An empty list means the class has not been looked up yet. A course whose index is out of range
  // has giver -1.
  if (of.empty()) {
    const ClassRecord& c = M.Classes[ban];
    for (const ClassSubjectRecord& s : c.科目) of.push_back(FindTeacher(s.教师));
  }
  return km >= 0 && size_t(km) < of.size() ? of[size_t(km)] : qint16(-1);
}

bool TightCover::Spoils(qint16 ban, int d, qint16 km) {
  if (ban < 0 || size_t(ban) >= ofClass_.size()) return false;
  const qint16 giver = giverOf(ban, km);
  Trial trial{ban, km, giver, d};
  concerned(ban, giver);
  for (int i : which_) {
    Teacher& t = teachers_[size_t(i)];
    if (!t.kept) continue;
    // The slot's unit in the matching as it stands: none, or one of the
    // course placed there, loses nothing.
    ++steps_;
    const int slot = slotAt(t, d);
    if (slot < 0) continue;
    const int unit = t.unitOfSlot[size_t(slot)];
    if (unit < 0) continue;
    int course = -1;
    steps_ += t.ban.size();
    if (!touches(t, trial, course)) continue;
    const int held = t.unitCourse[size_t(unit)];
    // The placed lesson takes the slot its own course had reserved, so one need and one slot
    // vanish together.
    if (held == course) continue;
    // His lesson of another class there stays, unless the slot is his.
    if (trial.giver != t.teacher && t.ban[size_t(held)] != ban) continue;
    // The unit loses its slot (and, where the slot is his, a unit of the
    // course placed leaves): the matching stays whole when one augmenting
    // path from that unit is found. The matching as things stand is kept.
    slotSave_ = t.slotOfUnit;
    unitSave_ = t.unitOfSlot;
    steps_ += slotSave_.size() + unitSave_.size();
    t.unitOfSlot[size_t(slot)] = -1;
    t.slotOfUnit[size_t(unit)] = -1;
    // One unit of the placed course is now served, so its slot becomes free for the displaced
    // unit. If A holds cell 3 and B holds cell 7, placing B at 3 lets A move to 7, provided A may
    // stand there.
    for (int u = 0; course >= 0 && u < int(t.unitCourse.size()); ++u)
      if (t.unitCourse[size_t(u)] == course) {
        t.unitOfSlot[size_t(t.slotOfUnit[size_t(u)])] = -1;
        t.slotOfUnit[size_t(u)] = -1;
        break;
      }
    seen_.assign(t.places.size(), 0);
    const bool fits = augment(t, unit, trial, seen_);
    // Restored whether or not a path was found, so the trial leaves no trace in the matching.
    t.slotOfUnit.swap(slotSave_);
    t.unitOfSlot.swap(unitSave_);
    if (!fits) {
      countWork();
      return true;
    }
  }
  countWork();
  return false;
}

void TightCover::Placed(qint16 ban, int d, qint16 km) {
  if (ban < 0 || size_t(ban) >= ofClass_.size()) return;
  const qint16 giver = giverOf(ban, km);
  concerned(ban, giver);
  for (int i : which_) {
    Teacher& t = teachers_[size_t(i)];
    if (!t.kept) continue;
    // Another teacher of the class keeps his matching as it is unless one
    // of his units of this class held the slot.
    steps_ += t.ban.size();
    const int course = courseOf(t, ban, km);
    if (t.teacher != giver && course < 0) {
      const int slot = slotAt(t, d);
      const int unit = slot < 0 ? -1 : t.unitOfSlot[size_t(slot)];
      if (unit < 0 || t.ban[size_t(t.unitCourse[size_t(unit)])] != ban) continue;
    }
    if (held_.size() < t.ban.size()) held_.resize(t.ban.size());
    for (size_t j = 0; j < t.ban.size(); ++j) held_[j].clear();
    // Stored as cells and not as slot indices, because erasing a place below shifts the indices
    // after it.
    for (size_t u = 0; u < t.unitCourse.size(); ++u)
      if (t.slotOfUnit[u] >= 0)
        held_[size_t(t.unitCourse[u])].push_back(t.places[size_t(t.slotOfUnit[u])]);
    if (t.teacher == giver)
      t.places.erase(std::remove(t.places.begin(), t.places.end(), d), t.places.end());
    // Must come before units, which rebuilds the list from need; the unit numbers change, so the
    // old matching cannot be used as it stands.
    if (course >= 0) t.need[size_t(course)] = slotsNeeded(ban, km);
    units(t);
    // If some unit finds no slot, kept turns false and later calls skip this teacher.
    t.kept = rematch(t, held_);
    steps_ += t.ban.size() + t.unitCourse.size();
  }
  countWork();
}

}  // namespace zu
