/*
 * Drives KmForm, the subject properties dialog, through its widgets and checks what reaches the
 * global school M, the undo history and the fake frontend. Two statics steer the form: Ban with a
 * class index and km with one of its subjects, or Ban at -1 and km with a group index. A test
 * queues replies in ui.answers or ui.inputs, or replaces a picker hook, then edits and clicks and
 * reads M back. M and the hooks outlive a test, so the fixture rebuilds the school in SetUp and
 * resets the hooks around each run. The last test calls SyncGroupMembers directly, without a form.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/KmForm.h"
#include "dialogs/SubjectEdits.h"
#include "mainwindow/Pickers.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/RoomsGroups.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"
#include "views/TSset.h"

namespace zu {
namespace {

// One class 1班 with 语文 (张三) and 数学 (李四), their subject groups, and a
// teaching group 行政组 listed by 张三.
class KmFormTest : public ::testing::Test {
 protected:
  // The order fixes indexes the tests rely on: 语文 and 数学 are subjects 0 and 1 of the class, 张三 is
  // teacher 0, and 行政组 stands right behind 数学 in M.Groups because it is appended after the subject
  // groups.
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 2, 1);
    ban = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
    test::AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 5);
    test::AddTinySubject(ban, QStringLiteral("数学"), QStringLiteral("李四"), 4);
    GroupRecord admin;
    admin.名称 = QStringLiteral("行政组");
    admin.Template.名称 = admin.名称;
    admin.Template.TypeSettings = QList<LessonTypeSettings>(1);
    // One code per slot: 5 days of 2 periods give 10 entries, the length the stored code string
    // has in TeachingGroupMembersAndKind.
    admin.Template.特殊 = QList<qint16>(M.LastSlot + 1, 0);
    M.Groups.append(admin);
    M.Teachers[0].所属组 = QStringLiteral("行政组");
    // 王五 teaches nothing and belongs to no group, so he can serve as a known name or a new member
    // without disturbing the subjects.
    test::AddTinyTeacher(QStringLiteral("王五"));
    pickers::ResetPickers();
  }
  // A form made by ShowKmForm is not in forms, so it is deleted here, while the frontend is still
  // installed. The forms made by open() go later, when the fixture's members are destroyed.
  void TearDown() override {
    if (KmForm* f = OpenKmForm()) delete f;
    pickers::ResetPickers();
    SetFrontend(nullptr);
  }
  // Ban and km must be set before the constructor runs, since it is given only a parent. The
  // unique_ptr in forms owns the form; with WA_DeleteOnClose left on, a closing click would delete
  // it a second time and the isVisible() checks after it would read freed memory.
  KmForm* open(qint16 Ban, qint16 km) {
    KmForm::Ban = Ban;
    KmForm::km = km;
    auto* f = new KmForm(nullptr);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    forms.emplace_back(f);
    return f;
  }
  void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

  test::FakeFrontend ui;
  qint16 ban = 0;
  std::vector<std::unique_ptr<KmForm>> forms;
};

// A teacher two teachers are called: the course keeps its own, said once.
TEST_F(KmFormTest, MistypedTeacherIsOnlyCreatedAfterYes) {
  KmForm* f = open(ban, 0);
  ASSERT_EQ(f->Combo1->currentText(), QStringLiteral("语文"));
  f->Text2->setText(QStringLiteral("张山"));
  // With No the unknown name is neither added as a teacher nor stored in the course, and the one
  // message has to quote it so the user can see the typing error.
  ui.answers.push_back(MsgAnswer::No);
  f->ApplySubjectEdits();
  EXPECT_EQ(FindTeacher(QStringLiteral("张山")), -1);
  EXPECT_EQ(M.Classes[ban].科目[0].教师, QStringLiteral("张三"));
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("张山")));

  f->Text2->setText(QStringLiteral("张山"));
  ui.answers.push_back(MsgAnswer::Yes);
  f->ApplySubjectEdits();
  EXPECT_GE(FindTeacher(QStringLiteral("张山")), 0);
  EXPECT_EQ(M.Classes[ban].科目[0].教师, QStringLiteral("张山"));

  // A known name asks nothing.
  f->Text2->setText(QStringLiteral("王五"));
  f->ApplySubjectEdits();
  // Messages() accumulates over the whole test: one question for the No, one for the Yes, and none
  // added by 王五.
  EXPECT_EQ(ui.Messages().size(), 2);
  EXPECT_EQ(M.Classes[ban].科目[0].教师, QStringLiteral("王五"));
}

TEST_F(KmFormTest, HoursPageWritesThroughTheRowsAndApplies) {
  // A two-week cycle is needed here, so the school from SetUp is thrown away and ban has to be
  // taken again from the new one.
  test::ResetSchool(5, 2, 2);
  ban = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  test::AddTinySubject(ban, QStringLiteral("语文"), QString(), 2);
  KmForm* f = open(ban, 0);
  EXPECT_EQ(f->Label1[0]->text(), QStringLiteral("正课2周总课时："));
  f->Text1[7]->setText(QStringLiteral("0"));
  f->Text1[2]->setText(QStringLiteral("2"));
  // An edit goes into the selected row of the list at once, before 确定; Text1[2] lands in column 3,
  // as column 0 is not an edit field.
  EXPECT_EQ(f->ListView1->topLevelItem(0)->text(3), QStringLiteral("2"));
  f->TSset1->setTSstr(QStringLiteral("9|9|9"));
  click(f->Command1);
  const LessonTypeSettings& s = M.Classes[ban].科目[0].TypeSettings[0];
  // The hours follow from the codes: 3 slots with code 9, each occurring in 2 weeks, make 3 * 2 =
  // 6.
  EXPECT_EQ(s.课时, 6);  // three must-slots in a two-week cycle
  EXPECT_EQ(s.折算, 100);
  EXPECT_EQ(s.日最大课时, 2);
  EXPECT_EQ(M.Classes[ban].科目[0].特殊.mid(0, 4), (QList<qint16>{9, 9, 9, 0}));
  EXPECT_FALSE(f->isVisible());
}

TEST_F(KmFormTest, UnchangedApplyKeepsTheUndoHistory) {
  ChangeRecord().OpenRec();
  ChangeRecord().SetDqPoint(0);
  // One entry is put into the history by hand, so that Count() shows whether an apply kept it (1)
  // or emptied it (0).
  ChangeRecord().Add(ban, 3, QStringLiteral("语文"), QString());
  ASSERT_EQ(ChangeRecord().Count(), 1);
  KmForm* f = open(ban, 1);
  f->Check2->setChecked(true);  // only the kind changes
  // StepSubject applies the current subject before it moves, so 主科 is stored for subject 1
  // although km is already 0 afterwards.
  f->StepSubject(-1);
  EXPECT_EQ(M.Classes[ban].科目[1].主科, 1);
  EXPECT_EQ(ChangeRecord().Count(), 1);
  EXPECT_EQ(KmForm::km, 0);

  f->TSset1->SetCodeAt(4, 1);  // new codes are stored and enforced
  f->ApplySubjectEdits();
  EXPECT_EQ(M.Classes[ban].科目[0].特殊[4], 1);
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(KmFormTest, ModelessGroupReloadsAndRefusesAStaleRecord) {
  // Here 语文 is group 0, 数学 group 1 and 行政组 group 2. Deleting 语文 leaves 行政组 at index 1, where the
  // open form found 数学.
  const qint16 math = FindGroup(QStringLiteral("数学"));
  ShowKmForm(nullptr, qint16(-1), math);
  KmForm* f = OpenKmForm();
  ASSERT_TRUE(f && f->isVisible() && !f->isModal());
  EXPECT_EQ(f->windowTitle(), QStringLiteral("数学 组的科目属性设置"));
  EXPECT_EQ(f->TabStrip1->count(), 3);

  // Shown again after another window changed the record: it reads it anew.
  M.Groups[math].Template.TypeSettings[0].课时 = 7;
  ShowKmForm(nullptr, qint16(-1), math);
  EXPECT_EQ(f->Text1[0]->text(), QStringLiteral("7"));

  // 语文 goes away meanwhile: 数学 moves up, 行政组 takes its index; the
  // edit still goes to 数学.
  f->Text1[0]->setText(QStringLiteral("9"));
  // Copied before the deletion, to prove that an apply by the old index did not overwrite 行政组.
  const GroupRecord adminBefore = M.Groups[math + 1];
  DeleteGroup(QStringLiteral("语文"));
  click(f->Command1);
  EXPECT_TRUE(ui.Messages().isEmpty());
  EXPECT_EQ(M.Groups[math], adminBefore);
  EXPECT_EQ(M.Groups[FindGroup(QStringLiteral("数学"))].Template.TypeSettings[0].课时, 9);
  EXPECT_FALSE(f->isVisible());

  // 数学 itself goes away: nothing is stored, the dialog stays open.
  ShowKmForm(nullptr, qint16(-1), FindGroup(QStringLiteral("数学")));
  // The pointer is fetched again because the earlier window was closed by its apply and need not
  // be the one now shown.
  f = OpenKmForm();
  f->Text1[0]->setText(QStringLiteral("5"));
  DeleteGroup(QStringLiteral("数学"));
  const QList<GroupRecord> groups = M.Groups;
  click(f->Command1);
  EXPECT_EQ(ui.Messages(),
            QStringList{QStringLiteral("Ok|这门课已被删除或者改动，刚才的修改没有保存。")});
  EXPECT_EQ(M.Groups, groups);
  EXPECT_TRUE(f->isVisible());
  f->close();
}

TEST_F(KmFormTest, TeachingGroupMembersAndKind) {
  const qint16 admin = FindGroup(QStringLiteral("行政组"));
  KmForm* f = open(-1, admin);
  ASSERT_EQ(f->List1->count(), 1);
  EXPECT_FALSE(f->Check1->isChecked());
  EXPECT_FALSE(f->Fram[0]->isVisible());  // no hours page for a teaching group
  EXPECT_FALSE(f->ListView1->isEnabled());
  // The hook stands in for the teacher picker. It receives the present members and returns a new
  // list separated by bars; the empty entry in the middle is dropped, which leaves two rows in
  // List1.
  pickers::SelectTea = [](QWidget*, const QString& in, qint16 gs, bool) {
    EXPECT_EQ(in, QStringLiteral("张三"));
    EXPECT_EQ(gs, 0);
    return QStringLiteral("李四||王五");
  };
  QTest::mouseClick(f->List1->viewport(), Qt::LeftButton);
  ASSERT_EQ(f->List1->count(), 2);
  f->TSset2->SetCodeAt(0, 1);
  click(f->Command1);
  EXPECT_EQ(M.Teachers[0].所属组, QString());
  EXPECT_EQ(M.Teachers[FindTeacher(QStringLiteral("李四"))].所属组, QStringLiteral("行政组"));
  EXPECT_EQ(M.Groups[admin].特殊情况, QStringLiteral("1|0|0|0|0|0|0|0|0|0|"));
  // Three teachers change: 张三 leaves the group, 李四 and 王五 join it, and each is reported to the
  // tree once.
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1GpChange")).size(), 3);
}

TEST_F(KmFormTest, EmptyRecordLeavesOnlyNewAndDeleteMovesBack) {
  KmForm* f = open(ban, 1);
  click(f->Command4);  // 删除 数学: back to 语文
  EXPECT_EQ(FindClassSubject(ban, QStringLiteral("数学")), -1);
  EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("语文"));
  click(f->Command4);  // the last subject: its empty record stays
  // A class keeps at least one subject record. Deleting the last one blanks it, and the form then
  // allows a new subject but no edits or apply.
  EXPECT_EQ(M.Classes[ban].科目.size(), 1);
  EXPECT_FALSE(f->Command1->isEnabled());
  EXPECT_FALSE(f->Text2->isEnabled());
  EXPECT_TRUE(f->Command3->isEnabled());

  // The blanks around the name are trimmed, and a group is created along with the subject if there
  // was none.
  ui.inputs.push_back(QStringLiteral(" 英语 "));
  click(f->Command3);
  EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("英语"));
  EXPECT_TRUE(f->Command1->isEnabled());
  EXPECT_GE(FindGroup(QStringLiteral("英语")), 0);
}

TEST_F(KmFormTest, ApplyToOtherClassesAndDefaultCodes) {
  const qint16 other = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("2班"));
  M.Groups[FindGroup(QStringLiteral("语文"))].Template.特殊[2] = 8;
  KmForm* f = open(ban, 0);
  click(f->Command6);  // 默认设置: only the grid changes
  EXPECT_EQ(f->TSset1->CodeAt(2), 8);
  EXPECT_EQ(M.Classes[ban].科目[0].特殊[2], 0);
  EXPECT_EQ(f->TabStrip1->currentIndex(), 1);

  // The hook returns the index of the chosen class as text. It captures a local by reference, so
  // it must not outlive this test; ResetPickers in TearDown removes it.
  pickers::SelectBan = [&](QWidget*, const QString&, const QString&) {
    return QString::number(other);
  };
  f->Text1[0]->setText(QStringLiteral("6"));
  click(f->Command2);
  const qint16 s = FindClassSubject(other, QStringLiteral("语文"));
  ASSERT_GE(s, 0);
  EXPECT_EQ(M.Classes[other].科目[s].TypeSettings[0].课时, 6);
  EXPECT_EQ(M.Classes[other].科目[s].特殊[2], 8);
  // The teacher belongs to the class and is not copied along; hours and codes are.
  EXPECT_EQ(M.Classes[other].科目[s].教师, QString());
}

TEST_F(KmFormTest, KeysStepAfterApplyingAndHoursSyncFollowsTheGroup) {
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早读")};
  // Each settings list needs one entry per lesson type, so the lists grow to 2 together with
  // 所有课性质.
  for (ClassSubjectRecord& s : M.Classes[ban].科目) s.TypeSettings.resize(2);
  for (GroupRecord& g : M.Groups) g.Template.TypeSettings.resize(2);
  KmForm* f = open(ban, 0);
  f->Text1[0]->setText(QStringLiteral("3"));
  QTest::keyClick(f->Text1[0], Qt::Key_Down);
  // TypeRow counts from 1: row 2 is 早读, stored in TypeSettings[1]. The 3 typed for the first row
  // is kept and stored by the later Page Down.
  EXPECT_EQ(f->TypeRow, 2);
  EXPECT_EQ(f->Label1[0]->text(), QStringLiteral("早读1周总课时："));
  f->Text1[0]->setText(QStringLiteral("2"));
  QTest::keyClick(f->Text1[0], Qt::Key_PageDown);
  EXPECT_EQ(KmForm::km, 1);
  EXPECT_EQ(M.Classes[ban].科目[0].TypeSettings[0].课时, 3);
  EXPECT_EQ(M.Classes[ban].科目[0].TypeSettings[1].课时, 2);
  QTest::keyClick(f->Text1[0], Qt::Key_PageDown);  // the last subject: stays
  EXPECT_EQ(KmForm::km, 1);

  // 同步课时 on a class takes the group's hours at once, dropping edits.
  const qint16 math = FindGroup(QStringLiteral("数学"));
  M.Groups[math].Template.TypeSettings[0].课时 = 8;
  f->Text1[0]->setText(QStringLiteral("1"));
  QTest::mouseClick(f->Command10, Qt::LeftButton);
  EXPECT_EQ(M.Classes[ban].科目[1].TypeSettings[0].课时, 8);
  EXPECT_EQ(f->Text1[0]->text(), QStringLiteral("8"));
  EXPECT_TRUE(ui.Messages().isEmpty());

  // On a group it asks, applies and pushes to every class.
  KmForm* g = open(-1, math);
  // Opening g moved the shared Ban and km to the group, so f is not used past this point.
  g->Text1[0]->setText(QStringLiteral("6"));
  ui.answers.push_back(MsgAnswer::Yes);
  QTest::mouseClick(g->Command10, Qt::LeftButton);
  EXPECT_EQ(M.Groups[math].Template.TypeSettings[0].课时, 6);
  EXPECT_EQ(M.Classes[ban].科目[1].TypeSettings[0].课时, 6);
}

// Before and after are the teacher's 所属组, a list of group names separated by bars. Case i belongs
// to teacher i, which holds because the school starts without teachers and four are added in
// order.
TEST(GroupMembers, SyncKeepsExactlyTheListedTeachers) {
  test::FakeFrontend ui;
  SetFrontend(&ui);
  test::ResetSchool(2, 1, 1);
  for (const char* n : {"甲", "乙", "丙", "丁"}) test::AddTinyTeacher(QString::fromUtf8(n));
  GroupRecord g;
  g.名称 = QStringLiteral("组");
  M.Groups = {g};
  struct Case {
    const char* before;
    bool member;
    const char* after;
  };
  const Case cases[] = {
      {"A||组|B", false, "A|B"},  // emptied entry and stray gaps go
      {"组|组", false, ""},
      {"", true, "组"},
      {"A|", true, "A|组"},
  };
  QStringList members;
  for (int i = 0; i < 4; ++i) {
    M.Teachers[i].所属组 = QString::fromUtf8(cases[i].before);
    if (cases[i].member) members.append(M.Teachers[i].姓名);
  }
  SyncGroupMembers(0, members);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(M.Teachers[i].所属组, QString::fromUtf8(cases[i].after)) << cases[i].before;
  // Each of the four strings changes, so each teacher is reported once.
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1GpChange")).size(), 4);

  // An empty list touches nobody.
  ui.calls.clear();
  SyncGroupMembers(0, {});
  // This teacher was added by the first call; an empty list read as "no members" would have
  // removed the group again.
  EXPECT_EQ(M.Teachers[2].所属组, QStringLiteral("组"));
  EXPECT_TRUE(ui.calls.isEmpty());
  SetFrontend(nullptr);
}

}  // namespace
}  // namespace zu
