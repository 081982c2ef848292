/*
 * Keeps one sheet's values as small records and counts how many read cells are alive. Add and
 * AddFromTable append in any order, so Sort must run before the binary searches (ValueAt, HeldIn,
 * Merge) unless the cells came in order. Texts sit in own_ or in the shared table_, and a record
 * holds just the index. Hold enters the records in process-wide counters, and the destructor takes
 * them out. BookSheets offers an already loaded workbook through the WorkbookSheets interface.
 */
#include "platform/SheetValues.h"

#include <algorithm>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/Workbook.h"

namespace platform {

namespace {
std::atomic<qint64> held{0}, peak{0};
}  // namespace

qint64 ReadCellsHeld() { return held.load(); }
qint64 PeakReadCellsHeld() { return peak.load(); }
void ResetPeakReadCellsHeld() { peak.store(held.load()); }

void ChangeReadCellsHeld(qint64 by) {
  // fetch_add gives the count before the change, so `by` is added again to get the count after it.
  const qint64 now = held.fetch_add(by) + by;
  qint64 top = peak.load();
  // A failed exchange reloads `top`, so the loop ends once the peak is at least `now`, whichever
  // thread raised it.
  while (now > top && !peak.compare_exchange_weak(top, now)) {
  }
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// Takes off what Hold last entered, which is 0 when Hold never ran.
SheetValues::~SheetValues() { ChangeReadCellsHeld(-held_); }

// No Sort follows, so lookups in the result rely on the cell map being walked by row, then column.
std::unique_ptr<SheetValues> SheetValues::Of(const Worksheet& sheet) {
  auto values = std::make_unique<SheetValues>();
  values->entries_.reserve(sheet.CellMap().size());
  for (const auto& [k, cell] : sheet.CellMap())
    values->Add(Worksheet::RowOfKey(k), Worksheet::ColumnOfKey(k), cell.value);
  values->merged_ = !sheet.MergedAreas().empty();
  return values;
}

void SheetValues::Add(int row, int column, const CellValue& v) {
  // The zero marks a text as the cell's own; the union is filled below according to the type.
  Entry e{quint32(row), quint16(column), quint8(v.Type()), 0, {}};
  switch (v.Type()) {
    case CellType::Text:
    case CellType::Error:
      e.text = own_.size();
      own_.append(v.TextValue());
      break;
    case CellType::Number:
      e.number = v.NumberValue();
      break;
    case CellType::Integer:
    case CellType::Logical:
      e.integer = v.IntegerValue();
      break;
    case CellType::Empty:
      e.integer = 0;
      break;
  }
  entries_.push_back(e);
}

// Stores the index without looking at the table, so it must be valid there by the time ValueOf
// reads it.
void SheetValues::AddFromTable(int row, int column, int index) {
  Entry e{quint32(row), quint16(column), quint8(CellType::Text), 1, {}};
  e.text = index;
  entries_.push_back(e);
}

void SheetValues::Sort() {
  // As sheets are written: in order, each cell once.
  if (std::adjacent_find(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // Greater or equal, so a repeated place counts as disorder too; input strictly in order
        // returns without sorting.
        return Key(a) >= Key(b);
      }) == entries_.end())
    return;
  // Stability keeps cells of one place in the order they were read. If B2 came as 5 and then 7,
  // the 7 overwrites the 5 in the pass below.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return Key(a) < Key(b); });
  // Of the cells at one place, the last read.
  auto out = entries_.begin();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (out != entries_.begin() && Key(*(out - 1)) == Key(*it))
      *(out - 1) = *it;
    else
      *out++ = *it;
  }
  entries_.erase(out, entries_.end());
  entries_.shrink_to_fit();
}

std::vector<SheetValues::Entry>::const_iterator SheetValues::Find(int row, int column) const {
  // The row fills the bits above the 16 of the column, so keys sort by row first: row 3, column 2
  // gives 3 * 65536 + 2 = 196610.
  const quint64 key = (quint64(row) << 16) | quint64(column);
  return std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const Entry& e, quint64 k) { return Key(e) < k; });
}

CellValue SheetValues::ValueAt(int row, int column) const {
  // Refused before the casts below, which would wrap a negative row or cut a column to 16 bits.
  if (row < 1 || column < 1 || column > kMaxColumns) return CellValue();
  const auto it = Find(row, column);
  // Find gives the first record at or after the place, which may be another cell or the end.
  if (it == entries_.end() || it->row != quint32(row) || it->column != quint16(column))
    return CellValue();
  return ValueOf(*it);
}

CellValue SheetValues::ValueOf(const Entry& e) const {
  switch (CellType(e.type)) {
    case CellType::Text:
      return CellValue(e.fromTable ? table_.at(e.text) : own_.at(e.text));
    case CellType::Error:
      return CellValue::Error(own_.at(e.text));
    case CellType::Number:
      return CellValue(e.number);
    case CellType::Integer:
      return CellValue(e.integer);
    case CellType::Logical:
      return CellValue(e.integer != 0);
    case CellType::Empty:
      break;
  }
  return CellValue();
}

