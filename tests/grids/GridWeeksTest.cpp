// Teacher views of a cycle of weeks, the tiles, the status-bar hint while
// dragging and the redraw after every change.
#include <QTest>

#include "GridFixture.h"
#include "model/ChangeRecord.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/WeekShape.h"
#include "support/TinySchool.h"
#include "widgets/ykKBLable.h"
#include "widgets/ykLabel.h"

namespace zu::test {
namespace {

// Two weeks at slot 0: 张老师 in class 1 week 1, 李老师 in class 1 week 2,
// 张老师 in class 2 week 2.
class TeacherWeeks : public GridTest {
 protected:
  // With two weeks a class cell index is slot * 2 + week, so cells 0 and 1 are both slot 0. The
  // lessons go in before Show, so the first drawing already has them.
  void SetUp() override {
    GridTest::SetUp();
    MakeSchool(2);
    PutLesson(0, 0, QStringLiteral("语文"));
    PutLesson(0, 1, QStringLiteral("数学"));
    PutLesson(1, 1, QStringLiteral("语文"));
    Show(QStringLiteral("Ste张老师"));
  }
  // Midway between the right edge of label 0 and the left edge of label 1, at the height of label
  // 0. The point lies on neither label as long as the layout leaves a gap between them.
  QPoint offTheCells() const {
    return {(grid->KBLabel[0]->geometry().right() + grid->KBLabel[1]->geometry().left()) / 2,
            CentreOf(grid->KBLabel[0]).y()};
  }
};

// Both ways of clearing slot 0 must go through the two classes and take out what 张老师 teaches
// there, in whichever week it lies, while the lesson of 李老师 in the same slot of class 0 stays.
TEST_F(TeacherWeeks, ClearingTakesTheTeachersOwnLessonOfEachWeek) {
  struct Case {
    const char* how;
    std::function<void()> clear;
  };
  const Case cases[] = {
      {"drop off the cells", [this] { Drag(grid->KBLabel[0], offTheCells()); }},
      {"清空此节",
       [this] {
         grid->PrepareCellMenu(0, 0, 0);
         grid->Menu_R_Clear->trigger();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Both cases run on the same school, so the lessons cleared by the first are put back for the
    // second. 数学 is not put back, since it must have survived.
    PutLesson(0, 0, QStringLiteral("语文"));
    PutLesson(1, 1, QStringLiteral("语文"));
    // PutLesson writes to the school behind the grid's back, so the cells are redrawn before the
    // mouse or the menu acts on them.
    grid->RefreshAllCells();
    c.clear();
    EXPECT_EQ(at(0, 0), QString());
    EXPECT_EQ(at(0, 1), QStringLiteral("数学"));  // 李老师's stays
    EXPECT_EQ(at(1, 1), QString());
    // A teacher's timetable holds the class index of the lesson, or -1 when free: 李老师 still has
    // class 0 in cell 1, and 张老师 is free in both weeks.
    EXPECT_EQ(M.Teachers[1].课表[1], 0);
    EXPECT_EQ(M.Teachers[0].课表[0], -1);
    EXPECT_EQ(M.Teachers[0].课表[1], -1);
  }
}

TEST_F(TeacherWeeks, ClearOfTheSlotIsOneUndoStepOfItsOwn) {
  // An exchange first, then the clear: one undo takes back the clear only.
  PutLesson(0, 4, QStringLiteral("语文"));
  // Slot 2 is filled in both weeks (cells 4 and 5), and the drag to slot 3 takes the lesson of
  // cell 4 to cell 6.
  PutLesson(0, 5, QStringLiteral("语文"));
  grid->RefreshAllCells();
  Drag(grid->KBLabel[2], CentreOf(grid->KBLabel[3]));
  ASSERT_EQ(at(0, 6), QStringLiteral("语文"));
  grid->PrepareCellMenu(0, 0, 0);
  grid->Menu_R_Clear->trigger();
  ASSERT_EQ(at(0, 0), QString());
  // One step back returns the lessons of both classes, though they lie in different weeks. The
  // exchange made before it must still stand: cell 6 filled, cell 4 empty.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(at(0, 0), QStringLiteral("语文"));
  EXPECT_EQ(at(1, 1), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 6), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 4), QString());
}

TEST_F(TeacherWeeks, LockTakesTheTeachersOwnLessons) {
  grid->PrepareCellMenu(0, 0, 0);
  // The check mark is set by hand and the handler called directly, because trigger() on a
  // checkable action would flip the mark first.
  grid->Menu_R_Lock->setChecked(true);
  grid->Menu_R_Lock_Click();
  // A locked cell holds -1 and an open one 0. Cell 1 of class 0 shares the slot but belongs to
  // 李老师, so it stays open.
  EXPECT_EQ(M.Classes[0].课表[0].锁定, -1);
  EXPECT_EQ(M.Classes[0].课表[1].锁定, 0);
  EXPECT_EQ(M.Classes[1].课表[1].锁定, -1);
}

// Dragging slot 0 to slot 6 keeps each lesson in its week: cell 0 goes to 6 * 2 + 0 = 12 in class
// 0, and cell 1 to 6 * 2 + 1 = 13 in class 1. Cell 13 of class 0 stays empty because 数学 is not the
// teacher's own. A single undo brings both classes back.
TEST_F(TeacherWeeks, AllWeeksExchangeMovesTheTeachersOwnLessons) {
  Drag(grid->KBLabel[0], CentreOf(grid->KBLabel[6]));
  EXPECT_EQ(at(0, 12), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 0), QString());
  EXPECT_EQ(at(0, 1), QStringLiteral("数学"));
  EXPECT_EQ(at(0, 13), QString());
  EXPECT_EQ(at(1, 13), QStringLiteral("语文"));
  EXPECT_EQ(at(1, 1), QString());
  ChangeRecord().MovePre(0);
  EXPECT_EQ(at(0, 0), QStringLiteral("语文"));
  EXPECT_EQ(at(1, 1), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 12), QString());
  EXPECT_EQ(at(1, 13), QString());
}

