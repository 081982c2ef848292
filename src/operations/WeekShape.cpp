/*
 * Resizes the week held in the shared model M and rewrites period settings, lesson types and
 * presets in place. An operation that changes the size passes ReshapeWeek the target shape and a
 * function giving the old cell for a new one; this becomes index tables that are run over the
 * per-cell and per-slot lists. The counts in M stay old until those lists are rebuilt, since the
 * old shape is read from them. Period and day names are remapped afterwards by the insert and
 * delete operations, with the same source function.
 */
#include "operations/WeekShape.h"

#include <cmath>

#include "model/Frontend.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/OperationHelpers.h"
#include "operations/SpecialCourses.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

constexpr int kMaxCells = 32767;  // indexes are 16-bit

// The mapping of one reshape: new cell index → old cell index (or -1), and
// new slot → old slot.
struct Remap {
  WeekShape from, to;
  QList<int> cell;    // per new cell
  QList<int> slot;    // per new slot
  QList<int> school;  // per new cell, for 预设课表 and 课性质
};

// Cells are numbered (period * days + day) * weeks + week, so the weeks of one slot lie side by
// side. A slot's source is read from week 0 alone: with 5 days and 2 weeks, old period 1, day 2 is
// cell 14, and 14 / 2 gives slot 7.
Remap makeRemap(const WeekShape& from, const WeekShape& to, const CellSource& source,
                const CellSource& schoolSource) {
  Remap r{from, to, QList<int>(to.Cells(), -1), QList<int>(to.Slots(), -1),
          QList<int>(to.Cells(), -1)};
  const int oldCells = from.Cells();
  // Cells outside the old shape become -1, which remapList treats as having no source.
  auto inRange = [&](int c) { return c >= 0 && c < oldCells ? c : -1; };
  for (int f = 0; f < to.periods; ++f)
    for (int d = 0; d < to.days; ++d)
      for (int w = 0; w < to.weeks; ++w) {
        const int n = (f * to.days + d) * to.weeks + w;
        r.cell[n] = inRange(source(f, d, w));
        r.school[n] = schoolSource ? inRange(schoolSource(f, d, w)) : r.cell[n];
        if (w == 0) r.slot[n / to.weeks] = r.cell[n] < 0 ? -1 : r.cell[n] / from.weeks;
      }
  return r;
}

// New list built from `old`: element i takes old[map[i]]; without a source
// the element at the same index stays, or `empty`.
template <class T>
QList<T> remapList(const QList<T>& old, const QList<int>& map, const T& empty) {
  QList<T> out;
  out.reserve(map.size());
  for (qsizetype i = 0; i < map.size(); ++i) {
    const int s = map[i];
    // The list may be shorter than the old shape implies, so the source is checked against its
    // real length too.
    if (s >= 0 && s < old.size())
      out.append(old[s]);
    else if (i < old.size())
      out.append(old[i]);
    else
      out.append(empty);
  }
  return out;
}

// A "|"-joined per-slot text; stays "" when it was, and becomes "" when
// every entry is empty.
QString remapSlotText(const QString& text, const QList<int>& slotMap) {
  // An empty text must not grow into a row of bare separators.
  if (text.isEmpty()) return text;
  const QStringList out = remapList(conv::Split(text, QStringLiteral("|")), slotMap, QString());
  for (const QString& e : out)
    if (!e.isEmpty()) return out.join(u'|');
  return QString();
}

// The bounds are inclusive: 5 days, 8 periods and 2 weeks give LastCell 79 and LastSlot 39; with
// no periods both are -1.
void setShape(const WeekShape& s) {
  M.上课天数 = qint16(s.days);
  M.日课时 = qint16(s.periods);
  M.周数 = qint16(s.weeks);
  M.LastCell = qint16(s.Cells() - 1);
  M.LastSlot = qint16(s.Slots() - 1);
}

// Names blank entries "第" & (index + 1) & unit.
void nameBlanks(QStringList& names, const QString& unit) {
  for (qsizetype i = 0; i < names.size(); ++i)
    if (conv::Trim(names[i]).isEmpty())
      names[i] = QStringLiteral("第") + QString::number(i + 1) + unit;
}

void nameBlankPeriods() {
  for (qsizetype i = 0; i < M.Periods.size(); ++i)
    if (conv::Trim(M.Periods[i].名称).isEmpty())
      M.Periods[i].名称 = QStringLiteral("第") + QString::number(i + 1) + QStringLiteral("节");
}

// Periods after a period insert or delete: new period f takes old period s.
void remapPeriods(int count, const std::function<int(int)>& sourcePeriod) {
  const QList<PeriodRecord> old = M.Periods;
  QList<int> map(count);
  for (int f = 0; f < count; ++f) map[f] = sourcePeriod(f);
  M.Periods = remapList(old, map, PeriodRecord{});
  nameBlankPeriods();
}

