#pragma once
// A group of lesson changes that stands or falls together: the timetables,
// marks and codes are kept when it begins (shared copies of each class's
// lists, so only the lists a change touches are ever copied), the teachers'
// occupancy through the journal of its writes, and all is put back unless it
// is committed; the change entries made meanwhile are held back and dropped
// with it.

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
  // What lesson changes write: the cells, the courses' codes and the locks.
  struct KeptClass {
    QList<CellRecord> cells;
    QList<ClassSubjectRecord> courses;
    qint16 ownPresets, lock;
  };
  std::vector<KeptClass> classes_;
  OccupancyJournal occupancy_;
  KeptCountsMark counts_;
  HeldChanges held_;
  bool committed_ = false;
};

// Exchanges the lessons of `a` and `b` of the class, every week copy of the
// two slots with `allWeeks`, else the one week copy; true only when each
// cell then holds what the other held. Otherwise nothing has changed.
bool SwapMade(qint16 ban, qint16 a, qint16 b, bool allWeeks);

}  // namespace zu::rules
