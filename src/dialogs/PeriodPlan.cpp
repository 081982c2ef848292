/*
 * Edits the daily periods on a private copy and writes it back in one go. PeriodPlan::Load copies
 * the periods, presets and types together with a PlanBasis, and the editing methods change only
 * that copy. ApplyPeriodPlan refuses a copy whose basis no longer matches, asks its questions, and
 * only then drops lessons, moves the stored data and rewrites the periods. Presets and types are
 * flat lists indexed by row * days + day, so adding or removing a row must change them in step
 * with the rows.
 */
#include "dialogs/PeriodPlan.h"

#include "dialogs/SetKeJs.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/OperationHelpers.h"
#include "operations/Presets.h"
#include "operations/WeekShape.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"

namespace zu {

// Taken at load and again at apply; a difference between the two means the school changed in
// between.
PlanBasis PlanBasis::Now() {
  return {SchoolSerial(), M.Periods, M.上课天数, M.日课时, M.周数, M.预设课表, M.课性质};
}

PeriodPlan PeriodPlan::Load() {
  PeriodPlan p;
  p.basis = PlanBasis::Now();
  p.days = M.上课天数 > 0 ? M.上课天数 : 1;
  p.periods = M.日课时;
  const int weeks = M.周数 > 0 ? M.周数 : 1;
  for (int i = 0; i < M.Periods.size(); ++i) {
    const PeriodRecord& r = M.Periods[i];
    p.rows.append({r.名称, QString::number(r.上课时间), QString::number(r.下课时间), false, i});
    // Sections are stored as a flag that changes value where a new one starts, so a change between
    // neighbours becomes a gap after the earlier row.
    if (i > 0 && r.连堂 != M.Periods[i - 1].连堂) p.rows[i - 1].separatorAfter = true;
    if (r.类型 == 0) p.lastMorning = i;
  }
  const int slotCount = int(p.rows.size()) * p.days;
  for (int s = 0; s < slotCount; ++s) {
    // The plan holds one value per slot, read from the slot's first week: with 2 weeks, slot 3
    // reads cell 6. Applying writes that value to every week.
    const int c = s * weeks;
    p.presets.append(c < M.预设课表.size() ? M.预设课表[c] : QString());
    p.types.append(c < M.课性质.size() ? M.课性质[c] : qint16(0));
  }
  return p;
}

// The top of a row is the sum of the heights above it: with a separator after row 0 only, row 2
// starts at 460 + 360 = 820. A row past the end gives the top of the last row.
int PeriodPlan::Offset(int row) const {
  int y = 0;
  for (int i = 1; i <= row && i < rows.size(); ++i) y += rows[i - 1].separatorAfter ? 460 : 360;
  return y;
}

// Turns gaps back into alternating flags, -1 and 0, starting with -1. The change from morning to
// afternoon also starts a section, and a separator at that same place flips only once. Four rows
// with lastMorning 1 and no separators give -1, -1, 0, 0.
QList<qint16> PeriodPlan::SectionFlags() const {
  QList<qint16> flags;
  for (int i = 0; i < rows.size(); ++i) {
    if (i == 0) {
      flags.append(-1);
      continue;
    }
    const bool halfChange = (i - 1 <= lastMorning) != (i <= lastMorning);
    const bool flip = rows[i - 1].separatorAfter || halfChange;
    flags.append(flip ? qint16(flags[i - 1] == 0 ? -1 : 0) : flags[i - 1]);
  }
  return flags;
}

void PeriodPlan::AddRow(int row) {
  if (row < 0 || row >= rows.size()) return;
  PlanRow copy = rows[row];
  // The copy has no stored period behind it, so applying the plan gives it no lessons.
  copy.source = -1;
  // The copy inherited the separator, so the gap now follows the new row instead of splitting the
  // pair.
  rows[row].separatorAfter = false;
  rows.insert(row + 1, copy);
  const int at = (row + 1) * days;
  for (int d = 0; d < days; ++d) {
    // The new cells go in after the source row's cells, so the indexes read here do not shift
    // during the loop.
    presets.insert(at + d, presets.value(row * days + d));
    types.insert(at + d, types.value(row * days + d));
  }
}

void PeriodPlan::DeleteRow(int row) {
  if (rows.size() <= 1 || row < 0 || row >= rows.size()) return;
  // The gap above the removed row stays.
  rows.removeAt(row);
  presets.remove(row * days, days);
  types.remove(row * days, days);
}

void PeriodPlan::InsertSeparator(int row) {
  if (row >= 0 && row + 1 < rows.size()) rows[row].separatorAfter = true;
}

void PeriodPlan::DeleteSeparator(int row) {
  if (row >= 0 && row + 1 < rows.size()) rows[row].separatorAfter = false;
}

// The morning is one run of rows from the top, so this can only extend it: with lastMorning 3, row
// 5 makes row 4 morning too, while row 2 changes nothing.
void PeriodPlan::SetMorning(int row) {
  if (row >= lastMorning) lastMorning = row;
}

// The counterpart cuts the morning short: with lastMorning 3, row 2 turns rows 2 and 3 into
// afternoon. Row 0 gives -1, a day without a morning.
void PeriodPlan::SetAfternoon(int row) {
  if (lastMorning >= row) lastMorning = row - 1;
}

namespace {
// Any text counts as set, so a preset other than "自动" is blanked by the first toggle and becomes
// "自动" on the second.
QString toggled(const QString& preset) {
  return preset.isEmpty() ? QStringLiteral("自动") : QString();
}
}  // namespace

void PeriodPlan::ToggleCell(int slot) {
  if (slot >= 0 && slot < presets.size()) presets[slot] = toggled(presets[slot]);
}

// The first day decides for the whole row, so a mixed row becomes uniform. Days beyond shownDays
// keep their presets.
void PeriodPlan::ToggleRow(int row, int shownDays) {
  if (row < 0 || row >= rows.size()) return;
  const QString v = toggled(presets.value(row * days));
  for (int d = 0; d < shownDays && d < days; ++d) presets[row * days + d] = v;
}

// The first row decides for the whole day, in the same way.
void PeriodPlan::ToggleDay(int day) {
  if (day < 0 || day >= days || rows.isEmpty()) return;
  const QString v = toggled(presets.value(day));
  for (int i = 0; i < rows.size(); ++i) presets[i * days + day] = v;
}

void PeriodPlan::SetType(int row, int day, qint16 type) {
  if (row < 0 || row >= rows.size()) return;
  if (day >= 0) {
    if (day < days) types[row * days + day] = type;
    return;
  }
  // A negative day means the whole row, up to seven days.
  for (int d = 0; d < days && d < 7; ++d) types[row * days + d] = type;
}

// The leading "|" puts the name in field 1, the half-day in field 3 and the times in fields 4 and
// 5, where ApplyJsStr reads them.
QString PeriodPlan::JsStrOf(int row) const {
  const PlanRow& r = rows[row];
  return u'|' + r.name + QStringLiteral("|True|") +
         (row > lastMorning ? QStringLiteral("下午课") : QStringLiteral("上午课")) + u'|' +
         r.start + u'|' + r.end;
}

void PeriodPlan::ApplyJsStr(int row, const QString& jsStr) {
  if (row < 0 || row >= rows.size()) return;
  const QStringList f = SplitJsStr(jsStr);
  if (f[3] == QStringLiteral("上午课"))
    SetMorning(row);
  else if (f[3] == QStringLiteral("下午课"))
    SetAfternoon(row);
  PlanRow& r = rows[row];
  r.name = f[1];
  // A time that does not convert to a 16-bit number leaves the old one in place.
  if (conv::ToInt16(f[4])) r.start = conv::Trim(f[4]);
  if (conv::ToInt16(f[5])) r.end = conv::Trim(f[5]);
}

namespace {

// Moves every per-cell and per-slot array so that each row's period keeps
// its lessons; new rows start empty.
void movePeriods(const PeriodPlan& plan) {
  const WeekShape from = CurrentWeekShape();
  const int old = plan.periods;
  // Unchanged row order needs no move, even if names, times or presets were edited.
  bool identity = plan.rows.size() == old;
  for (int i = 0; identity && i < plan.rows.size(); ++i) identity = plan.rows[i].source == i;
  if (identity) return;
  // One blank period at the end first, the source of every new row.
  WeekShape blank = from;
  blank.periods = old + 1;
  const int oldCells = from.Cells();
  ReshapeWeek(blank, [&](int f, int d, int w) {
    const int n = (f * from.days + d) * from.weeks + w;
    return n < oldCells ? n : -1;
  });
  WeekShape to = from;
  to.periods = int(plan.rows.size());
  ReshapeWeek(to, [&](int f, int d, int w) {
    const int s = plan.rows[f].source;
    // New rows read from the blank period appended above, whose index is old. With 5 days and 1
    // week, source 2 on day 3 reads cell 13.
    const int p = s >= 0 && s < old ? s : old;
    return (p * from.days + d) * from.weeks + w;
  });
  // Halves of a double that no longer stand in neighbouring periods are
  // lessons of their own.
  const int stride = to.days * to.weeks;
  for (ClassRecord& c : M.Classes) {
    QList<CellRecord>& cells = c.课表;
    auto pairs = [&](qsizetype first) {
      // The same day and week one period later: with 5 days and 2 weeks, 10 cells further on.
      const qsizetype second = first + stride;
      return second < cells.size() && cells[first].连堂 == 1 && cells[second].连堂 == 2 &&
             cells[first].课程 == cells[second].课程;
    };
    for (qsizetype i = 0; i < cells.size(); ++i) {
      if (cells[i].连堂 == 1 && !pairs(i)) cells[i].连堂 = 0;
      // Clearing an unmatched first half cannot hide its second half, which is tested for itself
      // when the loop reaches it.
      if (cells[i].连堂 == 2 && (i < stride || !pairs(i - stride))) cells[i].连堂 = 0;
    }
  }
}

// A lesson that would stand, once the plan is applied, in a cell whose
// school-wide preset is blank: the check after every open drops it.
struct BlankedLesson {
  qint16 ban, cell;  // the cell as it stands now
  int slot;          // its slot in the plan
};

QList<BlankedLesson> lessonsInBlankSlots(const PeriodPlan& plan) {
  QList<BlankedLesson> out;
  const int weeks = M.周数 > 0 ? M.周数 : 1;
  for (qsizetype b = 0; b < M.Classes.size(); ++b) {
    const ClassRecord& c = M.Classes[b];
    // Classes with presets of their own keep them; combined lessons are
    // derived from their courses.
    if (c.班名.isEmpty() || c.默认预设课表 == -1) continue;
    for (int f = 0; f < plan.rows.size(); ++f) {
      const int source = plan.rows[f].source;
      if (source < 0 || source >= plan.periods) continue;
      for (int d = 0; d < plan.days; ++d) {
        const int slot = f * plan.days + d;
        if (slot >= plan.presets.size() || !plan.presets[slot].isEmpty()) continue;
        for (int w = 0; w < weeks; ++w) {
          // The cell uses the row's old period and the slot its new row. With 5 days and 2 weeks,
          // period 3 moved to row 4 on day 1 gives cell 33 for the second week, but slot 21.
          const int cell = (source * plan.days + d) * weeks + w;
          const CellRecord* k = At(c.课表, cell);
          if (k && k->特殊 == 0 && !k->课程.isEmpty()) out.append({qint16(b), qint16(cell), slot});
        }
      }
    }
  }
  return out;
}

QString blankedLessonsText(const PeriodPlan& plan, const QList<BlankedLesson>& lessons) {
  constexpr int kShown = 12;
  const int weeks = M.周数 > 0 ? M.周数 : 1;
  QStringList lines;
  for (const BlankedLesson& l : lessons) {
    // The list stops after 12 lessons and a line with the total follows: 13 lessons show 12 lines
    // and the total, exactly 12 show no total.
    if (lines.size() == kShown) {
      lines << QStringLiteral("……共%1节课").arg(lessons.size());
      break;
    }
    const ClassRecord& c = M.Classes[l.ban];
    // Day and period name come from the slot in the plan, while the week and course come from the
    // present cell, so this must run before lessons move.
    QString line = c.年级名 + c.班名 + u' ' + M.日期名称.value(l.slot % plan.days) + u' ' +
                   plan.rows[l.slot / plan.days].name;
    if (weeks > 1) line += QStringLiteral(" 第%1周").arg(l.cell % weeks + 1);
    lines << line + u' ' + c.课表[l.cell].课程;
  }
  return QStringLiteral(
             "下列课程所在的节次将设为空白，空白的节次不能排课，这些课将从课表中清除：\n") +
         lines.join(u'\n') + QStringLiteral("\n是否继续？");
}

}  // namespace

ApplyResult ApplyPeriodPlan(const PeriodPlan& plan) {
  // Rows keep the periods they came from by index: any change elsewhere
  // (periods moved, renamed, presets, another school, even of the same
  // plan) voids the copy.
  const bool resized = M.上课天数 != plan.days || M.日课时 != plan.periods;
  if (resized || !(plan.basis == PlanBasis::Now())) {
    UI().MessageBox(resized ? QStringLiteral("作息时间窗口打开以后，每周的上课天数或每天的节数已经"
                                             "改变，请关闭本窗口后重新打开。")
                            : QStringLiteral("作息时间窗口打开以后，作息时间已经在别处改变，"
                                             "刚才的修改没有保存。"),
                    MsgButtons::Ok, MsgIcon::Exclamation);
    return ApplyResult::Refused;
  }
  const int n = int(plan.rows.size());
  bool clear = false;
  if (n != M.日课时) {
    const MsgAnswer a = UI().MessageBox(
        QStringLiteral("课时节数有变，强建建议您清空现有课表后继续，是否清空现有课表？"),
        MsgButtons::YesNoCancel, MsgIcon::Question);
    if (a == MsgAnswer::Cancel) return ApplyResult::Cancelled;
    // Answering no goes on with the lessons kept, and they move with their periods; only cancel
    // stops here.
    clear = a == MsgAnswer::Yes;
  }
  // When the whole timetable is to be cleared, there is no need to ask about single lessons.
  const QList<BlankedLesson> blanked = clear ? QList<BlankedLesson>() : lessonsInBlankSlots(plan);
  if (!blanked.isEmpty() && UI().MessageBox(blankedLessonsText(plan, blanked), MsgButtons::YesNo,
                                            MsgIcon::Question) != MsgAnswer::Yes)
    return ApplyResult::Cancelled;
  // These are cell indexes of the old layout, so the lessons must be cleared before movePeriods
  // shifts them.
  for (const BlankedLesson& l : blanked) ClearLesson(l.ban, l.cell, -1, -1, 0);
  // Copied before the move, because reshaping the week can change the presets as well.
  const QStringList presetsBefore = M.预设课表;
  movePeriods(plan);

  const QList<qint16> flags = plan.SectionFlags();
  QList<PeriodRecord> periods;
  const qint16 typeCount = qint16(M.所有课性质.size());
  auto typeOf = [&](int s) {
    const qint16 t = plan.types.value(s);
    // A type outside the current list falls back to 0, as does a slot the plan has no value for.
    return t >= 0 && t < typeCount ? t : qint16(0);
  };
  for (int i = 0; i < n; ++i) {
    PeriodRecord r;
    r.名称 = plan.rows[i].name;
    r.上课时间 = conv::Int32OfText(conv::Trim(plan.rows[i].start));
    r.下课时间 = conv::Int32OfText(conv::Trim(plan.rows[i].end));
    r.类型 = i <= plan.lastMorning ? 0 : 1;
    // The period takes the type of its first day; the single days keep theirs in the per-cell list
    // below.
    r.性质 = typeOf(i * plan.days);
    r.连堂 = flags[i];
    periods.append(r);
  }
  M.Periods = periods;
  M.日课时 = qint16(n);
  // Both are last indexes, not counts: 5 days of 8 periods over 2 weeks give slot 39 and cell 79,
  // hence the + 1 when resizing.
  M.LastSlot = qint16(M.上课天数 * M.日课时 - 1);
  M.LastCell = qint16((M.LastSlot + 1) * (M.周数 > 0 ? M.周数 : 1) - 1);

  const int weeks = M.周数 > 0 ? M.周数 : 1;
  M.预设课表.resize(M.LastCell + 1);
  M.课性质.resize(M.LastCell + 1);
  for (int s = 0; s < plan.presets.size() && s <= M.LastSlot; ++s)
    for (int w = 0; w < weeks; ++w) {
      M.预设课表[s * weeks + w] = plan.presets[s];
      M.课性质[s * weeks + w] = typeOf(s);
    }
  // Clearing waits until the periods and the last indexes describe the new week.
  if (clear) ClearTimetable();
  // Undo would put lessons back where the plan leaves no lesson position.
  if (!blanked.isEmpty() || M.预设课表 != presetsBefore) ops::ForgetChanges();
  return ApplyResult::Applied;
}

}  // namespace zu
