#pragma once
// Places a missing lesson whose room is full where its class could take it,
// by a chain of moves over the room's classes: another class's lesson of
// that room leaves the cell for one of its own cells, whose lesson takes
// its place; where the room is full there too, a third class's lesson
// moves on, and so on until a cell with a place in the room is reached (an
// augmenting path, found breadth first, over the cells of every week copy).
// Where the class cannot take the lesson by one move of its own, its
// lessons are placed again by the exact search as if the room held one
// class more, and a chain then makes that place.
// Each move is tested as it would stand with the room one class larger;
// the chain is then made from its far end, every placement passing the
// placement test, and nothing changes unless the whole chain stands. The
// work is counted in placement tests, so the same seed gives the same
// timetable.

#include <QList>
#include <QtGlobal>
#include <vector>

namespace zu {

class RoomChain {
 public:
  // The searches end once PlacementTestsMade() reaches `end`.
  explicit RoomChain(quint64 end) : end_(end) {}

  // Every missing lesson of a course with a room of limited classes, again
  // while lessons are placed. The lessons placed.
  int Run();

  // Places one missing lesson of course `km` of the class; true when placed.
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
  // Makes the move; false (part of it may be made) when a step fails.
  static bool make(const Move& m);
  // The move passes with the room one class larger; nothing changes.
  bool passes(const Move& m);
  // Makes the chain ending in `last`, its far end first; true when it stood.
  bool chain(qsizetype last);
  // Takes the move in; true when its chain was made (a place in the room at
  // its cell).
  bool reach(const Move& m);
  // Breadth first from the moves from `head` on: the lessons of the room
  // other than the class's leave each cell reached for another. True when a
  // chain was made.
  bool spread(qsizetype head);
  // A place in the room at the cell, made by a chain; true when made.
  bool relieve(int cell);
  // The search over the class, with the room one class larger, then a place
  // made where the room is over its limit.
  bool rearrange(qint16 ban, qint16 type);
  // Sets up the search of the course's room; false when it has no limit.
  bool begin(qint16 ban, qint16 km);

  quint64 end_;
  qint16 room_ = -1, ban_ = -1, type_ = 0;
  QList<Move> moves_;
  std::vector<char> seen_;
};

}  // namespace zu
