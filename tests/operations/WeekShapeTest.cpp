// Reshaping the week: every per-cell and per-slot array follows its period,
// day and week.
#include "operations/WeekShape.h"

#include <gtest/gtest.h>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Every cell of class 0 holds a text naming its old position, so a test can
// read where each value came from; teacher, room and group arrangements and
// the codes carry the old slot number.
class WeekShapeTest : public ::testing::Test {
 protected:
  // A slot is period * days + day, and a cell is slot * weeks + week. ResetSchool sets M.LastSlot
  // and M.LastCell, which bound the loops below, so it has to come first.
  void build(int days, int periods, int weeks) {
    test::ResetSchool(days, periods, weeks);
    ban = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    test::AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    // The second teacher has no lessons and carries the slot texts, while the first one's
    // timetable carries cell numbers.
    test::AddTinyTeacher(QStringLiteral("李四"));
    M.Rooms[0].名称 = QStringLiteral("微机室");
    QStringList slotText;
    for (int s = 0; s <= M.LastSlot; ++s) {
      M.Classes[ban].科目[0].特殊[s] = qint16(s);
      M.Groups[0].Template.特殊[s] = qint16(s);
      slotText.append(QString::number(s));
    }
    M.Teachers[1].特殊情况 = slotText.join(u'|');
    M.Rooms[0].特殊情况 = slotText.join(u'|');
    M.Groups[0].特殊情况 = slotText.join(u'|');
    // Sized by hand to one entry for each slot, so that expectArraysInStep can see it follow the
    // new shape.
    M.SpecialCourses[0].课表 = QList<qint16>(M.LastSlot + 1, 0);
    for (int c = 0; c <= M.LastCell; ++c) {
      M.Classes[ban].课表[c].预设 = QString::number(c);
      M.预设课表[c] = QString::number(c);
      M.课性质[c] = qint16(c);
      M.Teachers[0].课表[c] = qint16(c);
    }
    const QString names = QStringLiteral("ABCDEFG");
    // Single letters let a test read the order of the periods at a glance; there are enough for 7.
    for (int p = 0; p < periods; ++p) M.Periods[p].名称 = names.mid(p, 1);
  }
  // The old cell a new cell came from.
  int cellFrom(int cell) const { return M.Classes[ban].课表[cell].预设.toInt(); }
  int codeAt(int slot) const { return M.Classes[ban].科目[0].特殊[slot]; }
  QString teacherEntry(int slot) const { return M.Teachers[1].特殊情况.split(u'|').value(slot); }
  // Every per-cell array started out holding its own index, so after a reshape they agree with
  // cellFrom only if all were moved by the same mapping. It suits reshapes in which each new cell
  // has an old one behind it.
  void expectArraysInStep() const {
    EXPECT_EQ(M.Classes[ban].课表.size(), M.LastCell + 1);
    EXPECT_EQ(M.Teachers[0].课表.size(), M.LastCell + 1);
    EXPECT_EQ(M.Teachers[0].大课.size(), M.LastCell + 1);
    EXPECT_EQ(M.预设课表.size(), M.LastCell + 1);
    EXPECT_EQ(M.课性质.size(), M.LastCell + 1);
    EXPECT_EQ(M.Classes[ban].科目[0].特殊.size(), M.LastSlot + 1);
    EXPECT_EQ(M.Groups[0].Template.特殊.size(), M.LastSlot + 1);
    EXPECT_EQ(M.SpecialCourses[0].课表.size(), M.LastSlot + 1);
    EXPECT_EQ(M.Teachers[1].特殊情况.split(u'|').size(), M.LastSlot + 1);
    for (int c = 0; c <= M.LastCell; ++c) {
      // Teachers' occupancy, school presets and lesson types moved with the cells.
      EXPECT_EQ(M.Teachers[0].课表[c], cellFrom(c)) << c;
      EXPECT_EQ(M.预设课表[c].toInt(), cellFrom(c)) << c;
      EXPECT_EQ(M.课性质[c], cellFrom(c)) << c;
    }
  }
  qint16 ban = 0;
};

