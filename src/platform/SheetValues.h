#pragma once
// Reading a workbook one sheet at a time, for its values only: a reader
// that goes through the sheets in turn holds one sheet's values at once,
// each cell a small record (16 bytes) instead of a sheet's cell, or none
// when it takes a sheet's cells as they are read.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/WorkbookFile.h"
#include "platform/WorkbookTypes.h"

namespace platform {

class Workbook;
class Worksheet;

// What a reader that goes through a sheet's cells in turn is given: the
// cells holding a value, row by row and each row left to right, each place
// once, with the values the sheet's held values have (SheetValues).
class SheetCells {
 public:
  virtual ~SheetCells() = default;
  virtual void Cell(int row, int column, const CellValue& v) = 0;
};

// The values of one sheet, by row and column.
class SheetValues {
 public:
  SheetValues() = default;
  ~SheetValues();
  SheetValues(const SheetValues&) = delete;
  SheetValues& operator=(const SheetValues&) = delete;

  CellValue ValueAt(int row, int column) const;
  // As the sheet's: the bounding block of the cells holding a value (A1
  // when none); and whether it held no cell and no merged area.
  CellRange ValueArea() const;
  bool IsEmpty() const { return entries_.empty() && !merged_; }
  qint64 Count() const { return qint64(entries_.size()); }
  // The cells holding a value, in order, to `to`.
  void ForEach(SheetCells& to) const;

  // For readers: the cells in any order, the later of two at one place
  // kept once Sort has run; text `index` of `table`.
  explicit SheetValues(const QStringList& table) : table_(table) {}
  static std::unique_ptr<SheetValues> Of(const Worksheet& sheet);
  void Add(int row, int column, const CellValue& v);
  void AddFromTable(int row, int column, int index);
  void Sort();
  void Reserve(qint64 cells) {
    if (cells > 0) entries_.reserve(size_t(cells));
  }
  // The cells held in the block.
  qint64 HeldIn(const CellRange& r) const;
  // The block is merged: its cells but the top-left lose their values.
  void Merge(const CellRange& r);
  // The table's texts the cells use, in order; and the table made of
  // those alone, texts[k] being the text used[k].
  std::vector<int> TableTextsUsed() const;
  void TakeTable(const std::vector<int>& used, const QStringList& texts);
  // Counted as held (ReadCellsHeld) until these values go.
  void Hold();

 private:
  struct Entry {
    quint32 row;
    quint16 column;
    quint8 type;       // CellType
    quint8 fromTable;  // the text is table_[text], else own_[text]
    union {
      double number;
      qint64 integer;
      qint64 text;
    };
  };
  static quint64 Key(const Entry& e) { return (quint64(e.row) << 16) | e.column; }
  std::vector<Entry>::const_iterator Find(int row, int column) const;
  CellValue ValueOf(const Entry& e) const;
  std::vector<Entry> entries_;
  QStringList table_;  // the workbook's shared texts
  QStringList own_;    // texts and error codes of the cells' own
  bool merged_ = false;
  qint64 held_ = 0;
};

// Cells that reads of workbooks put in sheets and sheet values and that
// are still held; the most held at once since the last reset.
qint64 ReadCellsHeld();
qint64 PeakReadCellsHeld();
void ResetPeakReadCellsHeld();
void ChangeReadCellsHeld(qint64 by);

// Gives the memory of values let go back to the system, where the
// allocator keeps it otherwise: a reader that lets a sheet go before it
// builds what is larger does not hold both.
void ReturnFreedMemory();

// A workbook whose sheets are read when asked for.
class WorkbookSheets {
 public:
  virtual ~WorkbookSheets() = default;
  // The names of the sheets, in order, as a loaded workbook has them.
  virtual QStringList SheetNames() const = 0;
  // The values of the sheet named (letter case ignored), read now; null
  // when there is none (error left empty) or it cannot be read (error says
  // why, and every later read fails alike).
  virtual std::unique_ptr<SheetValues> Values(const QString& name, QString* error) = 0;
  // The same sheet's cells given to `to` as they are read, none held where
  // the file allows it: false when there is none (error left empty) or it
  // cannot be read (error says why), as for Values.
  virtual bool Cells(const QString& name, SheetCells& to, QString* error);
  // Reads the sheets not asked for, as a load of the whole file would, and
  // lets them go: false with the message when the file cannot be read.
  virtual bool ReadRest(QString* error) = 0;
  // As the loaded workbook's (Workbook::ValuesOnly, FullName).
  bool ValuesOnly = false;
  QString FullName;
};

// The sheets of the file, which a load would read whole (LoadWorkbook):
// an .xlsx file's each read when asked for, within the same bounds; null
// with a message when the file cannot be opened.
std::unique_ptr<WorkbookSheets> OpenWorkbookSheets(const QString& path, QString* error = nullptr,
                                                   const WorkbookReadLimits& limits = {});
// The sheets of a workbook already loaded; each sheet asked for leaves the
// workbook (its last one stays).
std::unique_ptr<WorkbookSheets> SheetsOfWorkbook(Workbook& book);
std::unique_ptr<WorkbookSheets> SheetsOfWorkbook(std::shared_ptr<Workbook> book);

}  // namespace platform
