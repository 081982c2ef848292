#pragma once
// The full-automatic run over the whole school: it fixes the must-lessons
// and the week copies, places teaching groups and preferred slots, then
// repeats judging, clearing and refilling, refining and forced passes with
// chain exchanges, and ends with a report of problem lessons, an
// optimisation towards preferred slots and the list of unfinished courses.
// It tests, places, exchanges and clears only through the lesson operations
// of the rules; lessons it keeps in place carry TempLockLevel 1 while it
// runs, and no cell keeps one afterwards.

#include <QList>
#include <QString>
#include <optional>

#include "scheduling/AutoRun.h"
#include "scheduling/CompletionCheck.h"

namespace zu {

// What the run shows in its window.
class FullAutoReporter {
 public:
  virtual ~FullAutoReporter() = default;
  // Empties the two text boxes and the phase list.
  virtual void Clear() = 0;
  // The status label shows the text (repainted at once) and the phase list
  // gains it as a line.
  virtual void Phase(const QString& text) = 0;
  // The status label alone shows the text, repainted at once.
  virtual void Status(const QString& text) = 0;
  virtual void Summary(const QString& text) = 0;     // Label2, repainted
  virtual void Problems(const QString& text) = 0;    // Text2
  virtual void Unfinished(const QString& text) = 0;  // Text1
  virtual void Progress(int maximum, int value) = 0;
  // Dispatch pending events once.
  virtual void Pump() = 0;
};

class NullFullAutoReporter : public FullAutoReporter {
 public:
  void Clear() override {}
  void Phase(const QString&) override {}
  void Status(const QString&) override {}
  void Summary(const QString&) override {}
  void Problems(const QString&) override {}
  void Unfinished(const QString&) override {}
  void Progress(int, int) override {}
  void Pump() override {}
};

// Replaces the entries of `order` by a random permutation of its indexes:
// about 85 % of them drawn (a lost draw is not repeated), in the order
// drawn, then the rest ascending.
void VisitingOrder(QList<qint16>& order, const RandomDraw& draw);

// TempLockLevel `level` on every week copy of week-0 cell `cell` of the
// class; with `flag` -1 the copies are also locked.
void MarkWeekCopies(qint16 ban, qint16 cell, qint16 level, qint16 flag);

// Every subject as doubles wherever two adjacent free periods take it (the
// lower half tested with the upper one standing), then as single lessons;
// recording suspended meanwhile. Nothing while another run holds the thread
// (false).
bool RunAllDoubles();

// The verdict of the lesson standing in its cell, judged as if it were
// lifted out (mode 100, every rule of every level): 0 for a lesson without
// problem, and for a combined-class lesson, which no run moves. The cell,
// the teacher's occupancy and the room count are left exactly as they were.
qint16 LiftedVerdict(qint16 ban, qint16 cell, qint16 km);

struct FullAutoOptions {
  // The seed of the run's one random source; none: seeded from the clock.
  std::optional<quint32> seed;
};

class FullAutoRun {
 public:
  // Repeats of the loop at most: in the first attempt, and in each later
  // one (a later attempt mostly completes in its first repeats or not at
  // all: fewer repeats let more attempts into the work).
  static constexpr int kRepeats = 4, kLaterRepeats = 3;

  FullAutoRun(FullAutoOptions options, FullAutoReporter& reporter, RandomDraw draw = {});

  // The whole phased run; false (nothing done) while another run holds the
  // thread.
  bool Run();

  // The phases, in run order (each public for the tests).
  void SetUp();
  void Prepare();  // clearing under option 0, limits, must-lessons, copies
  void GroupPhase();
  void PreferredPhase();
  // One repeat of the loop; false when the loop ends after it.
  bool Repeat(int r);
  void ProblemReport();
  void Optimise();
  // Places every lesson still missing that an empty cell now takes: whole
  // slots first, then single week copies. The number placed.
  int FillLeftovers();
  // Places the lessons still missing one week copy at a time, each by an
  // ejection chain that may move lessons of other classes out of the way:
  // a bounded search. The number of copies placed.
  int ChainLeftovers();
  // Places the lessons still missing by placing each class's lessons of a
  // type anew as a maximum flow, the other classes as they stand; where the
  // flow needs cells held by lessons of other classes (their teacher's, or
  // in a full shared room), those are lifted and every class drawn in flows
  // again, kept when together they miss fewer lessons. Rounds while lessons
  // are gained. The lessons placed.
  int ReflowLeftovers();
  void Result();
  // Clears every temporary lock, records again, fills the progress bar.
  void Finish();

