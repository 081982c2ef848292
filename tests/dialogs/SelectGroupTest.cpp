/*
 * Exercises the group chooser, first alone and then as the main window reaches it. The static
 * GpTxt and ShowGs carry the request into the dialog and the answer out again, so they are set
 * before construction and read back after a button or row click. The context menu is replaced by a
 * callback, which lets a right click trigger an action without a real popup. Creating and editing
 * groups open modal dialogs, and these are driven by zero-delay timers queued beforehand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "dialogs/InstallSubjectDialogs.h"
#include "dialogs/KmForm.h"
#include "dialogs/SelectGroup.h"
#include "dialogs/SetGroup.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/RoomsGroups.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

QListWidgetItem* row(QListWidget* l, const QString& text) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->text() == text) return l->item(i);
  return nullptr;
}

// Clicks the centre of the row with this text, in viewport coordinates. A missing row fails the
// test, but ASSERT_TRUE returns from this helper alone and the caller carries on.
void clickRow(QListWidget* l, const QString& text, Qt::MouseButton b = Qt::LeftButton,
              Qt::KeyboardModifiers mods = {}) {
  QListWidgetItem* it = row(l, text);
  ASSERT_TRUE(it) << text.toStdString();
  QTest::mouseClick(l->viewport(), b, mods, l->visualItemRect(it).center());
}

// Subjects 语文 and 数学, teaching groups 行政组 and 新教师组.
class SelectGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(2, 2, 1);
    // The last argument separates a subject (-1) from a teaching group (0). The order fixes the
    // indices used further down: 语文 0, 数学 1, 行政组 2, 新教师组 3.
    AddGroup(QStringLiteral("语文"), QString(), 0, -1);
    AddGroup(QStringLiteral("数学"), QString(), 0, -1);
    AddGroup(QStringLiteral("行政组"), QString(), 0, 0);
    AddGroup(QStringLiteral("新教师组"), QString(), 0, 0);
  }
  void TearDown() override {
    // The subjects and groups dialog can outlive the test that opened it; deleting a null pointer
    // does nothing when none is open.
    delete OpenSetGroup();
    ResetInstalls();
    pickers::ResetPickers();
    SetFrontend(nullptr);
  }
  // ShowGs 0 asks for multiple choice, 1 for a single one. On reassignment, as in d = open(...),
  // the new dialog is built before the old one is destroyed.
  std::unique_ptr<SelectGroup> open(const QString& GpTxt, qint16 ShowGs) {
    SelectGroup::GpTxt = GpTxt;
    SelectGroup::ShowGs = ShowGs;
    auto d = std::make_unique<SelectGroup>(nullptr);
    d->show();
    return d;
  }
  test::FakeFrontend ui;
};

TEST_F(SelectGroupTest, MultipleChoiceListsTeachingGroupsAndKeepsTypedText) {
  auto d = open(QStringLiteral("语文|行政组"), 0);
  EXPECT_EQ(d->ListView1->count(), 2);
  EXPECT_TRUE(row(d->ListView1, QStringLiteral("行政组"))->isSelected());
  EXPECT_EQ(d->Text1->text(), QStringLiteral("语文|行政组"));  // the subject stays in the line
  // The line, not the list selection, is what the button hands back, so a name that is no group at
  // all survives.
  d->Text1->setText(QStringLiteral("手写|行政组"));
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  EXPECT_EQ(SelectGroup::GpTxt, QStringLiteral("手写|行政组"));
  EXPECT_EQ(SelectGroup::ShowGs, 0);

  d = open(QStringLiteral("行政组"), 0);
  clickRow(d->ListView1, QStringLiteral("新教师组"), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("行政组|新教师组"));
  clickRow(d->ListView1, QStringLiteral("行政组"));  // a plain click: one row
  EXPECT_EQ(d->Text1->text(), QStringLiteral("行政组"));
  QTest::mouseClick(d->Command2, Qt::LeftButton);  // 取消: unchanged
  EXPECT_EQ(SelectGroup::GpTxt, QStringLiteral("行政组"));
}

TEST_F(SelectGroupTest, SingleChoicePicksASubjectAndEndsTheMode) {
  auto d = open(QString(), 1);
  EXPECT_EQ(d->ListView1->count(), 4);
  clickRow(d->ListView1, QStringLiteral("数学"));
  EXPECT_EQ(SelectGroup::GpTxt, QStringLiteral("数学"));
  EXPECT_FALSE(d->isVisible());
  // The dialog resets the mode from 1 to 0 itself, so a later caller gets multiple choice unless
  // it asks otherwise.
  EXPECT_EQ(SelectGroup::ShowGs, 0);
}

TEST_F(SelectGroupTest, MenuCreatesAndEditsGroups) {
  auto d = open(QStringLiteral("行政组"), 0);
  // 新建 shows NewGp; it makes teaching groups and ignores existing names.
  d->PopupMenu = [&](QMenu*) {
    // Queued before the trigger because NewGp runs modally: trigger() does not return until it
    // closes, and its event loop is what fires this timer.
    QTimer::singleShot(0, [] {
      auto* gp = qobject_cast<NewGp*>(QApplication::activeModalWidget());
      ASSERT_TRUE(gp);
      EXPECT_FALSE(gp->Option1_0->isEnabled());
      EXPECT_TRUE(gp->Option1_1->isChecked());
      // Split at |, this yields 男教师组 after trimming, the existing 行政组 and an empty piece. One new
      // group results, taking the count from 4 to 5.
      gp->Text1->setText(QStringLiteral(" 男教师组 |行政组|"));
      QTest::keyClick(gp->Text1, Qt::Key_Return);
    });
    d->M_New->trigger();
  };
  QTest::mouseClick(d->ListView1->viewport(), Qt::RightButton, {}, QPoint(300, 140));
  EXPECT_FALSE(d->M_Edit->isEnabled());  // no row under the pointer
  EXPECT_EQ(M.Groups.size(), 5);
  const qint16 made = FindGroup(QStringLiteral("男教师组"));
  ASSERT_GE(made, 0);
  EXPECT_EQ(M.Groups[made].是否科目, 0);
  EXPECT_TRUE(row(d->ListView1, QStringLiteral("男教师组")));
  EXPECT_EQ(d->Text1->text(), QStringLiteral("行政组"));

  // 编辑 opens the subjects and groups dialog on that group, modally.
  d->PopupMenu = [&](QMenu*) {
    QTimer::singleShot(0, [] {
      SetGroup* sg = OpenSetGroup();
      ASSERT_TRUE(sg && sg->isModal());
      EXPECT_EQ(sg->Text1->text(), QStringLiteral("新教师组"));
      // Renaming happens inside the modal dialog, so by the time the right click returns the
      // chooser's list already shows the new name.
      sg->Text1->setText(QStringLiteral("青年组"));
      QTest::mouseClick(sg->Command1, Qt::LeftButton);
    });
    d->M_Edit->trigger();
  };
  clickRow(d->ListView1, QStringLiteral("新教师组"), Qt::RightButton);
  EXPECT_TRUE(row(d->ListView1, QStringLiteral("青年组")));

  // 选择 and 不选 put the row's name into the line and take it out.
  d->PopupMenu = [&](QMenu*) { d->M_Select->trigger(); };
  clickRow(d->ListView1, QStringLiteral("青年组"), Qt::RightButton);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("行政组|青年组"));
  d->PopupMenu = [&](QMenu*) { d->M_Unselect->trigger(); };
  clickRow(d->ListView1, QStringLiteral("行政组"), Qt::RightButton);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("青年组"));
}

TEST_F(SelectGroupTest, InstallHandsTheDialogsToTheMainWindow) {
  InstallSubjectDialogs();
  ASSERT_TRUE(pickers::SelectGroup);
  EXPECT_TRUE(HasWindow(LinkedWindow::KmForm));
  // Index 2 is 行政组. Opened through the registry the dialog is not modal, unlike when 编辑 opens it.
  ASSERT_TRUE(OpenWindow(LinkedWindow::SetGroup, WindowArgs{.index = qint16(2)}));
  ASSERT_TRUE(OpenSetGroup());
  EXPECT_FALSE(OpenSetGroup()->isModal());
  EXPECT_EQ(OpenSetGroup()->Text1->text(), QStringLiteral("行政组"));
  ASSERT_TRUE(
      OpenWindow(LinkedWindow::KmForm, WindowArgs{.index = qint16(1), .index2 = qint16(-1)}));
  ASSERT_TRUE(OpenKmForm());
  EXPECT_EQ(OpenKmForm()->windowTitle(), QStringLiteral("数学 组的科目属性设置"));
  // TearDown deletes just the groups dialog, so this one is removed here.
  delete OpenKmForm();
}

}  // namespace
}  // namespace zu
