#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <functional>

#include "PdfTextSheet.h"
#include "platform/PdfTextMap.h"
#include "platform/WorkbookPages.h"
#include "platform/WorkbookWindow.h"
#include "support/PdfReadBack.h"
#include "support/Utf8.h"

using namespace platform;

namespace {

// A class timetable block as the print-outs draw it: a merged title over
// nine columns, a header row and eight period rows with borders.
void TimetableBlock(Worksheet* ws, int top) {
  ws->Cells(top, 1).SetValue(Q("学校 初一1班 课表"));
  ws->Range(ws->Cells(top, 1), ws->Cells(top, 9)).Merge();
  ws->Cells(top, 1).SetHorizontalAlignment(-4108);
  ws->Range(ws->Cells(top, 1), ws->Cells(top, 9)).Font().SetSize(12);
  ws->Rows(top).SetRowHeight(21.75);
  for (int r = top + 1; r <= top + 9; ++r) {
    ws->Rows(r).SetRowHeight(20);
    for (int c = 2; c <= 9; ++c) ws->Cells(r, c).SetValue(Q("语文"));
  }
  ws->Range(ws->Cells(top + 1, 1), ws->Cells(top + 9, 9)).Borders().SetLineStyle(1);
}

// Paints page 0 at 72 dpi (a pixel per point) onto white.
QImage Render(const WorkbookPages& pages, int page = 0) {
  QImage img(int(pages.PaperSize().width()), int(pages.PaperSize().height()), QImage::Format_RGB32);
  img.setDotsPerMeterX(2835);
  img.setDotsPerMeterY(2835);
  img.fill(Qt::white);
  QPainter p(&img);
  pages.PaintPage(&p, page, QRectF(QPointF(0, 0), pages.PaperSize()));
  return img;
}

// Paints the part `area` (points of the paper) of page 0 at `dpi`, as a
// printer or the print preview does, onto white.
QImage RenderAt(const WorkbookPages& pages, double dpi, const QRectF& area) {
  const double k = dpi / 72;
  QImage img(int(std::ceil(area.width() * k)), int(std::ceil(area.height() * k)),
             QImage::Format_RGB32);
  const int dpm = int(std::lround(dpi / 0.0254));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  img.fill(Qt::white);
  QPainter p(&img);
  p.translate(-area.topLeft() * k);
  pages.PaintPage(&p, 0, QRectF(QPointF(0, 0), pages.PaperSize() * k));
  return img;
}

// Bounds of the non-white pixels inside a rectangle.
QRect InkIn(const QImage& img, const QRect& area) {
  QRect ink;
  for (int y = std::max(0, area.top()); y <= std::min(img.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(img.width() - 1, area.right()); ++x)
      if (qGray(img.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST(WorkbookPages, PagesFollowBreaksPaperAndZoom) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  for (int k = 0; k < 3; ++k) TimetableBlock(ws, 2 + k * 11);
  EXPECT_EQ(WorkbookPages(*ws).PageCount(), 1);
  ws->AddHPageBreak(13);
  ws->AddHPageBreak(24);
  const WorkbookPages broken(*ws);
  ASSERT_EQ(broken.PageCount(), 3);
  EXPECT_EQ(broken.PageAt(1).block.row1, 13);
  EXPECT_EQ(broken.PageAt(2).block.row2, 33);
  EXPECT_EQ(broken.PageAt(2).number, 3);

  // Without breaks, rows run over as many pages as they need.
  Workbook tall;
  Worksheet* t = tall.ActiveSheet();
  t->Rows(1, 200).SetRowHeight(20);  // 4000 points
  t->Range(Q("A1:A200")).SetValue(1);
  const int portrait = WorkbookPages(*t).PageCount();
  EXPECT_EQ(portrait, 6);  // 36 rows of 20 points fit between A4's margins
  t->PageSetup().Zoom = 50;
  EXPECT_EQ(WorkbookPages(*t).PageCount(), 3);
  t->PageSetup().Zoom = 100;
  t->PageSetup().Orientation = PageOrientation::Landscape;
  const WorkbookPages wide(*t);
  EXPECT_GT(wide.PaperSize().width(), wide.PaperSize().height());
  EXPECT_EQ(wide.PageCount(), 9);  // 24 rows to a page
  t->PageSetup().FitToPage = true;
  EXPECT_EQ(WorkbookPages(*t).PageCount(), 1);

  // Columns too wide for the paper go on pages of their own, down first.
  Workbook across;
  Worksheet* a = across.ActiveSheet();
  a->Columns(1, 12).SetColumnWidth(10);  // 12 × 56.25 points
  a->Cells(1, 1).SetValue(Q("首"));
  a->Cells(1, 12).SetValue(Q("末"));
  const WorkbookPages cols(*a);
  ASSERT_EQ(cols.PageCount(), 2);
  EXPECT_EQ(cols.PageAt(1).block.col1, cols.PageAt(0).block.col2 + 1);

  Workbook empty;
  EXPECT_EQ(WorkbookPages(*empty.ActiveSheet()).PageCount(), 1);
}

// A rule shared by two rows cut apart by a page break is drawn on the page
// whose cell it boxes: the bottom rule of the table before a break is not
// drawn again above the next page's title, and a title closing a page
// gets no rule below it while the table's top on the next page keeps its.
TEST(WorkbookPages, RulesAtAPageBreakBelongToTheirTable) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  for (int k = 0; k < 2; ++k) TimetableBlock(ws, 2 + k * 11);  // tables 3:11 and 14:22
  ws->AddHPageBreak(12);
  ws->AddHPageBreak(14);
  const WorkbookPages pages(*ws);
  ASSERT_EQ(pages.PageCount(), 3);
  // The rule under columns H and I, away from the centred title (columns
  // measured on the page's first row, which is merged nowhere).
  const auto edge = [&](int page, int row, bool top) {
    const int at = pages.PageAt(page).block.row1;
    const QRectF first = pages.CellRectOnPage(page, at, 8),
                 last = pages.CellRectOnPage(page, at, 9);
    const QRectF cell = pages.CellRectOnPage(page, row, 8);
    const int y = int(std::lround(top ? cell.top() : cell.bottom()));
    return !InkIn(Render(pages, page),
                  QRect(QPoint(int(first.left()) + 3, y - 2), QPoint(int(last.right()) - 3, y + 2)))
                .isEmpty();
  };
  EXPECT_TRUE(edge(0, 11, false));   // the first table's bottom, on its page
  EXPECT_FALSE(edge(1, 12, true));   // not again above the second title
  EXPECT_FALSE(edge(1, 13, false));  // no rule below the title closing its page
  EXPECT_TRUE(edge(2, 14, true));    // the second table's top, on its page
}

TEST(WorkbookPages, MergedTitleIsCentredOnThePage) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  TimetableBlock(ws, 2);
  ws->PageSetup().CenterHorizontally = true;
  const WorkbookPages pages(*ws);
  const QRectF title = pages.CellRectOnPage(0, 2, 5);  // any cell of the merge
  EXPECT_EQ(title, pages.CellRectOnPage(0, 2, 1));
  EXPECT_NEAR(title.center().x(), pages.PaperSize().width() / 2, 0.5);
  EXPECT_NEAR(title.top(), ws->PageSetup().TopMargin, 0.01);  // row 2 starts the print area
  EXPECT_NEAR(title.height(), 21.75, 0.01);

  const QImage img = Render(pages);
  const QRect ink = InkIn(img, title.toAlignedRect().adjusted(2, 2, -2, -2));
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.center().x(), pages.PaperSize().width() / 2, 3);
  // The header row's top border is drawn below the title, none above it.
  const int lineY = int(std::round(title.bottom()));
  EXPECT_FALSE(InkIn(img, QRect(int(title.center().x()) - 2, lineY - 1, 4, 3)).isEmpty());
  EXPECT_TRUE(InkIn(img, QRect(0, 0, img.width(), int(title.top()) - 2)).isEmpty());

  // Not centred: the block starts at the left margin.
  ws->PageSetup().CenterHorizontally = false;
  EXPECT_NEAR(WorkbookPages(*ws).CellRectOnPage(0, 2, 1).left(), ws->PageSetup().LeftMargin, 0.01);
}

TEST(WorkbookPages, RowsGrowWithLineFeedsUnlessAHeightIsSet) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Cells(1, 1).SetValue(Q("一行"));
  ws->Cells(2, 1).SetValue(Q("1.语文\n2.数学"));
  ws->Cells(3, 1).SetValue(Q("1.语文\r\n2.数学\r\n3.英语"));
  ws->Cells(4, 1).SetValue(Q("语文\n数学"));
  ws->Rows(4).SetRowHeight(20);
  ws->Cells(5, 1).SetValue(Q("上午"));
  ws->Cells(5, 1).SetOrientation(-4166);
  ws->Cells(6, 1).SetValue(Q("下午"));
  ws->Range(Q("A6:A7")).Merge();
  ws->Range(Q("A6:A7")).SetOrientation(-4166);
  const SheetLayout l(*ws, 7, 1);
  EXPECT_DOUBLE_EQ(l.RowHeight(1), kStandardRowHeight);
  EXPECT_GT(l.RowHeight(2), 1.7 * kStandardRowHeight);
  EXPECT_GT(l.RowHeight(3), l.RowHeight(2) * 1.3);
  EXPECT_DOUBLE_EQ(l.RowHeight(4), 20);
  EXPECT_GT(l.RowHeight(5), 1.7 * kStandardRowHeight);   // two stacked letters
  EXPECT_DOUBLE_EQ(l.RowHeight(6), kStandardRowHeight);  // merged cells do not grow rows
  EXPECT_NEAR(l.ColumnWidth(1), ColumnWidthPoints(kStandardColumnWidth), 1e-9);
  EXPECT_NEAR(ColumnWidthPoints(2.75), 18.19, 0.01);
}

