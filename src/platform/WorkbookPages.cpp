/*
 * Turns a worksheet into drawn pages, working in points throughout. SheetLayout adds up column
 * widths and row heights into running edges once, in its constructor; Paint then draws a block of
 * cells from those edges in passes: fills, grid lines, texts, borders. WorkbookPages builds such a
 * layout first, derives a scale from paper and margins, cuts the cells into blocks, and PaintPage
 * hands each block back to Paint. Both classes hold the sheet by reference, so it must outlive
 * them, and sizes changed in it later need new objects.
 */
#include "platform/WorkbookPages.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QTime>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "platform/TextConv.h"

namespace platform {

namespace {

// Texts are measured against the width less 2 * kPad, so the same padding has to be used when
// wrapping, fitting and drawing.
constexpr double kPad = 2.0;  // points of room left and right of a text

// A device on which a point is a pixel, for measuring.
const QPaintDevice* PointDevice() {
  // Built at the first call and kept for the rest of the run, so the pointer handed out stays
  // valid for the metrics and layouts that use it.
  static const QImage image = [] {
    QImage img(1, 1, QImage::Format_ARGB32);
    img.setDotsPerMeterX(2835);  // 72 dpi
    img.setDotsPerMeterY(2835);
    return img;
  }();
  return &image;
}

// Four number formats are matched exactly, and a number in another format falls through to its
// plain text. With 0.256, "0%" gives 26% and "0.00%" gives 25.60%; llround takes halves away from
// zero, so 2.5 under "0" shows 3.
QString DisplayText(const CellValue& v, const QString& numberFormat) {
  if (v.IsNumeric()) {
    const double d = v.ToNumber();
    if (numberFormat == u"0") return QString::number(std::llround(d));
    if (numberFormat == u"0.00") return QString::number(d, 'f', 2);
    if (numberFormat == u"0%") return QString::number(std::llround(d * 100)) + u'%';
    if (numberFormat == u"0.00%") return QString::number(d * 100, 'f', 2) + u'%';
  }
  QString t = v.ToText();
  // The pair goes first: replacing lone carriage returns before it would turn each CR LF into two
  // line feeds and add a blank line.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t;
}

// Stacked letters: one character to a line.
QString StackedText(const QString& t) {
  QString out;
  for (QChar ch : t) {
    if (ch == u'\n') continue;
    if (!out.isEmpty()) out += u'\n';
    out += ch;
  }
  return out;
}

// kStackedText shares the rotation field but marks a layout, not an angle, so it must not reach
// the turning code.
bool Rotated(const CellFormat& f) { return f.rotation != 0 && f.rotation != kStackedText; }

// Lines of text follow each other at the standard row's pitch (13.5 points
// for an 11-point font), whatever the face's own spacing.
double LineStep(const FontSpec& f) { return f.size * kStandardRowHeight / 11.0; }

// The lines a cell shows: its line feeds, stacked letters, or the lines
// wrapping makes in the given width.
QStringList TextLines(const CellFormat& f, const QString& text, double width) {
  // Stacking is decided before wrapping, so a stacked text ignores both the wrap flag and the
  // width.
  if (f.Stacked()) return StackedText(text).split(u'\n');
  const QStringList paragraphs = text.split(u'\n');
  if (!f.wrap) return paragraphs;
  const QFont font = WorkbookFont(f.font);
  QStringList out;
  for (const QString& para : paragraphs) {
    // An empty paragraph still takes up a line: "a", two line feeds and "b" make three lines.
    if (para.isEmpty()) {
      out.append(QString());
      continue;
    }
    QTextLayout tl(para, font, PointDevice());
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(opt);
    tl.beginLayout();
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
      // The width must be set before the line's length is read, since that is when its break is
      // found. The floor of 1 point keeps the width positive in columns narrower than 5 points.
      line.setLineWidth(std::max(1.0, width - 2 * kPad));
      out.append(para.mid(line.textStart(), line.textLength()));
    }
    tl.endLayout();
  }
  return out;
}

// Height a cell's text needs in a column of the given width.
double NeededHeight(const CellFormat& f, const QString& text, double width) {
  // A turned text asks for its whole length as height whatever its angle, plus 4 points of air, up
  // to 409. A text 50 points long asks for 54.
  if (Rotated(f)) {
    const QFontMetricsF fm(WorkbookFont(f.font), PointDevice());
    return std::min(409.0, fm.horizontalAdvance(text) + 4);
  }
  // Counts the lines at this width times the pitch, with at least one line. Three lines at 11
  // points need 3 * 13.5 = 40.5 points.
  return std::max<qsizetype>(1, TextLines(f, text, width).size()) * LineStep(f.font);
}

// The longest start of the line, cut between characters, that is no wider
// than `width`.
QString FittingStart(const FontSpec& font, const QString& line, double width) {
  const QFontMetricsF fm(WorkbookFont(font), PointDevice());
  if (fm.horizontalAdvance(line) <= width + 0.01) return line;
  QTextLayout tl(line, WorkbookFont(font), PointDevice());
  QTextOption opt;
  // Breaking anywhere lets the cut fall inside a word, which word wrapping would avoid where it
  // can.
  opt.setWrapMode(QTextOption::WrapAnywhere);
  tl.setTextOption(opt);
  tl.beginLayout();
  QTextLine first = tl.createLine();
  first.setLineWidth(std::max(0.0, width));
  tl.endLayout();
  QString start = line.left(first.textLength());
  // A character wider than the whole room may still stand alone on the line.
  while (!start.isEmpty() && fm.horizontalAdvance(start) > width + 0.01) {
    start.chop(1);
    // Once the second half of a surrogate pair is gone, its first half goes too, so no broken
    // character is left at the end.
    if (!start.isEmpty() && start.back().isHighSurrogate()) start.chop(1);
  }
  return start;
}

double WidestLine(const FontSpec& font, const QStringList& lines) {
  const QFontMetricsF fm(WorkbookFont(font), PointDevice());
  double widest = 0;
  for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// The colour is packed as red, green, blue from the high byte down: 0xFF8000 becomes 255, 128, 0.
// Without a colour the fallback is used.
QColor ToColor(const OptRgb& c, QColor fallback) {
  if (!c) return fallback;
  return QColor(int((*c >> 16) & 0xFF), int((*c >> 8) & 0xFF), int(*c & 0xFF));
}

double LineWidth(const BorderLine& b) {
  // Double is answered before the weight is looked at, so it ranks level with Thick in Heavier.
  // DrawLine replaces this width with a thinner pen for its two strokes.
  if (b.style == LineStyle::Double) return 2.25;
  switch (b.weight) {
    case BorderWeight::Hairline:
      return 0.25;
    case BorderWeight::Thin:
      return 0.75;
    case BorderWeight::Medium:
      return 1.5;
    case BorderWeight::Thick:
      return 2.25;
  }
  return 0.75;
}

// The heavier of the two sides of a shared edge.
const BorderLine& Heavier(const BorderLine& a, const BorderLine& b) {
  // An unset side gives way to the other. If both are unset the result is unset too, and DrawLine
  // skips it.
  if (!a.IsSet()) return b;
  if (!b.IsSet()) return a;
  // The comparison is strict, so at equal widths the first argument wins; Paint passes the cell's
  // own side first. The result refers to one of the arguments and lives no longer than they do.
  return LineWidth(b) > LineWidth(a) ? b : a;
}

void DrawLine(QPainter* p, const BorderLine& b, QPointF from, QPointF to, bool bw) {
  if (!b.IsSet()) return;
  QPen pen(bw ? QColor(Qt::black) : ToColor(b.color, Qt::black));
  pen.setWidthF(LineWidth(b));
  // Flat caps end the line at its end points, so it does not stick out by half its width past the
  // cell's corner.
  pen.setCapStyle(Qt::FlatCap);
  switch (b.style) {
    case LineStyle::Dash:
      pen.setStyle(Qt::DashLine);
      break;
    case LineStyle::Dot:
      pen.setStyle(Qt::DotLine);
      break;
    case LineStyle::DashDot:
    case LineStyle::SlantDashDot:
      pen.setStyle(Qt::DashDotLine);
      break;
    case LineStyle::DashDotDot:
      pen.setStyle(Qt::DashDotDotLine);
      break;
    default:
      break;
  }
  // Stands after the switch so that a hairline is dotted whatever style was chosen above.
  if (b.weight == BorderWeight::Hairline) pen.setStyle(Qt::DotLine);
  if (b.style == LineStyle::Double) {
    pen.setWidthF(0.5);
    p->setPen(pen);
    const bool horizontal = std::abs(from.y() - to.y()) < 1e-9;
    // Two strokes of 0.5 points, centred 1.5 points apart, leave a gap of 1 point. A line that is
    // not level, a diagonal included, has them set apart sideways.
    const QPointF off = horizontal ? QPointF(0, 0.75) : QPointF(0.75, 0);
    p->drawLine(from - off, to - off);
    p->drawLine(from + off, to + off);
    return;
  }
  p->setPen(pen);
  p->drawLine(from, to);
}

}  // namespace

// Passing 72 / dpi as pointsPerUnit makes the font size count in painter units. At 96 dpi a size
// of 11 becomes 8.25 points, which the device draws 11 units high.
QFont WorkbookFont(const FontSpec& spec, double pointsPerUnit) {
  QFont f(spec.name);
  // The floor applies to the workbook's size, not to the device-scaled one.
  f.setPointSizeF(std::max(1.0, spec.size) * pointsPerUnit);
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  return f;
}

// Works in pixels of 0.75 points. Eight characters make 8 * 7 + 5 = 61 pixels or 45.75 points;
// half a character makes 6 pixels or 4.5 points. Both formulas give 12 pixels at one character, so
// widths do not jump there, and zero or less gives no width.
double ColumnWidthPoints(double characters) {
  if (characters <= 0) return 0;
  const double px = characters < 1 ? characters * 12 : characters * 7 + 5;
  return px * 0.75;
}

// Tries the text's own size first, then smaller ones in quarter points, and at the least size
// falls back on wrapping or cutting. The caller must draw the returned lines at the returned size,
// since the breaks belong to that size.
FittedText FitCellText(const CellFormat& f, const QString& text, const QSizeF& box) {
  // A working copy whose size and wrap flag change below, while f keeps the cell's own values for
  // the first guess.
  CellFormat g = f;
  FittedText out{f.font.size, TextLines(g, text, box.width())};
  const double room = box.width() - 2 * kPad;
  // Captures g and out by reference, so both must hold the same trial size before each call.
  const auto fits = [&] {
    // A hair of slack for the rounding of the measures.
    return WidestLine(g.font, out.lines) <= room + 0.01 &&
           out.lines.size() * LineStep(g.font) <= box.height() + 0.01;
  };
  // Turned texts and boxes without room come back as they are, with changed left false.
  if (Rotated(f) || room <= 0 || box.height() <= 0 || fits()) return out;
  // A font already smaller than the minimum keeps its own size as the lower bound, so it is not
  // enlarged.
  const double least = std::min(f.font.size, kMinFittedFontSize);
  // Sizes scale the measures nearly in proportion: the first guess mostly
  // fits, else the next quarter points down are tried.
  const double byWidth = room / std::max(1e-9, WidestLine(f.font, out.lines));
  const double byHeight = box.height() / (out.lines.size() * LineStep(f.font));
  double size = std::floor(f.font.size * std::min({byWidth, byHeight, 1.0}) * 4) / 4;
  for (; size >= least; size -= 0.25) {
    g.font.size = size;
    // The lines are made anew for each size, because a wrapped text breaks elsewhere in a smaller
    // font.
    out = {size, TextLines(g, text, box.width()), true};
    if (fits()) return out;
  }
  // Still too large at the least size: a text the sheet wraps wraps; any
  // other wraps when all its lines then fit, else keeps its lines, each cut
  // to the start that fits.
  g.font.size = least;
  out = {least, TextLines(g, text, box.width()), true};
  // These lines may still be too tall together; Paint then starts at the top and leaves out the
  // lines that are not fully seen.
  if (g.wrap || g.Stacked()) return out;
  g.wrap = true;
  // Kept apart from out, whose unwrapped lines are still needed for cutting if the wrapped ones
  // are too tall.
  FittedText wrapped{least, TextLines(g, text, box.width()), true};
  if (wrapped.lines.size() * LineStep(g.font) <= box.height() + 0.01) return wrapped;
  for (QString& line : out.lines) line = FittingStart(g.font, line, room);
  return out;
}

// ---- SheetLayout ----

SheetLayout::SheetLayout(const Worksheet& ws, int lastRow, int lastColumn) : ws_(ws) {
  lastRow = std::clamp(lastRow, 1, kMaxRows);
  lastColumn = std::clamp(lastColumn, 1, kMaxColumns);
  // Entry 0 is unused, entry 1 is the left edge 0 and the last entry is the far edge. Three
  // columns take five entries, and LastColumn gets 3 back as size less 2, so the size must keep
  // this form.
  colLeft_.assign(size_t(lastColumn) + 2, 0);
  for (int c = 1; c <= lastColumn; ++c)
    colLeft_[size_t(c) + 1] = colLeft_[size_t(c)] + ColumnWidthPoints(ws.ColumnWidth(c));
  // Rows without a height of their own grow to their content.
  std::vector<double> heights(size_t(lastRow) + 1, 0);
  for (int r = 1; r <= lastRow; ++r) heights[size_t(r)] = ws.RowHeight(r);
  for (const auto& [k, cell] : ws.CellMap()) {
    const int r = Worksheet::RowOfKey(k), c = Worksheet::ColumnOfKey(k);
    // Cells outside the layout, rows with a height of their own and empty cells have no say in the
    // height.
    if (r > lastRow || c > lastColumn || ws.HasRowHeight(r) || cell.value.IsEmpty()) continue;
    if (ws.MergedAreaAt(r, c)) continue;
    const QString text = DisplayText(cell.value, cell.format->numberFormat);
    // Wrapping depends on the column's width, so the column edges have to be complete before this
    // loop runs.
    const double need = NeededHeight(cell.format, text, ColumnWidth(c));
    // The current height is the lower bound, so a row only grows here and the order of the cells
    // does not matter: needs of 27 and 40.5 points end at 40.5 either way.
    heights[size_t(r)] = std::clamp(need, heights[size_t(r)], 409.0);
  }
  rowTop_.assign(size_t(lastRow) + 2, 0);
  for (int r = 1; r <= lastRow; ++r)
    rowTop_[size_t(r) + 1] = rowTop_[size_t(r)] + heights[size_t(r)];
}

// A merged area is cut at the last row and column laid out, as the edge arrays end there. The
// starting row and column are not limited, so the caller must pass a cell inside the layout.
QRectF SheetLayout::CellRect(int row, int column) const {
  CellRange a{row, column, row, column};
  if (const CellRange* m = ws_.MergedAreaAt(row, column)) a = *m;
  a.row2 = std::min(a.row2, LastRow());
  a.col2 = std::min(a.col2, LastColumn());
  return QRectF(QPointF(ColumnLeft(a.col1), RowTop(a.row1)),
                QPointF(ColumnLeft(a.col2 + 1), RowTop(a.row2 + 1)));
}

// The passes go from back to front: grid lines lie over fills, texts over grid lines and borders
// over them all. The painter's state is saved and restored around them.
void SheetLayout::Paint(QPainter* p, const CellRange& blockIn, const QPointF& origin,
                        bool gridLines, bool bw) const {
  CellRange block = blockIn;
  block.row2 = std::min(block.row2, LastRow());
  block.col2 = std::min(block.col2, LastColumn());
  if (block.row1 > block.row2 || block.col1 > block.col2) return;
  // Where the sheet's A1 corner falls in painter units. If the block's first column starts at 100
  // and the origin is at 10, base is -90, and adding a column's left edge gives its place on the
  // painter.
  const QPointF base = origin - QPointF(ColumnLeft(block.col1), RowTop(block.row1));
  const QRectF clip(origin, QSizeF(ColumnLeft(block.col2 + 1) - ColumnLeft(block.col1),
                                   RowTop(block.row2 + 1) - RowTop(block.row1)));
  // Qt sizes fonts by the device's dpi, while a painter unit here is a point. This factor evens
  // them out; it is 0.75 at 96 dpi.
  const double unit = 72.0 / std::max(1, p->device()->logicalDpiY());
  p->save();
  // Intersecting keeps a clip the caller has already set, such as a repaint region.
  p->setClipRect(clip, Qt::IntersectClip);
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setRenderHint(QPainter::TextAntialiasing, true);

  // Merged areas met in this block, drawn once from their top-left.
  auto mergeAt = [&](int r, int c) { return ws_.MergedAreaAt(r, c); };
  auto rectOf = [&](int r, int c) { return CellRect(r, c).translated(base); };

  // Fills.
  if (!bw) {
    for (int r = block.row1; r <= block.row2; ++r)
      for (int c = block.col1; c <= block.col2; ++c) {
        const CellRange* m = mergeAt(r, c);
        // A merged area is filled from its first cell inside the block, which need not be its own
        // top-left: for rows 3 to 6 in a block starting at row 5, that is row 5.
        if (m && (r != std::max(m->row1, block.row1) || c != std::max(m->col1, block.col1)))
          continue;
        const CellFormat f = m ? ws_.EffectiveFormat(m->row1, m->col1) : ws_.EffectiveFormat(r, c);
        if (f.fill) p->fillRect(rectOf(r, c), ToColor(f.fill, Qt::white));
      }
  }

  // Light grid lines of the screen view (and of print-outs that ask).
  if (gridLines) {
    QPen pen(QColor(0xD4, 0xD4, 0xD4));
    pen.setWidthF(0.5);
    p->setPen(pen);
    // Runs one past the last row to draw the block's far edge as well.
    for (int r = block.row1; r <= block.row2 + 1; ++r)
      p->drawLine(QPointF(clip.left(), base.y() + RowTop(r)),
                  QPointF(clip.right(), base.y() + RowTop(r)));
    for (int c = block.col1; c <= block.col2 + 1; ++c)
      p->drawLine(QPointF(base.x() + ColumnLeft(c), clip.top()),
                  QPointF(base.x() + ColumnLeft(c), clip.bottom()));
  }

  // Texts. A plain text wider than its cell runs on into empty neighbours
  // of the block. Each is laid out in the part of its cell or merged area
  // the block shows, and a line is drawn whole or not at all, so that the
  // text drawn is the text seen.
  auto emptyAt = [&](int r, int c) {
    // A text may not run past the block's columns or into a merged area, even an empty one.
    if (c < block.col1 || c > block.col2 || ws_.MergedAreaAt(r, c)) return false;
    return ws_.ValueAt(r, c).IsEmpty();
  };
  const auto shows = [&](const QRectF& shown, const QRectF& glyphs) {
    // Allows for rounding in the measures, so a line that just fits is not left out.
    constexpr double kSlack = 0.05;
    return shown.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(glyphs);
  };
  const auto drawText = [&](int r, int c) {
    const Cell* cell = ws_.FindCell(r, c);
    if (!cell || cell->value.IsEmpty()) return;
    const CellFormat& f = cell->format;
    QString text = DisplayText(cell->value, f.numberFormat);
    if (text.isEmpty()) return;
    const bool merged = ws_.MergedAreaAt(r, c) != nullptr;
    // For a merged area cut by a page break this is the part on this page, so the text is aligned
    // within that part.
    const QRectF rect = rectOf(r, c).intersected(clip);
    QFont font = WorkbookFont(f.font, unit);
    p->setFont(font);
    p->setPen(bw ? QColor(Qt::black) : ToColor(f.font.color, Qt::black));
    // Measures at the size in points, unlike the font set on the painter, which is scaled to the
    // device. The two must not be swapped.
    const QFontMetricsF fm(WorkbookFont(f.font), PointDevice());
    int h = Qt::AlignLeft;
    switch (f.hAlign) {
      case HAlign::General:
        // General alignment goes by the value: numbers right, texts left, other values centred.
        h = cell->value.IsNumeric() ? Qt::AlignRight
                                    : (cell->value.IsText() ? Qt::AlignLeft : Qt::AlignHCenter);
        break;
      case HAlign::Left:
        h = Qt::AlignLeft;
        break;
      case HAlign::Center:
      case HAlign::CenterAcross:
        h = Qt::AlignHCenter;
        break;
      case HAlign::Right:
        h = Qt::AlignRight;
        break;
      case HAlign::Fill:
      case HAlign::Justify:
      case HAlign::Distributed:
        h = Qt::AlignJustify;
        break;
    }
    int v = Qt::AlignBottom;
    switch (f.vAlign) {
      case VAlign::Top:
        v = Qt::AlignTop;
        break;
      case VAlign::Center:
      case VAlign::Justify:
      case VAlign::Distributed:
        v = Qt::AlignVCenter;
        break;
      case VAlign::Bottom:
        v = Qt::AlignBottom;
        break;
    }
    if (f.Stacked()) {
      text = StackedText(text);
      h = Qt::AlignHCenter;
    }
    if (Rotated(f)) {
      // The painter turns clockwise for positive angles. A rotation of 45 becomes -45 and rises;
      // values above 90 count downwards from there, so 135 becomes 45 and falls.
      const double deg = f.rotation <= 90 ? -f.rotation : f.rotation - 90;
      // The lines' glyphs turned, and the box they take.
      const QStringList lines = text.split(u'\n');
      const double turn = qDegreesToRadians(deg), w = WidestLine(f.font, lines);
      const double tall = (lines.size() - 1) * fm.lineSpacing() + f.font.size;
      // The upright box around the turned text: 100 points wide and 11 tall at a quarter turn
      // takes 11 across and 100 down.
      const double across = std::abs(w * std::cos(turn)) + std::abs(tall * std::sin(turn));
      const double down = std::abs(w * std::sin(turn)) + std::abs(tall * std::cos(turn));
      if (!shows(rect, QRectF(rect.center() - QPointF(across, down) / 2, QSizeF(across, down))))
        return;
      p->save();
      p->translate(rect.center());
      p->rotate(deg);
      // Width and height trade places because the painter's axes have been turned, and the box is
      // centred on the new origin.
      const QRectF turned(-rect.height() / 2, -rect.width() / 2, rect.height(), rect.width());
      p->drawText(turned.adjusted(kPad, 0, -kPad, 0), Qt::AlignHCenter | Qt::AlignVCenter, text);
      p->restore();
      return;
    }
    QRectF inner = rect.adjusted(kPad, 0, -kPad, 0);
    QStringList lines = TextLines(f, text, rect.width());
    // Merged cells, texts of several lines and values that are not text stay within their own
    // area.
    if (!merged && lines.size() == 1 && cell->value.IsText()) {
      // A plain text wider than its cell runs on into empty neighbours.
      double spare = fm.horizontalAdvance(text) - inner.width();
      if (spare > 0) {
        const bool right = h == Qt::AlignRight, centre = h == Qt::AlignHCenter;
        int cl = c, cr = c;
        while (spare > 0 && (right || centre) && emptyAt(r, cl - 1)) {
          --cl;
          spare -= ColumnWidth(cl) * (centre ? 2 : 1);
        }
        // A left-aligned text takes empty cells to its right until nothing is left over. With 60
        // points to spare and neighbours of 45.75, the first leaves 14.25 and the second ends the
        // search.
        while (spare > 0 && !right && emptyAt(r, cr + 1)) {
          ++cr;
          spare -= ColumnWidth(cr) * (centre ? 2 : 1);
        }
        if (centre) {
          const int span = std::min(c - cl, cr - c);
          cl = c - span;
          cr = c + span;
        }
        inner.setLeft(base.x() + ColumnLeft(cl) + kPad);
        inner.setRight(base.x() + ColumnLeft(cr + 1) - kPad);
      }
    }
    // What still does not fit shrinks, then wraps.
    FontSpec spec = f.font;
    // FitCellText takes the padding off itself, so it is added back to the inner width here.
    const FittedText fitted = FitCellText(f, text, QSizeF(inner.width() + 2 * kPad, rect.height()));
    if (fitted.changed) {
      spec.size = fitted.fontSize;
      lines = fitted.lines;
      p->setFont(WorkbookFont(spec, unit));
      // A number cut short would read as another: #s stand for it.
      if (cell->value.IsNumeric() && lines.size() == 1 && lines[0].size() < text.size())
        lines[0] = FittingStart(spec, QString(text.size(), u'#'), inner.width());
    }
    // Uses the shrunk size, so the lines move closer together along with the font.
    const double step = LineStep(spec);
    const double total = lines.size() * step;
    // Lines too many for the cell are shown from the first.
    double y = rect.top();
    // Two lines of 13.5 points in a cell 40 points high start 13 points down when set at the
    // bottom and 6.5 when centred.
    if (total <= rect.height()) {
      if (v == Qt::AlignVCenter)
        y = rect.center().y() - total / 2;
      else if (v == Qt::AlignBottom)
        y = rect.bottom() - total;
    }
    // Covers the cell and any neighbours the text runs into, and serves both as the clip and as
    // the measure of what is fully seen.
    const QRectF shown(std::min(inner.left(), rect.left()), rect.top(),
                       std::max(inner.right(), rect.right()) - std::min(inner.left(), rect.left()),
                       rect.height());
    const QFontMetricsF lineMetrics(WorkbookFont(spec), PointDevice());
    p->save();
    p->setClipRect(shown, Qt::IntersectClip);
    for (const QString& line : lines) {
      const double w = lineMetrics.horizontalAdvance(line);
      // Works out where the alignment will put the line, for the test below; drawText places it
      // again from the same flags, so the two must agree.
      const double x = h == Qt::AlignRight     ? inner.right() - w
                       : h == Qt::AlignHCenter ? inner.center().x() - w / 2
                                               : inner.left();
      const double middle = y + step / 2;
      // The line counts as high as its font size, not its pitch, so the space between lines may be
      // cut off without losing the line.
      if (shows(shown, QRectF(x, middle - spec.size / 2, w, spec.size)))
        p->drawText(QRectF(inner.left(), y, inner.width(), step),
                    h | Qt::AlignVCenter | Qt::TextDontClip, line);
      // Moves on for a line left out as well, so the others keep their places.
      y += step;
    }
    p->restore();
  };
  // Texts standing left or right of the block may run into it.
  for (int r = block.row1; r <= block.row2; ++r) {
    for (int c = block.col1; c <= block.col2; ++c) {
      if (const CellRange* m = mergeAt(r, c)) {
        // Drawn at the first cell inside the block, but with the content of the area's own
        // top-left cell, which may lie on another page.
        if (r == std::max(m->row1, block.row1) && c == std::max(m->col1, block.col1))
          drawText(m->row1, m->col1);
        continue;
      }
      drawText(r, c);
    }
  }

  // Borders: each cell draws its right and bottom edges (and the block's
  // first row and column their top and left ones), shared edges taking the
  // heavier side; no edge inside a merged area.
  auto fmt = [&](int r, int c) { return ws_.EffectiveFormat(r, c); };
  // A rule that two cells share across the block's edge (a page break) is
  // drawn on the side whose cell it boxes (that has a line across it), on
  // both when both or neither do.
  const auto boxesRow = [&](const CellFormat& f) {
    return f.borders[kLeft].IsSet() || f.borders[kRight].IsSet();
  };
  const auto boxesColumn = [&](const CellFormat& f) {
    return f.borders[kTop].IsSet() || f.borders[kBottom].IsSet();
  };
  // False in one case: this cell does not box the rule and its neighbour does.
  const auto drawnHere = [](bool here, bool there) { return here || !there; };
  for (int r = block.row1; r <= block.row2; ++r) {
    for (int c = block.col1; c <= block.col2; ++c) {
      const CellFormat f = fmt(r, c);
      const double x1 = base.x() + ColumnLeft(c), x2 = base.x() + ColumnLeft(c + 1);
      const double y1 = base.y() + RowTop(r), y2 = base.y() + RowTop(r + 1);
      const CellRange* m = mergeAt(r, c);
      auto sameMerge = [&](int r2, int c2) { return m && m->Contains(r2, c2); };
      if (!sameMerge(r, c + 1)) {
        BorderLine right = f.borders[kRight];
        if (c < kMaxColumns) {
          // The neighbour may lie outside the block or the layout, as only its format is read and
          // not its edges.
          const CellFormat n = fmt(r, c + 1);
          right = Heavier(right, n.borders[kLeft]);
          // Applies at the block's last column alone; further in, both cells are painted here and
          // the rule is drawn once.
          if (c == block.col2 && !drawnHere(boxesColumn(f), boxesColumn(n))) right = BorderLine();
        }
        DrawLine(p, right, {x2, y1}, {x2, y2}, bw);
      }
      if (!sameMerge(r + 1, c)) {
        BorderLine bottom = f.borders[kBottom];
        if (r < kMaxRows) {
          const CellFormat n = fmt(r + 1, c);
          bottom = Heavier(bottom, n.borders[kTop]);
          if (r == block.row2 && !drawnHere(boxesRow(f), boxesRow(n))) bottom = BorderLine();
        }
        DrawLine(p, bottom, {x1, y2}, {x2, y2}, bw);
      }
      // Further into the block this edge has been drawn as the right edge of the cell before.
      if (c == block.col1 && !sameMerge(r, c - 1)) {
        BorderLine left = f.borders[kLeft];
        if (c > 1) {
          const CellFormat n = fmt(r, c - 1);
          left = Heavier(left, n.borders[kRight]);
          if (!drawnHere(boxesColumn(f), boxesColumn(n))) left = BorderLine();
        }
        DrawLine(p, left, {x1, y1}, {x1, y2}, bw);
      }
      if (r == block.row1 && !sameMerge(r - 1, c)) {
        BorderLine top = f.borders[kTop];
        if (r > 1) {
          const CellFormat n = fmt(r - 1, c);
          top = Heavier(top, n.borders[kBottom]);
          if (!drawnHere(boxesRow(f), boxesRow(n))) top = BorderLine();
        }
        DrawLine(p, top, {x1, y1}, {x2, y1}, bw);
      }
      // Diagonals cross the whole merged area, drawn from its top-left.
      if (m && (r != m->row1 || c != m->col1)) continue;
      const QRectF cr = rectOf(r, c);
      DrawLine(p, f.borders[kDiagDown], cr.topLeft(), cr.bottomRight(), bw);
      DrawLine(p, f.borders[kDiagUp], cr.bottomLeft(), cr.topRight(), bw);
    }
  }
  p->restore();
}

// ---- WorkbookPages ----

namespace {

CellRange PrintArea(const Worksheet& ws) {
  CellRange a = ws.UsedArea();
  // Repeats because taking in one merged area can bring another into reach. With a used area of
  // columns 1 to 2, a merge over columns 2 to 3 widens it to 3, which may then touch a merge over
  // columns 3 to 4. The area only grows, so this ends.
  for (bool grown = true; grown;) {
    grown = false;
    for (const CellRange& m : ws.MergedAreasTouching(a)) {
      const CellRange u{std::min(a.row1, m.row1), std::min(a.col1, m.col1),
                        std::max(a.row2, m.row2), std::max(a.col2, m.col2)};
      if (!(u == a)) {
        a = u;
        grown = true;
      }
    }
  }
  return a;
}

// Cuts first..last into runs that fit `room`, starting anew at each break.
std::vector<std::pair<int, int>> Cut(int first, int last, double room, const std::set<int>& breaks,
                                     const std::function<double(int)>& size) {
  // With sizes 40, 40, 40 and room for 100, the runs are the first two and then the third.
  std::vector<std::pair<int, int>> runs;
  int start = first;
  double used = 0;
  for (int i = first; i <= last; ++i) {
    const double s = size(i);
    // A break at i starts a run with i. One at the run's first item changes nothing, as a new run
    // begins there anyway.
    const bool forced = i > start && breaks.count(i);
    // Asking for i > start gives an item larger than the room a run of its own and avoids empty
    // runs. The small slack matters when a fitted scale makes the total equal to the room apart
    // from rounding.
    if (i > start && (forced || used + s > room + 1e-6)) {
      runs.push_back({start, i - 1});
      start = i;
      used = 0;
    }
    used += s;
  }
  runs.push_back({start, last});
  return runs;
}

}  // namespace

// The steps build on each other: the layout gives the sizes, paper and margins give the room, both
// give the scale, and the scale decides the cuts. The layout starts at A1 even if the print area
// does not, so sizes are taken as differences of edges.
WorkbookPages::WorkbookPages(const Worksheet& ws, const QString& fileName)
    : ws_(ws), fileName_(fileName), layout_(ws, PrintArea(ws).row2, PrintArea(ws).col2) {
  const PageSetup& ps = ws.PageSetup();
  double w = 0, h = 0;
  PaperSizePoints(ps.PaperSize, &w, &h);
  if (ps.Orientation == PageOrientation::Landscape) std::swap(w, h);
  paper_ = QSizeF(w, h);
  // Margins wider than the paper would leave no room or less than none; at least 36 points are
  // kept so the scale and the cuts stay usable.
  const double roomW = std::max(36.0, w - ps.LeftMargin - ps.RightMargin);
  const double roomH = std::max(36.0, h - ps.TopMargin - ps.BottomMargin);
  const CellRange area = PrintArea(ws);
  const double totalW = layout_.ColumnLeft(area.col2 + 1) - layout_.ColumnLeft(area.col1);
  const double totalH = layout_.RowTop(area.row2 + 1) - layout_.RowTop(area.row1);
  scale_ = std::clamp(ps.Zoom, 10, 400) / 100.0;
  if (ps.FitToPage) {
    // Starting from 1 means fitting shrinks but does not enlarge; the zoom set above is replaced.
    double s = 1;
    // 800 points of columns on one page with 500 points of room give 500 / 800 = 0.625. A page
    // count of zero sets no limit in that direction.
    if (ps.FitToPagesWide > 0 && totalW > 0) s = std::min(s, roomW * ps.FitToPagesWide / totalW);
    if (ps.FitToPagesTall > 0 && totalH > 0) s = std::min(s, roomH * ps.FitToPagesTall / totalH);
    // The floor of 0.1 goes before the wish to fit, so a very large sheet may take more pages than
    // asked for.
    scale_ = std::max(0.1, s);
  }
  const std::set<int> noBreaks;
  // Cells are measured unscaled, so the room is divided by the scale: 500 points at 0.625 hold 800
  // points of columns. Manual breaks are left out when fitting, as they could add pages.
  const auto cols =
      Cut(area.col1, area.col2, roomW / scale_, ps.FitToPage ? noBreaks : ws.VPageBreaks(),
          [this](int c) { return layout_.ColumnWidth(c); });
  const auto rows =
      Cut(area.row1, area.row2, roomH / scale_, ps.FitToPage ? noBreaks : ws.HPageBreaks(),
          [this](int r) { return layout_.RowHeight(r); });
  int number = ps.FirstPageNumber > 0 ? ps.FirstPageNumber : 1;
  for (const auto& [c1, c2] : cols) {
    for (const auto& [r1, r2] : rows) {
      Page pg;
      pg.block = {r1, c1, r2, c2};
      const double bw = (layout_.ColumnLeft(c2 + 1) - layout_.ColumnLeft(c1)) * scale_;
      const double bh = (layout_.RowTop(r2 + 1) - layout_.RowTop(r1)) * scale_;
      double x = ps.LeftMargin, y = ps.TopMargin;
      // A block larger than the room stays at the margin instead of moving out past it.
      if (ps.CenterHorizontally) x += std::max(0.0, (roomW - bw) / 2);
      if (ps.CenterVertically) y += std::max(0.0, (roomH - bh) / 2);
      pg.origin = QPointF(x, y);
      pg.number = number++;
      pages_.push_back(pg);
    }
  }
}

QRectF WorkbookPages::CellRectOnPage(int page, int row, int column) const {
  if (page < 0 || page >= PageCount()) return QRectF();
  const Page& pg = pages_[size_t(page)];
  if (!pg.block.Contains(row, column)) return QRectF();
  const QRectF r = layout_.CellRect(row, column);
  const QPointF base(layout_.ColumnLeft(pg.block.col1), layout_.RowTop(pg.block.row1));
  // The distance from the block's corner is scaled, the origin is not, as it is already in paper
  // points. A merged area begun on an earlier page gives a rectangle that starts before the
  // origin.
  return QRectF(pg.origin + (r.topLeft() - base) * scale_, r.size() * scale_);
}

// Replaces the & codes, so "&P/&N" on the second of three pages numbered from 1 gives 2/3. The
// page index must be valid; PaintPage checks it before calling.
QString WorkbookPages::HeaderText(const QString& code, int page) const {
  QString out;
  for (qsizetype i = 0; i < code.size(); ++i) {
    // An & at the very end has no letter after it and is kept as it stands.
    if (code[i] != u'&' || i + 1 >= code.size()) {
      out += code[i];
      continue;
    }
    // Steps over the letter too, so a code that matches nothing below vanishes along with its &.
    const QChar k = code[++i];
    if (k == u'P')
      out += QString::number(pages_[size_t(page)].number);
    else if (k == u'N')
      out += QString::number(pages_.back().number);
    else if (k == u'D')
      out += QDate::currentDate().toString(QStringLiteral("yyyy/M/d"));
    else if (k == u'T')
      out += QTime::currentTime().toString(QStringLiteral("H:mm"));
    else if (k == u'A')
      out += ws_.Name();
    else if (k == u'F')
      out += QFileInfo(fileName_).fileName();
    else if (k == u'&')
      out += u'&';
  }
  return out;
}

void WorkbookPages::PaintPage(QPainter* p, int page, const QRectF& paper) const {
  if (page < 0 || page >= PageCount()) return;
  const PageSetup& ps = ws_.PageSetup();
  p->save();
  p->translate(paper.topLeft());
  // From here on a painter unit is a point of the paper, whatever the size of the target
  // rectangle.
  p->scale(paper.width() / paper_.width(), paper.height() / paper_.height());
  const Page& pg = pages_[size_t(page)];
  p->save();
  p->translate(pg.origin);
  // Set inside its own save and restore, so the sheet's scale does not reach the headers and
  // footers.
  p->scale(scale_, scale_);
  layout_.Paint(p, pg.block, QPointF(0, 0), ps.PrintGridlines, ps.BlackAndWhite);
  p->restore();

  const double unit = 72.0 / std::max(1, p->device()->logicalDpiY());
  p->setFont(WorkbookFont(FontSpec(), unit));
  p->setPen(Qt::black);
  const QRectF band(ps.LeftMargin, 0, paper_.width() - ps.LeftMargin - ps.RightMargin, 0);
  auto sections = [&](const QString& l, const QString& c, const QString& r, double y, int v) {
    // The box has no height: aligned to the top, text hangs below y, and aligned to the bottom, it
    // stands above it. TextDontClip is needed for it to show at all.
    const QRectF box(band.left(), y, band.width(), 0);
    p->drawText(box, Qt::AlignLeft | v | Qt::TextDontClip, HeaderText(l, page));
    p->drawText(box, Qt::AlignHCenter | v | Qt::TextDontClip, HeaderText(c, page));
    p->drawText(box, Qt::AlignRight | v | Qt::TextDontClip, HeaderText(r, page));
  };
  sections(ps.LeftHeader, ps.CenterHeader, ps.RightHeader, ps.HeaderMargin, Qt::AlignTop);
  // A footer margin of 36 on paper 842 points high puts the bottom of the text at 806.
  sections(ps.LeftFooter, ps.CenterFooter, ps.RightFooter, paper_.height() - ps.FooterMargin,
           Qt::AlignBottom);
  p->restore();
}

}  // namespace platform
