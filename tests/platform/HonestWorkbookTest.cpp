// Workbooks as schools keep them read in full, whatever they pack into a
// byte: what they cost, grown to the readers' bounds, fits the allowance.
#include <gtest/gtest.h>

#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "support/HonestWorkbooks.h"
#include "support/Utf8.h"

using namespace platform;
using zu::test::HonestKind;

TEST(HonestWorkbook, ReadInFullAndFitTheAllowanceAtTheBounds) {
  constexpr qint64 kCells = 20'000;
  for (const auto& h : zu::test::HonestWorkbooks()) {
    SCOPED_TRACE(h.name);
    qint64 held = 0;
    const QByteArray data = zu::test::MakeHonestWorkbook(h.kind, kCells, &held);
    WorkbookReadCost cost;
    WorkbookReadLimits limits;
    limits.cost = &cost;
    QString err;
    const auto book = LoadWorkbookData(data, &err, limits);
    ASSERT_TRUE(book) << err.toStdString();
    qint64 read = 0;
    for (int i = 1; i <= book->Count(); ++i) read += qint64(book->Sheet(i)->CellMap().size());
    EXPECT_EQ(read, held);
    const Worksheet* ws = book->Sheet(1);
    for (const auto& [r, c] : {std::pair{1, 1}, {2, 2}, {3, 3}, {5, 4}, {12, 5}, {40, 7}})
      EXPECT_EQ(ws->ValueAt(r, c).ToText(), zu::test::HonestCellText(h.kind, kCells, r, c))
          << r << "," << c;
    // Grown to the bound of cells, each structure within its share and all
    // within the allowance.
    const double scale = double(limits.maxCells) / double(held);
    EXPECT_LE(double(cost.charged) * scale, double(limits.budget));
    for (int k = 0; k < kReadLimitCount; ++k)
      EXPECT_LE(double(cost.spent[size_t(k)]) * scale, double(limits.shares[size_t(k)]))
          << ReadLimitReached(ReadLimit(k)).toStdString();
  }
}

