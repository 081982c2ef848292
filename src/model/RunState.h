#pragma once
// Whether an automatic scheduling run holds the thread. A run dispatches
// pending events only at fixed points; every window that can change the
// school asks here first.

#include <QString>

namespace zu {

bool SchedulingRunInProgress();

// The sentence every refused edit shows while a run works.
QString RunInProgressText();

// True (after telling the user, without holding the run) when a run is in
// progress: the caller must not change the school. For the entry points of edits in views, grids,
// pop-ups and dialogs.
bool RefuseEditDuringRun();

// Marks a run in progress for its lifetime; runs do not nest.
class SchedulingRunGuard {
 public:
  SchedulingRunGuard();
  ~SchedulingRunGuard();
  SchedulingRunGuard(const SchedulingRunGuard&) = delete;
  SchedulingRunGuard& operator=(const SchedulingRunGuard&) = delete;
};

}  // namespace zu
