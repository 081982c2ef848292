/*
 * A plain counter, raised and lowered by the guard's constructor and destructor, tells whether a
 * run is on; the refusal shows its notice only then.
 */
#include "model/RunState.h"

#include "model/Frontend.h"

namespace zu {
namespace {
int running = 0;
}

bool SchedulingRunInProgress() { return running > 0; }

QString RunInProgressText() { return QStringLiteral("正在排课，请等排课结束后再操作。"); }

bool RefuseEditDuringRun() {
  if (!SchedulingRunInProgress()) return false;
  UI().Notice(RunInProgressText());
  return true;
}

SchedulingRunGuard::SchedulingRunGuard() { ++running; }
SchedulingRunGuard::~SchedulingRunGuard() { --running; }

}  // namespace zu
