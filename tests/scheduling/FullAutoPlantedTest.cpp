#include <QTemporaryDir>

#include "../../bench/PlantedSchool.h"
#include "FullAutoFixture.h"
#include "files/UserSet.h"
#include "operations/ModelCheck.h"
#include "rules/LessonOps.h"
#include "scheduling/RunPhases.h"
#include "scheduling/SlotPlan.h"
#include "support/TimetableValidator.h"

namespace zu::test {
namespace {

class FullAutoPlantedTest : public FullAutoFixture {};

// Schools made from a full timetable (cycles of up to four weeks, doubles,
// combined lessons, shared rooms, day limits, locked lessons): each can be
// completed. These once left lessons out, in week copies and in cells
// emptied after the last placement, and the largest (59 classes) a week
// copy's lesson that only moving a lesson of another class lets in; some
// need the run to start again, school 741 three times. The schools whose
// limits sit exactly at what their timetable uses (cycles of three and four
// weeks) were left a few week copies short while the tight teachers were
// followed through one-week cycles only; school 20017 needs three attempts.
// School 20019 (16-30 classes, exact limits) was left one 数学 lesson
// short: its teacher, free only where his planted lessons stand, taught
// other classes at the cells the class could still give it. Schools 20023
// and 20104 (exact limits) complete in the first repeat of a third
// attempt, which fits their work only once later attempts repeat less.
// School 20050 (7-15 classes, exact limits, three weeks) was left one lesson
// short: its class's lessons had to move between week copies. School 20055
// (exact limits) was left one lesson short while the exact repair tested
// again only the matchings of the class and teacher of the lesson placed.
// School 20010 (16-30 classes, exact limits) was left one lesson short
// while the exact repair's first, narrowest problems took most of its work.
// School 20001 (61-120 classes, exact limits) was left one 历史 lesson
// short: its teacher was free only where the class had the lesson of a
// teacher free nowhere else, until two cells changed places along the
// classes and teachers between them.
TEST_F(FullAutoPlantedTest, EverySchoolMadeFromAFullTimetableIsCompleted) {
  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));
  int again = 0;
  constexpr auto kExact = bench::PlantedLimits::Exact;
  struct Planted {
    int fewest, most;
    quint32 school;
    bench::PlantedLimits limits = bench::PlantedLimits::Loose;
  };
  const Planted schools[] = {{2, 6, 17},
                             {2, 6, 22},
                             {2, 6, 23},
                             {2, 6, 42},
                             {2, 6, 65},
                             {2, 6, 84},
                             {2, 6, 92},
                             {2, 6, 741},
                             {2, 6, 746},
                             {7, 15, 356},
                             {31, 60, 949},
                             {7, 15, 20024, kExact},
                             {7, 15, 20027, kExact},
                             {7, 15, 20032, kExact},
                             {7, 15, 20017, kExact},
                             {7, 15, 20023, kExact},
                             {7, 15, 20104, kExact},
                             {7, 15, 20050, kExact},
                             {7, 15, 20055, kExact},
                             {16, 30, 20019, kExact},
                             {16, 30, 20037, kExact},
                             {16, 30, 20010, kExact},
                             {61, 120, 20001, kExact}};
  for (const auto& [fewest, most, school, limits] : schools) {
    const bench::PlantedShape shape = bench::BuildPlantedSchool(fewest, most, school, limits);
    ASSERT_EQ(shape.plantedViolations, 0) << school;
    M.EnforceWeeklyCounts = -1;
    CheckModel();
    const LockedLessons locked = KeepLockedLessons();
    FullAutoRun run = SeededRun(1);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(recorder.unfinished.toStdString(), "排课完毕！") << school;
    const auto found = ValidateTimetable(&locked, {.gapDays = false});
    EXPECT_TRUE(found.isEmpty()) << school << Describe(found).toStdString();
    // The phase list shows each phase once and one line for each attempt
    // made again.
    const QStringList& lines = recorder.phases;
    EXPECT_EQ(lines.count(QStringLiteral("正在检查锁定课....")), 1) << school;
    EXPECT_EQ(lines.count(QStringLiteral("正在处理尽量排课....")), 1) << school;
    QStringList restarts;
    for (int n = 2; n <= run.Attempts(); ++n)
      restarts << QStringLiteral("正在重新排课（第%1次）....").arg(n);
    EXPECT_EQ(lines.filter(QStringLiteral("重新排课")), restarts) << school;
    again += run.Attempts() > 1;
  }
  EXPECT_GT(again, 0);
  SetUserSetPath(QString());
}

