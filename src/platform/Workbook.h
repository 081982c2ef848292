#pragma once
// Our spreadsheet object model: a workbook of worksheets, each a sparse grid
// of cells with values and formats, row heights, column widths, merges,
// page set-up and manual page breaks. Ranges are light handles (sheet plus
// corners) whose setters apply to every cell they cover, so a sequence of
// spreadsheet steps reads the same here:
//
//   ws->Range(QStringLiteral("A3:I9")).Borders().SetLineStyle(1);
//   ws->Cells(2, 1).SetValue(title);
//   ws->Range(ws->Cells(2, 1), ws->Cells(2, 9)).Merge();
//   ws->Rows(2).SetRowHeight(21.75);
//
// A range whose corners lie outside the sheet is invalid: every operation on
// it does nothing and every query gives an empty answer, so a step with a bad
// index is passed over rather than failing the whole job.
//
// Rows and columns count from 1. Row heights are points; column widths are
// characters of the standard font (digits of 宋体 11, 7 pixels at 96 dpi
// plus 5 pixels of padding, the same unit as the .xlsx file).

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/WorkbookTypes.h"

namespace platform {

class Workbook;
class Worksheet;
class Range;
class RangeFont;
class RangeInterior;
class RangeBorder;
class RangeBorders;

using ValueRow = QList<CellValue>;
using ValueTable = QList<ValueRow>;  // rows of cells

// Blocks of more cells than this are neither copied nor read cell by cell:
// several times any school's lists (a copy costs some hundred bytes a
// cell), and far below what a few bytes of a crafted file can name.
constexpr qint64 kMaxBlockCells = 500'000;

// Row height and column width of a new sheet (宋体 11).
constexpr double kStandardRowHeight = 13.5;
constexpr double kStandardColumnWidth = 8.38;

enum class PageOrientation { Portrait = 1, Landscape = 2 };

// Page set-up of one sheet. Margins are points (72 to the inch); the
// defaults are the spreadsheet's (0.7 inch left and right, 0.75 top and
// bottom, 0.3 for header and footer).
struct PageSetup {
  int PaperSize = 9;  // 9 A4, 8 A3, 1 Letter, 5 Legal, 11 A5
  PageOrientation Orientation = PageOrientation::Portrait;
  double LeftMargin = 50.4, RightMargin = 50.4;
  double TopMargin = 54, BottomMargin = 54;
  double HeaderMargin = 21.6, FooterMargin = 21.6;
  bool CenterHorizontally = false;
  bool CenterVertically = false;
  bool PrintGridlines = false;
  bool Draft = false;
  bool BlackAndWhite = false;
  int Zoom = 100;          // percent, 10..400
  bool FitToPage = false;  // when set, Zoom is ignored
  int FitToPagesWide = 1;  // 0: as many as needed
  int FitToPagesTall = 1;
  int FirstPageNumber = 0;  // 0: automatic (1)
  // Header and footer sections; "&P" page number, "&N" page count, "&D"
  // date, "&T" time, "&A" sheet name, "&F" file name, "&&" an ampersand.
  QString LeftHeader, CenterHeader, RightHeader;
  QString LeftFooter, CenterFooter, RightFooter;
  // Rows repeated at the top of every page, as "$1:$2"; empty for none.
  QString PrintTitleRows;
  bool operator==(const PageSetup&) const = default;
};

// Paper size in points (portrait) of a paper size code; A4 for unknown codes.
void PaperSizePoints(int paperSize, double* width, double* height);

// A format held once for every cell, row and column that shows it: a sheet
// of a million cells keeps as many copies as it has different formats.
// Reading gives the format; changing one holder's leaves the others'.
class CellStyle {
 public:
  CellStyle() = default;  // the default format
  explicit CellStyle(const CellFormat& f) { Assign(CellFormat(f)); }
  explicit CellStyle(CellFormat&& f) { Assign(std::move(f)); }
  CellStyle& operator=(const CellFormat& f) {
    Assign(CellFormat(f));
    return *this;
  }
  const CellFormat& operator*() const { return p_ ? p_->format : Plain(); }
  const CellFormat* operator->() const { return &**this; }
  operator const CellFormat&() const { return **this; }  // NOLINT: reads as its format
  bool operator==(const CellStyle& o) const { return p_ == o.p_ || **this == *o; }
  // The same for every holder of one copy.
  const void* Identity() const { return p_.data(); }
  // Applies f to the format; the copy stays shared when f changes nothing.
  template <class F>
  void Modify(F f) {
    CellFormat c = **this;
    f(c);
    if (!(c == **this)) Assign(std::move(c));
  }