namespace {

// A package of the workbook part and one sheet part (the styles part too,
// when given).
std::vector<std::pair<QByteArray, QByteArray>> HonestTestParts(const QByteArray& workbook,
                                                               const QByteArray& sheet,
                                                               const QByteArray& styles = {},
                                                               const QByteArray& strings = {}) {
  const QByteArray rels =
      "<Relationships><Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/></Relationships>";
  std::vector<std::pair<QByteArray, QByteArray>> parts = {
      {"xl/workbook.xml", workbook},
      {"xl/_rels/workbook.xml.rels", rels},
      {"xl/worksheets/sheet1.xml", "<worksheet>" + sheet + "</worksheet>"}};
  if (!styles.isEmpty()) parts.push_back({"xl/styles.xml", styles});
  if (!strings.isEmpty()) parts.push_back({"xl/sharedStrings.xml", strings});
  return parts;
}

QByteArray HonestTestPackage(const QByteArray& workbook, const QByteArray& sheet,
                             const QByteArray& styles = {}, const QByteArray& strings = {}) {
  return zu::test::ZippedParts(HonestTestParts(workbook, sheet, styles, strings));
}

QByteArray HonestRepeat(const QByteArray& unit, int n) {
  QByteArray out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

const QByteArray kOneSheetBook =
    "<workbook><sheets><sheet name=\"S1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

}  // namespace

// A read stops where a structure has spent its share, and says which: each
// crafted file blows one structure up, read with that share small.
TEST(HonestWorkbook, ARefusalNamesTheLimitReached) {
  QByteArray cells = "<sheetData>";
  for (int r = 1; r <= 2000; ++r) cells += "<row><c><v>1</v></c><c><v>2</v></c></row>";
  cells += "</sheetData>";
  const QByteArray texts =
      "<sst>" + HonestRepeat("<si><t>学生姓名一二三四五六七八九十</t></si>", 5000) + "</sst>";
  QByteArray fonts = "<styleSheet><fonts>" +
                     HonestRepeat("<font><b/><sz val=\"12\"/><name val=\"黑体\"/></font>", 10000) +
                     "</fonts></styleSheet>";
  QByteArray heights = "<sheetData>";
  for (int r = 1; r <= 10000; ++r)
    heights += "<row r=\"" + QByteArray::number(r) + "\" ht=\"20\" customHeight=\"1\"/>";
  heights += "</sheetData>";
  QByteArray merges = "<sheetData/><mergeCells>";
  for (int i = 0; i < 6000; ++i)
    merges += "<mergeCell ref=\"" + CellAddress(2 * i + 1, 1).toUtf8() + ":" +
              CellAddress(2 * i + 2, 2).toUtf8() + "\"/>";
  merges += "</mergeCells>";
  const QByteArray titles =
      "<workbook><sheets><sheet name=\"S1\" sheetId=\"1\" r:id=\"rId1\"/>"
      "</sheets><definedNames>" +
      HonestRepeat(
          "<definedName name=\"_xlnm.Print_Titles\" "
          "localSheetId=\"0\">S1!$1:$2" +
              HonestRepeat(",S1!$1:$2", 200) + "</definedName>",
          40) +
      "</definedNames></workbook>";
  QByteArray sheets = "<workbook><sheets>";
  for (int i = 1; i <= 600; ++i)
    sheets += "<sheet name=\"第" + QByteArray::number(i) + "页\" sheetId=\"" +
              QByteArray::number(i) + "\" r:id=\"rId1\"/>";
  sheets += "</sheets></workbook>";
  const QByteArray empty = "<sheetData/>" + HonestRepeat("<x/>", 300'000);
  const struct {
    ReadLimit limit;
    QByteArray data;
  } cases[] = {
      {ReadLimit::Content, HonestTestPackage(kOneSheetBook, empty)},
      {ReadLimit::Cells, HonestTestPackage(kOneSheetBook, cells)},
      {ReadLimit::Texts, HonestTestPackage(kOneSheetBook, "<sheetData/>", {}, texts)},
      {ReadLimit::Styles, HonestTestPackage(kOneSheetBook, "<sheetData/>", fonts)},
      {ReadLimit::Layout, HonestTestPackage(kOneSheetBook, heights)},
      {ReadLimit::Merges, HonestTestPackage(kOneSheetBook, merges)},
      {ReadLimit::Names, HonestTestPackage(titles, "<sheetData/>")},
      {ReadLimit::Sheets, HonestTestPackage(sheets, "<sheetData/>")},
  };
  for (const auto& c : cases) {
    const QString named = ReadLimitReached(c.limit);
    SCOPED_TRACE(named.toStdString());
    ASSERT_LT(c.data.size(), 256 << 10);
    QString err;
    ASSERT_TRUE(LoadWorkbookData(c.data, &err)) << err.toStdString();
    WorkbookReadCost cost;
    WorkbookReadLimits limits;
    limits.cost = &cost;
    limits.shares[size_t(c.limit)] = 256 << 10;
    EXPECT_FALSE(LoadWorkbookData(c.data, &err, limits));
    EXPECT_EQ(err, named);
    ASSERT_TRUE(cost.reached);
    EXPECT_EQ(int(*cost.reached), int(c.limit));
    // It stopped near the share: within what one piece of the part costs.
    EXPECT_LE(cost.spent[size_t(c.limit)], limits.shares[size_t(c.limit)] + (64 << 10));
    // The whole allowance runs out on it alike, or on the markup that
    // brings it.
    limits = {};
    limits.budget = 256 << 10;
    EXPECT_FALSE(LoadWorkbookData(c.data, &err, limits));
    EXPECT_TRUE(err == named || err == ReadLimitReached(ReadLimit::Content)) << err.toStdString();
  }
  // A refusal says what the reader could not take, not that the file lies.
  for (int k = 0; k < kReadLimitCount; ++k) {
    EXPECT_TRUE(ReadLimitReached(ReadLimit(k)).startsWith(Q("文件过大：其中的")));
    EXPECT_FALSE(ReadLimitReached(ReadLimit(k)).contains(Q("文件的大小")));
  }
}

// Past the floor, a file holds as many cells as its size brings, and its
// allowance grows alike, up to the most any file gets: read at both sides
// of each bound, with the floor scaled down.
TEST(HonestWorkbook, ALargerFileMayHoldAsManyCellsAsItsSizeBrings) {
  constexpr qint64 kFloor = 1000, kPerCell = 2;
  const qint64 kMost = kFloor * WorkbookReadLimits().maxGrowth;
  const auto partsOf = [](qint64 cells) {
    QByteArray rows = "<sheetData>";
    for (qint64 i = 0; i < cells; i += 10) {
      rows += "<row>";
      for (qint64 j = i; j < std::min(cells, i + 10); ++j) rows += "<c><v>7</v></c>";
      rows += "</row>";
    }
    return HonestTestParts(kOneSheetBook, rows + "</sheetData>");
  };
  // What a read of the floor's cells costs.
  WorkbookReadCost cost;
  WorkbookReadLimits limits;
  limits.cost = &cost;
  QString err;
  ASSERT_TRUE(LoadWorkbookData(zu::test::ZippedParts(partsOf(kFloor)), &err, limits));
  const qint64 floorCost = cost.charged;
  const struct {
    const char* name;
    qint64 cells, bytes;  // no bytes for the package as it packs
    qint64 budget;        // none for the floor's own
    qint64 admitted;      // none for a refusal by the allowance
  } cases[] = {
      {"the floor's cells in a small file", kFloor, 0, 0, kFloor},
      {"one more in a file of the floor's size", kFloor + 1, kPerCell * kFloor, 0, kFloor},
      {"one more in a file a byte short", kFloor + 1, kPerCell * (kFloor + 1) - 1, 0, kFloor},
      {"one more in a file of their size", kFloor + 1, kPerCell * (kFloor + 1), 0, kFloor + 1},
      {"3,000 in a file a byte short", 3000, kPerCell * 3000 - 1, 0, 2999},
      {"3,000 in a file of their size", 3000, kPerCell * 3000, 0, 3000},
      {"the most in a file of their size", kMost, kPerCell * kMost, 0, kMost},
      {"one more than the most in a file of their size", kMost + 1, kPerCell * (kMost + 1), 0,
       kMost},
      {"an allowance of half their cost in a file of their size", kFloor, kPerCell * kFloor,
       floorCost / 2, 0},
      {"the same in a file of thrice their size", kFloor, 3 * kPerCell * kFloor, floorCost / 2,
       3 * kFloor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray data = c.bytes ? zu::test::ZippedPartsOfSize(partsOf(c.cells), c.bytes)
                                    : zu::test::ZippedParts(partsOf(c.cells));
    ASSERT_FALSE(data.isEmpty());
    if (c.bytes) {
      ASSERT_EQ(data.size(), c.bytes);
    }
    limits = {};
    limits.cost = &cost;
    limits.maxCells = kFloor;
    limits.floorBytes = kPerCell * kFloor;
    if (c.budget) limits.budget = c.budget;
    const auto book = LoadWorkbookData(data, &err, limits);
    if (c.admitted >= c.cells) {
      ASSERT_TRUE(book) << err.toStdString();
      EXPECT_EQ(qint64(book->Sheet(1)->CellMap().size()), c.cells);
      EXPECT_EQ(book->Sheet(1)->ValueAt(1, 1).ToText(), Q("7"));
    } else {
      EXPECT_FALSE(book);
      if (c.admitted)
        EXPECT_EQ(err, TooManyCells(c.admitted));
      else
        EXPECT_TRUE(err.startsWith(Q("文件过大：")) && cost.reached) << err.toStdString();
    }
    // The allowance grew as the cells did.
    const qint64 budget = c.budget ? c.budget : WorkbookReadLimits().budget;
    const qint64 cells = std::max(kFloor, c.admitted);
    EXPECT_GE(cost.allowance, budget * cells / kFloor);
    EXPECT_LT(cost.allowance, budget * (cells + 1) / kFloor);
  }
}