// Day names after a day insert or delete: exactly days + 1 entries.
void remapDayNames(int days, const std::function<int(int)>& sourceDay) {
  // The entry after the last day has no source, so it keeps the name at its index or is named as
  // blank: growing from 5 to 6 days with 6 old names leaves entry 6 empty, and it becomes 第7天.
  const QStringList old = M.日期名称;
  QList<int> map(days + 1, -1);
  for (int d = 0; d < days; ++d) map[d] = sourceDay(d);
  M.日期名称 = remapList(old, map, QString());
  nameBlanks(M.日期名称, QStringLiteral("天"));
}

}  // namespace

// Unset counts are raised to 1 day and 1 week, which keeps the division by weeks in makeRemap from
// meeting zero; periods may be 0.
WeekShape CurrentWeekShape() {
  return WeekShape{M.上课天数 > 0 ? M.上课天数 : 1, M.日课时 > 0 ? M.日课时 : 0,
                   M.周数 > 0 ? M.周数 : 1};
}

void ReshapeWeek(const WeekShape& to, const CellSource& source, const CellSource& schoolSource) {
  // An impossible shape is refused silently with nothing changed, so callers with further work to
  // do must test the size themselves.
  if (to.days < 1 || to.periods < 0 || to.weeks < 1 || to.Cells() > kMaxCells) return;
  const Remap r = makeRemap(CurrentWeekShape(), to, source, schoolSource);

  for (qsizetype b = 0; b < M.Classes.size(); ++b) {
    ClassRecord& c = M.Classes[b];
    CellRecord fresh;
    // Cells without any source still have to carry the index of their class.
    fresh.OwnerClass = qint16(b);
    c.课表 = remapList(c.课表, r.cell, fresh);
    for (ClassSubjectRecord& s : c.科目) s.特殊 = remapList(s.特殊, r.slot, qint16(0));
  }
  for (TeacherRecord& t : M.Teachers) {
    // Teachers use the same cell map as classes, so a booking and the class cell it belongs to
    // move to the same index. -1 marks a free cell.
    t.课表 = remapList(t.课表, r.cell, qint16(-1));
    t.大课 = remapList(t.大课, r.cell, qint16(0));
    t.特殊情况 = remapSlotText(t.特殊情况, r.slot);
  }
  for (RoomRecord& room : M.Rooms) room.特殊情况 = remapSlotText(room.特殊情况, r.slot);
  for (GroupRecord& g : M.Groups) {
    g.特殊情况 = remapSlotText(g.特殊情况, r.slot);
    g.Template.特殊 = remapList(g.Template.特殊, r.slot, qint16(0));
  }
  for (SpecialCourseRecord& sc : M.SpecialCourses) sc.课表 = remapList(sc.课表, r.slot, qint16(0));
  M.预设课表 = remapList(M.预设课表, r.school, QString());
  M.课性质 = remapList(M.课性质, r.school, qint16(0));

  // Only now may the counts change; the lists above were mapped from the old ones.
  setShape(to);
  ops::ForgetChanges();
}

void EnterMinimalMode() {
  if (M.极简 == 0) return;
  SetWeeksPerCycle(1);
  SetLessonTypes(QStringLiteral("正课"));
}

// Text that does not begin with 正课 is ignored, so index 0 is available as the fallback type.
// Settings are kept by position, not by name: reordering the types hands the old settings to other
// names.
void SetLessonTypes(QString text) {
  const QString t = conv::Trim(text);
  if (conv::Left(t, 2) != QStringLiteral("正课")) return;
  M.所有课性质 = t.split(u',');
  const qsizetype n = M.所有课性质.size();
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& s : c.科目) s.TypeSettings.resize(n);
  for (GroupRecord& g : M.Groups) g.Template.TypeSettings.resize(n);
  // With two types left, a cell of type 2 falls back to 0, while 0 and 1 stay.
  for (qint16& type : M.课性质)
    if (type > n - 1) type = 0;
}

void SetWeeksPerCycle(qint16 weeks) {
  const int old = M.周数 > 0 ? M.周数 : 1;
  if (weeks == M.周数 || weeks < 1) return;
  const WeekShape from = CurrentWeekShape();
  // Tested before the lesson counts are scaled, because a later refusal by ReshapeWeek would leave
  // them changed.
  if (from.days * from.periods * weeks > kMaxCells) return;

  const float ratio = float(weeks) / float(old);
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& s : c.科目)
      for (qsizetype l = 0; l < M.所有课性质.size() && l < s.TypeSettings.size(); ++l) {
        qint16& lessons = s.TypeSettings[l].课时;
        // Lessons count per cycle: 3 lessons in one week become 6 in two. A result that does not
        // convert keeps the old number.
        lessons = conv::ToInt16(double(float(lessons) * ratio)).value_or(lessons);
      }

  WeekShape to = from;
  to.weeks = weeks;
  // Added weeks copy week 0: going from 2 to 3 weeks, new week 2 takes old week 0.
  ReshapeWeek(to,
              [&](int f, int d, int w) { return (f * from.days + d) * old + (w < old ? w : 0); });

  // Courses of a week that no longer exists go before the rest is re-applied.
  const qsizetype courses = M.SpecialCourses.size();
  // Runs backwards so that a removal does not shift entries still to be visited. Courses held
  // every week have -1 and stay.
  for (qsizetype i = M.SpecialCourses.size() - 1; i >= 0; --i)
    if (M.SpecialCourses[i].周 >= weeks) M.SpecialCourses.removeAt(i);
  const bool coursesRemoved = M.SpecialCourses.size() != courses;
  // The list keeps one blank record, which AddSpecialCourse fills first.
  if (M.SpecialCourses.isEmpty()) {
    SpecialCourseRecord empty;
    empty.教师 = {QString()};
    empty.班级 = {QString()};
    empty.课表 = QList<qint16>(M.LastSlot + 1, 0);
    M.SpecialCourses.append(empty);
  }
  // Needs the new week count and LastSlot, hence after the reshape.
  ApplySpecialCourses();
  if (coursesRemoved) NoticeRenumbered();
}

