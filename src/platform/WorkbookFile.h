#pragma once
// Loading workbooks from files. The reader is chosen by the file's content:
// a zip package is read as .xlsx, an OLE2 compound file as an old binary
// .xls; the name plays no part. Loading is data only: formulas are not
// evaluated (their cached values are read), nothing embedded runs, sizes
// and counts are bounded, and a damaged file gives an error message.

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace platform {

class Workbook;

// What a read spends its allowance on (ReadMeter.h): the bytes unpacked and
// the markup parsed, the cells (their values and formats, row formats,
// merged cells), the texts of the shared string table, the style records,
// the rows' and columns' sizes and formats, the merged areas and their
// lookups, the defined names (print titles), the sheets and their
// relations.
enum class ReadLimit { Content, Cells, Texts, Styles, Layout, Merges, Names, Sheets };
constexpr int kReadLimitCount = 8;

// What a read spent of its allowance, in all and on each structure, and
// the limit it reached, if any.
struct WorkbookReadCost {
  qint64 charged = 0;
  qint64 allowance = 0;
  std::array<qint64, kReadLimitCount> spent{};
  std::optional<ReadLimit> reached;
};

struct WorkbookReadLimits {
  qint64 maxFileBytes = 256LL << 20;   // the whole file
  qint64 maxPartBytes = 128LL << 20;   // one zip entry, uncompressed
  qint64 maxTotalBytes = 512LL << 20;  // all entries read, uncompressed
  int maxEntries = 20000;              // zip entries
  int maxSheets = 1024;
  qint64 maxCells = 1'000'000;  // over all sheets: cells, row formats, merged cells
  int maxMerges = 100000;       // per sheet
  // Characters of the texts kept over all sheets: the shared strings once,
  // and the texts cells hold of their own.
  qint64 maxTextChars = 32LL << 20;
  // What one read may spend (ReadMeter.h), whatever the packed size of a
  // file up to the floor's: a workbook within the bounds above fits; and
  // what each structure may spend of it.
  qint64 budget = 512LL << 20;
  std::array<qint64, kReadLimitCount> shares = {
      192LL << 20,  // content: the markup of 1,000,000 cells and of the longest texts
      352LL << 20,  // cells: 1,000,000 of them, with the longest texts
      128LL << 20,  // texts: the longest shared string table
      32LL << 20,   // styles: the 64,000 cell formats a spreadsheet program allows
      64LL << 20,   // rows and columns: 1,000,000 rows with their heights
      64LL << 20,   // merged areas: 100,000 on a sheet, looked up
      4LL << 20,    // names: a print title of each sheet, and thousands of names
      16LL << 20,   // sheets: 1024, each with its relation
  };
  // Told what the read spent, when set.
  WorkbookReadCost* cost = nullptr;

  // The bounds above are the floor every file of up to `floorBytes` gets.
  // A larger file may hold more: the cells, the texts, the bytes unpacked,
  // the allowance and each share grow in proportion to its size, to at most
  // `maxGrowth` times the floor. The floor's size is that of 1,000,000 cells
  // packed as tightly as spreadsheet programs pack them (2 bytes a cell),
  // so what an honest file holds stays within what its size brings, and a
  // small file costs no more than the floor.
  qint64 floorBytes = 2'000'000;
  qint64 maxGrowth = 4;  // the largest school's timetable: 3,150,000 cells in 12 MB
  WorkbookReadLimits ForFile(qint64 fileBytes) const;
};

// The message for a file holding more than `limit` cells.
inline QString TooManyCells(qint64 limit) {
  return QStringLiteral("文件过大：其中的单元格多于 %1 个，无法读出这个文件").arg(limit);
}

// The message for a file holding texts of more than `limit` characters.
inline QString TooMuchText(qint64 limit) {
  return QStringLiteral("文件过大：其中的文字多于 %1 个字，无法读出这个文件").arg(limit);
}

// The message for a read that spent what `limit` allows, naming it.
QString ReadLimitReached(ReadLimit limit);

// The message for a read that spent its allowance, when the reader does
// not tell on what.
QString TooLargeToRead();

enum class WorkbookFileKind { Unknown, Xlsx, Xls };

// Looks at the first bytes only.
WorkbookFileKind SniffWorkbook(const QByteArray& head);

// Reads the file; null with a message in `error` when it cannot be read.
std::shared_ptr<Workbook> LoadWorkbook(const QString& path, QString* error = nullptr,
                                       const WorkbookReadLimits& limits = {});
// The same for content already in memory.
std::shared_ptr<Workbook> LoadWorkbookData(const QByteArray& data, QString* error = nullptr,
                                           const WorkbookReadLimits& limits = {});

}  // namespace platform