 private:
  struct Shared : QSharedData {
    explicit Shared(CellFormat&& f) : format(std::move(f)) {}
    CellFormat format;
  };
  static const CellFormat& Plain();
  void Assign(CellFormat&& f);
  QExplicitlySharedDataPointer<const Shared> p_;
};

struct Cell {
  CellValue value;
  CellStyle format;
};

// Header row handling of Sort: No (every row is data), Yes (the first row
// stays on top), Guess (the first row is taken for headings when its cells
// under the keys are texts and the second row's are not, or when the first
// row is bold and the second is not, or when a key is named by heading).
enum class SortHeader { Guess = 0, Yes = 1, No = 2 };

struct SortKey {
  int column = 0;   // sheet column number; 0 means "named by heading"
  QString heading;  // text of the heading cell in the first row of the range
  bool ascending = true;
};

class Range {
 public:
  Range() = default;
  Range(Worksheet* sheet, int row1, int col1, int row2, int col2);
  Range(Worksheet* sheet, const CellRange& r);

  bool Valid() const { return sheet_ != nullptr; }
  Worksheet* Sheet() const { return sheet_; }
  const CellRange& Area() const { return area_; }
  int Row() const { return area_.row1; }
  int Column() const { return area_.col1; }
  int LastRow() const { return area_.row2; }
  int LastColumn() const { return area_.col2; }
  int RowCount() const { return Valid() ? area_.Rows() : 0; }
  int ColumnCount() const { return Valid() ? area_.Columns() : 0; }
  qint64 CellCount() const { return qint64(RowCount()) * ColumnCount(); }
  QString Address() const { return Valid() ? area_.Address() : QString(); }

  // Cell (row, column) counted from this range's top-left, 1-based.
  Range Cells(int row, int column) const;
  Range Offset(int rows, int columns) const;
  Range Resize(int rows, int columns) const;
  Range EntireRow() const;
  Range EntireColumn() const;
  // The merged area this range's top-left cell belongs to (itself when none).
  Range MergeArea() const;

  // Values. A scalar goes into every cell (only the top-left of a merged
  // area takes a value); a table fills the range from its top-left, and
  // cells of the range beyond the table get #N/A. A text holding a line
  // feed turns wrapping on for its cell, as typing it would.
  CellValue Value() const;  // of the top-left cell
  QString Text() const { return Value().ToText(); }
  void SetValue(const CellValue& v) const;
  ValueTable Values() const;
  void SetValues(const ValueTable& table) const;
  void SetValues(const QList<QStringList>& table) const;
  void ClearContents() const;
  void Clear() const;  // values and formats

  // Formats.
  RangeFont Font() const;
  RangeInterior Interior() const;
  RangeBorders Borders() const;
  RangeBorder Borders(BorderIndex index) const;
  void BorderAround(int lineStyleCode = 1, int weightCode = 2) const;
  void SetHorizontalAlignment(int code) const;
  void SetHorizontalAlignment(HAlign a) const;
  void SetVerticalAlignment(int code) const;
  void SetVerticalAlignment(VAlign a) const;
  void SetOrientation(int code) const;  // see RotationFromOrientationCode
  void SetWrapText(bool on) const;
  void SetNumberFormat(const QString& format) const;
  HAlign HorizontalAlignment() const;
  VAlign VerticalAlignment() const;
  int Orientation() const;  // orientation code of the top-left cell
  bool WrapText() const;
  CellFormat Format() const;  // effective format of the top-left cell
  // Applies f to the format of every cell covered (rows and columns that
  // the range spans whole keep it as their row or column format); f makes
  // of one format the same wherever it is applied.
  void ModifyFormat(const std::function<void(CellFormat&)>& f) const;

  // Merging. Merge() first undoes every merge the range touches; the values
  // of all but the top-left cell are cleared.
  void Merge() const;
  void UnMerge() const;
  void SetMergeCells(bool on) const { on ? Merge() : UnMerge(); }
  bool MergeCells() const;  // the range lies inside one merged area

