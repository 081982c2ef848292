// The print list and the print-outs in both layouts, direct and through the
// template.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "PrintFixture.h"
#include "model/School.h"
#include "platform/PlatformFacts.h"
#include "platform/Workbook.h"
#include "printing/PrintKBClass.h"
#include "support/Utf8.h"

namespace zu::test {
namespace {

using platform::Worksheet;
class PrintOutTest : public PrintFixture {
 protected:
  // Prints the entries (kind, index) and gives the handed-over sheet.
  Worksheet* Print(std::initializer_list<std::pair<int, int>> entries, bool vertical = false) {
    M.打印选项[12] = vertical ? u'1' : u'0';
    job = std::make_unique<PrintKBClass>();
    for (auto [kind, index] : entries) job->Add(kind, qint16(index), 0);
    job->PrintKB();
    if (handed.handed.empty()) return nullptr;
    EXPECT_EQ(handed.handed.back().mode, platform::HandOverMode::PrintPreview);
    EXPECT_TRUE(handed.Last()->Saved);
    return handed.Last()->ActiveSheet();
  }
  static bool Merged(Worksheet* ws, const char* address) {
    return ws->Range(QString::fromLatin1(address)).MergeCells() &&
           ws->Range(QString::fromLatin1(address)).MergeArea().Address() ==
               QString::fromLatin1(address);
  }
  static QString Text(Worksheet* ws, int row, int col) { return ws->ValueAt(row, col).ToText(); }
  static bool Bordered(Worksheet* ws, int row, int col) {
    return ws->EffectiveFormat(row, col).borders[0].style != platform::LineStyle::None;
  }
  std::unique_ptr<PrintKBClass> job;
};

TEST_F(PrintOutTest, AddOverwritesOnlyANegativeLastEntry) {
  PrintKBClass a;
  ASSERT_EQ(a.Items().size(), 1);
  EXPECT_EQ(a.Items()[0].BJ, -1);
  a.Add(0, 3, 0);
  a.Add(1, 2, 0);
  ASSERT_EQ(a.Items().size(), 2);
  EXPECT_EQ(a.Items()[0].BJ, 3);
  EXPECT_EQ(a.Items()[1].xz, 1);
  PrintKBClass b;
  b.Add(0, -1, 0);
  b.Add(1, 2, 4);
  ASSERT_EQ(b.Items().size(), 1);
  EXPECT_EQ(b.Items()[0].xz, 1);
  EXPECT_EQ(b.Items()[0].kblr, 4);
}

TEST_F(PrintOutTest, PlaceholderOnlyGivesAnEmptyPreview) {
  Worksheet* ws = Print({});
  ASSERT_NE(ws, nullptr);
  EXPECT_TRUE(ws->IsEmpty());
  EXPECT_EQ(progress, QStringList({Q("请稍候，正在生成课表..."), Q("closed")}));
}

TEST_F(PrintOutTest, NormalClassTimetableLayout) {
  Build(5, 7, 1);
  Put(0, 0, 0, "语文", "张");
  Worksheet* ws = Print({{0, 0}});
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 2, 1), Q("实验中学 初一1班 课表"));
  EXPECT_TRUE(Merged(ws, "A2:G2"));
  EXPECT_TRUE(ws->Cells(2, 1).Font().Bold());
  EXPECT_EQ(ws->RowHeight(2), 21.75);
  EXPECT_EQ(Text(ws, 3, 3), Q("星期日"));
  EXPECT_EQ(Text(ws, 4, 2), Q("第1节"));
  EXPECT_EQ(Text(ws, 10, 2), Q("第7节"));
  EXPECT_EQ(Text(ws, 4, 3), Q("语文\n张"));
  EXPECT_TRUE(Merged(ws, "A4:A7"));
  EXPECT_EQ(Text(ws, 4, 1), Q("上午"));
  EXPECT_TRUE(ws->Cells(4, 1).Format().Stacked());
  EXPECT_TRUE(Merged(ws, "A8:A10"));
  EXPECT_EQ(Text(ws, 8, 1), Q("下午"));
  EXPECT_EQ(ws->ColumnWidth(1), 3.63);
  EXPECT_TRUE(Bordered(ws, 3, 1));
  EXPECT_TRUE(Bordered(ws, 10, 7));
  EXPECT_FALSE(Bordered(ws, 2, 1));
  EXPECT_EQ(ws->UsedArea().row2, 10);
  EXPECT_TRUE(ws->PageSetup().CenterHorizontally);
  EXPECT_EQ(progress.value(1), Q("正在生成初一1班的课表..."));
}

