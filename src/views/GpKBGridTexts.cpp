/*
 * Turns the school's class timetables into texts for one room or one group. TargetOf resolves an
 * index to a Target once, and CellMatches then decides cell by cell whether a lesson belongs to
 * it. Gather runs that test over the classes for the grid, DetailText for one clicked slot. Cells
 * are numbered slot times weeks plus week, so the weeks of one slot lie side by side.
 */
#include "views/GpKBGridTexts.h"

#include "model/Lookups.h"
#include "model/School.h"

namespace zu::gpkb {
namespace {

// At least 1, because callers divide by it.
int weeks() { return M.周数 < 1 ? 1 : M.周数; }

bool teacherInGroup(const QString& teacher, const QString& group) {
  // 所属组 holds whole group names joined by bars, so a name that is only part of another does not
  // match.
  const TeacherRecord* t = At(M.Teachers, FindTeacher(teacher));
  return t && !t->所属组.isEmpty() && t->所属组.split(u'|').contains(group);
}

}  // namespace

Target TargetOf(qint16 Gpxz, qint16 GpNo) {
  Target t;
  if (Gpxz == 1) {
    if (const RoomRecord* r = At(M.Rooms, GpNo)) t = {1, r->名称, false};
  } else if (Gpxz == 0) {
    if (const GroupRecord* g = At(M.Groups, GpNo)) t = {0, g->名称, g->是否科目 != 0};
  }
  // An unnamed record is the empty placeholder: it would match every free cell.
  if (t.name.isEmpty()) t.kind = -1;
  return t;
}

bool CellMatches(const Target& t, const CellRecord& k) {
  if (t.kind == 1) return k.教室 == t.name;
  if (t.kind != 0) return false;
  if (t.subject) return k.课程 == t.name;
  // The whole text is tried before it is split, so a teacher whose own name contains a blank is
  // still found.
  if (teacherInGroup(k.教师, t.name)) return true;
  // A combined lesson names all its teachers, joined by blanks.
  if (!k.教师.contains(u' ')) return false;
  const QStringList names = k.教师.split(u' ', Qt::SkipEmptyParts);
  for (const QString& n : names)
    if (teacherInGroup(n, t.name)) return true;
  return false;
}

Gathered Gather(const Target& t) {
  // Both lists are indexed by cell, 0 to LastCell.
  const int size = qMax(0, M.LastCell + 1);
  Gathered g{QStringList(size), QStringList(size)};
  if (t.kind != 0 && t.kind != 1) return g;
  for (int cell = 0; cell < size; ++cell) {
    int n = 0;
    QString detail;
    for (const ClassRecord& c : M.Classes) {
      const CellRecord* k = At(c.课表, cell);
      if (!k || !CellMatches(t, *k)) continue;
      ++n;
      detail += c.年级名 + c.班名 + u' ' + k->课程 + u'/';
    }
    if (n > 0) g.count[cell] = QString::number(n);
    g.detail[cell] = detail;
  }
  return g;
}

QString Title(const Target& t) {
  return t.kind == 0 || t.kind == 1 ? t.name + QStringLiteral("的课表") : QString();
}

CellLabel MergedLabel(const Gathered& g, int slot) {
  const int w = weeks();
  const int b = slot * w;
  // With two weeks, counts "2" and "2" give the caption "2", while "2" and "" give the stars.
  for (int i = 1; i < w; ++i)
    if (g.count.value(b + i) != g.count.value(b))
      return {QStringLiteral("★★"), g.detail.value(b) + QStringLiteral("★★")};
  return {g.count.value(b), g.detail.value(b)};
}

int WeekCell(int slot, int week) {
  const int w = weeks();
  // With two weeks, slot 7 and week 2 give cell 15, and so does week 3.
  return slot * w + qBound(1, week, w) - 1;
}

QString DetailText(const Target& t, qint16 js) {
  const int w = weeks();
  // Rounds down to the slot's first week: with two weeks, cell 15 becomes 14.
  const int first = (js / w) * w;
  const QString crlf = QStringLiteral("\r\n");
  const PeriodRecord* p = At(M.Periods, PeriodOfCell(qint16(first)));
  QString s = M.日期名称.value(DayOfCell(qint16(first))) + (p ? p->名称 : QString()) + crlf;
  for (int week = 1; week <= w; ++week) {
    s += crlf + QStringLiteral("  第") + QString::number(week) + u'周' + crlf;
    const int cell = first + week - 1;
    for (int ban = 0; ban < M.Classes.size(); ++ban) {
      const ClassRecord& c = M.Classes[ban];
      const CellRecord* k = At(c.课表, cell);
      if (!k || !CellMatches(t, *k)) continue;
      s += QStringLiteral("    ") + c.年级名 + c.班名 + u' ' + k->课程 + QStringLiteral("    ") +
           k->教师 + QStringLiteral("    ") + PresetCourseOf(qint16(ban), qint16(cell)) + crlf;
    }
  }
  return s;
}

}  // namespace zu::gpkb
