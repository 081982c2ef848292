/*
 * Checks the work behind the class dialogs without opening them: making classes from typed names,
 * reading a number box, comparing preset positions with the lessons asked for, and pasting one
 * class's settings onto another. Everything acts on the global M, which the fixture resets before
 * each test to 5 × 6 × 1 = 30 positions. Refusals and notices go to the fake frontend, where the
 * tests count and read them.
 */
#include "dialogs/ClassSettings.h"

#include "ClassDialogsFixture.h"
#include "dialogs/NewBanNames.h"
#include "dialogs/SetClassRomValues.h"
#include "model/Lookups.h"
#include "operations/GradesClasses.h"

namespace zu::test {
namespace {

using ClassSettingsLogic = ClassDialogsTest;

TEST_F(ClassSettingsLogic, NewClassNamesAddInOrderAndGiveTheLastIndex) {
  struct Case {
    const char* names;
    QStringList classes;
    const char* last;  // "" = -1
  };
  // Empty pieces add nothing, but the result belongs to the last piece: "1|" makes 1班 and still
  // gives -1. Outer blanks are dropped, and 班 is not added twice.
  const Case cases[] = {
      {"1|2|3", {"1班", "2班", "3班"}, "3班"},
      {"1||2", {"1班", "2班"}, "2班"},
      {"1|", {"1班"}, ""},
      {" 4班 ", {"4班"}, "4班"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty school, or classes of the case before would be listed too.
    ResetSchool(5, 6, 1);
    AddGrade(QStringLiteral("2008级"));
    const qint16 last = AddClassesFromText(QStringLiteral("2008级"), QString::fromUtf8(c.names));
    QStringList made;
    for (const ClassRecord& r : M.Classes)
      if (!r.班名.isEmpty()) made.append(r.班名);
    EXPECT_EQ(made, c.classes) << c.names;
    const QString lastName = QString::fromUtf8(c.last);
    EXPECT_EQ(last, lastName.isEmpty() ? -1 : FindClass(QStringLiteral("2008级") + lastName))
        << c.names;
  }
}

TEST_F(ClassSettingsLogic, NewClassNameWithACommaIsRefusedWithAMessage) {
  AddGrade(QStringLiteral("2008级"));
  EXPECT_EQ(AddClassesFromText(QStringLiteral("2008级"), QStringLiteral("1,2")), -1);
  EXPECT_EQ(ui.Messages().size(), 1);
  // The refusal comes before anything is added, so the first record is still blank.
  EXPECT_TRUE(M.Classes[0].班名.isEmpty());
}

TEST_F(ClassSettingsLogic, ClassesAtOnceReadsTheLeadingNumber) {
  // Halves round to even, so "2.5" gives 2 while "2.6" gives 3. Text without a leading number
  // gives 0, and too large a number stops at 32767, the top of qint16.
  const std::pair<const char*, qint16> cases[] = {{"2.6", 3}, {"2个", 2}, {"abc", 0},      {"", 0},
                                                  {" 4 ", 4}, {"2.5", 2}, {"99999", 32767}};
  for (const auto& [text, want] : cases)
    EXPECT_EQ(ClassesAtOnceOfText(QString::fromUtf8(text)), want) << text;
}

TEST_F(ClassSettingsLogic, CheckComparesPresetPositionsWithAskedLessons) {
  const qint16 ban = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  EXPECT_EQ(ClassCheckText(ban, {30}), QStringLiteral("正课: 30 完成。\n"));
  // Too many positions fail just as too few would; the text shows positions found, then lessons
  // asked.
  EXPECT_EQ(ClassCheckText(ban, {28}), QStringLiteral("正课: 30/28 失败！\n"));
  // The asked figure is rounded before the comparison, so 29.6 matches 30.
  EXPECT_EQ(ClassCheckText(ban, {29.6}), QStringLiteral("正课: 30 完成。\n"));

  // Empty presets offer nothing; a second lesson type gets its own line.
  M.所有课性质.append(QStringLiteral("自习"));
  // Position 0 drops out and position 2 moves to 自习, which leaves 30 - 2 = 28 for 正课. Position 1
  // still counts, though its preset names a course.
  M.预设课表[0].clear();
  M.预设课表[1] = QStringLiteral("语文");
  M.课性质[2] = 1;
  EXPECT_EQ(ClassCheckText(ban, {28, 1}), QStringLiteral("正课: 28 完成。\n自习: 1 完成。\n"));
  M.Classes[ban].默认预设课表 = -1;  // the class's own presets, all 自动
  // Position 0 counts again, hence 29. The list has no entry for 自习, which is taken as 0 asked, so
  // its one position fails.
  EXPECT_EQ(ClassCheckText(ban, {29}), QStringLiteral("正课: 29 完成。\n自习: 1/0 失败！\n"));
}

TEST_F(ClassSettingsLogic, CheckCountsEveryWeekOfTheCycle) {
  ResetSchool(5, 6, 2);
  const qint16 ban = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  // Two weeks give 5 × 6 × 2 = 60 positions, and the asked lessons are those of the whole cycle.
  EXPECT_EQ(ClassCheckText(ban, {60}), QStringLiteral("正课: 60 完成。\n"));
}

// Class a is the source and b the target. Both have 语文, with different teachers and hours, while
// 数学 is only in a and 美术 only in b, so each value after a paste shows which class it came from.
class PasteTest : public ClassDialogsTest {
 protected:
  void SetUp() override {
    ClassDialogsTest::SetUp();
    a = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
    b = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("2班"));
    AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 5);
    AddTinySubject(a, QStringLiteral("数学"), QStringLiteral("李四"), 4);
    M.Classes[a].科目[0].教室 = QStringLiteral("实验室");
    M.Classes[a].科目[0].特殊[3] = 1;
    AddTinySubject(b, QStringLiteral("美术"), QStringLiteral("王五"), 2);
    AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("赵六"), 7);
    M.Classes[a].课表[0].预设 = QString();
  }
  qint16 a = 0, b = 0;
};