TEST_F(PrintOutTest, NormalBandsHeaderFooterAndPageBreaks) {
  Build(5, 7, 1);
  M.课表页眉 = Q("页眉");
  M.课表页脚 = Q("教务处");
  M.每排课表 = 2;
  M.打印选项[13] = u'1';
  Worksheet* ws = Print({{0, 0}, {0, 1}, {1, 0}});
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 2, 1), Q("页眉"));
  EXPECT_EQ(Text(ws, 3, 1), Q("实验中学 初一1班 课表"));
  EXPECT_EQ(Text(ws, 12, 7), Q("教务处"));  // right edge, below the last period
  EXPECT_EQ(ws->Cells(12, 7).HorizontalAlignment(), platform::HAlign::Right);
  // Second of the band: label column D + 4.
  EXPECT_EQ(Text(ws, 2, 9), Q("页眉"));
  EXPECT_EQ(Text(ws, 3, 9), Q("实验中学 初一2班 课表"));
  // Third starts a new band at column 1, below the first, with one break.
  EXPECT_EQ(Text(ws, 14, 1), Q("页眉"));
  EXPECT_EQ(Text(ws, 15, 1), Q("张 课表"));
  EXPECT_EQ(ws->HPageBreaks(), std::set<int>({14}));
}

TEST_F(PrintOutTest, BreaksAfterEveryTimetableButTheLast) {
  Build(5, 7, 1);
  M.打印选项[13] = u'1';
  Worksheet* ws = Print({{0, 0}, {0, 1}, {1, 1}});
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->HPageBreaks(), std::set<int>({12, 22}));
  EXPECT_EQ(Text(ws, 22, 1), Q("李 课表"));
}

TEST_F(PrintOutTest, AnotherKindStartsBelowAnOpenBand) {
  Build(5, 7, 1);
  M.每排课表 = 3;
  M.Rooms[0].名称 = Q("101");
  Worksheet* ws = Print({{0, 0}, {3, 0}});
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 2, 1), Q("实验中学 初一1班 课表"));
  EXPECT_EQ(Text(ws, 12, 1), Q("101 课表"));  // the room title, not over the class
}

TEST_F(PrintOutTest, NormalWholeSchoolTable) {
  Build(5, 8, 2);
  M.Grades.append(GradeRecord{Q("初二"), {}, 0});
  M.Grades.append(GradeRecord{Q("初三"), {}, 0});
  AddTinyClass(Q("初三"), Q("5班"));
  M.打印选项 = Q("100100100100000");
  Put(0, 0, 0, "语文", "张");  // weeks differ: a line feed
  Worksheet* ws = Print({{2, 9999}});
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 3, 1), Q("实验中学的全校总课表"));
  EXPECT_TRUE(Merged(ws, "A3:AP3"));
  EXPECT_EQ(Text(ws, 4, 3), Q("星期日"));
  EXPECT_TRUE(Merged(ws, "C4:J4"));
  EXPECT_EQ(Text(ws, 5, 3), Q("第1节"));
  EXPECT_EQ(Text(ws, 6, 2), Q("1班"));
  EXPECT_EQ(Text(ws, 8, 2), Q("5班"));
  EXPECT_TRUE(Merged(ws, "A6:A7"));
  EXPECT_EQ(Text(ws, 6, 1), Q("初一"));
  EXPECT_EQ(Text(ws, 8, 1), Q("初三"));
  EXPECT_EQ(ws->ColumnWidth(4), 2.75);
  EXPECT_EQ(ws->ColumnWidth(3), 5.63);  // holds "1.语文\n2."
  EXPECT_FALSE(ws->Cells(6, 3).Format().Stacked());
  EXPECT_TRUE(ws->Cells(6, 4).Format().Stacked());
}

