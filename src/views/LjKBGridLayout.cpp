/*
 * Works out which classes and days fill the columns of the master timetable and what text each
 * cell carries. ListedClasses yields class indices, VisibleColumns spreads them over the days from
 * a scroll offset, and CellOf numbers the cells whose text CellText looks up. The global school M
 * is read afresh on each call and nothing is kept here, so results must be asked for again once
 * classes, days or weeks change.
 */
#include "views/LjKBGridLayout.h"

#include "model/Lookups.h"
#include "model/School.h"

namespace zu::ljkb {

QList<qint16> ListedClasses(qint16 lj) {
  QList<qint16> out;
  auto addGrade = [&out](const QString& grade) {
    for (qsizetype c = 0; c < M.Classes.size(); ++c)
      if (M.Classes[c].年级名 == grade && !M.Classes[c].班名.isEmpty()) out << qint16(c);
  };
  if (lj < 0) {
    for (const GradeRecord& g : M.Grades)
      if (!g.名称.isEmpty()) addGrade(g.名称);
  } else if (const GradeRecord* g = At(M.Grades, lj)) {
    if (!g->名称.isEmpty()) addGrade(g->名称);
  }
  return out;
}

int L1(bool wholeSchool) { return wholeSchool ? kT0 + kRowHeight : kT0; }

int LaidOutColumns(int width) {
  int n = 0;
  while (kColumnX + kColumnWidth * (n + 1) <= width) ++n;
  return n;
}

int WeekColumns(int classCount) { return qMax<int>(0, M.上课天数) * classCount; }

QList<ColumnView> VisibleColumns(const QList<qint16>& classes, int StartL, int columns,
                                 bool wholeSchool) {
  QList<ColumnView> out(columns);
  const int n = int(classes.size());
  // Without a listed class there is nothing to show (and nothing to divide by).
  if (n == 0) return out;
  const int l1 = L1(wholeSchool), l2 = L2(wholeSchool);
  QString prevDay, prevGrade;
  auto nameOfDay = [](int d) { return M.日期名称.value(d); };
  // Starts from the column just left of the view, so a day already begun there is not announced
  // again. With 3 classes and StartL 4, the hidden column 3 is day 1, and so is column 4: showDay
  // stays false.
  if (StartL > 0) {
    const int a = StartL - 1;
    prevDay = nameOfDay(a / n);
    prevGrade = M.Classes[classes[a % n]].年级名;
  }
  for (int i = 0; i < columns; ++i) {
    const int a = i + StartL;
    const int d = a / n;
    // Columns past the last day keep their default, unfilled view.
    if (d >= M.上课天数) break;
    ColumnView& v = out[i];
    const ClassRecord& c = M.Classes[classes[a % n]];
    v.filled = true;
    v.day = qint16(d);
    v.Ban = classes[a % n];
    v.dayName = nameOfDay(d);
    v.gradeName = c.年级名;
    v.className = c.班名;
    const bool newDay = v.dayName != prevDay;
    const bool newGrade = v.gradeName != prevGrade;
    v.showDay = newDay;
    v.showGrade = wholeSchool && (newDay || newGrade);
    // The line rises as far as the header it separates. For the whole school that is 480 for a new
    // day, 840 for a new grade and 1200 between classes.
    v.lineTop = newDay ? kT0 : newGrade ? l1 : l2;
    prevDay = v.dayName;
    prevGrade = v.gradeName;
  }
  return out;
}

qint16 CellOf(int period, int day, int week) {
  // Weeks of one slot lie next to each other. With 5 days and 2 weeks, period 1, day 2, week 1
  // gives (5 + 2) * 2 + 1 = 15.
  return qint16((period * M.上课天数 + day) * M.周数 + week);
}

namespace {

QString field(qint16 ban, qint16 cell, qint16 mode) {
  // The preset course does not come from the lesson record, so it is fetched before that lookup
  // can return empty. The class index must already be valid; CellText checks it.
  if (mode == kPreset) return PresetCourseOf(ban, cell);
  const CellRecord* k = At(M.Classes[ban].课表, cell);
  if (!k) return QString();
  switch (mode) {
    case kTeacher:
      return k->教师;
    case kRoom:
      return k->教室;
    case kSubjectTeacher:
      return k->课程.left(1) + u' ' + k->教师.left(1);
    default:
      return k->课程;
  }
}

}  // namespace

QString CellText(qint16 ban, qint16 cell0, qint16 mode, qint16 WeekShown) {
  if (!At(M.Classes, ban)) return QString();
  if (WeekShown > 0) return field(ban, qint16(cell0 + WeekShown - 1), mode);
  const QString first = field(ban, cell0, mode);
  // Folding does not apply to this mode: week 0 stands for the slot.
  if (mode == kSubjectTeacher) return first;
  QStringList parts{first};
  bool same = true;
  for (int w = 1; w < M.周数; ++w) {
    parts << field(ban, qint16(cell0 + w), mode);
    same = same && parts.last() == first;
  }
  if (same) return first;
  // Weeks that differ shrink to their first characters, so 语文 and 数学 become 语|数. A week without
  // text still keeps its place between the bars.
  for (QString& p : parts) p = p.left(1);
  return parts.join(u'|');
}

}  // namespace zu::ljkb