void SheetValues::ForEach(SheetCells& to) const {
  for (const Entry& e : entries_)
    if (CellType(e.type) != CellType::Empty) to.Cell(int(e.row), e.column, ValueOf(e));
}

CellRange SheetValues::ValueArea() const {
  bool any = false;
  // Starts inside out, so the first cell sets all four sides. Cells at row 3, column 2 and row 2,
  // column 4 give rows 2 to 3, columns 2 to 4.
  CellRange v{kMaxRows, kMaxColumns, 1, 1};
  for (const Entry& e : entries_) {
    if (CellType(e.type) == CellType::Empty) continue;
    any = true;
    const int r = int(e.row), c = e.column;
    v = {std::min(v.row1, r), std::min(v.col1, c), std::max(v.row2, r), std::max(v.col2, c)};
  }
  return any ? v : CellRange{};
}

// Two searches per row, the difference being the records between them. Cells emptied by Merge
// still count, as their records stay.
qint64 SheetValues::HeldIn(const CellRange& r) const {
  qint64 n = 0;
  for (int row = r.row1; row <= r.row2; ++row) {
    const auto end = Find(row, r.col2 + 1);
    n += end - Find(row, r.col1);
  }
  return n;
}

void SheetValues::Merge(const CellRange& r) {
  if (r.IsSingleCell()) return;
  merged_ = true;
  for (int row = r.row1; row <= r.row2; ++row) {
    const auto end = Find(row, r.col2 + 1);
    for (auto it = Find(row, r.col1); it != end; ++it)
      if (int(it->row) != r.row1 || it->column != r.col1) {
        // Changed in place rather than erased, which keeps the iterators valid and the order
        // intact. fromTable is left as it was, so users of the table must check the type as well.
        Entry& e = entries_[size_t(it - entries_.begin())];
        e.type = quint8(CellType::Empty);
        e.integer = 0;
      }
  }
}

std::vector<int> SheetValues::TableTextsUsed() const {
  std::vector<int> used;
  for (const Entry& e : entries_)
    if (e.fromTable && CellType(e.type) == CellType::Text) used.push_back(int(e.text));
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  return used;
}

// `used` must be the sorted list from TableTextsUsed, with no table text added since. With used =
// {2, 5, 9}, a cell of index 5 now points to 1.
void SheetValues::TakeTable(const std::vector<int>& used, const QStringList& texts) {
  for (Entry& e : entries_)
    if (e.fromTable && CellType(e.type) == CellType::Text)
      e.text = std::lower_bound(used.begin(), used.end(), int(e.text)) - used.begin();
  table_ = texts;
}

void SheetValues::Hold() {
  // Enters the difference, so it can be called again: 100 cells held, then 80 after a Sort,
  // changes the counter by -20.
  ChangeReadCellsHeld(Count() - held_);
  held_ = Count();
}

bool WorkbookSheets::Cells(const QString& name, SheetCells& to, QString* error) {
  const std::unique_ptr<SheetValues> values = Values(name, error);
  if (!values) return false;
  values->ForEach(to);
  return true;
}

namespace {

// Sheets of a workbook in memory, each taken out of it when asked for.
class BookSheets : public WorkbookSheets {
 public:
  // Without `owned` the caller must keep the workbook alive as long as this object.
  explicit BookSheets(Workbook& book, std::shared_ptr<Workbook> owned = {})
      : owned_(std::move(owned)), book_(book) {
    ValuesOnly = book.ValuesOnly;
    FullName = book.FullName;
  }
  QStringList SheetNames() const override { return book_.SheetNames(); }
  std::unique_ptr<SheetValues> Values(const QString& name, QString* error) override {
    error->clear();
    Worksheet* sheet = book_.Sheet(name);
    if (!sheet) return nullptr;
    auto values = SheetValues::Of(*sheet);
    values->Hold();
    // The values are copied out before the sheet goes. SheetNames asks the live workbook, so it no
    // longer lists a sheet that has left.
    book_.Delete(sheet);
    return values;
  }
  bool ReadRest(QString*) override { return true; }

 private:
  std::shared_ptr<Workbook> owned_;
  Workbook& book_;
};

}  // namespace

std::unique_ptr<WorkbookSheets> SheetsOfWorkbook(Workbook& book) {
  return std::make_unique<BookSheets>(book);
}

std::unique_ptr<WorkbookSheets> SheetsOfWorkbook(std::shared_ptr<Workbook> book) {
  // Moving the pointer does not move the workbook, so the reference stays good. `book` must not be
  // null.
  Workbook& b = *book;
  return std::make_unique<BookSheets>(b, std::move(book));
}

}  // namespace platform
