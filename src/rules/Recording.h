#pragma once
// Where the lesson operations send their change entries. Normally straight
// to the change record; an exchange collects them first so that it can drop
// them when it has to put both cells back.

#include <QList>
#include <QString>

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

}  // namespace zu::rules
