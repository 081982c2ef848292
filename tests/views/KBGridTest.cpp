// The classic grid: its layout, drag and drop with undo, the lock and period
// commands and a class key that names no class.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "mainwindow/Pickers.h"
#include "mainwindow/PrintJob.h"
#include "mainwindow/RecordingJob.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/RunState.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"
#include "views/KBGrid.h"
#include "widgets/JBLabel.h"

namespace zu {
namespace {

using test::AddTinyClass;
using test::AddTinySubject;
using test::PutLesson;

// Runs KBGrid on a small school built afresh in each test, calling its mouse and command handlers
// directly and then comparing the labels with the model. A test sets Tea, Ban, DispLR and DispZou
// as public fields and calls ReWrite, which draws the grid from them; Tea -1 means a class view.
// Edits change the global model M and record undo steps, while questions and refusals go to the
// fake front end, which supplies the answers and keeps the messages. Pickers, print jobs and
// linked windows are global hooks that the tests using them fill and reset.
class KBGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    InstallLessonOperations();
  }
  // The global front end would otherwise point into a fixture that is destroyed right after this.
  void TearDown() override { SetFrontend(nullptr); }
  // `days` × `periods` × `weeks`, class 一年级一班 with 语文/张三, 数学/李四
  // and 音乐/王五, nine lessons each.
  void school(int days, int periods, int weeks) {
    test::ResetSchool(days, periods, weeks);
    ban = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
    // The order matters: these become subjects 0, 1 and 2, the numbers that the course list labels
    // and the picker results use.
    AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 9);
    AddTinySubject(ban, QStringLiteral("数学"), QStringLiteral("李四"), 9);
    AddTinySubject(ban, QStringLiteral("音乐"), QStringLiteral("王五"), 9);
  }
  void showClass(KBGrid& g) {
    // Ban counts only while Tea is -1, and both must be set before ReWrite draws.
    g.Tea = -1;
    g.Ban = ban;
    g.resize(800, 500);
    g.ReWrite();
  }
  // Sizes and positions are in twips, 15 to a pixel. An expected value such as 1600 is no multiple
  // of 15, so what comes back is the position as it was set, not one worked out from whole pixels.
  static QRect tw(const QWidget* w) { return KBGrid::Twips(w); }
  // Drags label n by (dx, dy) twips and drops it.
  static void drag(KBGrid& g, int n, int dx, int dy) {
    // The arguments are label, mouse button (1 left, 2 right), shift state and a point inside the
    // label, so only the distance from the starting point 100, 100 counts.
    g.LabKB_MouseDown(n, 1, 0, 100, 100);
    g.LabKB_MouseMove(n, 1, 0, 100 + dx, 100 + dy);
    g.LabKB_MouseUp(n, 1, 0, 100 + dx, 100 + dy);
  }
  // Reads the model, not the label, so a check fails if only the display was changed.
  QString course(int cell) const { return M.Classes[ban].课表[cell].课程; }

  test::FakeFrontend ui;
  qint16 ban = 0;
};

