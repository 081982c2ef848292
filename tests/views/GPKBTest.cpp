// The classroom and group pane: tree keys, week views, the detail box, print
// and settings, and its install in the main window.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "PopupSchool.h"
#include "mainwindow/PrintJob.h"
#include "mainwindow/Registry.h"
#include "views/GPKB.h"
#include "views/GpKBGrid.h"
#include "views/InstallPopupViews.h"
#include "views/ShowKBCanvas.h"

namespace zu::test {
namespace {

// Drives a GPKB pane without a main window: a tree key goes in through SetczStr, ReWrite redraws
// the grid, and mouse clicks on week buttons and lesson labels change the view or fill the detail
// box. Printing and the settings windows are reached through global hooks, which the tests fill
// with lambdas and LoggingJob and which TearDown empties again. The last test checks the factory
// that InstallPopupViews puts in the pane's slot.
class LoggingJob : public PrintJob {
 public:
  explicit LoggingJob(QStringList* log) : log_(log) {}
  void Add(qint32 kind, qint16 index, qint32 mode) override {
    *log_ << QStringLiteral("Add %1 %2 %3").arg(kind).arg(index).arg(mode);
  }
  void PrintKB() override { *log_ << QStringLiteral("PrintKB"); }
  // The empty overrides leave no trace in the log, so a wrong call to one of them shows only as a
  // missing entry.
  void printAllKb() override {}
  void printAllTeaKb() override {}
  void KsReport(const QString&) override {}
  void PrintKBchange() override {}
  void InPutSet(const QString&) override {}
  void OutKbSet2(const QString&) override {}
  void OutKbSet(const QString&) override {}
  void OutKbSet3(const QString&) override {}

 private:
  // Borrowed from the test body, so the list must outlive the job.
  QStringList* log_;
};

class GPKBTest : public PopupSchool {
 public:
  void SetUp() override {
    PopupSchool::SetUp();
    AddRoomAndTeams({"语文组"}, 1);
    // Room 201 then holds two classes in slot 0 of week 1, none in slot 0 of week 2, and one class
    // in slot 1 of week 2 only.
    for (qint16 ban : {a, b}) {
      PutLesson(ban, Cell(0, 0), QStringLiteral("语文"));
      At(ban, Cell(0, 0)).教室 = QStringLiteral("201");
    }
    PutLesson(a, Cell(1, 1), QStringLiteral("数学"));
    At(a, Cell(1, 1)).教室 = QStringLiteral("201");
    pane.resize(700, 500);
    pane.show();
  }
  // The hooks are global and may hold lambdas that refer to local lists of the finished test, so
  // they are dropped before another test can call them.
  void TearDown() override {
    ResetInstalls();
    SetPrintJobFactory(nullptr);
  }
  GpKBGrid& Grid() { return *pane.GpKBGrid1(); }
  // Setting the key comes first, because ReWrite draws the object that the key names.
  void Show(const QString& key) {
    pane.SetczStr(key);
    pane.ReWrite();
  }