// The new period is a copy of the one at the position, and later ones move down. With 5 days, new
// slot 13 is period 2, day 3 and comes from period 1, day 3, which is slot 8; new slot 18 comes
// from 13.
TEST_F(WeekShapeTest, InsertPeriodDoublesThePeriodAtThePosition) {
  build(5, 4, 1);
  qint16 p = 1;
  InsertPeriod(p);
  EXPECT_EQ(M.日课时, 5);
  EXPECT_EQ(M.LastSlot, 24);
  EXPECT_EQ(M.LastCell, 24);
  QStringList names;
  for (const PeriodRecord& r : M.Periods) names.append(r.名称);
  EXPECT_EQ(names, (QStringList{"A", "B", "B", "C", "D"}));
  for (int d = 0; d < 5; ++d) EXPECT_EQ(cellFrom(2 * 5 + d), 1 * 5 + d);
  EXPECT_EQ(codeAt(8), 8);
  EXPECT_EQ(codeAt(13), 8);
  EXPECT_EQ(codeAt(18), 13);
  EXPECT_EQ(M.Groups[0].Template.特殊[18], 13);
  EXPECT_EQ(teacherEntry(18), QStringLiteral("13"));
  EXPECT_EQ(M.Rooms[0].特殊情况.split(u'|').value(13), QStringLiteral("8"));
  expectArraysInStep();
}

// A cell that comes from nowhere is still a cell of its class.
TEST_F(WeekShapeTest, NewCellsBelongToTheirClass) {
  build(5, 4, 1);
  const qint16 second = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("2班"));
  ASSERT_GT(second, 0);
  // Set by hand, so that the cells to be moved have the right owner and only the added ones are in
  // question.
  for (CellRecord& k : M.Classes[second].课表) k.OwnerClass = second;
  // The function gives the old position for a new period and day, or -1 where there is none. Here
  // the fifth period is new, so cells 20 to 24 come from nowhere.
  ReshapeWeek(WeekShape{5, 5, 1}, [](int f, int d, int) { return f < 4 ? f * 5 + d : -1; });
  ASSERT_EQ(M.Classes[second].课表.size(), 25);
  for (const CellRecord& k : M.Classes[second].课表) EXPECT_EQ(k.OwnerClass, second);
}

TEST_F(WeekShapeTest, InsertPeriodWithTwoWeeksKeepsEachWeek) {
  build(5, 4, 2);
  qint16 p = 1;
  InsertPeriod(p);
  EXPECT_EQ(M.LastCell, 49);
  // Cell 27 is slot 13 in week 1. Its source is slot 8 in the same week, 8 * 2 + 1 = 17, and cell
  // 26 takes week 0 from 16.
  EXPECT_EQ(cellFrom(27), 17);
  EXPECT_EQ(cellFrom(26), 16);
  expectArraysInStep();
}

// The position is passed by reference, so the caller sees the value really used. Period 0 is then
// doubled: cell 5 copies cell 0, and old cell 5 moves to 10.
TEST_F(WeekShapeTest, NegativePositionIsWrittenBackAsZero) {
  build(5, 3, 1);
  qint16 p = -4;
  InsertPeriod(p);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(cellFrom(5), 0);
  EXPECT_EQ(cellFrom(10), 5);
}

// Each period now has 6 cells instead of 5. Day 3 copies day 2 and day 4 comes from old day 3, so
// in period 1 cell 10 comes from 8. The name list is filled up to 7 entries, one more than the
// days in use.
TEST_F(WeekShapeTest, InsertDayShiftsLaterDaysAndNamesTheSpareEntry) {
  build(5, 2, 1);
  M.日期名称 = {"星期一", "星期二", "星期三", "星期四", "星期五"};
  qint16 p = 2;
  InsertDay(p);
  EXPECT_EQ(M.上课天数, 6);
  EXPECT_EQ(M.日期名称,
            (QStringList{"星期一", "星期二", "星期三", "星期三", "星期四", "星期五", "第7天"}));
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(cellFrom(f * 6 + 3), f * 5 + 2);
    EXPECT_EQ(cellFrom(f * 6 + 4), f * 5 + 3);
    EXPECT_EQ(codeAt(f * 6 + 4), f * 5 + 3);
  }
  expectArraysInStep();
}

// Doubling day 4 writes its name into entry 5. Entry 6 lies beyond the 6 days now in use and is
// left alone.
TEST_F(WeekShapeTest, InsertDayKeepsASeventhNameThatWasThere) {
  build(5, 2, 1);
  qint16 p = 4;
  InsertDay(p);
  ASSERT_EQ(M.日期名称.size(), 7);
  EXPECT_EQ(M.日期名称[5], QStringLiteral("星期四"));
  EXPECT_EQ(M.日期名称[6], QStringLiteral("星期六"));
}

