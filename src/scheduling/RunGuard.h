#pragma once
// Whether an automatic scheduling run holds the thread. A run dispatches
// pending events only at fixed points; the windows it pumps for ask this
// before they start a run, close or change the school.

namespace zu {

bool SchedulingRunInProgress();

// Marks a run in progress for its lifetime; runs do not nest.
class SchedulingRunGuard {
 public:
  SchedulingRunGuard();
  ~SchedulingRunGuard();
  SchedulingRunGuard(const SchedulingRunGuard&) = delete;
  SchedulingRunGuard& operator=(const SchedulingRunGuard&) = delete;
};

}  // namespace zu