TEST(WorkbookPages, TextKeepsItsSizeOnHighResolutionDevices) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Cells(1, 1).SetValue(Q("语文\n王明"));
  ws->Cells(1, 1).Font().SetSize(10);
  ws->Columns(1).SetColumnWidth(12);
  const WorkbookPages pages(*ws);
  const QRectF cell = pages.CellRectOnPage(0, 1, 1);
  ASSERT_FALSE(cell.isEmpty());
  const QRect at72 = InkIn(RenderAt(pages, 72, cell), QRect(0, 0, 1 << 20, 1 << 20));
  ASSERT_FALSE(at72.isEmpty());
  EXPECT_LT(at72.width(), 24);  // two ideographs of 10 points
  for (const double dpi : {300.0, 600.0, 1200.0}) {
    SCOPED_TRACE(dpi);
    const QImage img = RenderAt(pages, dpi, cell);
    const QRect ink = InkIn(img, img.rect());
    ASSERT_FALSE(ink.isEmpty());
    const double k = dpi / 72;
    EXPECT_NEAR(ink.width() / k, at72.width(), 2);
    EXPECT_NEAR(ink.height() / k, at72.height(), 2);
    // A blank scan line parts the two lines of the cell.
    bool gap = false;
    for (int y = ink.top(); y <= ink.bottom() && !gap; ++y)
      gap = InkIn(img, QRect(ink.left(), y, ink.width(), 1)).isEmpty();
    EXPECT_TRUE(gap);
  }
}

