#pragma once
// Loading workbooks from files. The reader is chosen by the file's content:
// a zip package is read as .xlsx, an OLE2 compound file as an old binary
// .xls; the name plays no part. Loading is data only: formulas are not
// evaluated (their cached values are read), nothing embedded runs, sizes
// and counts are bounded, and a damaged file gives an error message.

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {

class Workbook;

// What a read spent of its allowance (ReadMeter.h).
struct WorkbookReadCost {
  qint64 charged = 0;
  qint64 allowance = 0;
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
  // What one read may spend (ReadMeter.h): this, and so much more for each
  // byte of the file, up to maxBudget.
  qint64 budgetBase = 32LL << 20;
  qint64 budgetPerFileByte = 80;
  qint64 maxBudget = 1LL << 30;
  // Told what the read spent, when set.
  WorkbookReadCost* cost = nullptr;
};

// The message for a file holding more than `limit` cells.
inline QString TooManyCells(qint64 limit) {
  return QStringLiteral("文件过大：其中的单元格多于 %1 个，无法读出这个文件").arg(limit);
}

// The message for a file holding texts of more than `limit` characters.
inline QString TooMuchText(qint64 limit) {
  return QStringLiteral("文件过大：其中的文字多于 %1 个字，无法读出这个文件").arg(limit);
}

// The message for a file whose reading spent what its size allows.
inline QString TooLargeToRead() {
  return QStringLiteral("文件过大：其中的内容远超出文件的大小所能容纳的，无法读出这个文件");
}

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