TEST_F(PasteTest, TargetTakesTheSourceCoursesAndKeepsItsTeachers) {
  PutLesson(b, 1, QStringLiteral("美术"));
  PasteClassSettings(a, b);
  const ClassRecord& d = M.Classes[b];
  ASSERT_EQ(d.科目.size(), 2);
  // The courses follow the source's order. 语文 keeps b's teacher 赵六 but takes a's room, 5 hours and
  // special mark; 数学 is new to b and arrives without a's teacher.
  EXPECT_EQ(d.科目[0].名称, QStringLiteral("语文"));
  EXPECT_EQ(d.科目[0].教师, QStringLiteral("赵六"));
  EXPECT_EQ(d.科目[0].教室, QStringLiteral("实验室"));
  EXPECT_EQ(d.科目[0].TypeSettings[0].课时, 5);
  EXPECT_EQ(d.科目[0].特殊[3], 1);
  EXPECT_EQ(d.科目[1].名称, QStringLiteral("数学"));
  EXPECT_TRUE(d.科目[1].教师.isEmpty());
  EXPECT_TRUE(d.课表[1].课程.isEmpty()) << "the lessons of a deleted course go with it";
  EXPECT_TRUE(d.课表[0].预设.isEmpty());
  EXPECT_EQ(d.课表[1].预设, QStringLiteral("自动"));
}

