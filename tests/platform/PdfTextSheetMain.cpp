// Saves the sheet of PdfTextSheet.h as the PDF file named by its argument,
// under the locale it is started with.
#include <QApplication>

#include "PdfTextSheet.h"
#include "platform/AppSetup.h"
#include "platform/WorkbookWindow.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::SetUpApplication(app, QStringLiteral("Lumo排课系统单机版"));
  if (argc < 2) return 2;
  platform::Workbook book(1);
  platform::Worksheet* ws = book.ActiveSheet();
  zu::test::FillPdfTextSheet(ws);
  QString error;
  if (platform::SaveWorksheetPdf(*ws, QString::fromLocal8Bit(argv[1]), &error)) return 0;
  fprintf(stderr, "%s\n", qPrintable(error));
  return 1;
}