TEST_F(KBGridTest, DefaultLayout) {
  school(5, 4, 1);
  KBGrid g;
  showClass(g);
  EXPECT_EQ(g.Label1->text(), QStringLiteral("一年级一班的课表"));
  EXPECT_EQ(g.Bh, 360);
  EXPECT_EQ(g.Bw, 800);
  // Cell (period 1, day 2): 40 right of its column line, 60 below its row line.
  EXPECT_EQ(tw(g.LabKB[0]).topLeft(), QPoint(1600, 1140));
  // Labels are numbered by cell, (period * days + day) * weeks + week, counted from 0; here 1 * 5
  // + 2 = 7.
  EXPECT_EQ(tw(g.LabKB[1 * 5 + 2]).topLeft(), QPoint(1560 + 2 * 800 + 40, 1080 + 360 + 60));
  EXPECT_EQ(tw(g.LabKB[7]).size(), QSize(735, 255));
  ASSERT_GE(g.LineL.size(), 8);
  for (int n = 3; n <= 7; ++n) {
    EXPECT_EQ(g.LineL[n].X1, 1560 + (n - 2) * 800) << n;
    EXPECT_EQ(g.LineL[n].Y1, 480);
    EXPECT_EQ(g.LineL[n].Y2, 1080 + 4 * 360);
  }
  EXPECT_EQ(g.LineL[0].Y2, 1080 + 4 * 360);
  for (int n = 2; n <= 5; ++n) {
    EXPECT_EQ(g.LineT[n].Y1, 1080 + (n - 1) * 360) << n;
    EXPECT_EQ(g.LineT[n].X2, 1560 + 5 * 800);
    // One half-day: inner lines start at the half-day column, the bottom one spans all.
    EXPECT_EQ(g.LineT[n].X1, n == 5 ? 240 : 600) << n;
  }
  EXPECT_EQ(g.LineT[0].X2, 1560 + 5 * 800);
  EXPECT_TRUE(g.Label3[1]->isHidden());
  EXPECT_EQ(tw(g.LabXQ[3]).x(), 1680 + 3 * 800);
  // Column 3 is Wednesday because the week starts with Sunday in column 0.
  EXPECT_EQ(g.LabXQ[3]->text(), QStringLiteral("星期三"));
  EXPECT_EQ(tw(g.LabJS[2]).y(), 1200 + 2 * 360);
  // Course list right of the grid, as high as the grid, holding three courses.
  const QRect p4 = tw(g.Picture4);
  // The list starts 100 to the right of the grid's edge at 5560, and its height of 2040 ends level
  // with the bottom line at 2520.
  EXPECT_EQ(p4.topLeft(), QPoint(1560 + 5 * 800 + 100, 480));
  EXPECT_EQ(p4.height(), 1080 + 4 * 360 - 480);
  EXPECT_FALSE(g.Picture4->isHidden());
  EXPECT_EQ(tw(g.LabKC[2]).topLeft(), QPoint(50, 2 * 285));
  EXPECT_EQ(tw(g.LabKC2[2]).topLeft(), QPoint(50 + 735 + 30, 2 * 285));
  // A class view adds 4815 to the width to make room for the course list; a teacher view, which
  // has no list, adds only 400.
  EXPECT_EQ(tw(g.Picture1).size(), QSize(1560 + 5 * 800 + 4815, 1080 + 4 * 360 + 400));
  // Week bar and marks of a new grid.
  QStringList bar;
  for (QPushButton* b : g.ComZou)
    if (!b->isHidden()) bar << b->text();
  EXPECT_EQ(bar,
            (QStringList{QStringLiteral("展开"), QStringLiteral("全部"), QStringLiteral("1周")}));
  // Colours are stored with blue in the high byte, so 0xFFFF is yellow, the mark of the chosen
  // button, and 0xFF is red.
  EXPECT_EQ(KBGrid::ButtonBack(g.ComZou[1]), 0xFFFFu);
  EXPECT_EQ(KBGrid::ButtonBack(g.Command2[0]), 0xFFFFu);
  EXPECT_EQ(g.Command3->text(), QStringLiteral("锁定"));
}

TEST_F(KBGridTest, TwoWeekExpandedLayoutAndHalfDays) {
  school(3, 4, 2);
  // Periods 2 and 3 become the second half-day, so the change falls between rows 1 and 2.
  M.Periods[2].类型 = 1;
  M.Periods[3].类型 = 1;
  KBGrid g;
  showClass(g);
  QStringList bar;
  for (QPushButton* b : g.ComZou)
    if (!b->isHidden()) bar << b->text();
  EXPECT_EQ(bar, (QStringList{QStringLiteral("展开"), QStringLiteral("全部"), QStringLiteral("1周"),
                              QStringLiteral("2周")}));
  g.ComZou_Click(0);
  EXPECT_EQ(g.DispZou, -1);
  EXPECT_EQ(KBGrid::ButtonBack(g.ComZou[0]), 0xFFFFu);
  // A button that is not chosen goes back to the system's button face colour.
  EXPECT_EQ(KBGrid::ButtonBack(g.ComZou[1]), 0x8000000Fu);
  // Two weeks side by side make a day 2 * 800 wide.
  EXPECT_EQ(g.LineL[4].X1 - g.LineL[3].X1, 1600);
  // Slot (period 1, day 2): week 2 sits 800 right of week 1.
  const int first = (1 * 3 + 2) * 2;
  EXPECT_EQ(tw(g.LabKB[first]).topLeft(), QPoint(1560 + 2 * 1600 + 40, 1080 + 360 + 60));
  EXPECT_EQ(tw(g.LabKB[first + 1]).x() - tw(g.LabKB[first]).x(), 800);
  EXPECT_FALSE(g.LabKB[first + 1]->isHidden());
  EXPECT_TRUE(g.Picture4->isHidden());
  // "下  午" in the row after the change of half-day; that line crosses the column.
  EXPECT_FALSE(g.Label3[1]->isHidden());
  EXPECT_EQ(tw(g.Label3[1]).y(), 1080 + 2 * 360 + 100);
  EXPECT_EQ(g.LineT[3].X1, 240);
  EXPECT_EQ(g.LineT[2].X1, 600);
  // Week 2 alone uses the second week's labels.
  g.ComZou_Click(3);
  EXPECT_EQ(g.DispZou, 2);
  EXPECT_FALSE(g.LabKB[first + 1]->isHidden());
  EXPECT_TRUE(g.LabKB[first]->isHidden());
  // The week 2 label moves to where week 1 would stand in a view with one week per day: 1560 +
  // 1600 + 40 = 3200.
  EXPECT_EQ(tw(g.LabKB[first + 1]).x(), 1560 + 2 * 800 + 40);
}

