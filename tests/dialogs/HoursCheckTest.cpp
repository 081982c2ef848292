#include <gtest/gtest.h>

#include "dialogs/HoursCheck.h"
#include "operations/LimitTables.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

LessonTypeRow row(const char* hours, const char* doubles, const char* dayMax, const char* gap,
                  const char* am, const char* pm, const char* weight = "100") {
  return {QString::fromUtf8(hours),
          QString::fromUtf8(doubles),
          QString::fromUtf8(dayMax),
          QString::fromUtf8(gap),
          QString::fromUtf8(am),
          QString::fromUtf8(pm),
          QString(),
          QString::fromUtf8(weight)};
}

TEST(HoursCheck, RegularRowAgainstTheCycle) {
  struct Case {
    int weeks;
    LessonTypeRow boxes;
    const char* message;
  };
  const QString ok = QStringLiteral("祝获你，你的数据顺利通过检查！！");
  const Case cases[] = {
      {1, row("41", "0", "9", "0", "5", "5"), "课时数太多！"},
      {1, row("40", "0", "8", "0", "4", "4"), nullptr},
      {1, row("", "0", "0", "0", "0", "0"), nullptr},  // empty hours count 0
      {1, row("6", "4", "1", "5", "0", "1"),
       "连堂次数太多！日最大课时太少！间隔天数太大！上午或者下午的最多课时数太少！"},
      // Two weeks: the cycle holds twice the week.
      {2, row("80", "0", "8", "0", "4", "4"), nullptr},
      {2, row("81", "0", "9", "0", "5", "5"), "课时数太多！"},
      {2, row("10", "2", "1", "0", "1", "0"), nullptr},
      {2, row("11", "3", "1", "0", "1", "0"),
       "连堂次数太多！日最大课时太少！上午或者下午的最多课时数太少！"},
  };
  for (const Case& c : cases) {
    test::ResetSchool(5, 8, c.weeks);
    const QString got = CheckHoursRow(1, c.boxes);
    EXPECT_EQ(got, c.message ? QString::fromUtf8(c.message) : ok) << c.boxes[0].toStdString();
  }
  EXPECT_EQ(CheckHoursRow(2, row("99", "99", "0", "9", "0", "0")),
            QStringLiteral("系统不对正课以外的课的课进行自动处理，请人工校对或者使用自动计算。"));
}

TEST(HoursCheck, AutoCalculateUsesTheWeeklyCountLikeApply) {
  test::ResetSchool(5, 8, 2);
  BuildLimitTables();
  // Row 1 reads the tables at 7 hours / 2 weeks → 4 a week.
  const LessonTypeRow first = AutoCalculateRow(1, row("7", "", "", "", "", "", "0"));
  const LimitTables& t = M.最值;
  EXPECT_EQ(first[1], QString::number(t.连堂[4]));
  EXPECT_EQ(first[2], QString::number(t.日[4]));
  EXPECT_EQ(first[5], QString::number(t.下午[4]));
  EXPECT_EQ(first[7], QStringLiteral("100"));
  // A later row proposes what the apply fills in: 4 per cycle is 2 a week.
  const LessonTypeRow later = AutoCalculateRow(2, row("4", "", "", "", "", "", "0"));
  EXPECT_EQ(later[1], QStringLiteral("1"));
  EXPECT_EQ(later[2], QStringLiteral("2"));
  EXPECT_EQ(later[3], QStringLiteral("0"));
  QList<LessonTypeSettings> applied(2);
  applied[1].课时 = 4;
  FillAutomaticLimits(applied);
  EXPECT_EQ(QString::number(applied[1].日最大课时), later[2]);
  EXPECT_EQ(QString::number(applied[1].连堂), later[1]);
  // An empty hours box becomes 0; nonsense must not throw.
  EXPECT_EQ(AutoCalculateRow(2, row("", "", "", "", "", ""))[0], QStringLiteral("0"));
  AutoCalculateRow(1, row("abc", "x", "", "", "", ""));
  AutoCalculateRow(1, row("30000", "", "", "", "", ""));
}

TEST(HoursTaken, MustSlotsWeightingAndUnreadableFields) {
  test::ResetSchool(5, 2, 2);
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早读")};
  M.课性质[3 * 2] = 1;  // slot 3 is an 早读 slot
  // Must in slots 0, 1, 2 (正课) and 3 (早读).
  const QString must = QStringLiteral("9|9|9|9|");
  QList<LessonTypeSettings> s(2);
  s[0].连堂 = 7;
  s[1].日最大课时 = 1;  // a day maximum anywhere: no automatic limits
  const QList<LessonTypeRow> rows = {row("2", "", "3", "abc", "2.5", "3.5", "0"),
                                     row("10", "1", "1", "0", "1", "1", "-5")};
  const int total = TakeLessonTypeSettings(rows, must, s);
  EXPECT_EQ(s[0].课时, 6);   // three must-slots over two weeks beat the list's 2
  EXPECT_EQ(s[1].课时, 10);  // a larger list value stands
  EXPECT_EQ(total, 16);
  EXPECT_EQ(s[0].连堂, 7);  // an empty box leaves the field
  EXPECT_EQ(s[0].间隔天数, 0);
  EXPECT_EQ(s[0].上午最大课时数, 2);  // halves to even
  EXPECT_EQ(s[0].下午最大课时数, 4);
  EXPECT_EQ(s[0].折算, 100);  // 0 is stored as 100
  EXPECT_EQ(s[1].折算, 100);
  EXPECT_EQ(s[0].日最大课时, 3);
}

TEST(HoursTaken, NoDayMaximumFillsEveryTypeFromItsHours) {
  test::ResetSchool(5, 8, 2);
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早读")};
  BuildLimitTables();
  QList<LessonTypeSettings> s(2);
  TakeLessonTypeSettings({row("9", "", "0", "", "", ""), row("6", "", "0", "", "", "")}, "", s);
  const LimitTables& t = M.最值;
  EXPECT_EQ(s[0].日最大课时, t.日[5]);
  EXPECT_EQ(s[0].连堂, t.连堂[5]);
  EXPECT_EQ(s[0].上午最大课时数, t.上午[5]);
  EXPECT_EQ(s[1].日最大课时, 3);
  EXPECT_EQ(s[1].连堂, 1);
  EXPECT_EQ(s[1].上午最大课时数, 3);
  EXPECT_EQ(s[1].课时, 6);
}

}  // namespace
}  // namespace zu
