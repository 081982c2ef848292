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

}  // namespace
}  // namespace zu::test
