// A print-out of 120 class timetables: building the sheet, saving and
// loading it as .xlsx, laying out its pages and painting them.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "platform/WorkbookFile.h"
#include "platform/WorkbookPages.h"

using namespace platform;

namespace {

constexpr int kClasses = 120, kDays = 7, kPeriods = 8;

// Blocks as the class print-out draws them: title merged over the width,
// a day row, eight period rows, half-day labels merged and stacked, thin
// lines everywhere, two timetables to a band and a break after each band.
std::unique_ptr<Workbook> BuildPrintOut() {
  auto wb = std::make_unique<Workbook>();
  Worksheet* ws = wb->Add();
  ws->PageSetup().CenterHorizontally = true;
  QList<QStringList> grid;
  QStringList head{QString()};
  for (int d = 0; d < kDays; ++d) head << QStringLiteral("星期%1").arg(d + 1);
  grid << head;
  for (int p = 0; p < kPeriods; ++p) {
    QStringList row{QStringLiteral("第%1节").arg(p + 1)};
    for (int d = 0; d < kDays; ++d)
      row << (d == 2 ? QStringLiteral("语文\n张老师") : QStringLiteral("数学"));
    grid << row;
  }
  int r = 2;
  for (int k = 0; k < kClasses; ++k) {
    const int b = (k % 2) * (kDays + 3);
    const int title = r, r1 = r + 1, r2 = r + 1 + kPeriods;
    const int cL = b + 1, c0 = b + 2, c2 = b + kDays + 2;
    ws->Cells(title, cL).SetValue(QStringLiteral("学校 初一%1班 课表").arg(k + 1));
    ws->Range(r1, c0, r2, c2).SetValues(grid);
    ws->Range(title, c0, r2, c2).SetHorizontalAlignment(-4108);
    ws->Range(title, c0, r2, c2).SetVerticalAlignment(-4108);
    ws->Rows(title).SetRowHeight(21.75);
    const Range t = ws->Range(title, cL, title, c2);
    t.Merge();
    t.Font().SetBold(true);
    t.Font().SetName(QStringLiteral("黑体"));
    t.Font().SetSize(12);
    ws->Range(r1, cL, r1, c2).Font().SetBold(true);
    const Range am = ws->Range(r1 + 1, cL, r1 + 4, cL), pm = ws->Range(r1 + 5, cL, r2, cL);
    am.Merge();
    am.SetValue(QStringLiteral("上午"));
    am.SetOrientation(-4166);
    pm.Merge();
    pm.SetValue(QStringLiteral("下午"));
    pm.SetOrientation(-4166);
    ws->Columns(cL).SetColumnWidth(3.63);
    ws->Range(r1 + 1, c0 + 1, r2, c2).Font().SetSize(10);
    ws->Range(r1, cL, r2, c2).Borders().SetLineStyle(1);
    if (k % 2 == 1) {
      r = r2 + 2;
      if (k + 1 < kClasses) ws->AddHPageBreak(r);
    }
  }
  return wb;
}

void BM_BuildPrintOut(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildPrintOut());
}
BENCHMARK(BM_BuildPrintOut)->Unit(benchmark::kMillisecond);

void BM_SaveXlsx(benchmark::State& state) {
  auto wb = BuildPrintOut();
  QTemporaryDir dir;
  for (auto _ : state) benchmark::DoNotOptimize(wb->SaveAs(dir.path() + QStringLiteral("/a.xlsx")));
}
BENCHMARK(BM_SaveXlsx)->Unit(benchmark::kMillisecond);

void BM_LoadXlsx(benchmark::State& state) {
  auto wb = BuildPrintOut();
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/a.xlsx");
  wb->SaveAs(path);
  for (auto _ : state) benchmark::DoNotOptimize(LoadWorkbook(path));
}
BENCHMARK(BM_LoadXlsx)->Unit(benchmark::kMillisecond);

void BM_LayOutPages(benchmark::State& state) {
  auto wb = BuildPrintOut();
  for (auto _ : state) {
    WorkbookPages pages(*wb->ActiveSheet());
    benchmark::DoNotOptimize(pages.PageCount());
  }
}
BENCHMARK(BM_LayOutPages)->Unit(benchmark::kMillisecond);

// Every page at 150 dpi, as a preview shows them.
void BM_PaintPages(benchmark::State& state) {
  auto wb = BuildPrintOut();
  const WorkbookPages pages(*wb->ActiveSheet());
  QImage img(1240, 1754, QImage::Format_RGB32);
  for (auto _ : state) {
    for (int i = 0; i < pages.PageCount(); ++i) {
      img.fill(Qt::white);
      QPainter p(&img);
      pages.PaintPage(&p, i, QRectF(0, 0, img.width(), img.height()));
    }
  }
  state.counters["pages"] = pages.PageCount();
}
BENCHMARK(BM_PaintPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
