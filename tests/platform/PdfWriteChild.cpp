// pdf_write_child save|print <file> [bytes]: writes a small timetable sheet
// as a PDF file, saved or printed into. With `bytes`, the process dies of
// SIGXFSZ as soon as any file it writes grows past that size.
#include <signal.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cstdio>
#include <cstring>

#include "platform/WorkbookPages.h"
#include "platform/WorkbookWindow.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) return 2;
  platform::Workbook book(1);
  platform::Worksheet* ws = book.ActiveSheet();
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 6; ++c)
      ws->PutValue(r, c, platform::CellValue(QStringLiteral("语文%1").arg(r * c)));
  ws->Range(ws->Cells(1, 1), ws->Cells(40, 6)).Borders().SetLineStyle(1);
  // The fonts are found (and any cache of them written) before the limit.
  {
    const platform::WorkbookPages pages(*ws);
    QImage img(100, 100, QImage::Format_RGB32);
    QPainter p(&img);
    pages.PaintPage(&p, 0, img.rect());
  }
  if (argc > 3) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(std::atoll(argv[3]));
    signal(SIGXFSZ, SIG_DFL);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
  }
  const QString path = QString::fromLocal8Bit(argv[2]);
  QString error;
  bool ok = false;
  if (std::strcmp(argv[1], "print") == 0) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ok = platform::PrintWorksheet(&printer, *ws, QString(), &error);
  } else {
    ok = platform::SaveWorksheetPdf(*ws, path, &error);
  }
  if (!ok) std::fprintf(stderr, "%s\n", qPrintable(error));
  return ok ? 0 : 1;
}
