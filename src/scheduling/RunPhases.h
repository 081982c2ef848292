#pragma once
// The phases of the full-automatic run, and the work each one counted in
// the last run: placement tests (with the work counted as tests) and the
// cells transactions kept. A watcher, when set, is told of every change of
// phase (the benches read their clocks there); the run never reads one.

#include <QtGlobal>
#include <array>

namespace zu {

enum class RunPhase : int {
  Other,    // set-up, report, optimisation, result
  Prepare,  // must-lessons, week copies, groups, preferred slots
  Proofs,   // the counts of what cannot be completed
  Passes,   // the repeats: judging, clearing, class passes
  Flows,    // the tight teachers' flows within the class passes
  Forced,   // the forced passes and their chains
  Copies,   // the leftovers placed into empty week copies
  Reflow,   // the per-class flows over the classes missing lessons
  Repair,   // the repair rounds of the forced passes
  Swaps,    // two cells exchanged along a path of classes and teachers
  Chains,   // chains over shared rooms, teachers and classes
  Exact,    // the exact repair
  kCount
};
constexpr int kRunPhases = int(RunPhase::kCount);

const char* RunPhaseName(RunPhase phase);

class RunPhases {
 public:
  struct Work {
    quint64 tests = 0, cellsKept = 0, entries = 0;
  };
  // Forgets the last run's work; the phase is Other.
  static void Reset();
  static RunPhase Current();
  // The work since the last change goes to the phase left.
  static void Enter(RunPhase phase);
  static const std::array<Work, kRunPhases>& Counted();
  using Watcher = void (*)(RunPhase left, RunPhase entered);
  static void SetWatcher(Watcher watcher);
};

// The phase while it lives, the one before it afterwards.
class InRunPhase {
 public:
  explicit InRunPhase(RunPhase phase) : before_(RunPhases::Current()) { RunPhases::Enter(phase); }
  ~InRunPhase() { RunPhases::Enter(before_); }
  InRunPhase(const InRunPhase&) = delete;
  InRunPhase& operator=(const InRunPhase&) = delete;

 private:
  RunPhase before_;
};

}  // namespace zu
