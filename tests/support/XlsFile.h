#pragma once
// Old binary workbooks (BIFF8 records in a compound file) written by hand
// from the record layout, for the .xls reader's tests and benchmarks.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <vector>

#include "platform/Workbook.h"

namespace xlsfile {

constexpr quint16 kRecNumber = 0x0203, kRecRk = 0x027E, kRecMulRk = 0x00BD, kRecLabelSst = 0x00FD,
                  kRecLabel = 0x0204, kRecBoolErr = 0x0205, kRecFormula = 0x0006,
                  kRecString = 0x0207, kRecShrFmla = 0x04BC, kRecDimensions = 0x0200,
                  kRecBlank = 0x0201, kRecContinue = 0x003C;
constexpr int kMaxRecordBody = 8224;

class Bytes {
 public:
  template <class T>
  Bytes& Num(T v) {
    v = qToLittleEndian(v);
    b_.append(reinterpret_cast<const char*>(&v), sizeof v);
    return *this;
  }
  Bytes& U8(quint8 v) { return b_.append(char(v)), *this; }
  Bytes& U16(quint16 v) { return Num(v); }
  Bytes& U32(quint32 v) { return Num(v); }
  Bytes& F64(double d) {
    quint64 bits;
    std::memcpy(&bits, &d, sizeof d);
    return Num(bits);
  }
  Bytes& Raw(const QByteArray& a) { return b_.append(a), *this; }
  Bytes& Utf16(const QString& s) {
    for (QChar c : s) U16(c.unicode());
    return *this;
  }
  QByteArray& Data() { return b_; }
  operator QByteArray() const { return b_; }  // NOLINT

