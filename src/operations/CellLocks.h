#pragma once
// Locking one slot of a class, with the subject's requirement code 9 kept in
// step with the lock.

#include <QList>

#include "model/Records.h"

namespace zu {

// Locks (`lock` 1) or unlocks (any other value) the week copies of the slot
// whose week-0 cell is `cell`: every copy when `week` is negative, else copy
// `week` only. Combined lessons are left alone. A locked lesson gets code 9
// at the slot, an unlocked one 0. Always 0.
qint16 SetCellLock(qint16 ban, qint16 cell, qint16 lock, qint16 week);
// SetCellLock as the user's lock command: each week copy whose lock it
// changes is recorded, its course unchanged, so that the lock is an undo
// step of its own (or part of the command that holds the action).
qint16 SetCellLockAsAction(qint16 ban, qint16 cell, qint16 lock, qint16 week);
// Records each cell of the class whose lock differs from `was` (its cells
// before a lock command), its course unchanged, in the action that holds it.
void RecordLockChanges(qint16 ban, const QList<CellRecord>& was);

}  // namespace zu
