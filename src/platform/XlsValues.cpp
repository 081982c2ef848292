#include "platform/XlsValues.h"

#include <freexl.h>

#include <QFile>
#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "platform/WorkbookTypes.h"

namespace platform {

namespace {

constexpr qint64 kGridWalked = 17;  // a whole sheet of the old format fits

class Handle {
 public:
  ~Handle() {
    if (h) freexl_close(h);
  }
  const void* h = nullptr;
};

class Writer {
 public:
  explicit Writer(QIODevice& out) : out_(out) {}
  void Tag(char t) { buf_.append(t); }
  void U32(quint32 v) { Raw(qToLittleEndian(v)); }
  void U16(quint16 v) { Raw(qToLittleEndian(v)); }
  void I64(qint64 v) { Raw(qToLittleEndian(v)); }
  void F64(double d) {
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    Raw(qToLittleEndian(bits));
  }
  void Text(const QByteArray& s) {
    U32(quint32(s.size()));
    buf_.append(s);
  }
  bool Flush() {
    if (!buf_.isEmpty() && out_.write(buf_) != buf_.size()) ok_ = false;
    buf_.clear();
    return ok_;
  }
  bool FlushIfFull() { return buf_.size() < (1 << 16) || Flush(); }

 private:
  template <class T>
  void Raw(T v) {
    buf_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  QIODevice& out_;
  QByteArray buf_;
  bool ok_ = true;
};

}  // namespace

bool WriteXlsValues(const QString& path, const WorkbookReadLimits& limits, QIODevice& out) {
  const QByteArray head(kXlsValuesMagic);
  if (out.write(head) != head.size()) return false;
  Writer w(out);
  auto fail = [&](const QString& m) {
    w.Tag('E');
    w.Text(m.toUtf8());
    return w.Flush();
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

  qint64 walked = 0, cells = 0;
  for (unsigned short s = 0; s < count; ++s) {
    const char* sheetName = nullptr;
    if (freexl_get_worksheet_name(x.h, s, &sheetName) != FREEXL_OK)
      return fail(QStringLiteral("文件已损坏，无法读出工作表"));
    const QByteArray sheet(sheetName ? sheetName : "");
    w.Tag('S');
    w.Text(sheet);
    const QString shown = QString::fromUtf8(sheet);
    if (freexl_select_active_worksheet(x.h, s) != FREEXL_OK)
      return fail(QStringLiteral("文件已损坏，无法读出工作表“%1”").arg(shown));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
      return fail(QStringLiteral("文件已损坏，无法读出工作表“%1”").arg(shown));
    // The grid walked is bounded by what the old format can hold; the
    // values kept, by the cell limit.
    if (rows > unsigned(kMaxRows) || cols > kMaxColumns ||
        qint64(rows) * cols > kGridWalked * limits.maxCells - walked)
      return fail(QStringLiteral("文件中的单元格过多"));
    walked += qint64(rows) * cols;
    for (unsigned int r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK) continue;
        const bool kept = v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE ||
                          (v.type >= FREEXL_CELL_TEXT && v.type <= FREEXL_CELL_TIME &&
                           v.value.text_value && *v.value.text_value);
        if (kept && ++cells > limits.maxCells) return fail(TooManyCells(limits.maxCells));
        switch (v.type) {
          case FREEXL_CELL_INT:
            w.Tag('I');
            w.U32(r);
            w.U16(c);
            w.I64(v.value.int_value);
            break;
          case FREEXL_CELL_DOUBLE:
            w.Tag('D');
            w.U32(r);
            w.U16(c);
            w.F64(v.value.double_value);
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (v.value.text_value && *v.value.text_value) {
              w.Tag('T');
              w.U32(r);
              w.U16(c);
              w.Text(QByteArray(v.value.text_value));
            }
            break;
          default:
            break;
        }
        if (!w.FlushIfFull()) return false;
      }
    }
  }
  w.Tag('Z');
  return w.Flush();
}

}  // namespace platform
