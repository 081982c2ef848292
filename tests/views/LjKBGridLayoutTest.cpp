/*
 * Checks the arithmetic behind the master timetable without creating a widget: which classes are
 * listed, how many columns fit, what each visible column stands for and what a cell says. The
 * class list from ListedClasses feeds VisibleColumns, which maps a scroll position to days and
 * classes; CellText then works from a class and a cell. The fixture's school of five days, four
 * periods and two weeks is global state, so it is rebuilt before each test and may be extended
 * freely inside one.
 */
#include <gtest/gtest.h>

#include "model/School.h"
#include "support/TinySchool.h"
#include "views/LjKBGridLayout.h"

namespace zu {
namespace {

using namespace ljkb;

// Classes 0 to 2 belong to the first grade and 3 and 4 to the second, so the grade changes between
// columns 2 and 3 of a day.
class MasterLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(5, 4, 2);
    for (const char* n : {"1班", "2班", "3班"})
      test::AddTinyClass(QStringLiteral("一年级"), QString::fromUtf8(n));
    test::AddTinyClass(QStringLiteral("二年级"), QStringLiteral("1班"));
    test::AddTinyClass(QStringLiteral("二年级"), QStringLiteral("2班"));
  }
};

TEST_F(MasterLayout, ColumnArithmeticOfAGradeOfThreeClasses) {
  const QList<qint16> classes = ListedClasses(0);
  ASSERT_EQ(classes, (QList<qint16>{0, 1, 2}));
  EXPECT_EQ(WeekColumns(3), 15);
  EXPECT_EQ(LaidOutColumns(2399), 0);
  EXPECT_EQ(LaidOutColumns(2400), 1);
  // The first column needs 2400 and each further one 840, so 2400 + 840 * 6 holds seven; one unit
  // less than 2400 holds none.
  EXPECT_EQ(LaidOutColumns(2400 + 840 * 6), 7);

  struct Case {
    int StartL;
    int column;
    bool filled;
    int day, ban;
    bool showDay;
    int lineTop;
  } cases[] = {
      {0, 0, true, 0, 0, true, kT0},        {0, 1, true, 0, 1, false, L2(false)},
      {0, 2, true, 0, 2, false, L2(false)}, {0, 3, true, 1, 0, true, kT0},
      {0, 7, true, 2, 1, false, L2(false)}, {1, 0, true, 0, 1, false, L2(false)},
      {1, 2, true, 1, 0, true, kT0},        {13, 1, true, 4, 2, false, L2(false)},
      {13, 2, false, 0, -1, false, 0},      {15, 0, false, 0, -1, false, 0},
  };
  for (const Case& c : cases) {
    // The position in the week is StartL + column. For 13 and 1 that is 14: day 14 / 3 = 4, class
    // 14 % 3 = 2. Position 15 equals the week's column count and is left unfilled.
    const ColumnView v = VisibleColumns(classes, c.StartL, 8, false)[c.column];
    SCOPED_TRACE(testing::Message() << "StartL " << c.StartL << " column " << c.column);
    EXPECT_EQ(v.filled, c.filled);
    if (!c.filled) continue;
    EXPECT_EQ(v.day, c.day);
    EXPECT_EQ(v.Ban, c.ban);
    EXPECT_EQ(v.showDay, c.showDay);
    EXPECT_FALSE(v.showGrade);
    // The line is compared from the second column on. Where a day begins it starts at kT0; between
    // classes of one day it starts lower.
    if (c.column > 0) {
      EXPECT_EQ(v.lineTop, c.lineTop);
    }
  }
  EXPECT_EQ(VisibleColumns(classes, 0, 1, false)[0].dayName, M.日期名称[0]);
}

