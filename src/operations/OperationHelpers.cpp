/*
 * Tests names, builds blank records and lists, picks free identifiers and rewrites names or slot
 * texts for the operations on the school. Some helpers work on their arguments alone, while others
 * read or change the shared model M or the change record. The blanks kept by Filled and the count
 * of refused adds outlive a call.
 */
#include "operations/OperationHelpers.h"

#include <algorithm>
#include <array>

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "platform/TextConv.h"

namespace zu::ops {

// Besides the separators, what the timetable file cannot hold: it would be
// dropped at save.
bool NameStorable(const QString& name) {
  for (QChar c : name)
    if (c == u'|' || c == u',') return false;
  return conv::XmlCanHold(name);
}

bool StorableName(const QString& name) {
  const bool ok = NameStorable(name);
  if (!ok)
    UI().MessageBox(QStringLiteral("名称中不能有“|”、“,”或控制字符，请换一个名称。"),
                    MsgButtons::Ok, MsgIcon::Exclamation);
  return ok;
}

ClassSubjectRecord NewClassSubject() {
  ClassSubjectRecord s;
  s.TypeSettings = QList<LessonTypeSettings>(M.所有课性质.size());
  const int slotTotal = std::max(0, int(M.上课天数) * int(M.日课时));
  s.特殊 = Filled(slotTotal, 0);
  return s;
}

qint64& RefusedAdds() {
  static qint64 refused = 0;
  return refused;
}

QList<qint16> Filled(qsizetype n, qint16 value) {
  if (n <= 0) return {};
  // The blanks used last, the latest first; one set per thread.
  thread_local std::array<QList<qint16>, 4> made;
  // n is positive here, so a list of matching size has a first entry to read. A miss overwrites
  // the last blank, and the rotation brings the one used to the front, so the one unused longest
  // is replaced next.
  auto hit = std::find_if(made.begin(), made.end(), [&](const QList<qint16>& l) {
    return l.size() == n && l.constFirst() == value;
  });
  if (hit == made.end()) {
    hit = made.end() - 1;
    *hit = QList<qint16>(n, value);
  }
  std::rotate(made.begin(), hit, hit + 1);
  return made.front();
}

qint16 NextId(const QList<qint16>& ids) {
  // An int, so that 32767 + 1 does not wrap: IDs 3 and 32767 give 32768, and the search from 1
  // then returns 1.
  int next = 1;
  for (qint16 id : ids)
    if (id >= next) next = id + 1;
  if (next <= 32767) return qint16(next);
  for (int candidate = 1; candidate <= 32767; ++candidate)
    if (!ids.contains(qint16(candidate))) return qint16(candidate);
  return 32767;
}

void ForgetChanges() {
  SkRecClass& rec = ChangeRecord();
  if (rec.IsOpen())
    rec.Clear();
  else
    rec.CloseRec();
}

void UnmarkDouble(ClassRecord& c, qsizetype cell) {
  CellRecord* k = At(c.课表, cell);
  if (!k) return;
  const qsizetype stride = qsizetype(std::max<int>(1, M.上课天数)) * std::max<int>(1, M.周数);
  // The partner is one period away on the same day and week, and must be found before the mark is
  // cleared. With 5 days and 2 weeks the stride is 10: cell 13 marked 1 pairs with 23, and 23
  // marked 2 with 13.
  const qsizetype other = k->连堂 == 1 ? cell + stride : k->连堂 == 2 ? cell - stride : -1;
  k->连堂 = 0;
  if (CellRecord* o = At(c.课表, other)) o->连堂 = 0;
}

void RenameInClasses(QString ClassSubjectRecord::*subjectField, QString CellRecord::*cellField,
                     QString from, QString to) {
  for (ClassRecord& c : M.Classes) {
    for (ClassSubjectRecord& s : c.科目)
      if (s.*subjectField == from) s.*subjectField = to;
    for (CellRecord& k : c.课表)
      if (k.*cellField == from) k.*cellField = to;
  }
}

QStringList SlotEntries(const QString& text, int n) {
  QStringList e = conv::Split(text, QStringLiteral("|"));
  n = std::max(0, n);
  while (e.size() < n) e.append(QString());
  if (e.size() > n) e = e.mid(0, n);
  return e;
}

QString JoinSlotEntries(const QStringList& entries) {
  for (const QString& s : entries)
    if (!s.isEmpty()) return entries.join(u'|');
  return QString();
}

void RemoveEntries(QStringList& list, QString name) { list.removeAll(name); }

void ReplaceEntries(QStringList& list, QString from, QString to) {
  for (QString& s : list)
    if (s == from) s = to;
}

}  // namespace zu::ops