  // Rows and columns the range covers.
  void SetRowHeight(double points) const;
  double RowHeight() const;  // of the first row
  void SetColumnWidth(double characters) const;
  double ColumnWidth() const;  // of the first column

  // Copies values, formats, merges and borders to the block that starts at
  // destination's top-left (of any sheet of any workbook). Copies nothing
  // (false) when the block would leave the sheet or spans more than
  // kMaxBlockCells cells.
  bool CopyTo(const Range& destination) const;
  // Replaces, in every text cell, each occurrence of what (any letter case)
  // by replacement. Gives whether anything changed.
  bool Replace(const QString& what, const QString& replacement) const;
  // Replaces, in every text cell, each "[name]" that `values` holds (keyed
  // in upper case; any letter case in the cell), in one pass over each
  // text: what is put in is not looked through again. Gives whether
  // anything changed.
  bool ReplaceBracketed(const QHash<QString, QString>& values) const;
  // Sorts the rows of the range, ascending or descending by up to three
  // keys; numbers before texts before logical values before errors, empty
  // cells last in both directions; texts in Chinese collation order, letter
  // case ignored; equal rows keep their order. Rows carry their formats.
  // Fails (false) for a key outside the range, an unknown heading, or a
  // merged area inside the rows sorted.
  bool Sort(const std::vector<SortKey>& keys, SortHeader header = SortHeader::Guess) const;

  // Inserts as many whole columns as the range spans, before its first.
  void InsertColumns() const;

 private:
  Worksheet* sheet_ = nullptr;
  CellRange area_;
};

// Font of a range: setters apply to every cell, getters read the top-left.
class RangeFont {
 public:
  explicit RangeFont(const Range& r);
  void SetName(const QString& name);
  void SetSize(double points);
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetColor(quint32 bgr);  // automation colour value (0x00BBGGRR)
  void SetRgb(Rgb rgb);
  void SetColorIndex(int index);  // palette 1..56, or kColorIndexAutomatic
  QString Name() const;
  double Size() const;
  bool Bold() const;
  bool Italic() const;
  OptRgb Rgb_() const;
  int ColorIndex() const;  // kColorIndexAutomatic when automatic

 private:
  Range r_;
};

// Interior (solid fill) of a range.
class RangeInterior {
 public:
  explicit RangeInterior(const Range& r);
  void SetColor(quint32 bgr);
  void SetRgb(Rgb rgb);
  void SetColorIndex(int index);  // kColorIndexNone removes the fill
  OptRgb Rgb_() const;
  int ColorIndex() const;  // kColorIndexNone without fill

 private:
  Range r_;
};

// One kind of border line over a range (an edge, the inside lines, or a
// diagonal). Setting a colour or weight on a border without a line makes it
// a continuous line, as the spreadsheet does.
class RangeBorder {
 public:
  RangeBorder(const Range& r, std::vector<BorderIndex> which);
  void SetLineStyle(int code);  // see LineStyleFromCode
  void SetLineStyle(LineStyle style);
  void SetWeight(int code);  // see WeightFromCode
  void SetWeight(BorderWeight weight);
  void SetColor(quint32 bgr);
  void SetRgb(Rgb rgb);
  void SetColorIndex(int index);
  // Of the first index named, at the top-left cell (edges of the range for
  // edges, the cell's own for inside lines).
  LineStyle Style() const;
  BorderWeight Weight() const;
  OptRgb Rgb_() const;

 private:
  void Apply(const std::function<void(BorderLine&)>& f) const;
  Range r_;
  std::vector<BorderIndex> which_;
};

// All edges and inside lines of a range (not the diagonals), or one of them
// through Item().
class RangeBorders {
 public:
  explicit RangeBorders(const Range& r);
  RangeBorder Item(BorderIndex index) const { return RangeBorder(r_, {index}); }
  RangeBorder operator()(BorderIndex index) const { return Item(index); }
  void SetLineStyle(int code) { All().SetLineStyle(code); }
  void SetLineStyle(LineStyle s) { All().SetLineStyle(s); }
  void SetWeight(int code) { All().SetWeight(code); }
  void SetColor(quint32 bgr) { All().SetColor(bgr); }
  void SetColorIndex(int index) { All().SetColorIndex(index); }