TEST_F(MasterLayout, WholeSchoolGradeHeadersAndLines) {
  const QList<qint16> classes = ListedClasses(-1);
  ASSERT_EQ(classes.size(), 5);
  // Five classes make a day five columns wide, so column 3 starts the second grade inside day 0
  // and column 5 starts day 1.
  const QList<ColumnView> v = VisibleColumns(classes, 0, 7, true);
  EXPECT_TRUE(v[0].showGrade);
  EXPECT_FALSE(v[1].showGrade);
  EXPECT_TRUE(v[3].showGrade);  // 二年级 begins within the day
  EXPECT_FALSE(v[3].showDay);
  EXPECT_EQ(v[3].lineTop, L1(true));
  EXPECT_TRUE(v[5].showDay && v[5].showGrade);
  EXPECT_EQ(v[5].lineTop, kT0);
  // Starting inside a day: the grade header only where the grade changes.
  const QList<ColumnView> w = VisibleColumns(classes, 1, 3, true);
  EXPECT_FALSE(w[0].showDay);
  EXPECT_FALSE(w[0].showGrade);
  EXPECT_TRUE(w[2].showGrade);
  EXPECT_EQ(L1(true), kT0 + 360);
  EXPECT_EQ(L3(false), kT0 + 720);
}

TEST_F(MasterLayout, NoClassesAndOneClass) {
  // Adds a grade without classes and a class whose grade is not in the list, so neither has a
  // counterpart.
  M.Grades.append(GradeRecord{QStringLiteral("三年级"), QStringLiteral("三"), 3});
  M.Classes.append(ClassRecord{});
  M.Classes.last().班名 = QStringLiteral("9班");
  M.Classes.last().年级名 = QStringLiteral("无年级");
  EXPECT_TRUE(ListedClasses(2).isEmpty());
  EXPECT_EQ(ListedClasses(-1).size(), 5);  // the class of no grade is left out
  EXPECT_EQ(WeekColumns(0), 0);
  for (const ColumnView& v : VisibleColumns({}, 3, 4, false)) EXPECT_FALSE(v.filled);
  // With a single class each of the five columns begins a new day.
  for (const ColumnView& v : VisibleColumns({0}, 0, 5, false)) EXPECT_TRUE(v.showDay);
}

TEST_F(MasterLayout, CellTextsByModeAndWeek) {
  const qint16 b = 0;
  test::AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("张三"), 4);
  test::AddTinySubject(b, QStringLiteral("数学"), QStringLiteral("李四"), 4);
  const qint16 c0 = CellOf(1, 2, 0);
  test::PutLesson(b, c0, QStringLiteral("语文"));
  // The weeks of a slot are neighbouring cells, so c0 + 1 is the same period and day in week 2.
  test::PutLesson(b, c0 + 1, QStringLiteral("数学"));
  const qint16 d0 = CellOf(0, 0, 0);
  test::PutLesson(b, d0, QStringLiteral("语文"));
  const qint16 e0 = CellOf(0, 1, 0);
  test::PutLesson(b, e0, QStringLiteral("数学"));
  test::PutLesson(b, e0 + 1, QStringLiteral("数学"));
  M.预设课表[CellOf(3, 4, 0)] = QStringLiteral("班会");
  M.预设课表[CellOf(3, 4, 1)] = QStringLiteral("班会");
  // Week 0 merges both weeks: 语文 and 数学 shrink to "语|数", equal texts stay whole, and a missing
  // week leaves its side empty. Weeks 1 and 2 select one week. The subject and teacher mode takes
  // the first week's initials, and its joining space remains even in a free cell.
  struct Case {
    qint16 cell, mode, week;
    const char* want;
  } cases[] = {
      {c0, kSubject, 0, "语|数"},
      {c0, kSubject, 1, "语文"},
      {c0, kSubject, 2, "数学"},
      {c0, kTeacher, 0, "张|李"},
      {d0, kSubject, 0, "语|"},
      {e0, kSubject, 0, "数学"},
      {c0, kSubjectTeacher, 0, "语 张"},
      {c0, kSubjectTeacher, 2, "数 李"},
      {CellOf(2, 2, 0), kSubjectTeacher, 0, " "},
      {CellOf(2, 2, 0), kSubject, 0, ""},
      {CellOf(3, 4, 0), kPreset, 0, "班会"},
      {CellOf(2, 2, 0), kPreset, 0, "自动"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellText(b, c.cell, c.mode, c.week), QString::fromUtf8(c.want))
        << c.cell << " mode " << c.mode << " week " << c.week;
}

}  // namespace
}  // namespace zu
