#include <gtest/gtest.h>

#include "dialogs/PeriodPlan.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

class PeriodPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 2);
  }
  void TearDown() override { SetFrontend(nullptr); }
  test::FakeFrontend ui;
};

TEST_F(PeriodPlanTest, SeparatorsAndSectionFlags) {
  const struct {
    QList<qint16> flags;
    int lastMorning;
    QList<bool> separators;
    QList<qint16> applied;
  } cases[] = {
      // Unchanged plan, morning ends after the second row.
      {{-1, -1, 0, 0, -1}, 1, {false, true, false, true, false}, {-1, -1, 0, 0, -1}},
      // A morning/afternoon change without a separator flips once.
      {{-1, -1, -1, -1}, 1, {false, false, false, false}, {-1, -1, 0, 0}},
      // Every row an afternoon row.
      {{-1, -1, -1}, -1, {false, false, false}, {-1, -1, -1}},
  };
  for (const auto& c : cases) {
    M.Periods.clear();
    for (int i = 0; i < c.flags.size(); ++i) {
      PeriodRecord r;
      r.连堂 = c.flags[i];
      r.类型 = i <= c.lastMorning ? 0 : 1;
      M.Periods.append(r);
    }
    const PeriodPlan p = PeriodPlan::Load();
    ASSERT_EQ(p.lastMorning, c.lastMorning);
    for (int i = 0; i < c.separators.size(); ++i)
      EXPECT_EQ(p.rows[i].separatorAfter, c.separators[i]) << i;
    EXPECT_EQ(p.SectionFlags(), c.applied);
  }
  // A separator at the half-day change flips once, and offsets follow gaps.
  PeriodPlan p = PeriodPlan::Load();
  p.lastMorning = 0;
  p.InsertSeparator(0);
  EXPECT_EQ(p.SectionFlags(), (QList<qint16>{-1, 0, 0}));
  EXPECT_EQ(p.Offset(2), 460 + 360);
}

TEST_F(PeriodPlanTest, AddRowKeepsTheMorningCount) {
  PeriodPlan p = PeriodPlan::Load();
  p.lastMorning = 3;
  p.rows[1].separatorAfter = true;
  p.presets[1 * 5 + 2] = QString();
  p.AddRow(1);
  ASSERT_EQ(p.rows.size(), 5);
  EXPECT_FALSE(p.rows[1].separatorAfter);
  EXPECT_TRUE(p.rows[2].separatorAfter);
  EXPECT_EQ(p.presets[2 * 5 + 2], QString());
  EXPECT_EQ(p.lastMorning, 3);
  // The former row 3 is now an afternoon row, after the separator and the
  // half-day change.
  EXPECT_EQ(p.SectionFlags(), (QList<qint16>{-1, -1, -1, 0, -1}));
  p.DeleteRow(0);
  p.DeleteRow(0);
  p.DeleteRow(0);
  p.DeleteRow(0);
  p.DeleteRow(0);
  EXPECT_EQ(p.rows.size(), 1);
}

// Lessons, occupancy and requirement codes travel with their period.
TEST_F(PeriodPlanTest, InsertedAndDeletedPeriodsMoveTheirLessons) {
  for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    test::ResetSchool(5, 4, 2);
    const qint16 ban = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
    const qint16 t = test::AddTinyTeacher(QStringLiteral("张三"));
    const qint16 km = test::AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    // Period 2, day 3, week 1.
    const int cell = (2 * 5 + 3) * 2 + 1;
    test::PutLesson(ban, qint16(cell), QStringLiteral("语文"));
    M.Classes[ban].科目[km].特殊[2 * 5 + 3] = 8;
    M.Teachers[t].特殊情况 = QStringLiteral("||||||||||||||1||||||");  // slot 14

    PeriodPlan p = PeriodPlan::Load();
    p.AddRow(0);     // a new period 1
    p.DeleteRow(4);  // the old last period
    p.AddRow(0);     // and one more: old period 2 is now period 4
    ui.answers.push_back(answer);
    ASSERT_EQ(ApplyPeriodPlan(p), ApplyResult::Applied);
    ASSERT_EQ(M.日课时, 5);
    const int moved = (4 * 5 + 3) * 2 + 1;
    if (answer == MsgAnswer::No) {
      EXPECT_EQ(M.Classes[ban].课表[moved].课程, QStringLiteral("语文"));
      EXPECT_EQ(M.Teachers[t].课表[moved], ban);
      EXPECT_EQ(M.Classes[ban].科目[km].特殊[4 * 5 + 3], 8);
    }
    for (int c = 0; c <= M.LastCell; ++c) {
      if (c == moved && answer == MsgAnswer::No) continue;
      EXPECT_TRUE(M.Classes[ban].课表[c].课程.isEmpty()) << c;
      EXPECT_EQ(M.Teachers[t].课表[c], -1) << c;
    }
    // Old slot 14 (period 2, day 4) is now slot 24.
    EXPECT_EQ(M.Teachers[t].特殊情况.split(u'|').value(24), QStringLiteral("1"));
    EXPECT_EQ(M.Teachers[t].特殊情况.split(u'|').value(14), QString());
    EXPECT_EQ(M.预设课表.size(), M.LastCell + 1);
  }
}

