#include "platform/XlsReader.h"

#include <freexl.h>

#include <QFile>
#include <cmath>

#include "platform/Workbook.h"

namespace platform {

namespace {

class Handle {
 public:
  ~Handle() {
    if (h) freexl_close(h);
  }
  const void* h = nullptr;
};

}  // namespace

std::shared_ptr<Workbook> ReadXls(const QString& path, QString* error,
                                  const WorkbookReadLimits& limits) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return std::shared_ptr<Workbook>();
  };
  Handle x;
  const QByteArray name = QFile::encodeName(path);
  if (freexl_open(name.constData(), &x.h) != FREEXL_OK)
    return fail(QStringLiteral("文件已损坏，不是有效的工作簿"));
  unsigned int info = 0;
  if (freexl_get_info(x.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
      info == FREEXL_BIFF_OBFUSCATED)
    return fail(QStringLiteral("工作簿有密码保护，无法读出"));
  unsigned int count = 0;
  if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
    return fail(QStringLiteral("文件已损坏，不是有效的工作簿"));
  if (count == 0) return fail(QStringLiteral("文件中没有工作表"));
  if (count > unsigned(limits.maxSheets)) return fail(QStringLiteral("文件中的工作表过多"));

  auto book = std::make_shared<Workbook>(0);
  qint64 cells = 0;
  for (unsigned short s = 0; s < count; ++s) {
    const char* sheetName = nullptr;
    if (freexl_get_worksheet_name(x.h, s, &sheetName) != FREEXL_OK)
      return fail(QStringLiteral("文件已损坏，无法读出工作表"));
    Worksheet* ws = book->Insert(book->Count(), QString::fromUtf8(sheetName ? sheetName : ""));
    if (freexl_select_active_worksheet(x.h, s) != FREEXL_OK)
      return fail(QStringLiteral("文件已损坏，无法读出工作表“%1”").arg(ws->Name()));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
      return fail(QStringLiteral("文件已损坏，无法读出工作表“%1”").arg(ws->Name()));
    if (rows > unsigned(kMaxRows) || cols > kMaxColumns ||
        qint64(rows) * cols > limits.maxCells - cells)
      return fail(QStringLiteral("文件中的单元格过多"));
    cells += qint64(rows) * cols;
    for (unsigned int r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK) continue;
        CellValue value;
        switch (v.type) {
          case FREEXL_CELL_INT:
            value = CellValue(qint64(v.value.int_value));
            break;
          case FREEXL_CELL_DOUBLE: {
            const double d = v.value.double_value;
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
              value = CellValue(qint64(d));
            else
              value = CellValue(d);
            break;
          }
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (v.value.text_value && *v.value.text_value)
              value = QString::fromUtf8(v.value.text_value).left(kMaxCellTextLength);
            break;
          default:
            break;
        }
        if (!value.IsEmpty()) ws->CellAt(int(r) + 1, int(c) + 1).value = value;
      }
    }
  }
  book->Activate(book->Sheet(1));
  book->Saved = true;
  return book;
}

}  // namespace platform
