// The chain exchange: its preconditions and attempt limit, freeing teachers
// in other classes, the rotation and the rule repairs, all or nothing, one
// undo step; the exchange on drop that runs it.

#include "RulesFixture.h"
#include "model/ChangeRecord.h"
#include "rules/ChainSwap.h"
#include "rules/Exchange.h"
#include "rules/SwapOnDrop.h"
#include "support/TimetableValidator.h"

namespace zu::test {
namespace {

using platform::MsgAnswer;

class ChainSwapTest : public RulesFixture {
 public:
  QString At(qint16 c, int cell) { return Cell(c, cell).课程; }
  qint16 Chain(qint16 a, qint16 b, qint16 all = -1) {
    M.SwapAttempts.clear();
    return ChainSwap(ban, a, b, all, -1);
  }
  qint16 Attempts(qint16 c, qint16 cell) {
    for (const SwapAttempt& e : M.SwapAttempts)
      if (e.Ban == c && e.Cell == cell) return e.Attempts;
    return -1;
  }
  void ExpectSound() {
    const QList<Violation> found = ValidateTimetable();
    EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
  }
  // Every class cell and every teacher's occupancy as they stand.
  struct State {
    QList<ClassRecord> classes;
    QList<TeacherRecord> teachers;
  };
  State Keep() { return {M.Classes, M.Teachers}; }
  void ExpectUnchanged(const State& s) {
    for (qsizetype i = 0; i < s.classes.size(); ++i)
      for (int cell = 0; cell <= M.LastCell; ++cell) {
        const CellRecord& was = s.classes[i].课表[cell];
        const CellRecord& now = M.Classes[i].课表[cell];
        EXPECT_EQ(now.课程, was.课程) << i << "/" << cell;
        EXPECT_EQ(now.锁定, was.锁定) << i << "/" << cell;
        EXPECT_EQ(now.连堂, was.连堂) << i << "/" << cell;
      }
    for (qsizetype t = 0; t < s.teachers.size(); ++t)
      EXPECT_EQ(M.Teachers[t].课表, s.teachers[t].课表) << t;
  }
};

TEST_F(ChainSwapTest, PreconditionsRefuseAndCountBothCells) {
  struct Case {
    const char* what;
    void (*arrange)(ChainSwapTest&);
    qint16 a, b;
  };
  const Case cases[] = {
      {"lesson types differ", [](ChainSwapTest&) { M.课性质[1] = 1; }, 0, 1},
      {"week copies differ", [](ChainSwapTest& t) { t.Build(2); }, 0, 3},
      {"fixed preset",
       [](ChainSwapTest& t) {
         t.Cls(t.ban).默认预设课表 = -1;
         t.Cell(t.ban, 1).预设 = QStringLiteral("数学");
       },
       0, 1},
      {"no lesson position",
       [](ChainSwapTest& t) {
         t.Cls(t.ban).默认预设课表 = -1;
         t.Cell(t.ban, 1).预设 = QString();
       },
       0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(1);
    c.arrange(*this);
    Place(ban, c.a, yw);
    Place(ban, c.b, sx);
    const QString a = At(ban, c.a), b = At(ban, c.b);
    EXPECT_EQ(Chain(c.a, c.b), 1);
    EXPECT_EQ(At(ban, c.a), a);
    EXPECT_EQ(At(ban, c.b), b);
    EXPECT_EQ(Attempts(ban, c.a), 1);
    EXPECT_EQ(Attempts(ban, c.b), 1);
  }
}

TEST_F(ChainSwapTest, NinthCallOnACellIsRefused) {
  Place(ban, 0, yw);
  M.SwapAttempts = {SwapAttempt{ban, 0, 8}};
  EXPECT_EQ(ChainSwap(ban, 0, 1, -1, -1), 1);
  EXPECT_EQ(At(ban, 0), QStringLiteral("语文"));
  EXPECT_EQ(Attempts(ban, 1), -1);  // refused before B was counted

  M.SwapAttempts = {SwapAttempt{ban, 0, 7}};
  EXPECT_EQ(ChainSwap(ban, 0, 1, -1, -1), 0);
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
  EXPECT_EQ(Attempts(ban, 0), 8);
}

TEST_F(ChainSwapTest, OutOfTimetableCellsAreRefused) {
  EXPECT_EQ(ChainSwap(ban, -1, 0, -1, -1), 1);
  EXPECT_EQ(ChainSwap(ban, 0, qint16(M.LastCell + 1), 0, -1), 1);
  EXPECT_EQ(ChainSwap(9, 0, 1, -1, -1), 1);
}

TEST_F(ChainSwapTest, DirectExchangeCoversEveryCopyEvenForOneWeek) {
  Build(2);
  for (int w = 0; w < 2; ++w) {
    Place(ban, qint16(0 + w), yw);
    Place(ban, qint16(2 + w), sx);
  }
  EXPECT_EQ(Chain(0, 2, 0), 0);
  EXPECT_EQ(At(ban, 1), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, 3), QStringLiteral("语文"));
  ExpectSound();
}

TEST_F(ChainSwapTest, AllWeeksOfLaterWeekCopiesMovesNothing) {
  Build(2);
  for (int w = 0; w < 2; ++w) {
    Place(ban, qint16(0 + w), yw);
    Place(ban, qint16(2 + w), sx);
  }
  const State before = Keep();
  EXPECT_EQ(Chain(1, 3, -1), 1);
  ExpectUnchanged(before);
  EXPECT_EQ(Attempts(ban, 1), 1);
  EXPECT_EQ(Attempts(ban, 3), 1);
}

TEST_F(ChainSwapTest, LaterWeekCopiesOfTheLastSlotStayInside) {
  Build(2);
  const qint16 last = M.LastCell;  // week 1 of the last slot
  Place(ban, last, yw);
  Place(ban, qint16(last - 2), sx);
  EXPECT_EQ(Chain(last, qint16(last - 2), 0), 0);
  EXPECT_EQ(At(ban, last), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, last - 2), QStringLiteral("语文"));
  ExpectSound();
}

TEST_F(ChainSwapTest, FreesTheTeacherInAnotherClass) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Place(other, 0, 1);  // 李四 teaches 二班 at 0, where 数学 of 一班 must go
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  EXPECT_EQ(Chain(0, 1), 0);
  EXPECT_EQ(At(ban, 0), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
  EXPECT_TRUE(At(other, 0).isEmpty());
  EXPECT_EQ(At(other, 2), QStringLiteral("数学"));  // the lowest cell it may go to
  ExpectSound();

  // The whole chain, in both classes, is one undo step.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(ChangeRecord().POINT(), 0);
  EXPECT_EQ(At(ban, 0), QStringLiteral("语文"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("数学"));
  EXPECT_EQ(At(other, 0), QStringLiteral("数学"));
  EXPECT_TRUE(At(other, 2).isEmpty());
  ExpectSound();
}

TEST_F(ChainSwapTest, FailingChainPutsEveryMoveBack) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Place(other, 0, 1);  // 李四 at 0 in 二班: movable
  // 张三 gives a combined lesson at 1: nothing can free him there.
  Teacher(zhang).课表[1] = 0;
  Teacher(zhang).大课[1] = 1;
  const State before = Keep();
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  for (qint16 all : {qint16(0), qint16(-1)}) {
    SCOPED_TRACE(all);
    EXPECT_EQ(Chain(0, 1, all), 1);
    ExpectUnchanged(before);
    EXPECT_EQ(ChangeRecord().Count(), 0);
  }
}

TEST_F(ChainSwapTest, RotationTestsItsSecondExchange) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Place(ban, 2, yy);
  // 张三 teaches 二班 at 1, locked: 语文 can never come to 1.
  Place(other, 1, 0);
  Cell(other, 1).锁定 = -1;
  const State before = Keep();
  EXPECT_EQ(Chain(0, 1), 1);
  ExpectUnchanged(before);
  ExpectSound();
}

