// The full-automatic run on small schools that are hard to complete: every
// hard rule holds afterwards, and nothing it may not move is touched.

#include "FullAutoFixture.h"
#include "model/RunState.h"

namespace zu::test {
namespace {

const QString 体育 = QStringLiteral("体育");
const QString 操场 = QStringLiteral("操场");
const QString 自习 = QStringLiteral("自习");

class FullAutoHardRulesTest : public FullAutoFixture {
 public:
  static void AddRoom(const QString& name, qint16 classes) { AddTinyRoom(name, classes); }
  // Most classes standing in the room at one cell.
  static int MostInRoom(const QString& room) {
    int most = 0;
    for (int cell = 0; cell <= M.LastCell; ++cell) {
      int n = 0;
      for (const ClassRecord& c : M.Classes) n += c.课表[cell].教室 == room;
      most = qMax(most, n);
    }
    return most;
  }
  static QList<qint16> Codes(qint16 value) { return QList<qint16>(20, value); }
};

// Three classes, each with 8 lessons of 体育 in the one-class 操场 and 12 of
// 语文: 24 lessons of the room for 20 cells.
class CrowdedRoomTest : public FullAutoHardRulesTest, public ::testing::WithParamInterface<qint16> {
 public:
  void SetUp() override {
    ResetSchool(5, 4, 1);
    InstallLessonOperations();
    AddRoom(操场, 1);
    for (const QString& name :
         {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")}) {
      const qint16 c = AddTinyClass(QStringLiteral("一年级"), name);
      const qint16 ty = AddTinySubject(c, 体育, QStringLiteral("体育") + name, 8);
      M.Classes[c].科目[ty].教室 = 操场;
      M.Classes[c].科目[ty].TypeSettings[0].连堂 = GetParam();
      AddTinySubject(c, 语文, QStringLiteral("语文") + name, 12);
    }
    M.EnforceWeeklyCounts = -1;
  }
};

TEST_P(CrowdedRoomTest, NoSeedLeavesTheRoomOverItsLimit) {
  for (quint32 seed = 1; seed <= 40; ++seed) {
    for (qint16 c = 0; c < M.Classes.size(); ++c) ClearAutoLessons(c, 0);
    FullAutoRun run = SeededRun(seed);
    ASSERT_TRUE(run.Run());
    ASSERT_LE(MostInRoom(操场), 1) << "seed " << seed;
    const auto found = ValidateTimetable(nullptr, {.gapDays = false});
    ASSERT_EQ(CountOf(found, Breach::RoomFull), 0) << seed << Describe(found).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Doubles, CrowdedRoomTest, ::testing::Values(qint16(8), qint16(4)));

TEST_F(FullAutoHardRulesTest, RoomHeldByALockedLessonStaysWithinItsLimit) {
  AddRoom(操场, 1);
  const qint16 ty1 = AddTinySubject(ban, 体育, QStringLiteral("赵六"), 2);
  const qint16 ty2 = AddTinySubject(other, 体育, QStringLiteral("钱七"), 2);
  Course(ban, ty1).教室 = Course(other, ty2).教室 = 操场;
  Type0(ban, ty1).连堂 = 1;
  Type0(ban, ty1).日最大课时 = Type0(ban, ty1).上午最大课时数 = 2;
  Course(ban, ty1).特殊 = Codes(1);
  Course(ban, ty1).特殊[0] = Course(ban, ty1).特殊[5] = 0;
  for (qint16 cell : {0, 5}) {
    PutLesson(other, cell, 体育);
    Cell(other, cell).锁定 = -1;
  }
  const qint16 zx = AddTinySubject(ban, 自习, QString(), 18);
  Type0(ban, zx).连堂 = 1;  // no course lets the marking of excess doubles clear the pair
  for (qint16 cell = 0; cell < 20; ++cell) {
    if (cell == 0 || cell == 5) continue;
    PutLesson(ban, cell, Course(ban, zx).名称);
    Cell(ban, cell).锁定 = -1;
  }
  for (qint16 km : {yw, sx, yy}) Type0(ban, km).课时 = 0, Type0(ban, km).连堂 = 1;
  Type0(other, 0).课时 = Type0(other, 1).课时 = 0;
  for (quint32 seed : {1u, 2u, 3u}) {
    FullAutoRun run = SeededRun(seed);
    ASSERT_TRUE(run.Run());
    EXPECT_LE(MostInRoom(操场), 1) << seed;
    EXPECT_EQ(Count(ban, 体育), 0) << seed;
    EXPECT_FALSE(recorder.problems.contains(QStringLiteral("：60"))) << seed;
    EXPECT_TRUE(recorder.unfinished.startsWith(
        QStringLiteral("一年级一班体育还有2节正课没有排完\r\n  原因：")))
        << recorder.unfinished.toStdString();
  }
}

// A clear that the guard refuses leaves the standing lesson and its codes.
TEST_F(FullAutoHardRulesTest, RefusedClearKeepsTheRequirementCodes) {
  for (const bool classLocked : {false, true}) {
    ClearAutoLessons(ban, 0);
    Course(ban, sx).特殊 = Codes(2);
    Course(ban, sx).特殊[3] = 8;
    PutLesson(ban, 3, 数学);
    PutLesson(ban, 8, 数学);
    Teacher(li).锁定 = classLocked ? 0 : -1;
    Cls(ban).锁定 = classLocked ? -1 : 0;
    FullAutoRun run = MakeFullRun(std::deque<double>(200, 0.9));  // every jitter high
    run.SetUp();
    run.ScoreAndClear(0);
    EXPECT_EQ(Cell(ban, 3).课程, 数学) << classLocked;
    EXPECT_EQ(Cell(ban, 8).课程, 数学) << classLocked;
    EXPECT_EQ(Course(ban, sx).特殊[3], 8) << classLocked;
    EXPECT_EQ(Course(ban, sx).特殊[8], 2) << classLocked;
  }
}

TEST_F(FullAutoHardRulesTest, RefusedClearOfOneWeekCopyKeepsItsLockAndCode) {
  Build(2);
  Course(ban, sx).特殊 = Codes(0);
  Course(ban, sx).特殊[4] = 8;  // slot 4: cells 8 and 9
  PutLesson(ban, 8, 数学);
  PutLesson(ban, 9, 数学);
  Cell(ban, 9).锁定 = -1;
  FullAutoRun run = MakeFullRun(std::deque<double>(200, 0.9));
  run.SetUp();
  run.ScoreAndClear(0);
  EXPECT_EQ(Cell(ban, 8).课程, QString());  // week 0 judged and cleared
  EXPECT_EQ(Cell(ban, 9).课程, 数学);
  EXPECT_EQ(Cell(ban, 9).锁定, -1);
  EXPECT_EQ(Course(ban, sx).特殊[4], 8);
}

TEST_F(FullAutoHardRulesTest, LockedClassIsLeftAsItIs) {
  Cls(ban).锁定 = -1;
  PutLesson(ban, 7, 英语);
  const QList<CellRecord> before = Cls(ban).课表;
  M.SchedulingOptions[0] = 1;  // clearing earlier lessons leaves it too
  FullAutoRun run = SeededRun(4);
  ASSERT_TRUE(run.Run());
  for (qint16 cell = 0; cell < 20; ++cell) {
    EXPECT_EQ(Cell(ban, cell).课程, before[cell].课程) << cell;
    EXPECT_EQ(Cell(ban, cell).锁定, before[cell].锁定) << cell;
  }
  EXPECT_EQ(Count(other, 语文) + Count(other, 数学), 12);
}

// Clearing earlier lessons under option 0 keeps a locked teacher's lessons,
// as it keeps those of a locked class.
TEST_F(FullAutoHardRulesTest, OptionZeroKeepsALockedTeachersLessons) {
  for (qint16 cell = 0; cell < 5; ++cell) PutLesson(ban, cell, 数学);
  Teacher(li).锁定 = -1;
  Cls(other).锁定 = -1;
  M.SchedulingOptions[0] = 1;
  const LockedLessons locked = KeepLockedLessons();
  FullAutoRun run = SeededRun(7);
  ASSERT_TRUE(run.Run());
  for (qint16 cell = 0; cell < 5; ++cell) EXPECT_EQ(Cell(ban, cell).课程, 数学) << cell;
  EXPECT_EQ(Count(ban, 数学), 5);
  const auto found = ValidateTimetable(&locked, {.gapDays = false});
  EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
}

TEST_F(FullAutoHardRulesTest, LessonOfALockedTeacherIsGood) {
  Type0(ban, yw).课时 = Type0(ban, yy).课时 = 0;
  Type0(other, 0).课时 = Type0(other, 1).课时 = 0;
  Type0(ban, sx).课时 = 1;
  PutLesson(ban, 6, 数学);
  Teacher(li).锁定 = -1;
  EXPECT_EQ(LiftedVerdict(ban, 6, sx), 0);
  FullAutoRun run = MakeFullRun(std::deque<double>(500, 0.9));
  run.SetUp();
  run.ScoreAndClear(0);
  EXPECT_LE(run.CellScores(ban)[6], 0);
  EXPECT_EQ(recorder.problems, QString());
  run.ProblemReport();
  EXPECT_EQ(recorder.summary, QStringLiteral("优质课：1(40) 有问题的课：0"));
  EXPECT_EQ(recorder.problems, QString());
  EXPECT_EQ(Cell(ban, 6).课程, 数学);
}

// A window whose pump, in the run's last phase, delivers an edit of the
// school: through the refusal every window asks first, or, standing for a
// window that does not ask, straight into the class list.
class EditingReporter : public RecordingFullAutoReporter {
 public:
  explicit EditingReporter(bool asks) : asks_(asks) {}
  void Pump() override {
    RecordingFullAutoReporter::Pump();
    if (phases.isEmpty() || !phases.last().startsWith(QStringLiteral("排课完毕！"))) return;
    if (++inResult != 2) return;
    const QList<ClassRecord> before = M.Classes;
    if (asks_) {
      if (!RefuseEditDuringRun()) M.Classes.removeLast();
      refused = M.Classes.size() == before.size();
      unchanged = refused && M.Classes[0].课表.size() == before[0].课表.size();
      return;
    }
    // A fresh class list: the old one is freed at once.
    QList<ClassRecord> fresh = M.Classes;
    fresh.detach();
    fresh.removeLast();
    M.Classes = fresh;
  }
  int inResult = 0;
  bool refused = false, unchanged = false;

 private:
  bool asks_;
};

TEST_F(FullAutoHardRulesTest, EditDeliveredDuringTheResultIsRefused) {
  EditingReporter window(true);
  FullAutoRun run({3}, window);
  ASSERT_TRUE(run.Run());
  EXPECT_GE(window.inResult, 2);
  EXPECT_TRUE(window.refused);
  EXPECT_TRUE(window.unchanged);
  EXPECT_EQ(M.Classes.size(), 2);
  EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|正在排课，请等排课结束后再操作。")});
  EXPECT_FALSE(RefuseEditDuringRun());  // the run is over
}

TEST_F(FullAutoHardRulesTest, RunHoldsNothingOfTheModelAcrossAPump) {
  // Under the sanitizer a reference kept across the pump reads freed memory.
  EditingReporter window(false);
  FullAutoRun run({3}, window);
  ASSERT_TRUE(run.Run());
  EXPECT_GE(window.inResult, 2);
  EXPECT_EQ(M.Classes.size(), 1);
  EXPECT_EQ(TempLocked(), 0);
}

TEST(VisitingOrderDraws, RoundDownAtAHalf) {
  // Entries → draws taken: m + 1 with m = 85 % of the last index, a half
  // rounded down.
  const QList<std::pair<int, int>> cases = {{1, 1},   {11, 9},   {21, 18}, {31, 26},
                                            {71, 60}, {111, 94}, {41, 35}, {2, 2}};
  for (const auto& [entries, draws] : cases) {
    int taken = 0;
    QList<qint16> order(entries, 0);
    VisitingOrder(order, [&] {
      ++taken;
      return 0.0;
    });
    EXPECT_EQ(taken, draws) << entries;
  }
}

}  // namespace
}  // namespace zu::test
