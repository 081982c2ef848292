// The classic panes: the keys they read, the strip following the grid, the
// grade pane's grid, and the main window choosing the classic face.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSaveFile>
#include <QTest>
#include <memory>

#include "mainwindow/KbMain.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "rules/LessonOps.h"
#include "rules/ScheduleClass.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"
#include "views/BanKB.h"
#include "views/InstallClassicViews.h"
#include "views/KBGrid.h"
#include "views/KBTS.h"
#include "views/LjKB.h"
#include "views/TeaKB.h"
#include "widgets/JBLabel.h"

namespace zu {
namespace {

using test::AddTinyClass;
using test::AddTinySubject;
using test::PutLesson;

// Fixture for pane tests. The school has three days of two periods in a two-week cycle, so a cell
// index is slot * 2 + week: cell 4 is slot 2 in the first week, cell 5 the same slot in the
// second. Tests put lessons straight into the model, give a pane a key with SetczStr and call
// ReWrite before looking at its widgets.
class PanesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(3, 2, 2);
    InstallLessonOperations();
    SetFrontend(&ui);
    a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
    b = AddTinyClass(QStringLiteral("二年级"), QStringLiteral("一班"));
    AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    // This name differs from 张三 by an underscore, the same character that separates the parts of a
    // BTE_ key. A key parser that cut at the last underscore would look for 三 and miss this
    // teacher.
    AddTinySubject(b, QStringLiteral("数学"), QStringLiteral("张_三"), 4);
  }
  void TearDown() override {
    // The frontend is held as a plain pointer to the member ui, which dies with the fixture, so it
    // is withdrawn here.
    SetFrontend(nullptr);
    // A test's factory may capture its locals by reference. It is dropped before another test can
    // build a grade pane and call it.
    SetGradeGridFactory(nullptr);
  }
  test::FakeFrontend ui;
  qint16 a = 0, b = 0;
};

TEST_F(PanesTest, KeysNameTheirObjects) {
  const qint16 zs = FindTeacher(QStringLiteral("张三"));
  const qint16 zs2 = FindTeacher(QStringLiteral("张_三"));
  // A row is checked in the column that matches its prefix; the other two columns are filler. -1
  // is the answer for a name that is not in the school, and also for a prefix with no name after
  // it. 二年级 gives 1 because grades count from 0 in the order they were added.
  const struct {
    const char* key;
    int cls, tea, grade;
  } cases[] = {
      {"Sba一年级一班", a, -1, -1},
      {"Sba二年级一班", b, -1, -1},
      {"Sba三年级一班", -1, -1, -1},
      {"Ste张三", -1, zs, -1},
      {"BTE_b3_张三", -1, zs, -1},
      {"BTE_g12_张三", -1, zs, -1},
      {"BTE_b1_张_三", -1, zs2, -1},
      {"Ste李四", -1, -1, -1},
      {"Mlj二年级", -1, -1, 1},
      {"Mlj", -1, -1, -1},
      {"", -1, -1, -1},
      {"Mlj四年级", -1, -1, -1},
  };
  for (const auto& c : cases) {
    const QString key = QString::fromUtf8(c.key);
    if (key.startsWith(QLatin1String("Sba"))) {
      EXPECT_EQ(BanKB::ClassOfczStr(key), c.cls) << c.key;
    } else if (key.startsWith(QLatin1String("Ste")) || key.startsWith(QLatin1String("BTE"))) {
      // Both teacher prefixes go through one parser. BTE_ keys carry an extra part such as b3 or
      // g12, of varying length, which has to be skipped before the name begins.
      EXPECT_EQ(TeaKB::TeacherOfczStr(key), c.tea) << c.key;
    } else {
      // The empty key has no prefix to match, so it ends up here with the grade keys.
      EXPECT_EQ(LjKB::GradeOfczStr(key), c.grade) << c.key;
    }
  }
}

TEST_F(PanesTest, ClassPaneShowsTheClassAndItsStripFollowsClicks) {
  PutLesson(a, 4, QStringLiteral("语文"));
  BanKB pane;
  QList<qint16> moves;
  // The hook appends its four arguments to one flat list, so comparing the list later proves both
  // the values and the number of calls.
  pane.KBmove = [&](qint16 Ban, qint16 njs, qint16 Zou, qint16 km) {
    moves << Ban << njs << Zou << km;
  };
  pane.SetczStr(QStringLiteral("Sba一年级一班"));
  pane.ReWrite();
  EXPECT_EQ(pane.KBGrid1->Ban, a);
  EXPECT_EQ(pane.KBGrid1->Label1->text(), QStringLiteral("一年级一班的课表"));
  EXPECT_EQ(pane.KBTS1->Ban(), a);
  // A click on slot 2 points the strip at it.
  pane.KBGrid1->LabKB_MouseDown(4, 1, 0, 10, 10);
  pane.KBGrid1->LabKB_MouseUp(4, 1, 0, 10, 10);
  // The strip's njs is the cell index, not the slot: slot 2 of the first week is 2 * 2 + 0 = 4.
  EXPECT_EQ(pane.KBTS1->njs(), 4);
  EXPECT_EQ(pane.KBTS1->LabKM[0]->text(), QStringLiteral("语文"));
  // The mouse over a cell reaches the main window; the expanded view
  // gives the week copy of the cell (cell 5: slot 2, week 2).
  pane.KBGrid1->ComZou_Click(0);
  pane.KBGrid1->LabKB_MouseMove(5, 0, 0, 10, 10);
  // Cell 5 is split into slot 5 / 2 = 2 and week 5 % 2 = 1, and the course is -1 because only cell
  // 4 holds a lesson. The list has no other entries, so the earlier press and release did not
  // report a move.
  EXPECT_EQ(moves, (QList<qint16>{a, 2, 1, -1}));
  // A key of no class: nothing of class 0 is shown.
  pane.SetczStr(QStringLiteral("Sba不存在"));
  pane.ReWrite();
  // The grid must take -1 here. Falling back to 0 would show 一年级一班, a real class.
  EXPECT_EQ(pane.KBGrid1->Ban, -1);
  EXPECT_EQ(pane.KBGrid1->LabKB[4]->Caption(), QString());
}

