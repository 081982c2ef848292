/*
 * Implements a range as a light handle, a sheet pointer plus a rectangle of 1-based rows and
 * columns, whose methods read and change the worksheet behind it. The methods test Valid() before
 * they touch the sheet, so a range built from bad corners reads as defaults and ignores writes.
 * Work that goes cell by cell first passes through Walkable, while format changes go through
 * Worksheet::ApplyFormat. The font, interior and border helpers each hold a copy of the range and
 * turn their setters into small callbacks on a cell format. Getters of single properties answer
 * for the top-left cell.
 */
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <tuple>

#include "platform/Workbook.h"
#include "platform/WorksheetCells.h"

namespace platform {

namespace {

// Takes the larger of the starts and the smaller of the ends: A1:C5 with B3:D9 gives rows 3 to 5
// and columns 2 to 3, that is B3:C5.
bool Intersect(const CellRange& a, const CellRange& b, CellRange* out) {
  CellRange r{std::max(a.row1, b.row1), std::max(a.col1, b.col1), std::min(a.row2, b.row2),
              std::min(a.col2, b.col2)};
  // Without overlap a start passes its end. *out then keeps its old content, so callers must test
  // the result before using it.
  if (r.row1 > r.row2 || r.col1 > r.col2) return false;
  *out = r;
  return true;
}

// Rows and columns count from 1, so 0 is never a valid corner. This check is what stops Cells,
// Offset and Resize from leaving the sheet.
bool ValidCorner(int row, int col) {
  return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxColumns;
}

// Ranges spanning whole rows or columns are cut to the used block before
// their cells are walked one by one.
bool Walkable(Worksheet* ws, const CellRange& area, CellRange* out) {
  // A range bounded both ways is passed on uncut, even where it reaches beyond the used block, so
  // that values can be written to cells not used so far.
  if (!area.AllRows() && !area.AllColumns()) {
    *out = area;
    return true;
  }
  // False here means that the whole rows or columns miss the used block; callers take that as
  // having nothing to walk.
  return Intersect(area, ws->UsedArea(), out);
}

}  // namespace

// ---- Range ----

Range::Range(Worksheet* sheet, int row1, int col1, int row2, int col2) {
  // A null sheet or a corner off the sheet leaves the members unset. Methods deriving a new range
  // rely on this and don't check limits themselves.
  if (!sheet || !ValidCorner(row1, col1) || !ValidCorner(row2, col2)) return;
  sheet_ = sheet;
  // The corners may come in any order. Sorting them here lets the loops below count upwards from
  // row1 and col1.
  area_ = {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

Range::Range(Worksheet* sheet, const CellRange& r) : Range(sheet, r.row1, r.col1, r.row2, r.col2) {}

// Positions are 1-based and relative to the top-left cell, but not limited to the area: for B2:C3,
// Cells(1, 1) is B2, Cells(3, 1) is B4 and Cells(0, 0) is A1.
Range Range::Cells(int row, int column) const {
  if (!Valid()) return Range();
  return Range(sheet_, area_.row1 + row - 1, area_.col1 + column - 1, area_.row1 + row - 1,
               area_.col1 + column - 1);
}

// Both corners move together, so the size stays. If either one leaves the sheet the result is an
// invalid range, not a cut one; moving A1 up by one row does that.
Range Range::Offset(int rows, int columns) const {
  if (!Valid()) return Range();
  return Range(sheet_, area_.row1 + rows, area_.col1 + columns, area_.row2 + rows,
               area_.col2 + columns);
}

// Keeps the top-left cell and counts the new size from it: B2 resized to 3 rows and 2 columns ends
// at row 4, column 3, giving B2:C4.
Range Range::Resize(int rows, int columns) const {
  if (!Valid() || rows < 1 || columns < 1) return Range();
  return Range(sheet_, area_.row1, area_.col1, area_.row1 + rows - 1, area_.col1 + columns - 1);
}

Range Range::EntireRow() const {
  if (!Valid()) return Range();
  return Range(sheet_, area_.row1, 1, area_.row2, kMaxColumns);
}

Range Range::EntireColumn() const {
  if (!Valid()) return Range();
  return Range(sheet_, 1, area_.col1, kMaxRows, area_.col2);
}

// Only the top-left cell is looked up. If no merge covers it, the answer is that one cell, however
// large the range is.
Range Range::MergeArea() const {
  if (!Valid()) return Range();
  if (const CellRange* m = sheet_->MergedAreaAt(area_.row1, area_.col1)) return Range(sheet_, *m);
  return Cells(1, 1);
}

CellValue Range::Value() const {
  if (!Valid()) return CellValue();
  return sheet_->ValueAt(area_.row1, area_.col1);
}

// Puts the same value into each cell of the range. For whole rows or columns only the part inside
// the used block is written, so filling A:A on a sheet whose used block is B2:D10 writes nothing.
void Range::SetValue(const CellValue& v) const {
  if (!Valid()) return;
  CellRange a;
  if (v.IsEmpty()) {
    if (!Walkable(sheet_, area_, &a)) return;
  } else {
    a = area_;
    if ((a.AllRows() || a.AllColumns()) && !Walkable(sheet_, area_, &a)) return;
  }
  for (int r = a.row1; r <= a.row2; ++r)
    for (int c = a.col1; c <= a.col2; ++c) sheet_->PutValue(r, c, v);
}

// Builds one inner list per row, with index 0 at the first row and column of the walked block. An
// invalid range, or whole rows or columns outside the used block, gives an empty table.
ValueTable Range::Values() const {
  ValueTable out;
  CellRange a;
  if (!Valid() || !Walkable(sheet_, area_, &a)) return out;
  out.reserve(a.Rows());
  for (int r = a.row1; r <= a.row2; ++r) {
    ValueRow row;
    row.reserve(a.Columns());
    for (int c = a.col1; c <= a.col2; ++c) row.append(sheet_->ValueAt(r, c));
    out.append(row);
  }
  return out;
}

// The range, not the table, sets how much is written. Surplus table entries are ignored and cells
// the table doesn't reach get #N/A: a 2 by 2 table put into three rows leaves #N/A across the
// third.
void Range::SetValues(const ValueTable& table) const {
  CellRange a;
  if (!Valid() || !Walkable(sheet_, area_, &a)) return;
  const CellValue na = CellValue::Error(QStringLiteral("#N/A"));
  for (int r = a.row1; r <= a.row2; ++r) {
    // Table indexes count from the range's own corner, not from the cut block. In a whole-column
    // range whose block starts at row 5, the first row written takes table row 4.
    const int i = r - area_.row1;
    for (int c = a.col1; c <= a.col2; ++c) {
      const int j = c - area_.col1;
      // Rows may differ in length, so the column test uses this row's size, and it must come
      // second because table[i] has to exist first.
      if (i < table.size() && j < table[i].size())
        sheet_->PutValue(r, c, table[i][j]);
      else
        sheet_->PutValue(r, c, na);
    }
  }
}

void Range::SetValues(const QList<QStringList>& table) const {
  ValueTable t;
  t.reserve(table.size());
  for (const QStringList& row : table) {
    ValueRow vr;
    vr.reserve(row.size());
    // An empty string becomes an empty value rather than a text of length zero. It differs from a
    // missing entry, which ends up as #N/A.
    for (const QString& s : row) vr.append(s.isEmpty() ? CellValue() : CellValue(s));
    t.append(vr);
  }
  SetValues(t);
}

void Range::ClearContents() const { SetValue(CellValue()); }

void Range::Clear() const {
  if (!Valid()) return;
  ClearContents();
  CellRange a;
  if (!Walkable(sheet_, area_, &a)) return;
  sheet_->RemoveMergesTouching(area_);
  for (int r = a.row1; r <= a.row2; ++r)
    for (int c = a.col1; c <= a.col2; ++c) sheet_->EraseCell(r, c);
}

RangeFont Range::Font() const { return RangeFont(*this); }
RangeInterior Range::Interior() const { return RangeInterior(*this); }
RangeBorders Range::Borders() const { return RangeBorders(*this); }
RangeBorder Range::Borders(BorderIndex index) const { return RangeBorder(*this, {index}); }

void Range::ModifyFormat(const std::function<void(CellFormat&)>& f) const {
  if (!Valid()) return;
  // The callback's row and column are dropped because f changes every format alike. f is held by
  // reference, so it has to be called before ApplyFormat returns.
  sheet_->ApplyFormat(
      area_, [&](CellFormat& fmt, int, int) { f(fmt); }, true);
}

// The top-left cell speaks for the whole range, so the property getters built on this don't tell
// whether the other cells agree.
CellFormat Range::Format() const {
  if (!Valid()) return CellFormat();
  return sheet_->EffectiveFormat(area_.row1, area_.col1);
}

void Range::BorderAround(int lineStyleCode, int weightCode) const {
  // One RangeBorder carries all four outer sides, so each of the two calls below handles them in a
  // single ApplyFormat pass.
  RangeBorder b(*this, {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeRight,
                        BorderIndex::EdgeBottom});
  // An unknown code skips just its own step. The weight alone is enough to draw a line, since
  // SetWeight turns a missing line into a continuous one.
  b.SetLineStyle(lineStyleCode);
  b.SetWeight(weightCode);
}

void Range::SetHorizontalAlignment(int code) const {
  // A code that HAlignFromCode doesn't know leaves the alignment as it was; the vertical and
  // orientation setters treat unknown codes the same way.
  if (auto a = HAlignFromCode(code)) SetHorizontalAlignment(*a);
}
void Range::SetHorizontalAlignment(HAlign a) const {
  ModifyFormat([a](CellFormat& f) { f.hAlign = a; });
}
void Range::SetVerticalAlignment(int code) const {
  if (auto a = VAlignFromCode(code)) SetVerticalAlignment(*a);
}
void Range::SetVerticalAlignment(VAlign a) const {
  ModifyFormat([a](CellFormat& f) { f.vAlign = a; });
}
void Range::SetOrientation(int code) const {
  if (auto r = RotationFromOrientationCode(code)) {
    const int rot = *r;
    ModifyFormat([rot](CellFormat& f) { f.rotation = rot; });
  }
}
void Range::SetWrapText(bool on) const {
  ModifyFormat([on](CellFormat& f) { f.wrap = on; });
}
void Range::SetNumberFormat(const QString& format) const {
  ModifyFormat([&format](CellFormat& f) { f.numberFormat = format; });
}
HAlign Range::HorizontalAlignment() const { return Format().hAlign; }
VAlign Range::VerticalAlignment() const { return Format().vAlign; }
// Formats store a rotation rather than the code that was set, so the code read back may be another
// one for the same angle: 0 reads back as -4128.
int Range::Orientation() const { return OrientationCodeOf(Format().rotation); }
bool Range::WrapText() const { return Format().wrap; }

void Range::Merge() const {
  if (!Valid()) return;
  // Old merges go first so that the new area can't overlap one of them. This happens even when the
  // next line declines to merge, so merging a single cell amounts to unmerging it.
  sheet_->RemoveMergesTouching(area_);
  if (area_.IsSingleCell() || area_.AllRows() || area_.AllColumns()) return;
  sheet_->AddMerge(area_);
}

void Range::UnMerge() const {
  if (Valid()) sheet_->RemoveMergesTouching(area_);
}

// A merge is a rectangle, so if the one at the top-left cell also contains the bottom-right cell,
// it covers the whole range. A range reaching beyond the merge gives false.
bool Range::MergeCells() const {
  if (!Valid()) return false;
  const CellRange* m = sheet_->MergedAreaAt(area_.row1, area_.col1);
  return m && m->Contains(area_.row2, area_.col2);
}

void Range::SetRowHeight(double points) const {
  if (!Valid()) return;
  // Covering all rows changes the sheet's standard height instead of storing a height for each of
  // kMaxRows rows.
  if (area_.AllRows()) {
    sheet_->SetStandardHeight(points);
    return;
  }
  for (int r = area_.row1; r <= area_.row2; ++r) sheet_->SetRowHeight(r, points);
}

double Range::RowHeight() const { return Valid() ? sheet_->RowHeight(area_.row1) : 0; }

void Range::SetColumnWidth(double characters) const {
  if (!Valid()) return;
  // As with row heights, a range over all columns sets the sheet's standard instead of individual
  // widths.
  if (area_.AllColumns()) {
    sheet_->SetStandardWidth(characters);
    return;
  }
  sheet_->SetColumnWidths(area_.col1, area_.col2, characters);
}

double Range::ColumnWidth() const { return Valid() ? sheet_->ColumnWidth(area_.col1) : 0; }

// Copies cells, formats and the merges lying wholly inside the block. Only the top-left cell of
// the destination matters, not its size. The checks that return false all come before the first
// change to the destination.
bool Range::CopyTo(const Range& destination) const {
  CellRange a;
  if (!Valid() || !destination.Valid() || !Walkable(sheet_, area_, &a)) return false;
  if (!BlockFits(*sheet_, a)) return false;
  // The shift from source to destination: copying B2:C3 to E5 gives dr = 3 and dc = 3, so the
  // target is E5:F6. Subtracting it leads from a target cell back to its source.
  const int dr = destination.Row() - a.row1, dc = destination.Column() - a.col1;
  if (!ValidCorner(a.row2 + dr, a.col2 + dc)) return false;
  Worksheet* ws = destination.Sheet();
  const CellRange target{a.row1 + dr, a.col1 + dc, a.row2 + dr, a.col2 + dc};
  // Taken first: source and destination may overlap. The cells held are
  // copied; where the source holds none, the destination gets an empty
  // cell only when what it shows there differs from the source's row,
  // column or sheet format.
  std::vector<std::pair<std::pair<int, int>, Cell>> block;
  // Three passes fill the block: cells the source holds, cells only the destination holds, and
  // places where neither holds one. They don't overlap, so no target position is queued twice.
  sheet_->ForCells(a, [&](int r, int c, const Cell& cell) {
    block.push_back({{r + dr, c + dc}, cell});
  });
  const auto sourceHolds = [&](int r, int c) { return sheet_->FindCell(r, c) != nullptr; };
  // Without this pass the destination's old values would survive wherever the source has no cell.
  ws->ForCells(target, [&](int r, int c, const Cell&) {
    if (!sourceHolds(r - dr, c - dc))
      block.push_back({{r, c}, Cell{CellValue(), sheet_->EffectiveStyle(r - dr, c - dc)}});
  });
  // Runs of columns whose column formats stay the same on both sides.
  std::vector<std::pair<int, int>> runs;
  // A run ends where either side's column format changes or the block ends. With the source run
  // ending at column 4 and the destination's at 2 after subtracting dc, the first run stops at 2.
  // RunEnd must not return less than its argument, or the loop would not advance.
  for (int c = a.col1; c <= a.col2;) {
    const int end =
        std::min({sheet_->colFormats_.RunEnd(c), ws->colFormats_.RunEnd(c + dc) - dc, a.col2});
    runs.push_back({c, end});
    c = end + 1;
  }
  for (int r = a.row1; r <= a.row2; ++r) {
    // A row format takes precedence over a column format, and the sheet format applies when
    // neither exists; both sides are resolved in that order.
    const auto srcRow = sheet_->rowFormats_.find(r), dstRow = ws->rowFormats_.find(r + dr);
    for (const auto& [first, last] : runs) {
      const CellStyle* src =
          srcRow != sheet_->rowFormats_.end() ? &srcRow->second : sheet_->colFormats_.Find(first);
      const CellStyle* dst =
          dstRow != ws->rowFormats_.end() ? &dstRow->second : ws->colFormats_.Find(first + dc);
      if (!src) src = &sheet_->sheetFormat_;
      if (!dst) dst = &ws->sheetFormat_;
      // Equal fallback formats already look the same, so no cell is stored. This keeps a mostly
      // blank block from filling the destination with empty cells.
      if (*src == *dst) continue;
      for (int c = first; c <= last; ++c)
        if (!sourceHolds(r, c) && !ws->FindCell(r + dr, c + dc))
          block.push_back({{r + dr, c + dc}, Cell{CellValue(), *src}});
    }
  }
  // The merges are collected before RemoveMergesTouching runs, because on the same sheet the
  // target may overlap the source and the call would remove merges still to be copied. A merge
  // sticking out of the block is left behind.
  std::vector<CellRange> merges;
  for (const CellRange& m : sheet_->MergedAreasTouching(a))
    if (a.Contains(m.row1, m.col1) && a.Contains(m.row2, m.col2))
      merges.push_back({m.row1 + dr, m.col1 + dc, m.row2 + dr, m.col2 + dc});
  ws->RemoveMergesTouching(target);
  // From here the source is no longer read, so writing over it in an overlapping copy does no
  // harm.
  for (auto& [pos, cell] : block) {
    Cell& d = ws->CellAt(pos.first, pos.second);
    d = std::move(cell);
  }
  for (const CellRange& m : merges) ws->AddMerge(m);
  return true;
}

// Changes text values only; numbers, logicals and errors are skipped even if their written form
// contains the searched string. The result tells whether a cell matched.
bool Range::Replace(const QString& what, const QString& replacement) const {
  CellRange a;
  if (!Valid() || what.isEmpty() || !Walkable(sheet_, area_, &a)) return false;
  bool changed = false;
  sheet_->ForCells(a, [&](int, int, Cell& cell) {
    if (!cell.value.IsText() || !cell.value.TextValue().contains(what, Qt::CaseInsensitive)) return;
    QString t = cell.value.TextValue();
    t.replace(what, replacement, Qt::CaseInsensitive);
    // A text left with nothing becomes an empty value, and one that grew past kMaxCellTextLength
    // is cut at the end.
    cell.value = t.isEmpty() ? CellValue() : CellValue(t.left(kMaxCellTextLength));
    changed = true;
  });
  return changed;
}

// Replaces tokens such as [NAME] in one pass over each text. The keys of values must include the
// brackets and be in upper case, since the token is upper-cased before the lookup. Inserted values
// are not searched again, so a value containing brackets can't set off another replacement.
bool Range::ReplaceBracketed(const QHash<QString, QString>& values) const {
  CellRange a;
  if (!Valid() || values.isEmpty() || !Walkable(sheet_, area_, &a)) return false;
  bool changed = false;
  sheet_->ForCells(a, [&](int, int, Cell& cell) {
    if (!cell.value.IsText()) return;
    const QString& t = cell.value.TextValue();
    QString out;
    qsizetype done = 0;  // of t, copied or replaced
    for (qsizetype open = t.indexOf(u'['); open >= 0;) {
      qsizetype end = open + 1;
      while (end < t.size() && t[end] != u']' && t[end] != u'[') ++end;
      // No closing bracket follows, so there can be no further token and the rest stays as it is.
      if (end == t.size()) break;
      // A second opening bracket restarts the token there: in "a[[X]" the first bracket remains as
      // text and "[X]" is looked up.
      if (t[end] == u'[') {
        open = end;
        continue;
      }
      const auto it = values.constFind(t.sliced(open, end + 1 - open).toUpper());
      if (it != values.constEnd()) {
        out += QStringView(t).sliced(done, open - done);
        out += *it;
        // Moves on only after a replacement. An unknown token stays in the uncopied stretch and is
        // carried over unchanged with the next piece.
        done = end + 1;
      }
      open = t.indexOf(u'[', end + 1);
    }
    // A replacement leaves done at 2 or more, as a token has at least its two brackets, so 0 means
    // that nothing matched and the cell needs no write.
    if (done == 0) return;
    out += QStringView(t).sliced(done);
    // t refers to the text inside this cell, so the result is completed in out before the value is
    // replaced.
    cell.value = out.isEmpty() ? CellValue() : CellValue(out.left(kMaxCellTextLength));
    changed = true;
  });
  return changed;
}

namespace {

// Orders values of different types: numbers, then text, logicals and errors. Integer and Number
// share a rank so that 2 and 2.5 compare by size.
int TypeRank(const CellValue& v) {
  switch (v.Type()) {
    case CellType::Integer:
    case CellType::Number:
      return 0;
    case CellType::Text:
      return 1;
    case CellType::Logical:
      return 2;
    case CellType::Error:
      return 3;
    case CellType::Empty:
      return 4;
  }
  return 4;
}

}  // namespace

// Sorts whole rows of the range by up to three keys, the first being the most important. Rows are
// copied out, ordered, erased from the sheet and written back; returns of false come before the
// erasing, so a refused sort leaves the sheet unchanged.
bool Range::Sort(const std::vector<SortKey>& keys, SortHeader header) const {
  CellRange a;
  if (!Valid() || keys.size() > 3 || !Walkable(sheet_, area_, &a)) return false;
  // Resolve the keys to sheet columns.
  std::vector<std::pair<int, bool>> cols;
  bool namedByHeading = false;
  for (const SortKey& k : keys) {
    // A nonzero column is a sheet column, not one relative to the range. Zero means that the key
    // names its column by the heading in the first row.
    int col = k.column;
    if (col == 0) {
      if (k.heading.isEmpty()) continue;  // an empty key sets no order
      namedByHeading = true;
      // The loop stops once col is set, so the leftmost of several equal headings wins. Case and
      // outer spaces don't count.
      for (int c = a.col1; c <= a.col2 && col == 0; ++c)
        if (sheet_->ValueAt(a.row1, c).ToText().trimmed().compare(k.heading.trimmed(),
                                                                  Qt::CaseInsensitive) == 0)
          col = c;
      if (col == 0) return false;
    }
    if (col < a.col1 || col > a.col2) return false;
    cols.push_back({col, k.ascending});
  }
  bool hasHeader = header == SortHeader::Yes;
  // A guess needs a second row to compare with; a single row is taken as data.
  if (header == SortHeader::Guess && a.Rows() >= 2) {
    if (namedByHeading) {
      hasHeader = true;
    } else {
      bool firstTexts = true, secondTexts = true;
      for (int c = a.col1; c <= a.col2; ++c) {
        if (!sheet_->ValueAt(a.row1, c).IsText()) firstTexts = false;
        const CellValue v = sheet_->ValueAt(a.row1 + 1, c);
        if (!v.IsText() && !v.IsEmpty()) secondTexts = false;
      }
      const bool boldFirst = sheet_->EffectiveFormat(a.row1, a.col1).font.bold;
      const bool boldSecond = sheet_->EffectiveFormat(a.row1 + 1, a.col1).font.bold;
      // Texts above a row with some other kind of value suggest a header: "Name", "Qty" over
      // "Bolt", 5 does. Otherwise a bold first cell above one that isn't bold decides.
      hasHeader = (firstTexts && !secondTexts) || (boldFirst && !boldSecond);
    }
  }
  const int first = hasHeader ? a.row1 + 1 : a.row1;
  // Only a header row is present, which counts as sorted.
  if (first > a.row2) return true;
  const CellRange data{first, a.col1, a.row2, a.col2};
  // Moving rows would pull a merged area apart, so merges in the data stop the sort. A merge
  // confined to the header row doesn't matter.
  if (!sheet_->MergedAreasTouching(data).empty()) return false;
  if (cols.empty()) return true;

  // Each row keeps copies of its cells with their columns, and its key values fetched once so that
  // comparisons needn't go back to the sheet.
  struct RowData {
    std::vector<std::pair<int, Cell>> cells;
    std::vector<CellValue> keys;
  };
  std::vector<RowData> rows;
  rows.reserve(size_t(data.Rows()));
  for (int r = data.row1; r <= data.row2; ++r) {
    RowData rd;
    for (int c = data.col1; c <= data.col2; ++c)
      if (const Cell* cell = sheet_->FindCell(r, c)) rd.cells.push_back({c, *cell});
    for (const auto& k : cols) rd.keys.push_back(sheet_->ValueAt(r, k.first));
    rows.push_back(std::move(rd));
  }
  // Text follows the collation of a fixed Chinese locale, so the order doesn't change with the
  // user's system settings. With numeric mode off, the text "10" comes before "2".
  QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(false);
  auto compare = [&](const CellValue& x, const CellValue& y) -> int {
    const int rx = TypeRank(x), ry = TypeRank(y);
    if (rx != ry) return rx < ry ? -1 : 1;
    switch (x.Type()) {
      case CellType::Integer:
      case CellType::Number: {
        const double dx = x.ToNumber(), dy = y.ToNumber();
        return dx < dy ? -1 : (dx > dy ? 1 : 0);
      }
      case CellType::Text:
        return collator.compare(x.TextValue(), y.TextValue());
      case CellType::Logical:
        return int(x.LogicalValue()) - int(y.LogicalValue());
      case CellType::Error:
        return x.TextValue().compare(y.TextValue());
      case CellType::Empty:
        return 0;
    }
    return 0;
  };
  // Stability matters: rows equal in all keys keep their present order, so an earlier sort by
  // another column survives among them.
  std::stable_sort(rows.begin(), rows.end(), [&](const RowData& p, const RowData& q) {
    for (size_t i = 0; i < cols.size(); ++i) {
      const bool emptyP = p.keys[i].IsEmpty(), emptyQ = q.keys[i].IsEmpty();
      if (emptyP || emptyQ) {
        // Decided before the direction is applied, because negating the result for a descending
        // key would bring empty cells to the top.
        if (emptyP != emptyQ) return emptyQ;  // empty cells last either way
        continue;
      }
      int c = compare(p.keys[i], q.keys[i]);
      // Reverses the order of types as well, so a descending key puts errors before logicals, text
      // and numbers.
      if (!cols[i].second) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  });
  // Rows may hold cells in different columns. Without erasing first, a cell of the former row
  // would show through where the new row has none.
  for (int r = data.row1; r <= data.row2; ++r)
    for (int c = data.col1; c <= data.col2; ++c) sheet_->EraseCell(r, c);
  for (size_t i = 0; i < rows.size(); ++i)
    for (auto& [c, cell] : rows[i].cells) sheet_->CellAt(data.row1 + int(i), c) = cell;
  return true;
}

void Range::InsertColumns() const {
  // Inserts as many columns as the range is wide, at its first column: for B:C that is two, at
  // column 2.
  if (Valid()) sheet_->InsertColumns(area_.col1, area_.Columns());
}

// ---- RangeFont ----

RangeFont::RangeFont(const Range& r) : r_(r) {}
void RangeFont::SetName(const QString& name) {
  r_.ModifyFormat([&name](CellFormat& f) { f.font.name = name; });
}
void RangeFont::SetSize(double points) {
  // A size outside 1 to 409 is ignored rather than pulled to the nearest limit.
  if (points < 1 || points > 409) return;
  r_.ModifyFormat([points](CellFormat& f) { f.font.size = points; });
}
void RangeFont::SetBold(bool on) {
  r_.ModifyFormat([on](CellFormat& f) { f.font.bold = on; });
}
void RangeFont::SetItalic(bool on) {
  r_.ModifyFormat([on](CellFormat& f) { f.font.italic = on; });
}
void RangeFont::SetUnderline(bool on) {
  r_.ModifyFormat([on](CellFormat& f) { f.font.underline = on; });
}
void RangeFont::SetColor(quint32 bgr) { SetRgb(RgbFromBgr(bgr & 0xFFFFFFu)); }
void RangeFont::SetRgb(Rgb rgb) {
  r_.ModifyFormat([rgb](CellFormat& f) { f.font.color = rgb & 0xFFFFFFu; });
}
void RangeFont::SetColorIndex(int index) {
  // Both special indexes remove the explicit colour. Other indexes must be in the palette, or the
  // colour stays as it is.
  if (index == kColorIndexAutomatic || index == kColorIndexNone) {
    r_.ModifyFormat([](CellFormat& f) { f.font.color.reset(); });
  } else if (auto c = PaletteColor(index)) {
    SetRgb(*c);
  }
}
QString RangeFont::Name() const { return r_.Format().font.name; }
double RangeFont::Size() const { return r_.Format().font.size; }
bool RangeFont::Bold() const { return r_.Format().font.bold; }
bool RangeFont::Italic() const { return r_.Format().font.italic; }
OptRgb RangeFont::Rgb_() const { return r_.Format().font.color; }
int RangeFont::ColorIndex() const {
  const OptRgb c = Rgb_();
  // A colour that isn't in the palette is reported as its nearest entry, so the index read back
  // need not describe it exactly.
  return c ? PaletteIndex(*c) : kColorIndexAutomatic;
}

// ---- RangeInterior ----

RangeInterior::RangeInterior(const Range& r) : r_(r) {}
void RangeInterior::SetColor(quint32 bgr) { SetRgb(RgbFromBgr(bgr & 0xFFFFFFu)); }
void RangeInterior::SetRgb(Rgb rgb) {
  r_.ModifyFormat([rgb](CellFormat& f) { f.fill = rgb & 0xFFFFFFu; });
}
void RangeInterior::SetColorIndex(int index) {
  if (index == kColorIndexNone || index == kColorIndexAutomatic) {
    r_.ModifyFormat([](CellFormat& f) { f.fill.reset(); });
  } else if (auto c = PaletteColor(index)) {
    SetRgb(*c);
  }
}
OptRgb RangeInterior::Rgb_() const { return r_.Format().fill; }
int RangeInterior::ColorIndex() const {
  const OptRgb c = Rgb_();
  // A missing fill reads as kColorIndexNone, whereas a missing font colour reads as automatic.
  return c ? PaletteIndex(*c) : kColorIndexNone;
}

// ---- borders ----

RangeBorder::RangeBorder(const Range& r, std::vector<BorderIndex> which)
    : r_(r), which_(std::move(which)) {}

// Runs g on the border sides that which_ selects, then brings the cells just outside into line.
// The setters of this class reach the sheet through here.
void RangeBorder::Apply(const std::function<void(BorderLine&)>& g) const {
  if (!r_.Valid()) return;
  const CellRange a = r_.Area();
  Worksheet* ws = r_.Sheet();
  ws->ApplyFormat(a, [&](CellFormat& fmt, int row, int col) {
    // A row or column of 0 means that the format isn't tied to one position. An outer edge then
    // can't be placed and is skipped, while inside lines are applied to both sides.
    const bool rowKnown = row != 0, colKnown = col != 0;
    for (BorderIndex idx : which_) {
      switch (idx) {
        case BorderIndex::EdgeTop:
          if (rowKnown && row == a.row1) g(fmt.borders[kTop]);
          break;
        case BorderIndex::EdgeBottom:
          if (rowKnown && row == a.row2) g(fmt.borders[kBottom]);
          break;
        case BorderIndex::EdgeLeft:
          if (colKnown && col == a.col1) g(fmt.borders[kLeft]);
          break;
        case BorderIndex::EdgeRight:
          if (colKnown && col == a.col2) g(fmt.borders[kRight]);
          break;
        case BorderIndex::InsideHorizontal:
          // Both cells sharing an inner line store it. In B2:D4, row 2 gets a bottom, row 3 a top
          // and a bottom, and row 4 a top.
          if (!rowKnown || row > a.row1) g(fmt.borders[kTop]);
          if (!rowKnown || row < a.row2) g(fmt.borders[kBottom]);
          break;
        case BorderIndex::InsideVertical:
          if (!colKnown || col > a.col1) g(fmt.borders[kLeft]);
          if (!colKnown || col < a.col2) g(fmt.borders[kRight]);
          break;
        case BorderIndex::DiagonalDown:
          g(fmt.borders[kDiagDown]);
          break;
        case BorderIndex::DiagonalUp:
          g(fmt.borders[kDiagUp]);
          break;
      }
    }
  });
  // The loops below visit the cells along an edge, which could run the full length of the sheet
  // for whole rows or columns.
  if (a.AllRows() || a.AllColumns()) return;
  // The neighbour across an outer edge shares it: keep its facing side the
  // same, so the last setting wins.
  auto mirror = [&](int r, int c, Edge from, int nr, int nc, Edge to) {
    // Only a neighbour that already has a cell is updated; none is created just to hold a border.
    const Cell* n = ws->FindCell(nr, nc);
    if (!n) return;
    const BorderLine line = ws->EffectiveFormat(r, c).borders[from];
    if (n->format->borders[to] != line)
      ws->CellAt(nr, nc).format.Modify([&](CellFormat& f) { f.borders[to] = line; });
  };
  // Setting the top of B2:C2 also sets the bottom of B1 and C1. Inside lines need no such step, as
  // both their cells are in the area, and diagonals belong to one cell. The limit tests keep the
  // neighbour on the sheet.
  for (BorderIndex idx : which_) {
    if (idx == BorderIndex::EdgeTop && a.row1 > 1)
      for (int c = a.col1; c <= a.col2; ++c) mirror(a.row1, c, kTop, a.row1 - 1, c, kBottom);
    if (idx == BorderIndex::EdgeBottom && a.row2 < kMaxRows)
      for (int c = a.col1; c <= a.col2; ++c) mirror(a.row2, c, kBottom, a.row2 + 1, c, kTop);
    if (idx == BorderIndex::EdgeLeft && a.col1 > 1)
      for (int r = a.row1; r <= a.row2; ++r) mirror(r, a.col1, kLeft, r, a.col1 - 1, kRight);
    if (idx == BorderIndex::EdgeRight && a.col2 < kMaxColumns)
      for (int r = a.row1; r <= a.row2; ++r) mirror(r, a.col2, kRight, r, a.col2 + 1, kLeft);
  }
}

void RangeBorder::SetLineStyle(int code) {
  if (auto s = LineStyleFromCode(code)) SetLineStyle(*s);
}
void RangeBorder::SetLineStyle(LineStyle style) {
  Apply([style](BorderLine& b) {
    b.style = style;
    // Removing a line also resets its weight and colour, so that a line added later doesn't take
    // on the look of the old one.
    if (style == LineStyle::None) {
      b.weight = BorderWeight::Thin;
      b.color.reset();
    }
  });
}
void RangeBorder::SetWeight(int code) {
  if (auto w = WeightFromCode(code)) SetWeight(*w);
}
void RangeBorder::SetWeight(BorderWeight weight) {
  Apply([weight](BorderLine& b) {
    b.weight = weight;
    // Giving a weight to a missing line makes it appear; an existing style is kept. The colour
    // setters do likewise.
    if (b.style == LineStyle::None) b.style = LineStyle::Continuous;
  });
}
void RangeBorder::SetColor(quint32 bgr) { SetRgb(RgbFromBgr(bgr & 0xFFFFFFu)); }
void RangeBorder::SetRgb(Rgb rgb) {
  Apply([rgb](BorderLine& b) {
    b.color = rgb & 0xFFFFFFu;
    if (b.style == LineStyle::None) b.style = LineStyle::Continuous;
  });
}
void RangeBorder::SetColorIndex(int index) {
  if (index == kColorIndexAutomatic) {
    Apply([](BorderLine& b) {
      b.color.reset();
      if (b.style == LineStyle::None) b.style = LineStyle::Continuous;
    });
  } else if (index == kColorIndexNone) {
    // Unlike the automatic index, which keeps or creates a line without explicit colour, this one
    // removes the line.
    SetLineStyle(LineStyle::None);
  } else if (auto c = PaletteColor(index)) {
    SetRgb(*c);
  }
}

namespace {

// Names the side of a cell that the getters below read for an index.
Edge EdgeOf(BorderIndex idx) {
  switch (idx) {
    case BorderIndex::EdgeLeft:
    case BorderIndex::InsideVertical:
      return kLeft;
    case BorderIndex::EdgeTop:
    case BorderIndex::InsideHorizontal:
      return kTop;
    case BorderIndex::EdgeRight:
      return kRight;
    case BorderIndex::EdgeBottom:
      return kBottom;
    case BorderIndex::DiagonalDown:
      return kDiagDown;
    case BorderIndex::DiagonalUp:
      return kDiagUp;
  }
  return kLeft;
}

}  // namespace

LineStyle RangeBorder::Style() const {
  // The getters report on the first index alone, and on the top-left cell. For the result of All()
  // that is the left edge.
  if (!r_.Valid() || which_.empty()) return LineStyle::None;
  return r_.Format().borders[EdgeOf(which_.front())].style;
}
BorderWeight RangeBorder::Weight() const {
  if (!r_.Valid() || which_.empty()) return BorderWeight::Thin;
  return r_.Format().borders[EdgeOf(which_.front())].weight;
}
OptRgb RangeBorder::Rgb_() const {
  if (!r_.Valid() || which_.empty()) return std::nullopt;
  return r_.Format().borders[EdgeOf(which_.front())].color;
}

RangeBorders::RangeBorders(const Range& r) : r_(r) {}
RangeBorder RangeBorders::All() const {
  // Covers the outer and inner lines; diagonals are left out and must be asked for by index.
  return RangeBorder(
      r_, {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeRight,
           BorderIndex::EdgeBottom, BorderIndex::InsideVertical, BorderIndex::InsideHorizontal});
}

}  // namespace platform
