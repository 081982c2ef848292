/*
 * Stores what worksheets hold and keeps the ordered list of sheets that a workbook owns. Cells
 * live in a map sorted by row and then column, and one is made only when a value or a format needs
 * it. A cell's format outranks its row's, then its column's, then the sheet's, so a format change
 * over whole rows or columns must also reach, or first create, the cells that would hide it.
 * Ranges handed out here are handles back to the sheet. Sheets turn to their parent workbook for
 * unique names, position and activation.
 */
#include "platform/Workbook.h"
#include "platform/SheetValues.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "platform/WorksheetCells.h"
#include "platform/XlsxWriter.h"

namespace platform {

// Both pointers are written unconditionally, so neither may be null.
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

// ---- CellStyle ----

const CellFormat& CellStyle::Plain() {
  // One instance serves the whole program, so references to it stay valid however many styles come
  // and go.
  static const CellFormat plain;
  return plain;
}

// The default format is kept as a null pointer, so it costs no allocation and its holders all have
// the same null Identity. Other formats get a new copy, never an edit in place, because other
// holders may share the old one.
void CellStyle::Assign(CellFormat&& f) {
  if (f == Plain())
    p_.reset();
  else
    p_ = QExplicitlySharedDataPointer<const Shared>(new Shared(std::move(f)));
}

// ---- Worksheet ----

Worksheet::Worksheet(Workbook* parent, const QString& name) : parent_(parent), name_(name) {}

Worksheet::~Worksheet() { ChangeReadCellsHeld(-held_); }

// Passes on only the change since the last call, so calling again does not count cells twice: 100
// cells and later 150 report 100, then 50. The destructor takes back whatever held_ has reached.
void Worksheet::HoldReadCells() {
  const qint64 now = qint64(cells_.size());
  ChangeReadCellsHeld(now - held_);
  held_ = now;
}

bool Worksheet::SetName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxSheetNameLength) return false;
  for (QChar ch : name)
    if (QStringView(u":\\/?*[]").contains(ch)) return false;
  if (name.startsWith(u'\'') || name.endsWith(u'\'')) return false;
  // The sheet itself is left out of the comparison, so it may change just the letter case of its
  // own name.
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

// The class is written platform::Range in these methods because the member functions called Range
// hide its name inside Worksheet.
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
// Gives the smallest block holding both ranges, in whichever order they come: B5:C6 and A1 give
// A1:C6. A range of another sheet makes the result invalid.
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
// A single part serves as both ends, so "E" means the same as "E:E". A column number of 0 marks a
// part that could not be read.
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
  // The bounds start inside out, so the first cell or merge met sets them all. On a sheet with
  // only the merge B2:C3 they become exactly that block.
  CellRange u{kMaxRows, kMaxColumns, 1, 1};
  // Keys sort by row first, so the first and last cells give the outer rows at once; the columns
  // need the full scan below.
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
  // Without this flag a sheet that has only formatted, empty cells would return the inside-out
  // starting bounds.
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

// The count is taken in 64 bits, as whole rows or columns can multiply to very large numbers. The
// limit itself is allowed: 5000 rows by 100 columns fit, 5001 rows do not.
bool BlockFits(const Worksheet& sheet, const CellRange& block, QString* error) {
  if (qint64(block.Rows()) * block.Columns() <= kMaxBlockCells) return true;
  if (error) {
    // Corner to corner, also for whole rows or columns.
    const CellRange first{block.row1, block.col1, block.row1, block.col1};
    const CellRange last{block.row2, block.col2, block.row2, block.col2};
    *error = QStringLiteral("工作表“%1”中%2:%3的区域过大（多于 %4 个单元格），无法读取。")
                 .arg(sheet.Name(), first.Address(), last.Address())
                 .arg(kMaxBlockCells);
  }
  return false;
}

// Row 1 is passed over because a break above it would have nothing before it; the same goes for
// column 1 below.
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
// A height outside 0 to 409 is ignored and the earlier one stays. Zero is accepted and counts as a
// set height.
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