TEST_F(PanesTest, TeacherPaneKeepsTheStripSlot) {
  PutLesson(b, 6, QStringLiteral("数学"));
  TeaKB pane;
  pane.SetczStr(QStringLiteral("BTE_b1_张_三"));
  pane.ReWrite();
  EXPECT_EQ(pane.KBGrid1->Label1->text(), QStringLiteral("张_三的课表"));
  // A release without a press is enough to move the strip. Cell 6 is slot 3 in the first week, and
  // the strip gets the class taught there, since its own position is a class and a cell.
  pane.KBGrid1->LabKB_MouseUp(6, 1, 0, 10, 10);
  EXPECT_EQ(pane.KBTS1->Ban(), b);
  EXPECT_EQ(pane.KBTS1->njs(), 6);
  pane.SetczStr(QStringLiteral("Ste张三"));
  pane.ReWrite();
  // 张三 has no lesson in cell 6, yet the strip stays on the class and cell chosen under the other
  // teacher: changing the key redraws the grid without resetting the strip.
  EXPECT_EQ(pane.KBTS1->njs(), 6);
  EXPECT_EQ(pane.KBTS1->Ban(), b);
}

// Stands in for a real grade grid and records what the pane tells it. It is a QWidget so that the
// pane can host it, and a GradeGrid so that the pane can drive it; the KBClick and KBmove hooks
// come from that interface and are called by the test as if the user had acted.
class FakeGradeGrid : public QWidget, public GradeGrid {
 public:
  using QWidget::QWidget;
  void Setlj(qint16 v) override { lj = v; }
  void SetStartL(qint16 v) override { StartL = v; }
  void ReWrite() override { ++rewrites; }
  // 99 is neither a grade nor a start the test expects, so a setter that was never called cannot
  // pass for one called with 0.
  qint16 lj = 99, StartL = 99;
  int rewrites = 0;
};

TEST_F(PanesTest, GradePaneHostsTheInstalledGrid) {
  {
    // With no factory installed the pane has no grid, and both SetczStr and ReWrite must cope with
    // the null pointer.
    LjKB empty;
    EXPECT_EQ(empty.LjKBGrid1, nullptr);
    empty.SetczStr(QStringLiteral("Mlj一年级"));
    empty.ReWrite();
  }
  FakeGradeGrid* made = nullptr;
  // The factory has to be in place before the pane is constructed, because the constructor is what
  // calls it.
  SetGradeGridFactory([&](QWidget* parent) { return made = new FakeGradeGrid(parent); });
  LjKB pane;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(pane.LjKBGrid1, made);
  pane.SetczStr(QStringLiteral("Mlj二年级"));
  pane.ReWrite();
  EXPECT_EQ(made->lj, 1);
  EXPECT_EQ(made->StartL, 0);
  EXPECT_EQ(made->rewrites, 1);
  PutLesson(b, 3, QStringLiteral("数学"));
  // Cell 3 is slot 1 in the second week, so the course name appears in the strip's second label,
  // LabKM[1].
  made->KBClick(b, 3, true, 0);
  EXPECT_EQ(pane.KBTS1->LabKM[1]->text(), QStringLiteral("数学"));
  QList<qint16> moves;
  // The pane's hook is set long after the grid was connected, so the grid's move has to look it up
  // when it fires.
  pane.KBmove = [&](qint16 Ban, qint16 njs, qint16 Zou, qint16) { moves << Ban << njs << Zou; };
  made->KBmove(b, 1, -1);
  EXPECT_EQ(moves, (QList<qint16>{b, 1, -1}));
}

