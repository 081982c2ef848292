#include "division/ClassDivision.h"

#include "platform/TextConv.h"
#include "platform/Workbook.h"

namespace divvo {

using platform::BlockFits;
using platform::CellRange;
using platform::SortHeader;
using platform::SortKey;
using platform::Workbook;
using platform::Worksheet;

QString NewClassHeading() { return QStringLiteral("新班"); }

std::vector<int> SerpentineClasses(int rows, int classes) {
  std::vector<int> out;
  if (rows < 1 || classes < 1) return out;
  out.reserve(size_t(rows));
  int c = 1, d = 1;
  for (int i = 0; i < rows; ++i) {
    out.push_back(c);
    c += d;
    if (c > classes) {
      d = -1;
      c = classes;
    }
    if (c <= 0) {
      d = 1;
      c = 1;
    }
  }
  return out;
}

QStringList TitleRowTexts(const Worksheet& sheet, int titleRow) {
  QStringList out;
  const CellRange used = sheet.ValueArea();
  if (!BlockFits(sheet, used) || titleRow < 1 || titleRow > used.Rows()) return out;
  const int row = used.row1 + titleRow - 1;
  for (int c = used.col1; c <= used.col2; ++c) out << conv::Trim(sheet.ValueAt(row, c).ToText());
  return out;
}

namespace {

// The column whose first-row text is the key, matched as the sort matches
// headings (blanks around ignored, any letter case); 0 when none.
int HeadingColumn(const Worksheet& ws, int columns, const QString& key) {
  const QString k = key.trimmed();
  if (k.isEmpty()) return 0;
  for (int c = 1; c <= columns; ++c)
    if (ws.ValueAt(1, c).ToText().trimmed().compare(k, Qt::CaseInsensitive) == 0) return c;
  return 0;
}

bool RowHasValue(const Worksheet& ws, int row, int col1, int col2) {
  for (int c = col1; c <= col2; ++c)
    if (!ws.ValueAt(row, c).IsEmpty()) return true;
  return false;
}

}  // namespace

std::shared_ptr<Workbook> DivideIntoClasses(Worksheet& source, const QStringList& keys, int classes,
                                            QString* error) {
  auto fail = [&](const QString& message) {
    if (error) *error = message;
    return std::shared_ptr<Workbook>();
  };
  if (classes < 1) return fail(QStringLiteral("准备分成的班数必须是大于0的整数！"));

  // The students are where the values are: formats alone (a border far out)
  // do not widen the block.
  const CellRange used = source.ValueArea();
  QString tooLarge;
  if (!BlockFits(source, used, &tooLarge)) return fail(tooLarge);
  const int rows = used.Rows(), columns = used.Columns();
  auto book = std::make_shared<Workbook>(1);
  Worksheet* ws = book->Sheet(1);
  // A copy in the workbook's own memory: nothing goes through the clipboard.
  if (!source.Range(used.row1, used.col1, used.row2, used.col2).CopyTo(ws->Cells(1, 1)))
    return fail(QStringLiteral("无法复制工作表“%1”中的学生名单。").arg(source.Name()));

  std::vector<SortKey> sortKeys;
  for (const QString& key : keys) {
    if (key.isEmpty()) continue;
    if (!HeadingColumn(*ws, columns, key))
      return fail(QStringLiteral("标题行中没有“%1”这一列，请重新选择需要平均分配的列。").arg(key));
    sortKeys.push_back({0, key, true});
  }
  // The first row is always the heading row, never sorted among the students.
  const platform::Range block = ws->Range(1, 1, rows, columns);
  if (!block.Sort(sortKeys, SortHeader::Yes))
    return fail(QStringLiteral("表中学生的行里有合并的单元格，无法排序！"));

  ws->Columns(1).InsertColumns();
  ws->Cells(1, 1).SetValue(NewClassHeading());
  // Rows without a value hold no student and get no class.
  std::vector<int> studentRows;
  for (int r = 2; r <= rows; ++r)
    if (RowHasValue(*ws, r, 2, columns + 1)) studentRows.push_back(r);
  const std::vector<int> numbers = SerpentineClasses(int(studentRows.size()), classes);
  for (size_t i = 0; i < studentRows.size(); ++i) ws->Cells(studentRows[i], 1).SetValue(numbers[i]);

  ws->Range(1, 1, rows, columns + 1).Sort({{1, QString(), true}}, SortHeader::Yes);
  // Nothing to keep: the user saves the result if wanted.
  book->Saved = true;
  return book;
}

}  // namespace divvo
