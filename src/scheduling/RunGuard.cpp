/*
 * Counts the live guards, so nested runs still report one in progress.
 */
#include "scheduling/RunGuard.h"

namespace zu {
namespace {
int running = 0;
}

bool SchedulingRunInProgress() { return running > 0; }

SchedulingRunGuard::SchedulingRunGuard() { ++running; }
SchedulingRunGuard::~SchedulingRunGuard() { --running; }

}  // namespace zu
