// The workbook export: a block per room and a block per pool teacher.
#include <gtest/gtest.h>

#include "ExamFixture.h"
#include "exams/ExamExport.h"
#include "exams/ExamTimetable.h"
#include "platform/WorkbookHandOver.h"

namespace zu::test {
namespace {

// Builds both export sheets from a small hand-made plan and compares them cell by cell. Plan()
// resets a plan, clears its timetable and places two exams, so the used range is known: periods 0
// to 2 and days 0 to 3. Tests then change rooms, duties or exams and either build the workbook
// directly or run the full export, which a recorder catches. At() reads a cell as text, with rows
// and columns counted from 1. The expected row numbers follow from the used range, so an added
// exam can shift every later block.
class ExamExportTest : public ExamFixture {
 protected:
  // Rooms 1考室 (本班 高一级1班) and 2考室 (高一级), pool 甲 乙 and an
  // empty name, exams in periods 0..2 of days 0..3.
  ExamPlan Plan() {
    ExamPlan p;
    ResetExamPlan(p, QDate(2026, 3, 4));
    ClearTimetable(p);
    p.考室 = {MakeExamRoom("1考室", "高一级1班", k本班), MakeExamRoom("2考室", "实验室", "高一级")};
    p.监考老师 = {QStringLiteral("甲"), QStringLiteral("乙"), QString()};
    p.考试日期 = {"11.2", "11.3", "", "11.5", "", "", ""};
    p.堂[0].具体安排 = {ExamArrangement{k所有年级, "语文", ""}};
    // A slot's index is its period plus 6 times its day, both from 0: 2 + 6 * 3 = 20 is the third
    // period of the fourth day, the same slot as 监考表[20] below.
    p.堂[2 + 6 * 3].具体安排 = {ExamArrangement{k所有年级, "数学", ""}};
    p.考室[0].监考表[0] = RoomSlot{"语文", "9:00", {"甲", ""}};
    p.考室[1].监考表[0] = RoomSlot{"语文", "9:00", {"", "甲"}};
    p.考室[1].监考表[20] = RoomSlot{"数学", "8:00", {}};
    return p;
  }
  static QString At(platform::Worksheet* ws, int row, int col) {
    return ws->ValueAt(row, col).ToText();
  }
};

TEST_F(ExamExportTest, JoinedNamesKeepTheSeparatorOfEmptyPlaces) {
  // The separator stands between entries, so two empty places give "/" while one empty place and
  // an empty list both give an empty text.
  struct Case {
    QStringList names;
    const char* joined;
  } cases[] = {{{"甲", ""}, "甲/"},    {{"", "乙"}, "/乙"}, {{"", ""}, "/"}, {{""}, ""}, {{}, ""},
               {{"甲", "乙"}, "甲/乙"}};
  for (const Case& c : cases) EXPECT_EQ(JoinedNames(c.names), QString::fromUtf8(c.joined));
}

TEST_F(ExamExportTest, SheetsHoldABlockPerRoomAndPerTeacher) {
  platform::WorkbookHandOverRecorder recorder;
  ExamPlan p = Plan();
  NoExamProgress none;
  ExportExamPlanWorkbook(p, none);
  ASSERT_EQ(recorder.handed.size(), 1u);
  EXPECT_EQ(recorder.handed[0].mode, platform::HandOverMode::Show);
  platform::Workbook* book = recorder.Last().get();
  EXPECT_TRUE(book->Saved);
  EXPECT_EQ(book->SheetNames().mid(0, 2), (QStringList{"教师监考表", "教室监考表"}));
  EXPECT_EQ(book->ActiveSheet()->Name(), QStringLiteral("教师监考表"));

  platform::Worksheet* rooms = book->Sheet(QStringLiteral("教室监考表"));
  // In a block starting at row r, day d stands in row r + 2 + d and period n in column 2 + n. The
  // last used period is 2, so the header ends at column 4.
  EXPECT_EQ(At(rooms, 1, 1), QStringLiteral("1考室(高一级1班)监考表"));
  EXPECT_EQ(At(rooms, 2, 1), QString());
  EXPECT_EQ(At(rooms, 2, 2), QStringLiteral("第1堂"));
  EXPECT_EQ(At(rooms, 2, 4), QStringLiteral("第3堂"));
  EXPECT_EQ(At(rooms, 2, 5), QString());
  EXPECT_EQ(At(rooms, 3, 1), QStringLiteral("11.2"));
  EXPECT_EQ(At(rooms, 3, 2), QStringLiteral("9:00语文\r\n甲/"));
  // A room's cell without an exam still holds the line break between subject and names, whereas a
  // teacher's cell without a duty stays empty.
  EXPECT_EQ(At(rooms, 4, 2), QStringLiteral("\r\n"));
  EXPECT_EQ(At(rooms, 6, 1), QStringLiteral("11.5"));
  // Blocks of title, header and four days follow one another.
  EXPECT_EQ(At(rooms, 7, 1), QStringLiteral("2考室(实验室)监考表"));
  EXPECT_EQ(At(rooms, 9, 2), QStringLiteral("9:00语文\r\n/甲"));
  EXPECT_EQ(At(rooms, 12, 4), QStringLiteral("8:00数学\r\n"));
  EXPECT_EQ(At(rooms, 13, 1), QString());

  platform::Worksheet* teachers = book->Sheet(QStringLiteral("教师监考表"));
  EXPECT_EQ(At(teachers, 1, 1), QStringLiteral("甲的监考表"));
  // 甲 stands in both rooms of slot 0: both duties back to back.
  EXPECT_EQ(At(teachers, 3, 2), QStringLiteral("9:00\r\n语文\r\n1考室(高一级1班)\r\n甲/"
                                               "9:00\r\n语文\r\n2考室(高一级)\r\n/甲"));
  EXPECT_EQ(At(teachers, 3, 3), QString());
  EXPECT_EQ(At(teachers, 7, 1), QStringLiteral("乙的监考表"));
  // The empty pool name gets a block of its own, but the empty places of slot 0 are not counted as
  // its duties.
  EXPECT_EQ(At(teachers, 13, 1), QStringLiteral("的监考表"));
  EXPECT_EQ(At(teachers, 15, 2), QString());
}

// A teacher named twice in one room's places has that duty once; the rooms
// follow the plan's order, whoever stands first in them.
TEST_F(ExamExportTest, ATeachersDutiesFollowTheRoomsOnceEach) {
  ExamPlan p = Plan();
  p.考室.append(MakeExamRoom("3考室", "高一级2班", k本班));
  // The added room needs as many slots as the others before slot 0 can be written.
  p.考室[2].监考表.resize(p.考室[0].监考表.size());
  p.考室[0].监考表[0] = RoomSlot{"语文", "9:00", {"乙", "甲"}};
  p.考室[1].监考表[0] = RoomSlot{"语文", "9:00", {"甲", "甲"}};
  p.考室[2].监考表[0] = RoomSlot{"语文", "9:30", {"乙", ""}};
  NoExamProgress none;
  auto book = BuildExamPlanWorkbook(p, none);
  platform::Worksheet* teachers = book->Sheet(QStringLiteral("教师监考表"));
  EXPECT_EQ(At(teachers, 3, 2), QStringLiteral("9:00\r\n语文\r\n1考室(高一级1班)\r\n乙/甲"
                                               "9:00\r\n语文\r\n2考室(高一级)\r\n甲/甲"));
  // 乙's block starts at row 7, so day 0 is row 9. Each duty keeps its own room's time, here 9:00
  // and 9:30.
  EXPECT_EQ(At(teachers, 9, 2), QStringLiteral("9:00\r\n语文\r\n1考室(高一级1班)\r\n乙/甲"
                                               "9:30\r\n语文\r\n3考室(高一级2班)\r\n乙/"));
}

TEST_F(ExamExportTest, UsedRangeCoversEveryArrangementOfASlot) {
  ExamPlan p = Plan();
  EXPECT_EQ(LastExamPeriod(p), 2);
  EXPECT_EQ(LastExamDay(p), 3);
  // An exam that is not the slot's first arrangement counts too.
  p.堂[4 + 6 * 5].具体安排 = {ExamArrangement{"高一级", "", ""},
                              ExamArrangement{"高二级", "化学", ""}};
  EXPECT_EQ(LastExamPeriod(p), 4);
  EXPECT_EQ(LastExamDay(p), 5);
  // Without exams both results are 0, the same as for an exam in the first slot, so a block keeps
  // one period and one day. Title, header and one day make three rows, which puts the second
  // room's title in row 4.
  ClearTimetable(p);
  EXPECT_EQ(LastExamPeriod(p), 0);
  EXPECT_EQ(LastExamDay(p), 0);
  NoExamProgress none;
  auto book = BuildExamPlanWorkbook(p, none);
  platform::Worksheet* rooms = book->Sheet(QStringLiteral("教室监考表"));
  EXPECT_EQ(At(rooms, 2, 2), QStringLiteral("第1堂"));
  EXPECT_EQ(At(rooms, 2, 3), QString());
  EXPECT_EQ(At(rooms, 4, 1), QStringLiteral("2考室(实验室)监考表"));
}

}  // namespace
}  // namespace zu::test
