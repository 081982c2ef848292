#pragma once
// Checked reads of the school shared by the rules: every index that may come
// from a file is tested, and a missing entry reads as its neutral value.

#include <QString>
#include <QStringView>
#include <utility>

#include "model/Lookups.h"
#include "model/School.h"

namespace zu::rules {

inline qint16 Weeks() { return M.周数 > 0 ? M.周数 : qint16(1); }
inline qint16 Days() { return M.上课天数 > 0 ? M.上课天数 : qint16(1); }
// D × W: the distance from a cell to the same day and week one period on.
inline int DayStride() { return int(Days()) * Weeks(); }

// Lesson type of a cell (0 when the list does not reach it).
inline qint16 TypeOf(int cell) {
  return cell >= 0 && cell < M.课性质.size() ? M.课性质[cell] : qint16(0);
}
inline const PeriodRecord* PeriodAt(int cell) {
  return cell < 0 ? nullptr : At(M.Periods, cell / Weeks() / Days());
}
// Half of the day of a cell: 0 morning, 1 afternoon, -1 unknown.
inline qint16 HalfOf(int cell) {
  const PeriodRecord* p = PeriodAt(cell);
  return p ? p->类型 : qint16(-1);
}
// A teacher's occupancy at a cell (-1 free or beyond the list).
inline qint16 OccupancyAt(const TeacherRecord& t, int cell) {
  return cell >= 0 && cell < t.课表.size() ? t.课表[cell] : qint16(-1);
}
inline bool CombinedAt(const TeacherRecord& t, int cell) {
  return cell >= 0 && cell < t.大课.size() && t.大课[cell] == 1;
}
// Requirement code at a slot (0 beyond the list).
inline qint16 CodeAt(const QList<qint16>& codes, int slot) {
  return slot >= 0 && slot < codes.size() ? codes[slot] : qint16(0);
}
// True when the preset in force for the cell is "" (no lesson position);
// the same answer as PresetCourseOf(...).isEmpty(), without the copy.
inline bool PresetEmpty(const ClassRecord& c, int cell) {
  if (c.默认预设课表 == -1) return cell < 0 || cell >= c.课表.size() || c.课表[cell].预设.isEmpty();
  return cell < 0 || cell >= M.预设课表.size() || std::as_const(M.预设课表)[cell].isEmpty();
}

// First teacher / room of that exact name, last group of that name; -1 when
// none (as FindTeacher, FindRoom and FindGroup, for a text view).
qint16 TeacherNamed(QStringView name);
qint16 RoomNamed(QStringView name);
qint16 GroupNamed(QStringView name);

// Calls f(entry) for every "|"-separated entry of `text` ("" gives one empty
// entry) until f returns true; true when it did.
template <class F>
bool AnyEntry(QStringView text, const F& f) {
  qsizetype start = 0;
  for (;;) {
    const qsizetype bar = text.indexOf(u'|', start);
    const qsizetype end = bar < 0 ? text.size() : bar;
    if (f(text.mid(start, end - start))) return true;
    if (bar < 0) return false;
    start = bar + 1;
  }
}

}  // namespace zu::rules
