/*
 * Runs small student lists through the division and compares the outcome with results worked out
 * by hand. The dealing of class numbers and the reading of a heading row are checked alone. The
 * other tests pass a whole sheet, built in memory or loaded from a file, to DivideIntoClasses and
 * read the first sheet of the workbook it returns. A null result means a refusal, whose reason
 * arrives in err.
 */
#include "division/ClassDivision.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "division/StudentSheets.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"

namespace {

using platform::CellValue;
using platform::Workbook;
using platform::Worksheet;

using divvo::test::Fill;

// The sheet's used range as text rows.
QList<QStringList> Texts(Worksheet* ws) {
  QList<QStringList> out;
  // The bounds are inclusive and count from 1. The texts keep neither the block's position nor a
  // value's type: a list at B3 equals one at A1, and the number 90 equals the text 90.
  const platform::CellRange a = ws->UsedArea();
  for (int r = a.row1; r <= a.row2; ++r) {
    QStringList row;
    for (int c = a.col1; c <= a.col2; ++c) row << ws->ValueAt(r, c).ToText();
    out << row;
  }
  return out;
}


TEST(SerpentineClasses, DealsOneToNAndBack) {
  struct Case {
    int rows, classes;
    std::vector<int> expected;
  };
  // The number runs up, repeats at the turn and runs down: 8 rows over 3 classes go 1 2 3, 3 2 1,
  // 1 2. With fewer rows than classes the last classes stay empty, and zero rows or zero classes
  // give an empty list.
  const Case cases[] = {
      {8, 3, {1, 2, 3, 3, 2, 1, 1, 2}},
      {3, 2, {1, 2, 2}},
      {5, 1, {1, 1, 1, 1, 1}},
      {3, 5, {1, 2, 3}},
      {0, 3, {}},
      {4, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(divvo::SerpentineClasses(c.rows, c.classes), c.expected)
        << c.rows << " rows, " << c.classes << " classes";
}

TEST(SerpentineClasses, EveryFullRoundGivesEachClassTwoRows) {
  for (int n = 1; n <= 7; ++n) {
    std::vector<int> count(size_t(n) + 1);
    // A full round is once up and once down, 2n rows with two for each class, so three rounds make
    // 6. Classes count from 1, which leaves index 0 of the counts unused.
    for (int c : divvo::SerpentineClasses(2 * n * 3, n)) ++count[size_t(c)];
    for (int c = 1; c <= n; ++c) EXPECT_EQ(count[size_t(c)], 6) << "N " << n << " class " << c;
  }
}

TEST(TitleRowTexts, ReadsTheUsedRangeWhereverItStarts) {
  Workbook wb(1);
  Worksheet* ws = wb.Sheet(1);
  // The list starts at C3, so title row 1 below means sheet row 3. The missing middle heading must
  // come back as an empty text, or later headings would shift to the wrong column.
  Fill(ws, 3, 3, {{Q(" 姓名 "), CellValue(), Q("成绩")}, {Q("甲"), Q("男"), 90}});
  EXPECT_EQ(divvo::TitleRowTexts(*ws, 1), (QStringList{Q("姓名"), Q(""), Q("成绩")}));
  EXPECT_EQ(divvo::TitleRowTexts(*ws, 2), (QStringList{Q("甲"), Q("男"), Q("90")}));
  EXPECT_TRUE(divvo::TitleRowTexts(*ws, 3).isEmpty());
}

// A sheet written as .xlsx with the list at B3, read back and divided.
TEST(DivideIntoClasses, BalancesAnXlsxListOverTheKeys) {
  QTemporaryDir dir;
  const QString path = dir.path() + Q("/学生.xlsx");
  {
    // This workbook ends with the inner block, before the load, so what follows rests on the file
    // alone.
    Workbook wb(1);
    Fill(wb.Sheet(1), 3, 2, divvo::test::SixStudents());
    ASSERT_TRUE(wb.SaveAs(path));
  }
  QString err;
  auto source = platform::LoadWorkbook(path, &err);
  ASSERT_TRUE(source) << qPrintable(err);
  Worksheet* ws = source->Sheet(1);
  const auto before = Texts(ws);

  auto result = divvo::DivideIntoClasses(*ws, {Q("性别"), Q("成绩"), QString()}, 2, &err);
  ASSERT_TRUE(result) << qPrintable(err);
  // Sorted 丙 戊 甲 己 乙 丁, dealt 1 2 2 1 1 2, then sorted by class.
  const QList<QStringList> expected = {
      {Q("新班"), Q("姓名"), Q("性别"), Q("成绩")}, {Q("1"), Q("丙"), Q("男"), Q("70")},
      {Q("1"), Q("己"), Q("女"), Q("60")},          {Q("1"), Q("乙"), Q("女"), Q("85")},
      {Q("2"), Q("戊"), Q("男"), Q("80")},          {Q("2"), Q("甲"), Q("男"), Q("90")},
      {Q("2"), Q("丁"), Q("女"), Q("95")},
  };
  Worksheet* out = result->Sheet(1);
  // The result starts at A1 although the list stood at B3. A heading and six students make 7 rows;
  // the class column and three others make 4 columns.
  EXPECT_EQ(out->UsedArea(), (platform::CellRange{1, 1, 7, 4}));
  EXPECT_EQ(Texts(out), expected);
  // Texts would also pass a class stored as text; this demands a number.
  EXPECT_EQ(out->ValueAt(2, 1), CellValue(1));
  EXPECT_TRUE(result->Saved);
  EXPECT_TRUE(result->FullName.isEmpty());
  EXPECT_EQ(Texts(ws), before);
}

TEST(DivideIntoClasses, ReadsAnXlsThroughTheWorkbookLayer) {
  QString err;
  auto source = platform::LoadWorkbook(QStringLiteral(ZU_TEST_DATA "/workbook/values.xls"), &err);
  ASSERT_TRUE(source) << qPrintable(err);
  auto result =
      divvo::DivideIntoClasses(*source->Sheet(Q("学生")), {Q("性别"), Q("总分"), {}}, 2, &err);
  ASSERT_TRUE(result) << qPrintable(err);
  // Sorted by 性别 and then 总分 the order is 王五 72, 张三 95, 李四 88.5, and three rows over two classes
  // are dealt 1 2 2.
  const QList<QStringList> expected = {
      {Q("新班"), Q("学号"), Q("姓名"), Q("性别"), Q("总分")},
      {Q("1"), Q("3"), Q("王五"), Q("男"), Q("72")},
      {Q("2"), Q("1"), Q("张三"), Q("男"), Q("95")},
      {Q("2"), Q("2"), Q("李四"), Q("女"), Q("88.5")},
  };
  EXPECT_EQ(Texts(result->Sheet(1)), expected);
}

// Headings that are all texts over rows of texts: the heading row stays on
// top even with no keys and when the class column is the only key.
TEST(DivideIntoClasses, WithoutKeysDealsInSheetOrderUnderTheHeadings) {
  Workbook wb(1);
  Fill(wb.Sheet(1), 1, 1,
       {{Q("姓名"), Q("性别")}, {Q("甲"), Q("男")}, {Q("乙"), Q("女")}, {Q("丙"), Q("男")}});
  QString err;
  auto result = divvo::DivideIntoClasses(*wb.Sheet(1), {{}, {}, {}}, 2, &err);
  ASSERT_TRUE(result) << qPrintable(err);
  const QList<QStringList> expected = {{Q("新班"), Q("姓名"), Q("性别")},
                                       {Q("1"), Q("甲"), Q("男")},
                                       {Q("2"), Q("乙"), Q("女")},
                                       {Q("2"), Q("丙"), Q("男")}};
  EXPECT_EQ(Texts(result->Sheet(1)), expected);
}

TEST(DivideIntoClasses, ABlankRowGetsNoClassAndGoesLast) {
  Workbook wb(1);
  Worksheet* ws = wb.Sheet(1);
  Fill(ws, 1, 1, {{Q("姓名"), Q("成绩")}, {Q("甲"), 70}, {}, {Q("乙"), 80}, {Q("丙"), 90}});
  // Borders drawn over rows with nobody in them: the one among the students
  // is copied, the one below the last student does not widen the block.
  ws->Range(Q("A3:B3")).Borders().SetLineStyle(1);
  ws->Range(Q("A6:B6")).Borders().SetLineStyle(1);
  QString err;
  // Counted as a student, the blank row would take the fourth number dealt, which is 3 again.
  auto result = divvo::DivideIntoClasses(*ws, {Q("成绩"), {}, {}}, 3, &err);
  ASSERT_TRUE(result) << qPrintable(err);
  const QList<QStringList> expected = {
      {Q("新班"), Q("姓名"), Q("成绩")}, {Q("1"), Q("甲"), Q("70")}, {Q("2"), Q("乙"), Q("80")},
      {Q("3"), Q("丙"), Q("90")},        {Q(""), Q(""), Q("")},
  };
  EXPECT_EQ(Texts(result->Sheet(1)), expected);
  // Row 5 is the blank row after sorting and column 2 is the source's column A, so the border of
  // A3 has moved along with its row.
  EXPECT_EQ(result->Sheet(1)->EffectiveFormat(5, 2).borders[platform::kTop].style,
            platform::LineStyle::Continuous);
}

// A format alone far out (XFD20000) made the copy ask for 81 GB; a value far
// out makes a block too large to copy, refused with a message.
TEST(DivideIntoClasses, FarCellsNeitherWidenNorEndTheProgram) {
  QString err;
  auto source =
      platform::LoadWorkbook(QStringLiteral(ZU_TEST_DATA "/workbook/divvo-far-format.xlsx"), &err);
  ASSERT_TRUE(source) << qPrintable(err);
  Worksheet* ws = source->Sheet(1);
  EXPECT_EQ(divvo::TitleRowTexts(*ws, 1).size(), 3);
  auto result = divvo::DivideIntoClasses(*ws, {ws->ValueAt(1, 2).ToText(), {}, {}}, 2, &err);
  ASSERT_TRUE(result) << qPrintable(err);
  Worksheet* out = result->Sheet(1);
  EXPECT_EQ(out->UsedArea(), (platform::CellRange{1, 1, 11, 4}));
  EXPECT_EQ(out->ValueAt(1, 1).ToText(), divvo::NewClassHeading());

  // Column 16384 is XFD. Unlike a format, a value there counts towards the block, and even the
  // headings in row 1 are then no longer returned.
  ws->Cells(20000, 16384).SetValue(Q("远"));
  EXPECT_TRUE(divvo::TitleRowTexts(*ws, 1).isEmpty());
  // Emptied so that the checks below match the message of this refusal alone.
  err.clear();
  EXPECT_FALSE(divvo::DivideIntoClasses(*ws, {{}, {}, {}}, 2, &err));
  EXPECT_TRUE(err.contains(Q("A1:XFD20000"))) << qPrintable(err);
  EXPECT_TRUE(err.contains(ws->Name())) << qPrintable(err);
}

TEST(DivideIntoClasses, AHeadingRowAloneGetsOnlyTheClassHeading) {
  Workbook wb(1);
  Fill(wb.Sheet(1), 2, 2, {{Q("姓名"), Q("性别")}});
  QString err;
  auto result = divvo::DivideIntoClasses(*wb.Sheet(1), {Q("性别"), {}, {}}, 3, &err);
  ASSERT_TRUE(result) << qPrintable(err);
  EXPECT_EQ(Texts(result->Sheet(1)), (QList<QStringList>{{Q("新班"), Q("姓名"), Q("性别")}}));
}

TEST(DivideIntoClasses, RefusesWithAMessageAndLeavesTheSourceAlone) {
  struct Case {
    const char* name;
    QStringList keys;
    int classes;
    bool mergeData;
    const char* message;
  };
  const Case cases[] = {
      {"key names no heading",
       {Q("班级"), {}, {}},
       2,
       false,
       "标题行中没有“班级”这一列，请重新选择需要平均分配的列。"},
      {"merged cells among the students",
       {Q("成绩"), {}, {}},
       2,
       true,
       "表中学生的行里有合并的单元格，无法排序！"},
      {"no classes", {{}, {}, {}}, 0, false, "准备分成的班数必须是大于0的整数！"},
  };
  for (const Case& c : cases) {
    Workbook wb(1);
    Worksheet* ws = wb.Sheet(1);
    Fill(ws, 1, 1, divvo::test::SixStudents());
    // Row 3 holds 乙, so the merge lies among the students and not in the heading.
    if (c.mergeData) ws->Range(Q("A3:B3")).Merge();
    // Taken after the merge, so that whatever merging itself changes is not blamed on the
    // division.
    const auto before = Texts(ws);
    QString err;
    EXPECT_FALSE(divvo::DivideIntoClasses(*ws, c.keys, c.classes, &err)) << c.name;
    EXPECT_EQ(err, Q(c.message)) << c.name;
    EXPECT_EQ(Texts(ws), before) << c.name;
  }
}

}  // namespace
