/*
 * Drives the master timetable widget with real mouse events and compares its labels, signals and
 * colours with the school data behind it. A click selects and colours, a drag exchanges two
 * lessons of one class, and a right click asks a picker and writes its answer. Edits go through
 * the installed lesson operations and the change record, so both must be set up before the grid is
 * used. School data, front end, pickers and print factory are global; the fixture sets or restores
 * them around each test. The last test places the grid in its pane and checks that the information
 * strip follows.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "mainwindow/Pickers.h"
#include "mainwindow/PrintJob.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/RunState.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"
#include "views/InstallMasterViews.h"
#include "views/KBTS.h"
#include "views/LjKB.h"
#include "views/LjKBGrid.h"

namespace zu {
namespace {

using namespace ljkb;

// Class 0 has two courses, class 1 has one and class 2 has none. The lessons are the same in both
// weeks, so the merged view shows their full texts.
class MasterGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 2);
    M.学校名 = QStringLiteral("测试学校");
    for (const char* n : {"1班", "2班", "3班"}) {
      const qint16 b = test::AddTinyClass(QStringLiteral("一年级"), QString::fromUtf8(n));
      M.Classes[b].默认预设课表 = -1;  // own presets ("自动" everywhere)
    }
    test::AddTinySubject(0, QStringLiteral("语文"), QStringLiteral("张三"), 8);
    test::AddTinySubject(0, QStringLiteral("数学"), QStringLiteral("李四"), 8);
    test::AddTinySubject(1, QStringLiteral("语文"), QStringLiteral("王五"), 8);
    for (int w = 0; w < 2; ++w) {
      test::PutLesson(0, CellOf(0, 0, w), QStringLiteral("语文"));
      test::PutLesson(0, CellOf(1, 0, w), QStringLiteral("数学"));
      test::PutLesson(1, CellOf(0, 0, w), QStringLiteral("语文"));
    }
    // Recording starts after the lessons above are placed, so an undo in a test goes back to this
    // timetable and not to an empty one.
    ChangeRecord().Clear();
    ChangeRecord().OpenRec();
    InstallLessonOperations();
    // The layout measures in units of 15 to a pixel. 160 + 336 + 5 + 10 gives 511 pixels, enough
    // for the first column and six more.
    grid.resize(2400 / 15 + 840 * 6 / 15 + 80 / 15 + 10, 400);
    grid.show();
    grid.lj = 0;
    grid.StartL = 0;
    grid.ReWrite();
  }
  // The pickers and the print factory are global and may hold lambdas that refer to a finished
  // test's locals, and ui is about to be destroyed, so all three are detached here.
  void TearDown() override {
    pickers::ResetPickers();
    SetPrintJobFactory(nullptr);
    SetFrontend(nullptr);
  }
  // Label of period p in visible column i.
  QLabel* cell(int p, int i) { return grid.LabKB[p + i * M.日课时]; }
  QColor back(QLabel* l) { return l->palette().color(QPalette::Window); }
  void drag(QLabel* from, QLabel* to) {
    QTest::mousePress(from, Qt::LeftButton, {}, QPoint(3, 3));
    // The move is built by hand so that it carries the held left button. The pressed label
    // receives the whole drag, so positions are relative to it: the difference of the two labels'
    // places plus the 3 pixel offset of the press.
    QMouseEvent move(QEvent::MouseMove, to->pos() - from->pos() + QPointF(3, 3),
                     from->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(from, &move);
    QTest::mouseRelease(from, Qt::LeftButton, {}, to->pos() - from->pos() + QPoint(3, 3));
  }
  test::FakeFrontend ui;
  LjKBGrid grid;
};

TEST_F(MasterGrid, LaysOutHeadersCellsAndWeekButtons) {
  EXPECT_EQ(grid.LabelLJname->text(), QStringLiteral("一年级的课表"));
  EXPECT_EQ(grid.Columns(), 7);
  EXPECT_EQ(grid.ClassColumns(), (QList<qint16>{0, 1, 2}));
  // Three classes over five days make 15 columns. The maximum is 15 and not 14, so the grid can be
  // scrolled until no column is left.
  EXPECT_EQ(grid.HScroll1->maximum(), 15);
  EXPECT_EQ(grid.LabXQ[0]->text(), M.日期名称[0]);
  EXPECT_FALSE(grid.LabXQ[1]->isHidden() && grid.LabXQ[3]->isHidden());
  // A day header is shown where the day begins, which is at columns 0 and 3 with three classes.
  EXPECT_TRUE(grid.LabXQ[1]->isHidden());
  EXPECT_FALSE(grid.LabXQ[3]->isHidden());
  EXPECT_EQ(grid.LabBan[4]->text(), QStringLiteral("2班"));
  EXPECT_EQ(cell(0, 0)->text(), QStringLiteral("语文"));
  EXPECT_EQ(grid.Tags[0].cell, CellOf(0, 0, 0));
  // One button for all weeks comes before the two for single weeks, so index 2 is week 2.
  ASSERT_EQ(grid.ComZou.size(), 3);
  EXPECT_EQ(grid.ComZou[2]->text(), QStringLiteral("2周"));
  // Scrolling past the week leaves empty columns.
  grid.HScroll1->setValue(14);
  // Position 14 is the last class on the last day, so the column after it has nothing to show.
  EXPECT_EQ(grid.StartL, 14);
  EXPECT_FALSE(cell(0, 0)->isHidden());
  EXPECT_TRUE(cell(0, 1)->isHidden());
  grid.HScroll1->setValue(15);
  EXPECT_TRUE(cell(0, 0)->isHidden());
  // Week 2 alone, teachers.
  QTest::mouseClick(grid.ComZou[2], Qt::LeftButton);
  QTest::mouseClick(grid.Command2[1], Qt::LeftButton);
  grid.HScroll1->setValue(0);
  EXPECT_EQ(cell(0, 0)->text(), QStringLiteral("张三"));
  // With one week shown the tag names that week's own cell, which is what clicks and edits act on.
  EXPECT_EQ(grid.Tags[0].cell, CellOf(0, 0, 1));
  EXPECT_TRUE(grid.Command2[1]->styleSheet().contains(QStringLiteral("255,255,0")));
  // Fewer weeks afterwards: all weeks again.
  M.周数 = 1;
  // Week 2 was selected and no longer exists, so the selection falls back to 0, the merged view.
  grid.ReWrite();
  EXPECT_EQ(grid.WeekShown(), 0);
}

TEST_F(MasterGrid, GradeWithoutClassesShowsNothing) {
  M.Grades.append(GradeRecord{QStringLiteral("二年级"), QStringLiteral("二"), 2});
  grid.lj = 1;
  grid.ReWrite();
  // With no classes there are no columns to scroll, and the labels made for the earlier grade must
  // be hidden, not left with old text.
  EXPECT_EQ(grid.HScroll1->maximum(), 0);
  for (QLabel* l : grid.LabKB) EXPECT_TRUE(l->isHidden());
  for (QLabel* l : grid.LabBan) EXPECT_TRUE(l->isHidden());
  grid.lj = -1;
  grid.ReWrite();
  EXPECT_EQ(grid.LabelLJname->text(), QStringLiteral("测试学校的总课表"));
  EXPECT_FALSE(grid.LabLJ[0]->isHidden());
}

TEST_F(MasterGrid, ClickReportsAndColours) {
  QSignalSpy clicks(&grid, &LjKBGrid::KBClick);
  QSignalSpy moves(&grid, &LjKBGrid::KBmove);
  QTest::mouseMove(cell(1, 0), QPoint(3, 3));
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0][0].toInt(), 0);
  EXPECT_EQ(moves[0][1].toInt(), CellOf(1, 0, 0) / 2);
  // The report carries class, slot and week; -1 stands for all weeks because the merged view is
  // active.
  EXPECT_EQ(moves[0][2].toInt(), -1);
  QTest::mouseClick(cell(0, 0), Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][1].toInt(), CellOf(0, 0, 0));
  EXPECT_TRUE(clicks[0][2].toBool());
  EXPECT_EQ(M.SelectedSlot, CellOf(0, 0, 0) / 2);
  // Colours depend on the clicked cell: green for it and for equal texts in other classes, pink
  // for a lesson of the same class it could be exchanged with, white for the rest.
  EXPECT_EQ(back(cell(0, 0)), QColor(102, 255, 102));
  EXPECT_EQ(back(cell(0, 1)), QColor(102, 255, 102));  // same text, other class
  EXPECT_EQ(back(cell(1, 0)), QColor(255, 192, 192));  // 数学 could change places
  EXPECT_EQ(back(cell(1, 1)), QColor(255, 255, 255));
  // Empty texts never count as equal outside mode 3.
  QTest::mouseClick(cell(2, 2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(back(cell(3, 2)), QColor(255, 255, 255));
  // In mode 3 a free cell's text is the joining space and not an empty string, so two free cells
  // do count as equal.
  QTest::mouseClick(grid.Command2[3], Qt::LeftButton);
  QTest::mouseClick(cell(2, 2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(back(cell(3, 2)), QColor(102, 255, 102));
}

TEST_F(MasterGrid, DragExchangesWithinTheClassAsOneStep) {
  drag(cell(0, 1), cell(0, 0));  // another class: nothing
  EXPECT_EQ(M.Classes[0].课表[CellOf(0, 0, 0)].课程, QStringLiteral("语文"));
  EXPECT_TRUE(grid.LabMove->isHidden());
  // The text colour is back to black after the refused drop, so an abandoned drag leaves no mark
  // on its source.
  EXPECT_EQ(cell(0, 1)->palette().color(QPalette::WindowText), QColor(Qt::black));
  drag(cell(0, 0), cell(1, 0));
  for (int w = 0; w < 2; ++w) {
    EXPECT_EQ(M.Classes[0].课表[CellOf(0, 0, w)].课程, QStringLiteral("数学"));
    EXPECT_EQ(M.Classes[0].课表[CellOf(1, 0, w)].课程, QStringLiteral("语文"));
  }
  EXPECT_EQ(cell(0, 0)->text(), QStringLiteral("数学"));
  EXPECT_EQ(ui.Messages().size(), 1);  // the changes made
  // A single step back restores both weeks. The two lines below look at different weeks for that
  // reason: an exchange recorded week by week would leave one of them changed.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(M.Classes[0].课表[CellOf(0, 0, 0)].课程, QStringLiteral("语文"));
  EXPECT_EQ(M.Classes[0].课表[CellOf(1, 0, 1)].课程, QStringLiteral("数学"));
  // In the preset view a held button only reports the cell.
  QTest::mouseClick(grid.Command2[4], Qt::LeftButton);
  QSignalSpy moves(&grid, &LjKBGrid::KBmove);
  drag(cell(0, 0), cell(1, 0));
  // The one report comes from the move event inside drag; press and release add none, and no
  // exchange follows.
  EXPECT_EQ(moves.size(), 1);
  EXPECT_EQ(M.Classes[0].课表[CellOf(0, 0, 0)].课程, QStringLiteral("语文"));
}

TEST_F(MasterGrid, EditsWaitWhileARunWorks) {
  // The picker would choose 数学, so the cell staying empty below shows that its answer was never
  // applied.
  pickers::SelectKM2 = [](QWidget*, qint16 Ban, qint16, qint16, qint16) {
    return pickers::CourseCellChoice{Ban, 1};
  };
  {
    // The guard marks a run for as long as it lives. Its own block ends the run before the
    // timetable is examined.
    SchedulingRunGuard run;
    drag(cell(0, 0), cell(1, 0));
    QTest::mouseClick(cell(2, 0), Qt::RightButton, {}, QPoint(3, 3));
    // The drag and the right click are each refused with the same message, which is why the list
    // holds it twice.
    EXPECT_EQ(ui.Messages(), QStringList(2, QStringLiteral("Ok|正在排课，请等排课结束后再操作。")));
    EXPECT_TRUE(grid.LabMove->isHidden());
  }
  EXPECT_EQ(M.Classes[0].课表[CellOf(0, 0, 0)].课程, QStringLiteral("语文"));
  EXPECT_EQ(M.Classes[0].课表[CellOf(1, 0, 0)].课程, QStringLiteral("数学"));
  EXPECT_EQ(M.Classes[0].课表[CellOf(2, 0, 0)].课程, QString());
}

TEST_F(MasterGrid, RightClickChoosesForEveryWeekOrTheShownOne) {
  // 99 is no value the picker is expected to receive, so the check for -2 also proves that it was
  // called.
  qint16 pre = 99;
  pickers::SelectKM2 = [&pre](QWidget*, qint16 Ban, qint16, qint16 Tea, qint16 km) {
    EXPECT_EQ(Tea, -1);
    pre = km;
    return pickers::CourseCellChoice{Ban, 1};  // 数学
  };
  QTest::mouseClick(cell(2, 0), Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(pre, -2);
  for (int w = 0; w < 2; ++w)
    EXPECT_EQ(M.Classes[0].课表[CellOf(2, 0, w)].课程, QStringLiteral("数学"));
  EXPECT_EQ(cell(2, 0)->text(), QStringLiteral("数学"));
  // With week 2 selected the choice goes to that week alone. The selection stays in force for the
  // preset view below, where week 1 remains empty too.
  QTest::mouseClick(grid.ComZou[2], Qt::LeftButton);
  QTest::mouseClick(cell(3, 0), Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(M.Classes[0].课表[CellOf(3, 0, 0)].课程, QString());
  EXPECT_EQ(M.Classes[0].课表[CellOf(3, 0, 1)].课程, QStringLiteral("数学"));
  // In the preset view the course is placed locked.
  QTest::mouseClick(grid.Command2[4], Qt::LeftButton);
  // Column 3 is class 0 on day 1, since 3 / 3 = 1 and 3 % 3 = 0.
  QTest::mouseClick(cell(2, 3), Qt::RightButton, {}, QPoint(3, 3));  // 1班, day 1
  EXPECT_EQ(pre, -1);
  EXPECT_EQ(M.Classes[0].课表[CellOf(2, 1, 1)].课程, QStringLiteral("数学"));
  EXPECT_NE(M.Classes[0].课表[CellOf(2, 1, 1)].锁定, 0);
  EXPECT_EQ(M.Classes[0].课表[CellOf(2, 1, 0)].课程, QString());
}

TEST_F(MasterGrid, RightClickRefusalsAndSchoolPresets) {
  pickers::SelectKM2 = [](QWidget*, qint16 Ban, qint16, qint16, qint16) {
    return pickers::CourseCellChoice{Ban, 0};
  };
  // Class 0 uses its own presets. With those of the slot empty, a lesson may not be placed from
  // the subject view, and the user is sent to the preset view.
  M.Classes[0].课表[CellOf(2, 0, 0)].预设.clear();
  M.Classes[0].课表[CellOf(2, 0, 1)].预设.clear();
  QTest::mouseClick(cell(2, 0), Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(ui.Messages(), QStringList{"Ok|请在“预设”视图完成这个操作！"});
  EXPECT_EQ(M.Classes[0].课表[CellOf(2, 0, 0)].课程, QString());

  // A class on the school presets gets the lesson too.
  M.Classes[1].默认预设课表 = 0;
  grid.ReWrite();
  QTest::mouseClick(cell(2, 1), Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(M.Classes[1].课表[CellOf(2, 0, 0)].课程, QStringLiteral("语文"));
  // ... but its own presets are not edited from the preset view.
  pickers::SelectKM2 = [](QWidget*, qint16 Ban, qint16, qint16, qint16) {
    return pickers::CourseCellChoice{Ban, -2};
  };
  QTest::mouseClick(grid.Command2[4], Qt::LeftButton);
  QTest::mouseClick(cell(3, 1), Qt::RightButton, {}, QPoint(3, 3));
  // Exactly two messages: the lesson placed for class 1 in between raised none. The size is
  // asserted first because the next check reads index 1.
  ASSERT_EQ(ui.Messages().size(), 2);
  // The school presets are edited in the period plan window.
  EXPECT_EQ(ui.Messages()[1], "Ok|这个班使用全校统一的预设课表，请在“作息安排”中修改预设。");
  EXPECT_EQ(M.Classes[1].课表[CellOf(3, 0, 0)].预设, QStringLiteral("自动"));

  // Closed without a choice on a lesson that is no course of the class.
  M.Classes[2].课表[CellOf(0, 0, 0)].课程 = QStringLiteral("美术");
  M.Classes[2].课表[CellOf(0, 0, 1)].课程 = QStringLiteral("美术");
  // 美术 is not among the courses of class 2, so the picker is opened with -3. Handing the same
  // value back stands for closing without a choice and must leave the lesson alone.
  pickers::SelectKM2 = [](QWidget*, qint16 Ban, qint16, qint16, qint16 km) {
    EXPECT_EQ(km, -3);
    return pickers::CourseCellChoice{Ban, km};
  };
  QTest::mouseClick(grid.Command2[0], Qt::LeftButton);
  QTest::mouseClick(cell(0, 2), Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(M.Classes[2].课表[CellOf(0, 0, 0)].课程, QStringLiteral("美术"));
}

// Writes the calls of a print job into a list owned by the test. The factory makes a new job for
// each print, so the log is kept outside and must outlive them; the empty overrides leave no
// trace.
class RecordingJob : public PrintJob {
 public:
  explicit RecordingJob(QStringList* log) : log_(log) {}
  void Add(qint32 kind, qint16 index, qint32 mode) override {
    *log_ << QStringLiteral("Add %1 %2 %3").arg(kind).arg(index).arg(mode);
  }
  void PrintKB() override { *log_ << QStringLiteral("PrintKB"); }
  void printAllKb() override {}
  void printAllTeaKb() override {}
  void KsReport(const QString&) override {}
  void PrintKBchange() override {}
  void InPutSet(const QString&) override {}
  void OutKbSet2(const QString&) override {}
  void OutKbSet(const QString&) override {}
  void OutKbSet3(const QString&) override {}

 private:
  QStringList* log_;
};

TEST_F(MasterGrid, PrintsSubjectsOfTheGradeOrSchool) {
  QStringList log;
  SetPrintJobFactory([&log] { return std::make_unique<RecordingJob>(&log); });
  // The grid is switched to teachers first, yet the log shows mode 0: printing does not follow the
  // view.
  QTest::mouseClick(grid.Command2[1], Qt::LeftButton);
  QTest::mouseClick(grid.Command1, Qt::LeftButton);
  grid.lj = -1;
  grid.ReWrite();
  QTest::mouseClick(grid.Command1, Qt::LeftButton);
  // The second number is the grade's index, or 9999 when the whole school is printed.
  EXPECT_EQ(log, (QStringList{"Add 2 0 0", "PrintKB", "Add 2 9999 0", "PrintKB"}));
}

TEST_F(MasterGrid, DrawsTheGrid) {
  // The whole school is shown so that the grade header row is present, which the position computed
  // for above3 relies on.
  grid.lj = -1;
  grid.ReWrite();
  grid.show();
  QTest::mouseClick(cell(0, 0), Qt::LeftButton, {}, QPoint(3, 3));
  const QImage img = grid.grab().toImage();
  ASSERT_FALSE(img.isNull());
  // The left border and the line under the last period are drawn black.
  EXPECT_EQ(QColor(img.pixel(16, 200 / 15 + 40)), QColor(Qt::black));
  const QPoint inCell = cell(0, 0)->geometry().center();
  // The sample is taken away from the label's centre, where a character could cover the
  // background.
  EXPECT_EQ(QColor(img.pixel(inCell.x() - 15, inCell.y() - 5)), QColor(102, 255, 102));
  // The afternoon begins with period 3: its line reaches the left border.
  const int above3 = (L3(true) + 2 * kRowHeight) / 15;
  EXPECT_EQ(QColor(img.pixel(30, above3)), QColor(Qt::white));
  // Until now the periods were of one kind and no line reached the border. Changing the last two
  // creates a boundary above period index 2; 24 pixels lower both neighbours are of the new kind,
  // so that place stays white.
  M.Periods[2].类型 = 1;
  M.Periods[3].类型 = 1;
  grid.ReWrite();
  const QImage after = grid.grab().toImage();
  EXPECT_EQ(QColor(after.pixel(30, above3)), QColor(Qt::black));
  EXPECT_EQ(QColor(after.pixel(30, above3 + 24)), QColor(Qt::white));
  // The picture is written when the variable names a file. QSaveFile puts it in place on commit,
  // so a failed write does not leave half an image there.
  const QByteArray out = qgetenv("ZU_GRAB_PNG");
  if (!out.isEmpty()) {
    QSaveFile f(QString::fromLocal8Bit(out));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    img.save(&f, "PNG");
    ASSERT_TRUE(f.commit());
  }
}

TEST_F(MasterGrid, GradePaneHostsTheGrid) {
  // This must come before the pane is used, because it supplies the factory that builds the grid
  // inside it. The factory is global and is removed again at the end of the test.
  InstallMasterViews();
  LjKB pane;
  pane.resize(800, 600);
  pane.SetczStr(QStringLiteral("Mlj一年级"));
  pane.show();
  pane.ReWrite();
  auto* g = qobject_cast<LjKBGrid*>(pane.LjKBGrid1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->lj, 0);
  QList<qint16> moved;
  pane.KBmove = [&moved](qint16 Ban, qint16 njs, qint16 Zou, qint16) { moved = {Ban, njs, Zou}; };
  QLabel* l = g->LabKB[M.日课时 + 1];  // 2班, period 2
  // Index 4 + 1 is period 1 of column 1. The handler is called directly, so the report does not
  // depend on the real pointer position.
  g->LabKB_MouseMove(M.日课时 + 1, Qt::NoButton, QPoint(2, 2));
  EXPECT_EQ(moved, (QList<qint16>{1, qint16(CellOf(1, 0, 0) / 2), -1}));
  QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(pane.KBTS1->Ban(), 1);
  EXPECT_EQ(pane.KBTS1->njs(), CellOf(1, 0, 0));

  // The strip follows an exchange, and an undo redrawn by the main window.
  QTest::mouseClick(g->LabKB[0], Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_FALSE(pane.KBTS1->LabKM.isEmpty());
  EXPECT_EQ(pane.KBTS1->LabKM[0]->text(), QStringLiteral("语文"));
  // Labels 0 and 1 are two periods of the same column, so the classes match and the exchange is
  // allowed. The strip stays on its cell and shows the lesson that moved in.
  drag(g->LabKB[0], g->LabKB[1]);
  ASSERT_EQ(M.Classes[0].课表[CellOf(0, 0, 0)].课程, QStringLiteral("数学"));
  EXPECT_EQ(pane.KBTS1->LabKM[0]->text(), QStringLiteral("数学"));
  // The undo changes the timetable data; the strip is compared after the pane's ReWrite, which
  // passes the redraw on to it.
  ChangeRecord().MovePre(0);
  pane.ReWrite();
  EXPECT_EQ(pane.KBTS1->LabKM[0]->text(), QStringLiteral("语文"));
  SetGradeGridFactory(nullptr);
  ResetInstalls();
}

}  // namespace
}  // namespace zu
