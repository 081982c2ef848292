/*
 * Sets or clears the lock on a slot's week copies, together with the requirement code of the
 * subject placed there. The action form keeps the cells as they were, lets SetCellLock change them
 * and then records the differences, all while its own UserAction is alive.
 */
#include "operations/CellLocks.h"

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonTransaction.h"
#include "rules/Recording.h"

namespace zu {

qint16 SetCellLock(qint16 ban, qint16 cell, qint16 lock, qint16 week) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c || cell < 0) return 0;
  const int weeks = M.周数 > 0 ? M.周数 : 1;
  // The week copies of a slot lie side by side: with 2 weeks, cell 6 is slot 3 and its copies are
  // cells 6 and 7.
  const int slot = cell / weeks;
  for (int k = 0; k < weeks; ++k) {
    if (week >= 0 && week != k) continue;
    CellRecord* copy = At(c->课表, cell + k);
    if (!copy || copy->特殊 != 0) continue;
    // No lesson is no subject, not even a class's unnamed placeholder.
    const qint16 s = copy->课程.isEmpty() ? qint16(-1) : FindClassSubject(ban, copy->课程);
    ClassSubjectRecord* subject = At(c->科目, s);
    if (lock == 1) {
      if (!copy->课程.isEmpty()) copy->锁定 = -1;
    } else {
      copy->锁定 = 0;
    }
    if (subject && slot < subject->特殊.size()) subject->特殊[slot] = lock == 1 ? 9 : 0;
  }
  return 0;
}

void RecordLockChanges(qint16 ban, const QList<CellRecord>& was) {
  const ClassRecord* c = At(std::as_const(M.Classes), ban);
  if (!c) return;
  const QList<CellRecord>& now = c->课表;
  for (qsizetype at = 0; at < was.size() && at < now.size(); ++at)
    if (was[at].锁定 != now[at].锁定)
      rules::RecordChange(ban, qint16(at), now[at].课程, was[at].课程);
}

qint16 SetCellLockAsAction(qint16 ban, qint16 cell, qint16 lock, qint16 week) {
  UserAction action;
  const ClassRecord* c = At(std::as_const(M.Classes), ban);
  if (!c || cell < 0) return SetCellLock(ban, cell, lock, week);
  // Taken before the change; as a QList value it keeps the old locks when SetCellLock writes to
  // the class's own list.
  const QList<CellRecord> was = c->课表;
  SetCellLock(ban, cell, lock, week);
  RecordLockChanges(ban, was);
  return 0;
}

}  // namespace zu