// Schools this run leaves a few lessons short (every limit exactly at what
// their timetable uses): eight classes of a four-week cycle, and 29 of a
// three-week one. The run stops searching at the placement tests its
// classes and weeks allow, and what follows (the report, the optimisation,
// the last fill and the list of unfinished courses) tests each cell a few
// times more at most. It also spends the attempts' work: a first attempt
// once ended where another attempt was reckoned too dear and the repair not
// needed yet, so half the work went unused. The cells that transactions
// keep count as work too: the moves into week copies and the chains once
// kept millions of cells uncounted, which doubled the run's time.
TEST_F(FullAutoPlantedTest, RunStopsAtTheWorkItsClassWeeksAllow) {
  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));
  struct Case {
    int fewest, most;
    quint32 school;
    int weeks;
  };
  for (const Case& c : {Case{7, 15, 20006, 4}, Case{16, 30, 20036, 3}}) {
    const bench::PlantedShape shape =
        bench::BuildPlantedSchool(c.fewest, c.most, c.school, bench::PlantedLimits::Exact);
    ASSERT_EQ(shape.plantedViolations, 0) << c.school;
    ASSERT_EQ(shape.weeks, c.weeks) << c.school;
    M.EnforceWeeklyCounts = -1;
    CheckModel();
    const quint64 budget = FullAutoRun::WorkBudget();
    const quint64 cells = quint64(shape.classes) * quint64(M.LastCell + 1);
    const quint64 before = PlacementTestsMade();
    const quint64 testsBefore = PlacementTestsOnly(), keptBefore = CellsKept();
    FullAutoRun run = SeededRun(1);
    ASSERT_TRUE(run.Run());
    ASSERT_GT(run.MissingLessons(), 0) << c.school;
    EXPECT_LE(PlacementTestsMade() - before, budget + 20 * cells) << c.school;
    const quint64 work =
        PlacementTestsOnly() - testsBefore + (CellsKept() - keptBefore) / kCellsKeptPerTest;
    EXPECT_LE(work, budget + 20 * cells) << c.school;
    // The attempts have four fifths of it; the exact repair after them may
    // end before its fifth is spent.
    EXPECT_GE(PlacementTestsMade() - before, budget / 5 * 4 / 20 * 19) << c.school;
    const auto found = ValidateTimetable(nullptr, {.gapDays = false});
    EXPECT_TRUE(found.isEmpty()) << c.school << Describe(found).toStdString();
  }
  SetUserSetPath(QString());
}

// A repeat clears and fills most cells again: one begun with less work
// left than the last one took is cut short, and only takes that work from
// the repair. School 20005 (109 classes, four weeks, exact limits) spends
// over half of the attempts' work in its first repeat.
TEST_F(FullAutoPlantedTest, NoRepeatIsBegunThatTheWorkLeftCannotHold) {
  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));
  const bench::PlantedShape shape =
      bench::BuildPlantedSchool(61, 120, 20005, bench::PlantedLimits::Exact);
  ASSERT_EQ(shape.plantedViolations, 0);
  ASSERT_EQ(shape.weeks, 4);
  M.EnforceWeeklyCounts = -1;
  CheckModel();
  FullAutoRun run = SeededRun(1);
  ASSERT_TRUE(run.Run());
  ASSERT_GT(run.MissingLessons(), 0);
  EXPECT_EQ(run.Repeats(), 1);
  EXPECT_EQ(run.Attempts(), 1);
  const auto found = ValidateTimetable(nullptr, {.gapDays = false});
  EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
  SetUserSetPath(QString());
}

