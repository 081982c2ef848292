#pragma once
// Places a missing lesson where its class could take it but its shared
// room is full or its teacher teaches another class, by a chain of moves
// over the room's (or the teacher's) classes: another class's lesson of
// that room (or teacher) leaves the cell for one of its own cells, whose
// lesson takes its place; where the room is full (the teacher busy) there
// too, a third class's lesson moves on, and so on until a cell with a place
// is reached (an augmenting path, found breadth first, over the cells of
// every week copy). For a room, where the class cannot take the lesson by
// one move of its own, its lessons are placed again by the exact search as
// if the room held one class more, and chains then make those places.
// Each move is tested as it would stand with the room one class larger
// (the teacher free of his other classes); the chain is then made from its
// far end, every placement passing the placement test, and nothing changes
// unless the whole chain stands. The work is counted in placement tests,
// so the same seed gives the same timetable.

#include <QList>
#include <QtGlobal>
#include <vector>

#include "scheduling/CrossChain.h"

namespace zu {

class LessonChain {
 public:
  // The searches end once PlacementTestsMade() reaches `end`.
  explicit LessonChain(quint64 end) : end_(end), cross_(end) {}

  // Every missing lesson, its room's chains first, then its teacher's;
  // again while lessons are placed. The lessons placed.
  int Run();

  // Places one missing lesson of course `km` of the class; true when placed.
  // Where neither the room's nor the teacher's chains place it, chains
  // across classes and teachers may (CrossChain).
  bool Place(qint16 ban, qint16 km, qint16 type);

 private:
  // A move of the chain: course `km` of the class goes from `from` to
  // `cell`, the lesson there (if any) to `from`; `prev` is the move that
  // takes `from`'s place in the room (-1 for none).
  struct Move {
    int cell;
    qsizetype prev;
    qint16 ban, km;
    int from;
  };
  class Widened;
  // Places the course at the cell by the placement test, his other classes
  // waived for the teacher chained while widened.
  bool placeAt(qint16 ban, int x, qint16 km) const;
  // The room has a place at the cell, or the teacher is free there.
  bool hasPlace(int x) const;
  // The lesson of the class at the cell stands in the room, or is the
  // teacher's.
  bool holds(qint16 ban, int x) const;
  // Makes the move; false (part of it may be made) when a step fails.
  bool make(const Move& m);
  // The move passes with the room one class larger (the teacher free of
  // his other classes); nothing changes.
  bool passes(const Move& m);
  // Makes the chain ending in `last`, its far end first; true when it stood.
  bool chain(qsizetype last);
  // Takes the move in; true when its chain was made (a place at its cell).
  bool reach(const Move& m);
  // Breadth first from the moves from `head` on: the lessons of the room
  // or the teacher in the other classes leave each cell reached for
  // another. True when a chain was made.
  bool spread(qsizetype head);
  // A place in the room at the cell, made by a chain; true when made.
  bool relieve(int cell);
  // The search over the class, with the room one class larger, then a place
  // made where the room is over its limit.
  bool rearrange(qint16 ban, qint16 type);
  // The chains from the cells where the class may take the course.
  bool search(qint16 km);

  quint64 end_;
  CrossChain cross_;
  qint16 room_ = -1, teacher_ = -1, ban_ = -1, type_ = 0;
  int widened_ = 0;
  QList<Move> moves_;
  std::vector<char> seen_;
};

}  // namespace zu