 private:
  RangeBorder All() const;
  Range r_;
};

// Values over runs of columns: each run holds one value for the columns
// first..last. Setting a run cuts the ones it overlaps.
template <class T>
class ColumnRuns {
 public:
  struct Run {
    int first, last;
    T value;
  };
  // By first column.
  const std::map<int, Run>& Runs() const { return runs_; }
  bool empty() const { return runs_.empty(); }
  const T* Find(int column) const {
    const Run* r = RunAt(column);
    return r ? &r->value : nullptr;
  }
  // The last column from `column` on whose value is the same as there.
  int RunEnd(int column) const {
    if (const Run* r = RunAt(column)) return r->last;
    const auto next = runs_.upper_bound(column);
    return next == runs_.end() ? kMaxColumns : next->first - 1;
  }
  void Set(int first, int last, const T& value) {
    Cut(first, last);
    runs_.emplace(first, Run{first, last, value});
  }
  // The columns first..last take `value` where they have none.
  void Fill(int first, int last, const T& value) {
    for (int c = first; c <= last;) {
      const int end = std::min(RunEnd(c), last);
      if (!RunAt(c)) runs_.emplace(c, Run{c, end, value});
      c = end + 1;
    }
  }
  // A run begins at `column`.
  void SplitAt(int column) {
    Run* r = const_cast<Run*>(RunAt(column));
    if (!r || r->first == column) return;
    Run tail = *r;
    r->last = column - 1;
    tail.first = column;
    runs_.emplace(column, std::move(tail));
  }
  // `count` new columns without a value before `column`; what is pushed past
  // the last column goes.
  void Insert(int column, int count) {
    SplitAt(column);
    std::map<int, Run> moved;
    for (auto& entry : runs_) {
      Run& r = entry.second;
      if (r.first >= column) {
        r.first += count;
        r.last = std::min(r.last + count, kMaxColumns);
      }
      if (r.first <= kMaxColumns) moved.emplace(r.first, std::move(r));
    }
    runs_.swap(moved);
  }

 private:
  const Run* RunAt(int column) const {
    auto it = runs_.upper_bound(column);
    if (it == runs_.begin()) return nullptr;
    --it;
    return it->second.last >= column ? &it->second : nullptr;
  }
  void Cut(int first, int last) {
    SplitAt(first);
    if (last < kMaxColumns) SplitAt(last + 1);
    runs_.erase(runs_.lower_bound(first), runs_.upper_bound(last));
  }
  std::map<int, Run> runs_;
};

// The merged areas of a sheet, which never overlap, in the order they were
// made, and found by the cells they cover through tiles of 16 by 16 cells.
class MergedAreaSet {
 public:
  const std::vector<CellRange>& All() const { return list_; }
  const CellRange* At(int row, int column) const;
  // Each area that meets `r`, once.
  std::vector<CellRange> Touching(const CellRange& r) const;
  bool AnyTouching(const CellRange& r) const;
  // `r` meets none of them.
  void Add(const CellRange& r);
  void RemoveTouching(const CellRange& r);
  // Anew from a list whose areas do not overlap.
  void Assign(const std::vector<CellRange>& list);
  // Tiles and areas looked at by the lookups so far.
  qint64 Work() const { return work_; }

 private:
  static constexpr int kShift = 4;
  // Areas of more tiles than this are looked through one by one.
  static constexpr qint64 kMaxTiles = 1024;
  // The key of tile row tr, tile column tc; Tile gives a cell's.
  static quint64 TileKey(int tr, int tc) { return (quint64(tr) << 32) | quint64(tc); }
  static quint64 Tile(int row, int column) { return TileKey(row >> kShift, column >> kShift); }
  static qint64 Tiles(const CellRange& r) {
    return qint64((r.row2 >> kShift) - (r.row1 >> kShift) + 1) *
           ((r.col2 >> kShift) - (r.col1 >> kShift) + 1);
  }
  template <class Each>
  void ForTouching(const CellRange& r, Each each) const;
  std::vector<CellRange> list_;
  std::unordered_map<quint64, std::vector<CellRange>> tiles_;
  std::vector<CellRange> large_;
  mutable qint64 work_ = 0;
};

class Worksheet {
 public:
  Worksheet(Workbook* parent, const QString& name);
  ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  Workbook* Parent() const { return parent_; }
  QString Name() const { return name_; }
  // Refused (false, name kept) when empty, longer than 31 characters,
  // holding one of : \ / ? * [ ], starting or ending with an apostrophe, or
  // used by another sheet of the workbook (letter case ignored).
  bool SetName(const QString& name);
  int Index() const;  // 1-based position in the workbook
  void Activate();

