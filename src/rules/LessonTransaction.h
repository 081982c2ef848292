#pragma once
// A group of lesson changes that stands or falls together: a class's
// timetable, marks and codes are kept when a lesson operation first changes
// them (shared copies of its lists, so only the lists a change touches are
// ever copied), the teachers' occupancy through the journal of its writes,
// and all is put back unless it is committed; the change entries made
// meanwhile are held back and dropped with it.

#include <QList>
#include <vector>

#include "model/School.h"
#include "rules/LessonCounters.h"
#include "rules/Recording.h"

namespace zu::rules {

class LessonTransaction {
 public:
  LessonTransaction();
  ~LessonTransaction();
  LessonTransaction(const LessonTransaction&) = delete;
  LessonTransaction& operator=(const LessonTransaction&) = delete;

  // Keeps the changes and hands their entries on.
  void Commit();

 private:
  // Where this transaction's kept classes begin in the journal.
  size_t mark_;
  // With the audit on: every class as it stood at the beginning.
  std::vector<ClassRecord> audit_;
  OccupancyJournal occupancy_;
  KeptCountsMark counts_;
  HeldChanges held_;
  bool committed_ = false;
};

// The class, about to be changed by a lesson operation: each open
// transaction keeps what its timetable, courses, presets and lock held
// before its first change. Every write to those goes through here.
ClassRecord* ClassForChange(qint16 ban);

// For the tests: each transaction also keeps every class and stops the
// program when one changed without ClassForChange.
void SetTransactionAudit(bool on);

// Exchanges the lessons of `a` and `b` of the class, every week copy of the
// two slots with `allWeeks`, else the one week copy; true only when each
// cell then holds what the other held. Otherwise nothing has changed.
bool SwapMade(qint16 ban, qint16 a, qint16 b, bool allWeeks);

}  // namespace zu::rules
