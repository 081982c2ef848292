/*
 * Prepares the sheet of a print-out and passes the finished workbook on to print preview;
 * HandOverPreview sets Saved first, since the hand-over moves its pointer away.
 */
#include "printing/ReportBooks.h"

#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"

namespace zu {

void SetPrintPageSetup(platform::Worksheet* ws) {
  platform::PageSetup& ps = ws->PageSetup();
  ps.PrintGridlines = false;
  ps.CenterHorizontally = true;
  ps.CenterVertically = false;
  ps.Draft = false;
  ps.PaperSize = 9;
  ps.BlackAndWhite = false;
  ps.Zoom = 100;
}

void HandOverPreview(std::shared_ptr<platform::Workbook> book) {
  book->Saved = true;
  platform::HandOverWorkbook(std::move(book), platform::HandOverMode::PrintPreview);
}

}  // namespace zu
