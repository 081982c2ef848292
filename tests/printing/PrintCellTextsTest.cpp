// Cell texts and grids of the print-outs.
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "printing/PrintCellTexts.h"
#include "printing/PrintGrids.h"
#include "support/Utf8.h"

namespace zu::test {
namespace {

using PrintCellTextsTest = PrintFixture;

TEST_F(PrintCellTextsTest, ClassCellOneWeekByOptions) {
  Put(0, 0, 0, "语文", "张", "101");
  Put(0, 1, 0, "数学", "");
  struct Case {
    const char* options;
    int slot;
    qint32 mode;
    const char* kind;
    const char* expected;
  } cases[] = {
      {"111", 0, 0, "ban", "语文\n张\n101"},
      {"110", 1, 0, "ban", "数学\n"},  // teacher line even when empty
      {"001", 0, 0, "ban", "101"},     // leading line feed dropped
      {"111", 2, 0, "ban", ""},        // empty cell
      {"111000", 0, 0, "lj", ""},      // grade options 4..6 off
      {"111101", 0, 0, "lj", "语文\n101"},
      {"11", 0, 0, "ban", "语文\n张"},  // short options: room off
      {"", 0, 1, "ban", "张"},
      {"", 0, 2, "ban", "101"},
      {"", 0, 3, "ban", "初一1班"},
      {"", 0, 4, "ban", "自动"},
      {"111", 0, 7, "ban", ""},
  };
  for (const Case& c : cases) {
    M.打印选项 = Q(c.options);
    EXPECT_EQ(ClassCellText(0, qint16(c.slot), c.mode, Q(c.kind)), Q(c.expected))
        << c.options << " slot " << c.slot << " mode " << c.mode;
  }
}

TEST_F(PrintCellTextsTest, WeeksThatDifferAreNumbered) {
  Build(5, 8, 2);
  M.打印选项 = Q("111111110");
  M.课表简化 = -1;
  Put(0, 0, 0, "语文", "张");
  Put(0, 1, 0, "数学", "李");
  Put(0, 1, 1, "数学", "李");
  EXPECT_EQ(ClassCellText(0, 0, 0, Q("ban")), Q("1.语文\n张\n2."));
  EXPECT_EQ(ClassCellText(0, 1, 0, Q("ban")), Q("数学\n李"));
  const qint16 zhang = FindTeacher(Q("张"));
  EXPECT_EQ(TeacherCellText(zhang, 0, 0), Q("1.语文\n一1"));
  const qint16 li = FindTeacher(Q("李"));
  EXPECT_EQ(TeacherCellText(li, 1, 0), Q("数学\n一1"));
  EXPECT_EQ(TeacherCellText(li, 2, 0), QString());
}

TEST_F(PrintCellTextsTest, TeacherCellClassLabelAndCombinedLesson) {
  M.打印选项 = Q("000000111");
  Put(0, 0, 0, "语文", "张", "101");
  const qint16 zhang = FindTeacher(Q("张"));
  M.课表简化 = -1;
  EXPECT_EQ(TeacherCellText(zhang, 0, 0), Q("语文\n一1\n101"));
  M.课表简化 = 0;
  EXPECT_EQ(TeacherCellText(zhang, 0, 0), Q("语文\n初一1班\n101"));
  M.打印选项 = Q("000000011");
  EXPECT_EQ(TeacherCellText(zhang, 0, 0), Q("初一1班\n101"));  // class line only with a subject
  M.Classes[0].课表[0].课程.clear();
  EXPECT_EQ(TeacherCellText(zhang, 0, 0), Q("101"));

  // A combined lesson: 课表 holds the course index.
  M.SpecialCourses[0] =
      SpecialCourseRecord{{Q("张"), Q("李")}, {Q("初一1班"), Q("初一2班")}, Q("体育"), -1, {}};
  M.Teachers[zhang].课表[3] = 0;
  M.Teachers[zhang].大课[3] = 1;
  M.打印选项 = Q("000000011");
  EXPECT_EQ(TeacherCellText(zhang, 3, 0), Q("初一1班,初一2班"));
  M.打印选项 = Q("000000111");
  EXPECT_EQ(TeacherCellText(zhang, 3, 0), Q("体育\n初一1班,初一2班"));
  EXPECT_EQ(TeacherCellText(zhang, 3, 1), Q("张,李"));
  EXPECT_EQ(TeacherCellText(zhang, 3, 2), QString());
  EXPECT_EQ(TeacherCellText(zhang, 3, 4), Q("合班课"));
}

TEST_F(PrintCellTextsTest, RoomAndGroupShares) {
  Build(5, 8, 2);
  Put(0, 0, 1, "数学", "李", "实验室");
  EXPECT_EQ(RoomGroupShareText(0, 0, 0, Q("实验室"), false), Q("\n2.一1数学\n"));
  Put(1, 0, 0, "数学", "李", "实验室");
  Put(1, 0, 1, "数学", "李", "实验室");
  EXPECT_EQ(RoomGroupShareText(1, 0, 0, Q("实验室"), false), Q("一2数学\n"));
  EXPECT_EQ(RoomGroupShareText(0, 1, 0, Q("实验室"), false), QString());

  // Group: by subject name, or through the teacher's groups.
  Put(0, 2, 0, "语文", "张");
  Put(0, 2, 1, "语文", "张");
  EXPECT_EQ(RoomGroupShareText(0, 2, 1, Q("语文"), true), Q("一1张\n"));
  EXPECT_EQ(RoomGroupShareText(0, 2, 0, Q("文科组"), true), QString());
  M.Teachers[FindTeacher(Q("张"))].所属组 = Q("理科组|文科组");
  EXPECT_EQ(RoomGroupShareText(0, 2, 0, Q("文科组"), true), Q("一1语文\n"));
  EXPECT_EQ(RoomGroupShareText(0, 2, 0, Q("文科"), true), QString());
}

TEST_F(PrintCellTextsTest, GridsAndTranspose) {
  Put(0, 0, 0, "语文", "张", "实验室");
  Put(1, 0, 0, "数学", "李", "实验室");
  EXPECT_EQ(FillClassGrid(0, 0), 9);
  EXPECT_EQ(M.GridBuffer.Rows(), 9);
  EXPECT_EQ(M.GridBuffer.Columns(), 6);
  EXPECT_EQ(M.GridBuffer(0, 0), QString());
  EXPECT_EQ(M.GridBuffer(0, 1), Q("星期日"));
  EXPECT_EQ(M.GridBuffer(8, 0), Q("第8节"));
  EXPECT_EQ(M.GridBuffer(1, 1), Q("语文\n张\n实验室"));
  EXPECT_EQ(TransposeGrid(), 6);
  EXPECT_EQ(M.GridBuffer.Rows(), 6);
  EXPECT_EQ(M.GridBuffer.Columns(), 9);
  EXPECT_EQ(M.GridBuffer(1, 1), Q("语文\n张\n实验室"));
  EXPECT_EQ(M.GridBuffer(0, 8), Q("第8节"));

  // Two classes in one room: two lines in class order, none after the last.
  EXPECT_EQ(FillRoomGroupGrid(Q("实验室"), 0, false), 9);
  EXPECT_EQ(M.GridBuffer(1, 1), Q("一1语文\n一2数学"));
  EXPECT_EQ(M.GridBuffer(1, 2), QString());

  // Whole school: a class of an unknown grade gets no row, and stays counted.
  const qint16 lost = AddTinyClass(Q("初二"), Q("9班"));
  M.Grades.removeLast();
  EXPECT_EQ(FillGradeGrid(9999, 0), 4);
  EXPECT_EQ(M.GridBuffer.Rows(), int(M.Classes.size()) + 2);
  EXPECT_EQ(M.GridBuffer.Columns(), 42);
  EXPECT_EQ(M.GridBuffer(0, 1), Q("星期日"));
  EXPECT_EQ(M.GridBuffer(0, 9), Q("星期一"));
  EXPECT_EQ(M.GridBuffer(1, 9), Q("第1节"));
  EXPECT_EQ(M.GridBuffer(2, 0), Q("1班"));
  EXPECT_EQ(M.GridBuffer(3, 1), Q("数学\n李\n实验室"));
  EXPECT_EQ(M.GridBuffer(2 + lost, 0), QString());
  M.Grades.append(GradeRecord{Q("初三"), {}, 0});
  EXPECT_EQ(FillGradeGrid(qint16(M.Grades.size() - 1), 0), 2);
}

TEST(ColumnLettersTest, OneAndTwoLetters) {
  const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},  {27, "AA"},
                                               {52, "AZ"}, {53, "BA"}, {702, "ZZ"}};
  for (const auto& [n, letters] : cases)
    EXPECT_EQ(ColumnLetters(n), QString::fromLatin1(letters)) << n;
}

}  // namespace
}  // namespace zu::test