// Widest line of a fitted text, in points.
double Widest(const FittedText& t, const CellFormat& f) {
  FontSpec spec = f.font;
  spec.size = t.fontSize;
  QImage img(1, 1, QImage::Format_RGB32);
  img.setDotsPerMeterX(2835);
  img.setDotsPerMeterY(2835);
  const QFontMetricsF fm(WorkbookFont(spec), &img);
  double w = 0;
  for (const QString& line : t.lines) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

TEST(WorkbookPages, TextsTooLargeForTheirCellShrinkThenWrapOrShowTheirStart) {
  CellFormat f;
  f.font.size = 10;
  CellFormat wrapping = f;
  wrapping.wrap = true;
  CellFormat small = f;
  small.font.size = kMinFittedFontSize;
  CellFormat smallWrapping = small;
  smallWrapping.wrap = true;
  const QSizeF column(ColumnWidthPoints(kStandardColumnWidth), 40);
  const QSizeF row(column.width(), kStandardRowHeight), low(column.width(), 10);
  enum Outcome { Kept, Shrunk, Wrapped, Started };
  const struct {
    const char* what;
    const CellFormat& format;
    const char* text;
    QSizeF box;
    Outcome outcome;
  } cases[] = {
      {"fits", f, "语文\n张三", column, Kept},
      {"a class name too wide", f, "语文\n2025级1班", column, Shrunk},
      {"too high for its row", f, "语文\n张三\n101\n单周", QSizeF(column.width(), 30), Shrunk},
      {"marked to wrap, too high even at the least size", wrapping, "2025级1班2025级1班2025级1班",
       low, Wrapped},
      {"marked to wrap, already at the least size", smallWrapping, "2025级1班2025级1班2025级1班",
       low, Wrapped},
      {"one line too wide even at the least size, room for its lines", f,
       "2025级1班2025级1班2025级1班", column, Wrapped},
      {"one line too wide even at the least size", f, "2025级1班2025级1班2025级1班", row, Started},
      {"already at the least size", small, "2025级1班2025级1班2025级1班", row, Started},
      {"a long class list in one row", f, "(21),(22),(23),(24),(25),(26),(27),(28),(29),(30)", row,
       Started},
      {"more lines than its cell holds", f, "(21),(22),(23),(24),(25),(26),(27),(28),(29),(30)",
       QSizeF(column.width(), 20), Started},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = Q(c.text);
    const FittedText t = FitCellText(c.format, text, c.box);
    const double size = c.format.font.size;
    if (c.outcome == Kept) {
      EXPECT_FALSE(t.changed);
      EXPECT_EQ(t.fontSize, size);
      EXPECT_EQ(t.lines, text.split(u'\n'));
      continue;
    }
    EXPECT_TRUE(t.changed);
    EXPECT_LE(t.fontSize, size);
    EXPECT_GE(t.fontSize, kMinFittedFontSize);
    EXPECT_LE(Widest(t, c.format), c.box.width() - 4 + 0.01);  // inside the cell's padding
    switch (c.outcome) {
      case Shrunk:
        EXPECT_LT(t.fontSize, size);
        EXPECT_EQ(t.lines, text.split(u'\n'));
        break;
      case Wrapped:
        EXPECT_EQ(t.fontSize, kMinFittedFontSize);
        EXPECT_GT(t.lines.size(), 1);
        EXPECT_EQ(t.lines.join(QString()), text);
        break;
      default:
        // One line, from the start of the text, as much as the cell holds.
        EXPECT_EQ(t.fontSize, kMinFittedFontSize);
        ASSERT_EQ(t.lines.size(), 1);
        EXPECT_GE(t.lines[0].size(), 4);
        EXPECT_LT(t.lines[0].size(), text.size());
        EXPECT_TRUE(text.startsWith(t.lines[0])) << t.lines[0].toStdString();
        break;
    }
  }
  EXPECT_FALSE(FitCellText(f, Q("语文"), column).changed);
  // Rotated texts keep their size; stacked ones shrink as a column.
  CellFormat turned = f;
  turned.rotation = 90;
  EXPECT_EQ(FitCellText(turned, Q("2025级1班2025级1班"), column).fontSize, 10);
  CellFormat stacked = f;
  stacked.rotation = kStackedText;
  EXPECT_LT(FitCellText(stacked, Q("上午课程"), QSizeF(20, 30)).fontSize, 10);
}

// Texts that do not fit even at the least size, read back from the PDF:
// each cell shows the start of its text, a one-line text on one line cut at
// the cell's edge, lines too many for the row from the first.
TEST(WorkbookPages, TextsTooLongForTheirCellShowTheirStart) {
  Workbook book(1);
  Worksheet* ws = book.ActiveSheet();
  const QString list = Q("(21),(22),(23),(24),(25),(26),(27),(28),(29),(30)");
  const struct {
    const char* what;
    const char* text;
    int hAlign;
    bool wrap;
    double height;  // 0: grows with its content
  } rows[] = {
      {"a class list", "(21),(22),(23),(24),(25),(26),(27),(28),(29),(30)", 1, false, 0},
      {"centred", "(21),(22),(23),(24),(25),(26),(27),(28),(29),(30)", -4108, false, 0},
      {"right", "(21),(22),(23),(24),(25),(26),(27),(28),(29),(30)", -4152, false, 0},
      {"ideographs", "初二信息03初二信息04初二信息05初二信息06", 1, false, 0},
      {"marked to wrap, too low", "初二信息03初二信息04初二信息05初二信息06初二信息07", 1, true,
       14},
      {"lines too many", "语文\n张三\n101\n单周\n实验室", 1, false, 16},
  };
  int r = 1;
  for (const auto& row : rows) {
    ws->Cells(r, 1).SetValue(Q("信息"));
    ws->Cells(r, 2).SetValue(10);
    ws->Cells(r, 3).SetValue(Q("王"));
    ws->Cells(r, 4).SetValue(Q(row.text));
    ws->Cells(r, 4).SetHorizontalAlignment(row.hAlign);
    if (row.wrap) ws->Cells(r, 4).SetWrapText(true);
    ws->Cells(r, 5).SetValue(Q("(21)(22)"));
    if (row.height > 0) ws->Rows(r).SetRowHeight(row.height);
    ++r;
  }
  ws->Columns(5).SetColumnWidth(2.5);
  ws->Range(ws->Cells(1, 1), ws->Cells(r - 1, 5)).Borders().SetLineStyle(1);
  const zu::test::PdfTextFaults faults = zu::test::ReadBackFaults(*ws);
  EXPECT_TRUE(faults.misplaced.isEmpty()) << faults.misplaced.join(u'\n').toStdString();
  // Only the lines the last row has no room for.
  EXPECT_EQ(faults.missing, Q("101 单周 实验室 "));
  EXPECT_TRUE(faults.unstarted.isEmpty()) << faults.unstarted.join(u'\n').toStdString();
  // The class list shows its first classes, not its last.
  QTemporaryDir dir;
  const QString pdf = dir.filePath(Q("表.pdf"));
  ASSERT_TRUE(SaveWorksheetPdf(*ws, pdf));
  const zu::test::ReadPdf read = zu::test::ReadBack(pdf, dir.path());
  const WorkbookPages pages(*ws);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].what);
    const QString drawn = zu::test::WordsInCell(read, pages, 0, CellRange{i + 1, 4, i + 1, 4});
    EXPECT_TRUE(drawn.startsWith(Q("(21),(22),(23)"))) << drawn.toStdString();
    EXPECT_TRUE(list.startsWith(drawn)) << drawn.toStdString();
  }
  EXPECT_TRUE(zu::test::WordsInCell(read, pages, 0, CellRange{6, 4, 6, 4}).startsWith(Q("语文")));
}

