// One allowance for everything a read keeps and unpacks: small crafted
// workbooks, read with a small allowance, are refused as too large, not
// read nor called damaged; what no workbook holds is not kept.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <vector>

#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "platform/XlsReader.h"
#include "platform/XlsValues.h"
#include "support/HonestWorkbooks.h"
#include "support/Utf8.h"

using namespace platform;

namespace {

QByteArray Repeat(const QByteArray& unit, int n) {
  QByteArray out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

// A deflated package of one sheet part that `sheets` sheets all name.
QByteArray Package(const QByteArray& sheet, int sheets = 1, const QByteArray& styles = {}) {
  QByteArray wb = "<workbook><sheets>", rels = "<Relationships>";
  for (int i = 1; i <= sheets; ++i) {
    const QByteArray n = QByteArray::number(i);
    wb += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  }
  wb += "</sheets></workbook>";
  rels += "</Relationships>";
  std::vector<std::pair<QByteArray, QByteArray>> parts = {
      {"xl/workbook.xml", wb},
      {"xl/_rels/workbook.xml.rels", rels},
      {"xl/worksheets/sheet1.xml", "<worksheet>" + sheet + "</worksheet>"}};
  if (!styles.isEmpty()) parts.push_back({"xl/styles.xml", styles});
  return zu::test::ZippedParts(parts);
}

const QByteArray kStyle =
    "<styleSheet><cellXfs><xf/><xf fontId=\"0\"><alignment horizontal=\"center\"/></xf>"
    "</cellXfs></styleSheet>";

// An allowance of 2 MB.
WorkbookReadLimits Small() {
  WorkbookReadLimits l;
  l.budget = 2 << 20;
  return l;
}

}  // namespace

// Each kept structure is charged: column runs (with their format), row
// heights, merged areas looked up against those there, the texts of cells
// that share one string, the attributes of a tag, and the bytes unpacked;
// a read that runs out inside a tag is too large, not damaged.
TEST(WorkbookBudget, EveryStructureKeptIsCharged) {
  QByteArray cols = "<cols>";
  for (int i = 1; i <= 3000; ++i)
    cols += "<col min=\"" + QByteArray::number(i) + "\" max=\"" + QByteArray::number(i) +
            "\" style=\"1\"/>";
  cols += "</cols><sheetData/>";
  QByteArray heights = "<sheetData>";
  for (int i = 1; i <= 20000; ++i)
    heights += "<row r=\"" + QByteArray::number(i) + "\" ht=\"20\" customHeight=\"1\"/>";
  heights += "</sheetData>";
  // Small areas first, then copies of one tall area over them.
  QByteArray merges = "<sheetData/><mergeCells>";
  for (int i = 0; i < 2000; ++i)
    merges += "<mergeCell ref=\"" + CellAddress(2 * (i / 50) + 1, 2 * (i % 50) + 4).toUtf8() + ":" +
              CellAddress(2 * (i / 50) + 2, 2 * (i % 50) + 5).toUtf8() + "\"/>";
  merges += Repeat("<mergeCell ref=\"C1:C100000\"/>", 300) + "</mergeCells>";
  const QByteArray longTag = "<sheetData><row><c r=\"A1\" x=\"" + Repeat("a", 3 << 20) +
                             "\"><v>1</v></c></row></sheetData>";
  // 1 MB of attributes in one tag: each held while the tag is read.
  const QByteArray manyAttributes = "<sheetData><row><c r=\"A1\"" + Repeat(" a=\"\"", 200'000) +
                                    "><v>1</v></c></row></sheetData>";
  const struct {
    const char* what;
    QByteArray data;
  } cases[] = {
      {"column formats", Package(cols, 4, kStyle)},
      {"row heights", Package(heights, 2)},
      {"overlapping merges", Package(merges)},
      {"a tag past the allowance", Package(longTag)},
      {"a tag of many attributes", Package(manyAttributes)},
  };
  for (const auto& c : cases) {
    ASSERT_LT(c.data.size(), 64 << 10) << c.what;
    QString err;
    EXPECT_FALSE(LoadWorkbookData(c.data, &err, Small())) << c.what;
    EXPECT_TRUE(err.startsWith(Q("文件过大"))) << c.what << " " << err.toStdString();
    // Within the usual allowance each of them reads.
    EXPECT_TRUE(LoadWorkbookData(c.data, &err)) << c.what << " " << err.toStdString();
  }
}

// A workbook as the programs write them reads within the small allowance.
TEST(WorkbookBudget, AnOrdinaryWorkbookReads) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  for (int r = 1; r <= 300; ++r)
    for (int c = 1; c <= 10; ++c) ws->Cells(r, c).SetValue(QStringLiteral("初一%1班").arg(r));
  ws->Range(Q("A1:J1")).Merge();
  ws->Range(Q("A2:J300")).Borders().SetLineStyle(1);
  for (int c = 1; c <= 10; ++c) ws->SetColumnWidth(c, 12);
  QTemporaryFile f;
  ASSERT_TRUE(f.open());
  ASSERT_TRUE(wb.SaveAs(f.fileName() + Q(".xlsx")));
  QString err;
  const auto back = LoadWorkbook(f.fileName() + Q(".xlsx"), &err, Small());
  QFile::remove(f.fileName() + Q(".xlsx"));
  ASSERT_TRUE(back) << err.toStdString();
  EXPECT_EQ(back->ActiveSheet()->ValueAt(300, 10).ToText(), Q("初一300班"));
}

// What no workbook holds is not kept: a number format longer than any, a
// font name longer than any, a number of a thousand digits.
TEST(WorkbookBudget, WhatNoWorkbookHoldsIsNotKept) {
  const QByteArray styles = "<styleSheet><numFmts><numFmt numFmtId=\"200\" formatCode=\"" +
                            Repeat("0", 300) +
                            "\"/><numFmt numFmtId=\"201\" formatCode=\"0.0\"/>"
                            "</numFmts><fonts><font><name val=\"" +
                            Repeat("x", 40) +
                            "\"/></font><font><name val=\"黑体\"/></font></fonts><cellXfs>"
                            "<xf numFmtId=\"200\"/><xf numFmtId=\"201\" fontId=\"1\"/></cellXfs>"
                            "</styleSheet>";
  const QByteArray sheet = "<sheetData><row><c s=\"0\"><v>1" + Repeat("0", 1000) +
                           "</v></c><c s=\"1\"><v>2.5</v></c></row></sheetData>";
  QString err;
  const auto book = LoadWorkbookData(Package(sheet, 1, styles), &err);
  ASSERT_TRUE(book) << err.toStdString();
  const Worksheet* ws = book->Sheet(1);
  EXPECT_TRUE(ws->ValueAt(1, 1).IsEmpty());
  EXPECT_EQ(ws->EffectiveFormat(1, 1).numberFormat, Q("General"));
  EXPECT_EQ(ws->EffectiveFormat(1, 1).font.name, Q("宋体"));
  EXPECT_EQ(ws->ValueAt(1, 2), CellValue(2.5));
  EXPECT_EQ(ws->EffectiveFormat(1, 2).numberFormat, Q("0.0"));
  EXPECT_EQ(ws->EffectiveFormat(1, 2).font.name, Q("黑体"));
}

// The values of an old binary workbook are charged as those of a package.
TEST(WorkbookBudget, ValuesOfABinaryWorkbookAreCharged) {
  QByteArray stream(kXlsValuesMagic);
  const auto u32 = [&](quint32 v) {
    const quint32 le = qToLittleEndian(v);
    stream.append(reinterpret_cast<const char*>(&le), 4);
  };
  const QByteArray name = "S1", text = Repeat("课", 1000);
  stream += 'S';
  u32(quint32(name.size()));
  stream += name;
  for (quint32 r = 0; r < 2000; ++r) {
    stream += 'T';
    u32(r);
    stream.append("\0\0", 2);
    u32(quint32(text.size()));
    stream += text;
  }
  stream += 'Z';
  QString err;
  EXPECT_FALSE(WorkbookFromXlsValues(stream, &err, Small(), 20000));
  EXPECT_TRUE(err.startsWith(Q("文件过大"))) << err.toStdString();
  EXPECT_TRUE(WorkbookFromXlsValues(stream, &err, WorkbookReadLimits{}, 20000))
      << err.toStdString();
}