  // The steps of a repeat.
  void ScoreAndClear(int r);
  void ClassPasses(int r);
  // Without `overLimit` it walks the classes but places nothing.
  void RoomOverflowPass(bool overLimit = true);
  // Rebuilds the remaining table; true when every course is complete.
  bool CountRemaining();
  void MoveAndPlace();
  // The three forced passes and the count after them; true when complete.
  bool ForcedPasses(int r);
  // After the repeats, while lessons are missing and work is left: the
  // forced passes and the chains of single copies again on the timetable
  // as it stands, their search bounds growing each time a round places
  // nothing. The lessons placed.
  int Repair();

  // The placement tests one run may make on the school in memory, all its
  // attempts together: in proportion to its classes times the weeks of its
  // cycle, with a floor for small schools. A run that reaches it stops
  // searching and reports what is left.
  static quint64 WorkBudget();

  int ProgressValue() const { return value_; }
  int ProgressMaximum() const { return maximum_; }
  // Count of (class, course, lesson type) as the last count left it,
  // lowered by the placements since; 0 for an entry not counted.
  qint16 Remaining(qint16 ban, qint16 km, qint16 type) const;
  const QList<qint16>& CellScores(qint16 ban) const { return work_[ban].CellScores; }
  // Repeats begun by the last attempt of the last run.
  int Repeats() const { return repeats_; }
  // What the counts after the preparation proved cannot be completed: the
  // searches leave those courses alone, and the loop does not wait for them.
  const CompletionCheck& Check() const { return check_; }
  void CountShortfalls();
  // Attempts of the last run: it starts again while lessons are missing.
  int Attempts() const { return attempts_; }
  // Lessons still missing, by the last count.
  int MissingLessons() const;

 private:
  void phase(const QString& text);
  void advance(int by = 1);
  void setProgress(int value);
  void pump() { reporter_.Pump(); }
  void order(QList<qint16>& o) { VisitingOrder(o, draw_); }
  void markDiffering();
  void excessDoubles(qint16 ban);
  // Sorts the course order by the courses' narrowness, stably.
  void narrowFirst(const QList<int>& narrow);
  qint16& remaining(qint16 ban, qint16 km, qint16 type);
  // Places course `km` at empty week-0 cell `d` directly, else by moving
  // the lesson of another cell there (a plain or a chain exchange); true
  // when placed.
  // With `rotate`, a lesson that cannot go to d may first go to a third
  // cell whose lesson can.
  bool placeOrMove(qint16 ban, int d, qint16 km, bool chain, bool rotate = false);
  // Moves the lesson of week-0 cell e into empty cell d (chain exchange),
  // with `rotate` also through a third cell; true when e is then empty.
  bool emptyInto(qint16 ban, int d, int e, bool rotate);
  // Moves one lesson that the course's teacher gives in another class, or
  // that another class has in the course's full shared room, to another
  // cell of that class, when the course can then be placed at d;
  // everything is put back otherwise.
  bool freeElsewhere(qint16 ban, int d, qint16 km);
  // A lesson still to be placed: course `km` of the class, in a cell of
  // lesson type `type`, in every week copy of a slot (`copy` -1) or in week
  // copy `copy` alone.
  struct Lesson {
    qint16 ban, km, type;
    int copy = -1;
  };
  // Places the lesson anywhere in its class, lifting the lessons that stand
  // in the way (the one in the cell, the teacher's lesson in another class
  // there or on a full day, the course's lesson on a full day, a lesson in
  // the full shared room) and placing each of them again the same way, up
  // to a few steps deep; every placement passes the placement test. Nothing
  // changes unless every lifted lesson found a place (true).
  bool ejectionChain(qint16 ban, qint16 km, qint16 type);
  // The same within the search bound already set, for a lesson of one week
  // copy or of every copy; a lesson of one copy lifts single copies, and
  // lessons the run fixed for itself give way to it.
  bool chainFrom(const Lesson& first);
  bool settle(QList<Lesson> pending, int depth);
  // The lesson of cell `cell` (of every copy of its slot, or of its copy
  // alone) could go to an empty cell of its class as things stand.
  bool fitsAnEmptyCell(qint16 ban, int cell, int copy);
  // Takes the lessons standing over a shared room's class limit out of
  // their cells again, as lessons still to be placed.
  void liftOverflow();
  bool settleAt(const Lesson& l, int x, const QList<Lesson>& pending, int depth, int rounds);
  // Empties cell `cell` of the class (every copy of its slot, or with
  // `copy` >= 0 that copy alone) unless its lesson is fixed or placed by
  // this chain (half of a double leaves the other half single); the lifted
  // lesson in `out`.
  bool lift(qint16 ban, int cell, int copy, Lesson& out);
  // Every cell the lesson takes from `cell` holds its course.
  bool holds(const Lesson& l, int cell);
  // Takes back the chain's steps down to the first `steps`.
  void undoChain(qsizetype steps, qsizetype filled);
  // Empties one week copy unless its lesson is locked or refuses to be
  // cleared; its course in `km`.
  bool liftCopy(qint16 ban, int cell, qint16& km);
  // Places course km at empty cell e by moving the lesson of another cell
  // of that week copy into e, directly or through a third cell, until the
  // placement tests made reach `end`.
  bool moveIntoCopy(qint16 ban, int e, qint16 km, quint64 end);
  void placeLocked(qint16 ban);
  void completeCopies(qint16 ban);
  void oddRemainders(qint16 ban, qint16& pendingRest, qint16& pendingKm, qint16& pendingType);