// Schools whose limits sit exactly at what their timetable uses, where
// many teachers are free only at the slots of their own lessons. The class
// passes once filled each class slot by slot, the first course that fitted
// taking the slot, and left these a few lessons short: a slot that only one
// of the class's courses could take went to another, and a tight teacher's
// last free slot in a class went to a teacher who had others. School 20002
// (62 classes, four weeks) was left six lessons short.
TEST_F(FullAutoPlantedTest, ClassesOfTeachersWithNoSlotToSpareAreCompleted) {
  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));
  struct Case {
    int fewest, most;
    quint32 school;
  };
  for (const Case& c : {Case{16, 30, 20018}, Case{31, 60, 20015}, Case{61, 120, 20002}}) {
    const bench::PlantedShape shape =
        bench::BuildPlantedSchool(c.fewest, c.most, c.school, bench::PlantedLimits::Exact);
    ASSERT_EQ(shape.plantedViolations, 0) << c.school;
    M.EnforceWeeklyCounts = -1;
    CheckModel();
    const LockedLessons locked = KeepLockedLessons();
    FullAutoRun run = SeededRun(1);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(recorder.unfinished.toStdString(), "排课完毕！") << c.school;
    const auto found = ValidateTimetable(&locked, {.gapDays = false});
    EXPECT_TRUE(found.isEmpty()) << c.school << Describe(found).toStdString();
  }
  SetUserSetPath(QString());
}

// A class's plan of its empty slots (cell = period × 5 + day): each course
// its lessons, a slot that only one course fits first and given to it, no
// course more often on a day than its day limit allows.
TEST_F(FullAutoPlantedTest, ClassSlotsArePlannedAsAFlowOfItsCourses) {
  struct Fit {
    const char* subject;
    int lessons, dayLimit;
    QList<int> cells;
  };
  struct Case {
    const char* name;
    QList<Fit> fits;
    QList<std::pair<int, const char*>> plan;  // in order; day 0 a slot of either
  };
  const Case cases[] = {
      {"a slot only one course fits",
       {{"语文", 1, 0, {0, 5}}, {"数学", 1, 0, {0}}},
       {{5, "语文"}, {0, "数学"}}},
      {"more lessons than slots", {{"语文", 3, 0, {0, 5}}}, {{0, "语文"}, {5, "语文"}}},
      {"a day's limit", {{"语文", 2, 1, {0, 5, 1}}}, {{-1, "语文"}, {1, "语文"}}},
  };
  for (const Case& c : cases) {
    Build(1);
    for (ClassSubjectRecord& s : Cls(ban).科目)
      if (!s.TypeSettings.isEmpty()) s.TypeSettings[0].课时 = 0;
    QHash<qint16, QList<int>> fitting;
    for (const Fit& f : c.fits) {
      const qint16 km = FindClassSubject(ban, QString::fromUtf8(f.subject));
      ASSERT_GE(km, 0) << c.name;
      Cls(ban).科目[km].TypeSettings[0].课时 = qint16(f.lessons);
      Cls(ban).科目[km].TypeSettings[0].日最大课时 = qint16(f.dayLimit);
      fitting[km] = f.cells;
    }
    const QList<SlotChoice> plan = PlanSlots(ban, {0, 5, 1}, {yw, sx, yy}, [&](int d, qint16 km) {
      return fitting.value(km).contains(d);
    });
    ASSERT_EQ(plan.size(), c.plan.size()) << c.name;
    for (qsizetype i = 0; i < plan.size(); ++i) {
      const auto [cell, subject] = c.plan[i];
      if (cell >= 0) {
        EXPECT_EQ(plan[i].cell, cell) << c.name << " " << i;
      } else {
        EXPECT_EQ(plan[i].cell % 5, 0) << c.name << " " << i;
      }
      EXPECT_EQ(Cls(ban).科目[plan[i].km].名称, QString::fromUtf8(subject)) << c.name << " " << i;
    }
  }
}

