// Layout, sources, buttons and the information box of the grid view.
#include <QPushButton>
#include <QTest>

#include "GridFixture.h"
#include "grids/GridLayout.h"
#include "grids/GridTexts.h"
#include "model/ChangeRecord.h"
#include "model/School.h"
#include "operations/WeekShape.h"
#include "support/TinySchool.h"
#include "widgets/ykKBLable.h"
#include "widgets/ykLabel.h"

namespace zu::test {
namespace {

// The expected numbers hang together: GridTop to GridBottom is 4770, which the header row and
// eight periods share as nine rows of 530. Across, 8740 less twice 1286 leaves the 6168 that the
// five days divide.
TEST(GridLayoutNumbers, NineThousandBySixThousandFiveDaysEightPeriods) {
  const GridLayout g = ComputeGridLayout(9000, 6000, 5, 8, 275);
  EXPECT_EQ(g.ButH, 275);
  EXPECT_EQ(g.VScrollW, 245);
  EXPECT_EQ(g.BarTop, 5725);
  EXPECT_EQ(g.GridRight, 8740);
  EXPECT_EQ(g.InfoH, 600);
  EXPECT_EQ(g.GridLeft, 1286);  // 9000 / 7 = 1285.71
  EXPECT_EQ(g.GridTop, 305);
  EXPECT_EQ(g.GridBottom, 5075);
  EXPECT_EQ(g.HeadH, 530);
  EXPECT_EQ(g.HeadW, 1286);
  EXPECT_EQ(g.CellW, 1234);  // 6168 / 5 = 1233.6
  EXPECT_EQ(g.CellH, 530);
  EXPECT_EQ(g.JsLeft, 1686);
}

TEST_F(GridTest, CellsHeadersAndTilesTakeTheLayout) {
  Show(QStringLiteral("Sba初一级1班"));
  // Cells are numbered period by period, index = period * days + day, so day 1 of period 2 is cell
  // 11 of the 40.
  ASSERT_EQ(grid->KBLabel.size(), 40);
  // Cell (day 1, period 2): L + CellW + 15, T + 2 CellH + 15, less 30 each way.
  EXPECT_EQ(grid->TwipsRect(grid->KBLabel[2 * 5 + 1]),
            QRect(2572 + 1234 + 15, 835 + 1060 + 15, 1204, 500));
  // The cell area starts at 2572, which is GridLeft plus HeadW (twice 1286), and at 835, which is
  // GridTop plus HeadH (305 + 530).
  EXPECT_EQ(grid->TwipsRect(grid->TSLabel[0]), QRect(2572 + 30, 305 + 30, 1234 - 60, 530 - 60));
  EXPECT_EQ(grid->TwipsRect(grid->JSLabel[1]),
            QRect(1686 + 30, 835 + 530 + 30, 2572 - 1686 - 31, 470));
  // Tiles are stacked 500 twips apart from GridTop, so the second one starts 500 lower than the
  // first.
  EXPECT_EQ(grid->TwipsRect(grid->KmLabel[1]), QRect(30, 305 + 500 + 30, 1286 - 75, 500));
  // Pixels at 15 twips each.
  EXPECT_EQ(grid->KBLabel[0]->geometry(), QRect(172, 57, 80, 33));
  // The buttons are placed from the right edge in steps of 855: ComSelKS is one step in, ComSet
  // seven.
  EXPECT_EQ(grid->TwipsRect(grid->ComSelKS).left(), 9000 - 855);
  EXPECT_EQ(grid->TwipsRect(grid->ComSet).left(), 9000 - 7 * 855);
  EXPECT_EQ(grid->TwipsRect(grid->ComPrint).top(), 5725);
  // Day 0 is 星期日, so index 2 is 星期二.
  EXPECT_EQ(grid->TSLabel[2]->Caption(), QStringLiteral("星期二"));
  EXPECT_EQ(grid->JSLabel[7]->Caption(), QStringLiteral("第8节"));
}

TEST_F(GridTest, ClassAndTeacherKeysShowTheirSources) {
  // The lesson in class 1 makes 张老师 busy at slot 3, which is what JsBan reports further down.
  PutLesson(1, 3, QStringLiteral("语文"));
  Show(QStringLiteral("Sba初一级1班"));
  EXPECT_EQ(grid->Ban(), 0);
  EXPECT_EQ(grid->Tea(), -1);
  // The button carries the counterpart of the view: 教师 while a class is shown, 班级 while a teacher
  // is.
  EXPECT_EQ(grid->ComTea->text(), QStringLiteral("教师"));
  ASSERT_EQ(grid->KmList.size(), 2);
  EXPECT_EQ(grid->KmLabel[1]->KmName(), QStringLiteral("数学"));
  EXPECT_EQ(grid->KBLabel[0]->FatherBox(), 0);
  EXPECT_EQ(grid->SelJs, 0);
  EXPECT_EQ(grid->kmID, -1);
  EXPECT_FALSE(grid->KBLabMov->isVisible());

  // Both key forms lead to the same teacher view.
  for (const QString& key : {QStringLiteral("Ste张老师"), QStringLiteral("BTE_b1_张老师")}) {
    grid->SetczStr(key);
    EXPECT_EQ(grid->Ban(), -1) << key.toStdString();
    EXPECT_EQ(grid->Tea(), 0) << key.toStdString();
    EXPECT_EQ(grid->ComTea->text(), QStringLiteral("班级"));
    // Every class course of the teacher, classes and subjects in order.
    ASSERT_EQ(grid->KmList.size(), 2);
    EXPECT_EQ(grid->KmList[1].Ban, 1);
    EXPECT_EQ(grid->JsBan[3], 1);
    EXPECT_EQ(grid->JsBan[4], -1);
  }
  // A teacher without a course still gets one entry in KmList, with Ban -1 because no class
  // belongs to it.
  const qint16 lone = AddTinyTeacher(QStringLiteral("王老师"));
  grid->SetczStr(QStringLiteral("Ste王老师"));
  EXPECT_EQ(grid->Tea(), lone);
  ASSERT_EQ(grid->KmList.size(), 1);
  EXPECT_EQ(grid->KmList[0].Ban, -1);
}

TEST_F(GridTest, ControlsFollowTheWeekShapeAndElementZeroStays) {
  Show(QStringLiteral("Sba初一级1班"));
  ykKBLable* first = grid->KBLabel[0];
  ykKBLable* kept = grid->KBLabel[39];
  // This local hides the helper function at() for the rest of the test.
  qint16 at = 4;
  InsertDay(at);
  grid->PrintGrid(true);
  EXPECT_EQ(grid->KBLabel.size(), 48);
  // Comparing pointers shows that growing from 40 to 48 cells keeps the existing controls and adds
  // new ones behind them.
  EXPECT_EQ(grid->KBLabel[39], kept);
  qint16 last = 5;
  // After the insertion there are six days, 0 to 5, so 5 is the last.
  DeleteDay(last);
  grid->PrintGrid(true);
  EXPECT_EQ(grid->KBLabel.size(), 40);
  EXPECT_EQ(grid->KBLabel[0], first);
  // One week: one week button; two: two.
  EXPECT_EQ(grid->ComZou.size(), 1);
  EXPECT_EQ(grid->ComZou[0]->text(), QStringLiteral("1周"));
  SetWeeksPerCycle(2);
  grid->PrintGrid(true);
  ASSERT_EQ(grid->ComZou.size(), 2);
  EXPECT_EQ(grid->ComZou[1]->text(), QStringLiteral("2周"));
  EXPECT_EQ(grid->TwipsRect(grid->ComZou[1]).left(), 3360 + 2 * 855);
  // The ts property lasts only until the rebuild.
  grid->Setts(3);
  EXPECT_EQ(grid->ts(), 5);
}

TEST_F(GridTest, ButtonsMarkTheirStateYellow) {
  // Two weeks are needed for a second week button, and the school has to be in place before Show
  // builds the grid.
  MakeSchool(2);
  Show(QStringLiteral("Sba初一级1班"));
  // The bytes run blue, green, red, so 0xFFFF is full green and full red, the yellow of the test's
  // name.
  constexpr ykKBGrid::Bgr lit = 0xFFFF, face = 0x8000000F;
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComAllZou), lit);
  // The week buttons and ComAllZou exclude each other: lighting one puts the other back to the
  // face colour.
  Click(grid->ComZou[1]);
  EXPECT_EQ(grid->ShowZou(), 1);
  EXPECT_EQ(grid->KBLabel[5]->Zou(), 1);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComZou[1]), lit);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComAllZou), face);
  Click(grid->ComAllZou);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComZou[1]), face);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComAllZou), lit);

  // The field is written behind the grid's back, so the colours have to be refreshed by hand. This
  // button is lit while the setting is off (0), not while it is on (-1).
  M.EnforceWeeklyCounts = -1;
  grid->SetButtonColors();
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComSelKS), face);
  Click(grid->ComSelKS);
  EXPECT_EQ(M.EnforceWeeklyCounts, 0);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComSelKS), lit);
  Click(grid->ComSelKS);
  EXPECT_EQ(M.EnforceWeeklyCounts, -1);

  Click(grid->ComLock);
  EXPECT_EQ(M.Classes[0].锁定, -1);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComLock), lit);
  Click(grid->ComLock);
  EXPECT_EQ(M.Classes[0].锁定, 0);

  Click(grid->ComRoom);
  EXPECT_EQ(grid->DispMode, 3);
  EXPECT_EQ(grid->KBLabel[0]->DispType(), 3);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComRoom), lit);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComAll), face);
  // ComTea is clicked in the teacher view here, where it sets display mode 5.
  grid->SetczStr(QStringLiteral("Ste张老师"));
  Click(grid->ComTea);
  EXPECT_EQ(grid->DispMode, 5);
  EXPECT_EQ(ykKBGrid::BackColor(grid->ComTea), lit);
}

