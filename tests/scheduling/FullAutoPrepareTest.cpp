#include <deque>
#include <functional>

#include "FullAutoFixture.h"
#include "model/ChangeRecord.h"
#include "rules/RunRandom.h"
#include "rules/ScheduleClass.h"
#include "scheduling/RunGuard.h"

namespace zu::test {
namespace {

std::deque<double> Draws(std::initializer_list<double> d) { return d; }

TEST(VisitingOrderTest, DrawsThenTheRestAscending) {
  struct Case {
    int entries;
    std::deque<double> draws;
    QList<qint16> expected;
  };
  const Case cases[] = {
      // n = 10: nine draws (10 × 0.85 lies below 8.5); hits on taken indexes are lost.
      {11,
       Draws({0.3, 0.1, 0.3, 0.2, 0.4, 0.99, 0.7, 0.1, 0.2}),
       {3, 1, 2, 4, 10, 7, 0, 5, 6, 8, 9}},
      // Halves go to the even neighbour: 0.25 × 10 = 2.5 → 2, 0.35 × 10 = 3.5 → 4.
      {11, Draws({0.25, 0.35, 0.05, 0.15, 0, 0, 0, 0, 0}), {2, 4, 0, 1, 3, 5, 6, 7, 8, 9, 10}},
      {1, {}, {0}},
      // n = 2: m = 2, three draws.
      {3, Draws({0.9, 0.9, 0.9, 0.0}), {2, 0, 1}},
  };
  for (const Case& c : cases) {
    auto queue = std::make_shared<std::deque<double>>(c.draws);
    int used = 0;
    QList<qint16> order(c.entries, -1);
    VisitingOrder(order, [&] {
      ++used;
      if (queue->empty()) return 0.0;
      const double d = queue->front();
      queue->pop_front();
      return d;
    });
    EXPECT_EQ(order, c.expected) << c.entries;
    if (c.entries > 1) {
      EXPECT_EQ(used, c.entries == 11 ? 9 : 3);
    }
  }
  // n = 20: m = 17, eighteen draws.
  int used = 0;
  QList<qint16> order(21, 0);
  VisitingOrder(order, [&] { return ++used, 0.5; });
  EXPECT_EQ(used, 18);
}

using MarkWeekCopiesTest = FullAutoFixture;

TEST_F(MarkWeekCopiesTest, MarksEveryCopyOfTheSlot) {
  Build(2);
  MarkWeekCopies(ban, 4, 1, 0);
  EXPECT_EQ(Cell(ban, 4).TempLockLevel, 1);
  EXPECT_EQ(Cell(ban, 5).TempLockLevel, 1);
  EXPECT_EQ(Cell(ban, 6).TempLockLevel, 0);
  EXPECT_EQ(Cell(ban, 5).锁定, 0);
  MarkWeekCopies(ban, 38, 1, -1);  // the last slot: no copy beyond the timetable
  EXPECT_EQ(Cell(ban, 39).锁定, -1);
}

using FullAutoPrepareTest = FullAutoFixture;

TEST_F(FullAutoPrepareTest, ProgressAndPhasesOfThePreparation) {
  M.SchedulingOptions[0] = 1;
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  EXPECT_EQ(run.ProgressMaximum(), 14 * 2 + 10);
  EXPECT_EQ(run.ProgressValue(), 1);
  run.Prepare();
  EXPECT_EQ(run.ProgressValue(), 1 + 3 * 2);  // also with one week per cycle
  EXPECT_EQ(recorder.value, 7);
  EXPECT_EQ(recorder.phases, QStringList({QStringLiteral("正在清空以前由电脑排的课...."),
                                          QStringLiteral("正在检查锁定课...."),
                                          QStringLiteral("正在补齐各周多出来的课....")}));
  EXPECT_EQ(recorder.pumps, 1 + 2 + 2);  // set-up, then before each class of two steps
  EXPECT_FALSE(ChangeRecord().IsOpen());
  run.Finish();
  EXPECT_TRUE(ChangeRecord().IsOpen());
  EXPECT_EQ(recorder.value, recorder.maximum);
}

TEST_F(FullAutoPrepareTest, OptionZeroClearsUnlockedLessonsOnly) {
  PutLesson(ban, 0, 语文);
  PutLesson(ban, 1, 数学);
  Cell(ban, 1).锁定 = -1;
  for (qint16 option : {qint16(0), qint16(1)}) {
    M.SchedulingOptions[0] = option;
    FullAutoRun run = MakeFullRun();
    run.SetUp();
    run.Prepare();
    EXPECT_EQ(Cell(ban, 0).课程, option ? QString() : 语文);
    EXPECT_EQ(Cell(ban, 1).课程, 数学);
  }
}

TEST_F(FullAutoPrepareTest, MustLessonsLockedAndMarkedOnlyWherePlaced) {
  Course(ban, yw).特殊 = QList<qint16>(20, 0);
  Course(ban, sx).特殊 = QList<qint16>(20, 0);
  Course(ban, yw).特殊[3] = 9;
  Course(ban, sx).特殊[3] = 9;  // the same slot: 语文 comes first and keeps it
  Course(ban, sx).特殊[7] = 9;  // no lesson position there
  Cell(ban, 7).预设.clear();
  Cls(ban).默认预设课表 = -1;
  for (CellRecord& k : Cls(ban).课表)
    if (&k != &Cell(ban, 7)) k.预设 = QStringLiteral("自动");
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  run.Prepare();
  EXPECT_EQ(Cell(ban, 3).课程, 语文);
  EXPECT_EQ(Cell(ban, 3).锁定, -1);
  EXPECT_EQ(Cell(ban, 3).TempLockLevel, 1);
  EXPECT_EQ(Cell(ban, 7).课程, QString());
  EXPECT_EQ(Cell(ban, 7).锁定, 0);
  EXPECT_EQ(Cell(ban, 7).TempLockLevel, 0);
  // A marked cell refuses every placement while the run lasts.
  qint16 partner = -99, mode = -1, level = -1;
  EXPECT_EQ(CanPlaceLesson(ban, 3, yy, partner, mode, level), 80);
  run.Finish();
  EXPECT_EQ(TempLocked(), 0);
  EXPECT_EQ(Cell(ban, 3).锁定, -1);  // the lock stays
}

TEST_F(FullAutoPrepareTest, WeekCopiesCompletedAndDifferingSlotsMarked) {
  Build(2);
  PutLesson(ban, 0, 语文);  // slot 0: week 1 empty, the test allows 语文
  PutLesson(ban, 2, 数学);  // slot 1: week 1 empty, but 李四 teaches 二班 there
  PutLesson(other, 3, 数学);
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  run.Prepare();
  EXPECT_EQ(Cell(ban, 1).课程, 语文);
  EXPECT_EQ(Cell(ban, 1).TempLockLevel, 1);
  EXPECT_EQ(Cell(ban, 0).TempLockLevel, 0);  // the copies agree now
  EXPECT_EQ(Cell(ban, 3).课程, QString());
  EXPECT_EQ(Cell(ban, 2).TempLockLevel, 1);  // still differing: both marked
  EXPECT_EQ(Cell(ban, 3).TempLockLevel, 1);
  EXPECT_EQ(run.ProgressValue(), 1 + 3 * 2);
}

TEST_F(FullAutoPrepareTest, OddRemaindersPairedInOneSlot) {
  Build(2);
  Type0(ban, yw).课时 = 1;  // one lesson per cycle each
  Type0(ban, sx).课时 = 1;
  Type0(ban, yy).课时 = 0;
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  run.Prepare();
  EXPECT_EQ(Cell(ban, 0).课程, 语文);  // the pending course takes week 0
  EXPECT_EQ(Cell(ban, 1).课程, 数学);
  EXPECT_EQ(Cell(ban, 0).TempLockLevel, 1);
  EXPECT_EQ(Cell(ban, 1).TempLockLevel, 1);
  EXPECT_EQ(Count(ban, 语文) + Count(ban, 数学), 2);
}

using GroupPhaseTest = FullAutoFixture;

TEST_F(GroupPhaseTest, SweepsFollowTheGroupingCounts) {
  Type0(ban, yw).分组 = QStringLiteral("2/1");
  Type0(other, 0).分组 = QStringLiteral("2/1");
  // r = 1: 二班 first, on day 0 periods 0 and 1, then 一班 after it on day 0.
  FullAutoRun run = MakeFullRun(Draws({1.5 / 6, 0.0}));
  run.SetUp();
  run.GroupPhase();
  EXPECT_EQ(Cell(other, 0).课程, 语文);
  EXPECT_EQ(Cell(other, 5).课程, 语文);
  EXPECT_EQ(Cell(ban, 10).课程, 语文);
  EXPECT_EQ(Cell(ban, 15).课程, 语文);
  // All on day 0: the second sweep starts on day 1, 一班 first (r = 0).
  EXPECT_EQ(Cell(ban, 1).课程, 语文);
  EXPECT_EQ(Cell(other, 6).课程, 语文);
  EXPECT_EQ(Count(ban, 语文), 3);
  EXPECT_EQ(Count(other, 语文), 3);
  EXPECT_EQ(Cell(ban, 1).TempLockLevel, 1);
  EXPECT_EQ(recorder.phases.last(), QStringLiteral("正在完成分组排课...."));

  // Texts that differ place nothing.
  for (CellRecord& k : Cls(ban).课表) k = CellRecord{};
  for (CellRecord& k : Cls(other).课表) k = CellRecord{};
  for (TeacherRecord& t : M.Teachers) t.课表.fill(-1);
  Type0(other, 0).分组 = QStringLiteral("2");
  FullAutoRun again = MakeFullRun();
  again.SetUp();
  again.GroupPhase();
  EXPECT_EQ(Count(ban, 语文) + Count(other, 语文), 0);
}

using PreferredPhaseTest = FullAutoFixture;

TEST_F(PreferredPhaseTest, PreferredSlotsAscendingUpToTheWeeklyCount) {
  Type0(ban, yw).课时 = 2;
  Course(ban, yw).特殊 = QList<qint16>(20, 0);
  for (int s : {12, 3, 7}) Course(ban, yw).特殊[s] = 8;
  Course(ban, sx).特殊 = QList<qint16>(20, 0);
  Course(ban, sx).特殊[3] = 8;  // 语文 comes first in the course list
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  run.PreferredPhase();
  EXPECT_EQ(Cell(ban, 3).课程, 语文);
  EXPECT_EQ(Cell(ban, 7).课程, 语文);
  EXPECT_EQ(Cell(ban, 12).课程, QString());
  EXPECT_EQ(Count(ban, 数学), 0);
  EXPECT_EQ(run.ProgressValue(), 1 + 2);
  EXPECT_EQ(recorder.pumps, 1 + 2);
}

TEST_F(FullAutoPrepareTest, EveryPhaseLeavesAValidTimetable) {
  Course(ban, yw).特殊 = QList<qint16>(20, 0);
  Course(ban, yw).特殊[0] = 9;
  Course(ban, sx).特殊 = QList<qint16>(20, 0);
  Course(ban, sx).特殊[6] = 8;
  Type0(ban, yy).分组 = QStringLiteral("1");
  const LockedLessons locked = KeepLockedLessons();
  FullAutoRun run = SeededRun(7);
  run.SetUp();
  const std::function<void()> phases[] = {[&] { run.Prepare(); }, [&] { run.GroupPhase(); },
                                          [&] { run.PreferredPhase(); }, [&] { run.Finish(); }};
  for (const auto& phase : phases) {
    phase();
    const auto found = ValidateTimetable(&locked);
    EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
  }
  EXPECT_EQ(Cell(ban, 0).课程, 语文);
  EXPECT_EQ(Cell(ban, 6).课程, 数学);
  EXPECT_EQ(TempLocked(), 0);
}

TEST_F(FullAutoPrepareTest, NoRunWhileAnotherHoldsTheThread) {
  PutLesson(ban, 0, 语文);
  M.SchedulingOptions[0] = 1;
  {
    const SchedulingRunGuard other;
    EXPECT_FALSE(MakeFullRun().Run());
    EXPECT_FALSE(RunAllDoubles());
  }
  EXPECT_EQ(Cell(ban, 0).课程, 语文);
  EXPECT_TRUE(recorder.phases.isEmpty());
}

using AllDoublesTest = FullAutoFixture;

TEST_F(AllDoublesTest, PairsFirstThenSingles) {
  Type0(ban, yw).课时 = 3;
  Type0(ban, yw).日最大课时 = 2;
  Type0(ban, sx).课时 = 0;
  Type0(ban, yy).课时 = 0;
  M.Periods[2].连堂 = 1;  // periods 1 and 2 of different sections
  EXPECT_TRUE(RunAllDoubles());
  // The pair in periods 0 and 1 of day 0. On day 1 the weekly count refuses
  // the second half, so the first is taken back too: 二班 has the pair
  // there with the same teacher, and 一班 its single in period 2.
  EXPECT_EQ(Cell(ban, 0).课程, 语文);
  EXPECT_EQ(Cell(ban, 5).课程, 语文);
  EXPECT_EQ(Count(ban, 语文), 3);
  EXPECT_EQ(Cell(ban, 1).课程, QString());
  EXPECT_EQ(Cell(other, 1).课程, 语文);
  EXPECT_EQ(Cell(other, 6).课程, 语文);
  EXPECT_EQ(Cell(ban, 11).课程, 语文);
  EXPECT_TRUE(ChangeRecord().IsOpen());
}

// A day that already holds limit - 1 lessons of the subject, of its half-day
// or of the teacher takes no pair: the second half is tested with the first
// standing. The one-class run places its doubles the same way.
TEST_F(AllDoublesTest, PairsKeepTheDayLimits) {
  struct Case {
    const char* what;
    std::function<void(AllDoublesTest&)> arrange;
  };
  // 一班 has 语文 only; 二班 one lesson of it, for 张三's day.
  const auto tiny = [](AllDoublesTest& t, std::initializer_list<int> own, int otherCell) {
    t.Type0(t.ban, t.sx).课时 = t.Type0(t.ban, t.yy).课时 = 0;
    t.Type0(t.other, 0).课时 = otherCell < 0 ? 0 : 1;
    t.Type0(t.other, 1).课时 = 0;
    t.Type0(t.ban, t.yw).连堂 = 3;
    for (int cell : own) PutLesson(t.ban, qint16(cell), 语文);
    if (otherCell >= 0) PutLesson(t.other, qint16(otherCell), 语文);
  };
  const Case cases[] = {
      {"日最大课时 2",
       [&](AllDoublesTest& t) { tiny(t, {15}, -1), t.Type0(t.ban, t.yw).日最大课时 = 2; }},
      {"上午最大课时数 2",
       [&](AllDoublesTest& t) { tiny(t, {15}, -1), t.Type0(t.ban, t.yw).上午最大课时数 = 2; }},
      {"下午最大课时数 1",
       [&](AllDoublesTest& t) {
         Afternoons(), tiny(t, {}, -1), t.Type0(t.ban, t.yw).下午最大课时数 = 1;
       }},
      {"teacher's day 2", [&](AllDoublesTest& t) { tiny(t, {}, 15), M.极限参数[0] = 2; }},
      {"teacher's regular lessons 2",
       [&](AllDoublesTest& t) { tiny(t, {}, 15), M.极限参数[2] = 2; }},
      {"teacher's morning 2", [&](AllDoublesTest& t) { tiny(t, {}, 15), M.极限参数[4] = 2; }},
      {"teacher's afternoon 1",
       [&](AllDoublesTest& t) { Afternoons(), tiny(t, {}, -1), M.极限参数[6] = 1; }},
  };
  const struct {
    const char* name;
    std::function<void(AllDoublesTest&)> run;
  } runs[] = {
      {"all-doubles run", [](AllDoublesTest&) { EXPECT_TRUE(RunAllDoubles()); }},
      {"one-class run",
       [](AllDoublesTest& t) {
         RunRandom random(3);
         ScheduleClass(t.ban, &random);
       }},
  };
  for (const auto& run : runs)
    for (const Case& c : cases) {
      Build(1);
      c.arrange(*this);
      run.run(*this);
      const QList<Violation> found = ValidateTimetable(nullptr, {.gapDays = false});
      EXPECT_TRUE(found.isEmpty())
          << run.name << ", " << c.what << ": " << Describe(found).toStdString();
      int doubles = 0;
      for (const CellRecord& k : Cls(ban).课表) doubles += k.连堂 == 1;
      EXPECT_GT(doubles, 0) << run.name << ", " << c.what;
    }
}

}  // namespace
}  // namespace zu::test
