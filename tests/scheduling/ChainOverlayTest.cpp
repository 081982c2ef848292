#include "SchedulingFixture.h"
#include "rules/LessonTransaction.h"
#include "scheduling/ChainCells.h"
#include "scheduling/ChainOverlay.h"

namespace zu::test {
namespace {

using fullauto::ChainOverlay;

class ChainOverlayTest : public SchedulingFixture {};

// Three classes whose teachers meet: 张三 teaches 语文 in all three, at most
// one 语文 a day in 一班, two lessons a day for every teacher, 机房 one
// class at a time. After one lesson is moved to each cell of its class,
// every placement into an open cell is judged over the overlay as the
// placement test judges it once the move is made.
TEST_F(ChainOverlayTest, JudgesAPlacementAsThePlacementTestWouldAfterTheMoves) {
  const qint16 third = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班"));
  const QString room = AddTinyRoom(QStringLiteral("机房"), 1);
  const qint16 bans[] = {ban, other, third};
  AddTinySubject(third, 语文, QStringLiteral("张三"), 6);
  AddTinySubject(third, 数学, QStringLiteral("李四"), 6);
  for (qint16 b : {ban, other}) {
    const qint16 km = AddTinySubject(b, QStringLiteral("信息"), QStringLiteral("赵一"), 6);
    Course(b, km).教室 = room;
  }
  Type0(ban, yw).日最大课时 = 1;
  M.极限参数[0] = 2;
  // Cell = period × 5 + day.
  const struct {
    qint16 ban;
    int cell;
    const char* course;
  } lessons[] = {{0, 0, "语文"}, {0, 1, "数学"}, {0, 2, "信息"},  {0, 6, "英语"}, {1, 1, "语文"},
                 {1, 3, "信息"}, {1, 5, "数学"}, {2, 10, "语文"}, {2, 6, "数学"}, {2, 12, "语文"}};
  for (const auto& l : lessons) {
    const qint16 b = bans[l.ban];
    ASSERT_EQ(Place(b, qint16(l.cell), FindClassSubject(b, QString::fromUtf8(l.course))), -1);
  }

  ChainOverlay view;
  view.Forget();
  int judged = 0, passed = 0;
  for (qint16 b : bans)
    for (int y = 0; y < 20; ++y) {
      const qint16 k = FindClassSubject(b, Cell(b, y).课程);
      if (k < 0) continue;
      for (int to = 0; to < 20; ++to) {
        if (to != y && !fullauto::openCell(b, to)) continue;
        // Judged over the overlay first, the timetables as they stand.
        const auto move = [&] {
          view.Clear();
          return view.Lift(b, y) && view.Place(b, to, k);
        };
        const bool judgedMoved = move();
        QList<bool> judgements;
        for (qint16 c : bans)
          for (int x = 0; x < 20; ++x)
            for (qint16 km = 0; km < Cls(c).科目.size(); ++km) {
              move();
              judgements << (view.Open(c, x) && view.Place(c, x, km));
            }
        // Then made, and tested.
        const rules::LessonTransaction tx;
        ASSERT_TRUE(fullauto::liftLesson(b, y));
        ASSERT_EQ(fullauto::placeLessonAt(b, to, k), judgedMoved) << b << ": " << y << " to " << to;
        qsizetype i = 0;
        for (qint16 c : bans)
          for (int x = 0; x < 20; ++x)
            for (qint16 km = 0; km < Cls(c).科目.size(); ++km) {
              const bool judgement = judgements[i++];
              if (!fullauto::openCell(c, x)) continue;
              qint16 partner = -99, mode = -1, level = -1;
              const bool may = CanPlaceLesson(c, qint16(x), km, partner, mode, level) == 0;
              EXPECT_EQ(judgement, may)
                  << c << ":" << x << " " << Cls(c).科目[km].名称.toStdString() << ", " << b << ": "
                  << y << " to " << to << ": " << M.VerdictText.toStdString();
              ++judged;
              passed += may;
            }
      }
    }
  // Both answers are met many times.
  EXPECT_GT(passed, 1000);
  EXPECT_GT(judged - passed, 1000);
  ExpectValid();
}

}  // namespace
}  // namespace zu::test