// Presets pasted over lessons leave them no position: they go at once, named
// in a message, not without a word at the next open.
TEST_F(PasteTest, LessonsWherePastedPresetsLeaveNoPositionAreClearedAndNamed) {
  // With -1 the class uses the presets in its own cells instead of a shared table, so the cells
  // set below are what counts.
  M.Classes[a].默认预设课表 = -1;
  for (CellRecord& k : M.Classes[a].课表) k.预设 = QStringLiteral("自动");
  M.Classes[a].课表[0].预设 = QString();
  PutLesson(b, 0, QStringLiteral("语文"));
  // A lock does not save a lesson whose position is gone.
  M.Classes[b].课表[0].锁定 = -1;
  // The counterpart: position 2 stays 自动 in the pasted presets, so this lesson must survive.
  PutLesson(b, 2, QStringLiteral("语文"));
  PasteClassSettings(a, b);
  EXPECT_TRUE(M.Classes[b].课表[0].课程.isEmpty());
  EXPECT_EQ(M.Classes[b].课表[2].课程, QStringLiteral("语文"));
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("语文"))) << ui.Messages()[0].toStdString();
  EXPECT_TRUE(ui.Messages()[0].contains(M.日期名称.value(0))) << ui.Messages()[0].toStdString();
}

TEST_F(PasteTest, ACourseNamedAutoIsPastedOnceHoweverOften) {
  // "自动" also stands for a free cell, which the lookups answer first.
  const qint16 s = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("3班"));
  const qint16 d = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("4班"));
  AddTinySubject(s, QStringLiteral("语文"), QString(), 5);
  AddTinySubject(s, QStringLiteral("自动"), QString(), 3);
  AddTinySubject(d, QStringLiteral("语文"), QStringLiteral("赵六"), 7);
  AddTinySubject(d, QStringLiteral("体育"), QStringLiteral("王五"), 2);
  PutLesson(d, 1, QStringLiteral("体育"));
  // The second round matters most: the target now has a course 自动, and a lookup that took the name
  // for a free cell would append it again, giving three names.
  for (int paste = 1; paste <= 2; ++paste) {
    SCOPED_TRACE(paste);
    PasteClassSettings(s, d);
    const ClassRecord& c = M.Classes[d];
    QStringList names;
    for (const ClassSubjectRecord& r : c.科目) names.append(r.名称);
    EXPECT_EQ(names, (QStringList{QStringLiteral("语文"), QStringLiteral("自动")}));
    ASSERT_EQ(c.科目.size(), 2);
    EXPECT_EQ(c.科目[0].教师, QStringLiteral("赵六"));
    EXPECT_EQ(c.科目[0].TypeSettings[0].课时, 5);
    EXPECT_EQ(c.科目[1].TypeSettings[0].课时, 3);
    // Every lesson left names a course of the class.
    for (const CellRecord& k : c.课表)
      EXPECT_TRUE(k.课程.isEmpty() || names.contains(k.课程)) << k.课程.toStdString();
    EXPECT_TRUE(c.课表[1].课程.isEmpty());
  }
}

TEST_F(PasteTest, FromAClassWithoutCoursesEmptiesTheTarget) {
  const qint16 empty = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("3班"));
  PasteClassSettings(empty, b);
  // One blank record remains, so code may still index the first course of such a class.
  ASSERT_EQ(M.Classes[b].科目.size(), 1);
  EXPECT_TRUE(M.Classes[b].科目[0].名称.isEmpty());
}

TEST_F(PasteTest, TheClipboardFollowsTheCopiedClassThroughDeletes) {
  EXPECT_FALSE(ClassWasCopied());
  EXPECT_EQ(CopiedClassIndex(), 0) << "nothing copied: class 0";
  const qint16 c = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("3班"));
  CopyClassSettings(c);
  DeleteClass(a);
  // Classes behind the deleted one move up, so the copied index goes from 2 to 1 and still means
  // 3班.
  EXPECT_EQ(CopiedClassIndex(), c - 1);
  EXPECT_EQ(M.Classes[CopiedClassIndex()].班名, QStringLiteral("3班"));
  CopyClassSettings(0);
  EXPECT_EQ(CopiedClassIndex(), 0);
  DeleteClass(0);
  // A deleted source gives -1, unlike the 0 for nothing copied, so the two states stay distinct.
  EXPECT_EQ(CopiedClassIndex(), -1) << "the copied class is gone";
}

}  // namespace
}  // namespace zu::test
