// save_kill_child <file> <userset.xml> <copy>: builds a large school, writes
// its document to <copy>, says "saving <ms of one document>" and saves the
// school to <file> over and over until it is killed.
// save_kill_child --pdf <file> <copy>: the same with a long worksheet saved
// as a PDF file.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "LargeSchool.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "platform/Workbook.h"
#include "platform/WorkbookWindow.h"

namespace {

void Say(const QElapsedTimer& timer) {
  std::printf("saving %lld\n", static_cast<long long>(timer.elapsed()));
  std::fflush(stdout);
}

int SavePdfs(const QString& path, const QString& copy) {
  platform::Workbook book;
  platform::Worksheet* ws = book.ActiveSheet();
  for (int r = 1; r <= 1500; ++r)
    for (int c = 1; c <= 8; ++c)
      ws->PutValue(r, c, platform::CellValue(QStringLiteral("语文%1").arg(r * c)));
  ws->Range(ws->Cells(1, 1), ws->Cells(1500, 8)).Borders().SetLineStyle(1);
  QElapsedTimer timer;
  timer.start();
  if (!platform::SaveWorksheetPdf(*ws, copy)) return 1;
  Say(timer);
  for (;;)
    if (!platform::SaveWorksheetPdf(*ws, path)) return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--pdf") == 0) {
    QGuiApplication app(argc, argv);
    return SavePdfs(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  QCoreApplication app(argc, argv);
  if (argc != 4) return 2;
  zu::SetUserSetPath(QString::fromLocal8Bit(argv[2]));
  zu::bench::BuildLargeSchool(60);
  QElapsedTimer timer;
  timer.start();
  const QByteArray whole = zu::TimetableDocument();
  QFile copy(QString::fromLocal8Bit(argv[3]));
  if (!copy.open(QIODevice::WriteOnly) || copy.write(whole) != whole.size() || !copy.flush())
    return 1;
  Say(timer);
  for (;;)
    if (!zu::CloseXML(QString::fromLocal8Bit(argv[1]))) return 1;
}