  platform::Range Cells(int row, int column);
  platform::Range Cells();  // the whole sheet
  platform::Range Range(const QString& address);
  platform::Range Range(int row1, int col1, int row2, int col2);
  platform::Range Range(const platform::Range& a, const platform::Range& b);
  platform::Range Rows(int row);
  platform::Range Rows(int row1, int row2);
  platform::Range Columns(int column);
  platform::Range Columns(int col1, int col2);
  platform::Range Columns(const QString& letters);  // "E:F" or "E"
  // Bounding block of every cell that holds a value or a format of its own,
  // and of the merged areas; A1 on an empty sheet.
  platform::Range UsedRange();
  CellRange UsedArea() const;
  // Bounding block of the cells that hold a value: formats alone do not
  // widen it. A1 on a sheet without values.
  CellRange ValueArea() const;
  bool IsEmpty() const { return cells_.empty() && merges_.All().empty(); }

  platform::PageSetup& PageSetup() { return pageSetup_; }
  const platform::PageSetup& PageSetup() const { return pageSetup_; }
  // Manual page breaks: a horizontal break stands above its row, a vertical
  // one left of its column. Adding one that stands already adds nothing.
  void AddHPageBreak(int row);
  void AddHPageBreak(const platform::Range& at) { AddHPageBreak(at.Row()); }
  void AddVPageBreak(int column);
  const std::set<int>& HPageBreaks() const { return hBreaks_; }
  const std::set<int>& VPageBreaks() const { return vBreaks_; }

  // Heights and widths; unset ones follow the sheet's defaults (and rows
  // without a set height grow with their content when drawn).
  double RowHeight(int row) const;
  bool HasRowHeight(int row) const { return rowHeights_.count(row) != 0; }
  void SetRowHeight(int row, double points);
  double ColumnWidth(int column) const;
  bool HasColumnWidth(int column) const { return colWidths_.Find(column) != nullptr; }
  void SetColumnWidth(int column, double characters) {
    SetColumnWidths(column, column, characters);
  }
  void SetColumnWidths(int first, int last, double characters);
  double StandardHeight() const { return standardHeight_; }
  double StandardWidth() const { return standardWidth_; }
  void SetStandardHeight(double points);
  void SetStandardWidth(double characters);
  const std::map<int, double>& RowHeights() const { return rowHeights_; }
  const ColumnRuns<double>& ColumnWidths() const { return colWidths_; }

  const std::vector<CellRange>& MergedAreas() const { return merges_.All(); }
  // The merged area holding the cell, if any.
  const CellRange* MergedAreaAt(int row, int column) const { return merges_.At(row, column); }
  // The merged areas that meet the block.
  std::vector<CellRange> MergedAreasTouching(const CellRange& r) const {
    return merges_.Touching(r);
  }
  // What looking the merged areas up has cost so far (MergedAreaSet::Work).
  qint64 MergeWork() const { return merges_.Work(); }

  // Direct access for readers, writers and painters.
  const Cell* FindCell(int row, int column) const;
  CellValue ValueAt(int row, int column) const;
  // The format the cell shows: its own, else its row's, else its column's,
  // else the sheet's.
  CellFormat EffectiveFormat(int row, int column) const;
  // The format the cell shows, as held: valid until the sheet changes.
  const CellStyle& EffectiveStyle(int row, int column) const;
  const std::map<quint64, Cell>& CellMap() const { return cells_; }
  const std::map<int, CellStyle>& RowFormats() const { return rowFormats_; }
  const ColumnRuns<CellStyle>& ColumnFormats() const { return colFormats_; }
  const CellFormat& SheetFormat() const { return *sheetFormat_; }
  static quint64 Key(int row, int column) { return (quint64(row) << 16) | quint64(column); }
  static int RowOfKey(quint64 k) { return int(k >> 16); }
  static int ColumnOfKey(quint64 k) { return int(k & 0xFFFF); }

