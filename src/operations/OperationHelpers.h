#pragma once
// Small helpers shared by the school data operations.

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

#include "model/Lookups.h"
#include "model/Records.h"

namespace zu::ops {

// A name typed or read from a file may not hold the separators of the
// "|"- and ","-joined fields it will be stored in, nor characters the
// timetable file cannot store; a refused name is reported in a message box.
bool StorableName(const QString& name);
// The same test without a message, for callers that report refusals their
// own way.
bool NameStorable(const QString& name);

// Adds refused by NoRoomFor since the program started: a caller that adds
// many records compares the count before and after.
qint64& RefusedAdds();

// An add that would make a list longer than kMaxRecords is refused.
template <class List>
bool NoRoomFor(const List& list) {
  if (list.size() < kMaxRecords) return false;
  ++RefusedAdds();
  return true;
}

// A fresh class subject: one zeroed entry per lesson type and one 0 code per
// slot of the present week.
ClassSubjectRecord NewClassSubject();

// `n` entries of `value`. Lists of one length and value share a block until
// one of them is written, so blank lists cost one block however many hold them.
QList<qint16> Filled(qsizetype n, qint16 value);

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

// The next ID after `largest`, the largest of the records' IDs as an index
// keeps it; with the name audit on, checked against the records.
template <class Record>
qint16 NextIdAfter(int largest, const QList<Record>& records) {
  if (largest >= 32767) return NextIdOf(records);
  const qint16 next = qint16(std::max(largest, 0) + 1);
  if (NameAudit())
    if (const qint16 walked = NextIdOf(records); walked != next)
      qFatal("IDs written in place without saying so: next %d, not %d", int(walked), int(next));
  return next;
}

// IDs for the records without one, one after another from the largest; the
// index hears of them once, at the end.
template <class Record>
void GiveMissingIds(QList<Record>& records, int (*largestOf)(), qint16 (*next)(),
                    void (*changed)()) {
  int largest = -1;
  for (qsizetype i = 0; i < records.size(); ++i) {
    if (std::as_const(records)[i].ID > 0) continue;
    if (largest < 0) largest = std::max(largestOf(), 0);
    qint16 id = qint16(largest + 1);
    if (largest >= 32767) {
      changed();  // the lowest free ID, from the list as it stands
      id = next();
    }
    largest = std::max<int>(largest, id);
    records[i].ID = id;
  }
  if (largest >= 0) changed();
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
