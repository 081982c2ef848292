#pragma once
// Small helpers shared by the school data operations.

#include <QList>
#include <QString>
#include <QStringList>

#include "model/Records.h"

namespace zu::ops {

// A name typed or read from a file may not hold the separators of the
// "|"- and ","-joined fields it will be stored in, nor characters the
// timetable file cannot store; a refused name is reported in a message box.
bool StorableName(const QString& name);
// The same test without a message, for callers that report refusals their
// own way.
bool NameStorable(const QString& name);

// A fresh class subject: one zeroed entry per lesson type and one 0 code per
// slot of the present week.
ClassSubjectRecord NewClassSubject();

// Next free identifier over `ids`: one more than the largest, at least 1; the
// lowest unused positive value when the largest is already 32767.
qint16 NextId(const QList<qint16>& ids);
// NextId over the records' ID fields, gathering them only when the largest
// is already 32767.
template <class Record>
qint16 NextIdOf(const QList<Record>& records) {
  int next = 1;
  for (const Record& r : records)
    if (r.ID >= next) next = r.ID + 1;
  if (next <= 32767) return qint16(next);
  QList<qint16> ids;
  ids.reserve(records.size());
  for (const Record& r : records) ids.append(r.ID);
  return NextId(ids);
}

// Empties the change record without opening a closed one: its entries name
// classes and cells whose numbers no longer hold.
void ForgetChanges();

// A per-slot "|" text brought to exactly `n` entries.
QStringList SlotEntries(const QString& text, int n);
// Entries joined by "|", or "" when every entry is empty.
QString JoinSlotEntries(const QStringList& entries);

// Renames `from` to `to` in one field of every class subject and every cell
// (a teacher or a room).
void RenameInClasses(QString ClassSubjectRecord::*subjectField, QString CellRecord::*cellField,
                     QString from, QString to);

// Cell `cell` of the class and the other half of its double are single
// lessons (or none) again.
void UnmarkDouble(ClassRecord& c, qsizetype cell);

// Removes every entry equal to `name` from the list, keeping the order.
void RemoveEntries(QStringList& list, QString name);
// Replaces every entry equal to `from` by `to`.
void ReplaceEntries(QStringList& list, QString from, QString to);

}  // namespace zu::ops
