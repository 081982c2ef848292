// The two whole-school overview sheets: "高级总课表" (per grade, who teaches
// which subject where and when, week 0) and "教师总课表" (every teacher's
// timetable on one row).
#include <QStringList>

#include "model/Frontend.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "printing/PrintCellTexts.h"
#include "printing/PrintGrids.h"
#include "printing/PrintKBClass.h"
#include "printing/PrintProgress.h"
#include "printing/ReportBooks.h"
#include "scheduling/RunGuard.h"

namespace zu {
namespace {

using platform::Worksheet;

// Fills a one-sheet workbook with week 0 of the whole school and hands it over for preview. The
// grade sheet stacks one block per grade, each block taking its start row from the one before and
// fetching lesson rows through the shared M.GridBuffer. The teacher sheet gives every teacher one
// row and lets pending events run in between, so it holds a guard against scheduling runs and
// reads the school anew as it goes. In both, the columns go day by day with the periods inside
// each day.
constexpr int kBlue = 5;

// Read from M at each call and held at 0 or above, so a negative setting gives empty loops.
int summaryDays() { return qMax<int>(M.上课天数, 0); }
int summaryPeriods() { return qMax<int>(M.日课时, 0); }

// A new workbook whose one sheet is set up for printing.
std::shared_ptr<platform::Workbook> newSummaryBook() {
  auto book = std::make_shared<platform::Workbook>(1);
  SetPrintPageSetup(book->Sheet(1));
  return book;
}

// Day names along `row` from `firstColumn`, each over its P periods.
void dayHeadings(Worksheet* ws, int row, int firstColumn) {
  const int P = summaryPeriods();
  for (int d = 0; d < summaryDays(); ++d) {
    // With 8 periods and first column 5, day 0 covers columns 5 to 12 and day 1 starts at 13.
    const int c = firstColumn + d * P;
    ws->Cells(row, c).SetValue(M.日期名称.value(d));
    if (P > 1) ws->Range(row, c, row, c + P - 1).Merge();
  }
}

// One grade's block from `row`; gives the row after it.
int gradeBlock(Worksheet* ws, qint16 g, int row, PrintProgress& progress) {
  const int D = summaryDays(), P = summaryPeriods(), W = qMax<int>(M.周数, 1);
  // Four fixed columns come before the lessons: 5 days of 8 periods end at column 44.
  const int lastColumn = D * P + 4;
  const QString grade = M.Grades[g].名称;
  ws->Cells(row, 1).SetValue(grade + QStringLiteral("的总课程表"));
  const int header = ++row;
  static const char* const kHeads[] = {"科目", "课时", "姓名", "班级"};
  for (int c = 0; c < 4; ++c) ws->Cells(header, c + 1).SetValue(QString::fromUtf8(kHeads[c]));
  dayHeadings(ws, header, 5);
  // Slots with a lesson type other than 0 in week 0 turn blue. The whole column is coloured, so
  // each grade's block sets the same columns again with the same result.
  for (int d = 0; d < D; ++d)
    for (int p = 0; p < P; ++p)
      if (M.课性质.value((p * D + d) * W) != 0)
        ws->Columns(d * P + p + 5).Font().SetColorIndex(kBlue);
  // Without days or periods lastColumn is 4 and there is no lesson column to narrow.
  if (lastColumn >= 5) ws->Columns(5, lastColumn).SetColumnWidth(2.5);
  ++row;
  const GradeTeacherRows rows(g);
  for (const GroupRecord& group : M.Groups) {
    progress.SetText(QStringLiteral("正在生成 ") + grade + QStringLiteral("的") + group.名称 +
                     QStringLiteral("的课表..."));
    const int first = row;
    for (int t = 0; t < M.Teachers.size(); ++t) {
      const QString& name = M.Teachers[t].姓名;
      const QString list = rows.Classes(name, group.名称);
      if (list.isEmpty()) continue;
      ws->Cells(row, 3).SetValue(name);
      ws->Cells(row, 4).SetValue(list);
      // FillRow gives the hours and leaves the lessons in row 0 of M.GridBuffer; they have to be
      // copied out below before the next teacher's call replaces them.
      ws->Cells(row, 2).SetValue(int(rows.FillRow(name, group.名称)));
      if (M.GridBuffer.Columns() > 0) {
        QStringList texts;
        for (int i = 0; i < M.GridBuffer.Columns(); ++i) texts << M.GridBuffer(0, i);
        ws->Range(row, 5, row, 4 + int(texts.size())).SetValues(QList<QStringList>{texts});
      }
      ++row;
    }
    // No teacher of this grade has the group, so it takes no row and no heading.
    if (row == first) continue;
    ws->Cells(first, 1).SetValue(group.名称);
    if (row - first >= 2) ws->Range(first, 1, row - 1, 1).Merge();
  }
  // The frame starts at the header and leaves the title out; with no teachers it still covers the
  // header row alone.
  ws->Range(header, 1, row - 1, lastColumn).Borders().SetLineStyle(1);
  return row;
}

}  // namespace

void PrintKBClass::printAllKb() {
  const std::shared_ptr<platform::Workbook> book = newSummaryBook();
  {
    // The inner scope closes the progress display before the preview opens.
    const std::unique_ptr<PrintProgress> progress =
        OpenPrintProgress(QStringLiteral("请稍候，正在生成课表..."));
    Worksheet* ws = book->Sheet(1);
    int row = 1;
    for (int g = 0; g < M.Grades.size(); ++g) row = gradeBlock(ws, qint16(g), row, *progress);
  }
  HandOverPreview(book);
}

void PrintKBClass::printAllTeaKb() {
  // Pending events run while the rows fill; no scheduling run may start
  // under them.
  const SchedulingRunGuard guard;
  const std::shared_ptr<platform::Workbook> book = newSummaryBook();
  {
    const std::unique_ptr<PrintProgress> progress =
        OpenPrintProgress(QStringLiteral("请稍候，正在生成课表..."));
    Worksheet* ws = book->Sheet(1);
    ws->Cells(1, 1).SetValue(QStringLiteral("全校教师总课程表"));
    dayHeadings(ws, 2, 2);
    // The name heading spans both heading rows, days in row 2 and periods in row 3.
    ws->Range(2, 1, 3, 1).Merge();
    ws->Cells(2, 1).SetValue(QStringLiteral("教师姓名"));
    for (int d = 0; d < summaryDays(); ++d)
      for (int p = 0; p < summaryPeriods(); ++p)
        if (const PeriodRecord* r = At(M.Periods, p))
          ws->Cells(3, d * summaryPeriods() + p + 2).SetValue(r->名称);
    // The school may change while events run: the count is the one of now,
    // everything else is read afresh.
    const int teachers = int(M.Teachers.size());
    for (int t = 0; t < teachers; ++t) {
      const TeacherRecord* rec = At(M.Teachers, t);
      // A copy, not a reference: events run below may change the teacher list and leave rec
      // dangling. A teacher gone by now leaves a row without a name.
      const QString name = rec ? rec->姓名 : QString();
      ws->Cells(t + 4, 1).SetValue(name);
      progress->SetText(QStringLiteral("正在生成") + name + QStringLiteral("的课表..."));
      UI().DoEvents();
      QStringList texts;
      for (int d = 0; d < summaryDays(); ++d)
        for (int p = 0; p < summaryPeriods(); ++p) {
          UI().DoEvents();
          // Texts are gathered day by day, but slots count period by period: with 5 days of 8
          // periods, day 1 period 2 is slot 11 and text 10, which lands in column 12 under its
          // heading.
          texts << TeacherCellText(qint16(t), qint16(p * summaryDays() + d), 0);
        }
      if (!texts.isEmpty())
        ws->Range(t + 4, 2, t + 4, 1 + int(texts.size())).SetValues(QList<QStringList>{texts});
      UI().DoEvents();
    }
    // Teacher t stands in row t + 4, so the last of them is in row teachers + 3.
    ws->Range(2, 1, teachers + 3, summaryDays() * summaryPeriods() + 1).Borders().SetLineStyle(1);
  }
  HandOverPreview(book);
}

}  // namespace zu
