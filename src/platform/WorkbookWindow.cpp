/*
 * Shows a workbook as tabs of painted grids and turns its sheets into print-outs and PDF files.
 * The screen goes through a SheetLayout measured in points and scaled to pixels, paper through
 * WorkbookPages, one page at a time. PrintWorksheet (for PDF output) and SaveWorksheetPdf meet in
 * WritePdfFile: a callback paints into a temporary, the bytes are read back and checked, their
 * character maps are mended from the texts recorded while painting, and the result replaces the
 * target. The window shares ownership of the workbook; views and print callbacks hold plain
 * Worksheet pointers into it.
 */
#include "platform/WorkbookWindow.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <functional>

#include "platform/MessageBoxes.h"
#include "platform/PdfTextMap.h"
#include "platform/WholeFile.h"
#include "platform/WorkbookPages.h"

namespace platform {

namespace {

// Layout lengths are points, 72 to the inch, and the screen is taken at 96 pixels to the inch: a
// 13.5 point row is 18 pixels high.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr int kHeaderWidth = 40, kHeaderHeight = 20;

// The column letters above the grid or the row numbers beside it, each
// painted in its own paint events.
class SheetHeader : public QWidget {
 public:
  // Keeps references, so the layout and the scroll area must live as long as the header paints.
  // Both belong to the SheetView that is its parent.
  SheetHeader(const SheetLayout& layout, const QAbstractScrollArea& area, Qt::Orientation o,
              QWidget* parent)
      : QWidget(parent), layout_(layout), area_(area), orientation_(o) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter h(this);
    h.fillRect(rect(), palette().button());
    h.setPen(palette().buttonText().color());
    const bool columns = orientation_ == Qt::Horizontal;
    if (columns) {
      // The scroll position is in pixels, so it is subtracted after the points have been scaled.
      const double dx = area_.horizontalScrollBar()->value();
      for (int c = 1; c <= layout_.LastColumn(); ++c) {
        const double x1 = layout_.ColumnLeft(c) * kPixelsPerPoint - dx;
        const double x2 = layout_.ColumnLeft(c + 1) * kPixelsPerPoint - dx;
        // Columns wholly outside the strip are passed over. With the bar at 500, a column from 100
        // to 164 ends at -336 and is not drawn.
        if (x2 < 0 || x1 > width()) continue;
        h.drawText(QRectF(x1, 0, x2 - x1, height()), Qt::AlignCenter, ColumnLetters(c));
        h.drawLine(QPointF(x2, 0), QPointF(x2, height()));
      }
      return;
    }
    const double dy = area_.verticalScrollBar()->value();
    for (int r = 1; r <= layout_.LastRow(); ++r) {
      const double y1 = layout_.RowTop(r) * kPixelsPerPoint - dy;
      const double y2 = layout_.RowTop(r + 1) * kPixelsPerPoint - dy;
      if (y2 < 0 || y1 > height()) continue;
      h.drawText(QRectF(0, y1, width(), y2 - y1), Qt::AlignCenter, QString::number(r));
      h.drawLine(QPointF(0, y2), QPointF(width(), y2));
    }
  }

 private:
  const SheetLayout& layout_;
  const QAbstractScrollArea& area_;
  Qt::Orientation orientation_;
};

// The grid of one sheet, scrolled, with column letters and row numbers.
class SheetView : public QAbstractScrollArea {
 public:
  // The grid runs 30 rows and 8 columns past the used area, but has at least 60 rows and 20
  // columns: a used area ending at row 10 gives 60 rows, one ending at row 100 gives 130. The
  // extent is worked out once, here. The layout is declared before the headers, so it exists when
  // they take their reference to it.
  explicit SheetView(Worksheet* ws, QWidget* parent = nullptr)
      : QAbstractScrollArea(parent),
        ws_(ws),
        layout_(*ws, std::max(ws->UsedArea().row2 + 30, 60), std::max(ws->UsedArea().col2 + 8, 20)),
        columns_(new SheetHeader(layout_, *this, Qt::Horizontal, this)),
        rows_(new SheetHeader(layout_, *this, Qt::Vertical, this)) {
    // Leaves a strip above and left of the viewport, which resizeEvent fills with the two headers.
    // They are children of the scroll area, not of the viewport.
    setViewportMargins(kHeaderWidth, kHeaderHeight, 0, 0);
  }
  Worksheet* Sheet() const { return ws_; }