TEST_F(KBGridTest, TeacherModeCanvasAndCaptions) {
  school(3, 2, 1);
  KBGrid g;
  g.Tea = FindTeacher(QStringLiteral("张三"));
  g.Ban = -1;
  PutLesson(ban, 4, QStringLiteral("语文"));
  g.ReWrite();
  // With a teacher chosen, ReWrite replaces the class number -1 by 0; in a class view -1 is kept,
  // as KeyOfNoClassShowsNothingEditable checks.
  EXPECT_EQ(g.Ban, 0);
  EXPECT_EQ(g.Label1->text(), QStringLiteral("张三的课表"));
  EXPECT_TRUE(g.Picture4->isHidden());
  EXPECT_EQ(tw(g.Picture1).size(), QSize(1560 + 3 * 800 + 400, 1080 + 2 * 360 + 400));
  EXPECT_EQ(g.Command2[1]->text(), QStringLiteral("全部"));
  EXPECT_EQ(g.Command2[3]->text(), QStringLiteral("班级"));
  EXPECT_EQ(g.LabKB[4]->Caption(), QStringLiteral("语文"));
  EXPECT_EQ(g.LabKB[3]->Caption(), QString());
  // The kind and the name come first and the other fields stay empty while no lesson is selected.
  EXPECT_EQ(g.BatchCommand(), QStringLiteral("教师|张三||||||||"));
}

TEST_F(KBGridTest, DragExchangeAndItsUndo) {
  school(3, 2, 1);
  PutLesson(ban, 0, QStringLiteral("语文"));
  PutLesson(ban, 1, QStringLiteral("数学"));
  KBGrid g;
  showClass(g);
  QSignalSpy clicks(&g, &KBGrid::KBClick);
  // One day column is 800 twips wide, so label 0 lands exactly on label 1.
  drag(g, 0, 800, 0);  // onto the next day
  EXPECT_EQ(course(0), QStringLiteral("数学"));
  EXPECT_EQ(course(1), QStringLiteral("语文"));
  EXPECT_EQ(g.LabKB[1]->Caption(), QStringLiteral("语文"));
  EXPECT_TRUE(g.LabMove->isHidden());
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][1].value<qint16>(), 1);  // the target cell
  EXPECT_EQ(clicks[0][0].value<qint16>(), ban);
  // The exchange is one undo step.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(course(0), QStringLiteral("语文"));
  EXPECT_EQ(course(1), QStringLiteral("数学"));
  // A teacher's timetable holds the class number per cell. The undo has to restore it together
  // with the class timetable, or the two would disagree.
  EXPECT_EQ(M.Teachers[FindTeacher(QStringLiteral("张三"))].课表[0], ban);

  // Between labels nothing changes and the source cell is reported.
  drag(g, 0, 400, 0);
  EXPECT_EQ(course(0), QStringLiteral("语文"));
  EXPECT_EQ(clicks.last()[1].value<qint16>(), 0);
}

TEST_F(KBGridTest, DropOnTheCourseListRemovesAndCourseDropPlaces) {
  school(3, 2, 1);
  PutLesson(ban, 2, QStringLiteral("语文"));
  KBGrid g;
  showClass(g);
  // The distance from cell 2 to a point 100 inside the course list, both measured on the canvas.
  const int toList = tw(g.Picture4).x() + 100 - tw(g.LabKB[2]).x();
  drag(g, 2, toList, 0);
  EXPECT_EQ(course(2), QString());
  // A course dragged from the list onto cell 4.
  const QRect target = tw(g.LabKB[4]);
  const QRect entry = tw(g.LabKC[1]);
  // The entries lie inside Picture4, so its position is added to compare them with the grid labels
  // on the canvas.
  const QPoint from = entry.topLeft() + tw(g.Picture4).topLeft();
  g.LabKC_MouseDown(1, 1, 0, 10, 10);
  g.LabKC_MouseMove(1, 1, 0, 10 + target.x() - from.x(), 10 + target.y() - from.y());
  // The release point 0, 0 plays no part: the drop goes where the last move left the dragged
  // course.
  g.LabKC_MouseUp(1, 1, 0, 0, 0);
  EXPECT_EQ(course(4), QStringLiteral("数学"));
  // Nine lessons less the one just placed leaves eight.
  EXPECT_EQ(g.LabKC2[1]->text(), QStringLiteral("正课:8  李四"));
  ChangeRecord().MovePre(0);
  EXPECT_EQ(course(4), QString());
}

