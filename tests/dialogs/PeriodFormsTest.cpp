#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "DialogTestHelpers.h"
#include "dialogs/SetKeJsForm.h"
#include "dialogs/SetKeShiForm.h"
#include "dialogs/SetShiJian.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

class PeriodForms : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 1);
  }
  void TearDown() override { SetFrontend(nullptr); }
  test::FakeFrontend ui;
};

TEST_F(PeriodForms, PropertiesDialogShowsAndReturnsTimes) {
  SetKeJsForm f(nullptr, QStringLiteral("|第一节|True|上午课|480|525"));
  EXPECT_EQ(f.Text2->text(), QStringLiteral("8:0"));
  EXPECT_EQ(f.Text3->text(), QStringLiteral("8:45"));
  f.Text2->setText(QStringLiteral("8:30"));
  QTest::mouseClick(test::ButtonWithText(&f, QStringLiteral("确定")), Qt::LeftButton);
  EXPECT_EQ(f.JsStr, QStringLiteral("|第一节|True|上午课|510|525|"));

  SetKeJsForm g(nullptr, QStringLiteral("|a|True|下午课|1|2"));
  g.Text1->setText(QStringLiteral("b"));
  QTest::mouseClick(test::ButtonWithText(&g, QStringLiteral("取消")), Qt::LeftButton);
  EXPECT_EQ(g.JsStr, QStringLiteral("|a|True|下午课|1|2"));
}

TEST_F(PeriodForms, LimitsEditComputeAndRefuse) {
  M.有效天数 = 5;
  M.最值 = LimitTables{};
  const LimitTables before = M.最值;
  auto* d = new SetKeShiForm(nullptr);
  d->show();
  d->SelectRow(12);
  d->Text1[0]->clear();
  QTest::keyClicks(d->Text1[0], QStringLiteral("3"));
  EXPECT_EQ(d->ListView1->topLevelItem(11)->text(1), QStringLiteral("3"));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("计算")), Qt::LeftButton);
  EXPECT_EQ(d->ListView1->topLevelItem(5)->text(1), QStringLiteral("2"));
  EXPECT_EQ(d->ListView1->topLevelItem(5)->text(4), QStringLiteral("1"));
  EXPECT_EQ(M.最值, before);  // nothing reaches the model before "确定"
  d->SelectRow(3);
  d->Text1[2]->clear();
  QTest::keyClicks(d->Text1[2], QStringLiteral("x"));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("确定")), Qt::LeftButton);
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(M.最值, before);
  d->Text1[2]->clear();
  QTest::keyClicks(d->Text1[2], QStringLiteral("-1"));
  d->Check1->setChecked(true);
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("确定")), Qt::LeftButton);
  EXPECT_EQ(M.最值.下午[3], -1);
  EXPECT_EQ(M.最值.日[6], 2);
  EXPECT_EQ(M.最值全部计算, -1);
}

TEST_F(PeriodForms, PlanWindowHintShowsAllItsLines) {
  auto* w = new SetShiJian(nullptr);
  w->show();
  EXPECT_TRUE(w->Label1->text().startsWith(QStringLiteral("“自动”表示")));
  EXPECT_GE(w->Label1->height(), w->Label1->heightForWidth(w->Label1->width()));
  EXPECT_LE(w->Label1->geometry().bottom(), w->height());
  w->close();
}

TEST_F(PeriodForms, PlanWindowClicksAndApplies) {
  auto* w = new SetShiJian(nullptr);
  w->show();
  // Row header click: the first cell decides for the whole row.
  QTest::mouseClick(w->LabJs[1], Qt::LeftButton);
  QTest::mouseClick(w->LabKe[0], Qt::LeftButton);
  EXPECT_EQ(w->LabKe[5]->text(), QString());
  EXPECT_EQ(w->LabKe[9]->text(), QString());
  EXPECT_EQ(w->LabKe[0]->text(), QString());
  QTest::mouseClick(w->LabXQ[6], Qt::LeftButton);  // no sixth school day
  w->clickedRow = 2;
  w->MenuCommand(QStringLiteral("增加一节"));
  EXPECT_TRUE(w->LabJs[4]->isVisible());
  ui.answers.push_back(MsgAnswer::No);
  QTest::mouseClick(w->Command2, Qt::LeftButton);
  EXPECT_EQ(M.日课时, 5);
  EXPECT_EQ(M.预设课表[5], QString());
  EXPECT_EQ(M.预设课表[6], QString());
  EXPECT_EQ(M.预设课表[1], QStringLiteral("自动"));
}

}  // namespace
}  // namespace zu