// With one day a cell number is the period number. Doubling the first half of a double gives 1, 1,
// 2: the marks travel with their cells and are not paired up again.
TEST_F(WeekShapeTest, DoubleMarksAreCopiedAsTheyStand) {
  build(1, 4, 1);
  M.Classes[ban].课表[1].连堂 = 1;
  M.Classes[ban].课表[2].连堂 = 2;
  qint16 p = 1;
  InsertPeriod(p);
  EXPECT_EQ(M.Classes[ban].课表[1].连堂, 1);
  EXPECT_EQ(M.Classes[ban].课表[2].连堂, 1);
  EXPECT_EQ(M.Classes[ban].课表[3].连堂, 2);
}

TEST_F(WeekShapeTest, DeletePeriodDropsItsDataAndMovesTheRest) {
  build(5, 5, 1);
  qint16 p = 1;
  DeletePeriod(p);
  EXPECT_EQ(M.LastSlot, 19);
  EXPECT_EQ(M.LastCell, 19);
  QStringList names;
  for (const PeriodRecord& r : M.Periods) names.append(r.名称);
  EXPECT_EQ(names, (QStringList{"A", "C", "D", "E"}));
  // New slot 8 is period 1, day 3, now filled from old period 2, slot 13; in the same way 18 comes
  // from 23.
  EXPECT_EQ(codeAt(8), 13);
  EXPECT_EQ(codeAt(18), 23);
  EXPECT_EQ(teacherEntry(8), QStringLiteral("13"));
  for (int d = 0; d < 5; ++d) EXPECT_EQ(cellFrom(5 + d), 10 + d);
  expectArraysInStep();
}

// A position below 0 deletes the first period and one past the end the last. Unlike InsertPeriod,
// the position is not written back.
TEST_F(WeekShapeTest, DeletePeriodPositionsOutsideTheRange) {
  const struct {
    qint16 position;
    const char* left;
  } cases[] = {{-1, "BCDE"}, {4, "ABCD"}, {9, "ABCD"}, {0, "BCDE"}};
  for (const auto& c : cases) {
    build(2, 5, 2);
    qint16 p = c.position;
    DeletePeriod(p);
    QString names;
    for (const PeriodRecord& r : M.Periods) names += r.名称;
    EXPECT_EQ(names, QString::fromLatin1(c.left)) << c.position;
    EXPECT_EQ(p, c.position);  // only read
    expectArraysInStep();
  }
}

TEST_F(WeekShapeTest, DeleteDayRemovesOnlyThatDaysArrangements) {
  build(5, 4, 1);
  M.日期名称 = {"星期一", "星期二", "星期三", "星期四", "星期五"};
  qint16 p = 2;
  DeleteDay(p);
  EXPECT_EQ(M.LastSlot, 15);
  // The later names move up, but the list keeps its 5 entries, so the last name stands twice.
  EXPECT_EQ(M.日期名称, (QStringList{"星期一", "星期二", "星期四", "星期五", "星期五"}));
  for (int f = 0; f < 4; ++f) {
    // Rows shrink from 5 cells to 4. In period 1, new cell 6 is day 2 and comes from old cell 8,
    // which was day 3.
    EXPECT_EQ(cellFrom(f * 4 + 2), f * 5 + 3);
    EXPECT_EQ(cellFrom(f * 4 + 3), f * 5 + 4);
    EXPECT_EQ(teacherEntry(f * 4 + 2), QString::number(f * 5 + 3));
    EXPECT_EQ(M.Rooms[0].特殊情况.split(u'|').value(f * 4 + 3), QString::number(f * 5 + 4));
  }
  expectArraysInStep();
}

// Two is the least allowed for both. Each round sets the count under test to exactly 2 and expects
// a message and an unchanged week.
TEST_F(WeekShapeTest, TooFewPeriodsOrDaysAreRefused) {
  for (const bool periods : {true, false}) {
    build(periods ? 5 : 2, periods ? 2 : 4, 2);
    test::FakeFrontend ui;
    const QList<CellRecord> before = M.Classes[ban].课表;
    qint16 p = 0;
    if (periods)
      DeletePeriod(p);
    else
      DeleteDay(p);
    EXPECT_EQ(ui.Messages(), QStringList{periods ? QStringLiteral("Ok|至少要有2节课")
                                                 : QStringLiteral("Ok|至少要排两天的课")});
    EXPECT_EQ(M.LastCell, (periods ? 5 * 2 : 2 * 4) * 2 - 1);
    EXPECT_EQ(M.Classes[ban].课表.size(), before.size());
  }
}