 protected:
  // Places the headers against the viewport's new position and works out how far each bar can go.
  // The range is the part of the grid that does not fit: a grid 1280 pixels wide in a 900 pixel
  // viewport scrolls from 0 to 380, and one that fits gets 0.
  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    const QRect vp = viewport()->geometry();
    columns_->setGeometry(vp.left(), vp.top() - kHeaderHeight, vp.width(), kHeaderHeight);
    rows_->setGeometry(vp.left() - kHeaderWidth, vp.top(), kHeaderWidth, vp.height());
    // The left edge of the column after the last is the right edge of the grid; the height below
    // is found in the same way.
    const int w = int(layout_.ColumnLeft(layout_.LastColumn() + 1) * kPixelsPerPoint);
    const int h = int(layout_.RowTop(layout_.LastRow() + 1) * kPixelsPerPoint);
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
  }

  // The distances are not needed, since each paint reads the bars afresh. The headers are widgets
  // of their own and would keep showing the old letters and numbers without their updates.
  void scrollContentsBy(int, int) override {
    viewport()->update();
    columns_->update();
    rows_->update();
  }

  // Called for the viewport's paint events only.
  void paintEvent(QPaintEvent*) override {
    const double dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    // Translating before scaling keeps the offset in pixels. The other way round, the scroll
    // distance would be multiplied by 4/3 and the grid would drift away from its headers.
    p.translate(-dx, -dy);
    p.scale(kPixelsPerPoint, kPixelsPerPoint);
    const CellRange all{1, 1, layout_.LastRow(), layout_.LastColumn()};
    layout_.Paint(&p, all, QPointF(0, 0), true);
  }

 private:
  Worksheet* ws_;
  SheetLayout layout_;
  SheetHeader* columns_;
  SheetHeader* rows_;
};

