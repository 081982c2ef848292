/*
 * Drives the grade, new-class and room dialogs through their widgets and checks the effect on the
 * global M. Replies to input boxes and questions are queued in ui before the click that asks for
 * them. The grade and room dialogs stay open beside the test, which can change M behind their
 * back; the new-class dialog is modal, so its steps are scheduled before the call that opens it.
 * The fixture closes what is left open.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "ClassDialogsFixture.h"
#include "dialogs/NewBan.h"
#include "dialogs/SetClassRom.h"
#include "dialogs/SetLj.h"
#include "model/Lookups.h"
#include "operations/GradesClasses.h"
#include "operations/RoomsGroups.h"

namespace zu::test {
namespace {

using GradeDialog = ClassDialogsTest;

// Showing returns no pointer, so the open dialog is fetched separately; lj is an index into
// M.Grades.
SetLj* openGrade(qint16 lj) {
  ShowSetLj(nullptr, lj);
  return OpenSetLj();
}

TEST_F(GradeDialog, WithoutGradesOnlyNewArrowsAndCloseButtonsWork) {
  SetLj* d = openGrade(0);
  EXPECT_TRUE(d->Text1->text().isEmpty());
  EXPECT_EQ(d->ListView1->rowCount(), 0);
  // The casts give the list one element type, which a loop over a braced list needs.
  for (QWidget* w : {static_cast<QWidget*>(d->Delete), static_cast<QWidget*>(d->Rename),
                     static_cast<QWidget*>(d->NewClass), static_cast<QWidget*>(d->DeleteClass),
                     static_cast<QWidget*>(d->Text1), static_cast<QWidget*>(d->ListView1)})
    EXPECT_FALSE(w->isEnabled());
  for (QPushButton* b : {d->New, d->Ok, d->Cancel, d->Up, d->Down}) EXPECT_TRUE(b->isEnabled());
}

TEST_F(GradeDialog, NewGradeTakesThePendingShortNameToTheGradeShownBefore) {
  AddGrade(QStringLiteral("2008级"));
  SetLj* d = openGrade(0);
  // Typed but not confirmed: creating a grade has to store it in 2008级 before the boxes change.
  d->Text2->setText(QStringLiteral("初一年级"));
  ui.inputs = {QStringLiteral(" 2009 ")};
  ui.calls.clear();
  Click(d, QStringLiteral("新建"));
  // The ending 年级 gives way to a full-width dot, so 初一年级 becomes 初一．. The new grade's " 2009 " is
  // trimmed and completed to 2009级, with 2009． as its short name.
  EXPECT_EQ(M.Grades[0].简称, QStringLiteral("初一．"));
  EXPECT_EQ(M.Grades[1].名称, QStringLiteral("2009级"));
  EXPECT_EQ(M.Grades[1].简称, QStringLiteral("2009．"));
  EXPECT_EQ(SetLjGrade(), 1);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("2009级"));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("InputBox")),
            QStringList{QStringLiteral("请输入新年级的名称(比如2008级、一年级、高2009级)：|")});

  // An existing name shows that grade and adds none.
  ui.inputs = {QStringLiteral("2008级")};
  Click(d, QStringLiteral("新建"));
  EXPECT_EQ(M.Grades.size(), 2);
  EXPECT_EQ(SetLjGrade(), 0);

  // A name holding "|" is refused with the operations' message.
  ui.inputs = {QStringLiteral("高|一")};
  // Emptied so that the count below covers this click alone.
  ui.calls.clear();
  Click(d, QStringLiteral("新建"));
  EXPECT_EQ(M.Grades.size(), 2);
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_EQ(SetLjGrade(), 0);
}

TEST_F(GradeDialog, RenamesElsewhereLeaveTheShownGradeItsEdits) {
  // 一年级 → 三年级, then 二年级 → 一年级 while the dialog shows 一年级.
  AddGrade(QStringLiteral("一年级"));
  AddGrade(QStringLiteral("二年级"));
  // Noted before the renames, to prove later that the second grade's short name was left alone.
  const QString second = M.Grades[1].简称;
  SetLj* d = openGrade(0);
  d->Text2->setText(QStringLiteral("初一"));
  // After both renames the name 一年级 belongs to the other grade, so a dialog that found its grade
  // again by name would write the edit to the wrong one.
  ASSERT_GE(RenameGrade(QStringLiteral("一年级"), QStringLiteral("三年级")), 0);
  ASSERT_GE(RenameGrade(QStringLiteral("二年级"), QStringLiteral("一年级")), 0);
  ui.calls.clear();
  Click(d, QStringLiteral("确定"));
  EXPECT_TRUE(ui.Messages().isEmpty());
  // The name box was not edited, so confirming does not turn 三年级 back into 一年级.
  EXPECT_EQ(M.Grades[0].名称, QStringLiteral("三年级"));
  EXPECT_TRUE(M.Grades[0].简称.startsWith(QStringLiteral("初一")));
  EXPECT_EQ(M.Grades[1].名称, QStringLiteral("一年级"));
  EXPECT_EQ(M.Grades[1].简称, second);
}

TEST_F(GradeDialog, DeletingTheLastGradeShowsTheFirst) {
  AddGrade(QStringLiteral("2008级"));
  AddGrade(QStringLiteral("2009级"));
  AddClass(QStringLiteral("2009级"), QStringLiteral("1班"));
  SetLj* d = openGrade(1);
  EXPECT_EQ(d->ListView1->rowCount(), 1);
  Click(d, QStringLiteral("删除"));
  EXPECT_EQ(M.Grades.size(), 1);
  // The grade takes its class with it, and a blank record is left at index 0.
  EXPECT_TRUE(M.Classes[0].班名.isEmpty());
  EXPECT_EQ(SetLjGrade(), 0);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("2008级"));
}

TEST_F(GradeDialog, DeleteClassAsksAndNoOnlyReloads) {
  // No AddGrade is needed: adding a class to an unknown grade creates the grade, which the dialog
  // then shows at index 0.
  AddClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  AddClass(QStringLiteral("2008级"), QStringLiteral("2班"));
  SetLj* d = openGrade(0);
  d->ListView1->selectRow(1);
  EXPECT_TRUE(d->DeleteClass->isEnabled());
  // An unsaved edit, which the reload after the answer No throws away.
  d->Text1->setText(QStringLiteral("未保存"));
  ui.answers = {MsgAnswer::No};
  Click(d, QStringLiteral("删除班"));
  EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("YesNo|您真的要删除2008级2班吗？")});
  EXPECT_EQ(d->ListView1->rowCount(), 2);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("2008级"));
  // The list was filled anew, so the row is chosen again.
  d->ListView1->selectRow(1);
  ui.answers = {MsgAnswer::Yes};
  Click(d, QStringLiteral("删除班"));
  EXPECT_EQ(FindClass(QStringLiteral("2008级2班")), -1);
  EXPECT_EQ(d->ListView1->rowCount(), 1);
}

TEST_F(GradeDialog, EditsGoOnlyToTheGradeTheBoxesShow) {
  AddGrade(QStringLiteral("2008级"));
  AddGrade(QStringLiteral("2009级"));
  SetLj* d = openGrade(1);
  d->Text1->setText(QStringLiteral("2010"));
  // Another window deletes the grade before it: the edit still goes to 2009级.
  DeleteGrade(QStringLiteral("2008级"));
  Click(d, QStringLiteral("确定"));
  ASSERT_EQ(M.Grades.size(), 1);
  EXPECT_EQ(M.Grades[0].名称, QStringLiteral("2010级"));
}

TEST_F(GradeDialog, NewClassRunsTheNewClassDialogOnTheShownGrade) {
  AddGrade(QStringLiteral("2008级"));
  SetLj* d = openGrade(0);
  // Turns on the automatic help, which accounts for the one ShowTip call expected at the end.
  M.自动帮助 = -1;
  // Scheduled before the click, because the click does not return until the modal dialog has
  // closed.
  WhenModal<NewBan>([](NewBan* n) {
    EXPECT_EQ(n->Combo1->currentText(), QStringLiteral("2008级"));
    n->Text1->setText(QStringLiteral("1|2|3"));
    QTest::keyClick(n->Text1, Qt::Key_Return);
  });
  Click(d, QStringLiteral("新建班"));
  EXPECT_EQ(d->ListView1->rowCount(), 3);
  // The stored index is that of the last class made, here 3班 out of three.
  EXPECT_EQ(NewBanid(), FindClass(QStringLiteral("2008级3班")));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("ShowTip")).size(), 1);
}

using NewClassDialog = ClassDialogsTest;

TEST_F(NewClassDialog, UnknownGradeOrBlankNamesKeepItOpen) {
  AddGrade(QStringLiteral("2008级"));
  // One callback makes three attempts. The first two must leave the dialog open, or the later
  // steps would have nothing to work on; the third closes it, without which RunNewBan would not
  // return.
  WhenModal<NewBan>([this](NewBan* n) {
    n->Text1->setText(QStringLiteral("   "));
    Click(n, QStringLiteral("创建"));
    EXPECT_TRUE(n->isVisible());
    // Blank names are cleared without a word: the message list further down holds only the one
    // about the unknown grade.
    EXPECT_TRUE(n->Text1->text().isEmpty());
    n->Combo1->setEditText(QStringLiteral("2099级"));
    n->Text1->setText(QStringLiteral("1"));
    Click(n, QStringLiteral("创建"));
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|没有找到你提供的年级！")});
    n->Combo1->setEditText(QStringLiteral("2008级"));
    n->Text1->setText(QStringLiteral("1||2"));
    Click(n, QStringLiteral("创建"));
  });
  const qint16 added = RunNewBan(nullptr, QStringLiteral("2008级"));
  EXPECT_EQ(added, FindClass(QStringLiteral("2008级2班")));
  // Exactly 1班 and 2班: the empty piece between the bars and the failed attempts added nothing.
  EXPECT_EQ(M.Classes.size(), 2);
}

TEST_F(NewClassDialog, CloseBoxAddsNothing) {
  AddGrade(QStringLiteral("2008级"));
  WhenModal<NewBan>([](NewBan* n) {
    n->Text1->setText(QStringLiteral("1"));
    n->close();
  });
  // Closing drops the typed name, and -1 tells the caller that no class was made.
  EXPECT_EQ(RunNewBan(nullptr, QStringLiteral("2008级")), -1);
  EXPECT_TRUE(M.Classes[0].班名.isEmpty());
}

class RoomDialog : public ClassDialogsTest {
 protected:
  // Here crom is an index into M.Rooms.
  SetClassRom* open(qint16 crom) {
    ShowSetClassRom(nullptr, crom);
    return OpenSetClassRom();
  }
};

TEST_F(RoomDialog, ClassesAtOnceBoxIsStoredAsAWholeNumber) {
  AddRoom(QStringLiteral("实验室"), QString());
  SetClassRom* d = open(0);
  EXPECT_EQ(d->Text2->text(), QStringLiteral("0"));
  d->Text2->setText(QStringLiteral("2.6"));
  Click(d, QStringLiteral("确定"));
  // The box is rounded, not cut off, so 2.6 is stored as 3.
  EXPECT_EQ(M.Rooms[0].班数, 3);
}

TEST_F(RoomDialog, ListsTheCoursesTaughtInTheRoom) {
  AddRoom(QStringLiteral("实验室"), QString());
  AddRoom(QStringLiteral("机房"), QString());
  const qint16 ban = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  AddTinySubject(ban, QStringLiteral("物理"), QStringLiteral("张三"), 2);
  // Courses refer to their room by name, and the dialog's list is gathered from these names.
  M.Classes[ban].科目[0].教室 = QStringLiteral("实验室");
  SetClassRom* d = open(0);
  ASSERT_EQ(d->ListView1->rowCount(), 1);
  EXPECT_EQ(d->ListView1->item(0, 0)->text(), QStringLiteral("2008级1班 物理"));
  EXPECT_EQ(d->ListView1->item(0, 1)->text(), QStringLiteral("张三"));
  // Moves on to 机房, where no course is taught, so the list must empty.
  Click(d, QStringLiteral("↓"));
  EXPECT_EQ(d->ListView1->rowCount(), 0);
}

TEST_F(RoomDialog, DeletingDownToNoRoomDisablesAllButNewAndClose) {
  AddRoom(QStringLiteral("实验室"), QString());
  AddRoom(QStringLiteral("机房"), QString());
  SetClassRom* d = open(1);
  // A pending edit of the room about to be deleted; it must not pass to the room shown next.
  d->Text2->setText(QStringLiteral("5"));
  Click(d, QStringLiteral("删除"));
  EXPECT_EQ(SetClassRomRoom(), 0);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("实验室"));
  Click(d, QStringLiteral("删除"));
  // Deleting the last room leaves one blank record, so index 0 can still be read.
  EXPECT_TRUE(M.Rooms[0].名称.isEmpty());
  EXPECT_FALSE(d->Delete->isEnabled());
  EXPECT_FALSE(d->Text2->isEnabled());
  EXPECT_EQ(d->Text2->text(), QStringLiteral("0"));
  EXPECT_TRUE(d->New->isEnabled());
  EXPECT_TRUE(d->Ok->isEnabled());
  // The button still works without a room, and must then write nothing into the blank record.
  Click(d, QStringLiteral("确定"));
  EXPECT_EQ(M.Rooms[0].班数, 0) << "no room shown, nothing applied";
}

TEST_F(RoomDialog, NewRenameAndTheSlotPicker) {
  AddRoom(QStringLiteral("实验室"), QString());
  SetClassRom* d = open(0);
  ui.inputs = {QStringLiteral("实验室")};
  Click(d, QStringLiteral("新建"));
  EXPECT_EQ(M.Rooms.size(), 1) << "an existing name shows that room";
  // A comma is refused with a message, and the old name stays.
  ui.inputs = {QStringLiteral("机,房")};
  Click(d, QStringLiteral("改名"));
  EXPECT_EQ(M.Rooms[0].名称, QStringLiteral("实验室"));
  EXPECT_EQ(ui.Messages().size(), 1);

  // Replaces the slot picker with one that returns its input plus "1|", so the box shows both that
  // it was called and that its result was taken. The fixture removes it afterwards.
  InstallSlotMaskDialog(
      [](const QString&, const QString& ts) { return ts + QStringLiteral("1|"); });
  QTest::mouseClick(d->Text3, Qt::LeftButton);
  EXPECT_EQ(d->Text3->text(), QStringLiteral("1|"));
  EXPECT_TRUE(M.Rooms[0].特殊情况.isEmpty()) << "applied only with the boxes";
  Click(d, QStringLiteral("确定"));
  EXPECT_EQ(M.Rooms[0].特殊情况, QStringLiteral("1|"));
}

}  // namespace
}  // namespace zu::test
