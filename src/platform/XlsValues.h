#pragma once
// The values of an old binary workbook (.xls, BIFF5 to BIFF8) as a flat
// stream: sheet names and cell values (texts, numbers; dates and times as
// their text). Only the reading program (zu-xlsread) opens .xls files with
// the binary library; the programs read its stream (ReadXls).
//
// Stream: "ZUXV1\n", then records, each a tag byte:
//   'S' name          a new sheet
//   'I' row col i64   'D' row col f64   'T' row col text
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

// Writes the stream of the file at `path` to `out`; false when `out` failed.
// A file that cannot be read ends in an 'E' record.
bool WriteXlsValues(const QString& path, const WorkbookReadLimits& limits, QIODevice& out);

}  // namespace platform
