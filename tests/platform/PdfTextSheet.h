#pragma once
// A sheet of every character of GB 2312, thirty to a row, and rows of
// Latin letters, digits and punctuation among them, for the tests of the
// text that PDFs of print-outs hold.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include "platform/Workbook.h"

namespace zu::test {

// The 6 763 characters of GB 2312 (code rows 16 to 87), in code order.
inline QString Gb2312Characters() {
  QStringDecoder gb("GB18030");
  QByteArray codes;
  for (int row = 0xB0; row <= 0xF7; ++row)
    for (int cell = 0xA1; cell <= 0xFE; ++cell) {
      if (row == 0xD7 && cell > 0xF9) continue;  // row 55 ends at its 89th
      codes += char(row);
      codes += char(cell);
    }
  return gb.decode(codes);
}

// Fonts the print-outs draw in: the CJK faces the Windows names stand for,
// and Latin ones fontconfig finds a stand-in for.
struct PdfTextFont {
  const char* name;
  bool bold, italic;
  double size;
};
inline constexpr PdfTextFont kPdfTextFonts[] = {
    {"宋体", false, false, 11},        {"黑体", true, false, 12},
    {"楷体_GB2312", false, false, 11}, {"仿宋_GB2312", true, true, 10},
    {"Arial", false, false, 11},       {"Times New Roman", true, false, 16},
};

// A text and the font it is drawn in.
struct PdfTextRow {
  QString text;
  PdfTextFont font;
};

// The sheet's rows, top to bottom: the characters of GB 2312 in a sans
// and a serif face, then texts that mix Latin, digits and punctuation with
// CJK in every font.
inline QList<PdfTextRow> PdfTextRows() {
  const QString all = Gb2312Characters();
  QList<PdfTextRow> rows;
  for (const PdfTextFont& font : {kPdfTextFonts[0], kPdfTextFonts[3]})
    for (qsizetype i = 0; i < all.size(); i += 30) rows.append({all.mid(i, 30), font});
  for (const PdfTextFont& font : kPdfTextFonts)
    for (const char* mixed :
         {"Grade 7 Term 2 timetable 2026", "Lab 101", "0.45 -C 40 --seed 1", "第1节 2026级1班",
          "测试学校Grade 7 Term 2 timetable 2026", "青石镇中心学校 (初一1班) 09:30-10:15",
          "a-b_c.d,e;f:g!h?i'j\"k/l\\m|n#o$p%q&r*s+t=u<v>w@x[y]z{0}1~2^3`4",
          "星期一，第3节：数学；（实验）《课表》“A”、‘B’……—·！？【注】"})
      rows.append({QString::fromUtf8(mixed), font});
  return rows;
}

// Column A holds the rows, wide enough for thirty characters.
inline void FillPdfTextSheet(platform::Worksheet* ws) {
  const QList<PdfTextRow> rows = PdfTextRows();
  ws->Columns(1).SetColumnWidth(70);
  for (int r = 0; r < rows.size(); ++r) {
    platform::Range cell = ws->Cells(r + 1, 1);
    cell.SetValue(rows[r].text);
    cell.Font().SetName(QString::fromUtf8(rows[r].font.name));
    cell.Font().SetBold(rows[r].font.bold);
    cell.Font().SetItalic(rows[r].font.italic);
    cell.Font().SetSize(rows[r].font.size);
  }
}

}  // namespace zu::test