TEST_F(PeriodPlanTest, RefusesWhenTheWeekChangedMeanwhile) {
  PeriodPlan p = PeriodPlan::Load();
  p.AddRow(0);
  const QList<PeriodRecord> before = M.Periods;
  M.上课天数 = 6;
  EXPECT_EQ(ApplyPeriodPlan(p), ApplyResult::Refused);
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_EQ(M.Periods, before);
  M.上课天数 = 5;
  ui.answers.push_back(MsgAnswer::Cancel);
  EXPECT_EQ(ApplyPeriodPlan(p), ApplyResult::Cancelled);
  EXPECT_EQ(M.Periods, before);
}

// Changes of the same size that the copy does not show are still changes.
TEST_F(PeriodPlanTest, RefusesWhenThePlanChangedMeanwhile) {
  const struct {
    const char* what;
    void (*change)();
  } cases[] = {
      {"default lesson type of a period", [] { M.Periods[1].性质 = 1; }},
      {"section flag", [] { M.Periods[2].连堂 = 0; }},
      {"preset of the second week", [] { M.预设课表[1] = QString(); }},
      {"lesson type of the second week", [] { M.课性质[3] = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetSchool(5, 4, 2);
    M.所有课性质.append(QStringLiteral("早自习"));
    PeriodPlan p = PeriodPlan::Load();
    p.ToggleCell(0);
    c.change();
    const QList<PeriodRecord> periods = M.Periods;
    const QStringList presets = M.预设课表;
    const QList<qint16> types = M.课性质;
    ui.calls.clear();
    EXPECT_EQ(ApplyPeriodPlan(p), ApplyResult::Refused);
    EXPECT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(M.Periods, periods);
    EXPECT_EQ(M.预设课表, presets);
    EXPECT_EQ(M.课性质, types);
    // A fresh copy applies.
    ui.calls.clear();
    EXPECT_EQ(ApplyPeriodPlan(PeriodPlan::Load()), ApplyResult::Applied);
    EXPECT_TRUE(ui.Messages().isEmpty());
  }
}

TEST_F(PeriodPlanTest, SameCountAppliesWithoutQuestionAndFillsEveryWeek) {
  M.预设课表[3] = QStringLiteral("语文");  // slot 1, week 1
  PeriodPlan p = PeriodPlan::Load();
  p.ToggleCell(0);
  p.SetType(0, -1, 2);
  ASSERT_EQ(ApplyPeriodPlan(p), ApplyResult::Applied);
  EXPECT_TRUE(ui.Messages().isEmpty());
  EXPECT_EQ(M.预设课表[0], QString());
  EXPECT_EQ(M.预设课表[1], QString());
  EXPECT_EQ(M.预设课表[3], QStringLiteral("自动"));
  EXPECT_EQ(M.Periods[0].性质, 0);  // type 2 does not exist: 正课
}

TEST_F(PeriodPlanTest, PropertiesKeepUnreadableTimes) {
  PeriodPlan p = PeriodPlan::Load();
  p.lastMorning = 3;
  p.rows[1].start = QStringLiteral("480");
  p.ApplyJsStr(1, QStringLiteral("|第二节|True|下午课|8:|540|"));
  EXPECT_EQ(p.rows[1].name, QStringLiteral("第二节"));
  EXPECT_EQ(p.rows[1].start, QStringLiteral("480"));
  EXPECT_EQ(p.rows[1].end, QStringLiteral("540"));
  EXPECT_EQ(p.lastMorning, 0);
}

}  // namespace
}  // namespace zu