TEST_F(PrintOutTest, VerticalClassTimetableLayout) {
  Build(5, 8, 1);
  M.课表页脚 = Q("教务处");
  M.每排课表 = 2;
  Worksheet* ws = Print({{0, 0}, {0, 1}}, true);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 2, 1), Q("实验中学 初一1班 课表"));
  EXPECT_FALSE(ws->Range(QStringLiteral("A2:B2")).MergeCells());
  EXPECT_TRUE(Merged(ws, "B3:E3"));
  EXPECT_EQ(Text(ws, 3, 2), Q("上午"));
  EXPECT_TRUE(Merged(ws, "F3:I3"));
  EXPECT_EQ(Text(ws, 3, 6), Q("下午"));
  EXPECT_TRUE(Merged(ws, "A3:A4"));
  EXPECT_EQ(Text(ws, 3, 1), Q("时间"));
  EXPECT_EQ(Text(ws, 4, 2), Q("第1节"));
  EXPECT_EQ(Text(ws, 4, 9), Q("第8节"));
  EXPECT_EQ(Text(ws, 5, 1), Q("星期日"));
  EXPECT_EQ(Text(ws, 9, 1), Q("星期四"));
  EXPECT_TRUE(Bordered(ws, 9, 9));
  EXPECT_EQ(Text(ws, 10, 9), Q("教务处"));
  EXPECT_EQ(Text(ws, 2, 11), Q("实验中学 初一2班 课表"));
  EXPECT_EQ(ws->ValueAt(3, 10).ToText(), QString());
}

TEST_F(PrintOutTest, VerticalBreaksOnlyAfterFullBands) {
  Build(5, 8, 1);
  M.每排课表 = 2;
  M.打印选项[13] = u'1';
  Worksheet* ws = Print({{0, 0}, {0, 1}, {1, 0}}, true);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->HPageBreaks(), std::set<int>({11}));
  EXPECT_EQ(Text(ws, 11, 1), Q("张 课表"));
}

TEST_F(PrintOutTest, VerticalWholeSchoolTable) {
  Build(5, 8, 1);
  M.Grades.append(GradeRecord{Q("初二"), {}, 0});
  M.Grades.append(GradeRecord{Q("初三"), {}, 0});
  AddTinyClass(Q("初一"), Q("3班"));
  AddTinyClass(Q("初三"), Q("5班"));
  AddTinyClass(Q("初三"), Q("6班"));
  M.课表页脚 = Q("教务处");
  Worksheet* ws = Print({{2, 9999}}, true);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 3, 1), Q("实验中学的全校总课表"));
  EXPECT_TRUE(Merged(ws, "C4:E4"));
  EXPECT_EQ(Text(ws, 4, 3), Q("初一"));
  EXPECT_TRUE(Merged(ws, "F4:G4"));
  EXPECT_EQ(Text(ws, 4, 6), Q("初三"));
  EXPECT_EQ(Text(ws, 5, 3), Q("1班"));
  EXPECT_EQ(Text(ws, 5, 7), Q("6班"));
  EXPECT_TRUE(Merged(ws, "A6:A13"));
  EXPECT_TRUE(Merged(ws, "A14:A21"));
  EXPECT_TRUE(ws->Cells(6, 1).Format().Stacked());
  EXPECT_TRUE(Bordered(ws, 4, 1));
  EXPECT_TRUE(Bordered(ws, 45, 7));
  EXPECT_FALSE(Bordered(ws, 46, 7));
  EXPECT_EQ(Text(ws, 48, 5), Q("教务处"));
}

class TemplatePrintTest : public PrintOutTest {
 protected:
  void SetUp() override {
    PrintOutTest::SetUp();
    LockTemplate();
    path = PrintTemplatePath();
    QFile::remove(path);
  }
  void TearDown() override {
    QFile::remove(path);
    PrintOutTest::TearDown();
  }
  void WriteTemplate() {
    platform::Workbook book(1);
    Worksheet* t = book.Sheet(1);
    t->SetName(QString::fromUtf16(kTemplateSheet));
    t->Cells(1, 1).SetValue(Q("[SchoolName] [KBNAME]"));
    t->Cells(2, 1).SetValue(Q("[ban-tea]"));
    t->Cells(3, 1).SetValue(Q("[J0W0]"));
    t->Cells(3, 2).SetValue(Q("周一 [j7w4]"));
    t->SetRowHeight(3, 30);
    t->SetColumnWidth(2, 12);
    ASSERT_TRUE(book.SaveAs(path));
  }
  QString path;
};

