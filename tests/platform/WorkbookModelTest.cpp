/*
 * Checks an in-memory workbook by changing it through range handles and then asking the sheet what
 * it holds and shows. Writes go through whole blocks, rows, columns or the entire sheet, while the
 * checks mostly look at single cells, so a block operation is judged by its effect at its corners,
 * edges and neighbours. Rows, columns and sheet positions count from 1. Workbooks are local to
 * each test, so no contents carry over, but inside a test the steps build on each other and their
 * order matters. Two helpers serve several checks: one counts distinct format copies, the other
 * fills a small table of students.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"
#include "support/Utf8.h"

using namespace platform;

namespace {

// Letters count in base 26 without a zero digit, which is why Z (26) is followed by AA (27 = 1*26
// + 1) and ZZ (702) by AAA. The last column works out as XFD = 24*676 + 6*26 + 4 = 16384.
TEST(WorkbookAddress, ColumnLettersBothWays) {
  const struct {
    int column;
    const char* letters;
  } cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},
               {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColumnLetters(c.column), Q(c.letters)) << c.column;
    EXPECT_EQ(ColumnNumber(Q(c.letters)), c.column) << c.letters;
    EXPECT_EQ(ColumnNumber(Q(c.letters).toLower()), c.column) << c.letters;
  }
  // Out of range input has a plain failure value instead of an error: an empty string for a column
  // number, 0 for letters. XFE would be 16385, one past the last column, and a digit among the
  // letters is refused too.
  EXPECT_EQ(ColumnLetters(0), QString());
  EXPECT_EQ(ColumnNumber(Q("XFE")), 0);
  EXPECT_EQ(ColumnNumber(Q("A1")), 0);
}

// The expected ranges list first row, first column, last row, last column. Corners may come in
// either order and either case: "c2:a1" gives rows 1 to 2 and columns 1 to 3. Whole columns or
// rows are stored with the sheet's full extent on the other axis, so E:F needs no special kind of
// range.
TEST(WorkbookAddress, RangeAddresses) {
  const struct {
    const char* text;
    bool ok;
    CellRange r;
  } cases[] = {
      {"A1", true, {1, 1, 1, 1}},
      {"$B$3", true, {3, 2, 3, 2}},
      {"c2:a1", true, {1, 1, 2, 3}},
      {"A3:I9", true, {3, 1, 9, 9}},
      {"E:F", true, {1, 5, kMaxRows, 6}},
      {"3:5", true, {3, 1, 5, kMaxColumns}},
      {"A0", false, {}},
      {"A1048577", false, {}},
      {"1A", false, {}},
      {"", false, {}},
      {"A1:B2:C3", false, {}},
      {"A", false, {}},
  };
  for (const auto& c : cases) {
    const auto r = ParseRangeAddress(Q(c.text));
    EXPECT_EQ(r.has_value(), c.ok) << c.text;
    // The result is looked into only when it holds a value and one was expected; a wrong
    // acceptance is already reported by the line above.
    if (r && c.ok) {
      EXPECT_EQ(*r, c.r) << c.text;
    }
  }
  // The way back must recognise full extent: rows 1 to kMaxRows print as columns alone, not as
  // E1:F1048576.
  EXPECT_EQ((CellRange{1, 5, kMaxRows, 6}).Address(), Q("E:F"));
  EXPECT_EQ((CellRange{2, 1, 4, 3}).Address(), Q("A2:C4"));
}

// The conversions that take a flag tell a real zero from a failed one. The flag is shared by the
// whole test, so each check of it has to follow its own call directly.
TEST(WorkbookValues, ConversionsOfEachType) {
  bool ok = false;
  EXPECT_EQ(CellValue().ToText(), QString());
  EXPECT_EQ(CellValue(12).ToText(), Q("12"));
  EXPECT_EQ(CellValue(2.5).ToText(), Q("2.5"));
  EXPECT_EQ(CellValue(3.0).ToText(), Q("3"));
  EXPECT_EQ(CellValue(true).ToText(), Q("TRUE"));
  EXPECT_EQ(CellValue::Error(Q("#N/A")).ToText(), Q("#N/A"));
  // Blanks around a number in a text are ignored.
  EXPECT_EQ(CellValue(Q(" 7 ")).ToNumber(&ok), 7);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CellValue(Q("男")).ToNumber(&ok), 0);
  EXPECT_FALSE(ok);
  // An empty cell counts as a successful 0, unlike the text above, which gives 0 with the flag
  // cleared.
  EXPECT_EQ(CellValue().ToNumber(&ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(CellValue(-1).ToBool());
  EXPECT_FALSE(CellValue(0).ToBool());
  EXPECT_TRUE(CellValue(Q("true")).ToBool());
  EXPECT_FALSE(CellValue(Q("是")).ToBool(&ok));
  EXPECT_FALSE(ok);
  EXPECT_NE(CellValue(1), CellValue(1.0));  // integer and number stay apart
}

// These accessors read what the type itself stores and do not convert as ToNumber and ToBool do.
// The text "12" therefore gives 0 here, 2.5 has no integer or logical value, and true is 1 as an
// integer but 0 as a number. An integer does answer all three, and 2^53 still fits a double
// exactly.
TEST(WorkbookValues, EachTypeGivesItsOwnNumberIntegerAndLogicalValue) {
  const struct {
    CellValue v;
    qint64 integer;
    double number;
    bool logical;
  } cases[] = {
      {CellValue(), 0, 0, false},
      {CellValue(-7), -7, -7, true},
      {CellValue(qint64(1) << 53), qint64(1) << 53, 9007199254740992.0, true},
      {CellValue(2.5), 0, 2.5, false},
      {CellValue(true), 1, 0, true},
      {CellValue(false), 0, 0, false},
      {CellValue(Q("12")), 0, 0, false},
      {CellValue(std::nan("")), 0, 0, false},  // #NUM!
  };
  for (const auto& c : cases) {
    // Names the value in any failure below, since the three checks print only their results.
    SCOPED_TRACE(c.v.ToText().toStdString());
    EXPECT_EQ(c.v.IntegerValue(), c.integer);
    EXPECT_EQ(c.v.NumberValue(), c.number);
    EXPECT_EQ(c.v.LogicalValue(), c.logical);
  }
}

// The copies of the formats a sheet holds.
size_t FormatCopies(const Worksheet& ws) {
  // Copies are told apart by identity, not by comparing formats, so two equal formats stored twice
  // count as 2. That is what lets the callers see whether sharing works.
  std::set<const void*> copies;
  for (const auto& [k, cell] : ws.CellMap()) copies.insert(cell.format.Identity());
  for (const auto& [r, f] : ws.RowFormats()) copies.insert(f.Identity());
  for (const auto& [c, run] : ws.ColumnFormats().Runs()) copies.insert(run.value.Identity());
  copies.erase(nullptr);  // the default format is no copy
  return copies.size();
}

TEST(WorkbookFormats, CellsShowingOneFormatHoldOneCopyAndChangeApart) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Range(Q("A1:J200")).SetValue(1);
  // Values alone leave the 2000 cells on the default format, which counts as no copy.
  EXPECT_EQ(FormatCopies(*ws), 0u);
  ws->Range(Q("A1:J200")).Font().SetBold(true);
  ws->Range(Q("A1:J200")).SetHorizontalAlignment(-4108);
  // Two changes in a row to the same cells still end in one shared copy, not one for each cell or
  // each step.
  EXPECT_EQ(FormatCopies(*ws), 1u);
  // Edges differ by where they stand: one copy for each kind of cell.
  ws->Range(Q("A1:J200")).BorderAround();
  // Four corners, four sides and the interior: 4 + 4 + 1 = 9 different formats for 2000 cells.
  EXPECT_EQ(FormatCopies(*ws), 9u);
  ws->Range(Q("A1:J200")).Borders().SetLineStyle(1);
  // With every side set, the nine kinds become equal again and must fold back into one copy,
  // although they were reached by different routes.
  EXPECT_EQ(FormatCopies(*ws), 1u);
  // Row 300 lies below the block, so its format adds one copy to the block's one.
  ws->Rows(300).Interior().SetColorIndex(15);
  ws->Cells(300, 2).SetValue(Q("x"));  // a new cell shares its row's copy
  EXPECT_EQ(FormatCopies(*ws), 2u);

  // One cell changed leaves the others, and reading one copy gives its format.
  ws->Cells(5, 5).Font().SetItalic(true);
  EXPECT_TRUE(ws->EffectiveFormat(5, 5).font.italic);
  EXPECT_FALSE(ws->EffectiveFormat(5, 6).font.italic);
  EXPECT_FALSE(ws->EffectiveFormat(6, 5).font.italic);
  EXPECT_TRUE(ws->EffectiveFormat(6, 5).font.bold);
  // The block, the row and the one italic cell.
  EXPECT_EQ(FormatCopies(*ws), 3u);
  ws->Cells(5, 5).Font().SetItalic(false);  // back as the others: equal again
  EXPECT_EQ(ws->EffectiveFormat(5, 5), ws->EffectiveFormat(5, 6));
  ws->Cells(7, 7).SetValue(Q("两行\n文字"));  // wraps that cell alone
  EXPECT_TRUE(ws->EffectiveFormat(7, 7).wrap);
  EXPECT_FALSE(ws->EffectiveFormat(7, 8).wrap);

  // A copy to another workbook shows the same; changing it there leaves
  // the source.
  Workbook other;
  // The target starts one row and one column further on, so source B2 arrives at C3. The size
  // checks below look at these two places: 20 in the copy, still 11 in the source.
  ASSERT_TRUE(ws->Range(Q("A1:J10")).CopyTo(other.ActiveSheet()->Range(Q("B2"))));
  other.ActiveSheet()->Range(Q("B2:K11")).Font().SetSize(20);
  EXPECT_EQ(other.ActiveSheet()->EffectiveFormat(3, 3).font.size, 20);
  EXPECT_EQ(ws->EffectiveFormat(2, 2).font.size, 11);
  EXPECT_TRUE(other.ActiveSheet()->EffectiveFormat(3, 3).font.bold);
}

TEST(WorkbookSheets, AddInsertsBeforeTheActiveSheetAndActivatesIt) {
  Workbook wb;
  EXPECT_EQ(wb.SheetNames(), (QStringList{Q("Sheet1"), Q("Sheet2"), Q("Sheet3")}));
  for (const char* name : {"系统设置", "教师表", "教室课程表"}) {
    // Each new sheet goes in front of the one added before it, because that one is active by then.
    // The names therefore end up in reverse order of adding, ahead of the three default sheets.
    Worksheet* ws = wb.Add();
    EXPECT_EQ(wb.ActiveSheet(), ws);
    EXPECT_TRUE(ws->SetName(Q(name)));
  }
  EXPECT_EQ(wb.SheetNames(), (QStringList{Q("教室课程表"), Q("教师表"), Q("系统设置"), Q("Sheet1"),
                                          Q("Sheet2"), Q("Sheet3")}));
  EXPECT_EQ(wb.Sheet(Q("系统设置"))->Index(), 3);
  // Sheets are found by name without regard to letter case, and a position past the last of the
  // six gives null.
  EXPECT_EQ(wb.Sheet(Q("sheet2")), wb.Sheet(5));
  EXPECT_EQ(wb.Sheet(7), nullptr);
}

TEST(WorkbookSheets, RefusedNamesKeepTheDefaultOne) {
  Workbook wb;
  Worksheet* ws = wb.Add();
  const QString before = ws->Name();
  const QString tooLong(32, u'课');
  const QString longest(31, u'课');
  for (const QString& bad : {tooLong, Q(""), Q("a:b"), Q("a\\b"), Q("a/b"), Q("a?b"), Q("a*b"),
                             Q("a[b"), Q("a]b"), Q("'ab"), Q("ab'"), Q("SHEET1")}) {
    EXPECT_FALSE(ws->SetName(bad)) << qPrintable(bad);
    EXPECT_EQ(ws->Name(), before);
  }
  EXPECT_TRUE(ws->SetName(longest));
  EXPECT_TRUE(ws->SetName(Q("总课时")));
  EXPECT_FALSE(wb.Add()->SetName(Q("总课时")));
}

TEST(WorkbookRanges, ScalarBlockAndMergedWrites) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Range(Q("A1:B2")).SetValue(Q("x"));
  EXPECT_EQ(ws->ValueAt(2, 2).ToText(), Q("x"));

  // A table smaller than its range leaves #N/A beyond it.
  ws->Range(Q("D1:F2")).SetValues(ValueTable{{1, Q("二")}, {true}});
  EXPECT_EQ(ws->ValueAt(1, 4), CellValue(1));
  EXPECT_EQ(ws->ValueAt(1, 5).ToText(), Q("二"));
  EXPECT_EQ(ws->ValueAt(2, 4), CellValue(true));
  EXPECT_EQ(ws->ValueAt(1, 6).Type(), CellType::Error);
  EXPECT_EQ(ws->ValueAt(2, 5).ToText(), Q("#N/A"));
  const ValueTable back = ws->Range(Q("D1:E1")).Values();
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(back[0], (ValueRow{1, Q("二")}));

  // Merging keeps the top-left value only, and writes elsewhere are lost.
  ws->Cells(5, 2).SetValue(Q("丢"));
  ws->Range(ws->Cells(5, 1), ws->Cells(5, 3)).Merge();
  EXPECT_TRUE(ws->Range(Q("A5:C5")).MergeCells());
  EXPECT_TRUE(ws->Cells(5, 2).MergeCells());
  EXPECT_TRUE(ws->ValueAt(5, 2).IsEmpty());
  // Writing to the whole merged area stores the text in A5 alone; the covered cells stay empty
  // instead of each getting a copy.
  ws->Range(Q("A5:C5")).SetValue(Q("上午"));
  EXPECT_EQ(ws->ValueAt(5, 1).ToText(), Q("上午"));
  EXPECT_TRUE(ws->ValueAt(5, 3).IsEmpty());
  EXPECT_EQ(ws->Cells(5, 3).MergeArea().Address(), Q("A5:C5"));
  // A merge over an old one replaces it.
  ws->Range(Q("B5:B6")).Merge();
  // B5:B6 overlaps A5:C5 in one cell only, yet the old area goes entirely and is not cut down to
  // what is left.
  EXPECT_EQ(ws->MergedAreas().size(), 1u);
  EXPECT_EQ(ws->MergedAreas()[0].Address(), Q("B5:B6"));

  // A line feed turns wrapping on, as typing it would.
  ws->Cells(8, 1).SetValue(Q("语文\n数学"));
  EXPECT_TRUE(ws->Cells(8, 1).WrapText());
}

TEST(WorkbookRanges, InvalidRangesDoNothing) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  // Column 0 does not exist, so this handle is invalid. Callers may go on using it: writes,
  // formats, merges and widths leave the sheet empty, and reading gives an empty text.
  const Range bad = ws->Cells(3, 0);
  EXPECT_FALSE(bad.Valid());
  bad.SetValue(Q("页脚"));
  bad.Font().SetBold(true);
  bad.Merge();
  bad.SetColumnWidth(5);
  EXPECT_TRUE(ws->IsEmpty());
  EXPECT_TRUE(bad.Text().isEmpty());
  EXPECT_FALSE(ws->Range(Q("nonsense")).Valid());
  // A sheet without contents still reports a one-cell used range, so callers get a valid range to
  // work with.
  EXPECT_EQ(ws->UsedRange().Address(), Q("A1"));
}

TEST(WorkbookFormats, BordersEdgesInsideAroundAndColour) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Range(Q("A3:C4")).Borders().SetLineStyle(1);
  for (int r = 3; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c)
      for (Edge e : {kLeft, kTop, kRight, kBottom})
        EXPECT_EQ(ws->EffectiveFormat(r, c).borders[e].style, LineStyle::Continuous) << r << c << e;
  EXPECT_FALSE(ws->EffectiveFormat(3, 1).borders[kDiagDown].IsSet());

  // The middle cell of the top row (F3) and the bottom right corner (G5) get the medium line on
  // their outer sides, while F4 in the centre gets none.
  ws->Range(Q("E3:G5")).BorderAround(1, -4138);
  EXPECT_EQ(ws->EffectiveFormat(3, 6).borders[kTop].weight, BorderWeight::Medium);
  EXPECT_EQ(ws->EffectiveFormat(5, 7).borders[kRight].weight, BorderWeight::Medium);
  EXPECT_FALSE(ws->EffectiveFormat(4, 6).borders[kTop].IsSet());  // inside stays bare

  // A colour on a cell without lines draws a continuous line in it.
  ws->Cells(8, 1).Borders(BorderIndex::EdgeBottom).SetColorIndex(15);
  EXPECT_EQ(ws->EffectiveFormat(8, 1).borders[kBottom].style, LineStyle::Continuous);
  EXPECT_EQ(ws->EffectiveFormat(8, 1).borders[kBottom].color, OptRgb(0xC0C0C0));

  ws->Range(Q("A10:B11")).Borders(BorderIndex::DiagonalDown).SetLineStyle(1);
  EXPECT_TRUE(ws->EffectiveFormat(11, 2).borders[kDiagDown].IsSet());

  // Removing an edge also clears the neighbour's facing side.
  ws->Range(Q("A3:C3")).Borders(BorderIndex::EdgeBottom).SetLineStyle(-4142);
  EXPECT_FALSE(ws->EffectiveFormat(3, 2).borders[kBottom].IsSet());
  EXPECT_FALSE(ws->EffectiveFormat(4, 2).borders[kTop].IsSet());
}

TEST(WorkbookFormats, WholeSheetRowAndColumnFormats) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Cells().Borders().SetColorIndex(15);  // every cell of the sheet
  EXPECT_TRUE(ws->IsEmpty());               // without making cells
  EXPECT_EQ(ws->EffectiveFormat(500, 300).borders[kLeft].color, OptRgb(0xC0C0C0));

  ws->Rows(2).Interior().SetColorIndex(15);
  EXPECT_EQ(ws->EffectiveFormat(2, 9000).fill, OptRgb(0xC0C0C0));
  ws->Cells(2, 3).SetValue(Q("初一1班"));  // a new cell takes its row's format
  EXPECT_EQ(ws->EffectiveFormat(2, 3).fill, OptRgb(0xC0C0C0));
  EXPECT_FALSE(ws->EffectiveFormat(3, 3).fill.has_value());

  // The column format is set after the row's fill. Where they cross, at E2, both must show: the
  // font colour from the column and the fill from the row, so setting one property may not replace
  // the whole format.
  ws->Columns(Q("E:F")).Font().SetColorIndex(5);
  EXPECT_EQ(ws->EffectiveFormat(70, 6).font.color, OptRgb(0x0000FF));
  EXPECT_EQ(ws->EffectiveFormat(2, 5).font.color, OptRgb(0x0000FF));  // crossing the grey row
  EXPECT_EQ(ws->EffectiveFormat(2, 5).fill, OptRgb(0xC0C0C0));
  EXPECT_EQ(ws->Columns(5).Font().ColorIndex(), 5);

  // Automation colours keep red in the lowest byte, the reverse of the stored order. 65535 is
  // 0x00FFFF, red and green, and becomes 0xFFFF00; 255 below becomes 0xFF0000.
  ws->Range(Q("B2")).Interior().SetColor(65535);  // automation colour: yellow
  EXPECT_EQ(ws->Cells(2, 2).Interior().ColorIndex(), 6);
  ws->Cells(2, 2).Font().SetColor(255);
  EXPECT_EQ(ws->EffectiveFormat(2, 2).font.color, OptRgb(0xFF0000));

  ws->Range(Q("A1:C1")).SetOrientation(-4166);
  EXPECT_TRUE(ws->EffectiveFormat(1, 2).Stacked());
  EXPECT_EQ(ws->Cells(1, 1).Orientation(), -4166);
  ws->Range(Q("A1:C1")).SetHorizontalAlignment(-4108);
  ws->Range(Q("A1:C1")).SetVerticalAlignment(-4108);
  EXPECT_EQ(ws->Cells(1, 3).HorizontalAlignment(), HAlign::Center);
  EXPECT_EQ(ws->Cells(1, 3).VerticalAlignment(), VAlign::Center);
  ws->Range(Q("A1")).SetHorizontalAlignment(12345);  // unknown code: passed over
  EXPECT_EQ(ws->Cells(1, 1).HorizontalAlignment(), HAlign::Center);
}

TEST(WorkbookFormats, HeightsWidthsAndBreaks) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Rows(3, 11).SetRowHeight(42);
  ws->Columns(1).SetColumnWidth(3.5);
  EXPECT_EQ(ws->RowHeight(11), 42);
  // An unset height can be told from one that was set: the query for a set height says no, while
  // the height itself falls back to the standard.
  EXPECT_FALSE(ws->HasRowHeight(12));
  EXPECT_EQ(ws->RowHeight(12), kStandardRowHeight);
  EXPECT_EQ(ws->Cells(4, 1).ColumnWidth(), 3.5);
  ws->Cells().SetColumnWidth(5);
  EXPECT_EQ(ws->ColumnWidth(9), 5);
  // A break given as a cell uses that cell's row, so this and the next call name the same break,
  // and the set keeps it once.
  ws->AddHPageBreak(ws->Cells(12, 1));
  ws->AddHPageBreak(12);
  ws->AddHPageBreak(1);  // nothing stands above the first row
  EXPECT_EQ(ws->HPageBreaks(), (std::set<int>{12}));
}

TEST(WorkbookEdits, ReplaceIgnoresLetterCase) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Cells(1, 1).SetValue(Q("学校[KBNAME]"));
  ws->Cells(2, 3).SetValue(Q("[j0W0]/[J0w0]"));
  // A number inside the range must pass through the replacement unchanged and keep its integer
  // type.
  ws->Cells(3, 3).SetValue(10);
  ws->Cells(9, 9).SetValue(Q("[J0W0]"));  // outside the range
  const Range block = ws->Range(Q("A1:C3"));
  EXPECT_TRUE(block.Replace(Q("[kbname]"), Q("课表")));
  // Both spellings in the one cell are replaced. The result tells whether anything matched, so the
  // search for a missing text below gives false.
  EXPECT_TRUE(block.Replace(Q("[J0W0]"), Q("语文")));
  EXPECT_FALSE(block.Replace(Q("[J9W9]"), Q("x")));
  EXPECT_EQ(ws->ValueAt(1, 1).ToText(), Q("学校课表"));
  EXPECT_EQ(ws->ValueAt(2, 3).ToText(), Q("语文/语文"));
  EXPECT_EQ(ws->ValueAt(3, 3), CellValue(10));
  EXPECT_EQ(ws->ValueAt(9, 9).ToText(), Q("[J0W0]"));
}

// A heading row and four students: 姓名, 性别, 总分.
void FillStudents(Worksheet* ws) {
  // The data holds the awkward cases for sorting: two equal scores of 95, which show whether order
  // is kept, and one empty score.
  ws->Range(Q("A1:C5"))
      .SetValues(ValueTable{{Q("姓名"), Q("性别"), Q("总分")},
                            {Q("张三"), Q("男"), 72},
                            {Q("李四"), Q("女"), 95},
                            {Q("王五"), Q("男"), CellValue()},
                            {Q("赵六"), Q("女"), 95}});
  ws->Cells(3, 1).Font().SetBold(true);  // formats travel with their row
}

TEST(WorkbookEdits, SortKeepsHeadingsAndMovesWholeRows) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  FillStudents(ws);
  // Descending by score: empty cells last, equal scores keep their order.
  ASSERT_TRUE(ws->UsedRange().Sort({SortKey{3, QString(), false}}, SortHeader::Guess));
  QStringList names;
  for (int r = 1; r <= 5; ++r) names << ws->ValueAt(r, 1).ToText();
  EXPECT_EQ(names, (QStringList{Q("姓名"), Q("李四"), Q("赵六"), Q("张三"), Q("王五")}));
  // The bold set on 李四 in row 3 has moved with the row to row 2, and row 3 now shows the plain
  // format of 赵六.
  EXPECT_TRUE(ws->EffectiveFormat(2, 1).font.bold);
  EXPECT_FALSE(ws->EffectiveFormat(3, 1).font.bold);

  // Keys named by heading: 性别 then 总分 ascending.
  ASSERT_TRUE(ws->UsedRange().Sort({SortKey{0, Q("性别"), true}, SortKey{0, Q("总分"), true}}));
  // The second sort starts from the order the first one left. Within 男 the score 72 comes before
  // the empty one, and within 女 the equal scores keep 李四 ahead of 赵六.
  names.clear();
  for (int r = 2; r <= 5; ++r) names << ws->ValueAt(r, 1).ToText();
  // 男 (nan) sorts before 女 (nü) in pinyin order.
  EXPECT_EQ(names, (QStringList{Q("张三"), Q("王五"), Q("李四"), Q("赵六")}));

  EXPECT_FALSE(ws->UsedRange().Sort({SortKey{0, Q("班级"), true}}));  // no such heading
  EXPECT_FALSE(ws->UsedRange().Sort({SortKey{7, QString(), true}}));  // outside the range
  // Moving rows would tear a merged area apart, so a range holding one is not sorted at all.
  ws->Range(Q("A3:B3")).Merge();
  EXPECT_FALSE(ws->UsedRange().Sort({SortKey{3, QString(), true}}));
}

TEST(WorkbookEdits, SortOrdersNumbersBeforeTexts) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  ws->Range(Q("A1:A5")).SetValues(ValueTable{{Q("b")}, {10}, {Q("A")}, {2.5}, {true}});
  // Without headings the first row takes part as well. Ascending order puts numbers first, by
  // value across integer and fraction, then texts, then logical values.
  ASSERT_TRUE(ws->Range(Q("A1:A5")).Sort({SortKey{1, QString(), true}}, SortHeader::No));
  QStringList got;
  for (int r = 1; r <= 5; ++r) got << ws->ValueAt(r, 1).ToText();
  EXPECT_EQ(got, (QStringList{Q("2.5"), Q("10"), Q("A"), Q("b"), Q("TRUE")}));
}

TEST(WorkbookEdits, InsertColumnShiftsEverythingRight) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  FillStudents(ws);
  ws->Columns(2).SetColumnWidth(12);
  ws->Range(Q("B7:C7")).Merge();
  ws->AddVPageBreak(3);
  // The whole of column A is inserted before, so contents, widths, merged areas and breaks from
  // there on must all move by one. Anything left behind would no longer match the cells it belongs
  // to.
  ws->Cells(1, 1).EntireColumn().InsertColumns();
  ws->Cells(1, 1).SetValue(Q("新班"));
  EXPECT_EQ(ws->ValueAt(1, 2).ToText(), Q("姓名"));
  EXPECT_EQ(ws->ValueAt(3, 4), CellValue(95));
  EXPECT_EQ(ws->ColumnWidth(3), 12);
  // Column 2 is the former column 1, which had no width of its own.
  EXPECT_FALSE(ws->HasColumnWidth(2));
  EXPECT_EQ(ws->MergedAreas()[0].Address(), Q("C7:D7"));
  EXPECT_EQ(ws->VPageBreaks(), (std::set<int>{4}));
  // Row 7 holds only the merged area, which is enough to extend the used range past the last
  // student in row 5.
  EXPECT_EQ(ws->UsedRange().Address(), Q("A1:D7"));
}

TEST(WorkbookEdits, CopyToAnotherWorkbookCarriesFormatsAndMerges) {
  Workbook templ;
  Worksheet* t = templ.ActiveSheet();
  t->Range(Q("A1:C1")).Merge();
  t->Cells(1, 1).SetValue(Q("[BAN-TEA]的课表"));
  t->Range(Q("A1:C1")).Font().SetBold(true);
  t->Range(Q("A2:C3")).Borders().SetLineStyle(1);
  t->Cells(2, 2).SetValue(Q("[J0W0]"));

  Workbook out;
  Worksheet* o = out.ActiveSheet();
  // Everything moves by 9 rows and 4 columns: A1:C1 becomes E10:G10, B2 becomes F11 and C3 becomes
  // G12. Cells with borders but no value belong to the used range, so they are copied too.
  t->UsedRange().CopyTo(o->Cells(10, 5));
  EXPECT_EQ(o->ValueAt(10, 5).ToText(), Q("[BAN-TEA]的课表"));
  EXPECT_TRUE(o->EffectiveFormat(10, 6).font.bold);
  ASSERT_EQ(o->MergedAreas().size(), 1u);
  EXPECT_EQ(o->MergedAreas()[0].Address(), Q("E10:G10"));
  EXPECT_EQ(o->EffectiveFormat(12, 7).borders[kBottom].style, LineStyle::Continuous);
  EXPECT_EQ(o->ValueAt(11, 6).ToText(), Q("[J0W0]"));
  EXPECT_EQ(o->UsedRange().Address(), Q("E10:G12"));
  // The source is untouched.
  EXPECT_EQ(t->UsedRange().Address(), Q("A1:C3"));
}

// A copy makes cells where the source holds them, or where what the source
// shows differs from what the destination shows (row, column or sheet
// formats); elsewhere nothing, and the destination shows the same.
TEST(WorkbookEdits, CopyShowsWhatTheSourceShowsWithoutFillingTheBlock) {
  Workbook a, b;
  Worksheet* s = a.ActiveSheet();
  Worksheet* d = b.ActiveSheet();
  s->Cells(1, 1).SetValue(Q("甲"));
  s->Cells(30, 40).SetValue(Q("乙"));
  s->Rows(5).Interior().SetColorIndex(6);
  s->Columns(7, 9).Font().SetBold(true);
  d->Columns(12).Font().SetItalic(true);
  d->Rows(20).Font().SetSize(20);
  // This cell receives source I3, which is empty; the copy has to clear the old text, not skip the
  // cell.
  d->Cells(13, 14).SetValue(Q("旧"));
  // What the source shows is recorded before the copy, so the comparison does not depend on the
  // source staying unchanged during it.
  std::vector<std::vector<CellFormat>> shown(30, std::vector<CellFormat>(40));
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 40; ++c) shown[size_t(r - 1)][size_t(c - 1)] = s->EffectiveFormat(r, c);
  ASSERT_TRUE(s->Range(1, 1, 30, 40).CopyTo(d->Cells(11, 6)));
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 40; ++c) {
      EXPECT_EQ(d->EffectiveFormat(r + 10, c + 5), shown[size_t(r - 1)][size_t(c - 1)])
          << r << "," << c;
      EXPECT_EQ(d->ValueAt(r + 10, c + 5), s->ValueAt(r, c)) << r << "," << c;
    }
  EXPECT_EQ(d->ValueAt(11, 6).ToText(), Q("甲"));
  EXPECT_EQ(d->ValueAt(40, 45).ToText(), Q("乙"));
  // Two values, the row 5 and row 20 of the destination (40 cells each),
  // column 12 of the destination and columns 7 to 9 (30 cells each).
  EXPECT_LE(d->CellMap().size(), 2u + 40 + 40 + 4 * 30);
}

// Merged areas and column runs are kept as ranges: finding them, cutting
// them and moving them agree with looking at every one.
TEST(WorkbookEdits, MergedAreasAndColumnRunsAreFoundAsRanges) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  std::vector<CellRange> made;
  // The areas stand on a grid of 40 rows by 30 columns and are at most 7 rows high and 30 columns
  // wide, so they can touch side by side but do not overlap. Overlapping ones would replace each
  // other and upset the count below.
  for (int i = 0; i < 300; ++i) {
    const CellRange m{1 + (i / 10) * 40, 1 + (i % 10) * 30, 1 + (i / 10) * 40 + i % 7,
                      1 + (i % 10) * 30 + 1 + i % 29};
    ws->Range(m.row1, m.col1, m.row2, m.col2).Merge();
    made.push_back(m);
  }
  const CellRange tall{2000, 5, 90000, 60};  // many tiles
  ws->Range(tall.row1, tall.col1, tall.row2, tall.col2).Merge();
  made.push_back(tall);
  EXPECT_EQ(ws->MergedAreas().size(), made.size());
  const CellRange queries[] = {{1, 1, 1, 1},
                               {39, 28, 45, 33},
                               {1, 1, 1200, 300},
                               {50000, 1, 50000, 5},
                               {50000, 60, 50001, 61},
                               {3, 290, 300, 300},
                               {1, 1, kMaxRows, kMaxColumns}};
  for (const CellRange& q : queries) {
    // The expected areas come from testing every one made, a slow but simple rule to hold the
    // lookup against.
    std::vector<CellRange> expected, got = ws->MergedAreasTouching(q);
    for (const CellRange& m : made)
      if (m.Intersects(q)) expected.push_back(m);
    // The order of the found areas is not part of the contract, so both lists are sorted first.
    // Areas do not overlap, so the top left corner is a unique key.
    const auto order = [](const CellRange& x, const CellRange& y) {
      return std::tie(x.row1, x.col1) < std::tie(y.row1, y.col1);
    };
    std::sort(expected.begin(), expected.end(), order);
    std::sort(got.begin(), got.end(), order);
    EXPECT_EQ(got, expected) << q.Address().toStdString();
    // At most 51 rows and 51 columns of each query are probed cell by cell, because the last query
    // covers the whole sheet.
    for (int r = q.row1; r <= std::min(q.row2, q.row1 + 50); ++r)
      for (int c = q.col1; c <= std::min(q.col2, q.col1 + 50); ++c) {
        const auto it = std::find_if(made.begin(), made.end(),
                                     [&](const CellRange& m) { return m.Contains(r, c); });
        const CellRange* at = ws->MergedAreaAt(r, c);
        ASSERT_EQ(at != nullptr, it != made.end()) << r << "," << c;
        if (at) {
          EXPECT_EQ(*at, *it);
        }
      }
  }
  // Touching an area is enough to dissolve all of it. Rows 40 to 45 meet the ten areas starting at
  // row 41, and the single row 50000 removes the tall area that runs from 2000 to 90000.
  ws->Range(40, 1, 45, 300).UnMerge();
  ws->Range(50000, 1, 50000, 6).UnMerge();
  for (const CellRange& m : made)
    EXPECT_EQ(ws->MergedAreaAt(m.row1, m.col1) != nullptr,
              !m.Intersects({40, 1, 45, 300}) && !(m == tall))
        << m.Address().toStdString();

  // The last column is left out so that the insertion has room to shift. Later widths cut earlier
  // runs: columns 1-4 have 9, 5-6 have 3, 7-20 have 4 and 21-16383 have 9. Shifted by one, the
  // last run ends at 16384 and there are still four.
  ws->Columns(1, 16383).SetColumnWidth(9);
  ws->Columns(5, 8).SetColumnWidth(3);
  ws->Columns(7, 20).SetColumnWidth(4);
  ws->Cells(1, 1).EntireColumn().InsertColumns();
  const struct {
    int column;
    double width;
  } widths[] = {{1, kStandardColumnWidth},
                {2, 9},
                {5, 9},
                {6, 3},
                {7, 3},
                {8, 4},
                {21, 4},
                {22, 9},
                {16384, 9}};
  for (const auto& w : widths) EXPECT_EQ(ws->ColumnWidth(w.column), w.width) << w.column;
  EXPECT_EQ(ws->ColumnWidths().Runs().size(), 4u);
  // Edges of whole columns over a run of formats: the outer columns alone.
  ws->Columns(3, 12).Font().SetBold(true);
  ws->Columns(3, 12).BorderAround(1, 2);
  EXPECT_TRUE(ws->EffectiveFormat(70000, 7).font.bold);
  EXPECT_EQ(ws->EffectiveFormat(70000, 3).borders[kLeft].style, LineStyle::Continuous);
  EXPECT_EQ(ws->EffectiveFormat(70000, 4).borders[kLeft].style, LineStyle::None);
  EXPECT_EQ(ws->EffectiveFormat(70000, 12).borders[kRight].style, LineStyle::Continuous);
  EXPECT_EQ(ws->EffectiveFormat(70000, 11).borders[kRight].style, LineStyle::None);
  EXPECT_FALSE(ws->EffectiveFormat(70000, 13).font.bold);
}

TEST(WorkbookHandOver, RecorderTakesTheWorkbooksInOrder) {
  // The recorder is set up before the first workbook is handed over, so that it is in place to
  // receive them.
  WorkbookHandOverRecorder rec;
  auto a = std::make_shared<Workbook>();
  auto b = std::make_shared<Workbook>();
  HandOverWorkbook(a);
  HandOverWorkbook(b, HandOverMode::Show);
  // A null workbook is passed over and leaves no entry, which is why two are counted and the last
  // one is still b.
  HandOverWorkbook(nullptr);
  ASSERT_EQ(rec.handed.size(), 2u);
  EXPECT_EQ(rec.handed[0].book, a);
  EXPECT_EQ(rec.handed[0].mode, HandOverMode::PrintPreview);
  EXPECT_EQ(rec.Last(), b);
}

}  // namespace