TEST_F(KBGridTest, ExpandedExchangeStaysWithinTheTwoWeekCopies) {
  school(3, 2, 2);
  // Slot 0 = cells 0, 1; slot 1 = cells 2, 3; slot 2 = cells 4, 5.
  PutLesson(ban, 1, QStringLiteral("语文"));
  PutLesson(ban, 3, QStringLiteral("数学"));
  PutLesson(ban, 2, QStringLiteral("音乐"));
  PutLesson(ban, 4, QStringLiteral("音乐"));
  KBGrid g;
  // Set before the first drawing, so that both week labels of a slot are laid out before the drag.
  g.DispZou = -1;
  showClass(g);
  // In the expanded view a day is 1600 wide, so this keeps to week 2 and goes one day on.
  drag(g, 1, 1600, 0);  // week 2 of slot 0 onto week 2 of slot 1
  EXPECT_EQ(course(1), QStringLiteral("数学"));
  EXPECT_EQ(course(3), QStringLiteral("语文"));
  // Cells 0, 2 and 4 are neighbours in number but not part of the exchange, so they must keep
  // their content.
  EXPECT_EQ(course(2), QStringLiteral("音乐"));
  EXPECT_EQ(course(4), QStringLiteral("音乐"));
  EXPECT_EQ(course(0), QString());
  // The last cell exchanged with the one before it stays inside the timetable.
  const int last = M.LastCell;
  PutLesson(ban, qint16(last), QStringLiteral("语文"));
  g.ReWrite();
  drag(g, last, -800, 0);
  EXPECT_EQ(course(last - 1), QStringLiteral("语文"));
  // The list still has 12 entries, so the exchange has not written past its end.
  EXPECT_EQ(M.Classes[ban].课表.size(), last + 1);
}

TEST_F(KBGridTest, LockFollowsRequirementCodes) {
  school(3, 2, 2);
  PutLesson(ban, 2, QStringLiteral("语文"));
  PutLesson(ban, 3, QStringLiteral("语文"));
  KBGrid g;
  showClass(g);
  QStringList shown;
  // The hook is handed the menu as it is about to be shown, which lets the test read its visible
  // entries.
  g.PopupMenuHook = [&](QMenu* m) {
    for (QAction* a : m->actions())
      if (a->isVisible() && !a->isSeparator()) shown << a->text();
  };
  // The right click also picks cell 2 as the one the menu commands work on.
  g.LabKB_MouseUp(2, 2, 0, 10, 10);
  EXPECT_EQ(shown,
            (QStringList{QStringLiteral("选课"), QStringLiteral("清空"), QStringLiteral("更换界面"),
                         QStringLiteral("锁定"), QStringLiteral("有课")}));
  EXPECT_FALSE(g.Menu_R_Lock->isChecked());
  g.Menu_R_Lock_Click();
  const ClassSubjectRecord& yw = M.Classes[ban].科目[0];
  // Flags use -1 for set and 0 for clear. One command in the merged view locks both week copies,
  // cells 2 and 3.
  EXPECT_EQ(M.Classes[ban].课表[2].锁定, -1);
  EXPECT_EQ(M.Classes[ban].课表[3].锁定, -1);
  // The lock is also kept in the subject's requirements: code 9 at slot 1, which is cell 2 divided
  // by 2 weeks. Unlocking must put it back to 0.
  EXPECT_EQ(yw.特殊[1], 9);
  EXPECT_TRUE(g.LabKB[2]->Lockkb());
  g.Menu_R_Lock_Click();
  EXPECT_EQ(M.Classes[ban].课表[2].锁定, 0);
  EXPECT_EQ(M.Classes[ban].课表[3].锁定, 0);
  EXPECT_EQ(yw.特殊[1], 0);
  EXPECT_FALSE(g.LabKB[2]->Lockkb());
}

