#pragma once
// The timetables as a tried move of the chains would leave them, read
// without making it: the cells it changes are kept aside, over the
// timetables, and a placement is judged by the placement test's conditions
// as they would stand. What the cells alone decide (locks, codes, forbidden
// slots, groups, marks) is the placement test's own verdict, taken once per
// class, course and cell with the rules that moves change waived; what
// moves change (the teacher busy, his lessons of the day, the classes in a
// room, the course's day maxima) is counted with the kept cells; a teacher
// kept out by another's lesson and the weekly count (which moves inside a
// class keep) are left out. A judgement only: the chain found is made
// through the placement test.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace zu::fullauto {

class ChainOverlay {
 public:
  // Drops the kept cells: the timetables as they stand.
  void Clear() { changes_.clear(); }

  // The course of the class's lesson at x as it would stand; null for none.
  const QString* CourseAt(qint16 ban, int x) const;
  // The lesson there may be lifted (one the overlay placed may).
  bool Liftable(qint16 ban, int x);
  // An empty lesson position as it would stand.
  bool Open(qint16 ban, int x) const;
  // The lesson there is lifted; true.
  bool Lift(qint16 ban, int x);
  // Course `km` of the class is placed in the open cell when it would pass
  // the placement test there; true when placed.
  bool Place(qint16 ban, int x, qint16 km);

  // Placements judged since made.
  quint64 Judged() const { return judged_; }

  // The timetables as they stand, each cell read once until they change.
  void Forget();
  // The course of the lesson at x; -1 for none.
  qint16 StandingCourse(qint16 ban, int x);
  // The teacher the lesson at x names; -1 for none.
  qint16 StandingTeacher(qint16 ban, int x);
  bool StandingLiftable(qint16 ban, int x);
  bool StandingOpen(qint16 ban, int x);
  // The course's teacher; -1 for none.
  qint16 TeacherOf(qint16 ban, qint16 km);
  // The course's room of limited classes; -1 for none.
  qint16 LimitedRoomOf(qint16 ban, qint16 km);

 private:
  struct Lesson {
    const QString* course;  // null: none
    const QString* room;
    qint16 teacher;
  };
  struct Change {
    qint16 ban;
    int cell;
    Lesson was, now;
  };
  // What a cell holds as it stands: -2 not read.
  struct Standing {
    qint16 course = -2, teacher = -2;
    qint8 liftable = -2, open = -2;
  };
  const Change* changeAt(qint16 ban, int x) const;
  Lesson lessonAt(qint16 ban, int x);
  Standing& standing(qint16 ban, int x);
  // The class the teacher would teach at the cell; -1 for none.
  qint16 occupancy(qint16 teacher, int x) const;
  // The course's place in the lists kept per course.
  size_t courseIndex(qint16 ban, qint16 km);
  // Sizes those lists on first use.
  void sizeLists();
  // The placement test passes but for the rules moves change.
  bool fixedRulesPass(qint16 ban, int x, qint16 km);
  bool fits(qint16 ban, int x, qint16 km);

  std::vector<Change> changes_;
  std::vector<size_t> firstCourse_;
  std::vector<char> fixed_;       // per course × cell: 0 not judged, 1 passes, 2 refused
  std::vector<qint16> rooms_;     // per course: its room of limited classes (-1 none, -2 not read)
  std::vector<qint16> teachers_;  // per course: its teacher (-1 none, -2 not read)
  std::vector<Standing> standing_;  // per class × cell
  int cells_ = 0;
  quint64 judged_ = 0;
};

}  // namespace zu::fullauto
