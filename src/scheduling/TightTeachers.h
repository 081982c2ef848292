#pragma once
// A forward check for the per-class passes of the full-automatic run. A
// tight teacher (his regular lessons, or those of one of his courses, fill
// every place the counts leave them) keeps a flow of his missing lessons
// through the days of each week of the cycle: each day bounded by his day
// limits and the cells left to him, each course's share of a day by its
// own day limit and its class's empty cells there. A placement fills every
// week copy of its slot, one cell on each week's day. A placement that would leave
// him short of places he had is refused: greedy passes then no longer use
// up the days that a partner class of the same teacher still needs. In a
// class with several such courses, a day's empty cells are kept for the
// lessons that the other days cannot take.

#include <vector>

#include "scheduling/CompletionCheck.h"

namespace zu {

class TightTeachers {
 public:
  explicit TightTeachers(const CompletionCheck& check);

  // Placing course km at week-0 cell d of the class (every week copy of
  // its slot) would leave a tight teacher short of more lessons than now.
  bool Spoils(qint16 ban, int d, qint16 km);
  // The placement Spoils last allowed was made.
  void Placed(qint16 ban, int d, qint16 km);

  // Lessons the teacher (index into the check's list) is short of as
  // things stand, by a full count.
  int Deficit(int teacher);

 private:
  // A placement tried: `span` cells from `cell` on.
  struct Trial {
    qint16 ban = -1;
    int cell = -1;
    qint16 km = -1;
    bool byTeacher = false;
    int span = 1;
    bool covers(int x) const { return x >= cell && x < cell + span; }
  };
  // A flow of one teacher's missing lessons: per course, in all and per
  // day; per day; the lessons missing and those the flow does not carry.
  struct Flow {
    bool valid = false;
    std::vector<int> course, courseDay, day, need;
    int deficit = 0;
  };
  Flow count(int teacher, const Trial& trial) const;
  // The course's and the day's bounds at day `day` with the trial placed.
  void dayBounds(int teacher, const Trial& trial, int day, std::vector<int>& course,
                 int& dayBound) const;
  // The placement by teacher `giver` can change the teacher's flow.
  bool touches(int teacher, qint16 ban, int d, qint16 giver) const;
  bool spoilsTeachers(qint16 ban, int d, qint16 km);
  // One class's courses of tight teachers: their missing lessons, their
  // bounds per day (as the teachers' flows have them) and the lessons that
  // no day can take, where the lessons the other days cannot take exceed
  // the class's empty cells that day. `now`: the state before the trial,
  // whose other days stand.
  struct ClassState {
    qint16 ban = -1;
    bool valid = false;
    std::vector<int> need, cap;
    int excess = 0;
  };
  void classState(qint16 ban, const Trial& trial, const ClassState* now, ClassState& out);
  // Each class's (teacher, course) entries.
  std::vector<std::vector<std::pair<int, int>>> itemsOf_;
  ClassState class_, classNext_;
  bool classPending_ = false;
  // The bounds of the trial's days (one per week copy) of each teacher the
  // teachers' check of the Spoils call `stamp` touched.
  struct DayCache {
    quint32 stamp = 0;
    std::vector<int> bound;
    std::vector<std::vector<int>> bounds;
  };
  std::vector<DayCache> dayCache_;
  std::vector<char> want_;
  std::vector<int> total_;
  quint32 stamp_ = 0;

  const QList<CompletionCheck::TightTeacher>& tight_;
  std::vector<std::vector<int>> ofClass_;  // tight teachers of each class
  std::vector<int> ofTeacher_;             // each teacher's entry, -1 for none
  std::vector<Flow> flows_;
  // What Spoils found for the placement it allowed: per teacher, the
  // course placed, the lessons it takes from the course's need and the
  // days whose lessons leave the flow, or a flow counted anew.
  struct Pending {
    int teacher, course, lessons;
    std::vector<int> days;
    Flow counted;
  };
  std::vector<Pending> pending_;
  mutable std::vector<char> open_;
  std::vector<int> bounds_, gone_;
  Trial pendingTrial_;
};

}  // namespace zu
