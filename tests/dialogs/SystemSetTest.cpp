#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/SystemSet.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

QPushButton* button(QWidget* w, const QString& text) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(SystemSetForm, RefusalKeepsTheDialogAndMovesRebuildTheTree) {
  test::FakeFrontend ui;
  SetFrontend(&ui);
  test::ResetSchool(5, 4, 1);
  test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  test::AddTinyClass(QStringLiteral("2009级"), QStringLiteral("1班"));
  test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("2班"));
  auto* d = new SystemSet(nullptr);
  d->show();
  ui.calls.clear();
  d->LessonTypes->setText(QStringLiteral("早自习,正课"));
  d->TimetableName->setText(QStringLiteral("新课表"));
  QTest::mouseClick(button(d, QStringLiteral("确定")), Qt::LeftButton);
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(d->isVisible());
  EXPECT_NE(M.课表名, QStringLiteral("新课表"));

  QTreeWidgetItem* first = d->TreeView1->topLevelItem(0)->child(0);
  d->TreeView1->setCurrentItem(first);
  QTest::mouseClick(button(d, QStringLiteral("↓")), Qt::LeftButton);
  EXPECT_EQ(M.Classes[2].Key(), QStringLiteral("2008级1班"));
  EXPECT_EQ(d->TreeView1->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("BA_2"));
  EXPECT_TRUE(ui.CallsOf(QStringLiteral("WriteTreeview1")).isEmpty());
  QTest::mouseClick(button(d, QStringLiteral("取消")), Qt::LeftButton);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("WriteTreeview1")).size(), 1);
  SetFrontend(nullptr);
}

}  // namespace
}  // namespace zu
