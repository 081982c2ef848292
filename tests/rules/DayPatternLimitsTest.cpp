// The random day pattern with a scripted random source, and the limit
// floors.

#include <QStringList>
#include <algorithm>

#include "RulesFixture.h"
#include "rules/DayPattern.h"
#include "rules/LimitFloors.h"

namespace zu::test {
namespace {

class DayPatternTest : public RulesFixture {
 public:
  // The source is set through a free function and outlives a test. A lambda that captures a test's
  // locals must be dropped here, before later code can call it.
  void TearDown() override { SetDayPatternRandom({}); }
  QString Pattern(int lessons) {
    Course(ban, yy).TypeSettings[0].课时 = qint16(lessons);
    return MakeDayPattern(ban, yy);
  }
};

TEST_F(DayPatternTest, DealsEvenlyOverTheSpan) {
  // Seven lessons over five days give one each and two days a second. Which days get it is random,
  // so the counts are sorted before comparing.
  QStringList counts = Pattern(7).split(u'|');
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (QStringList{"1", "1", "1", "2", "2"}));
  EXPECT_EQ(Course(ban, yy).DayPattern.size(), 9);
  // With fewer lessons than days, the pattern has one entry per lesson, not zeros for the free
  // days.
  EXPECT_EQ(Pattern(3), QStringLiteral("1|1|1"));
  Build(2);
  EXPECT_EQ(Pattern(5), QStringLiteral("1|1|1"));  // 3 a week
}

// Swapping only days 0 and 4 leaves days 1 to 3 with the 2, 1, 1 they were dealt.
TEST_F(DayPatternTest, ShufflesWithTheInjectedSource) {
  bool high = false;
  SetDayPatternRandom([&] {
    high = !high;
    return high ? 0.0 : 0.999;  // every pair swaps days 0 and 4
  });
  EXPECT_EQ(Pattern(7), QStringLiteral("1|2|1|1|2"));
  EXPECT_EQ(Course(ban, yy).DayPattern, QStringLiteral("1|2|1|1|2"));
}

TEST_F(DayPatternTest, NoSpanAndNoLessons) {
  M.预设课表.fill(QString());
  EXPECT_EQ(DaySpan(ban, 0), 0);
  EXPECT_EQ(Pattern(4), QStringLiteral("4"));
  EXPECT_EQ(Pattern(0), QString());
  // For zero lessons the returned pattern is empty, while the stored one is "0".
  EXPECT_EQ(Course(ban, yy).DayPattern, QStringLiteral("0"));
  EXPECT_EQ(MakeDayPattern(ban, 9), QString());
}

TEST_F(DayPatternTest, DaySpanCountsPositions) {
  EXPECT_EQ(DaySpan(ban, 0), 5);
  M.预设课表.fill(QString());
  // Cell 19 is period 3 × 5 + day 4.
  M.预设课表[19] = QStringLiteral("自动");  // day 4 only
  EXPECT_EQ(DaySpan(ban, 0), 1);
  EXPECT_EQ(DaySpan(ban, 1), 0);
}

class LimitFloorsTest : public RulesFixture {
 public:
  void SetUp() override {
    RulesFixture::SetUp();
    Tables();
  }
  // Each value names its table and index: 203 is entry 3 of the 上午 table.
  static void Tables() {
    for (int k = 0; k < LimitTables::kSize; ++k) {
      M.最值.日[k] = qint16(100 + k);
      M.最值.上午[k] = qint16(200 + k);
      M.最值.下午[k] = qint16(300 + k);
      M.最值.连堂[k] = qint16(400 + k);
      M.最值.间隔[k] = qint16(500 + k);
    }
  }
  static QList<qint16> Fields(const LessonTypeSettings& t) {
    return {t.日最大课时, t.上午最大课时数, t.下午最大课时数, t.连堂, t.间隔天数};
  }
};

TEST_F(LimitFloorsTest, RaisesToTheEntryOfTheWeeklyCount) {
  Build(2);
  // Filled again so that the expected values do not depend on what Build leaves in the tables.
  Tables();
  Course(ban, yy).TypeSettings[0].课时 = 5;  // 3 a week
  EXPECT_EQ(RaiseLimitFloors(ban), -1);
  EXPECT_EQ(Fields(Course(ban, yy).TypeSettings[0]), (QList<qint16>{103, 203, 303, 403, 503}));
}

TEST_F(LimitFloorsTest, NeverLowersAndSkipsEmptyRecords) {
  LessonTypeSettings& t = Course(ban, yy).TypeSettings[0];
  t.课时 = 6;
  t.日最大课时 = 900;
  // Appending may reallocate the list, so t must not be used from here on.
  Course(ban, yy).TypeSettings.append(LessonTypeSettings{});  // 课时 0
  RaiseLimitFloors(ban);
  EXPECT_EQ(Fields(Course(ban, yy).TypeSettings[0]), (QList<qint16>{900, 206, 306, 406, 506}));
  EXPECT_EQ(Fields(Course(ban, yy).TypeSettings[1]), (QList<qint16>{0, 0, 0, 0, 0}));
  // Every lesson type is treated.
  Course(ban, yy).TypeSettings[1].课时 = 2;
  RaiseLimitFloors(ban);
  EXPECT_EQ(Course(ban, yy).TypeSettings[1].日最大课时, 102);
}

// The index stops at 40, so 90 lessons read entry 40.
TEST_F(LimitFloorsTest, MoreThanFortyAWeekTakesTheLastEntry) {
  Course(ban, yy).TypeSettings[0].课时 = 90;
  RaiseLimitFloors(ban);
  EXPECT_EQ(Fields(Course(ban, yy).TypeSettings[0]), (QList<qint16>{140, 240, 340, 440, 540}));
  // An unknown class also returns -1, so the result does not tell it from a treated one.
  EXPECT_EQ(RaiseLimitFloors(9), -1);
}

}  // namespace
}  // namespace zu::test
