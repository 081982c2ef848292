/*
 * Works out the hint for a hovered timetable cell by asking the placement rules, which leave their
 * reason in the shared `M.VerdictText`. A dragged course is tested once against the cell;
 * otherwise the pressed and hovered lessons are tested both ways. CellHintText wraps this so that
 * an exception ends as an empty hint.
 */
#include "mainwindow/CellHint.h"

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonOps.h"

namespace zu {
namespace {

QString Hint(qint16 ban, qint16 slot, qint16 week, qint16 km) {
  const ClassRecord* c = At(M.Classes, ban);
  if (ban < 0 || !c) return QString();
  const qint32 W = M.周数;
  const bool allWeeks = week < 0;
  // A slot's weeks lie side by side: with 2 weeks, slot 5 week 1 is cell 11, and a test of all
  // weeks starts from cell 10.
  const qint32 h = allWeeks ? qint32(slot) * W : qint32(slot) * W + week;
  const qint32 pr = allWeeks ? qint32(M.SelectedSlot) * W : qint32(M.SelectedSlot) * W + week;
  const qint32 last = qint32(c->课表.size()) - 1;
  if (slot < 0 || h < 0 || h > last || h > M.LastCell) return QString();
  qint16 H = qint16(h);
  qint16 mode = -1, level = -1;
  auto test = [&](qint16 cell, qint16 course, qint16 partner) {
    return allWeeks ? CanPlaceAllWeeks(ban, cell, course, partner, mode, level)
                    : CanPlaceLesson(ban, cell, course, partner, mode, level);
  };
  if (km >= 0) {
    if (km >= c->科目.size()) return QString();
    if (test(H, km, -99) == 0) return QStringLiteral("可以换课。");
    return QStringLiteral("不能排课，原因是 ") + M.VerdictText;
  }
  if (M.SelectedSlot < 0 || pr < 0 || pr > last || pr > M.LastCell) return QString();
  qint16 P = qint16(pr);
  const QString a = c->课表[P].课程, b = c->课表[H].课程;
  const qint16 kmA = FindClassSubject(ban, a), kmB = FindClassSubject(ban, b);
  const qint16 r1 = test(H, kmA, P);
  // Copied before the second test, which reports through the same field.
  const QString reason1 = M.VerdictText;
  const qint16 r2 = test(P, kmB, H);
  const QString reason2 = M.VerdictText;
  if (r1 == 0 && r2 == 0) return QStringLiteral("可以换课。");
  const QString an = a.isEmpty() ? QStringLiteral("空课") : a;
  const QString bn = b.isEmpty() ? QStringLiteral("空课") : b;
  return QStringLiteral("不能换课，原因是 ") + an + QStringLiteral("→") + bn + u':' + reason1 +
         QStringLiteral("  ") + bn + QStringLiteral("→") + an + u':' + reason2;
}

}  // namespace

QString CellHintText(qint16 ban, qint16 slot, qint16 week, qint16 km) {
  try {
    return Hint(ban, slot, week, km);
  } catch (...) {
    return QString();
  }
}

}  // namespace zu
