#include "model/ChangeRecord.h"

#include "model/Lookups.h"
#include "model/School.h"

namespace zu {
namespace {

PlaceLessonFn g_placeLesson = nullptr;

const ChangeEntry& startMarker() {
  static const ChangeEntry marker{-1, 0, -1, QString(), QString()};
  return marker;
}

// Puts `course` back into one week copy of a cell, without recording and
// without the weekly-count check. Entries that no longer fit the school
// (a class or cell removed since) are passed over.
void restore(const ChangeEntry& e, const QString& course) {
  if (!g_placeLesson) return;
  const ClassRecord* c = At(M.Classes, e.Ban);
  if (!c || !At(c->课表, e.njs)) return;
  qint16 waive = -1;
  g_placeLesson(e.Ban, e.njs, FindClassSubject(e.Ban, course), 0, -1, waive);
}

QString courseText(const QString& course) {
  return course.isEmpty() ? QStringLiteral("空课") : course;
}

}  // namespace

void SetPlaceLessonForUndo(PlaceLessonFn fn) { g_placeLesson = fn; }

SkRecClass& ChangeRecord() {
  static SkRecClass* instance = new SkRecClass;
  return *instance;
}

qint32 SkRecClass::DqPoint() const { return Current().DqPoint; }

const ChangeEntry& SkRecClass::Current() const {
  if (point_ <= 0 || point_ >= entries_.size()) return startMarker();
  return entries_[point_];
}

void SkRecClass::empty() {
  point_ = 0;
  nextStep_ = -1;
  entries_ = {startMarker()};
  emit ValueChange(0);
}

void SkRecClass::CloseRec() {
  isOpen_ = 0;
  empty();
}

void SkRecClass::Clear() {
  empty();
  OpenRec();
}

void SkRecClass::Add(qint16 Ban, qint16 njs, const QString& KmC, const QString& oldKmC) {
  if (isOpen_ == 0 || rec_ == 0) return;
  if (entries_.isEmpty()) entries_ = {startMarker()};
  ++point_;
  entries_.resize(point_);
  entries_.append(ChangeEntry{nextStep_, Ban, njs, KmC, oldKmC});
  emit ValueChange(point_);
  ++nextStep_;
}

void SkRecClass::MovePre(qint16 DPoint) {
  while (point_ > 0 && point_ < entries_.size()) {
    const ChangeEntry e = entries_[point_];
    restore(e, e.oldKmC);
    --point_;
    if (e.DqPoint == qint32(DPoint)) break;
  }
  emit ValueChange(point_);
}

void SkRecClass::MoveNext(qint16 DPoint) {
  // Never past the last entry.
  if (point_ < Count()) {
    ++point_;
    for (;;) {
      const ChangeEntry& e = entries_[point_];
      restore(e, e.KmC);
      if (point_ + 1 > Count()) break;
      if (entries_[point_ + 1].DqPoint == qint32(DPoint)) break;
      ++point_;
    }
  }
  emit ValueChange(point_);
}

QString SkRecClass::ReadRecTxt(qint16 DPoint) const {
  QString out;
  const qint32 last = Count();
  if (last < 1) return out;
  const qint16 w = WeekOfCell(entries_[last].njs);
  for (qint32 i = last; i >= 1; --i) {
    const ChangeEntry& e = entries_[i];
    if (WeekOfCell(e.njs) == w) {
      const ClassRecord* c = At(M.Classes, e.Ban);
      const QString* day = At(M.日期名称, DayOfCell(e.njs));
      const PeriodRecord* period = At(M.Periods, PeriodOfCell(e.njs));
      out += (c ? c->年级名 + c->班名 : QString()) + u' ' + (day ? *day : QString()) +
             (period ? period->名称 : QString()) + u' ' + courseText(e.oldKmC) +
             QStringLiteral("→") + courseText(e.KmC) + QStringLiteral("\r\n");
    }
    if (e.DqPoint == qint32(DPoint)) break;
  }
  return out;
}

}  // namespace zu