// A number is never cut short: too long even at the least size, #s stand
// for it; shrunk, it is read whole.
TEST(WorkbookPages, NumbersTooLongForTheirCellShowHashes) {
  Workbook book(1);
  Worksheet* ws = book.ActiveSheet();
  for (int c = 1; c <= 3; ++c) ws->Cells(1, c).SetValue(Q("语"));
  ws->Cells(1, 2).SetValue(1234567);
  ws->Cells(2, 2).SetValue(123);
  ws->Columns(2).SetColumnWidth(2.5);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(Q("表.pdf"));
  ASSERT_TRUE(SaveWorksheetPdf(*ws, pdf));
  const zu::test::ReadPdf read = zu::test::ReadBack(pdf, dir.path());
  const WorkbookPages pages(*ws);
  const QString cut = zu::test::WordsInCell(read, pages, 0, CellRange{1, 2, 1, 2});
  EXPECT_FALSE(cut.isEmpty());
  EXPECT_EQ(cut, QString(cut.size(), u'#'));
  EXPECT_EQ(zu::test::WordsInCell(read, pages, 0, CellRange{2, 2, 2, 2}), Q("123"));
}

// A teacher's cell between full neighbours: its class name is drawn whole
// inside the cell, not cut at both edges.
TEST(WorkbookPages, ShrunkTextStaysInsideItsCell) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  for (int c = 1; c <= 3; ++c) {
    ws->Cells(1, c).SetValue(c == 2 ? Q("2025级1班") : Q("语"));
    ws->Cells(1, c).SetHorizontalAlignment(-4108);
    ws->Cells(1, c).Font().SetSize(10);
  }
  const WorkbookPages pages(*ws);
  const QRectF cell = pages.CellRectOnPage(0, 1, 2);
  ASSERT_FALSE(cell.isEmpty());
  const QImage img = Render(pages);
  const QRect inside = cell.toAlignedRect();
  const QRect ink = InkIn(img, inside);
  ASSERT_FALSE(ink.isEmpty());
  // Clear of both edges: nothing was cut there.
  EXPECT_GT(ink.left(), inside.left() + 1);
  EXPECT_LT(ink.right(), inside.right() - 1);
  // And large enough to read.
  EXPECT_GT(ink.width(), cell.width() * 0.6);
}

