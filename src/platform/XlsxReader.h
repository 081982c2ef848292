#pragma once
// Reads Office Open XML workbook content (.xlsx): sheets, values (shared
// and inline strings, numbers, logical values, errors, cached formula
// results), fonts, fills, alignment, wrapping, orientation, borders, number
// formats, row heights, column widths, merges, page set-up and manual page
// breaks.

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/WorkbookFile.h"

namespace platform {

std::shared_ptr<Workbook> ReadXlsx(const QByteArray& data, QString* error,
                                   const WorkbookReadLimits& limits);

// Column width in characters from the width stored in the file, and back.
double ColumnWidthFromFile(double stored);
double ColumnWidthToFile(double characters);

}  // namespace platform
