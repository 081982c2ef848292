#include <QStringList>

#include "FullAutoFixture.h"
#include "scheduling/ClassReflow.h"

namespace zu::test {
namespace {

class ClassReflowTest : public FullAutoFixture {
 public:
  // 一班: 语文 at most once a day, on days 0-3 in period 0 and one lesson
  // short; 数学 and 英语 fill the rest (cell = period × 5 + day) but for
  // `empty`.
  void FillFirstClass(const QList<int>& empty, int maths, int english) {
    Type0(ban, yw).课时 = 5;
    Type0(ban, yw).日最大课时 = 1;
    Type0(ban, sx).课时 = qint16(maths);
    Type0(ban, yy).课时 = qint16(english);
    for (int d = 0; d < 4; ++d) Place(ban, qint16(d), yw);
    int left = maths;
    for (int x = 4; x < 20; ++x) {
      if (empty.contains(x)) continue;
      Place(ban, qint16(x), left-- > 0 ? sx : yy);
    }
  }
  QStringList Lessons(qint16 c) {
    QStringList out;
    for (const CellRecord& k : Cls(c).课表) out << k.课程;
    return out;
  }
};

// The cells left empty are on days that have their 语文: one lesson of day
// 4 moves into one of them and 语文 takes its cell; nothing else moves.
// With day 4's lessons locked the flow gains nothing and changes nothing.
TEST_F(ClassReflowTest, LessonsMoveAlongTheFlowToLetTheMissingOneIn) {
  for (const bool locked : {false, true}) {
    Build(1);
    FillFirstClass({5, 6}, 8, 6);
    if (locked)
      for (int x : {4, 9, 14, 19}) Cell(ban, x).锁定 = -1;
    const QStringList before = Lessons(ban);
    ClassReflow flow(ban, 0);
    EXPECT_EQ(flow.Gain(), locked ? 0 : 1) << locked;
    EXPECT_EQ(flow.Apply(1), !locked) << locked;
    const QStringList after = Lessons(ban);
    int changed = 0;
    for (qsizetype x = 0; x < after.size(); ++x) changed += after[x] != before[x];
    EXPECT_EQ(changed, locked ? 0 : 2) << locked;
    EXPECT_EQ(Count(ban, 语文), locked ? 4 : 5) << locked;
    ExpectValid();
  }
}

// 张三 may not teach in day 4's first three periods, and his 语文 of 二班
// holds the last: 一班's missing 语文 has no cell until 二班's lesson moves
// to another cell of 二班, where 张三 is free.
TEST_F(ClassReflowTest, AnotherClassGivesUpACellItCanDoWithout) {
  QStringList entries(20, QString());
  for (int s : {4, 9, 14}) entries[s] = QStringLiteral("1");
  Teacher(zhang).特殊情况 = entries.join(u'|');
  FillFirstClass({19}, 8, 7);
  Type0(other, 0).课时 = 1;
  Type0(other, 1).课时 = 0;
  Place(other, 19, 0);

  ClassReflow alone(ban, 0);
  EXPECT_EQ(alone.Gain(), 0);
  const QList<ClassReflow::Blocker> plan = alone.Plan(3);
  ASSERT_EQ(plan.size(), 1);
  EXPECT_EQ(plan[0].cell, 19);
  EXPECT_EQ(plan[0].km, yw);
  EXPECT_EQ(plan[0].other, other);

  FullAutoRun run = SeededRun(1);
  run.SetUp();
  run.CountRemaining();
  EXPECT_EQ(run.ReflowLeftovers(), 1);
  run.Finish();
  EXPECT_EQ(Cell(ban, 19).课程, 语文);
  EXPECT_EQ(Count(ban, 语文), 5);
  EXPECT_EQ(Count(other, 语文), 1);
  ExpectValid();
}

}  // namespace
}  // namespace zu::test