TEST_F(GridTest, BatchCommandNamesTheClassAndTheFirstCellsSubject) {
  // The subject field of the class command comes from cell 0; the teacher command below leaves
  // that field empty although 李老师 has this very lesson.
  PutLesson(0, 0, QStringLiteral("数学"));
  Show(QStringLiteral("Sba初一级1班"));
  EXPECT_EQ(grid->BatchCommand(), QStringLiteral("班级|初一级|1班|||||数学|"));
  grid->SetczStr(QStringLiteral("Ste李老师"));
  EXPECT_EQ(grid->BatchCommand(), QStringLiteral("教师|李老师||||||||"));
}

TEST_F(GridTest, SlotInformationTexts) {
  MakeSchool(2);
  // With two weeks a class cell is slot * 2 + week, so 2 * 3 is slot 3 in week 1 and 2 * 3 + 1 the
  // same slot in week 2.
  PutLesson(0, 2 * 3, QStringLiteral("语文"));  // slot 3, week 1
  M.Classes[0].课表[2 * 3].教室 = QStringLiteral("101");
  M.Classes[0].课表[2 * 4].预设.clear();  // slot 4 closed in week 1
  M.Classes[0].默认预设课表 = -1;
  const QString both = SlotInfoText(0, -1, 3, 1);
  EXPECT_EQ(both, QStringLiteral("第1周[自动 正课]: 初一级1班 语文 张老师 101  "
                                 "第2周[自动 正课]: 初一级1班     "));
  EXPECT_TRUE(SlotInfoText(0, -1, 4, -1).startsWith(QStringLiteral("第1周[禁止排课]: 初一级1班")));
  // The teacher, free in week 2 there and everywhere at slot 5.
  EXPECT_EQ(SlotInfoText(-1, 0, 3, -1),
            QStringLiteral("第1周[自动 正课]: 初一级1班 语文 张老师 101  "));
  EXPECT_EQ(SlotInfoText(-1, 0, 5, -1), QString());
  // The 10 hours are the fixture's 5 per week times two weeks; one lesson has been placed.
  EXPECT_EQ(TileInfoText(0, 0, QStringLiteral("语文")),
            QStringLiteral("初一级1班 语文 全部课时数：[正课]10 实际已排：[正课]1 "));

  // The box is redrawn only when the text changes.
  Show(QStringLiteral("Sba初一级1班"));
  // Moving over a control is enough to fill the box; no button is pressed.
  QTest::mouseMove(grid->KBLabel[3], grid->KBLabel[3]->rect().center());
  EXPECT_EQ(grid->LastInfo, both);
  QTest::mouseMove(grid->KmLabel[0], grid->KmLabel[0]->rect().center());
  EXPECT_TRUE(grid->LastInfo.contains(QStringLiteral("全部课时数")));
}

TEST(GridClipboard, TwoDaysTwoPeriods) {
  // A tab follows the row caption and each cell, the last one too, and lines end in CR LF. The
  // heading line starts with a tab because the corner is empty.
  EXPECT_EQ(TimetableClipboardText({QStringLiteral("星期一"), QStringLiteral("星期二")},
                                   {QStringLiteral("第1节"), QStringLiteral("第2节")},
                                   {{QStringLiteral("张老师,语文,"), QString()},
                                    {QString(), QStringLiteral("李老师,数学,101")}}),
            QStringLiteral("\t星期一\t星期二\t\r\n"
                           "第1节\t张老师,语文,\t\t\r\n"
                           "第2节\t\t李老师,数学,101\t\r\n"));
}

}  // namespace
}  // namespace zu::test
