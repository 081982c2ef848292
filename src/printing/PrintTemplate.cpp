// The default print template "打印模板.xls": a sheet "课表模板" laid out
// from the week's shape, days across or (print option 13) days down, with a
// placeholder "[J<period>W<day>]" in every timetable cell.
#include <QFileInfo>

#include "model/Frontend.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"
#include "printing/PrintCellTexts.h"
#include "printing/PrintKBClass.h"
#include "printing/PrintProgress.h"

namespace zu {
namespace {

using platform::BorderIndex;
using platform::Range;
using platform::Worksheet;

constexpr int kTemplateCentre = -4108;
constexpr int kTemplateStacked = -4166;
constexpr int kThin = 2;
constexpr int kMedium = -4138;

QString placeholder(int period, int day) { return QStringLiteral("[J%1W%2]").arg(period).arg(day); }

void heights(Worksheet* ws, int lastRow) {
  ws->SetRowHeight(1, 22);
  ws->SetRowHeight(2, 22);
  for (int r = 3; r <= lastRow; ++r) ws->SetRowHeight(r, 42);
}

// The whole table centred; its body, from row 3, ruled thin inside and
// framed medium.
void frame(Worksheet* ws, int lastRow, int lastColumn) {
  const Range all = ws->Range(1, 1, lastRow, lastColumn);
  all.SetHorizontalAlignment(kTemplateCentre);
  all.SetVerticalAlignment(kTemplateCentre);
  const Range body = ws->Range(3, 1, lastRow, lastColumn);
  body.Borders().SetLineStyle(1);
  body.Borders().SetWeight(kThin);
  body.BorderAround(1, kMedium);
}

// Rows 1 and 2: the school and timetable names, and whose timetable it is.
void titles(Worksheet* ws, int lastColumn) {
  for (int r = 1; r <= 2; ++r) ws->Range(r, 1, r, lastColumn).Merge();
  ws->Cells(1, 1).SetValue(M.学校名 + QStringLiteral("[KBNAME]"));
  ws->Cells(2, 1).SetValue(QStringLiteral("[BAN-TEA]的课表"));
}

void corner(const Range& r) {
  r.Merge();
  auto diagonal = r.Borders(BorderIndex::DiagonalDown);
  diagonal.SetLineStyle(1);
  diagonal.SetWeight(kThin);
}

void halfDay(const Range& r, const QString& text, bool stacked) {
  if (!r.Valid()) return;
  r.Merge();
  r.SetValue(text);
  if (stacked) r.SetOrientation(kTemplateStacked);
}

// Days across: periods down column B, the half-day labels stacked in
// column A. Days down: periods across row 4 under the half-day labels of
// row 3.
void writeTemplate(Worksheet* ws, bool vertical, int D, int P, int s) {
  const auto cell = [&](int p, int d) {
    return vertical ? ws->Cells(d + 5, p + 2) : ws->Cells(p + 4, d + 3);
  };
  const auto periodName = [&](int p) {
    return vertical ? ws->Cells(4, p + 2) : ws->Cells(p + 4, 2);
  };
  const auto dayName = [&](int d) { return vertical ? ws->Cells(d + 5, 1) : ws->Cells(3, d + 3); };
  // Periods `first` to `last` of the half-day label line.
  const auto periods = [&](int first, int last) {
    return vertical ? ws->Range(3, first + 2, 3, last + 2) : ws->Range(first + 4, 1, last + 4, 1);
  };
  for (int p = 0; p < P; ++p) {
    if (const PeriodRecord* r = At(M.Periods, p)) periodName(p).SetValue(r->名称);
    for (int d = 0; d < D; ++d) cell(p, d).SetValue(placeholder(p, d));
  }
  for (int d = 0; d < D; ++d) dayName(d).SetValue(M.日期名称.value(d));
  const int lastRow = vertical ? D + 4 : P + 3, lastColumn = vertical ? P + 1 : D + 2;
  heights(ws, lastRow);
  frame(ws, lastRow, lastColumn);
  ws->Range(1, 1, vertical ? 2 : 3, lastColumn).Font().SetBold(true);
  titles(ws, lastColumn);
  corner(vertical ? ws->Range(3, 1, 4, 1) : ws->Range(3, 1, 3, 2));
  if (P > 0) halfDay(periods(0, s), QStringLiteral("上午"), !vertical);
  // With every period in one half there is no afternoon block.
  if (s < P - 1) halfDay(periods(s + 1, P - 1), QStringLiteral("下午"), !vertical);
  if (!vertical) ws->SetColumnWidth(1, 3.5);
}

}  // namespace

std::shared_ptr<platform::Workbook> BuildPrintTemplate() {
  auto book = std::make_shared<platform::Workbook>(1);
  Worksheet* ws = book->Add();
  ws->SetName(QString::fromUtf16(kTemplateSheet));
  const int D = qMax<int>(M.上课天数, 0), P = qMax<int>(M.日课时, 0);
  const int s = LastMorningPeriod();
  writeTemplate(ws, PrintOption(13), D, P, s);
  return book;
}

bool WritePrintTemplate(const QString& path, QString* error) {
  const std::shared_ptr<platform::Workbook> book = BuildPrintTemplate();
  return book->SaveAs(path, error);
}

void PrintKBClass::ResetPrintXLS() {
  // The old template stays in place until the new one is written whole.
  const bool hadOne = QFileInfo::exists(PrintTemplatePath());
  const QString path = PrintTemplateWritePath();
  std::shared_ptr<platform::Workbook> book;
  {
    const std::unique_ptr<PrintProgress> progress =
        OpenPrintProgress(QStringLiteral("请稍候，正在生成默认打印模板..."));
    book = BuildPrintTemplate();
  }
  QString error;
  if (book->SaveAs(path, &error)) {
    book->Saved = true;
  } else if (hadOne) {
    UI().MessageBox(QStringLiteral("无法删除原来的模板文件，请关闭原来的模板文件再试试。"),
                    MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  } else {
    // Shown unsaved, so that it can still be saved elsewhere.
    UI().MessageBox(QStringLiteral("打印模板没有保存：") + error, MsgButtons::Ok,
                    MsgIcon::Exclamation);
  }
  platform::HandOverWorkbook(book, platform::HandOverMode::Show);
}

}  // namespace zu