TEST(WorkbookPages, HeaderAndFooterCarryPageNumbers) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Cells(1, 1).SetValue(Q("x"));
  ws->Cells(60, 1).SetValue(Q("y"));
  ws->PageSetup().CenterFooter = Q("第&P页");
  const WorkbookPages pages(*ws);
  ASSERT_EQ(pages.PageCount(), 2);
  const QImage img = Render(pages, 1);
  const int footerTop = int(pages.PaperSize().height() - ws->PageSetup().FooterMargin) - 16;
  EXPECT_FALSE(InkIn(img, QRect(0, footerTop, img.width(), 16)).isEmpty());
}

TEST(WorkbookWindow, TabsPdfAndHandOver) {
  auto book = std::make_shared<Workbook>();
  Worksheet* ws = book->Add();
  ws->SetName(Q("班课表"));
  TimetableBlock(ws, 2);
  {
    WorkbookWindow w(book);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(w.Tabs()->count(), 4);
    EXPECT_EQ(w.Tabs()->tabText(0), Q("班课表"));
    EXPECT_EQ(w.CurrentSheet(), ws);
    w.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(book->ActiveSheet()->Name(), Q("Sheet2"));
    w.show();
    QApplication::processEvents();
  }

  QTemporaryDir dir;
  const QString pdf = dir.path() + Q("/课表.pdf");
  ASSERT_TRUE(SaveWorksheetPdf(*ws, pdf));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));

  InstallWorkbookWindowHandOver();
  HandOverWorkbook(book, HandOverMode::Show);
  WorkbookWindow* shown = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* w = qobject_cast<WorkbookWindow*>(top)) shown = w;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Book(), book.get());
  EXPECT_TRUE(shown->isVisible());
  shown->close();  // deletes itself
  SetWorkbookHandOver(nullptr);
}

