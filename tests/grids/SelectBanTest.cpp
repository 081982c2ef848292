// The class picker, and the main window showing the grid view.
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "GridFixture.h"
#include "grids/GridTexts.h"
#include "grids/InstallGridView.h"
#include "grids/SelectBan.h"
#include "mainwindow/KbMain.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// The indices follow the order of adding: 0 and 1 are the first two classes of 初一级, 2 is in 初二级
// and 3 is again in 初一级. The tree groups by grade, so its order is 0, 1, 3, 2.
TEST_F(GridTest, TickedGradeGivesAllItsClasses) {
  AddTinyClass(QStringLiteral("初二级"), QStringLiteral("1_班"));
  AddTinyClass(QStringLiteral("初一级"), QStringLiteral("3班"));
  SelectBan picker;
  picker.NoSelectBans = QStringLiteral("1");
  picker.BuildTree();
  ASSERT_EQ(picker.TreeView1->topLevelItemCount(), 2);
  QTreeWidgetItem* grade = picker.TreeView1->topLevelItem(0);
  ASSERT_EQ(grade->childCount(), 2);  // 1班 and 3班; 2班 left out
  EXPECT_FALSE(grade->isExpanded());
  // Ticking the grade ticks its classes even while it is collapsed, and a class left out of the
  // tree is not in the answer.
  grade->setCheckState(0, Qt::Checked);
  QTest::mouseClick(picker.Command3, Qt::LeftButton);
  EXPECT_EQ(picker.SelectBans, QStringLiteral("0|3"));

  // "全选" then "确定": every class offered, in tree order; "_" in a name.
  picker.NoSelectBans.clear();
  // The list of classes left out takes effect when the tree is built, so it is built again after
  // the change.
  picker.BuildTree();
  QTest::mouseClick(picker.Command1, Qt::LeftButton);
  QTest::mouseClick(picker.Command3, Qt::LeftButton);
  EXPECT_EQ(picker.SelectBans, QStringLiteral("0|1|3|2"));
  QTest::mouseClick(picker.Command2, Qt::LeftButton);
  QTest::mouseClick(picker.Command3, Qt::LeftButton);
  EXPECT_EQ(picker.SelectBans, QString());
  // The class index follows the last underscore of the key; the one inside the class name must not
  // cut it short.
  EXPECT_EQ(ClassIndexOfPickerKey(QStringLiteral("初二级1_班_2")), 2);
}

TEST_F(GridTest, MainWindowShowsTheGridForClassesAndTeachers) {
  // Done before the window is built, so that its pane holds a real ykKBGrid, which the cast below
  // checks.
  InstallGridView();
  ASSERT_TRUE(pickers::SelectBan);
  KbMain w;
  w.resize(900, 600);
  w.show();
  auto* grid = dynamic_cast<ykKBGrid*>(w.Pane(PaneSlot::ykKBGrid1));
  ASSERT_NE(grid, nullptr);
  M.InterfaceMode = 0;
  w.WriteTreeview1();
  for (const QString& key : {QStringLiteral("Sba初一级2班"), QStringLiteral("Ste李老师")}) {
    // A node under a collapsed parent has no rectangle to click, so the tree is opened before
    // NodeRect is asked.
    w.TreeView1()->expandAll();
    const QRect r = w.TreeView1()->NodeRect(key);
    ASSERT_TRUE(r.isValid()) << key.toStdString();
    QTest::mouseClick(w.TreeView1()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(grid->czStr(), key);
    EXPECT_TRUE(grid->isVisible()) << key.toStdString();
  }
  EXPECT_EQ(grid->Tea(), FindTeacher(QStringLiteral("李老师")));
  grid->Menu_R_FaceChange_Click();
  EXPECT_EQ(M.InterfaceMode, 1);
  EXPECT_FALSE(grid->isVisible());
  // M outlives the test, so the mode is put back for those that follow.
  M.InterfaceMode = 0;
}

}  // namespace
}  // namespace zu::test