// The tight teachers' checks and the class plans count their steps into
// the run's work, as placement tests, so that the run's bound holds for
// them too: a plan makes no placement test but counts its steps, and the
// run of school 20018 (16-30 classes, exact limits) counts work in its
// flows.
TEST_F(FullAutoPlantedTest, TightChecksAndClassPlansCountTheirWork) {
  Build(1);
  const quint64 made = PlacementTestsMade(), only = PlacementTestsOnly();
  const QList<SlotChoice> plan =
      PlanSlots(ban, {0, 5, 1}, {yw, sx, yy}, [](int, qint16) { return true; });
  EXPECT_FALSE(plan.isEmpty());
  EXPECT_EQ(PlacementTestsOnly(), only);
  EXPECT_GT(PlacementTestsMade(), made);

  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));
  const bench::PlantedShape shape =
      bench::BuildPlantedSchool(16, 30, 20018, bench::PlantedLimits::Exact);
  ASSERT_EQ(shape.plantedViolations, 0);
  M.EnforceWeeklyCounts = -1;
  CheckModel();
  FullAutoRun run = SeededRun(1);
  ASSERT_TRUE(run.Run());
  EXPECT_GT(RunPhases::Counted()[size_t(RunPhase::Flows)].tests, 0u);
  SetUserSetPath(QString());
}

// The last pass places what still fits: a cell opened after the last
// placement, a week copy the run had marked for itself, and a copy whose
// missing lesson is refused there but takes another lesson of that week.
TEST_F(FullAutoPlantedTest, LeftoversGoWhereTheyNowFit) {
  struct Case {
    const char* name;
    int weeks;
    bool marked;    // every cell carries the run's mark
    bool dayLimit;  // 语文 at most once a day: the copy takes 数学 instead
  };
  const Case cases[] = {
      {"opened cell", 1, false, false},
      {"marked copy", 2, true, false},
      {"copy takes another lesson", 2, false, true},
  };
  for (const Case& c : cases) {
    Build(c.weeks);
    const int W = c.weeks, cells = 20 * W;
    // 语文 in period 0 of days 0-2 (every copy), one lesson short; the
    // missing one's cell: day 2, period 1, the last week copy.
    const int empty = (1 * 5 + 2) * W + W - 1;
    Type0(ban, yw).课时 = qint16(3 * W + 1);
    Type0(ban, sx).课时 = qint16(cells);
    Type0(ban, yy).课时 = Type0(other, 0).课时 = Type0(other, 1).课时 = 0;
    if (c.dayLimit) Type0(ban, yw).日最大课时 = 1;
    for (int x = 0; x < cells; ++x) {
      const int slot = x / W;
      if (slot < 3) {
        Place(ban, qint16(x), yw);
      } else if (x != empty && (c.dayLimit || slot >= 10)) {
        Place(ban, qint16(x), sx);
      }
    }
    Type0(ban, sx).课时 = qint16(Count(ban, QStringLiteral("数学")));
    if (c.marked)
      for (CellRecord& k : Cls(ban).课表) k.TempLockLevel = 1;
    FullAutoRun run = SeededRun(1);
    run.SetUp();
    EXPECT_EQ(run.FillLeftovers(), 1) << c.name;
    EXPECT_EQ(Count(ban, 语文), 3 * W + 1) << c.name;
    if (c.dayLimit) {
      EXPECT_EQ(Cell(ban, empty).课程, QStringLiteral("数学")) << c.name;
    }
    if (c.marked) {
      EXPECT_EQ(TempLocked(), cells) << c.name;
    }
    run.Finish();
    const auto found = ValidateTimetable(nullptr, {.gapDays = false});
    EXPECT_TRUE(found.isEmpty()) << c.name << Describe(found).toStdString();
  }
}

}  // namespace
}  // namespace zu::test
