#pragma once
// Places the lessons of one class and lesson type anew as a maximum flow,
// the other classes as they stand: from each course's lessons, through its
// day and half-day limits of each week's day (its teacher's limits, with
// his lessons in other classes, folded in), to the cells where the
// placement test lets it in once the class's movable lessons are lifted.
// The flow starts from the lessons where they stand, so only the lessons
// along its augmenting paths move: each gained lesson is a chain of moves
// inside the class that no bounded search has to find.

#include <QList>
#include <array>
#include <vector>

#include "scheduling/MaxFlow.h"

namespace zu {

class ClassReflow {
 public:
  // Tests every movable cell of the type for every course (the class's
  // movable lessons lifted meanwhile and put back).
  ClassReflow(qint16 ban, qint16 type);

  // Course km may no longer stand in week cell `cell`.
  void Ban(int cell, qint16 km);
  // Lessons the class would gain (less than 0: lose) by the flow.
  int Gain();
  // Moves the lessons as the flow has them when it gains at least `least`,
  // each placement passing the placement test; a refused one is banned and
  // the flow counted again, a few times. Nothing changes unless it is true.
  bool Apply(int least);

  // Week cell `at`, where course `km` is refused only by the lesson of
  // class `other` in week cell `cell`: its teacher's there or on that full
  // day, or one in the full shared room.
  struct Blocker {
    int cell;
    qint16 km, other;
    int at;
  };
  // After Gain: the fewest such cells (at most `most`) that, their lessons
  // of other classes moved away, let one more lesson of the class in; empty
  // when none do.
  QList<Blocker> Plan(int most) const;

 private:
  void build();
  bool applyOnce(int& failedCell, int& failedCourse);

  qint16 ban_, type_;
  // Movable cells of the type, the courses with lessons of the type, the
  // course each cell holds (-1 none; -3 a lesson the clear refused after all).
  std::vector<int> cells_;
  std::vector<qint16> courses_;
  std::vector<int> holds_;
  // Per cell and course: the placement test's code in the lifted class.
  std::vector<std::vector<qint16>> code_;
  std::vector<std::vector<char>> banned_;
  // Per course: lessons to place in the movable cells; per course and day
  // of a week (index cell % stride) the room its day limits leave, and per
  // half-day (morning, afternoon, other).
  std::vector<int> supply_;
  std::vector<std::vector<int>> dayRoom_;
  std::vector<std::vector<std::array<int, 3>>> halfRoom_;
  int standing_ = 0;  // lessons of the type in the movable cells

  MaxFlow net_;
  int source_ = -1, sink_ = -1;
  std::vector<int> supplyEdge_;
  // Per cell and course: the edge into the cell (-1 none) and the node of
  // the course's half-day the cell belongs to.
  std::vector<std::vector<int>> into_, halfNode_;
  std::vector<int> cellNode_;
  bool flowed_ = false;
};

}  // namespace zu