 private:
  QByteArray b_;
};

inline QByteArray Record(quint16 id, const QByteArray& body) {
  return Bytes().U16(id).U16(quint16(body.size())).Raw(body);
}

// Row, column and format of a cell record.
inline Bytes CellHead(int row, int col, int xf = 15) {
  Bytes b;
  b.U16(quint16(row)).U16(quint16(col)).U16(quint16(xf));
  return b;
}

inline QByteArray Number(int row, int col, double v, int xf = 15) {
  return Record(kRecNumber, CellHead(row, col, xf).F64(v));
}
// RK numbers: a whole number, a hundredth of one, or the top half of a double.
inline quint32 RkInt(qint32 v, bool hundredths = false) {
  return (quint32(v) << 2) | 2u | (hundredths ? 1u : 0u);
}
inline quint32 RkDouble(double d, bool hundredths = false) {
  quint64 bits;
  std::memcpy(&bits, &d, sizeof d);
  return (quint32(bits >> 32) & 0xFFFFFFFCu) | (hundredths ? 1u : 0u);
}
inline QByteArray Rk(int row, int col, quint32 rk, int xf = 15) {
  return Record(kRecRk, CellHead(row, col, xf).U32(rk));
}
inline QByteArray MulRk(int row, int firstCol, const std::vector<quint32>& rks, int xf = 15) {
  Bytes b;
  b.U16(quint16(row)).U16(quint16(firstCol));
  for (quint32 rk : rks) b.U16(quint16(xf)).U32(rk);
  b.U16(quint16(firstCol + int(rks.size()) - 1));
  return Record(kRecMulRk, b);
}
inline QByteArray LabelSst(int row, int col, quint32 index, int xf = 15) {
  return Record(kRecLabelSst, CellHead(row, col, xf).U32(index));
}
// A text of its own (XLUnicodeString, two bytes a character).
inline QByteArray Label(int row, int col, const QString& text, int xf = 15) {
  return Record(kRecLabel, CellHead(row, col, xf).U16(quint16(text.size())).U8(1).Utf16(text));
}
inline QByteArray Bool(int row, int col, bool v) {
  return Record(kRecBoolErr, CellHead(row, col).U8(v ? 1 : 0).U8(0));
}
inline QByteArray Error(int row, int col, quint8 code) {
  return Record(kRecBoolErr, CellHead(row, col).U8(code).U8(1));
}
// A formula (=1+1 as its tokens) with its cached result of eight bytes.
inline QByteArray Formula(int row, int col, const QByteArray& result, int xf = 15) {
  Bytes b = CellHead(row, col, xf);
  b.Raw(result).U16(0).U32(0);
  b.U16(5).U8(0x1E).U16(1).U8(0x1E).U16(1);  // ptgInt 1, ptgInt 1 (no ptgAdd: not read)
  return Record(kRecFormula, b);
}
inline QByteArray NumberResult(double d) { return Bytes().F64(d); }
// Results that are no number: 0 text (in a STRING record after), 1 logical,
// 2 error, 3 empty text.
inline QByteArray SpecialResult(quint8 type, quint8 value = 0) {
  return Bytes().U8(type).U8(0).U8(value).U8(0).U16(0).U16(0xFFFF);
}
inline QByteArray String(const QString& text) {
  return Record(kRecString, Bytes().U16(quint16(text.size())).U8(1).Utf16(text));
}
inline QByteArray Dimensions(quint32 rows, quint16 cols) {
  return Record(kRecDimensions, Bytes().U32(0).U32(rows).U16(0).U16(cols).U16(0));
}

// The shared texts as SST and CONTINUE records, a text that runs past a
// record's end going on in the next behind a flags byte. `narrow` writes
// texts of Latin-1 only one byte a character.
inline QByteArray SharedTexts(const QStringList& texts, bool narrow = false) {
  QByteArray out;
  Bytes cur;
  cur.U32(quint32(texts.size())).U32(quint32(texts.size()));
  quint16 id = 0x00FC;
  const auto flush = [&] {
    out += Record(id, cur);
    cur = Bytes();
    id = kRecContinue;
  };
  for (const QString& t : texts) {
    bool latin = narrow;
    for (QChar c : t) latin = latin && c.unicode() < 256;
    if (kMaxRecordBody - cur.Data().size() < 4) flush();
    cur.U16(quint16(t.size())).U8(latin ? 0 : 1);
    const int width = latin ? 1 : 2;
    for (qsizetype i = 0; i < t.size(); ++i) {
      if (kMaxRecordBody - cur.Data().size() < width) {
        flush();
        cur.U8(latin ? 0 : 1);
      }
      if (latin)
        cur.U8(quint8(t[i].unicode()));
      else
        cur.U16(t[i].unicode());
    }
  }
  flush();
  return out;
}

struct Sheet {
  QString name;
  QByteArray records;  // between the sheet's BOF and EOF
};

inline QByteArray Bof(quint16 kind) {
  return Record(0x0809, Bytes().U16(0x0600).U16(kind).U16(0x0DBB).U16(0x07CC).U32(0).U32(6));
}

// The workbook stream: the globals (`globals` after the code page, then the
// shared texts and the sheets' entries), then each sheet.
inline QByteArray Stream(const std::vector<Sheet>& sheets, const QStringList& shared = {},
                         const QByteArray& globals = {}) {
  QByteArray head = Bof(0x0005) + Record(0x0042, Bytes().U16(1200)) + globals;
  if (!shared.isEmpty()) head += SharedTexts(shared, true);
  const auto entry = [](quint32 at, const QString& name) {
    return Record(0x0085, Bytes().U32(at).U8(0).U8(0).U8(quint8(name.size())).U8(1).Utf16(name));
  };
  qsizetype entries = 0;
  for (const Sheet& s : sheets) entries += entry(0, s.name).size();
  const QByteArray eof = Record(0x000A, {});
  quint32 at = quint32(head.size() + entries + eof.size());
  QByteArray body;
  for (const Sheet& s : sheets) {
    head += entry(at, s.name);
    const QByteArray sheet = Bof(0x0010) + s.records + eof;
    body += sheet;
    at += quint32(sheet.size());
  }
  return head + eof + body;
}

// A compound file holding `stream` under `name`: sectors of 512 bytes, or
// 4096 for streams past a few megabytes; no small-sector table (the stream
// is padded to 4096 bytes when shorter).
inline QByteArray CompoundFile(QByteArray stream,
                               const QString& name = QStringLiteral("Workbook")) {
  if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
  const bool big = stream.size() > (6 << 20);
  const quint32 sector = big ? 4096 : 512, per = sector / 4;
  const quint32 data = quint32((stream.size() + sector - 1) / sector);
  const quint32 fats = (data + 1 + per - 2) / (per - 1);
  Bytes h;
  h.Raw(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)).Raw(QByteArray(16, '\0'));
  h.U16(0x3E).U16(big ? 4 : 3).U16(0xFFFE).U16(big ? 12 : 9).U16(6).Raw(QByteArray(6, '\0'));
  h.U32(big ? 1 : 0).U32(fats).U32(fats).U32(0).U32(4096).U32(0xFFFFFFFE).U32(0);
  h.U32(0xFFFFFFFE).U32(0);
  for (quint32 i = 0; i < 109; ++i) h.U32(i < fats ? i : 0xFFFFFFFF);
  h.Data().append(QByteArray(sector - h.Data().size(), '\0'));
  Bytes fat;
  for (quint32 i = 0; i < fats; ++i) fat.U32(0xFFFFFFFD);
  fat.U32(0xFFFFFFFE);  // the directory
  for (quint32 i = 0; i < data; ++i) fat.U32(i + 1 < data ? fats + 2 + i : 0xFFFFFFFE);
  while (quint32(fat.Data().size()) < fats * sector) fat.U32(0xFFFFFFFF);
  const auto dirEntry = [](const QString& n, quint8 type, quint32 child, quint32 start,
                           quint32 size) {
    Bytes e;
    e.Utf16(n).U16(0);
    e.Data().append(QByteArray(64 - e.Data().size(), '\0'));
    e.U16(quint16((n.size() + 1) * 2)).U8(type).U8(1);
    e.U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(child);
    e.Data().append(QByteArray(16 + 4 + 16, '\0'));
    e.U32(start).U32(size).U32(0);
    return QByteArray(e);
  };
  Bytes dir;
  dir.Raw(dirEntry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0));
  dir.Raw(dirEntry(name, 2, 0xFFFFFFFF, fats + 1, quint32(stream.size())));
  while (quint32(dir.Data().size()) < sector) {
    QByteArray empty(128, '\0');
    std::memset(empty.data() + 0x44, 0xFF, 12);
    dir.Raw(empty);
  }
  stream.append(QByteArray(qsizetype(data) * sector - stream.size(), '\0'));
  return QByteArray(h) + QByteArray(fat) + QByteArray(dir) + stream;
}