  struct WorkRecord {
    QList<qint16> CellScores;
    QList<QList<qint16>> RemainingTable;
  };

  FullAutoOptions options_;
  FullAutoReporter& reporter_;
  RandomDraw draw_;
  QList<qint16> classOrder_, slotOrder_, courseOrder_;
  QList<WorkRecord> work_;
  int maximum_ = 0, value_ = 0;
  int repeats_ = 0;
  CompletionCheck check_;
  // Attempts at most, and the cells left empty after which another one is
  // made (or one in twenty-five of the lessons planned); another attempt
  // is made only while the work left holds one as dear as it is reckoned.
  static constexpr int kAttempts = 24, kRestartMissing = 12, kRestartShare = 25;
  // The work budget: placement tests per class and week of the cycle (the
  // cells transactions keep counted with them), and the class-weeks a
  // smaller school is counted as; a school of at most kSmallClassWeeks as
  // kClassWeeksSmall.
  static constexpr quint64 kTestsPerClassWeek = 4000, kClassWeeksLeast = 500;
  static constexpr quint64 kSmallClassWeeks = 100, kClassWeeksSmall = 700;
  // The share of the attempts' work (one in kFlowShare) that the searches
  // of the first attempt leave to the flows over the classes missing
  // lessons.
  static constexpr quint64 kFlowShare = 4;
  // The exact repair: the lessons missing at most for it to run, and its
  // share of the budget (one in kExactShare), after the attempts.
  static constexpr int kExactMissing = 60;
  static constexpr quint64 kExactShare = 5;
  // Rounds of the repair without a placement, each with four times the
  // bounds of the last, after which it ends.
  static constexpr int kRepairRounds = 4;
  int attempts_ = 0;
  // The tests of the first attempt up to the end of its first repeat.
  quint64 firstRepeatTests_ = 0;
  // The end of the run's work (PlacementTestsMade); the searches, the
  // repair and the attempts stop there.
  quint64 budgetEnd_ = ~quint64(0);
  bool budgetSpent() const;
  // The forced passes of the repair: bounded by the run's work alone, their
  // searches' bounds times `searchScale_`.
  bool repairing_ = false;
  quint64 searchScale_ = 1;
  // Another attempt adds one line to the phase list: its phases show in
  // the status label only.
  bool listPhases_ = true;
  // Every class missing lessons has as many empty cells: another attempt
  // may place them.
  bool roomForMissing() const;
  // Two cells exchanged along paths of classes and teachers for the
  // lessons missing (SwapChain), within the run's work; true when that
  // completed the timetable.
  bool swapped();
  // The ejection chain in progress: cells it filled (class × 65536 + cell)
  // and the tests it may still make.
  QList<qint32> chainFilled_;
  // Its lifts and placements, in order, to be taken back.
  struct ChainStep {
    Lesson lesson;
    int cell;
    bool placed;
  };
  QList<ChainStep> chainSteps_;
  bool chainBroken_ = false;
  // Which lessons of a full shared room the next chain step lifts first.
  quint32 roomTurn_ = 0;
  // The bounds of the forced passes' searches, in placement tests made
  // (PlacementTestsMade): the end of the search in progress, of the
  // repeat's searches and of the searches since the last placement; the
  // tests one search may make, the tests without a placement after which
  // the repeat's searches end, and the tests left to the run's searches.
  static constexpr quint64 kUnbounded = ~quint64(0);
  quint64 searchEnd_ = kUnbounded, repeatEnd_ = kUnbounded, stallEnd_ = kUnbounded;
  quint64 searchTests_ = 0, stallTests_ = 0, runTests_ = 0;
  // A search of the forced passes begins: its tests end at its own bound,
  // the repeat's or the stall's, whichever comes first.
  void beginSearch();
  bool searchSpent() const;
  // The forced passes placed a lesson: the stall bound starts again.
  void placedByForce();
  // Placements made by the forced passes: a course whose chain failed is
  // searched again only after one.
  int forcedPlaced_ = 0;
};

}  // namespace zu
