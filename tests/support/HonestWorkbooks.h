// Workbooks as schools keep them, made as a spreadsheet program saves them
// (shared strings, a styles part of borders and fonts, frozen title rows,
// print titles, column widths): attendance sheets, score grids, bordered
// blank forms, long lists of pupils, and books of a sheet per class. Each
// grows to the number of cells asked for.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace zu::test {

enum class HonestKind { Attendance, ScoreGrid, BorderedBlank, LongList, ManySheets };

struct HonestWorkbook {
  const char* name;
  HonestKind kind;
};
const std::vector<HonestWorkbook>& HonestWorkbooks();

// The package of about `cells` cells of the kind, and the number of cells
// it holds.
QByteArray MakeHonestWorkbook(HonestKind kind, qint64 cells, qint64* held = nullptr);

// A deflated package of the parts, by name.
QByteArray ZippedParts(const std::vector<std::pair<QByteArray, QByteArray>>& parts);

// The same package made exactly `bytes` long by a part no reader opens (a
// thumbnail of bytes that do not pack); empty when it is larger already.
QByteArray ZippedPartsOfSize(std::vector<std::pair<QByteArray, QByteArray>> parts, qint64 bytes);

// The text, number or nothing the workbook of the kind holds at a cell of
// its first sheet (1-based), as made by MakeHonestWorkbook with `cells`.
QString HonestCellText(HonestKind kind, qint64 cells, int row, int column);

}  // namespace zu::test