TEST_F(GridTest, TilesNameTheTeacherInAClassViewAndTheClassInATeacherView) {
  Show(QStringLiteral("Sba初一级1班"));
  for (const ykKBLable* t : std::as_const(grid->KmLabel)) EXPECT_EQ(t->FatherBox(), 2);
  grid->SetczStr(QStringLiteral("Ste张老师"));
  // 张老师 teaches one subject in each of two classes, hence two tiles. The size is asserted before
  // the tiles are indexed below.
  ASSERT_EQ(grid->KmList.size(), 2);
  for (const ykKBLable* t : std::as_const(grid->KmLabel)) EXPECT_EQ(t->FatherBox(), 3);
  EXPECT_EQ(grid->KmLabel[0]->BjName(), QStringLiteral("初一级1班"));
  EXPECT_EQ(grid->KmLabel[1]->BjName(), QStringLiteral("初一级2班"));
}

// A single week is picked while the cycle has two, then the cycle shrinks to one. The next
// PrintGrid must drop the pick, in the grid and in every cell label, where -1 stands for all
// weeks.
TEST_F(GridTest, ShorterCycleShowsAllWeeksAgainInEveryCell) {
  MakeSchool(2);
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(0, 1, QStringLiteral("语文"));
  Show(QStringLiteral("Sba初一级1班"));
  grid->ComZou_Click(1);
  SetWeeksPerCycle(1);
  PutLesson(0, 0, QStringLiteral("语文"));
  grid->PrintGrid(true);
  EXPECT_EQ(grid->ShowZou(), -1);
  for (const ykKBLable* c : std::as_const(grid->KBLabel)) EXPECT_EQ(c->Zou(), -1);
  EXPECT_EQ(grid->KBLabel[0]->KmName(), QStringLiteral("语文"));
  // With one week left the cell index equals the slot, so the lesson lands in cell 6. The drag
  // shows that editing works again after the change.
  Drag(grid->KBLabel[0], CentreOf(grid->KBLabel[6]));
  EXPECT_EQ(at(0, 6), QStringLiteral("语文"));
}

