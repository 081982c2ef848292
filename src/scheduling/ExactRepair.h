#pragma once
// Places the few lessons a run leaves out by solving a small problem
// exactly: the movable lessons of the class missing lessons are lifted,
// with those of other classes whose lessons stand in its way, every week
// copy (and doubles, each as one lesson of two cells: the class's own once
// its lessons are too many for its cells with them held, those of every
// class once other classes are drawn in), and all are
// placed again in their classes, in any copy, the missing
// ones with them, by depth-first search: the lesson with the
// fewest cells left (for the dead ends it met) first; after each placement
// the cells of the lessons of its class, teacher and room are tested again,
// and the search steps back as soon as one has none, or the lessons of a
// class or teacher cannot each have a cell of their own, or a course's day
// maximum leaves too few (tested for every class, teacher and course whose
// lessons lost a cell there). The searches restart with growing bounds
// past the first descent, and
// the problem draws in more classes while it is not solved: those that
// refuse the lessons of its dead ends, each wider problem with an equal
// share of the work left. Every placement passes the placement
// test; nothing changes unless the whole problem is solved. The work is
// counted in placement tests (its own steps converted), so the same seed
// gives the same timetable.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace zu {

class ExactRepair {
 public:
  // The searches end once PlacementTestsMade() reaches `end`.
  explicit ExactRepair(quint64 end) : end_(end) {}

  // Each class and lesson type with lessons missing in turn, with an equal
  // share of the work left, its problem drawn wider (more classes) while it
  // is not solved; again while lessons are placed. The lessons placed.
  int Run();

  // Places the lessons missing of the type in the class, drawing in at most
  // `classes` classes; true when every one was placed.
  bool Solve(qint16 ban, qint16 type, int classes);

 private:
  struct Lesson {
    qint16 ban, km;
    QString teacher, room;
    int from;                // the cell it was lifted from, -1 for a missing one
    QList<int> cells;        // the cells it may still take
    int at = -1;             // where it stands in the search, -1 not yet
    qint64 weight = 1;       // the dead ends it was part of, plus one
    quint32 tie = 0;         // its turn among lessons of equal rank
    int match[2];            // its cell in the matchings of its class and teacher
    int in[3];               // its groups: of its class, teacher (-1: none), room
    bool pair = false;       // a double: its cells are those of its upper half
    int pos[3] = {0, 0, 0};  // its place in the open lists of its groups
    int course = -1;         // its course in its class (courseDays_)
  };
  bool search();
  bool searchWithRestarts();
  // The lesson may take cell `x` now (a double: `x` and the cell below).
  bool fits(const Lesson& l, int x) const;
  // The class's double of the type whose upper half is at `x` may be lifted
  // whole: neither half locked, combined, nor refused by the guarded clear.
  static bool liftableDouble(qint16 ban, int x);
  // Places the lesson at `x` (a double in both its cells); false, with
  // nothing changed, when a placement is refused.
  bool put(const Lesson& l, int x);
  // Takes it back out; false when a clear failed.
  bool take(const Lesson& l, int x);
  // The lessons of the class of `l` and of its teacher still to place can
  // each have a cell of their own.
  bool matchable(const Lesson& l);
  // The same for the lessons of group `g`, of a class (`kind` 0) or a
  // teacher (1).
  bool matchable(int g, int kind);
  bool augment(qsizetype i);
  // The lesson holding cell `x` in the matching of group group_ (of kind
  // kind_), -1 for none: an entry holds while its lesson is still to place
  // and keeps that cell.
  qsizetype ownerOf(int x) const;
  void own(int x, qsizetype i);
  // `x` is no longer a cell of `u`: out of its matchings.
  void dropped(Lesson& u, int x);
  // The lesson's cells in its matchings no longer hold: each is looked for
  // again when its group is next tested.
  void unmatched(const Lesson& u, int kind);
  // The lessons of the course of `l` in its class still to place fit its
  // day maximum on the days their cells lie in.
  bool dayRoom(const Lesson& l);
  // The search's tests and the matchings' steps reach its end.
  bool spent() const;
  // Placement tests made, with the matchings' steps counted as tests.
  quint64 used() const;
  quint32 nextDraw();
  // Keeps the cells of the lesson that pass the placement test now; with
  // `day` >= 0 only the cells of that day (x % stride) are tested again.
  void narrow(Lesson& l, int day = -1, int stride = 1);
  // Classes whose lessons refuse the lessons to place, the most often (by
  // the dead ends of those lessons) first.
  QList<qint16> inTheWay(const QList<qint16>& drawn, qint16 type) const;

  quint64 end_, searchEnd_ = 0;
  // The class's own doubles are lifted too, each as one lesson.
  bool doubles_ = false;
  qint16 type_ = 0;
  quint64 nodes_ = 0, nodeEnd_ = 0;
  quint32 draw_ = 1;
  // The matchings, kept from test to test: the lesson holding each cell in
  // each group's (empty until the group is first tested), the lessons that
  // may have lost their cell in it since (pending_), the cells seen by the
  // augmenting path in progress (stamp_).
  std::vector<std::vector<qsizetype>> owners_;
  QList<QList<qsizetype>> pending_;
  // The lessons the augmenting path in progress reached.
  QList<qsizetype> reached_;
  std::vector<quint32> seen_;
  quint32 stamp_ = 0;
  // The group tested, and its kind: 0 a class's, 1 a teacher's.
  int group_ = 0, kind_ = 0;
  quint64 work_ = 0;
  QList<Lesson> lessons_;
  // The lessons of each class, teacher and room (Lesson::in), and those of
  // them still to place (each placement takes its lesson out; the search
  // puts them back in the reverse order).
  QList<QList<qsizetype>> groups_, open_;
  void unlist(qsizetype i);
  void relist(qsizetype i);
  // Cells of the type holding each course of a class, by day (x % stride).
  std::vector<std::vector<int>> courseDays_;
  void counted(const Lesson& l, int x, int delta);
  void gather();
};

}  // namespace zu