// Paper, orientation and margins from the sheet's page set-up; the pages
// draw their own margins.
void SetUpPage(QPagedPaintDevice* device, const Worksheet& ws) {
  const PageSetup& ps = ws.PageSetup();
  double w = 0, h = 0;
  PaperSizePoints(ps.PaperSize, &w, &h);
  device->setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
  device->setPageOrientation(ps.Orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
  device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Full page puts the painter's origin at the corner of the paper instead of the printable area,
// which is what PaintPages expects when it lays a page over the whole paper rectangle.
void SetUpPrinter(QPrinter* printer, const Worksheet& ws) {
  printer->setFullPage(true);
  SetUpPage(printer, ws);
}

// Paints nothing and keeps the text of each text item the painter hands its
// engine, as the PDF engine gets them when the same is painted onto the
// device it stands for (same measures, same features).
class TextItemRecorder final : public QPaintDevice {
 public:
  // Keeps a reference to the device it copies, which must outlive it.
  explicit TextItemRecorder(const QPaintDevice& like) : like_(like) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  // Leaves an empty list behind, so a call after each page gives the texts of that page alone.
  QStringList Take() { return std::exchange(engine_.texts, {}); }

 protected:
  // Passes on the real device's measures. Font sizes and scaling depend on them, so another
  // resolution here could break the text into other items than the PDF gets.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return like_.width();
      case PdmHeight:
        return like_.height();
      case PdmWidthMM:
        return like_.widthMM();
      case PdmHeightMM:
        return like_.heightMM();
      case PdmNumColors:
        return like_.colorCount();
      case PdmDepth:
        return like_.depth();
      case PdmDpiX:
        return like_.logicalDpiX();
      case PdmDpiY:
        return like_.logicalDpiY();
      case PdmPhysicalDpiX:
        return like_.physicalDpiX();
      case PdmPhysicalDpiY:
        return like_.physicalDpiY();
      case PdmDevicePixelRatio:
        return int(like_.devicePixelRatio());
      case PdmDevicePixelRatioScaled:
        return int(like_.devicePixelRatio() * devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  // The features of Qt's PDF engine.
  class Engine final : public QPaintEngine {
   public:
    // The painter works round what an engine says it cannot do, and may then draw text by other
    // calls. The feature set therefore has to match that of the engine stood in for.
    Engine()
        : QPaintEngine(AllFeatures & ~(PorterDuff | PerspectiveTransform |
                                       ObjectBoundingModeGradients | ConicalGradientFill)) {}
    // The painter does not start on an engine whose begin fails, so this succeeds although there
    // is nothing to prepare.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return User; }
    QStringList texts;
  };
  const QPaintDevice& like_;
  // Mutable because paintEngine() is const but has to hand out an engine that can be drawn on.
  mutable Engine engine_;
};

// Every page of the sheet onto the device, and the texts drawn on each
// into `drawn` when given; false when the device refused to paint or to
// start a page.
bool PaintPages(QPagedPaintDevice* device, const Worksheet& ws, const QString& fileName,
                DrawnTexts* drawn = nullptr) {
  const WorkbookPages pages(ws, fileName);
  TextItemRecorder recorder(*device);
  QPainter p;
  if (!p.begin(device)) return false;
  for (int i = 0; i < pages.PageCount(); ++i) {
    // Beginning to paint already opens the first page, so a sheet of three pages asks for a new
    // one twice.
    if (i > 0 && !device->newPage()) {
      p.end();
      return false;
    }
    // The whole paper in device pixels, moved to the origin by taking the size alone. Paper 612
    // points wide is 10200 pixels at 1200 dots per inch.
    const QRectF paper(QPointF(0, 0),
                       device->pageLayout().fullRectPixels(device->logicalDpiX()).size());
    pages.PaintPage(&p, i, paper);
    if (!drawn) continue;
    // The same page is painted a second time, now for its texts. The painter is ended before the
    // texts are taken, so that one list in `drawn` stands for one page, in page order.
    QPainter r(&recorder);
    pages.PaintPage(&r, i, paper);
    r.end();
    drawn->append(recorder.Take());
  }
  return p.end();
}

// The file the PDF engine writes into: one without a name in the target's
// folder, which nothing is left of when the process dies midway; where the
// folder takes none, a temporary of the system's.
class PdfEngineFile {
 public:
  // O_TMPFILE makes a file with no directory entry, and the path under /proc/self/fd lets the PDF
  // engine open it by name all the same. That path is good while the descriptor is open, so this
  // object must live until the content has been read back.
  explicit PdfEngineFile(const QString& folder) {
    fd_ = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      name_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
      return;
    }
    // Opening creates the file and settles its name; closing lets the engine write to it by that
    // name. The file stays until this object is destroyed, which removes it.
    named_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zu-XXXXXX.pdf"));
    if (named_->open()) {
      name_ = named_->fileName();
      named_->close();
    }
  }
  ~PdfEngineFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  PdfEngineFile(const PdfEngineFile&) = delete;
  PdfEngineFile& operator=(const PdfEngineFile&) = delete;

  // Empty when none could be made.
  const QString& Name() const { return name_; }
  QString Error() const { return named_ ? named_->errorString() : QString(); }

 private:
  int fd_ = -1;
  std::unique_ptr<QTemporaryFile> named_;
  QString name_;
};

// Writes the PDF that `paint` draws into the file it is given, a temporary
// of no name, and puts it with its character maps built from the texts
// drawn over `path` in one step; false, with "保存失败" and the reason in
// `error`, when it could not.
bool WritePdfFile(const QString& path,
                  const std::function<bool(const QString& file, DrawnTexts* drawn)>& paint,
                  QString* error) {
  // Returns false so that a caller can give the reason and leave in one statement; `error` may be
  // null.
  const auto failed = [&](const QString& reason) {
    if (error) *error = QStringLiteral("保存失败：%1（%2）").arg(path, reason);
    return false;
  };
  // A folder that takes no file fails before the pages are drawn.
  const QFileInfo target(path);
  if (!QFileInfo(target.absolutePath()).isWritable())
    return failed(QStringLiteral("文件夹不可写入"));
  // Must stay in scope until the bytes have been read back below, as its end takes the file with
  // it.
  const PdfEngineFile temporary(target.absolutePath());
  if (temporary.Name().isEmpty()) return failed(QStringLiteral("无法创建临时文件"));
  DrawnTexts drawn;
  if (!paint(temporary.Name(), &drawn)) return failed(QStringLiteral("无法生成 PDF 内容"));
  QFile written(temporary.Name());
  const QByteArray pdf = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
  // The PDF engine does not tell when its writes fail.
  if (!WholePdf(pdf)) return failed(QStringLiteral("写入不完整，磁盘可能已满"));
  QString reason;
  // The target is first written here, so a failure in any step above leaves an old file as it was.
  // When the write succeeds `failed` is not called; otherwise it fills `error` and makes the whole
  // expression false.
  return WriteWholeFile(path, MendPdfTextMaps(pdf, drawn), &reason) || failed(reason);
}

// A title set on the workbook comes first, then the file name without its folder, then a general
// word. SaveAs also offers the result as the file name.
QString WindowTitleOf(const Workbook& book) {
  if (!book.Title.isEmpty()) return book.Title;
  if (!book.FullName.isEmpty()) return QFileInfo(book.FullName).fileName();
  return QStringLiteral("工作簿");
}

}  // namespace

bool PrintWorksheet(QPrinter* printer, const Worksheet& ws, const QString& fileName,
                    QString* error) {
  // Done again although the callers in this window have done it: a dialog may have changed the
  // paper or orientation since, and the sheet's own set-up is to count.
  SetUpPrinter(printer, ws);
  // Printing into a PDF file (not the print preview, which paints through
  // an engine of its own): the file gets the text drawn.
  const QString pdf = printer->outputFormat() == QPrinter::PdfFormat &&
                              printer->paintEngine()->type() == QPaintEngine::Pdf
                          ? printer->outputFileName()
                          : QString();
  if (pdf.isEmpty()) {
    PaintPages(printer, ws, fileName);
    return true;
  }
  return WritePdfFile(
      pdf,
      [&](const QString& file, DrawnTexts* drawn) {
        // The printer is pointed at the temporary just for the painting. PaintPages has ended its
        // painter on every path when it returns, and the target's name is put back whether or not
        // it succeeded, so the printer can be used again.
        printer->setOutputFileName(file);
        const bool painted = PaintPages(printer, ws, fileName, drawn);
        printer->setOutputFileName(pdf);
        return painted;
      },
      error);
}

bool SaveWorksheetPdf(const Worksheet& ws, const QString& path, QString* error) {
  return WritePdfFile(
      path,
      [&](const QString& file, DrawnTexts* drawn) {
        // The writer ends with this callback, before WritePdfFile reads the file back.
        QPdfWriter writer(file);
        writer.setResolution(1200);
        SetUpPage(&writer, ws);
        return PaintPages(&writer, ws, QString(), drawn);
      },
      error);
}

WorkbookWindow::WorkbookWindow(std::shared_ptr<Workbook> book, QWidget* parent)
    : QMainWindow(parent), book_(std::move(book)), tabs_(new QTabWidget(this)) {
  // Closing the window deletes it, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(WindowTitleOf(*book_));
  tabs_->setTabPosition(QTabWidget::South);
  // Sheets count from 1 and tabs from 0: sheet 3 is on tab 2, hence the Index() - 1 below.
  for (int i = 1; i <= book_->Count(); ++i) {
    Worksheet* ws = book_->Sheet(i);
    tabs_->addTab(new SheetView(ws, tabs_), ws->Name());
  }
  // Chosen before the signal is connected, so that filling the tabs and showing the active sheet
  // does not itself activate anything in the workbook.
  if (Worksheet* active = book_->ActiveSheet()) tabs_->setCurrentIndex(active->Index() - 1);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
    if (Worksheet* ws = CurrentSheet()) book_->Activate(ws);
  });
  setCentralWidget(tabs_);
  QToolBar* bar = addToolBar(QStringLiteral("工作簿"));
  bar->setMovable(false);
  bar->addAction(QStringLiteral("打印预览"), this, &WorkbookWindow::ShowPrintPreview);
  bar->addAction(QStringLiteral("打印..."), this, &WorkbookWindow::Print);
  bar->addAction(QStringLiteral("另存为..."), this, &WorkbookWindow::SaveAs);
  bar->addAction(QStringLiteral("用电子表格程序打开"), this,
                 &WorkbookWindow::OpenInSpreadsheetProgram);
  resize(960, 680);
}