TEST_F(GridTest, DragHintJudgesTheDraggedLessonWhereItWouldLand) {
  PutLesson(0, 1, QStringLiteral("语文"));
  Show(QStringLiteral("Sba初一级1班"));
  QList<QList<qint16>> moves;
  // Each report is kept as class, target slot, week and subject. A subject of -1 means that a cell
  // is being dragged, not a tile.
  grid->KBmove = [&](qint16 b, qint16 njs, qint16 z, qint16 km) { moves.append({b, njs, z, km}); };
  Drag(grid->KBLabel[1], CentreOf(grid->KBLabel[13]));
  ASSERT_GE(moves.size(), 1);
  // The last move over slot 13, with the pressed slot as the one moved.
  EXPECT_EQ(moves.last(), (QList<qint16>{0, 13, -1, -1}));
  EXPECT_EQ(at(0, 13), QStringLiteral("语文"));

  // A refused drop reports its target again, so the reason stays.
  M.Classes[0].科目[0].特殊[2] = 1;  // 语文 forbidden at slot 2
  // The ban was written straight into the school, so the cells are refreshed before the next drag.
  grid->RefreshAllCells();
  moves.clear();
  Drag(grid->KBLabel[13], CentreOf(grid->KBLabel[2]));
  EXPECT_EQ(at(0, 13), QStringLiteral("语文"));
  ASSERT_FALSE(moves.isEmpty());
  EXPECT_EQ(moves.last(), (QList<qint16>{0, 2, -1, -1}));
  // The refused drop leaves the pressed slot selected; the hint is about moving slot 13 to slot 2.
  EXPECT_EQ(M.SelectedSlot, 13);

  // A tile dragged is judged as the subject placed where it would land.
  moves.clear();
  // The fourth value is now 1, the index of the tile's subject, and the target slot is reported as
  // for a cell.
  Drag(grid->KmLabel[1], CentreOf(grid->KBLabel[2]));
  ASSERT_FALSE(moves.isEmpty());
  EXPECT_EQ(moves.last(), (QList<qint16>{0, 2, -1, 1}));
}

TEST_F(GridTest, TileCountsFollowEveryChange) {
  // One lesson is all 语文 needs, so a single placement turns its tile grey and clearing it turns
  // the colour back to 0.
  M.Classes[0].科目[0].TypeSettings[0].课时 = 1;
  PutLesson(0, 0, QStringLiteral("语文"));
  Show(QStringLiteral("Sba初一级1班"));
  EXPECT_EQ(grid->KmLabel[0]->Color2(), 0xCCCCCCu);  // all placed
  grid->PrepareCellMenu(0, 0, 0);
  grid->Menu_R_Clear->trigger();
  EXPECT_EQ(grid->KmLabel[0]->Color2(), 0u);
  // Undo and redo change only the school here; ReWrite is called after each so that the tile
  // colours follow. The menu action above needs no such call.
  ChangeRecord().MovePre(0);
  grid->ReWrite();
  EXPECT_EQ(grid->KmLabel[0]->Color2(), 0xCCCCCCu);
  ChangeRecord().MoveNext(0);
  grid->ReWrite();
  EXPECT_EQ(grid->KmLabel[0]->Color2(), 0u);
}

// While a run is on, each attempt to edit gives one message and changes nothing, and nothing
// enters the undo log.
TEST_F(GridTest, EditsWaitWhileARunWorks) {
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(0, 6, QStringLiteral("数学"));
  Show(QStringLiteral("Sba初一级1班"));
  const QString sentence = QStringLiteral("Ok|正在排课，请等排课结束后再操作。");
  {
    // The run lasts as long as this guard, so the inner braces set its end.
    SchedulingRunGuard run;
    Drag(grid->KBLabel[0], CentreOf(grid->KBLabel[6]));
    EXPECT_EQ(fe.Messages(), QStringList{sentence});
    Drag(grid->KmLabel[1], CentreOf(grid->KBLabel[3]));
    grid->PrepareCellMenu(0, 0, 0);
    grid->Menu_R_Clear->trigger();
    grid->Menu_R_Lock->trigger();
    // Four refusals in all: cell drag, tile drag, clear and lock. Preparing the menu adds no
    // message.
    EXPECT_EQ(fe.Messages(), QStringList(4, sentence));
    // Redrawing goes on.
    grid->ReWrite();
    EXPECT_EQ(grid->KBLabel[0]->KmName(), QStringLiteral("语文"));
    EXPECT_EQ(grid->KBLabel[6]->KmName(), QStringLiteral("数学"));
  }
  EXPECT_EQ(at(0, 0), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 6), QStringLiteral("数学"));
  EXPECT_EQ(at(0, 3), QString());
  EXPECT_EQ(M.Classes[0].课表[0].锁定, 0);
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

}  // namespace
}  // namespace zu::test
