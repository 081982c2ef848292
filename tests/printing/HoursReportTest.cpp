// The teaching-hours report: sheets, class lists, raw and weighted hours.
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "printing/PrintKBClass.h"
#include "support/TinySchool.h"
#include "support/Utf8.h"

namespace zu::test {
namespace {

using platform::CellValue;
using platform::Worksheet;
class HoursReportTest : public PrintFixture {
 protected:
  platform::Workbook* Report(const QString& mask = QString()) {
    PrintKBClass().KsReport(mask);
    if (handed.handed.empty()) return nullptr;
    EXPECT_EQ(handed.handed.back().mode, platform::HandOverMode::PrintPreview);
    EXPECT_TRUE(handed.Last()->Saved);
    return handed.Last().get();
  }
  // Raw and weighted hours of teacher `t` on the sheet.
  static std::pair<CellValue, CellValue> Hours(platform::Workbook* book, const char* sheet, int t) {
    Worksheet* ws = book->Sheet(Q(sheet));
    if (!ws) return {};
    return {ws->ValueAt(t + 2, 3), ws->ValueAt(t + 2, 4)};
  }
  // `n` lessons of 张's 语文 in class 1班 from slot 0 on, week 0.
  void Lessons(int n) {
    for (int i = 0; i < n; ++i) Put(0, i, 0, "语文", "张");
  }
};

TEST_F(HoursReportTest, WeightedHoursRoundHalfToEven) {
  struct Case {
    int 折算, lessons, raw, weighted;
  };
  const Case cases[] = {
      {120, 5, 5, 6}, {150, 3, 3, 4}, {150, 5, 5, 8}, {1, 20, 20, 0}, {100, 0, 0, 0}};
  for (const Case& c : cases) {
    Build(5, 8, 1);
    handed.handed.clear();
    M.Classes[0].科目[0].TypeSettings[0].折算 = qint16(c.折算);
    Lessons(c.lessons);
    platform::Workbook* book = Report();
    ASSERT_NE(book, nullptr);
    const auto [raw, weighted] = Hours(book, "总课时", 0);
    EXPECT_EQ(raw, CellValue(c.raw)) << c.折算 << " x " << c.lessons;
    EXPECT_EQ(weighted, CellValue(c.weighted)) << c.折算 << " x " << c.lessons;
    EXPECT_EQ(Hours(book, "正课", 0), std::make_pair(raw, weighted));
  }
}

TEST_F(HoursReportTest, SheetsPerLessonTypeAndClassLists) {
  M.所有课性质 = QStringList{Q("正课"), Q("早自习"), Q("晚自习")};
  QList<LessonTypeSettings>& types = M.Classes[0].科目[0].TypeSettings;
  types = QList<LessonTypeSettings>(3);
  types[0].课时 = 5;
  types[0].折算 = 100;
  types[1].课时 = 1;
  types[1].折算 = 50;
  AddTinyTeacher(Q("王"));
  Lessons(5);
  Put(0, 5, 0, "语文", "张");
  M.课性质[5] = 1;  // an early self-study lesson at half weight
  platform::Workbook* book = Report();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->SheetNames(),
            QStringList({Q("总课时"), Q("正课"), Q("早自习"), Q("晚自习"), Q("Sheet1")}));
  EXPECT_EQ(book->ActiveSheet()->Name(), Q("总课时"));
  EXPECT_EQ(progress, QStringList({Q("请稍候，正在生成报表..."), Q("正在生成晚自习报表..."),
                                   Q("正在生成早自习报表..."), Q("正在生成正课报表..."),
                                   Q("正在生成总课时的报表..."), Q("closed")}));

