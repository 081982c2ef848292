#pragma once
// Places a missing lesson whose teacher is busy in other classes wherever
// its class could take it, by a chain of moves across classes and
// teachers. Each move is made in one class: a lesson leaves its cell for
// another cell of the class, whose lesson (of another teacher, or none)
// takes its place. Where the teacher of either is busy in a third class at
// the cell it comes to, that class's lesson there is to leave in turn, and
// so on until a move meets no busy teacher (an alternating path whose
// nodes are a class's cell, found breadth first over the cells of every
// week copy; a move that would leave two teachers busy is not taken).
// Each move is tested as it would stand with the lesson it pushes out
// lifted; the chain is then made from its far end, every placement passing
// the placement test, and nothing changes unless the whole chain stands.
// The work is counted in placement tests, so the same seed gives the same
// timetable.

#include <QList>
#include <QtGlobal>
#include <vector>

namespace zu {

class CrossChain {
 public:
  // The search ends once PlacementTestsMade() reaches `end`.
  explicit CrossChain(quint64 end) : end_(end) {}

  // Places one missing lesson of course `km` of the class, of lesson type
  // `type`; true when placed.
  bool Place(qint16 ban, qint16 km, qint16 type);

 private:
  // In class `ban`, course `km` goes from `from` (-1: the missing lesson)
  // to `to`, and the lesson there (if any) to `back`; the lesson of class
  // `next` at `at` (its teacher's, busy there then) is the one to leave
  // next (`next` -1: none). `prev` is the move whose lesson this one
  // pushes out (-1 for the first).
  struct Move {
    qint16 ban, km;
    int from, to, back;
    qsizetype prev;
    qint16 next;
    int at;
  };
  // Makes the move; false (part of it may be made) when a step fails.
  static bool make(const Move& m);
  // The move passes with the lesson it pushes out lifted; nothing changes.
  static bool passes(const Move& m);
  // Makes the chain ending in `last`, its far end first; true when it stood.
  bool chain(qsizetype last);
  // Fills in the lesson the move pushes out; false when the move would
  // leave two teachers busy, or the node was reached before, or its lesson
  // cannot leave.
  bool pushesOut(Move& m) const;
  // Takes the move in when it passes; true when its chain was made.
  bool reach(Move m);
  // The moves that make the lesson of move `head`'s node leave its cell.
  bool spread(qsizetype head);

  quint64 end_;
  int cells_ = 0;
  QList<Move> moves_;
  std::vector<char> seen_;  // per class × cell: a node reached
};

}  // namespace zu
