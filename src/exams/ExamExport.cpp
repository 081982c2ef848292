/*
 * Turns an exam plan into a workbook with one timetable block per room and one per pool teacher.
 * Both sheets go through the same block writer, which asks a callback for the text of each slot,
 * so they share one grid cut off after the last period and day in use. The teacher sheet first
 * turns the room lists into an index from slot and name to rooms, which spares a search of all
 * rooms for each cell.
 */
#include "exams/ExamExport.h"

#include <QHash>
#include <array>

#include "exams/ExamResult.h"
#include "platform/WorkbookHandOver.h"

namespace zu {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool holdsExam(const ExamPlan& plan, int period, int day) {
  // Slots are numbered period first, then day, the same numbering writeBlock passes to its
  // callback. The plan may hold fewer slots than the full grid, hence the size check.
  const int i = period + kExamPeriods * day;
  if (i >= plan.堂.size()) return false;
  for (const ExamArrangement& a : plan.堂[i].具体安排)
    if (!a.科目.isEmpty()) return true;
  return false;
}

// Title row, period headers, then one row per day; gives the next block's row.
template <class CellText>
int writeBlock(platform::Worksheet* ws, int row, const QString& title, const ExamPlan& plan,
               int lastPeriod, int lastDay, const CellText& cell) {
  // Column 1 holds the dates, so period p lands in column p + 2. Blocks follow without a gap: with
  // two days and a start at row 1, the title takes row 1, the headers row 2, the days rows 3 and
  // 4, and 5 is returned.
  ws->Cells(row, 1).SetValue(title);
  ++row;
  for (int p = 0; p <= lastPeriod; ++p)
    ws->Cells(row, p + 2).SetValue(QStringLiteral("第") + QString::number(p + 1) + u'堂');
  for (int d = 0; d <= lastDay; ++d) {
    ++row;
    ws->Cells(row, 1).SetValue(plan.考试日期.value(d));
    for (int p = 0; p <= lastPeriod; ++p)
      ws->Cells(row, p + 2).SetValue(cell(p + kExamPeriods * d));
  }
  return row + 1;
}

QString origin(const ExamRoom& room) {
  return room.考生来源 == k本班 ? room.教室名 : room.考生来源;
}

}  // namespace

QString JoinedNames(const QStringList& names) { return names.join(u'/'); }

int LastExamPeriod(const ExamPlan& plan) {
  // Period 0 needs no test because it is the answer either way, so a block has at least one period
  // column even for a plan without exams.
  for (int p = kExamPeriods - 1; p > 0; --p)
    for (int d = 0; d < kExamDays; ++d)
      if (holdsExam(plan, p, d)) return p;
  return 0;
}

int LastExamDay(const ExamPlan& plan) {
  for (int d = kExamDays - 1; d > 0; --d)
    for (int p = 0; p < kExamPeriods; ++p)
      if (holdsExam(plan, p, d)) return d;
  return 0;
}

std::shared_ptr<platform::Workbook> BuildExamPlanWorkbook(const ExamPlan& plan,
                                                          ExamProgress& progress) {
  progress.SetText(QStringLiteral("请稍候，正在生成监考表..."));
  const int P = LastExamPeriod(plan), D = LastExamDay(plan);
  auto book = std::make_shared<platform::Workbook>();
  platform::Worksheet* ws = book->Add();
  ws->SetName(QStringLiteral("教室监考表"));
  int row = 1;
  for (const ExamRoom& room : plan.考室) {
    progress.SetText(QStringLiteral("正在生成") + RoomEntryText(room) + QStringLiteral("报表..."));
    row = writeBlock(ws, row, RoomEntryText(room) + QStringLiteral("监考表"), plan, P, D,
                     [&room](int k) {
                       // A copy through value() gives a default slot when the room's list is
                       // shorter than the grid.
                       const RoomSlot x = room.监考表.value(k);
                       return x.时间 + x.科目 + kCrLf + JoinedNames(x.教师);
                     });
  }
  ws = book->Add();
  ws->SetName(QStringLiteral("教师监考表"));
  row = 1;
  // The rooms each teacher watches in each slot, in room order, gathered once.
  std::array<QHash<QString, QList<qsizetype>>, kExamSlots> watched;
  for (qsizetype r = 0; r < plan.考室.size(); ++r) {
    const QList<RoomSlot>& roomSlots = plan.考室[r].监考表;
    for (int k = 0; k < kExamSlots && k < roomSlots.size(); ++k)
      for (const QString& name : roomSlots[k].教师) {
        if (name.isEmpty()) continue;
        QList<qsizetype>& rooms = watched[size_t(k)][name];
        // Rooms are visited in rising order, so comparing with the last entry is enough to list a
        // room once when a name fills two of its places.
        if (rooms.isEmpty() || rooms.last() != r) rooms.append(r);
      }
  }
  // Blocks follow the pool, so someone on duty who is not in the pool appears on the room sheet
  // but gets no block here.
  for (const QString& t : plan.监考老师) {
    progress.SetText(QStringLiteral("正在生成") + t + QStringLiteral("的监考表...."));
    row = writeBlock(ws, row, t + QStringLiteral("的监考表"), plan, P, D, [&](int k) {
      QString duty;
      if (k < 0 || k >= kExamSlots) return duty;
      for (const qsizetype r : watched[size_t(k)].value(t)) {
        const ExamRoom& room = plan.考室[r];
        // Direct indexing is in range because a room enters the index for slot k only if its list
        // reaches k.
        const RoomSlot& x = room.监考表[k];
        duty += x.时间 + kCrLf + x.科目 + kCrLf + room.名称 + u'(' + origin(room) + u')' + kCrLf +
                JoinedNames(x.教师);
      }
      return duty;
    });
  }
  book->Saved = true;
  return book;
}

void ExportExamPlanWorkbook(const ExamPlan& plan, ExamProgress& progress) {
  platform::HandOverWorkbook(BuildExamPlanWorkbook(plan, progress), platform::HandOverMode::Show);
}

}  // namespace zu