// The text a PDF reader finds: the glyphs of each text run drawn, through
// the character map of its font (the last version of every object).
QString PdfText(const QByteArray& pdf) {
  QMap<int, QByteArray> objects;
  static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                         QRegularExpression::DotMatchesEverythingOption);
  const QString all = QString::fromLatin1(pdf);
  for (auto m = object.globalMatch(all); m.hasNext();) {
    const QRegularExpressionMatch o = m.next();
    objects[o.captured(1).toInt()] = o.captured(2).toLatin1();
  }
  const auto streamOf = [](const QByteArray& o) {
    const qsizetype at = o.indexOf("stream\n");
    if (at < 0) return QByteArray();
    QByteArray data = o.mid(at + 7, o.lastIndexOf("endstream") - at - 7);
    if (o.left(at).contains("/FlateDecode"))
      data = qUncompress(QByteArray("\x01\x00\x00\x00", 4) + data);
    return data;
  };
  // Glyph to text of every font by resource name.
  QMap<QString, QMap<uint, QString>> fonts;
  static const QRegularExpression fontRef(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
  static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
  static const QRegularExpression entry(QStringLiteral(
      "<([0-9A-F]+)> <([0-9A-F]+)> (?:<([0-9A-F]+)>|\\[([^\\]]*)\\])|<([0-9A-F]+)> <([0-9A-F]+)>"));
  const auto text = [](const QString& hex) {
    QString t;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
      t += QChar(hex.mid(i, 4).toUShort(nullptr, 16));
    return t;
  };
  for (auto m = fontRef.globalMatch(all); m.hasNext();) {
    const QRegularExpressionMatch f = m.next();
    const QRegularExpressionMatch u =
        toUnicode.match(QString::fromLatin1(objects.value(f.captured(2).toInt())));
    if (!u.hasMatch()) continue;
    QString cmap = QString::fromLatin1(streamOf(objects.value(u.captured(1).toInt())));
    cmap = cmap.mid(cmap.indexOf(QStringLiteral("endcodespacerange")));
    QMap<uint, QString>& map = fonts[f.captured(1)];
    for (auto e = entry.globalMatch(cmap); e.hasNext();) {
      const QRegularExpressionMatch x = e.next();
      if (!x.captured(5).isEmpty()) {
        map[x.captured(5).toUInt(nullptr, 16)] = text(x.captured(6));
        continue;
      }
      const uint a = x.captured(1).toUInt(nullptr, 16), b = x.captured(2).toUInt(nullptr, 16);
      const QStringList list = x.captured(4).split(u' ', Qt::SkipEmptyParts);
      for (uint g = a; g <= b; ++g)
        map[g] = x.captured(3).isEmpty()
                     ? text(list.value(qsizetype(g - a)).remove(u'<').remove(u'>'))
                     : QString(QChar(char16_t(x.captured(3).toUInt(nullptr, 16) + (g - a))));
    }
  }
  QString out;
  static const QRegularExpression run(QStringLiteral("/(F\\d+) [\\d.]+ Tf|<([0-9A-F]+)> Tj"));
  for (const QByteArray& o : objects) {
    QString font;
    for (auto m = run.globalMatch(QString::fromLatin1(streamOf(o))); m.hasNext();) {
      const QRegularExpressionMatch r = m.next();
      if (!r.captured(1).isEmpty()) {
        font = r.captured(1);
        continue;
      }
      for (qsizetype i = 0; i + 4 <= r.captured(2).size(); i += 4)
        out += fonts.value(font).value(r.captured(2).mid(i, 4).toUInt(nullptr, 16));
    }
  }
  return out;
}