TEST_F(KBGridTest, ClearAndHaveClassActOnBothWeeks) {
  school(3, 2, 2);
  PutLesson(ban, 2, QStringLiteral("语文"));
  PutLesson(ban, 3, QStringLiteral("数学"));
  // With -1 the class has presets of its own, so the command below can change them.
  M.Classes[ban].默认预设课表 = -1;
  KBGrid g;
  showClass(g);
  g.PopupMenuHook = [](QMenu*) {};
  g.LabKB_MouseUp(2, 2, 0, 10, 10);
  // The command is a toggle: the first call takes the courses and presets out of both weeks, the
  // second sets the presets back to 自动.
  g.Menu_R_HaveClass_Click();
  EXPECT_EQ(course(2), QString());
  EXPECT_EQ(course(3), QString());
  EXPECT_EQ(M.Classes[ban].课表[3].预设, QString());
  // A new right click brings the menu up to date with the cell, which now has nothing to lock or
  // clear.
  g.LabKB_MouseUp(2, 2, 0, 10, 10);
  EXPECT_FALSE(g.Menu_R_Lock->isEnabled());
  EXPECT_FALSE(g.Menu_R_Clear->isEnabled());
  g.Menu_R_HaveClass_Click();
  EXPECT_EQ(M.Classes[ban].课表[2].预设, QStringLiteral("自动"));
  EXPECT_EQ(M.Classes[ban].课表[3].预设, QStringLiteral("自动"));
}

TEST_F(KBGridTest, PeriodCommandsAskEveryTime) {
  school(3, 2, 1);
  KBGrid g;
  g.DispLR = 4;
  showClass(g);
  // The answers are used up in order: No leaves two periods, Yes adds the third.
  ui.answers = {MsgAnswer::No, MsgAnswer::Yes};
  g.Menu_R_Addjie_Click();
  EXPECT_EQ(M.日课时, 2);
  g.Menu_R_Addjie_Click();
  EXPECT_EQ(M.日课时, 3);
  EXPECT_EQ(M.Periods[2].名称, QStringLiteral("第3节"));
  EXPECT_EQ(ui.Messages().size(), 2);
  ui.answers = {MsgAnswer::No, MsgAnswer::No};
  g.Menu_R_Deljie_Click();
  g.Menu_R_Deljie_Click();
  EXPECT_EQ(M.日课时, 3);
  // Two questions for adding and two for deleting; an earlier answer is not remembered.
  EXPECT_EQ(ui.Messages().size(), 4);
}

TEST_F(KBGridTest, KeyOfNoClassShowsNothingEditable) {
  school(3, 2, 1);
  PutLesson(ban, 0, QStringLiteral("语文"));
  KBGrid g;
  g.Tea = -1;
  g.Ban = -1;
  g.DispLR = 4;
  g.ReWrite();
  // The number must stay -1, for falling back to 0 would show and edit the first class.
  EXPECT_EQ(g.Ban, -1);
  EXPECT_EQ(g.Label1->text(), QString());
  for (int n = 0; n <= M.LastCell; ++n) EXPECT_EQ(g.LabKB[n]->Caption(), QString()) << n;
  for (JBLabel* l : g.LabKC) EXPECT_TRUE(l->isHidden());
  bool popped = false;
  g.PopupMenuHook = [&](QMenu*) { popped = true; };
  g.LabKB_MouseUp(0, 2, 0, 10, 10);
  EXPECT_TRUE(popped);
  EXPECT_FALSE(g.Menu_R_Select->isEnabled());
  EXPECT_FALSE(g.Menu_R_Clear->isEnabled());
  EXPECT_FALSE(g.Menu_R_Lock->isEnabled());
  EXPECT_FALSE(g.Menu_R_SetAll->isVisible());
  // Called directly, the handlers are not held back by the disabled menu entries, so each must
  // refuse a missing class itself.
  g.Menu_R_Clear_Click();
  g.Menu_R_HaveClass_Click();
  g.Command3_Click();
  drag(g, 0, 800, 0);
  EXPECT_EQ(course(0), QStringLiteral("语文"));
  EXPECT_EQ(M.Classes[0].锁定, 0);
  EXPECT_EQ(ChangeRecord().Count(), 0);
  EXPECT_EQ(g.BatchCommand(), QString());
}

