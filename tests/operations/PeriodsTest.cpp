/*
 * Adds periods to the school day and removes them, checking that each array indexed by cell or
 * slot follows. Cells run period by period, then by day, then by week, so a new last period
 * appends days times weeks cells and leaves the existing indexes alone. Slots leave out the week:
 * the fixture has two slots and four cells to a period. The fixture gives the last period values
 * of its own, which shows what a new period copies and what starts empty.
 */
#include "operations/Periods.h"

#include "OpsFixture.h"
#include "operations/RoomsGroups.h"

namespace zu::test {
namespace {

// Two days, two periods, two weeks: eight cells.
class PeriodsOps : public OpsTest {
 protected:
  void SetUp() override {
    ResetSchool(2, 2, 2);
    AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
    AddTinySubject(0, QStringLiteral("语文"), QStringLiteral("甲"), 2);
    AddGroup(QStringLiteral("数学"), QString(), 0, -1);
    PutLesson(0, 7, QStringLiteral("语文"));
    // Each type equals its cell index, so a copied value tells which cell it came from.
    for (int c = 4; c < 8; ++c) {
      M.预设课表[c] = QStringLiteral("语文");
      M.课性质[c] = qint16(c);
    }
    // Held by slot, not by cell: 2 days by 2 periods gives 4.
    M.SpecialCourses[0].课表 = QList<qint16>(4, 1);
  }
};

TEST_F(PeriodsOps, AddPeriodGrowsEveryArrayFromTheLastPeriod) {
  // A blank name is ignored, yet the result is 0 as for success, so only the unchanged 日课时 shows
  // it.
  EXPECT_EQ(AddPeriod(QStringLiteral("   "), 0, 1, 0), 0);
  EXPECT_EQ(M.日课时, 2);
  EXPECT_EQ(AddPeriod(QStringLiteral(" 第3节 "), 0, 1, 2), 0);
  ASSERT_EQ(M.Periods.size(), 3);
  EXPECT_EQ(M.Periods[2].名称, QStringLiteral("第3节"));
  EXPECT_EQ(M.Periods[2].类型, 1);
  EXPECT_EQ(M.Periods[2].性质, 2);
  EXPECT_EQ(M.日课时, 3);
  // Three periods by 2 days are 6 slots, and by 2 weeks 12 cells.
  EXPECT_EQ(M.LastSlot, 5);
  EXPECT_EQ(M.LastCell, 11);
  ASSERT_EQ(M.预设课表.size(), 12);
  // Cell 8 copies cell 4, and so on to 11 from 7. Presets and types are copied, lessons are not.
  for (int c = 8; c < 12; ++c) {
    EXPECT_EQ(M.预设课表[c], QStringLiteral("语文"));
    EXPECT_EQ(M.课性质[c], c - 4);
  }
  const ClassRecord& cls = M.Classes[0];
  ASSERT_EQ(cls.课表.size(), 12);
  EXPECT_TRUE(cls.课表[8].课程.isEmpty());
  EXPECT_TRUE(cls.课表[8].预设.isEmpty());
  EXPECT_EQ(cls.课表[7].课程, QStringLiteral("语文"));
  EXPECT_EQ(cls.科目[0].特殊.size(), 6);
  EXPECT_EQ(M.Groups.last().Template.特殊.size(), 6) << "templates follow the week too";
  EXPECT_EQ(M.Teachers[0].课表.mid(8), QList<qint16>(4, -1));
  EXPECT_EQ(M.Teachers[0].大课.size(), 12);
  EXPECT_EQ(M.SpecialCourses[0].课表, QList<qint16>({1, 1, 1, 1, 0, 0}));
}

TEST_F(PeriodsOps, AddPeriodFillsAnUnnamedRecordFirst) {
  M.Periods[1].名称.clear();
  AddPeriod(QStringLiteral("新"), -1, 0, 0);
  EXPECT_EQ(M.Periods.size(), 2);
  EXPECT_EQ(M.Periods[1].名称, QStringLiteral("新"));
  EXPECT_EQ(M.LastCell, 7);
  // Cell 4 held 语文 and now has the preset of cell 0, although no array grew.
  EXPECT_EQ(M.预设课表[4], QStringLiteral("自动")) << "still copied from the period above";
}

TEST_F(PeriodsOps, RemoveLastPeriodDropsItsLessonsAndTheChangeRecord) {
  // Gives the change record an entry, so that its clearing can be seen.
  RecordSomething();
  RemoveLastPeriod();
  EXPECT_EQ(M.日课时, 1);
  EXPECT_EQ(M.Periods.size(), 1);
  EXPECT_EQ(M.LastSlot, 1);
  EXPECT_EQ(M.LastCell, 3);
  EXPECT_EQ(M.Classes[0].课表.size(), 4);
  EXPECT_EQ(M.Teachers[0].课表.size(), 4);
  EXPECT_EQ(M.Teachers[0].大课.size(), 4);
  EXPECT_EQ(M.预设课表.size(), 4);
  EXPECT_EQ(M.Classes[0].科目[0].特殊.size(), 2);
  EXPECT_EQ(M.SpecialCourses[0].课表.size(), 2);
  EXPECT_EQ(ChangeRecord().Count(), 0) << "entries may name removed cells";
  RemoveLastPeriod();
  EXPECT_EQ(M.日课时, 1) << "never below one period";
}

// With no periods at first, the first call names the empty record and six more append: 7 days by 7
// periods make 49 cells.
TEST(PeriodsFromEmpty, SevenCallsFillTheEmptyRecordThenAppend) {
  FakeFrontend ui;
  ResetSchool(7, 0, 1);
  M.Periods = {PeriodRecord{}};
  for (int i = 1; i <= 7; ++i) AddPeriod(QStringLiteral("第%1节").arg(i), -1, 0, 0);
  EXPECT_EQ(M.Periods.size(), 7);
  EXPECT_EQ(M.Periods[0].名称, QStringLiteral("第1节"));
  EXPECT_EQ(M.LastCell, 48);
  EXPECT_EQ(M.预设课表.size(), 49);
}

}  // namespace
}  // namespace zu::test