// A class timetable saved as PDF, or printed into a PDF file, holds the
// text drawn: the ideographs, not the radicals the CJK font draws with the
// same glyphs; digits among Latin letters; spaces, not tabs.
TEST(WorkbookWindow, PdfTextIsTheTextDrawn) {
  Workbook book(1);
  Worksheet* ws = book.ActiveSheet();
  const QStringList days = {Q("星期一"), Q("星期二"), Q("星期三"), Q("星期四"), Q("星期五")};
  const QStringList subjects = {Q("语文"), Q("数学"), Q("音乐"), Q("自然"), Q("美术")};
  ws->Cells(1, 1).SetValue(Q("学校 初一1班 课表"));
  for (int d = 0; d < 5; ++d) ws->Cells(2, d + 3).SetValue(days[d]);
  for (int p = 0; p < 7; ++p) {
    ws->Cells(3 + p, 2).SetValue(Q("第%1节").arg(
        QStringList{Q("一"), Q("二"), Q("三"), Q("四"), Q("五"), Q("六"), Q("七")}[p]));
    for (int d = 0; d < 5; ++d) ws->Cells(3 + p, d + 3).SetValue(subjects[(p + d) % 5]);
  }
  const QString title = Q("测试学校Grade 7 Term 2 timetable 2026");
  ws->Cells(11, 1).SetValue(title);
  ws->Range(ws->Cells(11, 1), ws->Cells(11, 7)).Merge();
  ws->Cells(11, 1).Font().SetBold(true);
  ws->Cells(11, 1).Font().SetSize(16);
  ws->Cells(12, 1).SetValue(Q("青石镇中心学校"));
  ws->Cells(12, 4).SetValue(Q("Lab 101"));
  ws->Cells(12, 6).SetValue(Q("0.45"));

  const std::function<bool(const QString&)> writers[] = {
      [&](const QString& path) { return SaveWorksheetPdf(*ws, path); },
      [&](const QString& path) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrintWorksheet(&printer, *ws);
        return QFileInfo::exists(path);
      },
  };
  for (const auto& write : writers) {
    SCOPED_TRACE(&write == &writers[0] ? "saved" : "printed");
    QTemporaryDir dir;
    const QString path = dir.path() + Q("/初一1班.pdf");
    ASSERT_TRUE(write(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = PdfText(f.readAll());
    for (const QString& want :
         {Q("星期一"), Q("语文"), Q("第一节"), Q("第二节"), Q("音乐"), Q("自然"), Q("初一1班"),
          title, Q("青石镇中心学校"), Q("Lab 101"), Q("0.45")})
      EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.toStdString();
    for (const QChar c : text)
      EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << int(c.unicode());
  }
}

// The character maps follow the texts said to be drawn, where they match
// the page's text objects a glyph to a character, and nothing else.
TEST(WorkbookWindow, PdfTextMapsFollowTheTextsDrawn) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    QPainter p(&writer);
    p.setFont(WorkbookFont(FontSpec(), 72.0 / writer.logicalDpiY()));
    p.drawText(QPointF(100, 100), Q("语文"));
  }
  const QByteArray pdf = buffer.data();
  const QString unmatched = PdfText(MendPdfTextMaps(pdf, {}));
  EXPECT_EQ(unmatched, Q("语文"));
  const struct {
    DrawnTexts drawn;
    QString text;
  } cases[] = {
      {{{Q("语文")}}, Q("语文")},
      {{{Q("数学")}}, Q("数学")},          // the text drawn, whatever the font says
      {{{Q("数学"), Q("x")}}, unmatched},  // another number of text items
      {{{Q("数学题")}}, unmatched},        // another number of glyphs
      {{{Q("数\u0301学")}}, unmatched},    // a mark may share a glyph
      {{{}, {Q("数学")}}, unmatched},      // another page
  };
  for (const auto& c : cases)
    EXPECT_EQ(PdfText(MendPdfTextMaps(pdf, c.drawn)), c.text) << c.text.toStdString();
}

