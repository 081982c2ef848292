#pragma once
// The walk over the cells a sheet holds in a block, shared by the sheet and
// its ranges.

#include "platform/Workbook.h"

namespace platform {

// Each cell of the block that the sheet holds: row by row, or through the
// cells of its rows when they are fewer than its rows.
template <class Each>
void Worksheet::ForCells(const CellRange& r, Each each) {
  if (qint64(r.Rows()) > qint64(cells_.size())) {
    const auto end = cells_.upper_bound(Key(r.row2, r.col2));
    for (auto it = cells_.lower_bound(Key(r.row1, r.col1)); it != end; ++it) {
      const int col = ColumnOfKey(it->first);
      if (col >= r.col1 && col <= r.col2) each(RowOfKey(it->first), col, it->second);
    }
    return;
  }
  for (int row = r.row1; row <= r.row2; ++row) {
    const auto end = cells_.upper_bound(Key(row, r.col2));
    for (auto it = cells_.lower_bound(Key(row, r.col1)); it != end; ++it)
      each(row, ColumnOfKey(it->first), it->second);
  }
}

}  // namespace platform
