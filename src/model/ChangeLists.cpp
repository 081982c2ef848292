/*
 * Compares the present timetable with the snapshot lists in M and writes the differing slots to
 * GridBuffer. Each public function finds the snapshot record by name, then gives fillRows two
 * functions that turn a cell into text, one for each side. The result is the number of rows. With
 * 0 the buffer stays at the 1 by 1 size set at the start, so callers must go by the count.
 */
#include "model/ChangeLists.h"

#include <functional>

#include "model/Lookups.h"
#include "model/School.h"

namespace zu {
namespace {

struct Row {
  QString slot, before, after;
};

QString slotText(qint16 cell) {
  const QString* day = At(M.日期名称, DayOfCell(cell));
  const PeriodRecord* period = At(M.Periods, PeriodOfCell(cell));
  return (day ? *day : QString()) + (period ? period->名称 : QString());
}

// Walks the slots in order and collects the rows; `before`/`after` give the
// compared values of one cell.
qint16 fillRows(const std::function<QString(qint16)>& before,
                const std::function<QString(qint16)>& after) {
  // Each slot takes w neighbouring cells, one per week; with w = 2 the slot at t = 6 covers cells
  // 6 and 7. At least 1, or the loop would not advance.
  const qint16 w = M.周数 > 0 ? M.周数 : qint16(1);
  QList<Row> rows;
  for (int t = 0; t <= M.LastCell; t += w) {
    QStringList olds, news;
    bool changed = false, uniform = true;
    for (int k = 0; k < w; ++k) {
      olds.append(before(qint16(t + k)));
      news.append(after(qint16(t + k)));
      changed = changed || olds[k] != news[k];
      uniform = uniform && olds[k] == olds[0] && news[k] == news[0];
    }
    if (!changed) continue;
    const QString slot = slotText(qint16(t));
    // Same change in all weeks, one row. Otherwise each week gets a row, even an unchanged one: A,
    // A becoming B, A gives A to B for week 1 and A to A for week 2.
    if (uniform) {
      rows.append({slot, olds[0], news[0]});
    } else {
      for (int k = 0; k < w; ++k)
        rows.append({slot + QStringLiteral(" 第") + QString::number(k + 1) + QStringLiteral("周"),
                     olds[k], news[k]});
    }
  }
  if (rows.isEmpty()) return 0;
  M.GridBuffer.Resize(int(rows.size()), 3);
  for (int i = 0; i < rows.size(); ++i) {
    M.GridBuffer(i, 0) = rows[i].slot;
    M.GridBuffer(i, 1) = rows[i].before;
    M.GridBuffer(i, 2) = rows[i].after;
  }
  return qint16(rows.size());
}

QString courseAt(const ClassRecord& c, qint16 cell) {
  const CellRecord* k = At(c.课表, cell);
  return k ? k->课程 : QString();
}

// "年级名班名 课程" of the class the occupancy names, from `classes`.
QString occupancyText(const TeacherRecord& t, qint16 cell, const QList<ClassRecord>& classes) {
  const qint16* ban = At(t.课表, cell);
  // A negative entry means the teacher is free in this cell.
  if (!ban || *ban < 0) return QString();
  const qint16* big = At(t.大课, cell);
  if (big && *big == 1) {
    // A combined-course index: name the course instead of a class.
    const SpecialCourseRecord* sc = At(M.SpecialCourses, *ban);
    return sc ? sc->课程 : QString();
  }
  const ClassRecord* c = At(classes, *ban);
  if (!c) return QString();
  return c->年级名 + c->班名 + u' ' + courseAt(*c, cell);
}

}  // namespace

qint16 ClassChangeList(qint16 ban) {
  M.GridBuffer.Resize(1, 1);
  const ClassRecord* now = At(M.Classes, ban);
  if (!now) return 0;
  const ClassRecord* was = nullptr;
  // Matched by grade and class name, not by index, since positions may differ between the two
  // lists. A class without a counterpart reports no changes.
  for (const ClassRecord& s : M.ClassSnapshot)
    if (s.年级名 == now->年级名 && s.班名 == now->班名) {
      was = &s;
      break;
    }
  if (!was) return 0;
  return fillRows([&](qint16 cell) { return courseAt(*was, cell); },
                  [&](qint16 cell) { return courseAt(*now, cell); });
}

qint16 TeacherChangeList(qint16 tea) {
  M.GridBuffer.Resize(1, 1);
  const TeacherRecord* now = At(M.Teachers, tea);
  if (!now) return 0;
  const TeacherRecord* was = nullptr;
  for (const TeacherRecord& s : M.TeacherSnapshot)
    if (s.姓名 == now->姓名) {
      was = &s;
      break;
    }
  if (!was) return 0;
  // Occupancy holds class indexes, so the old side must be read against the class snapshot and the
  // new side against the present classes.
  return fillRows([&](qint16 cell) { return occupancyText(*was, cell, M.ClassSnapshot); },
                  [&](qint16 cell) { return occupancyText(*now, cell, M.Classes); });
}

}  // namespace zu