TEST_F(ChainSwapTest, RotationThroughTheLowestThirdCell) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  // 李四 teaches 二班 at 0, locked: 数学 cannot come to 0.
  Place(other, 0, 1);
  Cell(other, 0).锁定 = -1;
  EXPECT_EQ(Chain(0, 1), 0);
  EXPECT_TRUE(At(ban, 0).isEmpty());              // A ← C's lesson
  EXPECT_EQ(At(ban, 2), QStringLiteral("数学"));  // C ← B's lesson
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));  // B ← A's lesson
  ExpectSound();
}

TEST_F(ChainSwapTest, SubjectDayMaximumIsRepaired) {
  Course(ban, yw).TypeSettings[0].日最大课时 = 1;
  Place(ban, 0, yw);  // day 0
  Place(ban, 1, sx);  // day 1
  Place(ban, 6, yw);  // day 1, period 1: 语文 of day 1 is full
  EXPECT_EQ(Chain(0, 1), 0);
  EXPECT_EQ(At(ban, 0), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
  EXPECT_TRUE(At(ban, 6).isEmpty());
  EXPECT_EQ(At(ban, 2), QStringLiteral("语文"));  // the first other-day cell
  ExpectSound();
}

TEST_F(ChainSwapTest, TeacherDayLimitIsRepairedInAnyClass) {
  M.极限参数[0] = 1;   // one lesson a day for every teacher
  Place(ban, 0, yw);   // 张三, day 0
  Place(ban, 1, sx);   // 李四, day 1
  Place(other, 6, 0);  // 张三 already teaches 二班 on day 1
  EXPECT_EQ(Chain(0, 1), 0);
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
  EXPECT_EQ(At(ban, 0), QStringLiteral("数学"));
  EXPECT_TRUE(At(other, 6).isEmpty());
  ExpectSound();
}

class SwapOnDropTest : public ChainSwapTest {};

TEST_F(SwapOnDropTest, AskingAndSilentCombinations) {
  struct Case {
    qint16 week, ask;
    bool refused;
    std::deque<MsgAnswer> answers;
    qint16 result;
    int boxes;
    bool exchanged;
  };
  const Case cases[] = {
      {0, 0, true, {}, 1, 0, false},                 // all weeks, silent: chain tried
      {0, -1, false, {}, 0, 1, true},                // passes: no question, list shown
      {0, -1, true, {MsgAnswer::No}, 1, 1, false},   // declined
      {1, -1, true, {MsgAnswer::No}, 1, 1, false},   // one week, declined
      {1, -1, true, {MsgAnswer::Yes}, 0, 2, false},  // confirmed, refused: says why
      {1, -1, false, {}, 0, 0, true},                // one week, passes
      {1, 0, true, {}, 0, 0, false},                 // one week, silent: refused placement
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.week << "/" << c.ask << "/" << c.refused);
    Build(1);
    ui.calls.clear();
    Place(ban, 0, yw);
    Place(ban, 1, sx);
    if (c.refused) {  // 李四 locked in 二班 at 0, 张三 combined at 1
      Place(other, 0, 1);
      Cell(other, 0).锁定 = -1;
      Teacher(zhang).课表[1] = 0;
      Teacher(zhang).大课[1] = 1;
    }
    ChangeRecord().Clear();
    ui.answers = c.answers;
    EXPECT_EQ(SwapWithConfirm(c.week, ban, 0, 1, c.ask), c.result);
    EXPECT_EQ(ui.Messages().size(), c.boxes);
    EXPECT_EQ(At(ban, 1) == QStringLiteral("语文"), c.exchanged);
    if (c.answers.empty() && c.week <= 0) ExpectSound();
  }
}

