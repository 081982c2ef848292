#pragma once
// Drawing worksheets: one cell painter serves the sheet view of the
// workbook window, the print preview, printing and PDF export. Geometry is
// in points. Rows without a set height grow with their content (line
// feeds, wrapped and stacked text); merged cells do not make rows grow.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <vector>

#include "platform/Workbook.h"

class QPainter;
class QFont;

namespace platform {

// Fonts of the workbook in points (宋体 and 黑体 map to the CJK faces).
QFont WorkbookFont(const FontSpec& spec, double pointsPerUnit = 1.0);

// Column width in characters to points, as the sheet shows it.
double ColumnWidthPoints(double characters);

// Texts that do not fit their cell are drawn smaller, down to this size in
// points, and wrap when they are still too wide.
inline constexpr double kMinFittedFontSize = 6.0;

// How a cell's text is drawn in a box of `box` points (the cell, its merged
// area, or the run of empty neighbours it may spill into): in its own size
// when it fits, else in the largest size (in quarter points, not below
// kMinFittedFontSize) at which it does, wrapped in the box when even the
// least size is too wide.
struct FittedText {
  double fontSize = 11;
  QStringList lines;
  bool changed = false;  // shrunk or wrapped: the lines to draw
};
FittedText FitCellText(const CellFormat& f, const QString& text, const QSizeF& box);

class SheetLayout {
 public:
  // Lays out rows 1..lastRow and columns 1..lastColumn of the sheet.
  SheetLayout(const Worksheet& ws, int lastRow, int lastColumn);

  const Worksheet& Sheet() const { return ws_; }
  int LastRow() const { return int(rowTop_.size()) - 2; }
  int LastColumn() const { return int(colLeft_.size()) - 2; }
  // Left edge of a column and top edge of a row from the sheet's A1 corner;
  // passing last + 1 gives the far edge.
  double ColumnLeft(int column) const { return colLeft_[size_t(column)]; }
  double RowTop(int row) const { return rowTop_[size_t(row)]; }
  double ColumnWidth(int column) const { return ColumnLeft(column + 1) - ColumnLeft(column); }
  double RowHeight(int row) const { return RowTop(row + 1) - RowTop(row); }
  // Rectangle of a cell, or of its whole merged area, from A1.
  QRectF CellRect(int row, int column) const;

  // Paints the cells of the block at `origin` (the block's top-left corner
  // in painter units of points). Grid lines in light grey when asked;
  // colours in black and without fills when blackAndWhite.
  void Paint(QPainter* p, const CellRange& block, const QPointF& origin, bool gridLines,
             bool blackAndWhite = false) const;

 private:
  const Worksheet& ws_;
  std::vector<double> colLeft_, rowTop_;  // index 1.., with one past the end
};

// The printed pages of one sheet: its used range (widened to whole merged
// areas) cut into pages by the paper, margins, zoom and manual breaks, down
// first and then across, centred when the set-up says so.
class WorkbookPages {
 public:
  struct Page {
    CellRange block;  // cells on this page
    QPointF origin;   // top-left of the block on the paper, points
    int number = 1;   // page number printed in headers and footers
  };

  explicit WorkbookPages(const Worksheet& ws, const QString& fileName = QString());

  int PageCount() const { return int(pages_.size()); }
  const Page& PageAt(int index) const { return pages_[size_t(index)]; }
  QSizeF PaperSize() const { return paper_; }  // points, orientation applied
  double Scale() const { return scale_; }
  // Where a cell (its merged area) lies on the page, in points of the
  // paper; empty when it is not on that page.
  QRectF CellRectOnPage(int page, int row, int column) const;

  // Paints one page onto `paper`, a rectangle in the painter's units that
  // stands for the whole sheet of paper.
  void PaintPage(QPainter* p, int page, const QRectF& paper) const;

 private:
  QString HeaderText(const QString& code, int page) const;
  const Worksheet& ws_;
  QString fileName_;
  SheetLayout layout_;
  QSizeF paper_;
  double scale_ = 1;
  std::vector<Page> pages_;
};

}  // namespace platform
