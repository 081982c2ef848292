#include "operations/Periods.h"

#include "model/School.h"
#include "operations/WeekShape.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

// Cells of the periods both shapes have keep their index.
CellSource samePlace(const WeekShape& s, int existingPeriods) {
  return [s, existingPeriods](int f, int d, int w) {
    return f < existingPeriods ? (f * s.days + d) * s.weeks + w : -1;
  };
}

}  // namespace

qint16 AddPeriod(QString nameIn, qint16 flag, qint16 halfDay, qint16 lessonType) {
  const QString name = conv::Trim(nameIn);
  if (name.isEmpty()) return 0;
  qsizetype p = 0;
  while (p < M.Periods.size() && !M.Periods[p].名称.isEmpty()) ++p;

  const WeekShape from = CurrentWeekShape();
  WeekShape to = from;
  to.periods = int(p == M.Periods.size() ? M.Periods.size() + 1 : M.Periods.size());
  if (to.Cells() > 32767) return 0;

  if (p == M.Periods.size()) M.Periods.append(PeriodRecord{});
  PeriodRecord& r = M.Periods[p];
  r.名称 = name;
  r.连堂 = flag;
  r.类型 = halfDay;
  r.性质 = lessonType;

  // The new cells are empty; the school presets and lesson types of the last
  // period follow the period above it.
  const int last = to.periods - 1;
  ReshapeWeek(to, samePlace(from, from.periods), [&](int f, int d, int w) {
    if (f == last && last > 0) return ((f - 1) * from.days + d) * from.weeks + w;
    return f < from.periods ? (f * from.days + d) * from.weeks + w : -1;
  });
  return 0;
}

void RemoveLastPeriod() {
  if (M.日课时 <= 1) return;
  const WeekShape from = CurrentWeekShape();
  WeekShape to = from;
  to.periods = from.periods - 1;
  ReshapeWeek(to, samePlace(from, to.periods));
  if (M.Periods.size() > M.日课时) M.Periods.resize(M.日课时);
}

}  // namespace zu
