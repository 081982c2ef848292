// Drag and drop on the grid, its undo steps and the placement colouring.
#include <QTest>

#include "GridFixture.h"
#include "mainwindow/CellHint.h"
#include "mainwindow/PaneHost.h"
#include "model/ChangeRecord.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "support/TinySchool.h"
#include "widgets/ykKBLable.h"
#include "widgets/ykLabel.h"

namespace zu::test {
namespace {

constexpr ykKBGrid::Bgr kGreen = 0x66FF66, kPink = 0xC0C0FF, kWhite = 0xFFFFFF;

TEST_F(GridTest, ExchangeByDragIsOneUndoStep) {
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(0, 6, QStringLiteral("数学"));
  Show(QStringLiteral("Sba初一级1班"));
  QList<QList<qint16>> moves;
  grid->KBmove = [&](qint16 b, qint16 njs, qint16 z, qint16 km) { moves.append({b, njs, z, km}); };
  Drag(grid->KBLabel[0], CentreOf(grid->KBLabel[6]));
  // While dragging, the moves report the cell the lesson would land on.
  ASSERT_FALSE(moves.isEmpty());
  EXPECT_EQ(moves.last(), (QList<qint16>{0, 6, -1, -1}));
  EXPECT_EQ(at(0, 0), QStringLiteral("数学"));
  EXPECT_EQ(at(0, 6), QStringLiteral("语文"));
  EXPECT_EQ(M.Teachers[0].课表[6], 0);
  EXPECT_EQ(M.Teachers[0].课表[0], -1);
  EXPECT_EQ(grid->SelJs, 6);
  EXPECT_EQ(grid->KBLabel[6]->KmName(), QStringLiteral("语文"));
  EXPECT_FALSE(grid->KBLabMov->isVisible());
  ChangeRecord().MovePre(0);
  EXPECT_EQ(at(0, 0), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 6), QStringLiteral("数学"));
}

// The main window as far as its status bar goes.
class StatusHost : public PaneHost {
 public:
  void CleaScr() override {}
  void Menu_R_KB_Click() override {}
  void reWriteKB() override {}
  void SwitchFace(qint16) override {}
  void TreeView1Select(const QString&, const QString&) override {}
  void TreeViewSelectChange(const QString&) override {}
  void SetStatusHint(const QString& text) override { status = text; }
  QString SelectedKey() const override { return QString(); }
  void RefreshCaption() override {}
  QString status;
};

TEST_F(GridTest, ExchangeThroughAThirdCellSaysWhatMoved) {
  // 李老师 teaches 2班 in slot 0, where 1班's 数学 is dropped.
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(0, 1, QStringLiteral("数学"));
  PutLesson(1, 0, QStringLiteral("数学"));
  Show(QStringLiteral("Sba初一级1班"));
  StatusHost host;
  grid->SetHost(&host);
  grid->KBmove = [&host](qint16 b, qint16 njs, qint16 z, qint16 km) {
    host.SetStatusHint(CellHintText(b, njs, z, km));
  };
  ChangeRecord().OpenRec();
  Drag(grid->KBLabel[1], CentreOf(grid->KBLabel[0]));
  ASSERT_EQ(at(0, 0), QStringLiteral("数学"));
  ASSERT_NE(at(1, 0), QStringLiteral("数学"));
  EXPECT_FALSE(host.status.startsWith(QStringLiteral("不能换课"))) << host.status.toStdString();
  EXPECT_TRUE(host.status.contains(QStringLiteral("初一级2班"))) << host.status.toStdString();
  EXPECT_TRUE(host.status.contains(QStringLiteral("初一级1班"))) << host.status.toStdString();
  grid->SetHost(nullptr);
}

TEST_F(GridTest, OneWeekExchangeGoesThroughTheExchangeTest) {
  MakeSchool(2);
  PutLesson(0, 0, QStringLiteral("语文"));   // slot 0, week 1
  PutLesson(0, 12, QStringLiteral("数学"));  // slot 6, week 1
  PutLesson(1, 2, QStringLiteral("数学"));   // 李老师 busy at slot 1, week 1
  Show(QStringLiteral("Sba初一级1班"));
  grid->ComZou_Click(0);
  // 数学 to slot 1 would take 李老师's lesson in class 2: refused, nothing moves.
  PutLesson(0, 2, QStringLiteral("语文"));
  M.Teachers[0].课表[0] = -1;
  M.Classes[0].课表[0].课程.clear();
  M.Classes[0].课表[0].教师.clear();
  grid->RefreshAllCells();
  Drag(grid->KBLabel[1], CentreOf(grid->KBLabel[6]));
  EXPECT_EQ(at(0, 2), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 12), QStringLiteral("数学"));
  EXPECT_EQ(at(1, 2), QStringLiteral("数学"));
  EXPECT_EQ(ChangeRecord().Count(), 0);

