#pragma once
// Places a missing lesson whose teacher is busy in other classes wherever
// its class could take it (or whose room is full, or whose course is at
// its day maximum there), by a chain of moves across classes and
// teachers. Each move is made in one class: a lesson leaves its cell for
// another cell of the class, whose lesson (of another teacher, or none)
// takes its place. Where that leaves a teacher busy in another class, a
// room over its limit or a course over its day maximum, one lesson that
// clears it is to leave its cell in turn, and so on until a move breaks
// no rule (an alternating path whose nodes are a class's cell, found
// breadth first over the cells of every week copy; a move that would push
// out more than one lesson is taken only where side moves of those
// lessons clear the rest). Each move is judged, when its turn comes,
// without being made: over the cells that it and then the moves before it
// in the chain would change (ChainOverlay), with the lesson it pushes out
// lifted. The chain is then made from its far end, every placement passing
// the placement test, and nothing changes unless the whole chain stands. The work is counted in
// placement tests (its own steps converted), so the same seed gives the
// same timetable.

#include <QList>
#include <QtGlobal>
#include <array>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "scheduling/ChainOverlay.h"

namespace zu {

class CrossChain {
 public:
  // The searches end once PlacementTestsMade(), with their own steps
  // counted as tests, reaches `end`.
  explicit CrossChain(quint64 end) : end_(end) {}

  // Places one missing lesson of course `km` of the class, of lesson type
  // `type`; true when placed.
  bool Place(qint16 ban, qint16 km, qint16 type);

 private:
  // In class `ban`, course `km` goes from `from` (-1: the missing lesson)
  // to `to`, and the lesson there (if any) to `back`; the lesson of class
  // `next` at `at` is the one to leave next (`next` -1: none). `prev` is the move whose lesson this
  // one pushes out (-1 for the first).
  struct Move {
    qint16 ban, km;
    int from, to, back;
    qsizetype prev;
    qint16 next;
    int at;
    // Moves of the side list made first, each clearing a rule the move
    // would break (-1 none).
    std::array<int, 2> sides;
  };
  // A lesson to leave its cell.
  struct Node {
    qint16 ban;
    int cell;
  };
  size_t index(const Node& n) const { return size_t(n.ban) * size_t(cells_) + size_t(n.cell); }
  // Makes the move in `cells` (the timetables, or the overlay over them);
  // false (part of it may be made) when a step fails.
  template <class Cells>
  static bool make(Cells& cells, const Move& m);
  // Makes its side moves, then the move.
  template <class Cells>
  bool makeWithSides(Cells& cells, const Move& m) const;
  // The move, with the lesson it pushes out lifted, and then the moves
  // before it in its chain pass, as judged over the overlay; nothing
  // changes.
  bool passes(const Move& m);
  // The placement tests and the search's own steps reach its end.
  bool spent() const;
  // Makes the chain ending in `last`, its far end first; true when it stood.
  bool chain(qsizetype last);
  // Adds to `out` (when given), for each rule the course of the class
  // would break at x, the lessons any one of which, lifted, clears it;
  // `broken` when it would break one. `left` are cells of the class whose
  // lessons leave.
  void blockers(qint16 ban, qint16 km, int x, std::initializer_list<int> left,
                QList<QList<Node>>* out, bool& broken);
  // The rules the move would break, as blockers() gives them; false when
  // the lesson coming back is the leaving one's teacher's.
  bool rulesBroken(const Move& m, QList<QList<Node>>* sets, bool& broken);
  // The lesson may leave its cell while the move is made.
  bool liftable(const Node& n, const Move& m);
  // Up to two moves of the lesson that break no rule and pass, kept.
  const QList<int>& sidesOf(const Node& n);
  // The move, once for each lesson not reached before that it may push
  // out (a teacher busy, a room at its limit, a course at its day or
  // half-day maximum), with the side moves that clear the other rules;
  // `none` when it stands as it is.
  QList<Move> pushedOut(const Move& m, bool& none);
  // Takes the move in, once for each lesson it pushes out (to be tested
  // when its turn comes); true when it pushes out none and its chain was
  // made.
  bool reach(Move m);
  // Breadth first from move `head` on: each move that passes, its node
  // reached first, is followed by the moves that make the lesson of its
  // node leave its cell.
  bool spread(qsizetype head);

  quint64 end_, work_ = 0;
  int cells_ = 0;
  QList<Move> moves_;
  std::vector<char> seen_;  // per class × cell: a node reached
  QList<Move> sides_;
  std::unordered_map<size_t, QList<int>> sideCache_;
  fullauto::ChainOverlay view_;
};

}  // namespace zu