// Every GB 2312 character, and Latin letters, digits and punctuation among
// CJK text, in the fonts of the print-outs, saved as PDF under the users'
// locale and under C (the fonts fontconfig falls back on follow it), read
// back as they were drawn.
TEST(WorkbookWindow, PdfTextOfEveryGb2312CharacterInEachLocale) {
  ASSERT_EQ(zu::test::Gb2312Characters().size(), 6763);
  static const QRegularExpression blank(QStringLiteral("\\s"));
  QString drawn;
  QStringList mixed;
  for (const zu::test::PdfTextRow& row : zu::test::PdfTextRows()) {
    drawn += QString(row.text).remove(blank);
    if (row.text.contains(u' ')) mixed << row.text;
  }
  for (const char* locale : {"zh_CN.UTF-8", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    QTemporaryDir dir;
    const QString path = dir.filePath(Q("表.pdf"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL"}) env.insert(Q(name), Q(locale));
    env.remove(Q("LANGUAGE"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(Q(ZU_PDF_TEXT_SHEET), {path});
    ASSERT_TRUE(child.waitForFinished(-1));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = PdfText(f.readAll());
    QString lost;
    for (const QChar c : drawn)
      if (!text.contains(c) && !lost.contains(c)) lost += c;
    std::printf("%s: %d characters drawn do not read back\n", locale, int(lost.size()));
    EXPECT_EQ(lost, QString()) << lost.toStdString();
    EXPECT_EQ(QString(text).remove(blank), drawn);
    // A space reads as a space.
    for (const QString& row : mixed) EXPECT_TRUE(text.contains(row)) << row.toStdString();
  }
}

// Sheets of random texts (long, wrapped, stacked, turned, several lines),
// merged areas, row heights, alignments and page set-ups, cut by breaks and
// by the paper, saved as PDF: every word poppler reads is drawn whole on
// its page, inside the printable area.
TEST(WorkbookPages, EveryTextReadFromAPdfIsDrawnOnItsPage) {
  const QStringList texts = {
      Q("星期四"),          Q("语文"),    Q("第一节"), Q("实验中学的全校总课表"),
      Q("数学\n张"),        Q("Lab 101"), Q("0.45"),   Q("初三年级 第二学期 课程表 2026"),
      Q("上午\n下午\n晚上")};
  int pages = 0, words = 0;
  for (quint32 seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    const auto pick = [&](int n) { return int(random.bounded(n)); };
    Workbook book(1);
    Worksheet* ws = book.ActiveSheet();
    const int rows = 20 + pick(60), columns = 3 + pick(14);
    std::vector<bool> taken(size_t((rows + 1) * (columns + 1)));
    for (int k = 0; k < rows; ++k) {
      const int r = 1 + pick(rows), c = 1 + pick(columns);
      const int r2 = std::min(rows, r + (pick(3) ? 0 : pick(12))),
                c2 = std::min(columns, c + pick(3));
      bool free = true;
      for (int i = r; i <= r2; ++i)
        for (int j = c; j <= c2; ++j) free = free && !taken[size_t(i * (columns + 1) + j)];
      if (!free) continue;
      for (int i = r; i <= r2; ++i)
        for (int j = c; j <= c2; ++j) taken[size_t(i * (columns + 1) + j)] = true;
      Range cell = ws->Range(ws->Cells(r, c), ws->Cells(r2, c2));
      if (r2 > r || c2 > c) cell.Merge();
      ws->Cells(r, c).SetValue(texts[pick(int(texts.size()))]);
      cell.Font().SetSize(8 + pick(10));
      cell.SetHorizontalAlignment(std::array{1, -4108, -4131, -4152}[size_t(pick(4))]);
      cell.SetVerticalAlignment(std::array{-4160, -4108, -4107}[size_t(pick(3))]);
      if (!pick(5)) cell.SetOrientation(std::array{-4166, -4171, -4170, 45}[size_t(pick(4))]);
      if (!pick(4)) cell.SetWrapText(true);
      if (!pick(3)) cell.Borders().SetLineStyle(1);
    }
    for (int r = 1; r <= rows; ++r)
      if (!pick(4)) ws->SetRowHeight(r, 6 + pick(30));
    for (int c = 1; c <= columns; ++c) ws->SetColumnWidth(c, 1 + pick(14));
    for (int k = pick(3); k > 0; --k) ws->AddHPageBreak(2 + pick(rows - 1));
    if (!pick(3)) ws->AddVPageBreak(2 + pick(columns - 1));
    PageSetup& ps = ws->PageSetup();
    ps.Orientation = pick(2) ? PageOrientation::Landscape : PageOrientation::Portrait;
    ps.Zoom = 60 + pick(120);
    ps.TopMargin = ps.BottomMargin = 20 + pick(60);
    ps.CenterHorizontally = pick(2);
    const QStringList bad = zu::test::MisplacedPdfWords(*ws);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
    pages += WorkbookPages(*ws).PageCount();
    words += int(bad.size());
  }
  std::printf("%d pages, %d misplaced words\n", pages, words);
}

// Collects Qt's painter warnings while it lives.
class PainterWarnings {
 public:
  PainterWarnings() { previous_ = qInstallMessageHandler(&PainterWarnings::Handle); }
  ~PainterWarnings() { qInstallMessageHandler(previous_); }
  static QStringList& Seen() {
    static QStringList seen;
    return seen;
  }

 private:
  static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.contains(Q("QPainter")) || text.contains(Q("paintEngine"))) Seen() << text;
  }
  QtMessageHandler previous_;
};

TEST(WorkbookWindow, PaintsOnlyInItsPaintEvents) {
  auto book = std::make_shared<Workbook>();
  TimetableBlock(book->ActiveSheet(), 2);
  PainterWarnings warnings;
  PainterWarnings::Seen().clear();
  {
    WorkbookWindow w(book);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QApplication::processEvents();
    auto* view = qobject_cast<QAbstractScrollArea*>(w.Tabs()->currentWidget());
    ASSERT_NE(view, nullptr);
    view->verticalScrollBar()->setValue(40);
    view->horizontalScrollBar()->setValue(30);
    const QImage shot = w.grab().toImage();
    QApplication::processEvents();
    // The headers show: column letters above the grid, row numbers beside it.
    const QPoint grid = view->viewport()->mapTo(&w, QPoint(0, 0));
    EXPECT_FALSE(InkIn(shot, QRect(grid.x(), grid.y() - 18, 200, 16)).isEmpty());
    EXPECT_FALSE(InkIn(shot, QRect(grid.x() - 38, grid.y(), 36, 200)).isEmpty());
    // The print preview draws the pages in its own paint events too.
    w.ShowPrintPreview();
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("QPrintPreviewDialog")) {
        top->grab();
        top->close();
      }
    QApplication::processEvents();
  }
  EXPECT_TRUE(PainterWarnings::Seen().isEmpty())
      << PainterWarnings::Seen().size()
      << " warnings, first: " << PainterWarnings::Seen().value(0).toStdString();
}

}  // namespace
