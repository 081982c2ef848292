#pragma once
// The older workbook timetable file. Its reader and writer are not built
// yet: both say that the operation failed and leave the model and the
// current file as they are.

#include <QString>

namespace zu {

bool OpenWorkbookTimetable(const QString& FileName);
bool SaveWorkbookTimetable(const QString& FileName);

}  // namespace zu
