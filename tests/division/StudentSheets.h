#pragma once
// Small student lists shared by the division tests.

#include <QList>

#include "platform/Workbook.h"
#include "support/Utf8.h"

namespace divvo::test {

using Rows = QList<QList<platform::CellValue>>;

// Headings 姓名 性别 成绩 over six students.
inline const Rows& SixStudents() {
  static const Rows rows = {
      {Q("姓名"), Q("性别"), Q("成绩")},
      {Q("甲"), Q("男"), 90},
      {Q("乙"), Q("女"), 85},
      {Q("丙"), Q("男"), 70},
      {Q("丁"), Q("女"), 95},
      {Q("戊"), Q("男"), 80},
      {Q("己"), Q("女"), 60},
  };
  return rows;
}

// Writes the rows with their first cell at (row, column); empty values stay unwritten.
inline void Fill(platform::Worksheet* ws, int row, int column, const Rows& rows) {
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].IsEmpty()) ws->Cells(row + r, column + c).SetValue(rows[r][c]);
}

}  // namespace divvo::test
