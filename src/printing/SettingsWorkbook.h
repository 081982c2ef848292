#pragma once
// The settings workbook "课表配置文件": the export in three styles and the
// import that rebuilds the school from a saved workbook.

#include <QString>

namespace zu {

// Reads the workbook at the path (.xls or .xlsx, by content) and replaces
// the school with the one it describes, under the print jobs' waiting
// window. The whole workbook is checked first; a workbook that cannot be
// read leaves the open school as it was. Cells whose names cannot be stored
// are left out and named in one message at the end.
void InPutSet(const QString& FileName);

// Build a new settings workbook from the school and hand it to the user
// unsaved. FileName is not used. 样式二 (V3.0, lessons per grade).
void OutKbSet(const QString& FileName);
// 样式一 (V2.0: week, presets, lesson types and every class subject).
void OutKbSet2(const QString& FileName);
// 样式三 (V3.0, teacher and weekly lessons per class).
void OutKbSet3(const QString& FileName);

}  // namespace zu
