/*
 * Checks the limits on lessons per day, half-day, doubles and gaps, kept in M.最值 with one row per
 * weekly lesson count. BuildLimitTables and RaiseLimitTables compute the rows from M.有效天数; the
 * apply functions then copy a row into a subject's settings for a lesson type. The tables must
 * therefore be filled before they are applied. RecountSubjectLessons first derives the lesson
 * counts from the timetable.
 */
#include "operations/LimitTables.h"

#include "OpsFixture.h"

namespace zu::test {
namespace {

struct Row {
  int i;
  qint16 day, morning, afternoon, doubles, gap;
};

void expectRows(std::initializer_list<Row> rows) {
  const LimitTables& t = M.最值;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.i);
    EXPECT_EQ(t.日[r.i], r.day);
    EXPECT_EQ(t.上午[r.i], r.morning);
    EXPECT_EQ(t.下午[r.i], r.afternoon);
    EXPECT_EQ(t.连堂[r.i], r.doubles);
    EXPECT_EQ(t.间隔[r.i], r.gap);
  }
}

using LimitTablesOps = OpsTest;

TEST_F(LimitTablesOps, BuildWithFiveEffectiveDays) {
  M.有效天数 = 5;
  // A marker value in row 0, to show that building leaves that row alone.
  M.最值.日[0] = 7;
  BuildLimitTables();
  // The daily limit is the lesson count divided by the days, rounded up: 11 lessons over 5 days
  // give 3, and 40 give 8.
  expectRows({{1, 1, 1, 1, 0, 2},
              {2, 1, 1, 1, 0, 1},
              {3, 1, 1, 1, 0, 0},
              {5, 1, 1, 1, 0, 0},
              {6, 2, 2, 2, 1, 0},
              {7, 2, 2, 2, 2, 0},
              {9, 2, 2, 2, 4, 0},
              {10, 2, 2, 2, 5, 0},
              {11, 3, 2, 2, 5, 0},
              {15, 3, 2, 2, 5, 0},
              {16, 4, 2, 2, 6, 0},
              {20, 4, 2, 2, 10, 0},
              {21, 5, 3, 3, 10, 0},
              {30, 6, 3, 3, 15, 0},
              {40, 8, 4, 4, 20, 0}});
  EXPECT_EQ(M.最值.日[0], 7) << "row 0 is never computed";
}

TEST_F(LimitTablesOps, BuildWithSixEffectiveDays) {
  M.有效天数 = 6;
  BuildLimitTables();
  expectRows({{1, 1, 1, 1, 0, 2},
              {2, 1, 1, 1, 0, 2},
              {3, 1, 1, 1, 0, 1},
              {7, 2, 2, 2, 1, 0},
              {12, 2, 2, 2, 6, 0}});
}

TEST_F(LimitTablesOps, NoEffectiveDaysCountsAsOne) {
  M.有效天数 = 0;
  BuildLimitTables();
  EXPECT_EQ(M.最值.日[3], 3);
  M.有效天数 = -2;
  RaiseLimitTables();
  EXPECT_EQ(M.最值.日[3], 3);
}

TEST_F(LimitTablesOps, RaiseKeepsHigherValuesButResetsTheGap) {
  M.有效天数 = 5;
  // Higher than the computed 2, so raising keeps it, as it keeps the 12 in row 20 over the
  // computed 10. The gap of 1 set next is overwritten with 0.
  M.最值.日[6] = 3;
  M.最值.间隔[6] = 1;
  M.最值.连堂[20] = 12;
  RaiseLimitTables();
  expectRows({{6, 3, 2, 2, 1, 0}, {20, 4, 2, 2, 12, 0}, {1, 1, 1, 1, 0, 2}});
}

// One class with 语文 of two lesson types over a cycle of `weeks` weeks.
class ApplyTest : public OpsTest {
 protected:
  void SetUpSchool(int weeks) {
    ResetSchool(5, 4, weeks);
    M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
    // Must be set before BuildLimitTables below, which computes the rows from it.
    M.有效天数 = 5;
    AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
    AddTinySubject(0, QStringLiteral("语文"), QString(), 0);
    M.Classes[0].科目[0].TypeSettings.resize(2);
    BuildLimitTables();
  }
  LessonTypeSettings& type(int l) { return M.Classes[0].科目[0].TypeSettings[l]; }
};