// Entries 1 to 5 are read: name, 连堂, part of day, start and end. Entry 0 is not used.
void SetPeriodFromText(qint16 period, QString text) {
  PeriodRecord* p = At(M.Periods, period);
  if (!p) return;
  QStringList parts = text.split(u'|');
  while (parts.size() < 7) parts.append(QString());
  p->名称 = parts[1];
  p->连堂 = conv::Flag(conv::ToBool(parts[2]).value_or(false));
  // 下午课 marks this period and all later ones; anything else clears this one and all earlier ones,
  // so an ordered morning-afternoon split stays ordered.
  if (parts[3] == QStringLiteral("下午课")) {
    for (qsizetype i = period; i < M.Periods.size(); ++i) M.Periods[i].类型 = 1;
  } else {
    for (qsizetype i = 0; i <= period; ++i) M.Periods[i].类型 = 0;
  }
  // A box that gave no time ("8:", ":") keeps the old one.
  if (const auto start = conv::ToInt16(parts[4])) p->上课时间 = *start;
  if (const auto end = conv::ToInt16(parts[5])) p->下课时间 = *end;
}

void SetSchoolPresetFromText(QString text) {
  QStringList parts = (text + QStringLiteral("||")).split(u'|');
  // Missing entries are filled with empty ones and surplus entries cut, giving exactly one per
  // cell.
  parts.resize(M.LastCell + 1 > 0 ? M.LastCell + 1 : 0);
  // Undo would meet presets it does not know.
  if (parts != M.预设课表) ops::ForgetChanges();
  M.预设课表 = parts;
}

void InsertPeriod(qint16& position) {
  if (position < 0) position = 0;
  const int p = position;
  const WeekShape from = CurrentWeekShape();
  WeekShape to = from;
  to.periods = from.periods + 1;
  // Without this test a refused reshape would still lengthen the period list below.
  if (to.Cells() > kMaxCells) return;
  // The new period follows its original: for p = 1, new periods 0, 1, 2, 3 take old 0, 1, 1, 2.
  // The copy includes name and times.
  auto sourcePeriod = [p](int f) { return f > p ? f - 1 : f; };
  ReshapeWeek(
      to, [&](int f, int d, int w) { return (sourcePeriod(f) * from.days + d) * from.weeks + w; });
  remapPeriods(to.periods, sourcePeriod);
}

void InsertDay(qint16& position) {
  if (position < 0) position = 0;
  const int p = position;
  const WeekShape from = CurrentWeekShape();
  WeekShape to = from;
  to.days = from.days + 1;
  if (to.Cells() > kMaxCells) return;
  auto sourceDay = [p](int d) { return d > p ? d - 1 : d; };
  ReshapeWeek(to,
              [&](int f, int d, int w) { return (f * from.days + sourceDay(d)) * from.weeks + w; });
  remapDayNames(to.days, sourceDay);
}

void DeletePeriod(qint16& position) {
  if (M.日课时 <= 2) {
    UI().MessageBox(QStringLiteral("至少要有2节课"), MsgButtons::Ok);
    return;
  }
  const int p = position;
  const WeekShape from = CurrentWeekShape();
  WeekShape to = from;
  to.periods = from.periods - 1;
  // For p = 1 of four periods, new 0, 1, 2 take old 0, 2, 3.
  auto sourcePeriod = [p](int f) { return f >= p ? f + 1 : f; };
  ReshapeWeek(
      to, [&](int f, int d, int w) { return (sourcePeriod(f) * from.days + d) * from.weeks + w; });
  remapPeriods(to.periods, sourcePeriod);
}

void DeleteDay(qint16& position) {
  if (M.上课天数 <= 2) {
    UI().MessageBox(QStringLiteral("至少要排两天的课"), MsgButtons::Ok);
    return;
  }
  const int p = position;
  const WeekShape from = CurrentWeekShape();
  WeekShape to = from;
  to.days = from.days - 1;
  auto sourceDay = [p](int d) { return d >= p ? d + 1 : d; };
  ReshapeWeek(to,
              [&](int f, int d, int w) { return (f * from.days + sourceDay(d)) * from.weeks + w; });
  remapDayNames(to.days, sourceDay);
}

}  // namespace zu
