// The classroom and group pane in the main window: a click on a room in the
// tree shows it in the right pane.

#include <QTest>

#include "PopupSchool.h"
#include "mainwindow/KbMain.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/Registry.h"
#include "views/GPKB.h"
#include "views/GpKBGrid.h"
#include "views/InstallPopupViews.h"
#include "views/ShowKBCanvas.h"

namespace zu::test {
namespace {

// Drives a real KbMain with the popup views installed: a room and one lesson go into the model,
// the tree is filled from it, and a mouse click on the room's node must bring up a GPKB pane with
// that key.
class GPKBMainWindowTest : public PopupSchool {
 public:
  void TearDown() override { ResetInstalls(); }
  FakeFrontend ui;
};

TEST_F(GPKBMainWindowTest, ARoomPickedInTheTreeShowsInThePane) {
  AddRoomAndTeams({"语文组"}, 1);
  PutLesson(a, Cell(0, 0), QStringLiteral("语文"));
  At(a, Cell(0, 0)).教室 = QStringLiteral("201");
  ResetInstalls();
  InstallPopupViews();
  KbMain w;
  w.resize(1000, 700);
  w.WriteTreeview1();
  w.show();
  ObjectTree* tree = w.TreeView1();
  // The node must be unfolded to have a rectangle that can be clicked.
  tree->expandAll();
  const QRect r = tree->NodeRect(QStringLiteral("Sjs201"));
  ASSERT_TRUE(r.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
  auto* pane = dynamic_cast<GPKB*>(w.Pane(PaneSlot::GPKB1));
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->isVisible());
  EXPECT_EQ(pane->czStr(), QStringLiteral("Sjs201"));
  // One class in week 1 and none in week 2: the weeks differ, so the merged label shows the mark
  // instead of a count.
  EXPECT_EQ(pane->GpKBGrid1()->LabKB(Cell(0, 0))->text(), QStringLiteral("★★"));
  EXPECT_EQ(pane->Host(), static_cast<PaneHost*>(&w));
  if (!qEnvironmentVariableIsEmpty("ZU_VIEWS_SHOTS"))
    w.grab().save(qEnvironmentVariable("ZU_VIEWS_SHOTS") + QStringLiteral("/kbmain-gpkb.png"));
}

}  // namespace
}  // namespace zu::test
