// Schools that cannot be completed, each made from a planted school in one
// way: the counts name what blocks it, the run reports it, and leaves a
// timetable that keeps every rule and lock.

#include <QTemporaryDir>

#include "../../bench/InfeasibleSchool.h"
#include "FullAutoFixture.h"
#include "files/UserSet.h"
#include "operations/ClassSubjects.h"
#include "operations/ModelCheck.h"
#include "rules/LessonOps.h"
#include "support/TimetableValidator.h"

namespace zu::test {
namespace {

using bench::Infeasible;

class FullAutoInfeasibleTest : public FullAutoFixture {
 protected:
  void SetUp() override {
    FullAutoFixture::SetUp();
    SetUserSetPath(settings_.filePath(QStringLiteral("userset.xml")));
  }
  void TearDown() override {
    SetUserSetPath(QString());
    FullAutoFixture::TearDown();
  }

 private:
  QTemporaryDir settings_;
};

// The counts of planted schools, limits raised as the run raises them,
// find nothing: every one of them can be completed.
TEST_F(FullAutoInfeasibleTest, PlantedSchoolsPassEveryCount) {
  struct Band {
    int fewest, most;
  };
  for (const Band& band : {Band{2, 6}, Band{7, 15}, Band{16, 30}, Band{31, 60}})
    for (quint32 school = 1; school <= 6; ++school) {
      const bench::PlantedShape shape = bench::BuildPlantedSchool(band.fewest, band.most, school);
      ASSERT_EQ(shape.plantedViolations, 0) << school;
      const CompletionCheck check = bench::CountAsTheRunDoes();
      EXPECT_TRUE(check.Completable()) << band.fewest << "-" << band.most << " school " << school
                                       << ": " << check.Summary().toStdString();
    }
}

TEST_F(FullAutoInfeasibleTest, TheRunNamesWhatBlocksEachKindAndKeepsTheRules) {
  struct Case {
    Infeasible kind;
    int weeks;
    Shortfall::Kind shown;
  };
  const Case cases[] = {
      {Infeasible::Teacher, 1, Shortfall::Kind::Teacher},
      {Infeasible::Class, 2, Shortfall::Kind::Class},
      {Infeasible::Room, 1, Shortfall::Kind::Room},
      {Infeasible::Course, 2, Shortfall::Kind::Course},
      {Infeasible::Pair, 1, Shortfall::Kind::Courses},
      {Infeasible::Pair, 4, Shortfall::Kind::Courses},
  };
  for (const Case& c : cases) {
    const char* what = bench::InfeasibleName(c.kind);
    bench::PlantedShape shape;
    quint32 school = 0;
    ASSERT_TRUE(bench::BuildInfeasibleSchool(c.kind, 30, c.weeks, 1, shape, school)) << what;
    const CompletionCheck proof = bench::CountAsTheRunDoes();
    ASSERT_FALSE(proof.Completable()) << what;
    EXPECT_EQ(proof.Shortfalls()[0].kind, c.shown) << what;
    M.EnforceWeeklyCounts = -1;
    CheckModel();
    const LockedLessons locked = KeepLockedLessons();
    recorder.Clear();
    FullAutoRun run = SeededRun(1);
    ASSERT_TRUE(run.Run());
    // The phase list says it at once, and the unfinished course says why.
    EXPECT_TRUE(recorder.phases.contains(proof.Summary()))
        << what << ": " << proof.Summary().toStdString();
    EXPECT_TRUE(recorder.unfinished.contains(QStringLiteral("原因：") + proof.Shortfalls()[0].text))
        << what << ": " << recorder.unfinished.toStdString();
    EXPECT_EQ(run.Attempts(), 1) << what;
    const auto found = ValidateTimetable(&locked, {.gapDays = false});
    EXPECT_TRUE(found.isEmpty()) << what << Describe(found).toStdString();
  }
}

// The counts leave mutually excluded teachers out: 张三 and 李四 never
// teach at once, so their 24 lessons cannot all go into 20 slots, and
// nothing proves it. A third class with more lessons than cells is proved
// short: its run stops repeating once its forced passes place nothing,
// while the run of the school without it searches through every repeat
// (of its last attempt: a later attempt makes fewer).
TEST_F(FullAutoInfeasibleTest, AProvedSchoolRepeatsOnlyWhileItsForcedPassesPlaceLessons) {
  for (const bool proved : {false, true}) {
    Build(1);
    SetTeacherSlotConstraints(QStringLiteral("张三"),
                              QStringList(20, QStringLiteral("李四")).join(u'|'));
    if (proved)
      AddTinySubject(AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班")),
                     QStringLiteral("体育"), QStringLiteral("赵六"), 21);
    M.EnforceWeeklyCounts = -1;
    FullAutoRun run = SeededRun(1);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.Check().Completable(), !proved);
    // Every repeat its last attempt may make.
    const int every = run.Attempts() > 1 ? FullAutoRun::kLaterRepeats : FullAutoRun::kRepeats;
    EXPECT_EQ(run.Repeats(), proved ? 1 : every) << proved;
  }
}

}  // namespace
}  // namespace zu::test