  // Used by Range and by the readers.
  Cell& CellAt(int row, int column);                       // creates it with the effective format
  void PutValue(int row, int column, const CellValue& v);  // merge rule applied
  // f is given the format of each cell of r, or of each row or run of
  // columns that r spans whole, with its row and column (0 for a row or
  // column format); a run of columns is given once, by its first column,
  // and r's first and last columns are runs of their own.
  // `anyPosition`: f changes a format alike wherever it stands.
  void ApplyFormat(const CellRange& r, const std::function<void(CellFormat&, int row, int col)>& f,
                   bool anyPosition = false);
  void SetRowFormat(int row, const CellFormat& f) { rowFormats_[row] = f; }
  void SetRowFormat(int row, const CellStyle& f) { rowFormats_[row] = f; }
  void SetColumnFormat(int column, const CellFormat& f) { SetColumnFormats(column, column, f); }
  void SetColumnFormats(int first, int last, const CellFormat& f) {
    SetColumnFormats(first, last, CellStyle(f));
  }
  void SetColumnFormats(int first, int last, const CellStyle& f);
  void SetSheetFormat(const CellFormat& f) { sheetFormat_ = f; }
  void SetSheetFormat(const CellStyle& f) { sheetFormat_ = f; }
  void AddMerge(const CellRange& r);
  void RemoveMergesTouching(const CellRange& r);
  void InsertColumns(int column, int count);
  void EraseCell(int row, int column);
  // The cells a reader put in count as held (ReadCellsHeld) until the
  // sheet goes.
  void HoldReadCells();

 private:
  friend class platform::Range;
  template <class Each>
  void ForCells(const CellRange& r, Each each);
  Workbook* parent_;
  QString name_;
  std::map<quint64, Cell> cells_;
  std::map<int, CellStyle> rowFormats_;
  ColumnRuns<CellStyle> colFormats_;
  CellStyle sheetFormat_;
  std::map<int, double> rowHeights_;
  ColumnRuns<double> colWidths_;
  double standardHeight_ = kStandardRowHeight, standardWidth_ = kStandardColumnWidth;
  MergedAreaSet merges_;
  platform::PageSetup pageSetup_;
  std::set<int> hBreaks_, vBreaks_;
  qint64 held_ = 0;
};

// Whether a block of the sheet may be copied or read cell by cell (at most
// kMaxBlockCells cells); when not, a message naming the sheet and the block.
bool BlockFits(const Worksheet& sheet, const CellRange& block, QString* error = nullptr);

class Workbook {
 public:
  // A new workbook holds `sheets` empty sheets named "Sheet1" and on, the
  // first one active. Readers start from none and insert what the file has.
  explicit Workbook(int sheets = 3);
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  int Count() const { return int(sheets_.size()); }
  Worksheet* Sheet(int index) const;            // 1-based; nullptr outside
  Worksheet* Sheet(const QString& name) const;  // letter case ignored
  QStringList SheetNames() const;
  Worksheet* ActiveSheet() const { return active_; }
  void Activate(Worksheet* sheet);
  // Inserts a new sheet before the active one, named "Sheet" and the next
  // number, and makes it active.
  Worksheet* Add();
  // Inserts at a 0-based position (the end when out of range), not activated;
  // for readers.
  Worksheet* Insert(int position, const QString& name);
  bool Delete(Worksheet* sheet);  // the last sheet cannot go

  // Marked saved when the program has nothing to keep; the window asks no
  // question when such a workbook is closed.
  bool Saved = false;
  // Where it was loaded from or last saved to; empty for a new workbook.
  QString FullName;
  // A title for windows that show it ("工作簿1" style when empty).
  QString Title;
  // Read from a file that gave its values only: no formats, merges,
  // heights or widths (an old binary workbook).
  bool ValuesOnly = false;

  // Saves as .xlsx content under any name; false with a message on failure.
  bool SaveAs(const QString& path, QString* error = nullptr);

 private:
  friend class Worksheet;
  bool NameTaken(const QString& name, const Worksheet* except) const;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  Worksheet* active_ = nullptr;
  int nextNumber_ = 1;
};

}  // namespace platform
