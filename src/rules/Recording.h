#pragma once
// Where the lesson operations send their change entries. Normally straight
// to the change record; an exchange collects them first so that it can drop
// them when it has to put both cells back.

#include <QList>
#include <QString>
#include <cstddef>

namespace zu::rules {

void RecordChange(qint16 ban, qint16 cell, const QString& course, const QString& oldCourse);

// Collects the entries recorded while it lives; Keep() hands them on (to the
// enclosing collector or the change record), otherwise they are dropped.
class HeldChanges {
 public:
  HeldChanges();
  ~HeldChanges();
  HeldChanges(const HeldChanges&) = delete;
  HeldChanges& operator=(const HeldChanges&) = delete;
  void Keep();

 private:
  friend void RecordChange(qint16, qint16, const QString&, const QString&);
  struct Entry {
    qint16 ban, cell;
    QString course, oldCourse;
  };
  QList<Entry> entries_;
  HeldChanges* outer_;
  bool done_ = false;
};

// Teachers' occupancy, written by the lesson operations only through
// SetOccupancy. While a journal is open every write is noted, so that a
// change that falls is put back from its own writes instead of from a copy of
// every teacher's timetable.
void SetOccupancy(qint16 teacher, int cell, qint16 value);

class OccupancyJournal {
 public:
  OccupancyJournal();
  ~OccupancyJournal();
  OccupancyJournal(const OccupancyJournal&) = delete;
  OccupancyJournal& operator=(const OccupancyJournal&) = delete;
  // Puts back every write made since the journal was opened.
  void Rollback();

 private:
  size_t mark_;
};

}  // namespace zu::rules