TEST_F(TemplatePrintTest, PlaceholdersFilledInAnyLetterCase) {
  WriteTemplate();
  M.打印选项[14] = u'1';
  M.每排课表 = 2;
  Put(0, 0, 0, "语文", "张");
  Put(0, 39, 0, "数学", "李");
  Worksheet* ws = Print({{0, 0}, {1, 0}, {0, 1}});
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 2, 1), Q("实验中学 秋季课表"));
  EXPECT_EQ(Text(ws, 3, 1), Q("初一1班"));
  EXPECT_EQ(Text(ws, 4, 1), Q("语文\n张"));
  EXPECT_EQ(Text(ws, 4, 2), Q("周一 数学\n李"));
  EXPECT_EQ(Text(ws, 3, 5), Q("张"));  // band: template width + 2
  EXPECT_EQ(Text(ws, 4, 5), Q("语文\n初一1班"));
  EXPECT_EQ(Text(ws, 5, 1), Q("实验中学 秋季课表"));
  EXPECT_EQ(Text(ws, 6, 1), Q("初一2班"));
  EXPECT_EQ(ws->RowHeight(4), 30);
  EXPECT_EQ(ws->ColumnWidth(6), 12);
}

// A note far out in the template: each print-out copies the cells the
// template holds, not every cell of the block up to the note (12 print-outs
// made 5 880 000 cells).
TEST_F(TemplatePrintTest, AFarNoteCopiesWhatTheTemplateHolds) {
  platform::Workbook book(1);
  Worksheet* t = book.Sheet(1);
  t->SetName(QString::fromUtf16(kTemplateSheet));
  t->Cells(1, 1).SetValue(Q("[ban-tea]"));
  t->Cells(2, 1).SetValue(Q("[J0W0] [J1W2]"));  // not a whole week
  t->Range(Q("A1:C1")).Merge();
  t->Range(Q("A2:C2")).Borders().SetLineStyle(1);
  t->Range(Q("AW10000")).SetValue(Q("备注"));
  ASSERT_TRUE(book.SaveAs(path));
  M.打印选项[14] = u'1';
  M.每排课表 = 1;
  Put(0, 0, 0, "语文", "张");
  Worksheet* ws = Print({{0, 0},
                         {0, 1},
                         {0, 0},
                         {0, 1},
                         {0, 0},
                         {0, 1},
                         {0, 0},
                         {0, 1},
                         {0, 0},
                         {0, 1},
                         {0, 0},
                         {0, 1}});
  ASSERT_NE(ws, nullptr);
  for (int k = 0; k < 12; ++k) {
    const int top = 2 + k * 10000;
    EXPECT_EQ(Text(ws, top, 1), k % 2 ? Q("初一2班") : Q("初一1班")) << k;
    EXPECT_TRUE(Merged(ws, QStringLiteral("A%1:C%1").arg(top).toLatin1().constData())) << k;
    EXPECT_TRUE(Bordered(ws, top + 1, 3)) << k;
    EXPECT_EQ(Text(ws, top + 9999, 49), Q("备注")) << k;
  }
  EXPECT_LT(ws->CellMap().size(), 12u * 10);
}

TEST_F(TemplatePrintTest, UnusableTemplateSaysSoInsteadOfAnEmptyPreview) {
  // A workbook without the sheet "课表模板".
  platform::Workbook other(1);
  other.Sheet(1)->Cells(1, 1).SetValue(Q("[J0W0]"));
  ASSERT_TRUE(other.SaveAs(path));
  M.打印选项[14] = u'1';
  ui.answers.push_back(MsgAnswer::Ok);
  EXPECT_EQ(Print({{0, 0}}), nullptr);
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(Q("打印模板")));
  EXPECT_EQ(progress.last(), Q("closed"));
  // Grade tables never use the template.
  EXPECT_NE(Print({{2, 0}}), nullptr);
}

}  // namespace
}  // namespace zu::test
