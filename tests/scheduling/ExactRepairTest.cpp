#include "FullAutoFixture.h"
#include "scheduling/ExactRepair.h"

namespace zu::test {
namespace {

class ExactRepairTest : public FullAutoFixture {};

// 一班 misses one 语文 (at most one a day). Alone in its week copy it has
// no day left: with two weeks, a 数学 of the other copy's day without 语文
// moves into the empty cell of the first copy and 语文 takes its place.
// With one week, 张三 may teach day 4 only in its last period, where 二班
// has his 语文: 二班's lesson moves (a second class drawn in); locked, it
// cannot, and nothing changes. A lesson or an empty cell the run fixed for
// itself is no lock: the lesson moves, the cell takes a lesson.
TEST_F(ExactRepairTest, TheMissingLessonTakesACellOthersGiveUp) {
  struct Case {
    const char* name;
    int weeks;
    int classes;  // drawn in at most
    bool locked;  // 二班's 语文
    bool solved;
    bool fixed = false;  // by the run: 二班's 语文, or with two weeks the empty cell
  };
  const Case cases[] = {
      {"another week copy", 2, 1, false, true},
      {"another class, not drawn in", 1, 1, false, false},
      {"another class", 1, 2, false, true},
      {"another class's lesson locked", 1, 2, true, false},
      {"another class's lesson fixed by the run", 1, 2, false, true, true},
      {"an empty cell fixed by the run", 2, 1, false, true, true},
  };
  for (const Case& c : cases) {
    Build(c.weeks);
    const int W = c.weeks, cells = 20 * W;
    const auto at = [W](int period, int day, int week) { return (period * 5 + day) * W + week; };
    Type0(ban, yw).日最大课时 = 1;
    Type0(ban, yw).课时 = qint16(5 * W);
    Type0(other, 1).课时 = 0;
    int empty = at(3, 0, 0);
    if (W == 2) {
      // Every day of copy 0 has its 语文, copy 1 all but day 4.
      for (int d = 0; d < 5; ++d) Place(ban, qint16(at(0, d, 0)), yw);
      for (int d = 0; d < 4; ++d) Place(ban, qint16(at(0, d, 1)), yw);
      Type0(other, 0).课时 = 0;
    } else {
      for (int d = 0; d < 4; ++d) Place(ban, qint16(at(0, d, 0)), yw);
      QStringList entries(20, QString());
      for (int p = 0; p < 3; ++p) entries[at(p, 4, 0)] = QStringLiteral("1");
      Teacher(zhang).特殊情况 = entries.join(u'|');
      empty = at(3, 4, 0);
      Type0(other, 0).课时 = 1;
      Place(other, qint16(empty), 0);
      if (c.locked) Cell(other, empty).锁定 = -1;
      if (c.fixed) Cell(other, empty).TempLockLevel = 1;
    }
    // 英语 and 数学 period by period (no doubles) in the cells left but the
    // empty one.
    Type0(ban, sx).课时 = Type0(ban, yy).课时 = qint16(cells);
    for (int x = 0; x < cells; ++x)
      if (x != empty && Cell(ban, x).课程.isEmpty())
        Place(ban, qint16(x), x / (5 * W) % 2 ? sx : yy);
    Type0(ban, sx).课时 = qint16(Count(ban, 数学));
    Type0(ban, yy).课时 = qint16(Count(ban, 英语));
    if (c.fixed && W == 2) Cell(ban, empty).TempLockLevel = 1;
    ASSERT_EQ(Count(ban, 语文), 5 * W - 1) << c.name;
    const QList<CellRecord> before = Cls(ban).课表, otherBefore = Cls(other).课表;

    ExactRepair repair(PlacementTestsMade() + 1000000);
    EXPECT_EQ(repair.Solve(ban, 0, c.classes), c.solved) << c.name;
    if (c.solved) {
      EXPECT_EQ(Count(ban, 语文), 5 * W) << c.name;
      EXPECT_EQ(Count(other, 语文), W == 1 ? 1 : 0) << c.name;
    } else {
      EXPECT_TRUE(Cls(ban).课表 == before) << c.name;
      EXPECT_TRUE(Cls(other).课表 == otherBefore) << c.name;
    }
    ExpectValid();
  }
}

// 一班 misses one 语文, which 张三 may teach only where its 数学 double
// stands (cells 4 and 9, day 4); two cells below each other are empty on
// day 0. The double moves there whole, and 语文 takes its place. Locked, or
// with 李四 free nowhere else for two periods running, or with the single
// lessons locked and the empty cells on either side of the noon break, it
// stays and nothing changes.
TEST_F(ExactRepairTest, TheClassMovesItsOwnDoubleWhole) {
  struct Case {
    const char* name;
    bool locked;     // the double
    bool nowhere;    // 李四 forbidden in every cell he does not teach
    bool afternoon;  // periods 2 and 3 a section of their own
    bool solved;
    bool acrossNoon = false;  // cells 5 and 10 empty, the single lessons locked
  };
  const Case cases[] = {
      {"its double moves", false, false, false, true},
      {"its double moves within a section", false, false, true, true},
      {"its double locked", true, false, false, false},
      {"no other place for the double", false, true, false, false},
      {"the free cells across the noon break", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    Build(1);
    if (c.afternoon) Afternoons();
    Type0(other, 0).课时 = Type0(other, 1).课时 = 0;
    for (int d = 0; d < 4; ++d) Place(ban, qint16(d), yw);
    Type0(ban, yw).课时 = 5;
    Type0(ban, sx).课时 = 20;
    Type0(ban, yy).课时 = 20;
    Place(ban, 4, sx);
    Place(ban, 9, sx);
    ASSERT_EQ(Cell(ban, 4).连堂, 1) << c.name;
    Type0(ban, sx).连堂 = 1;
    const int lower = c.acrossNoon ? 5 : 15;
    for (int x = 5; x < 20; ++x)
      if (x != 9 && x != 10 && x != lower) {
        Place(ban, qint16(x), x % 2 ? sx : yy);
        if (c.acrossNoon) Cell(ban, x).锁定 = -1;
      }
    Type0(ban, sx).课时 = qint16(Count(ban, 数学));
    Type0(ban, yy).课时 = qint16(Count(ban, 英语));
    QStringList zhangs(20, QStringLiteral("1")), lis(20, QStringLiteral("1"));
    for (int x = 0; x < 20; ++x) {
      if (x <= 4) zhangs[x].clear();
      if (Cell(ban, x).课程 == 数学) lis[x].clear();
    }
    Teacher(zhang).特殊情况 = zhangs.join(u'|');
    if (c.nowhere) Teacher(li).特殊情况 = lis.join(u'|');
    if (c.locked) Cell(ban, 4).锁定 = Cell(ban, 9).锁定 = -1;
    const QList<CellRecord> before = Cls(ban).课表;

    ExactRepair repair(PlacementTestsMade() + 1000000);
    EXPECT_EQ(repair.Solve(ban, 0, 2), c.solved) << c.name;
    if (c.solved) {
      EXPECT_EQ(Count(ban, 语文), 5) << c.name;
      EXPECT_EQ(Cell(ban, 4).课程, 语文) << c.name;
      // Still one double, its halves below each other in one section.
      int doubles = 0;
      for (int x = 0; x < 20; ++x) {
        if (Cell(ban, x).连堂 != 1) continue;
        ++doubles;
        qint16 a = qint16(x), b = qint16(x + 5);
        EXPECT_EQ(Cell(ban, x + 5).连堂, 2) << c.name;
        EXPECT_EQ(Cell(ban, x + 5).课程, 数学) << c.name;
        EXPECT_EQ(SameSection(a, b), -1) << c.name;
      }
      EXPECT_EQ(doubles, 1) << c.name;
    } else {
      EXPECT_TRUE(Cls(ban).课表 == before) << c.name;
    }
    ExpectValid();
  }
}

// 一班 misses its one 语文, and every lesson it has is locked: its only empty
// cell is 0, where 张三 teaches 二班 the upper half of a 语文 double (cells
// 0 and 5). 张三 is free besides only at cells 2 and 7, below each other on
// day 2, where 二班 is empty: 二班's double moves there whole, and 一班's
// 语文 takes cell 0. Locked, or with 张三's free cells on two days, the
// double stays and nothing changes.
TEST_F(ExactRepairTest, AnotherClassMovesItsDoubleWhole) {
  struct Case {
    const char* name;
    bool locked;  // 二班's double
    int free[2];  // 张三's cells besides those of the double
    bool solved;
  };
  const Case cases[] = {
      {"the other class's double moves", false, {2, 7}, true},
      {"the other class's double locked", true, {2, 7}, false},
      {"no two free cells below each other", false, {2, 8}, false},
  };
  for (const Case& c : cases) {
    Build(1);
    Type0(ban, yw).课时 = 1;
    for (int x = 1; x < 20; ++x) Place(ban, qint16(x), x / 5 % 2 ? sx : yy);
    Type0(ban, sx).课时 = qint16(Count(ban, 数学));
    Type0(ban, yy).课时 = qint16(Count(ban, 英语));
    for (int x = 1; x < 20; ++x) Cell(ban, x).锁定 = -1;
    Type0(other, 0).课时 = 2;
    Type0(other, 1).课时 = 0;
    Place(other, 0, 0);
    Place(other, 5, 0);
    ASSERT_EQ(Cell(other, 0).连堂, 1) << c.name;
    Type0(other, 0).连堂 = 1;
    if (c.locked) Cell(other, 0).锁定 = Cell(other, 5).锁定 = -1;
    QStringList entries(20, QStringLiteral("1"));
    for (int x : {0, 5, c.free[0], c.free[1]}) entries[x].clear();
    Teacher(zhang).特殊情况 = entries.join(u'|');
    ASSERT_EQ(Count(ban, 语文), 0) << c.name;
    const QList<CellRecord> before = Cls(ban).课表, otherBefore = Cls(other).课表;

    ExactRepair repair(PlacementTestsMade() + 1000000);
    EXPECT_EQ(repair.Solve(ban, 0, 2), c.solved) << c.name;
    if (c.solved) {
      EXPECT_EQ(Cell(ban, 0).课程, 语文) << c.name;
      EXPECT_EQ(Cell(other, 2).课程, 语文) << c.name;
      EXPECT_EQ(Cell(other, 7).课程, 语文) << c.name;
      EXPECT_EQ(Cell(other, 2).连堂, 1) << c.name;
      EXPECT_EQ(Cell(other, 7).连堂, 2) << c.name;
      EXPECT_EQ(Count(other, 语文), 2) << c.name;
    } else {
      EXPECT_TRUE(Cls(ban).课表 == before) << c.name;
      EXPECT_TRUE(Cls(other).课表 == otherBefore) << c.name;
    }
    ExpectValid();
  }
}

}  // namespace
}  // namespace zu::test