TEST_F(KBGridTest, LockButtonBatchCommandAndRealClick) {
  school(3, 2, 2);
  PutLesson(ban, 2, QStringLiteral("语文"));
  PutLesson(ban, 3, QStringLiteral("语文"));
  KBGrid g;
  showClass(g);
  g.Command3_Click();
  // Command3 locks the class as a whole, in a flag apart from the locks of its cells.
  EXPECT_EQ(M.Classes[ban].锁定, -1);
  EXPECT_EQ(g.Command3->text(), QStringLiteral("解锁"));
  EXPECT_EQ(KBGrid::ButtonBack(g.Command3), 0xFFu);
  g.show();
  QSignalSpy clicks(&g, &KBGrid::KBClick);
  // Goes through Qt's event delivery instead of calling the handler, which is why the grid is
  // shown first.
  QTest::mouseClick(g.LabKB[2], Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][1].value<qint16>(), 2);
  // The signal reports the cell, 2, while the model keeps the slot, 2 / 2 weeks = 1.
  EXPECT_EQ(M.SelectedSlot, 1);
  EXPECT_EQ(KBGrid::Twips(g.LabKB[2]).isValid(), true);
  EXPECT_EQ(g.LabKB[2]->BackColor(), 0x66FF66u);
  // Now the course of the selected lesson is part of the command, after the grade and the class.
  EXPECT_EQ(g.BatchCommand(), QStringLiteral("班级|一年级|一班|||||语文|"));
}

TEST_F(KBGridTest, ChooseCourseFromThePickers) {
  school(3, 2, 1);
  const qint16 zs = FindTeacher(QStringLiteral("张三"));
  QList<qint16> asked;
  // Takes the place of the course dialog and answers with subject 1 of the class, 数学. It refers to
  // local variables, so the pickers are reset at the end of the test.
  pickers::SelectKM2 = [&](QWidget*, qint16 b, qint16 js, qint16, qint16 km) {
    asked << b << js << km;
    return pickers::CourseCellChoice{b, 1};
  };
  KBGrid g;
  showClass(g);
  g.PopupMenuHook = [](QMenu*) {};
  g.LabKB_MouseUp(3, 2, 0, 10, 10);
  g.Menu_R_Select_Click();
  EXPECT_EQ(asked, (QList<qint16>{ban, 3, -2}));
  EXPECT_EQ(course(3), QStringLiteral("数学"));
  EXPECT_EQ(g.LabKB[3]->Caption(), QStringLiteral("数学"));
  // A position without lessons is set in the preset view only.
  M.预设课表[4] = QString();
  g.LabKB_MouseUp(4, 2, 0, 10, 10);
  g.Menu_R_Select_Click();
  EXPECT_EQ(course(4), QString());
  EXPECT_EQ(ui.Messages().last(), QStringLiteral("Ok|请在“预设”视图完成这个操作！"));
  // The preset view of a class on the school's presets says it cannot.
  g.Command2_Click(4);
  g.LabKB_MouseUp(4, 2, 0, 10, 10);
  g.Menu_R_Select_Click();
  EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("Ok|你不可以设置这个班的预设课表！")));
  // The school presets are edited in the period plan window.
  EXPECT_TRUE(ui.Messages().last().endsWith(
      QStringLiteral("否则，请在作息安排里修改系统默认的预设课表。")));
  EXPECT_EQ(course(4), QString());
  // A teacher view places the chosen teaching assignment in its class.
  pickers::SelectKM3 = [&](QWidget*, qint16 b, qint16, qint16 t, qint16) {
    // In a teacher view the picker is asked with class -1, and its answer names the class in which
    // the lesson is placed.
    EXPECT_EQ(b, -1);
    EXPECT_EQ(t, zs);
    return pickers::CourseCellChoice{ban, 0};
  };
  g.Tea = zs;
  // Leaves the preset view; the choice would otherwise not go into the timetable.
  g.DispLR = 0;
  g.ReWrite();
  g.LabKB_MouseUp(5, 2, 0, 10, 10);
  g.Menu_R_Select_Click();
  EXPECT_EQ(course(5), QStringLiteral("语文"));
  EXPECT_EQ(g.LabKB[5]->Caption(), QStringLiteral("语文"));
  pickers::ResetPickers();
}

TEST_F(KBGridTest, RefusedCourseDropSaysWhy) {
  school(3, 2, 1);
  // The school's preset for cell 4 is emptied, so no lesson may be placed there.
  M.预设课表[4] = QString();
  KBGrid g;
  showClass(g);
  const QRect target = tw(g.LabKB[4]);
  const QPoint from = tw(g.LabKC[0]).topLeft() + tw(g.Picture4).topLeft();
  g.LabKC_MouseDown(0, 1, 0, 10, 10);
  g.LabKC_MouseMove(0, 1, 0, 10 + target.x() - from.x(), 10 + target.y() - from.y());
  g.LabKC_MouseUp(0, 1, 0, 0, 0);
  EXPECT_EQ(course(4), QString());
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("Ok|排课失败，原因是：")));
  // Longer than the bare heading, so an actual reason follows it.
  EXPECT_GT(ui.Messages()[0].size(), QStringLiteral("Ok|排课失败，原因是：").size());
  EXPECT_TRUE(g.CommandL->isHidden());
}