  Worksheet* total = book->Sheet(Q("总课时"));
  Worksheet* early = book->Sheet(Q("早自习"));
  Worksheet* regular = book->Sheet(Q("正课"));
  const QStringList heads = {Q("教师姓名"), Q("任课班级\r\n(正课/早自习/晚自习)"), Q("原始课时"),
                             Q("折算课时")};
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(total->ValueAt(1, c).ToText(), heads[c - 1]);
  EXPECT_EQ(early->ValueAt(1, 2).ToText(), Q("任课班级"));
  EXPECT_EQ(total->ValueAt(2, 1).ToText(), Q("张"));
  EXPECT_EQ(total->ValueAt(2, 2).ToText(), Q("初一1班 语文(5/1/0)"));
  EXPECT_EQ(early->ValueAt(2, 2).ToText(), Q("初一1班 语文(1)"));
  EXPECT_EQ(book->Sheet(Q("晚自习"))->ValueAt(2, 2).ToText(), Q("初一1班 语文(0)"));
  // Subjects made with one lesson type list only that one.
  EXPECT_EQ(total->ValueAt(3, 2).ToText(), Q("初一1班 数学(5)\r\n初一2班 语文(5)"));
  EXPECT_EQ(regular->ValueAt(3, 2).ToText(), Q("初一1班 数学(5)\r\n初一2班 语文(5)"));
  // 0.5 rounds to 0 on its own sheet; 5.5 to 6 on the total sheet.
  EXPECT_EQ(Hours(book, "早自习", 0), std::make_pair(CellValue(1), CellValue(0)));
  EXPECT_EQ(Hours(book, "正课", 0), std::make_pair(CellValue(5), CellValue(5)));
  EXPECT_EQ(Hours(book, "总课时", 0), std::make_pair(CellValue(6), CellValue(6)));
  // A teacher with nothing still has a row.
  EXPECT_EQ(total->ValueAt(4, 1).ToText(), Q("王"));
  EXPECT_EQ(total->ValueAt(4, 2).ToText(), QString());
  EXPECT_EQ(Hours(book, "总课时", 2), std::make_pair(CellValue(0), CellValue(0)));
  // Ruled and centred over A1 to D of the last teacher; column B widened.
  EXPECT_TRUE(total->EffectiveFormat(4, 4).borders[platform::kBottom].IsSet());
  EXPECT_FALSE(total->EffectiveFormat(5, 4).borders[platform::kLeft].IsSet());
  EXPECT_EQ(total->Cells(4, 4).HorizontalAlignment(), platform::HAlign::Center);
  EXPECT_EQ(early->ColumnWidth(2), 22);
  EXPECT_EQ(total->UsedArea(), (platform::CellRange{1, 1, 4, 4}));
}

TEST_F(HoursReportTest, CycleWeeksMaskAndCombinedLessons) {
  Build(5, 8, 2);
  // 3 lessons in the first week and 2 in the second: 5 cells, 2 a week.
  Put(0, 0, 0, "语文", "张");
  Put(0, 0, 1, "语文", "张");
  Put(0, 1, 0, "语文", "张");
  Put(0, 2, 0, "语文", "张");
  Put(0, 2, 1, "语文", "张");
  // A combined lesson of both classes taught by 张 and 李 in both weeks.
  for (qint16 ban : {0, 1})
    for (int w = 0; w < 2; ++w) {
      Put(ban, 3, w, "体育", "张 李");
      M.Classes[ban].课表[3 * 2 + w].特殊 = 1;
    }
  struct Case {
    const char* mask;
    int 张, 李;
  };
  const Case cases[] = {
      {"", 4, 2},        // 9 cells of 张's, 4 of 李's
      {"1", 3, 2},       // slot 0 out, in both weeks
      {" |1||1", 2, 0},  // a blank entry counts; slots 1 and 3 out
  };
  for (const Case& c : cases) {
    handed.handed.clear();
    platform::Workbook* book = Report(Q(c.mask));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Hours(book, "总课时", 0).first, CellValue(c.张)) << c.mask;
    EXPECT_EQ(Hours(book, "总课时", 1).first, CellValue(c.李)) << c.mask;
    // 体育 is no subject of the classes: it weighs 1.
    EXPECT_EQ(Hours(book, "总课时", 1).second, CellValue(c.李)) << c.mask;
  }
}

}  // namespace
}  // namespace zu::test
