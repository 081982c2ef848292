#pragma once
// What differs between a workbook as written and as read again: sheet
// names, every cell's value and the format it shows, merged areas, page
// breaks, row heights and column widths. Empty when they are the same. An
// empty text is an empty cell on file, and a width is kept in whole pixels.

#include <QStringList>
#include <cmath>
#include <set>

#include "platform/Workbook.h"

namespace zu::test {

// At most `most` differences, each as "sheet!B3: what".
inline QStringList WorkbookDifferences(const platform::Workbook& written,
                                       const platform::Workbook& read, int most = 10) {
  using namespace platform;
  QStringList out;
  const auto note = [&](const Worksheet& ws, const QString& where, const QString& what) {
    if (out.size() < most) out << ws.Name() + u'!' + where + QStringLiteral(": ") + what;
  };
  if (written.SheetNames() != read.SheetNames()) {
    out << QStringLiteral("sheets %1 read as %2")
               .arg(written.SheetNames().join(u','), read.SheetNames().join(u','));
    return out;
  }
  for (int i = 1; i <= written.Count(); ++i) {
    const Worksheet& a = *written.Sheet(i);
    const Worksheet& b = *read.Sheet(i);
    std::set<quint64> keys;
    for (const auto& [k, cell] : a.CellMap()) keys.insert(k);
    for (const auto& [k, cell] : b.CellMap()) keys.insert(k);
    for (const quint64 k : keys) {
      const int r = Worksheet::RowOfKey(k), c = Worksheet::ColumnOfKey(k);
      const QString at = CellAddress(r, c);
      const auto value = [](const Worksheet& ws, int row, int col) {
        const CellValue v = ws.ValueAt(row, col);
        return v.IsText() && v.TextValue().isEmpty() ? CellValue() : v;
      };
      const CellValue x = value(a, r, c), y = value(b, r, c);
      if (x != y) note(a, at, QStringLiteral("“%1” read as “%2”").arg(x.ToText(), y.ToText()));
      if (!(a.EffectiveFormat(r, c) == b.EffectiveFormat(r, c)))
        note(a, at, QStringLiteral("its format"));
    }
    const auto merges = [](const Worksheet& ws) {
      std::set<std::tuple<int, int, int, int>> s;
      for (const CellRange& m : ws.MergedAreas()) s.insert({m.row1, m.col1, m.row2, m.col2});
      return s;
    };
    if (merges(a) != merges(b)) note(a, QString(), QStringLiteral("merged areas"));
    if (a.HPageBreaks() != b.HPageBreaks() || a.VPageBreaks() != b.VPageBreaks())
      note(a, QString(), QStringLiteral("page breaks"));
    if (a.RowHeights() != b.RowHeights()) note(a, QString(), QStringLiteral("row heights"));
    const auto pixels = [](double w) {
      return w < 1 ? std::trunc(w * 12 + 0.5) : std::trunc(w * 7 + 0.5) + 5;
    };
    const CellRange used = a.UsedArea();
    for (int c = 1; c <= used.col2 + 1; ++c)
      if (pixels(a.ColumnWidth(c)) != pixels(b.ColumnWidth(c)))
        note(a, ColumnLetters(c),
             QStringLiteral("width %1 read as %2").arg(a.ColumnWidth(c)).arg(b.ColumnWidth(c)));
  }
  return out;
}

}  // namespace zu::test