Worksheet* WorkbookWindow::CurrentSheet() const {
  // The cast holds because the constructor adds nothing but SheetView tabs; another kind of page
  // would break it. Without tabs the current widget is null, and so is the result.
  auto* view = static_cast<SheetView*>(tabs_->currentWidget());
  return view ? view->Sheet() : nullptr;
}

void WorkbookWindow::ShowPrintPreview() {
  Worksheet* ws = CurrentSheet();
  if (!ws) return;
  // On the heap because open() returns at once and the dialog goes on using the printer after this
  // method has ended.
  auto* printer = new QPrinter(QPrinter::HighResolution);
  SetUpPrinter(printer, *ws);
  auto* dlg = new QPrintPreviewDialog(printer, this);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowTitle(QStringLiteral("打印预览 - ") + ws->Name());
  // Runs each time the preview wants its pages, not once. The sheet pointer stays good through
  // book_, which the window holds, and the dialog is the window's child.
  connect(dlg, &QPrintPreviewDialog::paintRequested, this, [ws, dlg, this](QPrinter* pr) {
    QString err;
    if (!PrintWorksheet(pr, *ws, book_->FullName, &err))
      ShowMessageBox(dlg, err, MsgButtons::Ok, MsgIcon::Exclamation);
  });
  // The signal comes from the QObject destructor, when the dialog's own part is already gone and
  // no longer needs the printer.
  connect(dlg, &QObject::destroyed, dlg, [printer] { delete printer; });
  dlg->resize(900, 700);
  dlg->open();
}

