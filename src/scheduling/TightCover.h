#pragma once
// A forward check, slot by slot, for the tight teachers of the
// full-automatic run's class passes: each tight teacher's lessons still to
// place, counted in whole slots (every week copy), are matched to his free
// slots where the course may stand and its class is still empty. A teacher
// whose lessons all match so at the start is kept so: a placement that
// would leave one of his lessons without a slot of its own is refused,
// whether it takes the slot from his class or from him.

#include <vector>

#include "scheduling/CompletionCheck.h"

namespace zu {

class TightCover {
 public:
  explicit TightCover(const CompletionCheck& check);

  // Placing course km at week-0 cell d of the class (every week copy of
  // its slot) would leave a kept teacher a lesson without a slot.
  bool Spoils(qint16 ban, int d, qint16 km);
  // Course km was placed at week-0 cell d of the class.
  void Placed(qint16 ban, int d, qint16 km);
  // The class has a course of a teacher who, at the start, had exactly as
  // many free slots as lessons to place.
  bool Snug(qint16 ban) const {
    return ban >= 0 && size_t(ban) < snug_.size() && snug_[size_t(ban)];
  }

 private:
  struct Teacher {
    qint16 teacher;
    // Per course: class, course, the week-0 cells it may take.
    std::vector<qint16> ban, km;
    std::vector<std::vector<char>> may;
    // Per course: the slots still to place.
    std::vector<int> need;
    // The slots he may still teach in (week-0 cells), per unit the course it
    // belongs to, and the matching: slot index of each unit, unit of each
    // slot (-1 none).
    std::vector<int> places, unitCourse, slotOfUnit, unitOfSlot;
    bool kept = false;
  };
  // The placement the trial makes: course km of class ban at cell d, by
  // teacher giver.
  struct Trial {
    qint16 ban = -1, km = -1, giver = -1;
    int d = -1;
  };
  bool edge(const Teacher& t, int unit, int slot, const Trial& trial) const;
  // Matches every unit afresh; true when each has a slot.
  bool match(Teacher& t);
  // Matches every unit again, each first to a slot its course held
  // (`held`, week-0 cells per course) where that still fits.
  bool rematch(Teacher& t, const std::vector<std::vector<int>>& held);
  // The index of cell d among his places, -1 none.
  static int slotAt(const Teacher& t, int d);
  bool augment(Teacher& t, int unit, const Trial& trial, std::vector<char>& seen);
  // Units of the teacher as things stand: one a slot each course needs.
  static void units(Teacher& t);
  // The slots course km of the class still needs, every week copy a slot.
  static int slotsNeeded(qint16 ban, qint16 km);
  // Counts the slots each course of the teacher still needs.
  static void count(Teacher& t);
  // The teacher's course that is course km of the class, -1 none.
  static int courseOf(const Teacher& t, qint16 ban, qint16 km);
  bool touches(const Teacher& t, const Trial& trial, int& course) const;
  // The steps taken so far go to the run's work as placement tests.
  void countWork();

  std::vector<Teacher> teachers_;
  std::vector<std::vector<int>> ofClass_;
  std::vector<int> ofTeacher_;
  std::vector<char> snug_;
  // Slots tried for a unit, and elements scanned or copied.
  quint64 steps_ = 0;
  // Reused from check to check: the kept teachers a placement concerns, the
  // matching as it stood, the slots an augmenting path has seen, the slots
  // each course held and the next of them to try.
  std::vector<int> which_, slotSave_, unitSave_;
  std::vector<char> seen_;
  std::vector<std::vector<int>> held_;
  std::vector<size_t> next_;
  // The teacher of each course of a class, found when the class is first
  // asked about (its courses' teachers do not change while the run lasts).
  std::vector<std::vector<qint16>> givers_;
  qint16 giverOf(qint16 ban, qint16 km);
  // The kept teachers of the class, and the giver's where he is not one of
  // them, into which_.
  void concerned(qint16 ban, qint16 giver);
};

}  // namespace zu
