#pragma once
// A PDF read back by poppler (pdftotext -bbox, pdftoppm), apart from the
// code that drew it: the words a PDF reader finds, where, and whether each
// is drawn there, whole, inside the page's printable area.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Workbook.h"
#include "platform/WorkbookPages.h"
#include "platform/WorkbookWindow.h"

namespace zu::test {

inline constexpr double kDpi = 144;  // of the rendered pages

struct PdfWord {
  int page = 0;
  QRectF box;  // points from the page's top-left
  QString text;
};

struct ReadPdf {
  QList<QSizeF> pages;  // points
  QList<PdfWord> words;
  QList<QImage> images;  // at kDpi, grey
};

inline QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The words poppler finds on each page with their boxes, and the pages as
// poppler draws them.
inline ReadPdf ReadBack(const QString& pdf, const QString& scratch) {
  ReadPdf out;
  const QString html =
      RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  static const QRegularExpression tag(QStringLiteral(
      "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)"
      "\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
  for (auto m = tag.globalMatch(html); m.hasNext();) {
    const QRegularExpressionMatch t = m.next();
    if (!t.captured(1).isEmpty()) {
      out.pages << QSizeF(t.captured(1).toDouble(), t.captured(2).toDouble());
      continue;
    }
    const QPointF a(t.captured(3).toDouble(), t.captured(4).toDouble());
    const QPointF b(t.captured(5).toDouble(), t.captured(6).toDouble());
    out.words << PdfWord{int(out.pages.size()) - 1, QRectF(a, b),
                         QTextDocumentFragment::fromHtml(t.captured(7)).toPlainText()};
  }
  const QString prefix = scratch + QStringLiteral("/page");
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
           QStringLiteral("-png"), pdf, prefix});
  QStringList files =
      QDir(scratch).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
  std::sort(files.begin(), files.end(), [](const QString& x, const QString& y) {
    return x.size() != y.size() ? x.size() < y.size() : x < y;
  });
  for (const QString& f : files) out.images << QImage(scratch + u'/' + f);
  return out;
}

inline bool Dark(const QImage& img, int x, int y) {
  return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 160;
}

// What is wrong with a word as drawn: outside `area`, nothing of it drawn,
// or cut off by a straight edge (of a cell or a page) running through its
// middle with nothing of it on the far side.
inline QString Fault(const PdfWord& w, const QImage& img, const QRectF& area) {
  // The box runs from the font's ascent to its descent: the glyphs keep
  // well inside.
  const double inset = w.box.height() * 0.15, tol = 0.5;
  if (!area.adjusted(-tol, -tol, tol, tol).contains(w.box.adjusted(0, inset, 0, -inset)))
    return QStringLiteral("outside the printable area");
  const double k = kDpi / 72;
  const QRect px(QPoint(int(std::ceil(w.box.left() * k)), int(std::ceil(w.box.top() * k))),
                 QPoint(int(std::floor(w.box.right() * k)), int(std::floor(w.box.bottom() * k))));
  // A line that runs on beyond the word on both sides is no part of it.
  const int beyond = int(2 * k);
  std::vector<bool> across(size_t(px.height()) + 1), down(size_t(px.width()) + 1);
  for (int y = px.top(); y <= px.bottom(); ++y) {
    bool all = true;
    for (int x = px.left() - beyond; all && x <= px.right() + beyond; ++x) all = Dark(img, x, y);
    across[size_t(y - px.top())] = all;
  }
  for (int x = px.left(); x <= px.right(); ++x) {
    bool all = true;
    for (int y = px.top() - beyond; all && y <= px.bottom() + beyond; ++y) all = Dark(img, x, y);
    down[size_t(x - px.left())] = all;
  }
  QRect ink;
  for (int y = px.top(); y <= px.bottom(); ++y)
    for (int x = px.left(); x <= px.right(); ++x)
      if (!across[size_t(y - px.top())] && !down[size_t(x - px.left())] && Dark(img, x, y))
        ink |= QRect(x, y, 1, 1);
  if (ink.isEmpty()) return QStringLiteral("not drawn");
  const auto middle = [](int at, int from, int size) {
    const double f = double(at - from) / std::max(1, size);
    return f > 0.25 && f < 0.75;
  };
  for (int y = px.top(); y <= px.bottom(); ++y)
    if (across[size_t(y - px.top())] && middle(y, px.top(), px.height()) &&
        (ink.bottom() < y || ink.top() > y))
      return QStringLiteral("cut by an edge across it");
  for (int x = px.left(); x <= px.right(); ++x)
    if (down[size_t(x - px.left())] && middle(x, px.left(), px.width()) &&
        (ink.right() < x || ink.left() > x))
      return QStringLiteral("cut by an edge down it");
  return {};
}

// The words read on the page in the part of a cell's area that the page
// shows, in reading order, joined without blanks; with `left` and `right`,
// the near edge of the first and the far edge of the last. Empty when the
// page shows nothing of the area.
inline QString WordsInCell(const ReadPdf& read, const platform::WorkbookPages& pages, int page,
                           const platform::CellRange& area, double* left = nullptr,
                           double* right = nullptr) {
  const platform::CellRange& b = pages.PageAt(page).block;
  const int r = std::max(area.row1, b.row1), c = std::max(area.col1, b.col1);
  if (r > std::min(area.row2, b.row2) || c > std::min(area.col2, b.col2)) return {};
  const QRectF cell = pages.CellRectOnPage(page, r, c);
  // A word overlaps the cell by more than the rounding of its box.
  constexpr double kOverlap = 1.0;
  std::vector<PdfWord> in;
  // The words come page by page.
  const auto first = std::lower_bound(read.words.begin(), read.words.end(), page,
                                      [](const PdfWord& w, int p) { return w.page < p; });
  for (auto it = first; it != read.words.end() && it->page == page; ++it) {
    const PdfWord& w = *it;
    const double y = w.box.center().y();
    if (y > cell.top() && y < cell.bottom() && w.box.right() > cell.left() + kOverlap &&
        w.box.left() < cell.right() - kOverlap)
      in.push_back(w);
  }
  // Lines from the top, each from the left.
  std::sort(in.begin(), in.end(),
            [](const PdfWord& x, const PdfWord& y) { return x.box.top() < y.box.top(); });
  std::vector<std::vector<PdfWord>> lines;
  for (const PdfWord& w : in) {
    if (lines.empty() || w.box.top() > lines.back().front().box.center().y()) lines.emplace_back();
    lines.back().push_back(w);
  }
  QString out;
  for (auto& line : lines) {
    std::sort(line.begin(), line.end(),
              [](const PdfWord& x, const PdfWord& y) { return x.box.left() < y.box.left(); });
    for (const PdfWord& w : line) {
      if (left && out.isEmpty()) *left = w.box.left();
      out += w.text;
      if (right) *right = w.box.right();
    }
  }
  static const QRegularExpression blank(QStringLiteral("\\s"));
  return out.remove(blank);
}

// Where the sheet's texts are not read back as drawn.
struct PdfTextFaults {
  QStringList misplaced;  // words misplaced, one line each
  QString missing;        // lines of the sheet's texts found on no page
  QStringList unstarted;  // cells whose text's first characters are not drawn in them
};

inline PdfTextFaults ReadBackFaults(const platform::Worksheet& ws) {
  PdfTextFaults out;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("表.pdf"));
  QString err;
  if (!platform::SaveWorksheetPdf(ws, pdf, &err)) return {{err}, {}, {}};
  const ReadPdf read = ReadBack(pdf, dir.path());
  const platform::WorkbookPages pages(ws);
  if (read.pages.isEmpty() || read.images.size() != read.pages.size() ||
      read.pages.size() != pages.PageCount())
    return {{QStringLiteral("unread")}, {}, {}};
  const platform::PageSetup& ps = ws.PageSetup();
  QString found;
  for (const PdfWord& w : read.words) {
    const QSizeF paper = read.pages[w.page];
    const QRectF area(QPointF(ps.LeftMargin, ps.TopMargin),
                      QPointF(paper.width() - ps.RightMargin, paper.height() - ps.BottomMargin));
    const QString fault = Fault(w, read.images[w.page], area);
    found += w.text;
    if (!fault.isEmpty())
      out.misplaced << QStringLiteral("page %1 \"%2\" at (%3,%4)-(%5,%6): %7")
                           .arg(w.page + 1)
                           .arg(w.text)
                           .arg(w.box.left())
                           .arg(w.box.top())
                           .arg(w.box.right())
                           .arg(w.box.bottom())
                           .arg(fault);
  }
  static const QRegularExpression blank(QStringLiteral("\\s"));
  for (const auto& [key, cell] : ws.CellMap()) {
    const QString text = cell.value.ToText();
    const int row = platform::Worksheet::RowOfKey(key),
              column = platform::Worksheet::ColumnOfKey(key);
    platform::CellRange area{row, column, row, column};
    if (const platform::CellRange* m = ws.MergedAreaAt(row, column)) area = *m;
    const QString whole = QString(text).remove(blank);
    if (whole.isEmpty()) continue;
    // The first characters of the text are drawn in its cell on some page;
    // a one-line text too long for it is drawn from its start, up to the
    // cell's far edge.
    const bool corner = area.row1 == row && area.col1 == column;
    bool started = !corner, cut = false;
    QString inCell;  // read in the cell, on every page
    for (int page = 0; page < pages.PageCount(); ++page) {
      double left = 0, right = 0;
      QString drawn = WordsInCell(read, pages, page, area, &left, &right);
      inCell += drawn;
      if (drawn.isEmpty() || started) continue;
      const QRectF cellRect = pages.CellRectOnPage(page, area.row1, area.col1);
      // The reader may join the text to the end of its left neighbour's.
      if (const qsizetype at = drawn.indexOf(whole.left(3));
          at > 0 && !cellRect.isEmpty() && left < cellRect.left())
        drawn = drawn.mid(at);
      started = drawn.startsWith(whole.left(3)) || whole.startsWith(drawn);
      constexpr double kLastCharacter = 9;  // a character at the least size, and the padding
      cut = started && !text.contains(u'\n') && !cell.format->Stacked() &&
            whole.startsWith(drawn) && drawn.size() < whole.size() &&
            (cellRect.isEmpty() || right > cellRect.right() - kLastCharacter);
    }
    if (!started)
      out.unstarted
          << QStringLiteral("%1%2 \"%3\"").arg(platform::ColumnLetters(column)).arg(row).arg(text);
    // Every text of the sheet, line by line, is found whole on some page,
    // or in its cell when wrapped there. Stacked letters are words of their
    // own.
    if (cut) continue;
    const QStringList lines = cell.format->Stacked() ? text.split(QString()) : text.split(u'\n');
    for (QString line : lines) {
      line.remove(blank);
      if (!line.isEmpty() && !found.contains(line) && !inCell.contains(line))
        out.missing += line + u' ';
    }
  }
  return out;
}

// The words of the sheet saved as PDF that are misplaced, one line each;
// with `missing`, the lines of the sheet's texts found on no page.
inline QStringList MisplacedPdfWords(const platform::Worksheet& ws, QString* missing = nullptr) {
  const PdfTextFaults faults = ReadBackFaults(ws);
  if (missing) *missing = faults.missing;
  return faults.misplaced;
}

}  // namespace zu::test