void WorkbookWindow::Print() {
  Worksheet* ws = CurrentSheet();
  if (!ws) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(&printer, *ws);
  QPrintDialog dlg(&printer, this);
  QString err;
  // A cancelled dialog ends the condition before anything is printed, and no message appears.
  if (dlg.exec() == QDialog::Accepted && !PrintWorksheet(&printer, *ws, book_->FullName, &err))
    ShowMessageBox(this, err, MsgButtons::Ok, MsgIcon::Exclamation);
}

void WorkbookWindow::SaveAs() {
  QString selected;
  const QString xlsx = QStringLiteral("Excel 工作簿 (*.xlsx)");
  const QString pdf = QStringLiteral("PDF 文件 (*.pdf)");
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("另存为"),
                                              QDir::homePath() + u'/' + WindowTitleOf(*book_),
                                              xlsx + QStringLiteral(";;") + pdf, &selected);
  if (path.isEmpty()) return;
  // Either the chosen filter or the typed suffix makes it a PDF: "a.pdf" under the workbook filter
  // is a PDF, and "a" under the PDF filter becomes "a.pdf".
  const bool asPdf = selected == pdf || path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
  if (asPdf) {
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    QString err;
    if (Worksheet* ws = CurrentSheet(); ws && !SaveWorksheetPdf(*ws, path, &err))
      ShowMessageBox(this, err, MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  // Another suffix is kept and added to: "report" becomes "report.xlsx", "report.xls" becomes
  // "report.xls.xlsx".
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  QString err;
  if (!book_->SaveAs(path, &err)) {
    ShowMessageBox(this, err, MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  // Reached after a successful workbook save; writing a PDF leaves the Saved mark and the title
  // alone.
  book_->Saved = true;
  setWindowTitle(WindowTitleOf(*book_));
}

void WorkbookWindow::OpenInSpreadsheetProgram() {
  QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/工作簿-XXXXXX.xlsx"));
  // The other program opens the file after this method has returned, so it must not vanish with
  // `tmp`.
  tmp.setAutoRemove(false);
  if (!tmp.open()) return;
  const QString path = tmp.fileName();
  tmp.close();
  QString err;
  // A copy: the workbook shown here keeps its own name.
  const QString keep = book_->FullName;
  const bool ok = book_->SaveAs(path, &err);
  // Put back before the result is looked at, so a failed save does not leave the temporary name on
  // the workbook either.
  book_->FullName = keep;
  if (!ok) {
    ShowMessageBox(this, err, MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void InstallWorkbookWindowHandOver() {
  SetWorkbookHandOver([](std::shared_ptr<Workbook> book, HandOverMode mode) {
    // No parent and no owner here: the window deletes itself when closed.
    auto* w = new WorkbookWindow(std::move(book));
    w->show();
    w->raise();
    // Waits for the event loop, so the window is up before the preview opens over it. With the
    // window as context, the call is dropped if it is gone by then.
    if (mode == HandOverMode::PrintPreview)
      QTimer::singleShot(0, w, &WorkbookWindow::ShowPrintPreview);
  });
}

}  // namespace platform
