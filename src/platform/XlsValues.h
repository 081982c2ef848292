#pragma once
// The values of an old binary workbook (.xls, BIFF5 to BIFF8) as a flat
// stream: sheet names and cell values (texts, numbers, logical values,
// errors, the cached results of formulas; dates and times as their text).
// Only the reading program (zu-xlsread) opens .xls files; the programs read
// its stream (ReadXls).
//
// Stream: "ZUXV1\n", then records, each a tag byte:
//   'S' name          a new sheet
//   'P' text          the next text of the shared list (from 0)
//   'I' row col i64   'D' row col f64   'T' row col text
//   'L' row col u32   a text of the shared list
//   'B' row col u8    a logical value (0 or 1)
//   'R' row col u8    an error, by its code (XlsErrorText)
//   'E' text          the file cannot be read (last record)
//   'Z'               the end of a whole workbook
// Texts are u32 length + UTF-8; rows u32 and columns u16 (both from 0);
// numbers little-endian.

#include <QByteArray>
#include <QString>

#include "platform/WorkbookFile.h"

class QIODevice;

namespace platform {

inline constexpr char kXlsValuesMagic[] = "ZUXV1\n";

// The text of an error value by its code in the file; null for a code that
// names no error.
inline const char* XlsErrorText(quint8 code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    case 0x2A:
      return "#N/A";
    default:
      return nullptr;
  }
}

// The message for a file past one of the reader's limits, `what` naming
// the limit ("其中的单元格多于 1000000 个").
inline QString XlsTooLarge(const QString& what) {
  return QStringLiteral("文件过大：%1，无法读出这个文件").arg(what);
}

// Writes the stream of the file at `path` to `out`; false when `out` failed.
// A file that cannot be read ends in an 'E' record.
bool WriteXlsValues(const QString& path, const WorkbookReadLimits& limits, QIODevice& out);

// The same for the bytes of a whole file.
bool WriteXlsValuesOf(const QByteArray& file, const WorkbookReadLimits& limits, QIODevice& out);

}  // namespace platform
