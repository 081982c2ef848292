// Exchange tests and exchanges of two cells: recorded as one undo step, all
// or nothing.

#include <utility>

#include "RulesFixture.h"
#include "model/ChangeRecord.h"
#include "rules/Exchange.h"

namespace zu::test {
namespace {

class ExchangeTest : public RulesFixture {
 public:
  qint16 CanSwap(qint16 a, qint16 b) {
    qint16 level = -1;
    return CanSwapCells(ban, a, b, -1, level);
  }
  QString At(qint16 c, int cell) { return Cell(c, cell).课程; }
};

TEST_F(ExchangeTest, TestRefusesEqualFixedOrMissing) {
  EXPECT_EQ(CanSwap(0, 1), 99);  // two empty cells
  Place(ban, 0, yw);
  Place(ban, 1, yw);
  EXPECT_EQ(CanSwap(0, 1), 99);  // one subject
  Place(ban, 1, sx);
  Cls(ban).默认预设课表 = -1;
  Cell(ban, 1).预设 = QStringLiteral("数学");
  EXPECT_EQ(CanSwap(0, 1), 99);  // a fixed preset, although both would pass
  Cell(ban, 1).预设 = QStringLiteral("自动");
  EXPECT_EQ(CanSwap(0, 1), 0);
  qint16 level = -1;
  EXPECT_EQ(CanSwapCells(5, 0, 1, -1, level), 99);
  EXPECT_EQ(CanSwapCells(ban, 0, 40, -1, level), 99);
}

TEST_F(ExchangeTest, TestTakesTheLargerHalf) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  PutLesson(other, 0, QStringLiteral("数学"));  // 李四 busy at 0: r1 = 77
  EXPECT_EQ(CanSwap(0, 1), 77);
  Course(ban, yw).特殊[1] = 1;  // r2 = 91
  EXPECT_EQ(CanSwap(0, 1), 91);
  EXPECT_EQ(M.VerdictText, QStringLiteral("在特殊要求中，你不允许在这节课排这门课程"));
}

TEST_F(ExchangeTest, EmptyPartnerTestsTheCellAlone) {
  Place(ban, 0, yw);
  Cell(ban, 0).锁定 = -1;
  EXPECT_EQ(CanSwap(0, 1), 81);  // 语文 fully in 1, cell 0 alone
  Cell(ban, 0).锁定 = 0;
  Cls(ban).默认预设课表 = -1;
  Cell(ban, 1).预设 = QString();
  EXPECT_EQ(CanSwap(0, 1), 91);
}

TEST_F(ExchangeTest, AllWeeksDisagreeingGive200) {
  Build(2);
  Place(ban, 0, yw);
  Place(ban, 1, yw);
  Place(ban, 2, sx);
  Place(ban, 3, sx);
  qint16 level = -1;
  EXPECT_EQ(CanSwapAllWeeks(ban, 0, 2, -1, level), 0);
  PutLesson(other, 1, QStringLiteral("数学"));  // week 1 only
  EXPECT_EQ(CanSwapAllWeeks(ban, 0, 2, -1, level), 200);
}

TEST_F(ExchangeTest, DragOntoEmptyCell) {
  Place(ban, 0, yw);
  Cell(ban, 0).锁定 = -1;
  Cell(ban, 1).锁定 = -1;
  Cell(ban, 0).锁定 = 0;
  ChangeRecord().Clear();
  EXPECT_EQ(SwapCells(ban, 0, 1), 0);
  EXPECT_TRUE(At(ban, 0).isEmpty());
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
  EXPECT_EQ(Cell(ban, 0).锁定, 0);
  EXPECT_EQ(Cell(ban, 1).锁定, 0);
  EXPECT_EQ(Teacher(zhang).课表[0], -1);
  EXPECT_EQ(Teacher(zhang).课表[1], ban);
}

TEST_F(ExchangeTest, ExchangeIsOneUndoStepOfFourEntries) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  SwapCells(ban, 0, 1);
  EXPECT_EQ(At(ban, 0), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
  EXPECT_EQ(ChangeRecord().Count(), 4);
  EXPECT_EQ(ChangeRecord().Entry(1).DqPoint, 0);

  ChangeRecord().MovePre(0);
  EXPECT_EQ(ChangeRecord().POINT(), 0);
  EXPECT_EQ(At(ban, 0), QStringLiteral("语文"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("数学"));
  EXPECT_EQ(Teacher(zhang).课表[0], ban);
  EXPECT_EQ(Teacher(li).课表[1], ban);
  EXPECT_EQ(Teacher(zhang).课表[1], -1);

  ChangeRecord().MoveNext(0);
  EXPECT_EQ(At(ban, 0), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
}

TEST_F(ExchangeTest, SameTeacherKeepsBothLessons) {
  Course(ban, sx).教师 = QStringLiteral("张三");
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  SwapCells(ban, 0, 1);
  EXPECT_EQ(At(ban, 0), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
  EXPECT_EQ(Teacher(zhang).课表[0], ban);
  EXPECT_EQ(Teacher(zhang).课表[1], ban);
}

TEST_F(ExchangeTest, RefusedSecondPlacementPutsEverythingBack) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Cell(ban, 1).锁定 = 0;
  Place(other, 1, 0);  // 张三 teaches 二班 at 1, locked there
  Cell(other, 1).锁定 = -1;
  Place(other, 0, 1);  // 李四 teaches 二班 at 0: the first placement clears it
  Course(ban, yw).特殊[0] = 9;
  Cell(ban, 0).锁定 = -1;
  Cell(ban, 0).锁定 = 0;
  const QList<ClassRecord> classes = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);

  SwapCells(ban, 0, 1);

  for (qsizetype i = 0; i < classes.size(); ++i)
    for (int cell = 0; cell <= M.LastCell; ++cell) {
      const CellRecord& was = classes[i].课表[cell];
      const CellRecord& now = M.Classes[i].课表[cell];
      EXPECT_EQ(now.课程, was.课程) << i << "/" << cell;
      EXPECT_EQ(now.锁定, was.锁定) << i << "/" << cell;
      EXPECT_EQ(now.预设, was.预设) << i << "/" << cell;
      EXPECT_EQ(now.连堂, was.连堂) << i << "/" << cell;
    }
  for (qsizetype t = 0; t < teachers.size(); ++t)
    EXPECT_EQ(M.Teachers[t].课表, teachers[t].课表) << t;
  EXPECT_EQ(Course(ban, yw).特殊[0], 9);
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

// Both placements break a double (of the class at 0, of 二班 at 0) before
// the second one is refused: the halves a day below come back as they were.
TEST_F(ExchangeTest, RefusedExchangePutsBackTheDoublesItBroke) {
  Place(ban, 0, yw);
  Place(ban, 5, yw);
  Place(ban, 1, sx);
  Place(other, 1, 0);  // 张三 teaches 二班 at 1, locked there
  Cell(other, 1).锁定 = -1;
  Place(other, 0, 1);  // 李四's double in 二班 at 0 and 5
  Place(other, 5, 1);
  ASSERT_EQ(Cell(ban, 5).连堂, 2);
  ASSERT_EQ(Cell(other, 5).连堂, 2);
  const QList<ClassRecord> classes = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;

  SwapCells(ban, 0, 1);

  for (qsizetype i = 0; i < classes.size(); ++i)
    for (int cell = 0; cell <= M.LastCell; ++cell)
      EXPECT_TRUE(M.Classes[i].课表[cell] == classes[i].课表[cell]) << i << "/" << cell;
  for (qsizetype t = 0; t < teachers.size(); ++t)
    EXPECT_EQ(M.Teachers[t].课表, teachers[t].课表) << t;
}

// The class's timetable is written where it stands: the exchange keeps only
// the cells it may touch, not a copy that the first write would have to
// part from by copying every cell.
TEST_F(ExchangeTest, ExchangeWritesTheTimetableInPlace) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  const CellRecord* cells = std::as_const(Cls(ban).课表).constData();
  SwapCells(ban, 0, 1);
  EXPECT_EQ(At(ban, 0), QStringLiteral("数学"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
  EXPECT_EQ(std::as_const(Cls(ban).课表).constData(), cells);
}

TEST_F(ExchangeTest, RefusedFirstPlacementChangesNothing) {
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Place(other, 0, 1);  // 李四 locked in 二班 at 0
  Cell(other, 0).锁定 = -1;
  ChangeRecord().Clear();
  SwapCells(ban, 0, 1);
  EXPECT_EQ(At(ban, 0), QStringLiteral("语文"));
  EXPECT_EQ(At(ban, 1), QStringLiteral("数学"));
  EXPECT_EQ(At(other, 0), QStringLiteral("数学"));
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(ExchangeTest, BadClassOrCellChangesNothing) {
  Place(ban, 0, yw);
  ChangeRecord().Clear();
  EXPECT_EQ(SwapCells(2, 0, 1), 0);
  EXPECT_EQ(SwapCells(-1, 0, 1), 0);
  EXPECT_EQ(SwapCells(ban, 0, 20), 0);
  EXPECT_EQ(At(ban, 0), QStringLiteral("语文"));
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(ExchangeTest, AllWeeksExchangesEveryCopy) {
  Build(2);
  Place(ban, 0, yw);
  Place(ban, 1, sx);
  Place(ban, 2, yy);
  ChangeRecord().Clear();
  SwapCellsAllWeeks(ban, 0, 2);
  EXPECT_EQ(At(ban, 0), QStringLiteral("英语"));
  EXPECT_TRUE(At(ban, 1).isEmpty());
  EXPECT_EQ(At(ban, 2), QStringLiteral("语文"));
  EXPECT_EQ(At(ban, 3), QStringLiteral("数学"));
  EXPECT_EQ(ChangeRecord().Entry(1).njs, 0);  // week 0 first
}

}  // namespace
}  // namespace zu::test
