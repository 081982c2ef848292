#include "operations/CellLocks.h"

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonTransaction.h"

namespace zu {

qint16 SetCellLock(qint16 ban, qint16 cell, qint16 lock, qint16 week) {
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c || cell < 0) return 0;
  const int weeks = M.周数 > 0 ? M.周数 : 1;
  const int slot = cell / weeks;
  for (int k = 0; k < weeks; ++k) {
    if (week >= 0 && week != k) continue;
    CellRecord* copy = At(c->课表, cell + k);
    if (!copy || copy->特殊 != 0) continue;
    const qint16 s = FindClassSubject(ban, copy->课程);
    ClassSubjectRecord* subject = At(c->科目, s);
    if (lock == 1) {
      if (!copy->课程.isEmpty()) copy->锁定 = -1;
    } else {
      copy->锁定 = 0;
    }
    if (subject && slot < subject->特殊.size()) subject->特殊[slot] = lock == 1 ? 9 : 0;
  }
  rules::SealChanges();
  return 0;
}

}  // namespace zu
