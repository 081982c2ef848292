#pragma once
// Reads the values of an old binary workbook (.xls, BIFF5 to BIFF8): sheet
// names and cell values (texts, numbers, logical values, errors, the cached
// results of formulas; dates and times as their text). Formatting, merges,
// heights and widths of such files are not read: the workbook is marked
// ValuesOnly.
//
// The file is read by a small program of its own (zu-xlsread, XlsValues.h),
// bounded in time and memory, so a file that breaks the binary reader gives
// a message and leaves this program as it was.

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/WorkbookFile.h"

namespace platform {

std::shared_ptr<Workbook> ReadXls(const QString& path, QString* error,
                                  const WorkbookReadLimits& limits);

// The workbook in a value stream of the reading program; null with a
// message when the stream is damaged or incomplete or breaks the limits.
// What it keeps is charged to a meter for a file of `fileBytes` (the
// stream's size when negative).
std::shared_ptr<Workbook> WorkbookFromXlsValues(const QByteArray& stream, QString* error,
                                                const WorkbookReadLimits& limits,
                                                qint64 fileBytes = -1);

// The reading program: the one set here, else zu-xlsread beside the running
// program, else the one in the build tree. Tests set another one and a
// shorter time ("" and 0 go back to the defaults).
QString XlsReaderProgram();
void SetXlsReaderProgram(const QString& program, int timeoutMs = 0);

}  // namespace platform
