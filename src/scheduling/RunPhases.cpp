/*
 * Shares out two running totals, placement tests made and cells kept, among the phases of a run.
 * One static log holds the readings taken at the last change; Enter charges what has been added
 * since then to the phase being left. Reset must come before a run, or the counts of earlier runs
 * stay in.
 */
#include "scheduling/RunPhases.h"

#include "rules/LessonOps.h"

namespace zu {

namespace {

struct Log {
  std::array<RunPhases::Work, kRunPhases> counted{};
  RunPhase current = RunPhase::Other;
  quint64 tests = 0, cells = 0;
  RunPhases::Watcher watcher = nullptr;
};

Log& log() {
  static Log l;
  return l;
}

}  // namespace

const char* RunPhaseName(RunPhase phase) {
  static const char* const names[kRunPhases] = {"other",  "prepare", "proofs", "passes",
                                                "flows",  "forced",  "copies", "reflow",
                                                "repair", "swaps",   "chains", "exact"};
  const int i = int(phase);
  return i >= 0 && i < kRunPhases ? names[i] : "?";
}

void RunPhases::Reset() {
  Log& l = log();
  l.counted = {};
  l.current = RunPhase::Other;
  l.tests = PlacementTestsMade();
  l.cells = CellsKept();
}

RunPhase RunPhases::Current() { return log().current; }

void RunPhases::Enter(RunPhase phase) {
  Log& l = log();
  Work& w = l.counted[size_t(l.current)];
  const quint64 tests = PlacementTestsMade(), cells = CellsKept();
  // With 100 tests at the last change and 140 now, the phase left gains 40.
  w.tests += tests - l.tests;
  w.cellsKept += cells - l.cells;
  l.tests = tests;
  l.cells = cells;
  const RunPhase left = l.current;
  l.current = phase;
  ++l.counted[size_t(phase)].entries;
  // Told last, so a watcher already finds the new phase in Current().
  if (l.watcher) l.watcher(left, phase);
}

const std::array<RunPhases::Work, kRunPhases>& RunPhases::Counted() { return log().counted; }

void RunPhases::SetWatcher(Watcher watcher) { log().watcher = watcher; }

}  // namespace zu
