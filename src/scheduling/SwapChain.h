#pragma once
// Places a missing lesson whose teacher is free only where its class holds
// other lessons (or whose class is free only where its teacher teaches
// elsewhere) by exchanging two cells x and y along one alternating path of
// classes and teachers: the class's lesson at x goes to y; the lesson its
// teacher gives at y, in another class, goes to x; that class's lesson at x
// goes to y; and so on until a class or a teacher is free at the cell its
// lesson takes. Every lesson on the path keeps its class and teacher, so a
// teacher whose arrangement leaves him only the cells he teaches at (busy
// at both x and y) is passed through unharmed. The missing lesson then
// takes x (or, for the path started at its teacher's lesson at y, y). A
// path through a locked, combined, double or run-fixed lesson is not made;
// the path is made in one transaction, every placement passing the
// placement test, and nothing changes unless all of it stands. The work is
// counted in placement tests, so the same seed gives the same timetable.

#include <QList>
#include <QtGlobal>

namespace zu {

class SwapChain {
 public:
  // The searches end once PlacementTestsMade() reaches `end`.
  explicit SwapChain(quint64 end) : end_(end) {}

  // Every class, lesson type and course with lessons missing, again while
  // lessons are placed. The lessons placed.
  int Run();

  // Places one missing lesson of course `km` of the class, of lesson type
  // `type`; true when placed.
  bool Place(qint16 ban, qint16 km, qint16 type);

 private:
  struct Move {
    qint16 ban, km;
    int from, to;
  };
  // The path of moves exchanging x and y from the lesson of class `ban` at
  // `x` (from a class) or from the teacher's lesson at `x` (from a
  // teacher); false when it meets a lesson it may not move.
  bool path(qint16 ban, qint16 teacher, int x, int y, bool fromClass);
  // Makes the path and places course km of the class at `at`.
  bool make(qint16 ban, qint16 km, int at);
  bool spent() const;

  quint64 end_;
  QList<Move> moves_;
};

}  // namespace zu
