#pragma once
// The executor pass of a batch command: walks every class and every marked
// week-0 cell and carries out the marked operation ("必须排", "尽量排",
// "尽量不排", "不准排", "集中排", "分散排", "锁定", "解锁") on the lessons of
// the marked teacher or subject, only through the rules' tests and lesson
// operations and the cell lock.

#include <QtGlobal>

#include "scheduling/RunReporter.h"

namespace zu {

// `kind` 1: the marks name a teacher; 0: a subject. Does nothing when a stop
// was requested before it began; pending events are dispatched once per
// visited cell. A locked class or teacher takes no 必须排: each such class or
// teacher is one result line (Log) of the pass.
void ExecuteMarkedSlots(qint16 kind, RunReporter& reporter);

}  // namespace zu