// The limit applies to the count before deleting, so 3 may still become 2.
TEST_F(WeekShapeTest, ThreePeriodsCanBeReducedToTwo) {
  build(3, 3, 1);
  qint16 p = 2;
  DeletePeriod(p);
  EXPECT_EQ(M.日课时, 2);
}

// The blank name moves from period 2 to 3 before it is filled, so the number in it is that of the
// new place, counted from 1.
TEST_F(WeekShapeTest, BlankNamesAreFilledIn) {
  build(5, 3, 1);
  M.Periods[2].名称 = QStringLiteral("  ");
  qint16 p = 0;
  InsertPeriod(p);
  EXPECT_EQ(M.Periods[3].名称, QStringLiteral("第4节"));
}

// A reshape gives positions new numbers, so changes recorded under the old ones would point at
// other lessons.
TEST_F(WeekShapeTest, ReshapingEmptiesTheChangeRecord) {
  build(5, 3, 1);
  ChangeRecord().Add(ban, 4, QStringLiteral("语文"), QString());
  ASSERT_EQ(ChangeRecord().Count(), 1);
  qint16 p = 0;
  InsertDay(p);
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(WeekShapeTest, SetLessonTypes) {
  build(5, 2, 1);
  // A cell that uses the third lesson type, which the shorter list below no longer has.
  M.课性质[3] = 2;
  M.所有课性质 = {"正课", "早自习", "晚自习"};
  for (ClassSubjectRecord& s : M.Classes[ban].科目) s.TypeSettings.resize(3);
  // The refused list leaves the three types as they were.
  SetLessonTypes(QStringLiteral("早自习,正课"));  // must start with 正课
  EXPECT_EQ(M.所有课性质.size(), 3);
  SetLessonTypes(QStringLiteral("  正课,午休  "));
  EXPECT_EQ(M.所有课性质, (QStringList{"正课", "午休"}));
  EXPECT_EQ(M.Classes[ban].科目[0].TypeSettings.size(), 2);
  EXPECT_EQ(M.Groups[0].Template.TypeSettings.size(), 2);
  // Type 2 is gone with only two types left, so the cell falls back to type 0.
  EXPECT_EQ(M.课性质[3], 0);
  // Only the beginning of the text is compared, so 正课A passes, and the empty entry is kept.
  SetLessonTypes(QStringLiteral("正课A,,B"));
  EXPECT_EQ(M.所有课性质, (QStringList{"正课A", "", "B"}));
}

// The fields after the leading separator are name, double flag, half of the day, start and end.
// True is stored as -1 and 下午课 as 1.
TEST_F(WeekShapeTest, SetPeriodFromText) {
  build(5, 7, 1);
  SetPeriodFromText(4, QStringLiteral("|午一|True|下午课|840|885"));
  EXPECT_EQ(M.Periods[4].名称, QStringLiteral("午一"));
  EXPECT_EQ(M.Periods[4].连堂, -1);
  EXPECT_EQ(M.Periods[4].上课时间, 840);
  EXPECT_EQ(M.Periods[4].下课时间, 885);
  // Making period 4 an afternoon period makes all later ones afternoon too. The reverse does not
  // spread, as the check of period 5 below shows.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(M.Periods[i].类型, i >= 4 ? 1 : 0) << i;
  M.Periods[6].类型 = 1;
  SetPeriodFromText(4, QStringLiteral("|午一|False|上午课|0|0"));
  EXPECT_EQ(M.Periods[4].连堂, 0);
  EXPECT_EQ(M.Periods[4].类型, 0);
  EXPECT_EQ(M.Periods[5].类型, 1);                             // later ones stay
  SetPeriodFromText(9, QStringLiteral("|X|True|上午课|0|0"));  // out of range
  EXPECT_EQ(M.Periods.size(), 7);

  // Boxes that gave no time ("8" comes back "8:", empty ":") keep the old one.
  SetPeriodFromText(4, QStringLiteral("|午一|False|上午课|500|545"));
  SetPeriodFromText(4, QStringLiteral("|午一|False|上午课|8:|:|"));
  EXPECT_EQ(M.Periods[4].上课时间, 500);
  EXPECT_EQ(M.Periods[4].下课时间, 545);
  // The two times are judged separately: the start has no usable number and stays 500, while the
  // end is taken.
  SetPeriodFromText(4, QStringLiteral("|午一|False|上午课|abc:|510|"));
  EXPECT_EQ(M.Periods[4].上课时间, 500);
  EXPECT_EQ(M.Periods[4].下课时间, 510);
}

// The list always ends up with one entry for each of the 4 cells: a short text is filled up with
// empty entries, and a long one is cut.
TEST_F(WeekShapeTest, SetSchoolPresetFromText) {
  build(2, 2, 1);
  SetSchoolPresetFromText(QStringLiteral("自动|语文|"));
  EXPECT_EQ(M.预设课表, (QStringList{"自动", "语文", "", ""}));
  SetSchoolPresetFromText(QStringLiteral("a|b|c|d|e|f|"));
  EXPECT_EQ(M.预设课表, (QStringList{"a", "b", "c", "d"}));
}

// Lessons are multiplied by to / from and rounded, a half going to the even number. From 2 weeks
// to 1, the counts 1, 3, 5, 7 become 0.5, 1.5, 2.5, 3.5 and so 0, 2, 2, 4; from 2 to 3, 3 becomes
// 4.5 and so 4.
TEST_F(WeekShapeTest, WeeksPerCycleScaleLessonsWithTiesToEven) {
  const struct {
    int from, to;
    QList<qint16> before, after;
  } cases[] = {
      {2, 1, {1, 3, 5, 7}, {0, 2, 2, 4}},
      {1, 2, {1, 3, 5, 7}, {2, 6, 10, 14}},
      {2, 3, {1, 3, 5, 7}, {2, 4, 8, 10}},
  };
  for (const auto& c : cases) {
    test::ResetSchool(2, 2, c.from);
    const qint16 cls = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    for (int i = 0; i < c.before.size(); ++i)
      test::AddTinySubject(cls, QStringLiteral("科") + QString::number(i), QString(), c.before[i]);
    SetWeeksPerCycle(qint16(c.to));
    EXPECT_EQ(M.周数, c.to);
    EXPECT_EQ(M.LastCell, 4 * c.to - 1);
    QList<qint16> after;
    for (const ClassSubjectRecord& s : M.Classes[cls].科目) after.append(s.TypeSettings[0].课时);
    EXPECT_EQ(after, c.after) << c.from << "→" << c.to;
    EXPECT_EQ(M.Groups[0].Template.TypeSettings[0].课时, 0);  // templates are not scaled
  }
}

// Slot 1 is cell 1 with one week, and cells 2 and 3 with two. The added week copies the lesson
// with its lock and double mark, and the teacher's timetable is filled to match.
TEST_F(WeekShapeTest, AddedWeeksRepeatWeekZeroAndDroppedWeeksGo) {
  test::ResetSchool(2, 2, 1);
  const qint16 cls = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  test::AddTinySubject(cls, QStringLiteral("语文"), QStringLiteral("张三"), 2);
  test::PutLesson(cls, 1, QStringLiteral("语文"));
  M.Classes[cls].课表[1].锁定 = -1;
  M.Classes[cls].课表[1].连堂 = 1;
  SetWeeksPerCycle(2);
  ASSERT_EQ(M.Classes[cls].课表.size(), 8);
  EXPECT_EQ(M.Classes[cls].课表[3].课程, QStringLiteral("语文"));  // slot 1, week 1
  EXPECT_EQ(M.Classes[cls].课表[3].锁定, -1);
  EXPECT_EQ(M.Classes[cls].课表[3].连堂, 1);
  EXPECT_EQ(M.Teachers[0].课表[2], cls);
  EXPECT_EQ(M.Teachers[0].课表[3], cls);

  // Back to one week: a combined course of week 1 is gone.
  M.SpecialCourses[0].课程 = QStringLiteral("语文");
  M.SpecialCourses[0].周 = 1;
  SetWeeksPerCycle(1);
  EXPECT_EQ(M.Classes[cls].课表.size(), 4);
  EXPECT_EQ(M.Classes[cls].课表[1].课程, QStringLiteral("语文"));
  // The only record is blanked rather than removed, so the list keeps one free entry.
  ASSERT_EQ(M.SpecialCourses.size(), 1);
  EXPECT_TRUE(M.SpecialCourses[0].课程.isEmpty());
}

// The call does nothing while 极简 is 0. Once it is -1, the cycle is cut to one week and the lesson
// types to the first.
TEST_F(WeekShapeTest, MinimalModeLeavesOneWeekAndOneLessonType) {
  test::ResetSchool(2, 2, 2);
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
  M.极简 = 0;
  EnterMinimalMode();
  EXPECT_EQ(M.周数, 2);
  M.极简 = -1;
  EnterMinimalMode();
  EXPECT_EQ(M.周数, 1);
  EXPECT_EQ(M.所有课性质, QStringList{QStringLiteral("正课")});
}

}  // namespace
}  // namespace zu