  FakeFrontend ui;
  GPKB pane;
};

TEST_F(GPKBTest, RoomKeyShowsCountsInTheMergedView) {
  Show(QStringLiteral("Sjs201"));
  // The prefix Sjs gives Gpxz 1 for a room, Sgp gives 0 for a group; GpNo is the index in the
  // matching list.
  EXPECT_EQ(Grid().Gpxz, 1);
  EXPECT_EQ(Grid().GpNo, 0);
  EXPECT_EQ(Grid().Label1()->text(), QStringLiteral("201的课表"));
  QStringList weeks;
  for (int i = 0; i < Grid().ComZouCount(); ++i) weeks << Grid().ComZou(i)->text();
  EXPECT_EQ(weeks, (QStringList{"展开", "全部", "1周", "2周"}));
  EXPECT_EQ(Grid().ComZou(1)->palette().color(QPalette::Button), QColor(255, 255, 0));
  // Merged: one label per slot, at the slot's first week.
  EXPECT_EQ(Grid().LabKB(Cell(0, 0))->text(), QStringLiteral("★★"));
  // The details are broken into lines after each slash here; gpkb::MergedLabel itself returns them
  // without line breaks.
  EXPECT_EQ(Grid().LabKB(Cell(0, 0))->toolTip(),
            QStringLiteral("一年级1班 语文/\n一年级2班 语文/\n★★"));
  EXPECT_EQ(Grid().LabKB(Cell(1, 0))->text(), QStringLiteral("★★"));
  EXPECT_FALSE(Grid().LabKB(Cell(0, 1))->isVisible());

  // Any other key changes nothing.
  Show(QStringLiteral("Ste张三"));
  // A teacher key is not for this pane, so the title of the last room stays.
  EXPECT_EQ(Grid().Label1()->text(), QStringLiteral("201的课表"));
}

TEST_F(GPKBTest, WeekButtonsExpandAndPickOneWeek) {
  Show(QStringLiteral("Sjs201"));
  QTest::mouseClick(Grid().ComZou(0), Qt::LeftButton);
  EXPECT_EQ(Grid().DispZou, -1);
  ShowKBCell* w1 = Grid().LabKB(Cell(1, 0));
  ShowKBCell* w2 = Grid().LabKB(Cell(1, 1));
  ASSERT_TRUE(w1->isVisible() && w2->isVisible());
  // Week 1 has no lesson in this slot, yet its label stays visible in the expanded view, with
  // empty text.
  EXPECT_EQ(w1->text(), QString());
  EXPECT_EQ(w2->text(), QStringLiteral("1"));
  // Each week takes 800 twips, so a day with two weeks is 1600 wide.
  EXPECT_EQ(w2->x() - w1->x(), ShowKBCanvas::Px(800));
  EXPECT_EQ(Grid().Picture1()->ColumnWidth(), 1600);

  // Button 0 expands, button 1 merges, and week w has button w + 1; hence button 3 gives DispZou
  // 2.
  QTest::mouseClick(Grid().ComZou(3), Qt::LeftButton);
  EXPECT_EQ(Grid().DispZou, 2);
  EXPECT_EQ(Grid().LabKB(Cell(1, 1))->text(), QStringLiteral("1"));
  // A single week uses its own labels, moved to where one-week columns put them: 1560 for the
  // headings, 800 for the one day before it and 80 inset.
  EXPECT_EQ(Grid().LabKB(Cell(1, 1))->x(), ShowKBCanvas::Px(1560 + 800 + 80));
  EXPECT_FALSE(Grid().LabKB(Cell(1, 0))->isVisible());
  EXPECT_EQ(Grid().Picture1()->ColumnWidth(), 800);
}

TEST_F(GPKBTest, ClickWritesTheLessonWeekByWeek) {
  Show(QStringLiteral("Sgp语文组"));
  EXPECT_EQ(Grid().Gpxz, 0);
  EXPECT_EQ(Grid().Label1()->text(), QStringLiteral("语文组的课表"));
  EXPECT_EQ(Grid().LabKB(Cell(0, 0))->text(), QStringLiteral("★★"));
  QTest::mouseClick(Grid().LabKB(Cell(0, 0)), Qt::LeftButton);
  EXPECT_EQ(Grid().LabKB(Cell(0, 0))->BackColor(), QColor(102, 255, 102));
  // The text box hands back plain line feeds, although gpkb::DetailText builds the text with
  // carriage returns as well. Week 2 keeps its heading without a lesson.
  EXPECT_EQ(pane.Text1()->toPlainText(), QStringLiteral("星期日第1节\n\n  第1周\n"
                                                        "    一年级1班 语文    张三    自动\n"
                                                        "    一年级2班 语文    张三    自动\n"
                                                        "\n  第2周\n"));
  // The text stays while another object is shown.
  Show(QStringLiteral("Sjs201"));
  EXPECT_TRUE(pane.Text1()->toPlainText().startsWith(QStringLiteral("星期日第1节")));
  QTest::mouseClick(Grid().LabKB(Cell(1, 0)), Qt::LeftButton);
  // Only the last clicked label is green, so the earlier one goes back to white.
  EXPECT_EQ(Grid().LabKB(Cell(0, 0))->BackColor(), QColor(Qt::white));
  EXPECT_TRUE(pane.Text1()->toPlainText().endsWith(
      QStringLiteral("第2周\n    一年级1班 数学    李四    自动\n")));
}

TEST_F(GPKBTest, PrintAndSettingsReachTheJobAndTheDialogs) {
  Show(QStringLiteral("Sjs201"));
  // Without a print job factory there is nothing to print with, so the button is disabled. The
  // second Show below makes the pane look again; click() on a disabled button would do nothing.
  EXPECT_FALSE(Grid().Command1()->isEnabled());
  QStringList log;
  SetPrintJobFactory([&log] { return std::make_unique<LoggingJob>(&log); });
  QStringList opened;
  InstallWindow(LinkedWindow::SetClassRom, [&opened](const WindowArgs& a) {
    // The fallback -9 tells a missing index apart from the real values 0 and -1.
    opened << QStringLiteral("SetClassRom %1").arg(a.index.value_or(-9));
  });
  InstallWindow(LinkedWindow::KmForm, [&opened](const WindowArgs& a) {
    opened << QStringLiteral("KmForm %1 %2").arg(a.index.value_or(-9)).arg(a.index2.value_or(-9));
  });
  Show(QStringLiteral("Sjs201"));
  Grid().Command1()->click();
  Grid().Command2(5)->click();
  Show(QStringLiteral("Sgp语文组"));
  Grid().Command1()->click();
  Grid().Command2(5)->click();
  const qint16 team = FindGroup(QStringLiteral("语文组"));
  // Rooms are printed as kind 3 with mode 0, groups as kind 4 with mode 1, and each Add is
  // followed by its own PrintKB.
  EXPECT_EQ(log, (QStringList{"Add 3 0 0", "PrintKB", QStringLiteral("Add 4 %1 1").arg(team),
                              "PrintKB"}));
  EXPECT_EQ(opened, (QStringList{"SetClassRom 0", QStringLiteral("KmForm %1 -1").arg(team)}));
}

TEST_F(GPKBTest, ScrollBarsAppearWhenTheGridDoesNotFit) {
  Show(QStringLiteral("Sjs201"));
  QTest::mouseClick(Grid().ComZou(0), Qt::LeftButton);
  Grid().resize(300, 120);
  EXPECT_TRUE(Grid().VScroll1()->isVisible());
  EXPECT_TRUE(Grid().HScroll1()->isVisible());
  Grid().VScroll1()->setValue(30);
  // The bar's value is the offset in pixels by which the canvas moves up.
  EXPECT_EQ(Grid().Picture1()->y(), -30);
  Grid().resize(2000, 1000);
  EXPECT_FALSE(Grid().VScroll1()->isVisible());
  EXPECT_FALSE(Grid().HScroll1()->isVisible());
  if (!qEnvironmentVariableIsEmpty("ZU_VIEWS_SHOTS")) {
    pane.resize(900, 560);
    Grid().ComZou(1)->click();
    pane.grab().save(qEnvironmentVariable("ZU_VIEWS_SHOTS") + QStringLiteral("/gpkb.png"));
    Grid().ComZou(0)->click();
    QTest::mouseClick(Grid().LabKB(Cell(0, 0)), Qt::LeftButton);
    pane.grab().save(qEnvironmentVariable("ZU_VIEWS_SHOTS") + QStringLiteral("/gpkb-wide.png"));
  }
}

TEST_F(GPKBTest, InstallPutsThePaneInItsSlot) {
  // An empty slot gives a factory that tests false, so the check after the install proves that
  // InstallPopupViews filled it.
  EXPECT_FALSE(InstalledPane(PaneSlot::GPKB1));
  InstallPopupViews();
  const PaneFactory make = InstalledPane(PaneSlot::GPKB1);
  ASSERT_TRUE(make);
  std::unique_ptr<TimetablePane> p = make();
  EXPECT_NE(dynamic_cast<GPKB*>(p.get()), nullptr);
}

}  // namespace
}  // namespace zu::test