// A whole .xls file.
inline QByteArray File(const std::vector<Sheet>& sheets, const QStringList& shared = {},
                       const QByteArray& globals = {}) {
  return CompoundFile(Stream(sheets, shared, globals));
}

// The workbook as a spreadsheet program saves it as .xls: texts shared,
// whole numbers as RK where they fit, logical values and errors as such.
inline QByteArray FromWorkbook(const platform::Workbook& book) {
  using platform::CellType;
  using platform::Worksheet;
  QStringList shared;
  QHash<QString, quint32> index;
  std::vector<Sheet> sheets;
  static const QHash<QString, quint8> errors{{"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F},
                                             {"#REF!", 0x17},  {"#NAME?", 0x1D},  {"#NUM!", 0x24},
                                             {"#N/A", 0x2A}};
  for (int i = 1; i <= book.Count(); ++i) {
    const Worksheet* ws = book.Sheet(i);
    Sheet out{ws->Name(), {}};
    for (const auto& [key, cell] : ws->CellMap()) {
      const int r = Worksheet::RowOfKey(key) - 1, c = Worksheet::ColumnOfKey(key) - 1;
      const platform::CellValue& v = cell.value;
      switch (v.Type()) {
        case CellType::Text: {
          auto it = index.find(v.TextValue());
          if (it == index.end()) {
            it = index.insert(v.TextValue(), quint32(shared.size()));
            shared.append(v.TextValue());
          }
          out.records += LabelSst(r, c, *it);
          break;
        }
        case CellType::Integer:
          if (v.IntegerValue() >= -(1 << 29) && v.IntegerValue() < (1 << 29))
            out.records += Rk(r, c, RkInt(qint32(v.IntegerValue())));
          else
            out.records += Number(r, c, double(v.IntegerValue()));
          break;
        case CellType::Number:
          out.records += Number(r, c, v.NumberValue());
          break;
        case CellType::Logical:
          out.records += Bool(r, c, v.LogicalValue());
          break;
        case CellType::Error:
          out.records += Error(r, c, errors.value(v.TextValue(), 0x2A));
          break;
        default:
          break;
      }
    }
    sheets.push_back(out);
  }
  return File(sheets, shared);
}

}  // namespace xlsfile
