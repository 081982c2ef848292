/*
 * Walks the XML of one worksheet part and fills a Worksheet from it, in the order the elements
 * stand. ReadSheet and ReadSheetValues each build a SheetReader and call Read once; they differ in
 * whether cell values go into the Worksheet's own cells or to a ValueTarget. Read picks a branch
 * by section name, Rows and ReadCell take the cells, and merged areas are gathered on the way and
 * applied after the walk. The cell and text counters belong to the caller and are added to through
 * pointers, while the part's meter is charged for what is stored; running over either ends the
 * read with an error.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/XlsxParts.h"
#include "platform/XlsxReader.h"

namespace platform::xlsx {

// Joins a relative target to a base folder. Each piece of base counts as a folder, so a file name
// must be cut off before the call. Base "xl/worksheets" with "../media/a.png" drops "worksheets"
// and gives "xl/media/a.png". A target with a leading slash counts from the package root and only
// loses that slash.
QString ResolveTarget(const QString& base, const QString& target) {
  if (target.startsWith(u'/')) return target.mid(1);
  QStringList parts = base.split(u'/', Qt::SkipEmptyParts);
  for (const QString& p : target.split(u'/', Qt::SkipEmptyParts)) {
    if (p == u"..") {
      // A ".." above the root is dropped, so the result cannot climb out of the package.
      if (!parts.isEmpty()) parts.removeLast();
    } else if (p != u".") {
      parts.append(p);
    }
  }
  return parts.join(u'/');
}

// How many new cells merging the area would add: its full size less the cells the sheet already
// holds there. A1:C2 with two cells held gives 6 - 2 = 4. It relies on the keys sorting by row and
// then by column, so that one lower_bound per row finds that row's stretch.
qint64 CellsMerged(const Worksheet& ws, const CellRange& a) {
  // Areas that Read does not merge make no cells. The product is taken in 64 bits, as a full
  // sheet's rows times columns do not fit an int.
  if (a.IsSingleCell() || a.AllRows() || a.AllColumns() ||
      qint64(a.Rows()) * a.Columns() > kMaxMergedCells)
    return 0;
  qint64 n = qint64(a.Rows()) * a.Columns();
  for (int r = a.row1; r <= a.row2; ++r)
    for (auto it = ws.CellMap().lower_bound(Worksheet::Key(r, a.col1));
         it != ws.CellMap().end() && it->first <= Worksheet::Key(r, a.col2); ++it)
      --n;
  return n;
}

namespace {

// Longer values are no numbers a cell keeps (they have 17 digits at most),
// and converting them would cost more than their bytes.
constexpr qsizetype kMaxNumberLength = 400;
// Nor is any cell's address longer ("$XFD$1048576:$XFD$1048576", with
// some room).
constexpr size_t kMaxAddressLength = 64;

// Header or footer sections from "&L..&C..&R..".
void SplitHeader(const QString& s, QString* l, QString* c, QString* r) {
  // Text before the first section mark belongs to the centre.
  QString* cur = c;
  l->clear();
  c->clear();
  r->clear();
  for (int i = 0; i < s.size(); ++i) {
    // Other codes are copied as a pair, so the second character is never taken for the start of a
    // mark: in "&&L" the L is plain text. "&LPage &P&RDraft" gives "Page &P" on the left and
    // "Draft" on the right. A lone "&" at the very end is kept as it is.
    if (s[i] == u'&' && i + 1 < s.size()) {
      const QChar k = s[i + 1];
      if (k == u'L' || k == u'C' || k == u'R') {
        cur = k == u'L' ? l : (k == u'C' ? c : r);
        ++i;
        continue;
      }
      cur->append(s[i]);
      cur->append(k);
      ++i;
      continue;
    }
    cur->append(s[i]);
  }
}

// "B12" and the like, in capitals without marks: the cell's row and
// column; false for any other address, which the full parse takes.
bool PlainCellAddress(const char* ref, int* row, int* column) {
  // The outputs are written only on success, so a caller may set defaults first. Stopping at four
  // letters and eight digits keeps both sums well inside an int, however long the text is.
  int c = 0, letters = 0;
  // Letters are digits in base 26 that run from 1 to 26: "AB" is 26 * 1 + 2 = 28.
  for (; *ref >= 'A' && *ref <= 'Z' && letters < 4; ++ref, ++letters) c = 26 * c + (*ref - 'A' + 1);
  // A row must start with 1 to 9, so "A0" and "A01" are left to the full parse.
  if (letters == 0 || letters == 4 || *ref < '1' || *ref > '9') return false;
  int r = 0, digits = 0;
  for (; *ref >= '0' && *ref <= '9' && digits < 8; ++ref, ++digits) r = 10 * r + (*ref - '0');
  if (*ref || digits == 8 || r > kMaxRows || c > kMaxColumns) return false;
  *row = r;
  *column = c;
  return true;
}

// A number as the writers put it ("12", "-0.5", "1.5E-3"): false for
// anything else, which the full conversion takes.
bool PlainNumber(const char* v, qsizetype size, double* out) {
  // Needs a terminated text whose length is size. A leading "+", "." or blank is refused here, and
  // so are "inf" and "nan", which from_chars would accept.
  const char* p = v + (*v == '-');
  if (*p < '0' || *p > '9') return false;
  for (const char* q = p; *q; ++q)
    if (!((*q >= '0' && *q <= '9') || *q == '.' || *q == 'E' || *q == 'e' || *q == '-' ||
          *q == '+'))
      return false;
  // The whole text has to be used up: "1.5.2" passes the character test but stops after "1.5" and
  // is refused. from_chars does not depend on the locale.
  const auto [end, ec] = std::from_chars(v, v + size, *out);
  return ec == std::errc() && end == v + size && std::isfinite(*out);
}

// Reads one sheet and is then done with: columnsRead_ and unstyled_ are not reset for a second
// Read. It keeps references to the styles, strings and limits, which must outlive it. When
// lengths_ is set values_ must be set too, since ReadCell then hands shared texts straight to it.
class SheetReader {
 public:
  SheetReader(Worksheet* ws, const std::vector<CellStyle>& xfs, const QStringList& strings,
              const WorkbookReadLimits& limits, qint64* cells, qint64* chars, ValueTarget* values,
              const std::vector<int>* lengths)
      : ws_(ws),
        xfs_(xfs),
        strings_(strings),
        limits_(limits),
        cells_(cells),
        chars_(chars),
        values_(values),
        lengths_(lengths) {}

  // False with an empty error means that the ValueTarget asked to stop; otherwise the error says
  // why.
  bool Read(Part& part, QString* error) {
    meter_ = &part.Meter();
    XmlPull x = PartXml(part);
    bool seen[11] = {};
    std::vector<CellRange> merges;
    const bool read =
        ToRoot(x) &&
        Children(x,
                 [&]() -> int {
                   // The position in this list is the case number in the switch and the index into
                   // seen, so the list, the size of seen, the loop bound and the cases have to
                   // change together. The last two share the default case.
                   static constexpr QByteArrayView sections[] = {
                       "sheetFormatPr", "cols",         "sheetData", "mergeCells",
                       "pageMargins",   "printOptions", "pageSetup", "sheetPr",
                       "headerFooter",  "rowBreaks",    "colBreaks"};
                   int which = -1;
                   for (int i = 0; i < 11; ++i)
                     if (x.Is(sections[i])) which = i;
                   // Only the first copy of a section counts; a later one is passed over, so its
                   // cells or merges are not added a second time.
                   if (which < 0 || seen[which]) return false;
                   seen[which] = true;
                   // These attributes belong to the element the reader stands on, so they have to
                   // be used before moving on to its children.
                   const XmlAttrs& a = x.Attributes();
                   PageSetup& p = ws_->PageSetup();
                   switch (which) {
                     case 0: {
                       // 15 without the custom mark is the writer's own default, not a choice.
                       const double h = AttrDouble(a, "defaultRowHeight", -1);
                       if (h > 0 && (h != 15 || AttrBool(a, "customHeight")))
                         ws_->SetStandardHeight(h);
                       const double w = AttrDouble(a, "defaultColWidth", -1);
                       if (w > 0) ws_->SetStandardWidth(ColumnWidthFromFile(w));
                       return false;
                     }
                     case 1:
                       // The cells are revisited only once the whole list of columns is in. When
                       // the columns come before the cells, as usual, nothing is waiting and this
                       // only sets columnsRead_.
                       return Children(x,
                                       [&] {
                                         if (x.Is("col") && !Column(x.Attributes())) return kStop;
                                         return kPass;
                                       }) &&
                              ColumnsAfterCells();
                     case 2:
                       return Rows(x, error) ? kRead : kStop;
                     case 3: {
                       int count = 0;
                       const bool merged = Children(x, [&] {
                         if (!x.Is("mergeCell")) return kPass;
                         bool longRef = false;
                         const QString ref =
                             AttrTextUpTo(x.Attributes(), "ref", kMaxAddressLength, &longRef);
                         // Each mergeCell counts, even one whose address does not parse. Those
                         // beyond the limit are ignored and do not fail the read.
                         if (++count <= limits_.maxMerges)
                           if (const auto r = ParseRangeAddress(ref)) {
                             if (!meter_->Charge(ReadLimit::Merges, qint64(sizeof(CellRange))))
                               return kStop;
                             if (values_ && !values_->TakesMerges()) {
                               values_->Stop();
                               return kStop;
                             }
                             merges.push_back(*r);
                           }
                         return kPass;
                       });
                       // The inner walk reports a stop only as false, so it is turned into kStop
                       // here to end the outer walk as well.
                       if (values_ && values_->Stopped()) return kStop;
                       return merged;
                     }
                     case 4: {
                       // Inches to points, rounded to a thousandth: 0.7 becomes 50.4. A missing,
                       // negative or absurdly large margin keeps the value the sheet had.
                       auto pt = [&](const char* n, double d) {
                         const double v = AttrDouble(a, n, -1);
                         return v >= 0 && v < 50 ? std::round(v * 72 * 1000) / 1000 : d;
                       };
                       p.LeftMargin = pt("left", p.LeftMargin);
                       p.RightMargin = pt("right", p.RightMargin);
                       p.TopMargin = pt("top", p.TopMargin);
                       p.BottomMargin = pt("bottom", p.BottomMargin);
                       p.HeaderMargin = pt("header", p.HeaderMargin);
                       p.FooterMargin = pt("footer", p.FooterMargin);
                       return false;
                     }
                     case 5:
                       p.CenterHorizontally = AttrBool(a, "horizontalCentered");
                       p.CenterVertically = AttrBool(a, "verticalCentered");
                       p.PrintGridlines = AttrBool(a, "gridLines");
                       return false;
                     case 6: {
                       p.PaperSize = AttrInt(a, "paperSize", 9);
                       p.Orientation = AttrText(a, "orientation") == u"landscape"
                                           ? PageOrientation::Landscape
                                           : PageOrientation::Portrait;
                       // A scale outside 10 to 400 leaves the zoom alone, whereas the page counts
                       // are pulled into range. The first page number is set only when its own
                       // flag is on.
                       const int scale = AttrInt(a, "scale", 100);
                       if (scale >= 10 && scale <= 400) p.Zoom = scale;
                       p.FitToPagesWide = std::clamp(AttrInt(a, "fitToWidth", 1), 0, 32767);
                       p.FitToPagesTall = std::clamp(AttrInt(a, "fitToHeight", 1), 0, 32767);
                       if (AttrBool(a, "useFirstPageNumber"))
                         p.FirstPageNumber = std::clamp(AttrInt(a, "firstPageNumber", 1), 1, 32767);
                       return false;
                     }
                     case 7: {
                       Element e;
                       if (!Capture(x, &e, 1, {"pageSetUpPr"})) return true;
                       if (const Element& pr = Child(e, "pageSetUpPr"))
                         p.FitToPage = AttrBool(pr.attrs, "fitToPage");
                       return true;
                     }
                     case 8: {
                       Element e;
                       // Only the odd pages' header and footer are asked for; those for first or
                       // even pages are not kept.
                       if (!Capture(x, &e, 1, {"oddHeader", "oddFooter"})) return true;
                       SplitHeader(QString::fromUtf8(Child(e, "oddHeader").Value()), &p.LeftHeader,
                                   &p.CenterHeader, &p.RightHeader);
                       SplitHeader(QString::fromUtf8(Child(e, "oddFooter").Value()), &p.LeftFooter,
                                   &p.CenterFooter, &p.RightFooter);
                       return true;
                     }
                     default: {
                       const bool rows = which == 9;
                       int breaks = 0;
                       return Children(x, [&] {
                         if (x.Is("brk") && ++breaks <= 1026) {
                           // The file names the row or column before the break and the sheet takes
                           // the one after it: id 10 becomes 11. A missing id becomes 0.
                           const int at = AttrInt(x.Attributes(), "id", -1) + 1;
                           rows ? ws_->AddHPageBreak(at) : ws_->AddVPageBreak(at);
                         }
                         return false;
                       });
                     }
                   }
                 }) &&
        ToEnd(x);
    // The order matters: a stop, a limit and a spent meter also make the walk fail, and have to be
    // told apart before the sheet is called damaged.
    if (values_ && values_->Stopped()) return false;
    if (!error->isEmpty()) return false;
    if (meter_->Spent()) {
      *error = meter_->Refusal();
      return false;
    }
    if (!read) {
      *error = Failure(x, part, QStringLiteral("工作表“%1”已损坏").arg(ws_->Name()));
      return false;
    }
    // Cells may come in any order in the file, so the values are sorted after the last Add and
    // before HeldIn and Merge are used below.
    if (values_) values_->Sort();
    // Merged areas, after the values they clear; the cells they make count.
    for (const CellRange& a : merges) {
      if (a.IsSingleCell() || a.AllRows() || a.AllColumns()) continue;
      if (qint64(a.Rows()) * a.Columns() > kMaxMergedCells) continue;
      // Looking up the areas it meets costs as the tiles it spans: charged.
      const qint64 work = ws_->MergeWork();
      // An area that meets one already merged is skipped, so the first in the file wins: after
      // A1:B2, the area B2:C3 is dropped. This keeps merged areas from overlapping.
      const bool meets = !ws_->MergedAreasTouching(a).empty();
      if (!meter_->Charge(ReadLimit::Merges, kTileCost * (ws_->MergeWork() - work))) {
        *error = meter_->Refusal();
        return false;
      }
      if (meets) continue;
      // The cells it makes beyond those the sheet holds; looking each row
      // up costs as a tile.
      if (!meter_->Charge(ReadLimit::Merges, kTileCost * a.Rows())) {
        *error = meter_->Refusal();
        return false;
      }
      *cells_ += values_ ? Made(a) : CellsMerged(*ws_, a);
      if (*cells_ > limits_.maxCells) {
        *error = TooManyCells(limits_.maxCells);
        return false;
      }
      const qint64 before = ws_->MergeWork();
      ws_->AddMerge(a);
      if (values_) values_->Merge(a);
      // Tiles are 16 rows by 16 columns. A1:C40 spans rows 1 to 40, so 40 / 16 - 1 / 16 + 1 = 3
      // tiles down, and 1 across. The number charged is capped at 1024.
      const qint64 tiles = (a.row2 / 16 - a.row1 / 16 + 1) * qint64(a.col2 / 16 - a.col1 / 16 + 1);
      if (!meter_->Charge(ReadLimit::Merges, kTileCost * (ws_->MergeWork() - before +
                                                          std::min<qint64>(tiles, 1024)))) {
        *error = meter_->Refusal();
        return false;
      }
    }
    return true;
  }

 private:
  // Null for an index outside the table, including the -1 that stands for a missing attribute;
  // callers then leave the format as it is.
  const CellStyle* Xf(int s) const {
    if (s < 0 || size_t(s) >= xfs_.size()) return nullptr;
    return &xfs_[size_t(s)];
  }

  // False when the meter is spent.
  bool Column(const XmlAttrs& col) {
    const int min = AttrInt(col, "min", 0), max = AttrInt(col, "max", 0);
    // A run that makes no sense is skipped and the read goes on; false is kept for the meter.
    if (min < 1 || max < min || max > kMaxColumns) return true;
    const int s = AttrInt(col, "style", -1);
    const CellStyle* fmt = Xf(s);
    // A run cut in two by the next one is kept twice.
    if (!meter_->Charge(ReadLimit::Layout, 2 * kMapNodeCost + 2 * qint64(sizeof(double)) +
                                               (fmt ? 2 * qint64(sizeof(CellStyle)) : 0)))
      return false;
    // A run from column 5 to the last one gives its format to the sheet and its width to column 5
    // alone, instead of an entry for each column up to the edge.
    if (fmt && max == kMaxColumns) ws_->SetSheetFormat(*fmt);
    const bool customWidth = AttrBool(col, "customWidth");
    const double w = AttrDouble(col, "width", -1);
    const int last = max == kMaxColumns ? min : max;  // a run to the end is the sheet's
    if (customWidth && w >= 0) ws_->SetColumnWidths(min, last, ColumnWidthFromFile(w));
    if (fmt && max != kMaxColumns) ws_->SetColumnFormats(min, max, *fmt);
    return true;
  }

  // Column formats read after the cells: the cells that took the format of
  // where they stand, for want of their own, take it as it now is.
  bool ColumnsAfterCells() {
    // A row's format wins over a column's, and a column's over the sheet's. Cells with a valid
    // style of their own are not in this list and stay untouched.
    for (const quint64 k : unstyled_) {
      const int r = Worksheet::RowOfKey(k), c = Worksheet::ColumnOfKey(k);
      Cell* cell = const_cast<Cell*>(ws_->FindCell(r, c));
      if (!cell) continue;
      const auto row = ws_->RowFormats().find(r);
      if (row != ws_->RowFormats().end())
        cell->format = row->second;
      else if (const CellStyle* col = ws_->ColumnFormats().Find(c))
        cell->format = *col;
      else
        cell->format = ws_->SheetFormat();
    }
    unstyled_.clear();
    // From here on a new cell finds the column formats in place, so ReadCell no longer needs to
    // note it.
    columnsRead_ = true;
    return true;
  }

  bool Rows(XmlPull& x, QString* error) {
    int rowNo = 0;
    return Children(x, [&]() -> int {
      if (!x.Is("row")) return kPass;
      const XmlAttrs& a = x.Attributes();
      // A row without a number follows the one before it: after row 5 comes 6.
      rowNo = AttrInt(a, "r", rowNo + 1);
      if (rowNo < 1 || rowNo > kMaxRows) return kPass;
      if (AttrBool(a, "customHeight")) {
        const double h = AttrDouble(a, "ht", -1);
        if (h >= 0 && !meter_->Charge(ReadLimit::Layout, kMapNodeCost + qint64(sizeof(double))))
          return kStop;
        if (h >= 0) ws_->SetRowHeight(rowNo, h);
      }
      if (AttrBool(a, "customFormat"))
        if (const CellStyle* f = Xf(AttrInt(a, "s", -1))) {
          // A row's format weighs as much as a cell.
          if (!ws_->RowFormats().count(rowNo) && ++*cells_ > limits_.maxCells) {
            *error = TooManyCells(limits_.maxCells);
            return kStop;
          }
          // The row's format is set before its cells are read, so that cells without a style of
          // their own can take it.
          if (!meter_->Charge(ReadLimit::Cells, kMapNodeCost + qint64(sizeof(CellStyle))))
            return kStop;
          ws_->SetRowFormat(rowNo, *f);
        }
      int colNo = 0;
      const bool read = Children(x, [&]() -> int {
        if (!x.Is("c")) return kPass;
        const XmlAttrs& c = x.Attributes();
        // Used when the cell gives no address: the row it stands in and the column after the last
        // cell's.
        int r = rowNo, col = colNo + 1;
        // Nothing is left to do when the short parse succeeds, as it has set r and col. An address
        // such as "$B$12" goes on to the full parse. A row given in the address wins over that of
        // the enclosing row element.
        if (const char* ref = c.Find("r"); ref && PlainCellAddress(ref, &r, &col)) {
        } else if (ref) {
          if (std::strlen(ref) > kMaxAddressLength) return kPass;
          const auto at = ParseRangeAddress(QString::fromUtf8(ref));
          if (!at || !at->IsSingleCell()) return kPass;
          r = at->row1;
          col = at->col1;
        }
        colNo = col;
        if (col < 1 || col > kMaxColumns) return kPass;
        // Counted before it is read, so empty cells and repeated addresses count too.
        if (++*cells_ > limits_.maxCells) {
          *error = TooManyCells(limits_.maxCells);
          return kStop;
        }
        if (!ReadCell(x, r, col)) {
          // ReadCell gives no reason for a false. A stopped target gets no message; otherwise a
          // spent meter is told apart from too much text.
          if (error->isEmpty() && !(values_ && values_->Stopped()))
            *error = meter_->Spent() ? meter_->Refusal() : TooMuchText(limits_.maxTextChars);
          return kStop;
        }
        return kRead;
      });
      return read ? kRead : kStop;
    });
  }

  // After the Start of a cell: reads it through its End. False when its
  // text is more than the texts kept may grow by.
  bool ReadCell(XmlPull& x, int r, int col) {
    // The type kept apart: the elements inside the cell have attributes of
    // their own. None of the types is longer.
    char type[16] = {};
    if (const char* given = x.Attributes().Find("t"))
      std::strncpy(type, std::strlen(given) < sizeof type ? given : "?", sizeof type - 1);
    // A type of 16 characters or more was replaced by "?", which matches no branch below. Like a
    // missing type, it is then read as a number.
    const QByteArrayView t(type);
    // A missing style means the first one here, unlike for rows and columns, where it means none.
    const int s = AttrInt(x.Attributes(), "s", 0);
    // Stays empty when the cell has no value element; constData() then still points to a
    // terminated empty text, which the branches below rely on.
    QByteArray v;
    QString inlineText;
    bool gotV = false, gotIs = false;
    Children(x, [&] {
      if (x.Is("v") && !gotV) {
        gotV = true;
        return x.Value(&v);
      }
      if (x.Is("is") && !gotIs) {
        gotIs = true;
        return StringItem(x, &inlineText);
      }
      return false;
    });
    // The document broke off inside the cell, so nothing is stored. True keeps Rows from reporting
    // a text limit.
    if (x.Ended()) return true;
    CellValue value;
    if (t == "s" && lengths_) {
      // Charged as the text would be; taken from the table after.
      int i = -1;
      // The quick parse first, then Qt's for the forms it does not take.
      bool ok = PlainInt(v.constData(), &i);
      if (!ok) i = QString::fromUtf8(v.constData()).toInt(&ok);
      // An index that is bad or outside the table counts as length 0, and the cell is then added
      // with an empty value.
      const qint64 size = ok && i >= 0 && size_t(i) < lengths_->size() ? (*lengths_)[size_t(i)] : 0;
      if (!meter_->Charge(ReadLimit::Cells, kMapNodeCost + qint64(sizeof(Cell)) + kCharCost * size))
        return false;
      size > 0 ? values_->AddFromTable(r, col, i) : values_->Add(r, col, CellValue());
      return !values_->Stopped();
    }
    if (t == "s") {
      int i = -1;
      bool ok = PlainInt(v.constData(), &i);
      if (!ok) i = QString::fromUtf8(v.constData()).toInt(&ok);
      // A bad index leaves the cell without a value and does not fail the sheet.
      if (ok && i >= 0 && i < strings_.size()) value = strings_[i];
    } else if (t == "str") {
      value = DecodeText(v.constData());
    } else if (t == "inlineStr") {
      value = inlineText;
    } else if (t == "b") {
      value = CellValue(std::strcmp(v.constData(), "1") == 0 ||
                        std::strcmp(v.constData(), "true") == 0);
    } else if (t == "e") {
      value = CellValue::Error(QString::fromUtf8(v.constData()));
    } else if (t == "d") {
      // Such a date stays the text it was written as and is not turned into a number.
      value = QString::fromUtf8(v.constData());
    } else if (*v.constData() && v.size() <= kMaxNumberLength) {
      double d = 0;
      bool ok = PlainNumber(v.constData(), qstrlen(v.constData()), &d);
      if (!ok) d = QString::fromUtf8(v.constData()).trimmed().toDouble(&ok);
      if (ok) {
        // Whole numbers below 2^53, where a double still holds each integer exactly, are kept as
        // integers: "1.5E3" becomes the integer 1500, while "0.5" stays a double. Text that does
        // not convert leaves the cell empty.
        if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
          value = CellValue(qint64(d));
        else
          value = CellValue(d);
      }
    }
    // An empty text counts as no value. Cutting to the longest cell text comes before the
    // counting, so only what is kept is counted and charged.
    if (value.IsText() && value.TextValue().isEmpty()) value = CellValue();
    if (value.IsText() && value.TextValue().size() > kMaxCellTextLength)
      value = CellValue(value.TextValue().left(kMaxCellTextLength));
    // Shared strings are counted once, in the table.
    if (t != "s" && (*chars_ += value.TextValue().size()) > limits_.maxTextChars) return false;
    // Every cell's text is charged, a shared one too: what uses the cells
    // goes through each.
    if (!meter_->Charge(ReadLimit::Cells,
                        kMapNodeCost + qint64(sizeof(Cell)) + kCharCost * value.TextValue().size()))
      return false;
    if (values_) {
      // A shared text kept whole stays the table's.
      int i = -1;
      // Equal sizes show that the text was not cut, so the table's index can stand for it. A cut
      // text is added as a value of its own.
      if (t == "s" && value.IsText() && PlainInt(v.constData(), &i) && i >= 0 &&
          i < strings_.size() && strings_[i].size() == value.TextValue().size())
        values_->AddFromTable(r, col, i);
      else
        values_->Add(r, col, value);
      return !values_->Stopped();
    }
    Cell& cell = ws_->CellAt(r, col);
    // An index outside the table leaves the format that the new cell took from its row, column or
    // sheet. If the columns are still to come, the cell is noted for ColumnsAfterCells.
    if (const CellStyle* f = Xf(s))
      cell.format = *f;
    else if (!columnsRead_)
      unstyled_.push_back(Worksheet::Key(r, col));
    cell.value = value;
    return true;
  }

  // As CellsMerged, for the cells in values_.
  qint64 Made(const CellRange& a) const {
    // The same tests as in CellsMerged, so that both ways of reading count alike against the cell
    // limit.
    if (a.IsSingleCell() || a.AllRows() || a.AllColumns() ||
        qint64(a.Rows()) * a.Columns() > kMaxMergedCells)
      return 0;
    return qint64(a.Rows()) * a.Columns() - values_->HeldIn(a);
  }

  Worksheet* ws_;
  const std::vector<CellStyle>& xfs_;
  const QStringList& strings_;
  const WorkbookReadLimits& limits_;
  // The caller's running count; row formats and cells made by merging add to it as well.
  qint64* cells_;
  qint64* chars_;                    // of the texts kept
  ValueTarget* values_;              // where the values go, when set
  const std::vector<int>* lengths_;  // of the shared texts, when they are not in strings_
  // Set at the start of Read; the other methods use it unchecked and must not run before that.
  ReadMeter* meter_ = nullptr;
  bool columnsRead_ = false;
  std::vector<quint64> unstyled_;  // cells that took the format of where they stand
};

}  // namespace

namespace {

// The values held, as the sheet has them once read.
class Held : public ValueTarget {
 public:
  // Passes each call on to a SheetValues that it does not own and that must outlive it. Merges are
  // accepted, so Read does not stop at the first merged area.
  explicit Held(SheetValues& v) : v_(v) {}
  void Add(int row, int column, const CellValue& v) override { v_.Add(row, column, v); }
  void AddFromTable(int row, int column, int index) override {
    v_.AddFromTable(row, column, index);
  }
  bool TakesMerges() const override { return true; }
  void Sort() override { v_.Sort(); }
  qint64 HeldIn(const CellRange& r) const override { return v_.HeldIn(r); }
  void Merge(const CellRange& r) override { v_.Merge(r); }

 private:
  SheetValues& v_;
};

}  // namespace

// With values given, they go there by way of a Held that lives just for this call, and the sheet
// receives layout, formats and merges. Without them the cells are made in the sheet itself, and
// lengths must then be null.
bool ReadSheet(Worksheet* ws, Part& part, const std::vector<CellStyle>& xfs,
               const QStringList& strings, const WorkbookReadLimits& limits, qint64* cells,
               qint64* chars, QString* error, SheetValues* values,
               const std::vector<int>* lengths) {
  if (values) {
    Held held(*values);
    return ReadSheetValues(ws, part, xfs, strings, limits, cells, chars, error, held, lengths);
  }
  SheetReader reader(ws, xfs, strings, limits, cells, chars, nullptr, lengths);
  return reader.Read(part, error);
}

// For a caller with its own ValueTarget, which may stop the read early; false with an empty error
// then means just that.
bool ReadSheetValues(Worksheet* ws, Part& part, const std::vector<CellStyle>& xfs,
                     const QStringList& strings, const WorkbookReadLimits& limits, qint64* cells,
                     qint64* chars, QString* error, ValueTarget& to,
                     const std::vector<int>* lengths) {
  SheetReader reader(ws, xfs, strings, limits, cells, chars, &to, lengths);
  return reader.Read(part, error);
}

}  // namespace platform::xlsx
