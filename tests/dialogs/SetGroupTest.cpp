#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialogs/SetGroup.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/RoomsGroups.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

QStringList texts(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out.append(l->item(i)->text());
  return out;
}

// Two classes with 语文; 张三 teaches it in 1班 and belongs to 行政组.
class SetGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(2, 2, 1);
    const qint16 a = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
    const qint16 b = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("2班"));
    test::AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 5);
    test::AddTinySubject(b, QStringLiteral("语文"), QString(), 5);
    test::AddTinyTeacher(QStringLiteral("李四"));
    AddGroup(QStringLiteral("行政组"), QString(), 0, 0);
    M.Teachers[0].所属组 = QStringLiteral("行政组");
    M.预设课表[0] = QStringLiteral("语文");
  }
  void TearDown() override {
    delete OpenSetGroup();
    ResetInstalls();
    SetFrontend(nullptr);
  }
  SetGroup* open(qint16 gp) {
    ShowSetGroup(nullptr, gp, false);
    return OpenSetGroup();
  }
  void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  test::FakeFrontend ui;
};

TEST_F(SetGroupTest, ListsFollowTheKind) {
  SetGroup* d = open(0);
  EXPECT_EQ(texts(d->List1), (QStringList{"2008级1班 语文", "2008级2班 语文"}));
  EXPECT_EQ(texts(d->List2), (QStringList{"张三"}));
  EXPECT_TRUE(d->Option1_0->isChecked());
  ChangeRecord().OpenRec();
  ChangeRecord().SetDqPoint(0);
  ChangeRecord().Add(0, 1, QStringLiteral("语文"), QString());
  // Switching the kind rebuilds the lists and keeps the undo history.
  d->Option1_1->click();
  EXPECT_EQ(M.Groups[0].是否科目, 0);
  EXPECT_TRUE(texts(d->List2).isEmpty());
  EXPECT_EQ(ChangeRecord().Count(), 1);
  d->Option1_0->click();
  EXPECT_EQ(texts(d->List2), (QStringList{"张三"}));

  click(d->Command8);  // ↓ to 行政组: its members
  EXPECT_EQ(d->Text1->text(), QStringLiteral("行政组"));
  EXPECT_EQ(texts(d->List2), (QStringList{"张三"}));
  EXPECT_TRUE(d->Option1_1->isChecked());
  click(d->Command8);  // on the last group: stays
  EXPECT_EQ(SetGroup::gp, 1);

  // New codes are stored (and the change record emptied then).
  d->Text2->setText(QStringLiteral("1||8"));
  d->Text4->setText(QStringLiteral("xzz"));
  click(d->Command7);
  EXPECT_EQ(M.Groups[1].Template.特殊, (QList<qint16>{1, 0, 8, 0}));
  EXPECT_EQ(M.Groups[1].拼音码, QStringLiteral("xzz"));
  EXPECT_EQ(ChangeRecord().Count(), 0);
  EXPECT_EQ(SetGroup::gp, 0);
}

TEST_F(SetGroupTest, NewNamesRenameAndDelete) {
  SetGroup* d = open(0);
  ui.inputs.push_back(QStringLiteral(" 英语 |  | 物理|"));
  click(d->Command4);
  EXPECT_GE(FindGroup(QStringLiteral("英语")), 0);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("物理"));
  EXPECT_EQ(M.Groups.size(), 4);
  EXPECT_NE(M.Groups[FindGroup(QStringLiteral("物理"))].是否科目, 0);

  // A name typed into the box renames everywhere on 确定; another group's name does nothing.
  SetGroup::gp = 0;
  d->LoadGroup();
  d->Text1->setText(QStringLiteral("行政组"));
  click(d->Command1);
  EXPECT_EQ(M.Groups[0].名称, QStringLiteral("语文"));
  d = open(0);
  d->Text1->setText(QStringLiteral("国语"));
  click(d->Command1);
  EXPECT_EQ(M.Classes[1].科目[0].名称, QStringLiteral("国语"));
  EXPECT_EQ(M.预设课表[0], QStringLiteral("国语"));

  d = open(0);
  ui.inputs.push_back(QStringLiteral(" 汉语 "));
  click(d->Command6);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("汉语"));

  // 删除 answered No still moves back; Yes deletes everywhere.
  SetGroup::gp = 1;
  d->LoadGroup();
  ui.answers.push_back(MsgAnswer::No);
  click(d->Command5);
  EXPECT_EQ(SetGroup::gp, 0);
  EXPECT_EQ(M.Groups.size(), 4);
  ui.answers.push_back(MsgAnswer::Yes);
  click(d->Command5);
  EXPECT_EQ(FindGroup(QStringLiteral("汉语")), -1);
  EXPECT_EQ(FindClassSubject(0, QStringLiteral("汉语")), -1);
  EXPECT_EQ(M.预设课表[0], QStringLiteral("自动"));
  EXPECT_EQ(d->Text1->text(), M.Groups[0].名称);
}

TEST_F(SetGroupTest, EmptySchoolShowsNothingAndStaleGroupIsLeftAlone) {
  test::ResetSchool(2, 2, 1);
  SetGroup* d = open(0);
  EXPECT_TRUE(d->Text1->text().isEmpty());
  click(d->Command5);  // nothing shown: no question
  ui.inputs.push_back(QStringLiteral("甲|乙"));
  click(d->Command4);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("乙"));
  EXPECT_EQ(SetGroup::gp, 1);

  // Another window deletes 甲: 乙 moves to index 0 and still takes the edit.
  d->Text4->setText(QStringLiteral("zzz"));
  DeleteGroup(QStringLiteral("甲"));
  AddGroup(QStringLiteral("丙"), QString(), 0, -1);
  click(d->Command1);
  EXPECT_TRUE(ui.Messages().isEmpty());
  EXPECT_EQ(M.Groups[0].拼音码, QStringLiteral("zzz"));
  EXPECT_NE(M.Groups[1].拼音码, QStringLiteral("zzz"));
  EXPECT_FALSE(d->isVisible());

  // 乙 itself goes: nothing is stored and the dialog stays.
  d = open(0);
  d->Text4->setText(QStringLiteral("xxx"));
  DeleteGroup(QStringLiteral("乙"));
  click(d->Command1);
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_NE(M.Groups[0].拼音码, QStringLiteral("xxx"));
  EXPECT_EQ(d->Text1->text(), QStringLiteral("丙"));
  EXPECT_TRUE(d->isVisible());

  // Opened again it shows the record as it stands.
  M.Groups[0].拼音码 = QStringLiteral("y");
  ShowSetGroup(nullptr, std::nullopt, false);
  EXPECT_EQ(d->Text4->text(), QStringLiteral("y"));
}

TEST_F(SetGroupTest, SlotBoxesGoThroughTheSlotEditor) {
  InstallSlotMaskDialog([](const QString& caption, const QString& in) {
    EXPECT_EQ(caption, QString()) << "the editor keeps its own title";
    return in + QStringLiteral("1");
  });
  SetGroup* d = open(1);
  QTest::mouseClick(d->Text3, Qt::LeftButton);
  EXPECT_EQ(d->Text3->text(), QStringLiteral("1"));
  EXPECT_EQ(M.Groups[1].特殊情况, QString());  // not until applied
  click(d->Command1);
  EXPECT_EQ(M.Groups[1].特殊情况, QStringLiteral("1"));
}

}  // namespace
}  // namespace zu
