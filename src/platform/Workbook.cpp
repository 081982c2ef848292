#include "platform/Workbook.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <tuple>

#include "platform/XlsxWriter.h"

namespace platform {

void PaperSizePoints(int paperSize, double* width, double* height) {
  double w = 595.28, h = 841.89;  // A4
  switch (paperSize) {
    case 1:
      w = 612;
      h = 792;
      break;  // Letter
    case 5:
      w = 612;
      h = 1008;
      break;  // Legal
    case 8:
      w = 841.89;
      h = 1190.55;
      break;  // A3
    case 11:
      w = 419.53;
      h = 595.28;
      break;  // A5
    default:
      break;
  }
  *width = w;
  *height = h;
}

namespace {

bool Intersect(const CellRange& a, const CellRange& b, CellRange* out) {
  CellRange r{std::max(a.row1, b.row1), std::max(a.col1, b.col1), std::min(a.row2, b.row2),
              std::min(a.col2, b.col2)};
  if (r.row1 > r.row2 || r.col1 > r.col2) return false;
  *out = r;
  return true;
}

bool ValidCorner(int row, int col) {
  return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxColumns;
}

// Ranges spanning whole rows or columns are cut to the used block before
// their cells are walked one by one.
bool Walkable(Worksheet* ws, const CellRange& area, CellRange* out) {
  if (!area.AllRows() && !area.AllColumns()) {
    *out = area;
    return true;
  }
  return Intersect(area, ws->UsedArea(), out);
}

}  // namespace

// Each cell of the block that the sheet holds: row by row, or through the
// cells of its rows when they are fewer than its rows.
template <class Each>
void Worksheet::ForCells(const CellRange& r, Each each) {
  if (qint64(r.Rows()) > qint64(cells_.size())) {
    const auto end = cells_.upper_bound(Key(r.row2, r.col2));
    for (auto it = cells_.lower_bound(Key(r.row1, r.col1)); it != end; ++it) {
      const int col = ColumnOfKey(it->first);
      if (col >= r.col1 && col <= r.col2) each(RowOfKey(it->first), col, it->second);
    }
    return;
  }
  for (int row = r.row1; row <= r.row2; ++row) {
    const auto end = cells_.upper_bound(Key(row, r.col2));
    for (auto it = cells_.lower_bound(Key(row, r.col1)); it != end; ++it)
      each(row, ColumnOfKey(it->first), it->second);
  }
}

// ---- Range ----

Range::Range(Worksheet* sheet, int row1, int col1, int row2, int col2) {
  if (!sheet || !ValidCorner(row1, col1) || !ValidCorner(row2, col2)) return;
  sheet_ = sheet;
  area_ = {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

Range::Range(Worksheet* sheet, const CellRange& r) : Range(sheet, r.row1, r.col1, r.row2, r.col2) {}

Range Range::Cells(int row, int column) const {
  if (!Valid()) return Range();
  return Range(sheet_, area_.row1 + row - 1, area_.col1 + column - 1, area_.row1 + row - 1,
               area_.col1 + column - 1);
}

Range Range::Offset(int rows, int columns) const {
  if (!Valid()) return Range();
  return Range(sheet_, area_.row1 + rows, area_.col1 + columns, area_.row2 + rows,
               area_.col2 + columns);
}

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

Range Range::MergeArea() const {
  if (!Valid()) return Range();
  if (const CellRange* m = sheet_->MergedAreaAt(area_.row1, area_.col1)) return Range(sheet_, *m);
  return Cells(1, 1);
}

CellValue Range::Value() const {
  if (!Valid()) return CellValue();
  return sheet_->ValueAt(area_.row1, area_.col1);
}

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

void Range::SetValues(const ValueTable& table) const {
  CellRange a;
  if (!Valid() || !Walkable(sheet_, area_, &a)) return;
  const CellValue na = CellValue::Error(QStringLiteral("#N/A"));
  for (int r = a.row1; r <= a.row2; ++r) {
    const int i = r - area_.row1;
    for (int c = a.col1; c <= a.col2; ++c) {
      const int j = c - area_.col1;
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
  sheet_->ApplyFormat(area_, [&](CellFormat& fmt, int, int) { f(fmt); });
}

CellFormat Range::Format() const {
  if (!Valid()) return CellFormat();
  return sheet_->EffectiveFormat(area_.row1, area_.col1);
}

void Range::BorderAround(int lineStyleCode, int weightCode) const {
  RangeBorder b(*this, {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeRight,
                        BorderIndex::EdgeBottom});
  b.SetLineStyle(lineStyleCode);
  b.SetWeight(weightCode);
}

void Range::SetHorizontalAlignment(int code) const {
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
int Range::Orientation() const { return OrientationCodeOf(Format().rotation); }
bool Range::WrapText() const { return Format().wrap; }

void Range::Merge() const {
  if (!Valid()) return;
  sheet_->RemoveMergesTouching(area_);
  if (area_.IsSingleCell() || area_.AllRows() || area_.AllColumns()) return;
  sheet_->AddMerge(area_);
}

void Range::UnMerge() const {
  if (Valid()) sheet_->RemoveMergesTouching(area_);
}

bool Range::MergeCells() const {
  if (!Valid()) return false;
  const CellRange* m = sheet_->MergedAreaAt(area_.row1, area_.col1);
  return m && m->Contains(area_.row2, area_.col2);
}

void Range::SetRowHeight(double points) const {
  if (!Valid()) return;
  if (area_.AllRows()) {
    sheet_->SetStandardHeight(points);
    return;
  }
  for (int r = area_.row1; r <= area_.row2; ++r) sheet_->SetRowHeight(r, points);
}

double Range::RowHeight() const { return Valid() ? sheet_->RowHeight(area_.row1) : 0; }

void Range::SetColumnWidth(double characters) const {
  if (!Valid()) return;
  if (area_.AllColumns()) {
    sheet_->SetStandardWidth(characters);
    return;
  }
  sheet_->SetColumnWidths(area_.col1, area_.col2, characters);
}

double Range::ColumnWidth() const { return Valid() ? sheet_->ColumnWidth(area_.col1) : 0; }

bool Range::CopyTo(const Range& destination) const {
  CellRange a;
  if (!Valid() || !destination.Valid() || !Walkable(sheet_, area_, &a)) return false;
  if (!BlockFits(*sheet_, a)) return false;
  const int dr = destination.Row() - a.row1, dc = destination.Column() - a.col1;
  if (!ValidCorner(a.row2 + dr, a.col2 + dc)) return false;
  Worksheet* ws = destination.Sheet();
  const CellRange target{a.row1 + dr, a.col1 + dc, a.row2 + dr, a.col2 + dc};
  // Taken first: source and destination may overlap. The cells held are
  // copied; where the source holds none, the destination gets an empty
  // cell only when what it shows there differs from the source's row,
  // column or sheet format.
  std::vector<std::pair<std::pair<int, int>, Cell>> block;
  sheet_->ForCells(a, [&](int r, int c, const Cell& cell) {
    block.push_back({{r + dr, c + dc}, cell});
  });
  const auto sourceHolds = [&](int r, int c) { return sheet_->FindCell(r, c) != nullptr; };
  ws->ForCells(target, [&](int r, int c, const Cell&) {
    if (!sourceHolds(r - dr, c - dc))
      block.push_back({{r, c}, Cell{CellValue(), sheet_->EffectiveFormat(r - dr, c - dc)}});
  });
  // Runs of columns whose column formats stay the same on both sides.
  std::vector<std::pair<int, int>> runs;
  for (int c = a.col1; c <= a.col2;) {
    const int end =
        std::min({sheet_->colFormats_.RunEnd(c), ws->colFormats_.RunEnd(c + dc) - dc, a.col2});
    runs.push_back({c, end});
    c = end + 1;
  }
  for (int r = a.row1; r <= a.row2; ++r) {
    const auto srcRow = sheet_->rowFormats_.find(r), dstRow = ws->rowFormats_.find(r + dr);
    for (const auto& [first, last] : runs) {
      const CellFormat* src =
          srcRow != sheet_->rowFormats_.end() ? &srcRow->second : sheet_->colFormats_.Find(first);
      const CellFormat* dst =
          dstRow != ws->rowFormats_.end() ? &dstRow->second : ws->colFormats_.Find(first + dc);
      if (!src) src = &sheet_->sheetFormat_;
      if (!dst) dst = &ws->sheetFormat_;
      if (*src == *dst) continue;
      for (int c = first; c <= last; ++c)
        if (!sourceHolds(r, c) && !ws->FindCell(r + dr, c + dc))
          block.push_back({{r + dr, c + dc}, Cell{CellValue(), *src}});
    }
  }
  std::vector<CellRange> merges;
  for (const CellRange& m : sheet_->MergedAreasTouching(a))
    if (a.Contains(m.row1, m.col1) && a.Contains(m.row2, m.col2))
      merges.push_back({m.row1 + dr, m.col1 + dc, m.row2 + dr, m.col2 + dc});
  ws->RemoveMergesTouching(target);
  for (auto& [pos, cell] : block) {
    Cell& d = ws->CellAt(pos.first, pos.second);
    d = std::move(cell);
  }
  for (const CellRange& m : merges) ws->AddMerge(m);
  return true;
}

bool Range::Replace(const QString& what, const QString& replacement) const {
  CellRange a;
  if (!Valid() || what.isEmpty() || !Walkable(sheet_, area_, &a)) return false;
  bool changed = false;
  sheet_->ForCells(a, [&](int, int, Cell& cell) {
    if (!cell.value.IsText() || !cell.value.TextValue().contains(what, Qt::CaseInsensitive)) return;
    QString t = cell.value.TextValue();
    t.replace(what, replacement, Qt::CaseInsensitive);
    cell.value = t.isEmpty() ? CellValue() : CellValue(t.left(kMaxCellTextLength));
    changed = true;
  });
  return changed;
}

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
      if (end == t.size()) break;
      if (t[end] == u'[') {
        open = end;
        continue;
      }
      const auto it = values.constFind(t.sliced(open, end + 1 - open).toUpper());
      if (it != values.constEnd()) {
        out += QStringView(t).sliced(done, open - done);
        out += *it;
        done = end + 1;
      }
      open = t.indexOf(u'[', end + 1);
    }
    if (done == 0) return;
    out += QStringView(t).sliced(done);
    cell.value = out.isEmpty() ? CellValue() : CellValue(out.left(kMaxCellTextLength));
    changed = true;
  });
  return changed;
}

namespace {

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

bool Range::Sort(const std::vector<SortKey>& keys, SortHeader header) const {
  CellRange a;
  if (!Valid() || keys.size() > 3 || !Walkable(sheet_, area_, &a)) return false;
  // Resolve the keys to sheet columns.
  std::vector<std::pair<int, bool>> cols;
  bool namedByHeading = false;
  for (const SortKey& k : keys) {
    int col = k.column;
    if (col == 0) {
      if (k.heading.isEmpty()) continue;  // an empty key sets no order
      namedByHeading = true;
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
      hasHeader = (firstTexts && !secondTexts) || (boldFirst && !boldSecond);
    }
  }
  const int first = hasHeader ? a.row1 + 1 : a.row1;
  if (first > a.row2) return true;
  const CellRange data{first, a.col1, a.row2, a.col2};
  if (!sheet_->MergedAreasTouching(data).empty()) return false;
  if (cols.empty()) return true;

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
  std::stable_sort(rows.begin(), rows.end(), [&](const RowData& p, const RowData& q) {
    for (size_t i = 0; i < cols.size(); ++i) {
      const bool emptyP = p.keys[i].IsEmpty(), emptyQ = q.keys[i].IsEmpty();
      if (emptyP || emptyQ) {
        if (emptyP != emptyQ) return emptyQ;  // empty cells last either way
        continue;
      }
      int c = compare(p.keys[i], q.keys[i]);
      if (!cols[i].second) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  });
  for (int r = data.row1; r <= data.row2; ++r)
    for (int c = data.col1; c <= data.col2; ++c) sheet_->EraseCell(r, c);
  for (size_t i = 0; i < rows.size(); ++i)
    for (auto& [c, cell] : rows[i].cells) sheet_->CellAt(data.row1 + int(i), c) = cell;
  return true;
}

void Range::InsertColumns() const {
  if (Valid()) sheet_->InsertColumns(area_.col1, area_.Columns());
}

// ---- RangeFont ----

RangeFont::RangeFont(const Range& r) : r_(r) {}
void RangeFont::SetName(const QString& name) {
  r_.ModifyFormat([&name](CellFormat& f) { f.font.name = name; });
}
void RangeFont::SetSize(double points) {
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
  return c ? PaletteIndex(*c) : kColorIndexNone;
}

// ---- borders ----

RangeBorder::RangeBorder(const Range& r, std::vector<BorderIndex> which)
    : r_(r), which_(std::move(which)) {}

void RangeBorder::Apply(const std::function<void(BorderLine&)>& g) const {
  if (!r_.Valid()) return;
  const CellRange a = r_.Area();
  Worksheet* ws = r_.Sheet();
  ws->ApplyFormat(a, [&](CellFormat& fmt, int row, int col) {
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
  if (a.AllRows() || a.AllColumns()) return;
  // The neighbour across an outer edge shares it: keep its facing side the
  // same, so the last setting wins.
  auto mirror = [&](int r, int c, Edge from, int nr, int nc, Edge to) {
    const Cell* n = ws->FindCell(nr, nc);
    if (!n) return;
    const BorderLine line = ws->EffectiveFormat(r, c).borders[from];
    if (n->format.borders[to] != line) ws->CellAt(nr, nc).format.borders[to] = line;
  };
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
    SetLineStyle(LineStyle::None);
  } else if (auto c = PaletteColor(index)) {
    SetRgb(*c);
  }
}

namespace {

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
  return RangeBorder(
      r_, {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeRight,
           BorderIndex::EdgeBottom, BorderIndex::InsideVertical, BorderIndex::InsideHorizontal});
}

// ---- Worksheet ----

Worksheet::Worksheet(Workbook* parent, const QString& name) : parent_(parent), name_(name) {}

bool Worksheet::SetName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxSheetNameLength) return false;
  for (QChar ch : name)
    if (QStringView(u":\\/?*[]").contains(ch)) return false;
  if (name.startsWith(u'\'') || name.endsWith(u'\'')) return false;
  if (parent_ && parent_->NameTaken(name, this)) return false;
  name_ = name;
  return true;
}

int Worksheet::Index() const {
  if (!parent_) return 0;
  for (int i = 1; i <= parent_->Count(); ++i)
    if (parent_->Sheet(i) == this) return i;
  return 0;
}

void Worksheet::Activate() {
  if (parent_) parent_->Activate(this);
}

Range Worksheet::Cells(int row, int column) {
  return platform::Range(this, row, column, row, column);
}
Range Worksheet::Cells() { return platform::Range(this, 1, 1, kMaxRows, kMaxColumns); }
Range Worksheet::Range(const QString& address) {
  const auto r = ParseRangeAddress(address);
  return r ? platform::Range(this, *r) : platform::Range();
}
Range Worksheet::Range(int row1, int col1, int row2, int col2) {
  return platform::Range(this, row1, col1, row2, col2);
}
Range Worksheet::Range(const platform::Range& a, const platform::Range& b) {
  if (!a.Valid() || !b.Valid() || a.Sheet() != this || b.Sheet() != this) return platform::Range();
  return platform::Range(this, std::min(a.Row(), b.Row()), std::min(a.Column(), b.Column()),
                         std::max(a.LastRow(), b.LastRow()),
                         std::max(a.LastColumn(), b.LastColumn()));
}
Range Worksheet::Rows(int row) { return Rows(row, row); }
Range Worksheet::Rows(int row1, int row2) {
  return platform::Range(this, row1, 1, row2, kMaxColumns);
}
Range Worksheet::Columns(int column) { return Columns(column, column); }
Range Worksheet::Columns(int col1, int col2) {
  return platform::Range(this, 1, col1, kMaxRows, col2);
}
Range Worksheet::Columns(const QString& letters) {
  const QStringList parts = letters.split(u':');
  if (parts.size() > 2) return platform::Range();
  const int a = ColumnNumber(parts[0].trimmed());
  const int b = parts.size() == 2 ? ColumnNumber(parts[1].trimmed()) : a;
  if (!a || !b) return platform::Range();
  return Columns(a, b);
}

CellRange Worksheet::UsedArea() const {
  if (IsEmpty()) return {1, 1, 1, 1};
  CellRange u{kMaxRows, kMaxColumns, 1, 1};
  if (!cells_.empty()) {
    u.row1 = RowOfKey(cells_.begin()->first);
    u.row2 = RowOfKey(cells_.rbegin()->first);
  }
  for (const auto& [k, cell] : cells_) {
    const int c = ColumnOfKey(k);
    u.col1 = std::min(u.col1, c);
    u.col2 = std::max(u.col2, c);
  }
  for (const CellRange& m : merges_.All())
    u = {std::min(u.row1, m.row1), std::min(u.col1, m.col1), std::max(u.row2, m.row2),
         std::max(u.col2, m.col2)};
  return u;
}

CellRange Worksheet::ValueArea() const {
  bool any = false;
  CellRange v{kMaxRows, kMaxColumns, 1, 1};
  for (const auto& [k, cell] : cells_) {
    if (cell.value.IsEmpty()) continue;
    any = true;
    const int r = RowOfKey(k), c = ColumnOfKey(k);
    v = {std::min(v.row1, r), std::min(v.col1, c), std::max(v.row2, r), std::max(v.col2, c)};
  }
  return any ? v : CellRange{};
}

Range Worksheet::UsedRange() { return platform::Range(this, UsedArea()); }

bool BlockFits(const Worksheet& sheet, const CellRange& block, QString* error) {
  if (qint64(block.Rows()) * block.Columns() <= kMaxBlockCells) return true;
  if (error) {
    // Corner to corner, also for whole rows or columns.
    const CellRange first{block.row1, block.col1, block.row1, block.col1};
    const CellRange last{block.row2, block.col2, block.row2, block.col2};
    *error = QStringLiteral("工作表“%1”中%2:%3的区域过大，无法读取。")
                 .arg(sheet.Name(), first.Address(), last.Address());
  }
  return false;
}

void Worksheet::AddHPageBreak(int row) {
  if (row > 1 && row <= kMaxRows) hBreaks_.insert(row);
}
void Worksheet::AddVPageBreak(int column) {
  if (column > 1 && column <= kMaxColumns) vBreaks_.insert(column);
}

double Worksheet::RowHeight(int row) const {
  auto it = rowHeights_.find(row);
  return it == rowHeights_.end() ? standardHeight_ : it->second;
}
void Worksheet::SetRowHeight(int row, double points) {
  if (row < 1 || row > kMaxRows || points < 0 || points > 409) return;
  rowHeights_[row] = points;
}
double Worksheet::ColumnWidth(int column) const {
  const double* w = colWidths_.Find(column);
  return w ? *w : standardWidth_;
}
void Worksheet::SetColumnWidths(int first, int last, double characters) {
  if (first < 1 || last > kMaxColumns || first > last || characters < 0 || characters > 255) return;
  colWidths_.Set(first, last, characters);
}

void Worksheet::SetColumnFormats(int first, int last, const CellFormat& f) {
  if (first < 1 || last > kMaxColumns || first > last) return;
  colFormats_.Set(first, last, f);
}
void Worksheet::SetStandardHeight(double points) {
  if (points >= 0 && points <= 409) standardHeight_ = points;
}
void Worksheet::SetStandardWidth(double characters) {
  if (characters >= 0 && characters <= 255) standardWidth_ = characters;
}

const Cell* Worksheet::FindCell(int row, int column) const {
  auto it = cells_.find(Key(row, column));
  return it == cells_.end() ? nullptr : &it->second;
}

CellValue Worksheet::ValueAt(int row, int column) const {
  const Cell* c = FindCell(row, column);
  return c ? c->value : CellValue();
}

CellFormat Worksheet::EffectiveFormat(int row, int column) const {
  if (const Cell* c = FindCell(row, column)) return c->format;
  if (auto it = rowFormats_.find(row); it != rowFormats_.end()) return it->second;
  if (const CellFormat* f = colFormats_.Find(column)) return *f;
  return sheetFormat_;
}

Cell& Worksheet::CellAt(int row, int column) {
  const quint64 k = Key(row, column);
  auto it = cells_.find(k);
  if (it != cells_.end()) return it->second;
  Cell c;
  c.format = EffectiveFormat(row, column);
  return cells_.emplace(k, std::move(c)).first->second;
}

void Worksheet::EraseCell(int row, int column) { cells_.erase(Key(row, column)); }

void Worksheet::PutValue(int row, int column, const CellValue& v) {
  if (const CellRange* m = MergedAreaAt(row, column))
    if (m->row1 != row || m->col1 != column) return;
  if (v.IsEmpty()) {
    auto it = cells_.find(Key(row, column));
    if (it != cells_.end()) it->second.value = CellValue();
    return;
  }
  Cell& c = CellAt(row, column);
  if (v.IsText() && v.TextValue().size() > kMaxCellTextLength)
    c.value = CellValue(v.TextValue().left(kMaxCellTextLength));
  else
    c.value = v;
  if (v.IsText() && v.TextValue().contains(u'\n')) c.format.wrap = true;
}

void Worksheet::ApplyFormat(const CellRange& r,
                            const std::function<void(CellFormat&, int, int)>& f) {
  // Runs of column formats within r, r's first and last columns apart.
  const auto columnRuns = [&] {
    for (const int c : {r.col1, r.col1 + 1, r.col2, r.col2 + 1})
      if (c <= kMaxColumns) colFormats_.SplitAt(c);
    auto& runs = const_cast<std::map<int, ColumnRuns<CellFormat>::Run>&>(colFormats_.Runs());
    for (auto it = runs.lower_bound(r.col1); it != runs.end() && it->first <= r.col2; ++it)
      f(it->second.value, 0, it->first);
  };
  if (r.AllRows() && r.AllColumns()) {
    f(sheetFormat_, 0, 0);
    for (auto& [row, fmt] : rowFormats_) f(fmt, row, 0);
    columnRuns();
    for (auto& [k, cell] : cells_) f(cell.format, RowOfKey(k), ColumnOfKey(k));
    return;
  }
  if (r.AllColumns()) {  // whole rows
    for (int row = r.row1; row <= r.row2; ++row) {
      for (const auto& [first, run] : colFormats_.Runs())
        for (int col = run.first; col <= run.last; ++col) CellAt(row, col);
      auto it = rowFormats_.find(row);
      if (it == rowFormats_.end()) it = rowFormats_.emplace(row, sheetFormat_).first;
      f(it->second, row, 0);
      for (auto c = cells_.lower_bound(Key(row, 0)); c != cells_.end() && RowOfKey(c->first) == row;
           ++c)
        f(c->second.format, row, ColumnOfKey(c->first));
    }
    return;
  }
  if (r.AllRows()) {  // whole columns
    for (const auto& [row, rfmt] : rowFormats_)
      for (int col = r.col1; col <= r.col2; ++col) CellAt(row, col);
    colFormats_.Fill(r.col1, r.col2, sheetFormat_);
    columnRuns();
    for (auto& [k, cell] : cells_) {
      const int col = ColumnOfKey(k);
      if (col >= r.col1 && col <= r.col2) f(cell.format, RowOfKey(k), col);
    }
    return;
  }
  for (int row = r.row1; row <= r.row2; ++row)
    for (int col = r.col1; col <= r.col2; ++col) f(CellAt(row, col).format, row, col);
}

void Worksheet::AddMerge(const CellRange& r) {
  if (r.IsSingleCell()) return;
  RemoveMergesTouching(r);
  ForCells(r, [&](int row, int col, Cell& c) {
    if (row != r.row1 || col != r.col1) c.value = CellValue();
  });
  merges_.Add(r);
}

void Worksheet::RemoveMergesTouching(const CellRange& r) { merges_.RemoveTouching(r); }

void Worksheet::InsertColumns(int column, int count) {
  if (column < 1 || column > kMaxColumns || count < 1) return;
  auto shift = [&](int c) { return c >= column ? c + count : c; };
  std::map<quint64, Cell> moved;
  for (auto& [k, cell] : cells_) {
    const int c = shift(ColumnOfKey(k));
    if (c <= kMaxColumns) moved.emplace(Key(RowOfKey(k), c), std::move(cell));
  }
  cells_.swap(moved);
  colFormats_.Insert(column, count);
  colWidths_.Insert(column, count);
  std::vector<CellRange> merges;
  for (CellRange m : merges_.All()) {
    if (m.col1 >= column) m.col1 += count;
    if (m.col2 >= column) m.col2 += count;
    if (m.col2 <= kMaxColumns) merges.push_back(m);
  }
  merges_.Assign(merges);
  std::set<int> breaks;
  for (int b : vBreaks_)
    if (shift(b) <= kMaxColumns) breaks.insert(shift(b));
  vBreaks_.swap(breaks);
}

// ---- Workbook ----

Workbook::Workbook(int sheets) {
  for (int i = 0; i < sheets; ++i)
    sheets_.push_back(std::make_unique<Worksheet>(
        this, QStringLiteral("Sheet") + QString::number(nextNumber_++)));
  if (!sheets_.empty()) active_ = sheets_.front().get();
}

Worksheet* Workbook::Sheet(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return sheets_[size_t(index - 1)].get();
}

Worksheet* Workbook::Sheet(const QString& name) const {
  for (const auto& s : sheets_)
    if (s->Name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
  return nullptr;
}

QStringList Workbook::SheetNames() const {
  QStringList out;
  for (const auto& s : sheets_) out.append(s->Name());
  return out;
}

void Workbook::Activate(Worksheet* sheet) {
  for (const auto& s : sheets_)
    if (s.get() == sheet) active_ = sheet;
}

bool Workbook::NameTaken(const QString& name, const Worksheet* except) const {
  for (const auto& s : sheets_)
    if (s.get() != except && s->Name().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

Worksheet* Workbook::Add() {
  QString name;
  do {
    name = QStringLiteral("Sheet") + QString::number(nextNumber_++);
  } while (NameTaken(name, nullptr));
  int pos = 0;
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == active_) pos = int(i);
  auto it = sheets_.insert(sheets_.begin() + pos, std::make_unique<Worksheet>(this, name));
  active_ = it->get();
  return active_;
}

Worksheet* Workbook::Insert(int position, const QString& name) {
  if (position < 0 || position > Count()) position = Count();
  auto sheet = std::make_unique<Worksheet>(this, QString());
  if (!sheet->SetName(name)) {
    QString fallback;
    do {
      fallback = QStringLiteral("Sheet") + QString::number(nextNumber_++);
    } while (NameTaken(fallback, nullptr));
    sheet->SetName(fallback);
  }
  auto it = sheets_.insert(sheets_.begin() + position, std::move(sheet));
  if (!active_) active_ = it->get();
  return it->get();
}

bool Workbook::Delete(Worksheet* sheet) {
  if (Count() <= 1) return false;
  for (auto it = sheets_.begin(); it != sheets_.end(); ++it) {
    if (it->get() != sheet) continue;
    const bool wasActive = active_ == sheet;
    it = sheets_.erase(it);
    if (wasActive) active_ = (it != sheets_.end() ? *it : sheets_.back()).get();
    return true;
  }
  return false;
}

bool Workbook::SaveAs(const QString& path, QString* error) {
  if (!SaveXlsx(*this, path, error)) return false;
  FullName = path;
  return true;
}

}  // namespace platform