TEST_F(SwapOnDropTest, AConfirmedExchangeRefusedMidwaySaysWhy) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Place(other, 0, 1);
  Cell(other, 0).锁定 = -1;  // 李四's lesson in 二班 at 0 cannot be cleared
  ChangeRecord().Clear();
  ui.answers = {MsgAnswer::Yes};
  EXPECT_EQ(SwapWithConfirm(1, ban, 0, 1, -1), 0);
  const QStringList msgs = ui.Messages();
  ASSERT_EQ(msgs.size(), 2);
  qint16 partner = 1, mode = -1, level = -1;
  ASSERT_NE(CanPlaceLesson(ban, 0, sx, partner, mode, level), 0);
  EXPECT_FALSE(M.VerdictText.isEmpty());
  EXPECT_EQ(msgs[1], QStringLiteral("Ok|这两节课没有交换。") + M.VerdictText);
  EXPECT_EQ(At(ban, 0), QStringLiteral("语文"));
  EXPECT_EQ(At(other, 0), QStringLiteral("数学"));
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(SwapOnDropTest, DeclinedLeavesStepAndAttempts) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Place(other, 0, 1);
  Cell(other, 0).锁定 = -1;
  ChangeRecord().Clear();
  M.SwapAttempts = {SwapAttempt{ban, 5, 3}};
  ui.answers = {MsgAnswer::No};
  EXPECT_EQ(SwapWithConfirm(1, ban, 0, 1, -1), 1);
  EXPECT_EQ(ChangeRecord().Count(), 0);
  ASSERT_EQ(M.SwapAttempts.size(), 1);
  EXPECT_EQ(M.SwapAttempts[0].Attempts, 3);
}

TEST_F(SwapOnDropTest, ChainIsListedAndUndoneAsOneStep) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Place(other, 0, 1);  // 李四 in 二班 at 0: moved out of the way
  ChangeRecord().Clear();
  Place(ban, 5, yy);  // an earlier action
  ui.answers = {MsgAnswer::Yes};
  EXPECT_EQ(SwapWithConfirm(0, ban, 0, 1, -1), 0);
  const QStringList msgs = ui.Messages();
  ASSERT_EQ(msgs.size(), 2);  // the question, then the list
  EXPECT_TRUE(msgs[1].contains(QStringLiteral("一年级二班"))) << msgs[1].toStdString();
  EXPECT_TRUE(msgs[1].contains(QStringLiteral("一年级一班"))) << msgs[1].toStdString();
  ExpectSound();

  ChangeRecord().MovePre(0);
  EXPECT_EQ(At(ban, 0), QStringLiteral("语文"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("数学"));
  EXPECT_EQ(At(other, 0), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, 5), QStringLiteral("英语"));  // the earlier action stays
  ExpectSound();
}

}  // namespace
}  // namespace zu::test
