#pragma once
// Reads the values of an old binary workbook (.xls, BIFF5 to BIFF8): sheet
// names and cell values (texts, numbers; dates and times as their text).
// Formatting, merges, heights and widths of such files are not read.

#include <QString>
#include <memory>

#include "platform/WorkbookFile.h"

namespace platform {

std::shared_ptr<Workbook> ReadXls(const QString& path, QString* error,
                                  const WorkbookReadLimits& limits);

}  // namespace platform