void Worksheet::SetColumnFormats(int first, int last, const CellStyle& f) {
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

// The first layer found wins whole; layers are not mixed. A cell keeps its own format even when
// its row's or column's changes later, so such changes have to visit the cells too.
const CellStyle& Worksheet::EffectiveStyle(int row, int column) const {
  if (const Cell* c = FindCell(row, column)) return c->format;
  if (auto it = rowFormats_.find(row); it != rowFormats_.end()) return it->second;
  if (const CellStyle* f = colFormats_.Find(column)) return *f;
  return sheetFormat_;
}

CellFormat Worksheet::EffectiveFormat(int row, int column) const {
  return *EffectiveStyle(row, column);
}

// A new cell takes over the format shown at its place, so creating it does not alter the look. Map
// entries do not move, so the reference outlasts later insertions, but not EraseCell or
// InsertColumns.
Cell& Worksheet::CellAt(int row, int column) {
  const quint64 k = Key(row, column);
  // Readers and writers go in order: a cell after the last is put at the end.
  auto at = cells_.end();
  // Only a key at or before the last one needs a search. Keys compare as row times 65536 plus
  // column, so row 2, column 3 is 131075 and follows every cell of row 1.
  if (!cells_.empty() && std::prev(at)->first >= k) {
    at = cells_.lower_bound(k);
    if (at != cells_.end() && at->first == k) return at->second;
  }
  return cells_.emplace_hint(at, k, Cell{CellValue(), EffectiveStyle(row, column)})->second;
}

// The place then shows its row, column or sheet format again.
void Worksheet::EraseCell(int row, int column) { cells_.erase(Key(row, column)); }

void Worksheet::PutValue(int row, int column, const CellValue& v) {
  // Values meant for a covered cell of a merge are dropped without notice; only the top-left cell
  // takes one.
  if (const CellRange* m = MergedAreaAt(row, column))
    if (m->row1 != row || m->col1 != column) return;
  // Emptying never creates a cell, and an existing one stays in the map with its format.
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
  if (v.IsText() && v.TextValue().contains(u'\n') && !c.format->wrap)
    c.format.Modify([](CellFormat& f) { f.wrap = true; });
}

// Changes every layer that decides how r looks, in one of four ways: the whole sheet, whole rows,
// whole columns, or a plain block whose cells are all created. Rows and columns keep one format
// for their empty cells instead of filling the map.
void Worksheet::ApplyFormat(const CellRange& r,
                            const std::function<void(CellFormat&, int, int)>& change,
                            bool anyPosition) {
  // Cells come out as one of a few formats (the inside, each edge and
  // corner): the copies made last serve again.
  std::array<CellStyle, 9> made;
  // Counts on without limit and is taken modulo 9, so a tenth new format overwrites the first
  // slot.
  size_t next = 0;
  // A change that ignores where it stands makes of one format always the
  // same, so a holder of the format changed last takes its result at once.
  CellStyle lastIn, lastOut;
  // A null Identity also stands for the default format. Without this flag the first
  // default-formatted holder would match the still empty lastIn and go unchanged.
  bool memo = false;
  const auto f = [&](CellStyle& s, int row, int col) {
    if (anyPosition && memo && s.Identity() == lastIn.Identity()) {
      s = lastOut;
      return;
    }
    const CellStyle in = s;
    CellFormat c = *s;
    change(c, row, col);
    if (!(c == *s)) {
      // Unused slots have a null Identity and are skipped. A result equal to the default is not
      // found here either, but building it allocates no shared copy.
      const auto same = std::find_if(made.begin(), made.end(),
                                     [&](const CellStyle& m) { return m.Identity() && c == *m; });
      if (same != made.end()) {
        s = *same;
      } else {
        s = CellStyle(std::move(c));
        made[next++ % made.size()] = s;
      }
    }
    // Holding the input style keeps its shared copy alive, so its address cannot be reused by
    // another format and match by mistake.
    lastIn = in;
    lastOut = s;
    memo = true;
  };
  // Runs of column formats within r, r's first and last columns apart.
  const auto columnRuns = [&] {
    // Cuts the runs so that none crosses the edge of r. With r as C:F, a run over A:Z becomes A:B,
    // C, D:E, F and G:Z, and the middle four lie apart for different edge formats.
    for (const int c : {r.col1, r.col1 + 1, r.col2, r.col2 + 1})
      if (c <= kMaxColumns) colFormats_.SplitAt(c);
    // Only the values of the runs are changed through this cast; the keys and column bounds must
    // stay as they are.
    auto& runs = const_cast<std::map<int, ColumnRuns<CellStyle>::Run>&>(colFormats_.Runs());
    for (auto it = runs.lower_bound(r.col1); it != runs.end() && it->first <= r.col2; ++it)
      f(it->second.value, 0, it->first);
  };
  if (r.AllRows() && r.AllColumns()) {
    // Columns without a run need no entry here, since they follow the sheet format just changed.
    f(sheetFormat_, 0, 0);
    for (auto& [row, fmt] : rowFormats_) f(fmt, row, 0);
    columnRuns();
    for (auto& [k, cell] : cells_) f(cell.format, RowOfKey(k), ColumnOfKey(k));
    return;
  }
  if (r.AllColumns()) {  // whole rows
    for (int row = r.row1; row <= r.row2; ++row) {
      // A row format would hide the column formats, so the crossing cells are created first to
      // keep the column's look. Doing this after the row format is added would give them the row's
      // format instead.
      for (const auto& [first, run] : colFormats_.Runs())
        for (int col = run.first; col <= run.last; ++col) CellAt(row, col);
      auto it = rowFormats_.find(row);
      if (it == rowFormats_.end()) it = rowFormats_.emplace(row, sheetFormat_).first;
      f(it->second, row, 0);
      // Columns count from 1, so a key with column 0 sorts just before the row's first cell.
      for (auto c = cells_.lower_bound(Key(row, 0)); c != cells_.end() && RowOfKey(c->first) == row;
           ++c)
        f(c->second.format, row, ColumnOfKey(c->first));
    }
    return;
  }
  if (r.AllRows()) {  // whole columns
    // Existing row formats outrank column formats, so the change shows at these crossings only
    // through cells of their own.
    for (const auto& [row, rfmt] : rowFormats_)
      for (int col = r.col1; col <= r.col2; ++col) CellAt(row, col);
    // Must come before columnRuns, which visits existing runs only; columns without a format would
    // otherwise be missed.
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
  // MergedAreaSet::Add requires that the new area meets no other, so older merges go first, whole,
  // even where they reach outside r.
  RemoveMergesTouching(r);
  ForCells(r, [&](int row, int col, Cell& c) {
    if (row != r.row1 || col != r.col1) c.value = CellValue();
  });
  merges_.Add(r);
}

void Worksheet::RemoveMergesTouching(const CellRange& r) { merges_.RemoveTouching(r); }

// Shifts cells, column formats, widths, merges and vertical breaks together; row formats, row
// heights and horizontal breaks do not depend on columns. The cells are rebuilt in a new map, so
// references to them taken earlier are no longer valid.
void Worksheet::InsertColumns(int column, int count) {
  if (column < 1 || column > kMaxColumns || count < 1) return;
  auto shift = [&](int c) { return c >= column ? c + count : c; };
  std::map<quint64, Cell> moved;
  for (auto& [k, cell] : cells_) {
    const int c = shift(ColumnOfKey(k));
    // Cells pushed past the last column are lost. The check also keeps an oversized column number
    // from running into the row bits of the key.
    if (c <= kMaxColumns) moved.emplace(Key(RowOfKey(k), c), std::move(cell));
  }
  cells_.swap(moved);
  colFormats_.Insert(column, count);
  colWidths_.Insert(column, count);
  std::vector<CellRange> merges;
  for (CellRange m : merges_.All()) {
    // A merge that spans the insertion point grows: B:D with two columns inserted at C becomes
    // B:F. One whose right edge leaves the sheet is dropped whole.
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
  // With no sheets active_ stays null until Insert or Add supplies one.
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

// A pointer that is not one of this workbook's sheets, null included, changes nothing.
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
  // The number only ever rises, so a deleted sheet's number is not used again; the loop steps over
  // names already given by hand.
  do {
    name = QStringLiteral("Sheet") + QString::number(nextNumber_++);
  } while (NameTaken(name, nullptr));
  int pos = 0;
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == active_) pos = int(i);
  // The list holds pointers, so inserting may move the entries but leaves existing Worksheet
  // addresses valid.
  auto it = sheets_.insert(sheets_.begin() + pos, std::make_unique<Worksheet>(this, name));
  active_ = it->get();
  return active_;
}

Worksheet* Workbook::Insert(int position, const QString& name) {
  if (position < 0 || position > Count()) position = Count();
  auto sheet = std::make_unique<Worksheet>(this, QString());
  // A refused name does not fail the insertion: in a new three-sheet workbook "a/b" becomes
  // "Sheet4". Callers that need the name must read it back from the sheet.
  if (!sheet->SetName(name)) {
    QString fallback;
    do {
      fallback = QStringLiteral("Sheet") + QString::number(nextNumber_++);
    } while (NameTaken(fallback, nullptr));
    sheet->SetName(fallback);
  }
  auto it = sheets_.insert(sheets_.begin() + position, std::move(sheet));
  // An exception to not activating: the first sheet of an empty workbook becomes the active one.
  if (!active_) active_ = it->get();
  return it->get();
}

// Destroys the sheet, so pointers and ranges that refer to it must not be used afterwards.
bool Workbook::Delete(Worksheet* sheet) {
  if (Count() <= 1) return false;
  for (auto it = sheets_.begin(); it != sheets_.end(); ++it) {
    if (it->get() != sheet) continue;
    const bool wasActive = active_ == sheet;
    it = sheets_.erase(it);
    // The sheet that moved into the gap becomes active, or the new last one when the end was
    // removed: deleting the third of three activates the second.
    if (wasActive) active_ = (it != sheets_.end() ? *it : sheets_.back()).get();
    return true;
  }
  return false;
}

bool Workbook::SaveAs(const QString& path, QString* error) {
  // FullName changes only after a successful save, so a failure leaves the workbook tied to its
  // earlier file.
  if (!SaveXlsx(*this, path, error)) return false;
  FullName = path;
  return true;
}

}  // namespace platform