// The main window with the classic face: a class node shows the class pane,
// a teacher node the teacher pane.
TEST_F(PanesTest, MainWindowShowsTheClassicFace) {
  ResetInstalls();
  InstallClassicViews();
  // Mode 1 is the classic face. It is set before the window is built and, being part of the global
  // model, is put back to 0 at the end.
  M.InterfaceMode = 1;
  auto w = std::make_unique<KbMain>();
  w->WriteTreeview1();
  w->show();
  ObjectTree* tree = w->TreeView1();
  // A node inside a collapsed branch has no rectangle to click, so the tree is opened first.
  tree->expandAll();
  auto click = [&](const QString& key) {
    const QRect r = tree->NodeRect(key);
    // ASSERT_TRUE leaves the lambda, not the test, and for that the lambda must return void.
    ASSERT_TRUE(r.isValid()) << key.toStdString();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
  };
  click(QStringLiteral("Sba一年级一班"));
  TimetablePane* ban = w->Pane(PaneSlot::BanKB1);
  TimetablePane* tea = w->Pane(PaneSlot::TeaKB1);
  ASSERT_NE(ban, nullptr);
  ASSERT_NE(tea, nullptr);
  EXPECT_TRUE(ban->Widget()->isVisible());
  // The cast relies on InstallClassicViews having filled this slot with a BanKB.
  EXPECT_EQ(static_cast<BanKB*>(ban)->KBGrid1->Label1->text(), QStringLiteral("一年级一班的课表"));
  click(QStringLiteral("Ste张三"));
  EXPECT_FALSE(ban->Widget()->isVisible());
  EXPECT_TRUE(tea->Widget()->isVisible());
  EXPECT_EQ(static_cast<TeaKB*>(tea)->KBGrid1->Label1->text(), QStringLiteral("张三的课表"));
  // "更换界面" goes back to the other face.
  static_cast<TeaKB*>(tea)->KBGrid1->Menu_R_FaceChange_Click();
  // The pane that asked for the change outlives it: tea is still used on the next line, now
  // hidden.
  EXPECT_EQ(M.InterfaceMode, 0);
  EXPECT_FALSE(tea->Widget()->isVisible());
  w.reset();
  ResetInstalls();
  M.InterfaceMode = 0;
}

}  // namespace
}  // namespace zu

namespace zu {
namespace {

// The sample school in the classic face, as the main window shows it. With
// ZU_SHOT_DIR set the window is also saved there as PNG files.
TEST(SampleSchoolTest, ClassAndTeacherInTheClassicFace) {
  test::FakeFrontend ui;
  SetFrontend(&ui);
  InstallLessonOperations();
  ResetModel();
  BuildDefaultSchool(1, QDate(2026, 9, 1));
  for (qint16 c = 0; c < M.Classes.size(); ++c) ScheduleClass(c);
  ResetInstalls();
  InstallClassicViews();
  M.InterfaceMode = 1;
  auto w = std::make_unique<KbMain>();
  w->WriteTreeview1();
  w->resize(1280, 800);
  w->show();
  // The pictures need a window that is really on screen, so the test waits up to 30 seconds for
  // it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
  ObjectTree* tree = w->TreeView1();
  tree->expandAll();
  const QString dir = qEnvironmentVariable("ZU_SHOT_DIR");
  auto showKey = [&](const QString& key, const char* file) {
    const QRect r = tree->NodeRect(key);
    ASSERT_TRUE(r.isValid()) << key.toStdString();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    // The click's pending repaints are handled before the window is grabbed.
    QCoreApplication::processEvents();
    if (dir.isEmpty()) return;
    QSaveFile out(dir + u'/' + QString::fromLatin1(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(w->grab().save(&out, "PNG"));
    // QSaveFile writes to a temporary file and puts it under the final name on commit, so a failed
    // save leaves no half-written picture.
    ASSERT_TRUE(out.commit());
  };
  const ClassRecord& c = M.Classes[0];
  showKey(QStringLiteral("Sba") + c.Key(), "classic-class.png");
  auto* ban = static_cast<BanKB*>(w->Pane(PaneSlot::BanKB1));
  EXPECT_TRUE(ban->isVisible());
  EXPECT_EQ(ban->KBGrid1->LabXQ[1]->text(), QStringLiteral("星期一"));
  EXPECT_EQ(ban->KBGrid1->Label1->text(), c.Key() + QStringLiteral("的课表"));
  int filled = 0;
  // isHidden looks at the label's own state, whatever its parents do. How many cells are filled is
  // up to the scheduler, so the test asks for at least one.
  for (JBLabel* l : ban->KBGrid1->LabKB) filled += !l->isHidden() && !l->Caption().isEmpty();
  EXPECT_GT(filled, 0);
  const QString teacher = c.科目[0].教师;
  ASSERT_FALSE(teacher.isEmpty());
  showKey(QStringLiteral("Ste") + teacher, "classic-teacher.png");
  auto* tea = static_cast<TeaKB*>(w->Pane(PaneSlot::TeaKB1));
  EXPECT_TRUE(tea->isVisible());
  EXPECT_EQ(tea->KBGrid1->Label1->text(), teacher + QStringLiteral("的课表"));
  // The window goes first, while the installs and the frontend it was built with are still there.
  // ui is a local, so the global pointer to it is cleared before the test returns.
  w.reset();
  ResetInstalls();
  M.InterfaceMode = 0;
  SetFrontend(nullptr);
}

}  // namespace
}  // namespace zu