  // An allowed one exchanges week 1 only, as one undo step.
  PutLesson(0, 16, QStringLiteral("语文"));  // slot 8, week 1
  grid->RefreshAllCells();
  Drag(grid->KBLabel[8], CentreOf(grid->KBLabel[6]));
  EXPECT_EQ(at(0, 12), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 16), QStringLiteral("数学"));
  EXPECT_EQ(at(0, 13), QString());
  ChangeRecord().MovePre(0);
  EXPECT_EQ(at(0, 12), QStringLiteral("数学"));
  EXPECT_EQ(at(0, 16), QStringLiteral("语文"));
}

TEST_F(GridTest, DropOffTheCellsClearsEachFreeWeekAsItsOwnStep) {
  MakeSchool(2);
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(0, 1, QStringLiteral("语文"));
  PutLesson(0, 2, QStringLiteral("数学"));
  PutLesson(0, 3, QStringLiteral("数学"));
  M.Classes[0].课表[3].锁定 = -1;  // week 2 of slot 1 locked
  Show(QStringLiteral("Sba初一级1班"));
  // Into the gap between the cells of slots 0 and 1.
  const QPoint gap((grid->KBLabel[0]->geometry().right() + grid->KBLabel[1]->geometry().left()) / 2,
                   CentreOf(grid->KBLabel[0]).y());
  Drag(grid->KBLabel[0], gap);
  EXPECT_EQ(at(0, 0), QString());
  EXPECT_EQ(at(0, 1), QString());
  // Onto a header: the locked week stays.
  Drag(grid->KBLabel[1], CentreOf(grid->TSLabel[3]));
  EXPECT_EQ(at(0, 2), QString());
  EXPECT_EQ(at(0, 3), QStringLiteral("数学"));
  // Undo the slot-1 clear, then the two week copies of slot 0 one by one.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(at(0, 2), QStringLiteral("数学"));
  ChangeRecord().MovePre(0);
  EXPECT_EQ(at(0, 1), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 0), QString());
}