TEST_F(KBGridTest, RefusedExchangeSaysWhyAfterTheQuestion) {
  school(3, 2, 1);
  PutLesson(ban, 0, QStringLiteral("语文"));
  M.Classes[ban].科目[0].特殊[1] = 1;  // 语文 forbidden on day 2
  KBGrid g;
  showClass(g);
  ui.answers = {MsgAnswer::Yes};
  // Yes only lets the exchange be tried. The requirement code still stops it, which gives two
  // messages: the question and the reason.
  drag(g, 0, 800, 0);
  EXPECT_EQ(course(0), QStringLiteral("语文"));
  EXPECT_EQ(course(1), QString());
  ASSERT_EQ(ui.Messages().size(), 2);
  EXPECT_EQ(ui.Messages()[0], QStringLiteral("YesNo|这两节课交换会改变其它的课，是否继续？"));
  EXPECT_TRUE(ui.Messages()[1].startsWith(QStringLiteral("Ok|排课失败，原因是：")));
  EXPECT_GT(ui.Messages()[1].size(), QStringLiteral("Ok|排课失败，原因是：").size());
  // Declined, nothing more is said.
  ui.answers = {MsgAnswer::No};
  drag(g, 0, 800, 0);
  // One more message in total: the question alone.
  EXPECT_EQ(ui.Messages().size(), 3);
}

TEST_F(KBGridTest, EditsWaitWhileARunWorks) {
  school(3, 2, 1);
  PutLesson(ban, 0, QStringLiteral("语文"));
  PutLesson(ban, 1, QStringLiteral("数学"));
  KBGrid g;
  showClass(g);
  g.PopupMenuHook = [](QMenu*) {};
  const QString sentence = QStringLiteral("Ok|正在排课，请等排课结束后再操作。");
  {
    // The run counts as active until this block ends, so the calls inside meet a busy program and
    // the checks after it see the result.
    SchedulingRunGuard run;
    drag(g, 0, 800, 0);
    g.LabKB_MouseUp(0, 2, 0, 10, 10);
    g.Menu_R_Clear_Click();
    g.Menu_R_Lock_Click();
    g.Command3_Click();
    // Five calls give four sentences: one for the drag and one for each command, none for the
    // right click.
    EXPECT_EQ(ui.Messages(), QStringList(4, sentence));
    EXPECT_TRUE(g.LabMove->isHidden());
  }
  EXPECT_EQ(course(0), QStringLiteral("语文"));
  EXPECT_EQ(course(1), QStringLiteral("数学"));
  EXPECT_EQ(M.Classes[ban].课表[0].锁定, 0);
  EXPECT_EQ(M.Classes[ban].锁定, 0);
  // A refused edit must not leave an undo step behind.
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(KBGridTest, ExpandedViewHintsTheWeekOfTheCell) {
  school(3, 2, 2);
  PutLesson(ban, 3, QStringLiteral("语文"));
  KBGrid g;
  g.DispZou = -1;
  showClass(g);
  QSignalSpy moves(&g, &KBGrid::KBmove);
  // Button 0 means the mouse only passes over the label. Cell 3 is 1 * 2 + 1, slot 1 and week 1
  // counted from 0.
  g.LabKB_MouseMove(3, 0, 0, 10, 10);
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0][1].value<qint16>(), 1);  // slot 1
  EXPECT_EQ(moves[0][2].value<qint16>(), 1);  // week 2
}

