// Sheets read one at a time for their values: the same values, bounds and
// refusals as the whole workbook loaded, one sheet's cells held at once.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "support/HonestWorkbooks.h"

using namespace platform;

namespace {

const QByteArray kStrings =
    "<sst><si><t>甲</t></si><si><t></t></si><si><r><t>乙</t></r><r><t>丙</t></r></si>"
    "<si><t>丁</t></si></sst>";

// A package of sheets named S1, S2, ..., each of its own part.
QByteArray Book(const std::vector<QByteArray>& sheets, const QByteArray& strings = kStrings) {
  QByteArray wb = "<workbook><sheets>", rels = "<Relationships>";
  std::vector<std::pair<QByteArray, QByteArray>> parts;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const QByteArray n = QByteArray::number(qsizetype(i) + 1);
    wb += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet" +
            n + ".xml\"/>";
    parts.push_back(
        {"xl/worksheets/sheet" + n + ".xml", "<worksheet>" + sheets[i] + "</worksheet>"});
  }
  parts.push_back({"xl/workbook.xml", wb + "</sheets></workbook>"});
  parts.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
  if (!strings.isEmpty()) parts.push_back({"xl/sharedStrings.xml", strings});
  return zu::test::ZippedParts(parts);
}

QString Written(const QTemporaryDir& dir, const QByteArray& data) {
  const QString path = dir.filePath(QStringLiteral("book.xlsx"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(data);
  return path;
}

// Every sheet asked for in turn, then the rest: the first message.
QString ReadEach(WorkbookSheets& sheets) {
  QString why;
  for (const QString& name : sheets.SheetNames())
    if (!sheets.Values(name, &why) && !why.isEmpty()) return why;
  return sheets.ReadRest(&why) ? QString() : why;
}

}  // namespace

// Shared, own and inline texts, an empty shared text, numbers, logical
// values, errors, an empty cell, a cell given twice, cells out of order,
// a merged area over values, rows past 65536, a sheet holding only a merge.
TEST(SheetValues, EachSheetHoldsTheValuesTheLoadedSheetHas) {
  const QByteArray first =
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>9</v></c><c r=\"E1\"/>"
      "<c r=\"F1\" t=\"inlineStr\"><is><t>戊</t></is></c><c r=\"G1\" t=\"str\"><v>己</v></c></row>"
      "<row r=\"3\"><c r=\"B3\"><v>12</v></c><c r=\"A3\"><v>-0.5</v></c>"
      "<c r=\"C3\" t=\"b\"><v>1</v></c><c r=\"D3\" t=\"b\"><v>0</v></c>"
      "<c r=\"E3\" t=\"e\"><v>#N/A</v></c><c r=\"B3\" t=\"s\"><v>3</v></c></row>"
      "<row r=\"5\"><c r=\"A5\"><v>1</v></c><c r=\"B5\"><v>2</v></c><c r=\"A6\"><v>3</v></c>"
      "</row><row r=\"70000\"><c r=\"C70000\" t=\"s\"><v>3</v></c></row></sheetData>"
      "<mergeCells><mergeCell ref=\"A5:B6\"/></mergeCells>";
  const QByteArray second = "<sheetData/><mergeCells><mergeCell ref=\"A1:B2\"/></mergeCells>";
  const QByteArray third = "<sheetData/>";
  QTemporaryDir dir;
  const QString path = Written(dir, Book({first, second, third}));
  QString err;
  const auto book = LoadWorkbook(path, &err);
  ASSERT_TRUE(book) << err.toStdString();
  const auto sheets = OpenWorkbookSheets(path, &err);
  ASSERT_TRUE(sheets) << err.toStdString();
  ASSERT_EQ(sheets->SheetNames(), book->SheetNames());
  for (const QString& name : book->SheetNames()) {
    SCOPED_TRACE(name.toStdString());
    const Worksheet& want = *book->Sheet(name);
    const auto got = sheets->Values(name, &err);
    ASSERT_TRUE(got) << err.toStdString();
    EXPECT_EQ(got->IsEmpty(), want.IsEmpty());
    EXPECT_EQ(got->ValueArea(), want.ValueArea());
    EXPECT_EQ(got->Count(), qint64(want.CellMap().size()));
    for (int r : {1, 2, 3, 4, 5, 6, 69999, 70000, 70001})
      for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(got->ValueAt(r, c), want.ValueAt(r, c)) << r << "," << c;
  }
  EXPECT_EQ(book->Sheet(QStringLiteral("S1"))->ValueAt(3, 2), CellValue(QStringLiteral("丁")));
  EXPECT_FALSE(sheets->Values(QStringLiteral("S9"), &err));
  EXPECT_TRUE(err.isEmpty());
  // A sheet is read once.
  EXPECT_FALSE(sheets->Values(QStringLiteral("S1"), &err));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_TRUE(sheets->ReadRest(&err)) << err.toStdString();
}

// What a load refuses is refused with its message when the sheets are read
// one by one, the sheets nobody asks for read at the end.
TEST(SheetValues, AFileALoadRefusesIsRefusedAlike) {
  QByteArray many = "<sheetData><row r=\"1\">";
  for (int c = 1; c <= 30; ++c) many += "<c r=\"" + CellAddress(1, c).toUtf8() + "\"><v>1</v></c>";
  many += "</row></sheetData>";
  QByteArray tall = "<sheetData>";
  for (int r = 1; r <= 20000; ++r)
    tall += "<row r=\"" + QByteArray::number(r) + "\" ht=\"20\" customHeight=\"1\"/>";
  tall += "</sheetData>";
  WorkbookReadLimits fewCells;
  fewCells.maxCells = 40;
  WorkbookReadLimits smallBudget;
  smallBudget.budget = 1 << 20;
  smallBudget.shares[size_t(ReadLimit::Layout)] = 256 << 10;
  struct Case {
    const char* what;
    std::vector<QByteArray> sheets;
    WorkbookReadLimits limits;
  } cases[] = {
      {"too many cells over two sheets", {many, many}, fewCells},
      {"a damaged sheet after a good one", {many, "<sheetData><row><c>"}, {}},
      {"layout past its share", {many, tall}, smallBudget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = Written(dir, Book(c.sheets));
    QString loaded, each;
    ASSERT_FALSE(LoadWorkbook(path, &loaded, c.limits));
    ASSERT_FALSE(loaded.isEmpty());
    const auto sheets = OpenWorkbookSheets(path, &each, c.limits);
    ASSERT_TRUE(sheets) << each.toStdString();
    // The last sheet asked for first: the refusal is the same.
    sheets->Values(sheets->SheetNames().last(), &each);
    if (each.isEmpty()) each = ReadEach(*sheets);
    EXPECT_EQ(each, loaded);
  }
  QTemporaryDir dir;
  QString err;
  EXPECT_FALSE(OpenWorkbookSheets(Written(dir, "no workbook"), &err));
  EXPECT_EQ(err, QStringLiteral("这个文件不是工作簿"));
}

// A load holds every sheet's cells; reading the sheets one by one holds
// the cells of one.
TEST(SheetValues, OneSheetIsHeldAtOnce) {
  QByteArray rows = "<sheetData>";
  for (int r = 1; r <= 50; ++r)
    rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
            "\" t=\"s\"><v>0</v></c><c r=\"B" + QByteArray::number(r) + "\"><v>1</v></c></row>";
  rows += "</sheetData>";
  QTemporaryDir dir;
  const QString path = Written(dir, Book({rows, rows, rows}));
  const qint64 before = ReadCellsHeld();
  ResetPeakReadCellsHeld();
  {
    const auto book = LoadWorkbook(path);
    ASSERT_TRUE(book);
    EXPECT_EQ(ReadCellsHeld() - before, 300);
  }
  EXPECT_EQ(ReadCellsHeld(), before);
  EXPECT_EQ(PeakReadCellsHeld() - before, 300);
  ResetPeakReadCellsHeld();
  const auto sheets = OpenWorkbookSheets(path);
  ASSERT_TRUE(sheets);
  EXPECT_EQ(ReadEach(*sheets), QString());
  EXPECT_EQ(ReadCellsHeld(), before);
  EXPECT_EQ(PeakReadCellsHeld() - before, 100);
}

// The sheets are read from the file opened, which another one saved over
// its name does not change; a file written over in place reads as damaged.
TEST(SheetValues, SheetsAreReadFromTheFileOpened) {
  const QByteArray sheet =
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>";
  QTemporaryDir dir;
  const QString path = Written(dir, Book({sheet, sheet}));
  QString err;
  {
    const auto sheets = OpenWorkbookSheets(path, &err);
    ASSERT_TRUE(sheets) << err.toStdString();
    const QString other = dir.filePath(QStringLiteral("other.xlsx"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Book({sheet}, "<sst><si><t>戊</t></si></sst>"));
    f.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    for (const QString& name : {QStringLiteral("S1"), QStringLiteral("S2")}) {
      const auto values = sheets->Values(name, &err);
      ASSERT_TRUE(values) << err.toStdString();
      EXPECT_EQ(values->ValueAt(1, 1), CellValue(QStringLiteral("甲")));
    }
  }
  const QString first = Written(dir, Book({sheet, sheet}));
  const auto sheets = OpenWorkbookSheets(first, &err);
  ASSERT_TRUE(sheets) << err.toStdString();
  QFile f(first);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.write(QByteArray(f.size() / 2, 'x'));
  f.close();
  EXPECT_FALSE(sheets->Values(QStringLiteral("S1"), &err));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_FALSE(sheets->ReadRest(&err));
  EXPECT_FALSE(err.isEmpty());
}

namespace {

// The cells handed on, as "row,column:type:text" lines.
struct Listed : SheetCells {
  QStringList lines;
  void Cell(int row, int column, const CellValue& v) override {
    lines << QStringLiteral("%1,%2:%3:%4").arg(row).arg(column).arg(int(v.Type())).arg(v.ToText());
  }
};

}  // namespace

// A sheet's cells handed on as read are those its held values give, at
// the same cost and with the same refusals: in order, or held and handed
// on when out of order, given twice or merged; none held when in order.
TEST(SheetValues, CellsHandedOnAreTheHeldOnes) {
  const QByteArray plain =
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"E1\"/><c r=\"F1\" t=\"inlineStr\"><is><t>戊</t></is>"
      "</c></row><row r=\"3\"><c r=\"A3\"><v>-0.5</v></c><c r=\"C3\" t=\"b\"><v>1</v></c>"
      "<c r=\"E3\" t=\"e\"><v>#N/A</v></c></row><row r=\"70000\"><c r=\"C70000\" t=\"s\">"
      "<v>3</v></c></row></sheetData>";
  const QByteArray twice =
      "<sheetData><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\"><v>1</v></c></row>"
      "<row r=\"1\"><c r=\"A1\"><v>7</v></c></row><row r=\"2\"><c r=\"B2\" t=\"s\"><v>3</v></c>"
      "</row></sheetData>";
  const QByteArray mergedAfter =
      plain.chopped(0) + "<mergeCells><mergeCell ref=\"A1:C3\"/></mergeCells>";
  const QByteArray mergedBefore = "<mergeCells><mergeCell ref=\"B1:C1\"/></mergeCells>" + plain;
  QByteArray many = "<sheetData><row r=\"1\">";
  for (int c = 1; c <= 30; ++c) many += "<c r=\"" + CellAddress(1, c).toUtf8() + "\"><v>1</v></c>";
  many += "</row></sheetData>";
  WorkbookReadLimits fewCells;
  fewCells.maxCells = 40;
  struct Case {
    const char* what;
    std::vector<QByteArray> sheets;
    WorkbookReadLimits limits;
    bool held;  // the cells of one sheet are held
  } cases[] = {
      {"in order", {plain, plain}, {}, false},
      {"out of order and given twice", {twice, plain}, {}, true},
      {"merged after the cells", {mergedAfter}, {}, true},
      {"merged before the cells", {mergedBefore}, {}, true},
      {"too many cells over two sheets", {many, many}, fewCells, false},
      {"a damaged sheet after a good one", {plain, "<sheetData><row><c>"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = Written(dir, Book(c.sheets));
    QStringList heldLines, handedLines;
    QString heldWhy, handedWhy;
    WorkbookReadCost heldCost, handedCost;
    {
      WorkbookReadLimits limits = c.limits;
      limits.cost = &heldCost;
      const auto sheets = OpenWorkbookSheets(path, &heldWhy, limits);
      ASSERT_TRUE(sheets);
      for (const QString& name : sheets->SheetNames()) {
        const auto values = sheets->Values(name, &heldWhy);
        if (!values) break;
        Listed l;
        values->ForEach(l);
        heldLines << l.lines;
      }
    }
    {
      WorkbookReadLimits limits = c.limits;
      limits.cost = &handedCost;
      const auto sheets = OpenWorkbookSheets(path, &handedWhy, limits);
      ASSERT_TRUE(sheets);
      const qint64 before = ReadCellsHeld();
      ResetPeakReadCellsHeld();
      for (const QString& name : sheets->SheetNames()) {
        Listed l;
        if (!sheets->Cells(name, l, &handedWhy)) break;
        handedLines << l.lines;
      }
      EXPECT_EQ(PeakReadCellsHeld() > before, c.held);
    }
    EXPECT_EQ(handedLines, heldLines);
    EXPECT_EQ(handedWhy, heldWhy);
    EXPECT_EQ(handedCost.charged, heldCost.charged);
    EXPECT_EQ(handedCost.spent, heldCost.spent);
  }
}

// A cell's type is its own whatever the elements inside it carry: texts
// whose text elements have attributes read as their texts, and a text
// element's attribute never passes for the cell's type.
TEST(SheetValues, TextElementsWithAttributesKeepTheCellsType) {
  const QByteArray sheet =
      "<sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> 甲 </t></is></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t xml:space=\"preserve\">乙</t></r>"
      "<r><t>丙</t></r></is></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><t s=\"1\">戊</t></is></c>"
      "<c r=\"D1\" t=\"s\"><v>0</v></c></row></sheetData>";
  QTemporaryDir dir;
  const QString path =
      Written(dir, Book({sheet}, "<sst><si><t xml:space=\"preserve\"> 丁</t></si></sst>"));
  const QString want[] = {QStringLiteral(" 甲 "), QStringLiteral("乙丙"), QStringLiteral("戊"),
                          QStringLiteral(" 丁")};
  QString err;
  const auto book = LoadWorkbook(path, &err);
  ASSERT_TRUE(book) << err.toStdString();
  const auto sheets = OpenWorkbookSheets(path, &err);
  ASSERT_TRUE(sheets) << err.toStdString();
  const auto values = sheets->Values(QStringLiteral("S1"), &err);
  ASSERT_TRUE(values) << err.toStdString();
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(book->Sheet(1)->ValueAt(1, c), CellValue(want[c - 1])) << c;
    EXPECT_EQ(values->ValueAt(1, c), CellValue(want[c - 1])) << c;
  }
}