TEST_F(ApplyTest, ApplyRoundsDownAndApplyAllRoundsUp) {
  SetUpSchool(2);
  // 11 lessons over two weeks are 5.5 a week: row 5 when rounded down, row 6 when rounded up.
  type(0).课时 = 11;
  type(0).折算 = 1;
  ApplyLimitTables(0, 0, 0);  // row 5
  EXPECT_EQ(type(0).日最大课时, 1);
  EXPECT_EQ(type(0).连堂, 0);
  EXPECT_EQ(type(0).折算, 1);
  ApplyLimitTablesAll();  // row 6
  EXPECT_EQ(type(0).日最大课时, 2);
  EXPECT_EQ(type(0).连堂, 1);
  EXPECT_EQ(type(0).上午最大课时数, 2);

  type(0).课时 = 1;
  // A zero here is replaced by 100 when limits are applied, while the 1 used above was kept.
  type(0).折算 = 0;
  ApplyLimitTables(0, 0, 0);  // row 0
  EXPECT_EQ(type(0).间隔天数, 0);
  EXPECT_EQ(type(0).折算, 100);
  ApplyLimitTablesAll();  // row 1
  EXPECT_EQ(type(0).间隔天数, 2);
}

TEST_F(ApplyTest, ApplyAllGivesFurtherLessonTypesTheirOwnCount) {
  SetUpSchool(1);
  // Further lesson types do not use the table, whose row 5 would allow one lesson a day. All 5 may
  // fall on one day, with 5 / 2 = 2 doubles.
  type(1).课时 = 5;
  ApplyLimitTablesAll();
  EXPECT_EQ(type(1).连堂, 2);
  EXPECT_EQ(type(1).日最大课时, 5);
  EXPECT_EQ(type(1).间隔天数, 0);
  EXPECT_EQ(type(1).上午最大课时数, 5);
  EXPECT_EQ(type(1).下午最大课时数, 5);
  EXPECT_EQ(type(1).折算, 100);
  EXPECT_EQ(M.Groups[0].Template.TypeSettings[0].折算, 100) << "templates get limits too";
}

TEST_F(ApplyTest, CountsBeyondTheTableAreClampedAndNegativeOnesSkipped) {
  SetUpSchool(1);
  type(0).课时 = 90;
  ApplyLimitTables(0, 0, 0);
  EXPECT_EQ(type(0).日最大课时, M.最值.日[40]);
  type(0).课时 = 55;
  // Cleared first, so the 8 below must come from row 40, the last one.
  type(0).日最大课时 = 0;
  ApplyLimitTablesAll();
  EXPECT_EQ(type(0).日最大课时, 8);
  type(0).课时 = -3;
  type(0).日最大课时 = 9;
  ApplyLimitTables(0, 0, 0);
  ApplyLimitTablesAll();
  EXPECT_EQ(type(0).日最大课时, 9);
}

TEST_F(ApplyTest, ASubjectAndTemplateWithoutNameAreSkipped) {
  SetUpSchool(1);
  M.Classes[0].科目.append(ClassSubjectRecord{});
  M.Classes[0].科目[1].TypeSettings = {LessonTypeSettings{}};
  M.Groups.append(GroupRecord{});
  M.Groups[1].Template.TypeSettings = {LessonTypeSettings{}};
  ApplyLimitTablesAll();
  // Still 0, where applying limits would have written 100.
  EXPECT_EQ(M.Classes[0].科目[1].TypeSettings[0].折算, 0);
  EXPECT_EQ(M.Groups[1].Template.TypeSettings[0].折算, 0);
}

TEST_F(ApplyTest, RecountCountsCellsByLessonType) {
  SetUpSchool(2);
  // Three regular cells in week 0, two in week 1, one early-study cell.
  for (qint16 c : {0, 2, 4, 1, 3, 5}) PutLesson(0, c, QStringLiteral("语文"));
  // Turns cell 5 into the second lesson type after its lesson was placed, leaving five lessons of
  // the first type.
  M.课性质[5] = 1;
  M.课性质[7] = 5;  // a lesson type the subject has no settings for
  PutLesson(0, 7, QStringLiteral("语文"));
  RecountSubjectLessons(0, 0);
  EXPECT_EQ(type(0).课时, 5);
  EXPECT_EQ(type(1).课时, 1);
  // Five lessons over two weeks are 2.5 a week, rounded down to row 2.
  EXPECT_EQ(type(0).日最大课时, M.最值.日[2]);
  EXPECT_EQ(type(0).间隔天数, M.最值.间隔[2]);
}

}  // namespace
}  // namespace zu::test
