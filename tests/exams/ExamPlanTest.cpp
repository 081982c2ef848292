// The plan's defaults, the exam timetable and the list commands.
#include <gtest/gtest.h>

#include "ExamFixture.h"
#include "exams/ExamLists.h"
#include "exams/ExamTimetable.h"
#include "exams/PlanFileChooser.h"

namespace zu::test {
namespace {

using ExamPlanTest = ExamFixture;

// The classes are listed with 高二级 first, but rooms follow the order of the grades, so 高一级 gets 1考室
// and 2考室. 参考班级 keeps the listed order. The classroom without a name gets no room, and 实验室 comes
// last with no class or grade of its own.
TEST_F(ExamPlanTest, ResetBuildsRoomsGradeByGradeThenNamedClassrooms) {
  ExampleSchool();
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  EXPECT_EQ(RoomRows(p), (QStringList{"1考室|高一级1班|本班", "2考室|高一级2班|本班",
                                      "3考室|高二级1班|本班", "4考室|实验室|"}));
  EXPECT_EQ(p.参考班级, (QStringList{"高二级1班", "高一级1班", "高一级2班"}));
  EXPECT_EQ(p.监考老师, (QStringList{"甲", "乙"}));
  EXPECT_EQ(p.监考表名, QStringLiteral("2026-3-9监考表"));
  EXPECT_EQ(p.监考教师数, 2);
  EXPECT_EQ(p.监考自己所教学科, 0);
  EXPECT_EQ(p.同一考试, 0);
  EXPECT_EQ(p.堂.size(), kExamSlots);
  // A fresh slot holds one empty place, not an empty list.
  for (const ExamRoom& r : p.考室) {
    ASSERT_EQ(r.监考表.size(), kExamSlots);
    EXPECT_EQ(r.监考表[41].教师, QStringList{QString()});
  }
}

TEST_F(ExamPlanTest, ExamNameIsFiveDaysOnWithoutLeadingZeros) {
  // 28 December plus five days is 2 January, so month and year carry over. ExamDateText formats
  // the date it is given and adds no days.
  EXPECT_EQ(DefaultExamName(QDate(2026, 12, 28)), QStringLiteral("2027-1-2监考表"));
  EXPECT_EQ(DefaultExamName(QDate(2026, 9, 25)), QStringLiteral("2026-9-30监考表"));
  EXPECT_EQ(ExamDateText(QDate(2008, 1, 22)), QStringLiteral("2008.1.22"));
}

TEST_F(ExamPlanTest, EmptySchoolGivesOneRoomWithEmptyKeys) {
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  EXPECT_EQ(RoomRows(p), QStringList{"1考室||本班"});
  // Without classes or teachers the lists hold a single empty name, which later additions replace.
  EXPECT_EQ(p.参考班级, QStringList{QString()});
  EXPECT_EQ(p.监考老师, QStringList{QString()});
}

// Subjects three a day from five days on; the date of the next day is set
// only when a further group follows.
TEST_F(ExamPlanTest, AutoFillPlacesThreeSubjectsADay) {
  M.Groups = {SubjectGroup("语文"), SubjectGroup("数学"), SubjectGroup("英语"),
              SubjectGroup("物理"), SubjectGroup("教研组", false)};
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  // The reset has already filled the timetable, so these leftovers are set afterwards to show what
  // a second fill clears and what it leaves.
  p.考试日期[2] = QStringLiteral("旧");
  p.堂[4].时间 = QStringLiteral("19:00");
  p.堂[4].具体安排 = {ExamArrangement{k所有年级, "化学", ""}};
  AutoFillTimetable(p, QDate(2026, 3, 4));
  // 英语 completes the first day and another group follows, so the second date is set. The third day
  // is never reached and keeps its old text.
  EXPECT_EQ(p.考试日期.mid(0, 3), (QStringList{"2026.3.9", "2026.3.10", "旧"}));
  EXPECT_EQ(ExamSlotText(p.堂[0]), QStringLiteral("9:00-11:00|所有年级|语文|"));
  EXPECT_EQ(ExamSlotText(p.堂[1]), QStringLiteral("13:00-14:30|所有年级|数学|"));
  EXPECT_EQ(ExamSlotText(p.堂[2]), QStringLiteral("15:00-16:30|所有年级|英语|"));
  // Three of the six periods are used each day, so the fourth subject skips slots 3 to 5 and lands
  // in slot 6, the first of day two.
  EXPECT_EQ(ExamSlotText(p.堂[6]), QStringLiteral("9:00-11:00|所有年级|物理|"));
  EXPECT_EQ(ExamSlotText(p.堂[7]), QStringLiteral("|||"));
  // Period 5 loses its subject but keeps its time.
  EXPECT_EQ(ExamSlotText(p.堂[4]), QStringLiteral("19:00|||"));
  EXPECT_EQ(SlotCaption(p.堂[0]), QStringLiteral("9:00-11:00\r\n语文"));
  EXPECT_EQ(SlotCaption(p.堂[4]), QStringLiteral("19:00\r\n"));
}

TEST_F(ExamPlanTest, AutoFillStopsAfterTwentyOneSubjectsAndLastGroupSetsNoDate) {
  M.Groups.clear();
  for (int i = 0; i < 22; ++i) M.Groups.append(SubjectGroup(QStringLiteral("科%1").arg(i)));
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  int placed = 0;
  // Each slot has at least one arrangement after a reset, which makes index 0 valid here.
  for (const ExamSlot& s : p.堂) placed += s.具体安排[0].科目.isEmpty() ? 0 : 1;
  EXPECT_EQ(placed, 21);
  // Seven days of three subjects hold 21. 科20 is the last placed, in the third period of day
  // seven, slot 38, and 科21 finds no place.
  EXPECT_EQ(p.堂[6 * 6 + 2].具体安排[0].科目, QStringLiteral("科20"));

  // Three subjects fill the first day exactly. With no group after them the second date stays
  // empty, which also shows that the reset removed the one set by the longer list.
  M.Groups = {SubjectGroup("语文"), SubjectGroup("数学"), SubjectGroup("英语")};
  ResetExamPlan(p, QDate(2026, 3, 4));
  EXPECT_EQ(p.考试日期[1], QString());
}

TEST_F(ExamPlanTest, ConflictCheckMarksRepeatedSubjectsOfAGrade) {
  M.Grades = {GradeRecord{QStringLiteral("初一级"), {}, 0}};
  M.Groups = {SubjectGroup("语文"), SubjectGroup("数学"), SubjectGroup("教研组", false)};
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  ClearTimetable(p);
  // Slots 0 and 9 clash because 所有年级 includes 初一级. Slot 3 clashes within itself, as both of its
  // arrangements give 初一级 the same subject.
  p.堂[0].具体安排 = {ExamArrangement{k所有年级, "语文", ""}};
  p.堂[9].具体安排 = {ExamArrangement{"初一级", "语文", ""}};
  p.堂[3].具体安排 = {ExamArrangement{"初一级", "数学", ""},
                      ExamArrangement{k所有年级, "数学", ""}};
  p.堂[5].具体安排 = {ExamArrangement{"初二级", "数学", ""}};
  p.堂[7].具体安排 = {ExamArrangement{k所有年级, "化学", ""}};
  p.堂[8].具体安排 = {ExamArrangement{k所有年级, "化学", ""}};
  p.堂[10].具体安排 = {ExamArrangement{"初一级", "教研组", ""}};
  p.堂[11].具体安排 = {ExamArrangement{"初一级", "教研组", ""}};
  QList<int> red;
  const QList<bool> marks = ConflictSlots(p);
  for (int i = 0; i < marks.size(); ++i)
    if (marks[i]) red.append(i);
  // 化学 names no group; 初二级 is no grade; every group counts, subject or not.
  EXPECT_EQ(red, (QList<int>{0, 3, 9, 10, 11}));

  // The check goes through the school's grades, so without any even 所有年级 marks nothing.
  M.Grades.clear();
  EXPECT_EQ(ConflictSlots(p).count(true), 0);
}

TEST_F(ExamPlanTest, SlotTextReadsBackLeniently) {
  // The text is a time followed by groups of three. Missing parts are read as empty and an
  // incomplete further group is dropped. A bar inside a subject shifts the rest: "语|文" becomes
  // subject 语 with time 文, and the x after it is lost.
  struct Case {
    const char* text;
    const char* back;
  } cases[] = {
      {"", "|||"},
      {"9:00", "9:00|||"},
      {"9:00|高一级|语文|", "9:00|高一级|语文|"},
      {"9:00|高一级|语文|10:00|所有年级", "9:00|高一级|语文|10:00"},
      {"8:00|所有年级|语|文|x", "8:00|所有年级|语|文"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExamSlotText(ExamSlotFromText(QString::fromUtf8(c.text))), QString::fromUtf8(c.back))
        << c.text;
}

TEST_F(ExamPlanTest, ChooserAppendsXmlUnlessPresentInAnyCase) {
  // The ending counts only as the last four characters, so ".xmlx" still gets ".xml" added, while
  // ".XmL" is left in its own spelling.
  struct Case {
    const char* chosen;
    const char* result;
  } cases[] = {{"/d/plan.XmL", "/d/plan.XmL"},
               {"/d/plan.txt", "/d/plan.txt.xml"},
               {"/d/plan", "/d/plan.xml"},
               {"/d/x.xml", "/d/x.xml"},
               {"/d/.xmlx", "/d/.xmlx.xml"}};
  for (const Case& c : cases) {
    ui.files.push_back(QString::fromUtf8(c.chosen));
    EXPECT_EQ(ChoosePlanFile("/old.xml", kSavePlanTitle, kPlanPattern, kPlanDescription),
              QString::fromUtf8(c.result));
  }
  EXPECT_EQ(
      ui.CallsOf("SaveFileName")[0],
      QStringLiteral("请输入要保存的监考表文件名...|/old.xml|监考表文件 (*.xml);;所有文件 (*.*)"));
  // An empty answer is a cancelled dialog: the path passed in comes back, even when it is empty
  // itself.
  ui.files.push_back(QString());
  EXPECT_EQ(ChoosePlanFile("/old.xml", kOpenPlanTitle, kPlanPattern, kPlanDescription), "/old.xml");
  ui.files.push_back(QString());
  EXPECT_EQ(ChoosePlanFile("", kOpenPlanTitle, kPlanPattern, kPlanDescription), "");
  // A path of 257 characters has to come back uncut.
  const QString longName = "/d/" + QString(250, u'长') + ".xml";
  ui.files.push_back(longName);
  EXPECT_EQ(ChoosePlanFile("/a.xml", kSavePlanTitle, kPlanPattern, kPlanDescription), longName);
}

TEST_F(ExamPlanTest, InvigilatorCountReadsHalvesToEven) {
  // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Surrounding spaces are
  // ignored and an empty text is 0. Negative numbers, trailing letters and values above 32767, the
  // largest signed 16-bit number, give no count.
  struct Case {
    const char* typed;
    int count;  // -1: unchanged
  } cases[] = {{"3", 3},    {" 3 ", 3}, {"2.5", 2}, {"3.5", 4},    {"", 0},
               {"abc", -1}, {"-3", -1}, {"3x", -1}, {"40000", -1}, {"32767", 32767}};
  for (const Case& c : cases) {
    const auto n = InvigilatorCountOf(QString::fromUtf8(c.typed));
    EXPECT_EQ(n ? int(*n) : -1, c.count) << c.typed;
  }
}

TEST_F(ExamPlanTest, RoomCommandsKeepAPlaceholderAndRefuseTakenClassrooms) {
  ExampleSchool();
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  // An unknown room is refused silently; the message checked below comes from the taken classroom.
  EXPECT_FALSE(DeleteExamRoom(p, "9考室"));
  // The proposal takes the number after the four existing rooms and leaves the class empty.
  EXPECT_EQ(NewRoomProposal(p), QStringLiteral("5考室||本班"));
  EXPECT_FALSE(AddExamRoom(p, "5考室|高一级2班|本班"));
  EXPECT_EQ(ui.Messages(), QStringList{"Ok|这个教室已经作为2考室"});
  EXPECT_FALSE(AddExamRoom(p, "5考室||本班"));  // cancelled dialog
  for (const char* name : {"1考室", "2考室", "3考室", "4考室"})
    EXPECT_TRUE(DeleteExamRoom(p, name));
  // Deleting the last room leaves one blank room with all its slots, so the list never runs empty
  // here. The next addition takes its place and does not stand behind it.
  EXPECT_EQ(RoomRows(p), QStringList{"||"});
  EXPECT_EQ(p.考室[0].监考表.size(), kExamSlots);
  EXPECT_TRUE(AddExamRoom(p, "1考室|实验室|高一级"));
  EXPECT_EQ(RoomRows(p), QStringList{"1考室|实验室|高一级"});
  EXPECT_TRUE(AddExamRoom(p, "楼上|礼堂|"));
  // Names are given again by position, so 楼上 becomes 2考室; classroom and grade stay as they are.
  ResetRoomNames(p);
  EXPECT_EQ(RoomRows(p), (QStringList{"1考室|实验室|高一级", "2考室|礼堂|"}));
}

TEST_F(ExamPlanTest, ClassAndPoolListsFillTheirEmptyEntry) {
  ExampleSchool();
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  EXPECT_EQ(ClassChoices(p), QString());
  p.参考班级 = {QString()};
  EXPECT_FALSE(AddClassEntry(p, QString()));
  // The class choices end with a bar, whereas the pool choices below do not.
  EXPECT_EQ(ClassChoices(p), QStringLiteral("高二级1班|高一级1班|高一级2班|"));
  EXPECT_TRUE(AddClassEntry(p, "高一级1班"));
  EXPECT_EQ(p.参考班级, QStringList{"高一级1班"});
  EXPECT_FALSE(AddClassEntry(p, "高一级1班"));
  // A class the school does not have may be added too.
  EXPECT_TRUE(AddClassEntry(p, "补习班"));
  EXPECT_EQ(p.参考班级, (QStringList{"高一级1班", "补习班"}));
  p.参考班级.clear();  // as read from a file
  EXPECT_TRUE(AddClassEntry(p, "高二级1班"));
  EXPECT_EQ(p.参考班级, QStringList{"高二级1班"});
  // Removing the last entry puts the single empty name back.
  RemoveListEntries(p.参考班级, "高二级1班");
  EXPECT_EQ(p.参考班级, QStringList{QString()});

  p.监考老师 = {QStringLiteral("乙")};
  EXPECT_EQ(PoolChoices(p), QStringLiteral("甲"));
  EXPECT_TRUE(AddPoolEntries(p, "甲"));
  // A repeated teacher counts as success, while a repeated class is refused with the message
  // checked at the end.
  EXPECT_TRUE(AddPoolEntries(p, "甲"));  // already there: nothing added, nothing said
  EXPECT_EQ(p.监考老师, (QStringList{"乙", "甲"}));
  p.监考老师 = {QString()};
  EXPECT_TRUE(AddPoolEntries(p, "甲"));
  EXPECT_EQ(p.监考老师, QStringList{"甲"});
  EXPECT_EQ(ui.Messages(), QStringList{"Ok|这个班已经被加入了。"});
}

// A "|" or "/" in a name would split it in the plan file.
TEST_F(ExamPlanTest, NamesWithListSeparatorsAreRefused) {
  ExampleSchool();
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  const ExamPlan before = p;
  // Neither name belongs to the school, so the separator makes them refused; each refusal gives
  // one message and leaves the plan alone.
  EXPECT_FALSE(AddClassEntry(p, "高一|级"));
  EXPECT_FALSE(AddPoolEntries(p, "甲/乙"));
  EXPECT_TRUE(p.SameContents(before));
  EXPECT_EQ(ui.Messages(), QStringList(2, "Ok|" + kSeparatorInName));

  // The school's own names are taken as they are: the file keeps them whole.
  AddTinyTeacher(QStringLiteral("张/王"));
  AddTinyClass(QStringLiteral("高三|级"), QStringLiteral("1班"));
  EXPECT_TRUE(AddPoolEntries(p, "张/王"));
  EXPECT_TRUE(AddClassEntry(p, "高三|级1班"));
  EXPECT_TRUE(p.监考老师.contains(QStringLiteral("张/王")));
  EXPECT_TRUE(p.参考班级.contains(QStringLiteral("高三|级1班")));
  EXPECT_EQ(ui.Messages().size(), 2);
}

}  // namespace
}  // namespace zu::test
