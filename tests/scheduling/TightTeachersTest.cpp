// The forward check of the per-class passes: a teacher whose day limits
// leave exactly the places his two classes need, and a class whose tight
// courses each need a lesson every day.

#include "FullAutoFixture.h"
#include "scheduling/CompletionCheck.h"
#include "scheduling/TightTeachers.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// Four days of four periods (cell = period × 4 + day in a cycle of one
// week), weekly counts and day limits in force.
class FourDayFixture : public FullAutoFixture {
 public:
  void SetUp() override {
    FullAutoFixture::SetUp();
    ResetSchool(4, 4, weeks);
    M.EnforceWeeklyCounts = -1;
  }
  static int CellOf(int period, int day) { return period * 4 + day; }

 protected:
  int weeks = 1;
};

// 张三 gives 语文 in 一班 and 二班, six lessons each, at most two a day in
// a class and three a day in all: twelve places for twelve lessons. The
// rest is 自习.
class TightTeachersTest : public FourDayFixture {
 public:
  void SetUp() override {
    FourDayFixture::SetUp();
    M.极限参数[0] = 3;
    AddTinyTeacher(QStringLiteral("张三"));
    for (qint16* c : {&a, &b}) {
      *c = AddTinyClass(QStringLiteral("一年级"),
                        c == &a ? QStringLiteral("一班") : QStringLiteral("二班"));
      AddTinySubject(*c, 语文, QStringLiteral("张三"), 6 * weeks);
      Type0(*c, 0).日最大课时 = 2;
      AddTinySubject(*c, 自习, QString(), 10 * weeks);
    }
  }

  qint16 a = 0, b = 0;
  const QString 自习 = QStringLiteral("自习");
};

TEST_F(TightTeachersTest, RefusesWhatLeavesThePartnerClassShort) {
  const CompletionCheck check = CompletionCheck::Count();
  ASSERT_TRUE(check.Completable());
  ASSERT_EQ(check.Tight().size(), 1);
  // 一班 has 语文 twice on days 0 and 1 and once on day 2: 张三 has one
  // place left on each of days 0-2 and three on day 3, and 二班 can still
  // take its six (1 + 1 + 2 + 2).
  for (int cell : {CellOf(0, 0), CellOf(1, 0), CellOf(0, 1), CellOf(1, 1), CellOf(0, 2)})
    PutLesson(a, qint16(cell), 语文);
  TightTeachers tight(check);
  EXPECT_EQ(tight.Deficit(0), 0);
  // A second one on day 2 would leave 二班 five places.
  EXPECT_TRUE(tight.Spoils(a, CellOf(1, 2), 0));
  EXPECT_FALSE(tight.Spoils(a, CellOf(0, 3), 0));
  // 二班 needs two of its day-3 cells: 自习 may take two of the four.
  EXPECT_FALSE(tight.Spoils(b, CellOf(0, 3), 1));
  PutLesson(b, qint16(CellOf(0, 3)), 自习);
  tight.Placed(b, CellOf(0, 3), 1);
  EXPECT_FALSE(tight.Spoils(b, CellOf(1, 3), 1));
  PutLesson(b, qint16(CellOf(1, 3)), 自习);
  tight.Placed(b, CellOf(1, 3), 1);
  EXPECT_TRUE(tight.Spoils(b, CellOf(2, 3), 1));
  // On day 0 张三 has one place left, and 二班 three free cells after it.
  EXPECT_FALSE(tight.Spoils(b, CellOf(0, 0), 1));
  // The flows kept along the placements agree with a full count.
  EXPECT_EQ(tight.Deficit(0), 0);
}

// The same school over a cycle of two weeks: a placement fills both week
// copies of its slot, each on its week's day, and 张三 has 24 places for 24
// lessons.
class TwoWeekTightTeachersTest : public TightTeachersTest {
 public:
  void SetUp() override {
    weeks = 2;
    TightTeachersTest::SetUp();
  }
};

// Without the check, the class visited first often takes two lessons on
// three days and leaves the other class one short.
void ClassPassesLeaveEveryLessonAPlace(TightTeachersTest& test, const QString& subject, qint16 a,
                                       qint16 b, int lessons) {
  for (quint32 seed = 1; seed <= 30; ++seed) {
    test.SetUp();
    FullAutoRun run = test.SeededRun(seed);
    run.SetUp();
    run.Prepare();
    run.CountShortfalls();
    run.ScoreAndClear(0);
    run.ClassPasses(0);
    EXPECT_EQ(test.Count(a, subject) + test.Count(b, subject), lessons) << "seed " << seed;
  }
}

TEST_F(TightTeachersTest, ClassPassesLeaveEveryLessonAPlace) {
  ClassPassesLeaveEveryLessonAPlace(*this, 语文, a, b, 12);
}

TEST_F(TwoWeekTightTeachersTest, ClassPassesLeaveEveryLessonAPlace) {
  ASSERT_EQ(CompletionCheck::Count().Tight().size(), 1);
  ClassPassesLeaveEveryLessonAPlace(*this, 语文, a, b, 24);
}

// One class: 英语 and 数学 (two teachers) four lessons each, at most one a
// day, so each needs a lesson every day; the other eight cells are 自习.
class TightClassTest : public FourDayFixture {
 public:
  void SetUp() override {
    FourDayFixture::SetUp();
    AddTinyTeacher(QStringLiteral("王五"));
    AddTinyTeacher(QStringLiteral("李四"));
    a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
    yy = AddTinySubject(a, 英语, QStringLiteral("王五"), 4);
    sx = AddTinySubject(a, 数学, QStringLiteral("李四"), 4);
    Type0(a, yy).日最大课时 = Type0(a, sx).日最大课时 = 1;
    zx = AddTinySubject(a, QStringLiteral("自习"), QString(), 8);
  }

  qint16 a = 0, yy = 0, sx = 0, zx = 0;
};

TEST_F(TightClassTest, KeepsADaysCellsForTheCoursesThatNeedThatDay) {
  const CompletionCheck check = CompletionCheck::Count();
  ASSERT_EQ(check.Tight().size(), 2);
  for (int cell : {CellOf(0, 0), CellOf(1, 0)}) PutLesson(a, qint16(cell), QStringLiteral("自习"));
  TightTeachers tight(check);
  // Two cells of day 0 are left, one for 英语 and one for 数学: each
  // teacher alone would still find one.
  EXPECT_TRUE(tight.Spoils(a, CellOf(2, 0), zx));
  EXPECT_FALSE(tight.Spoils(a, CellOf(0, 1), zx));
  ASSERT_FALSE(tight.Spoils(a, CellOf(2, 0), yy));
  PutLesson(a, qint16(CellOf(2, 0)), 英语);
  tight.Placed(a, CellOf(2, 0), yy);
  // The last cell of day 0 is 数学's.
  EXPECT_TRUE(tight.Spoils(a, CellOf(3, 0), zx));
  EXPECT_FALSE(tight.Spoils(a, CellOf(3, 0), sx));
}

}  // namespace
}  // namespace zu::test