TEST_F(GridTest, PressWithoutMovingChangesNothing) {
  PutLesson(0, 0, QStringLiteral("语文"));
  Show(QStringLiteral("Sba初一级1班"));
  Click(grid->KBLabel[0]);
  EXPECT_EQ(at(0, 0), QStringLiteral("语文"));
  EXPECT_EQ(M.SelectedSlot, 0);
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(GridTest, TileDropIsTestedAsItsColouringWas) {
  MakeSchool(2);
  PutLesson(1, 4, QStringLiteral("语文"));  // 张老师 in class 2, slot 2 week 1
  Show(QStringLiteral("Sba初一级1班"));
  // All weeks: the weeks disagree at slot 2, refused.
  Drag(grid->KmLabel[0], CentreOf(grid->KBLabel[2]));
  EXPECT_EQ(at(0, 4), QString());
  EXPECT_EQ(at(0, 5), QString());
  // Week 2 shown: the week-2 test allows it, and the colouring said so.
  grid->ComZou_Click(1);
  QTest::mousePress(grid->KmLabel[0], Qt::LeftButton, {}, grid->KmLabel[0]->rect().center());
  EXPECT_EQ(grid->KBLabel[2]->ColorTo(), kPink);
  QTest::mouseRelease(grid->KmLabel[0], Qt::LeftButton, {}, grid->KmLabel[0]->rect().center());
  Drag(grid->KmLabel[0], CentreOf(grid->KBLabel[2]));
  EXPECT_EQ(at(0, 4), QString());
  EXPECT_EQ(at(0, 5), QStringLiteral("语文"));
  EXPECT_EQ(grid->SelJs, 2);
  // Week 1 shown: the colouring refuses and so does the drop.
  grid->ComZou_Click(0);
  grid->kmID = 0;
  grid->SelJs = -1;
  grid->MarkPlaces();
  EXPECT_EQ(grid->KBLabel[2]->ColorTo(), kWhite);
  Drag(grid->KmLabel[0], CentreOf(grid->KBLabel[2]));
  EXPECT_EQ(at(0, 4), QString());
}

TEST_F(GridTest, ColouringOfACellTheBusyTeacherRefuses) {
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(1, 7, QStringLiteral("语文"));  // 张老师 busy at slot 7
  Show(QStringLiteral("Sba初一级1班"));
  qint16 partner = -99, mode = -1, level = -1;
  ASSERT_EQ(CanPlaceLesson(0, 7, 0, partner, mode, level), 77);
  QTest::mousePress(grid->KmLabel[0], Qt::LeftButton, {}, grid->KmLabel[0]->rect().center());
  EXPECT_EQ(grid->KBLabel[7]->ColorTo(), kWhite);
  EXPECT_EQ(grid->KBLabel[8]->ColorTo(), kPink);
  EXPECT_EQ(grid->KBLabel[0]->ColorTo(), kGreen);  // holds the tile's subject
  EXPECT_EQ(grid->KmLabel[0]->ColorTo(), kGreen);
  QTest::mouseRelease(grid->KmLabel[0], Qt::LeftButton, {}, grid->KmLabel[0]->rect().center());
  // Pressing the lesson: the busy slot is no exchange either.
  Click(grid->KBLabel[0]);
  EXPECT_EQ(grid->KBLabel[0]->ColorTo(), kGreen);
  EXPECT_EQ(grid->KBLabel[7]->ColorTo(), kWhite);
  EXPECT_EQ(grid->KBLabel[9]->ColorTo(), kPink);
  // The subject's forbidden slot is greyed while it is pressed.
  M.Classes[0].科目[0].特殊[9] = 1;
  grid->MarkPlaces();
  EXPECT_EQ(grid->KBLabel[9]->JinZhi(), 1);
  EXPECT_EQ(grid->KBLabel[10]->JinZhi(), 0);
}

TEST_F(GridTest, TeacherViewLendsFreeSlotsToThePressedClass) {
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(0, 1, QStringLiteral("数学"));
  Show(QStringLiteral("Ste张老师"));
  Click(grid->KBLabel[0]);
  EXPECT_EQ(grid->SelBan, 0);
  EXPECT_EQ(grid->KBLabel[1]->DispStat(), 1);
  EXPECT_EQ(grid->KBLabel[1]->KmName(), QStringLiteral("数学"));
  // The borrowed cell exchanges with the teacher's lesson.
  Drag(grid->KBLabel[0], CentreOf(grid->KBLabel[1]));
  EXPECT_EQ(at(0, 1), QStringLiteral("语文"));
  EXPECT_EQ(at(0, 0), QStringLiteral("数学"));
}

TEST_F(GridTest, DoubleClickJumpsToTheTeacherAndBack) {
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(0, 1, QStringLiteral("语文"));
  Show(QStringLiteral("Sba初一级1班"));
  Drag(grid->KBLabel[1], CentreOf(grid->KBLabel[5]));
  ASSERT_GT(ChangeRecord().Count(), 0);
  QTest::mouseDClick(grid->KBLabel[0], Qt::LeftButton, {}, grid->KBLabel[0]->rect().center());
  EXPECT_EQ(grid->czStr(), QStringLiteral("Ste张老师"));
  EXPECT_EQ(ChangeRecord().Count(), 0);
  QTest::mouseDClick(grid->KBLabel[0], Qt::LeftButton, {}, grid->KBLabel[0]->rect().center());
  EXPECT_EQ(grid->czStr(), QStringLiteral("Sba初一级1班"));
  // An empty cell finds no teacher; a pinned tile stops the jump.
  QTest::mouseDClick(grid->KBLabel[3], Qt::LeftButton, {}, grid->KBLabel[3]->rect().center());
  EXPECT_EQ(grid->czStr(), QStringLiteral("Sba初一级1班"));
  grid->kmID = 0;
  grid->Menu_K_Lock_Click();
  QTest::mouseDClick(grid->KBLabel[0], Qt::LeftButton, {}, grid->KBLabel[0]->rect().center());
  EXPECT_EQ(grid->czStr(), QStringLiteral("Sba初一级1班"));
}

}  // namespace
}  // namespace zu::test