TEST_F(KBGridTest, PresetsForOtherClassesAndTheSchool) {
  school(3, 2, 1);
  const qint16 other = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("二班"));
  // The class keeps its own presets and differs from the school in cell 2, which makes the copying
  // visible.
  M.Classes[ban].默认预设课表 = -1;
  M.Classes[ban].课表[2].预设 = QString();
  KBGrid g;
  g.DispLR = 4;
  showClass(g);
  g.PopupMenuHook = [](QMenu*) {};
  g.LabKB_MouseUp(2, 2, 0, 10, 10);
  EXPECT_TRUE(g.Menu_R_SetOther->isVisible());
  pickers::SelectBan = [&](QWidget*, const QString&, const QString&) {
    // The picker returns class numbers, each followed by a bar.
    return QString::number(ban) + u'|' + QString::number(other) + u'|';
  };
  g.Menu_R_SetOther_Click();
  EXPECT_EQ(PresetCourseOf(other, 2), QString());
  // The source class was picked too but is not counted, so the message speaks of one class.
  EXPECT_EQ(ui.Messages().last(), QStringLiteral("Ok|有1个班的预设课表被设置成与当前样一样."));
  g.Menu_R_SetAll_Click();
  EXPECT_EQ(M.预设课表[2], QString());
  EXPECT_EQ(M.预设课表[3], QStringLiteral("自动"));
  // The school's presets now equal those of the class, so it goes back to following them.
  EXPECT_EQ(M.Classes[ban].默认预设课表, 0);
  EXPECT_EQ(ui.Messages().last(), QStringLiteral("Ok|全校的默认预设课表已设置成与这个班一样."));
  // An empty answer stands for a cancelled dialog: nothing is copied and nothing is said.
  pickers::SelectBan = [](QWidget*, const QString&, const QString&) { return QString(); };
  const auto before = ui.Messages().size();
  g.Menu_R_SetOther_Click();
  EXPECT_EQ(ui.Messages().size(), before);
  pickers::ResetPickers();
}

TEST_F(KBGridTest, ScrollBarsFollowTheCanvas) {
  school(7, 8, 1);
  KBGrid g;
  g.Tea = -1;
  g.Ban = ban;
  g.resize(300, 200);
  g.show();
  g.ReWrite();
  EXPECT_FALSE(g.HScroll1->isHidden());
  EXPECT_FALSE(g.VScroll1->isHidden());
  // The canvas is 1080 + 8 * 360 + 400 = 4360 high and the view 3000, so the bar runs to 1360.
  EXPECT_EQ(g.VScroll1->maximum(), tw(g.Picture1).height() - 200 * 15);
  g.VScroll1->setValue(500);
  EXPECT_EQ(tw(g.Picture1).y(), -500);
  // Now 13500 by 7500 twips hold the canvas of 11975 by 4360, so both bars go and their range
  // drops to 0.
  g.resize(900, 500);
  EXPECT_TRUE(g.HScroll1->isHidden());
  EXPECT_TRUE(g.VScroll1->isHidden());
  EXPECT_EQ(g.HScroll1->maximum(), 0);
  // The bottom bar sits at the bottom; the scroll bar right of the buttons.
  EXPECT_EQ(tw(g.Picture2).y(), 500 * 15 - 300 - 30);
  // Five buttons of 495 and another 495 of space put the bar at 2970.
  EXPECT_EQ(tw(g.HScroll1).x(), 495 * (1 + 4) + 495);
}

TEST_F(KBGridTest, PrintAndSettingsButtons) {
  school(3, 2, 1);
  QStringList log, opened;
  SetPrintJobFactory([&] { return std::make_unique<test::RecordingJob>(&log); });
  InstallWindow(LinkedWindow::SetBan,
                [&](const WindowArgs& a) { opened << QStringLiteral("SetBan %1").arg(*a.index); });
  InstallWindow(LinkedWindow::SetTea,
                [&](const WindowArgs& a) { opened << QStringLiteral("SetTea %1").arg(*a.index); });
  KBGrid g;
  // Button 5 opens the settings window without becoming the chosen view, so button 2 must stay
  // yellow after it is clicked.
  g.DispLR = 2;
  showClass(g);
  g.Command1_Click();
  g.Command2_Click(5);
  EXPECT_EQ(KBGrid::ButtonBack(g.Command2[2]), 0xFFFFu);
  EXPECT_EQ(KBGrid::ButtonBack(g.Command2[5]), 0x8000000Fu);
  g.Tea = FindTeacher(QStringLiteral("李四"));
  g.ReWrite();
  g.Command1_Click();
  g.Command2_Click(5);
  // Classes are printed as kind 0 and teachers as kind 1, each with its index and mode 0.
  EXPECT_EQ(log, (QStringList{QStringLiteral("Add 0 %1 0").arg(ban), QStringLiteral("PrintKB"),
                              QStringLiteral("Add 1 %1 0").arg(g.Tea), QStringLiteral("PrintKB")}));
  EXPECT_EQ(opened, (QStringList{QStringLiteral("SetBan %1").arg(ban),
                                 QStringLiteral("SetTea %1").arg(g.Tea)}));
  // The factory and the window handlers refer to the local lists, so they are removed before those
  // go out of scope.
  SetPrintJobFactory(nullptr);
  ResetInstalls();
}

}  // namespace
}  // namespace zu
