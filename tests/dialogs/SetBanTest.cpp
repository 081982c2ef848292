/*
 * Tests the class dialog: loading, editing, copying and pasting a class, its course list, and the
 * ways it leads to the neighbouring dialogs. Buttons such as 复制设置, ↓ and 确定 first apply the edited
 * fields to the model M; if something is wrong, one question decides whether to stay and correct
 * it or to go on. Message answers and typed inputs are queued in the fake frontend before the
 * click that uses them. Classes are addressed by index, and deleting one shifts the later ones, so
 * several tests check that the dialog and the clipboard keep up. The last test opens the dialogs
 * through the window registry.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QWindow>

#include "ClassDialogsFixture.h"
#include "dialogs/InstallClassDialogs.h"
#include "dialogs/NewBan.h"
#include "dialogs/SetBan.h"
#include "dialogs/SetClassRom.h"
#include "dialogs/SetLj.h"
#include "mainwindow/TimetablePane.h"
#include "model/Lookups.h"
#include "operations/GradesClasses.h"
#include "support/RecordingPane.h"

namespace zu::test {
namespace {

// Classes a, b and c get the indices 0, 1 and 2. Two of them share the grade 2008级, and c is
// without courses in a grade of its own.
class ClassDialog : public ClassDialogsTest {
 protected:
  void SetUp() override {
    ClassDialogsTest::SetUp();
    a = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
    b = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("2班"));
    c = AddTinyClass(QStringLiteral("2009级"), QStringLiteral("1班"));
    AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 5);
    AddTinySubject(a, QStringLiteral("数学"), QStringLiteral("李四"), 4);
    AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("王五"), 6);
  }
  void TearDown() override {
    // The lookup installed by a test captures local panes by reference, so it must not outlast
    // that test.
    SetClassPaneLookup(nullptr);
    ClassDialogsTest::TearDown();
  }
  // Fetches the pointer again after each opening, so tests do not have to assume that an earlier
  // dialog object is still the one in use.
  SetBan* open(qint16 ban) {
    ShowSetBan(nullptr, ban);
    return OpenSetBan();
  }
  static QStringList rows(SetBan* d, int column = 0) {
    QStringList out;
    for (int r = 0; r < d->ListView1->rowCount(); ++r)
      out.append(d->ListView1->item(r, column)->text());
    return out;
  }
  qint16 a = 0, b = 0, c = 0;
};

TEST_F(ClassDialog, LoadsTheClassAndItsCourses) {
  // Marks position 2 of the second course, which shows up below in column 3 of its row.
  M.Classes[a].科目[1].特殊[2] = 1;
  M.Classes[a].年级名简 = QStringLiteral("初一．");
  SetBan* d = open(99);
  EXPECT_EQ(SetBanClass(), 0) << "out of range opens class 0";
  EXPECT_EQ(d->windowTitle(), QStringLiteral("设置2008级1班"));
  EXPECT_EQ(d->Text1->text(), QStringLiteral("1班"));
  EXPECT_EQ(d->Combo1->currentText(), QStringLiteral("2008级"));
  EXPECT_EQ(d->Label5->text(), QStringLiteral("简称：初一．"));
  EXPECT_EQ(rows(d), (QStringList{QStringLiteral("语文"), QStringLiteral("数学")}));
  EXPECT_EQ(rows(d, 1), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
  // The text holds 30 fields, one for each position, joined by 29 bars. Two bars stand before the
  // 1 and 27 after it, which puts the mark in field 2; unmarked positions are blank.
  EXPECT_EQ(d->ListView1->item(1, 3)->text(), QStringLiteral("||1") + QString(27, u'|'));
  EXPECT_EQ(d->ListView1->item(1, 4)->text(), QStringLiteral("4"));
}

TEST_F(ClassDialog, CorrectFirstStopsTheActionItAnswers) {
  SetBan* d = open(c);  // 2009级1班 has no course
  // A blank short name adds a second complaint to the missing courses. Both arrive in one message,
  // so a single answer settles them.
  d->Text2->setText(QStringLiteral(" "));
  // Yes means correcting first, so the copy is not made. No, further down, lets the same click go
  // through.
  ui.answers = {MsgAnswer::Yes};
  Click(d, QStringLiteral("复制设置"));
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].startsWith(
      QStringLiteral("YesNo|这个班一门学科也没有，请单击中间的“增加”按钮增加一门学科！\n"
                     "班简称修改失败！\n\n是否修改后继续？")));
  EXPECT_FALSE(ClassWasCopied());
  EXPECT_TRUE(d->Label4->text().isEmpty());

  ui.answers = {MsgAnswer::No};
  Click(d, QStringLiteral("复制设置"));
  EXPECT_EQ(CopiedClassIndex(), c);
  EXPECT_EQ(d->Label4->text(), QStringLiteral("2009级1班"));

  // Stepping: Yes stays on the class, No moves on.
  SetBan* e = open(a);
  // The name is checked within the grade: 2班 belongs to b in 2008级.
  e->Text1->setText(QStringLiteral("2班"));  // taken in this grade
  ui.answers = {MsgAnswer::Yes};
  Click(e, QStringLiteral("↓"));
  EXPECT_EQ(SetBanClass(), a);
  ui.answers = {MsgAnswer::No};
  Click(e, QStringLiteral("↓"));
  EXPECT_EQ(SetBanClass(), b);
  // Class c comes next by index but is in 2009级, so stepping stops at b.
  Click(e, QStringLiteral("↓"));
  EXPECT_EQ(SetBanClass(), b) << "the last class of the grade stays";
}

TEST_F(ClassDialog, OkAppliesTheEditsAndShowsTheClassInTheCurrentFace) {
  // Two recording panes stand for the two interfaces, and the test checks which one is asked to
  // show the class.
  RecordingPane grid, classic;
  SetClassPaneLookup([&](PaneSlot s) -> TimetablePane* {
    return s == PaneSlot::ykKBGrid1 ? &grid : s == PaneSlot::BanKB1 ? &classic : nullptr;
  });
  SetBan* d = open(b);
  // The ending 班 is added when it is missing, so 五 is stored as 五班.
  d->Text1->setText(QStringLiteral("五"));
  d->Text2->setText(QStringLiteral("初一5"));
  d->Check2->setChecked(true);
  Click(d, QStringLiteral("确定"));
  EXPECT_EQ(M.Classes[b].班名, QStringLiteral("五班"));
  EXPECT_EQ(M.Classes[b].班名简, QStringLiteral("初一5"));
  // Ticked boxes are stored as -1 and cleared ones as 0.
  EXPECT_EQ(M.课表简化, -1);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(grid.key, QStringLiteral("Sba2008级五班"));
  EXPECT_TRUE(classic.key.isEmpty());

  // With mode 1 the class goes to the classic pane instead of the grid.
  M.InterfaceMode = 1;
  d = open(b);
  d->Text1->setText(QStringLiteral("1|2"));
  // The first answer closes the refusal. The No then declines to correct the name, so the dialog
  // finishes and shows the class under its old name.
  ui.answers = {MsgAnswer::Ok, MsgAnswer::No};
  Click(d, QStringLiteral("确定"));
  EXPECT_EQ(M.Classes[b].班名, QStringLiteral("五班")) << "a name holding | is refused";
  EXPECT_EQ(ui.Messages().size(), 2) << "the refusal, then the question";
  EXPECT_EQ(classic.key, QStringLiteral("Sba2008级五班"));
  EXPECT_EQ(classic.rewrites, 1);
}

TEST_F(ClassDialog, UntickingOwnPresetsKeepsThemForLater) {
  SetBan* d = open(a);
  d->Check1->setChecked(true);
  // Used here because it applies the fields and leaves the dialog open.
  Click(d, QStringLiteral("复制设置"));
  // With -1 PresetCourseOf reads the class's own presets, with 0 the school's.
  EXPECT_EQ(M.Classes[a].默认预设课表, -1);
  M.Classes[a].课表[3].预设 = QString();  // edited in the preset view
  d->Check1->setChecked(false);
  Click(d, QStringLiteral("复制设置"));
  EXPECT_EQ(M.Classes[a].默认预设课表, 0);
  // The school's preset for cell 3 is 自动. The emptied cell of the class is still stored, and the
  // next tick brings it back.
  EXPECT_EQ(PresetCourseOf(a, 3), QStringLiteral("自动"));
  d->Check1->setChecked(true);
  Click(d, QStringLiteral("复制设置"));
  EXPECT_TRUE(PresetCourseOf(a, 3).isEmpty()) << "the class's own presets come back";

  // Never set up, own presets start as the school's.
  for (CellRecord& k : M.Classes[b].课表) k.预设.clear();
  // Makes the school's cell 0 differ from cell 1, so the copy can be recognised in both.
  M.预设课表[0] = QString();
  d = open(b);
  d->Check1->setChecked(true);
  Click(d, QStringLiteral("复制设置"));
  EXPECT_TRUE(PresetCourseOf(b, 0).isEmpty());
  EXPECT_EQ(PresetCourseOf(b, 1), QStringLiteral("自动"));
}

TEST_F(ClassDialog, PasteCopiesTheCopiedClassAfterADelete) {
  const qint16 d3 = AddTinyClass(QStringLiteral("2008级"), QStringLiteral("3班"));
  AddTinySubject(d3, QStringLiteral("美术"), QStringLiteral("赵六"), 2);
  SetBan* d = open(a);
  Click(d, QStringLiteral("复制设置"));
  EXPECT_EQ(d->Label4->text(), QStringLiteral("2008级1班"));
  // Class 0 on the clipboard is named again after a reopening.
  d->close();
  d = open(b);
  // Index 0 is a valid copied class and must not be taken for an empty clipboard.
  EXPECT_EQ(d->Label4->text(), QStringLiteral("2008级1班"));

  SetBan* e = open(d3);
  Click(e, QStringLiteral("复制设置"));
  EXPECT_EQ(e->Label4->text(), QStringLiteral("2008级3班"));
  // The copied class moves from index 3 to 2. A clipboard that kept the 3 would miss it, and the
  // fixture's b and c are out of date from here on as well.
  DeleteClass(a);  // every later class moves down one place
  e = open(0);     // now 2008级2班
  EXPECT_EQ(e->Label4->text(), QStringLiteral("2008级3班"));
  Click(e, QStringLiteral("粘贴设置"));
  EXPECT_EQ(rows(e), QStringList{QStringLiteral("美术")});
  // Pasting brings the course but not its teacher, so 赵六 is not carried along.
  EXPECT_TRUE(M.Classes[0].科目[0].教师.isEmpty());

  // Once the copied class is gone, pasting changes nothing.
  DeleteClass(FindClass(QStringLiteral("2008级3班")));
  e = open(0);
  EXPECT_TRUE(e->Label4->text().isEmpty());
  Click(e, QStringLiteral("粘贴设置"));
  EXPECT_EQ(rows(e), QStringList{QStringLiteral("美术")});
}

TEST_F(ClassDialog, CheckReadsTheCourseList) {
  SetBan* d = open(a);  // 5 + 4 lessons against 30 positions
  ui.answers = {MsgAnswer::Ok};
  Click(d, QStringLiteral("检查"));
  // The message sets the 30 positions against 5 + 4 = 9 lessons.
  EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|正课: 30/9 失败！\n")});
}

TEST_F(ClassDialog, HeadTeacherChosenSurvivesTheReloadAndCancelDropsIt) {
  QStringList asked;
  // Replaces the teacher chooser and records its arguments: the present head teacher, 1 for a
  // single choice, and no 班主任 row.
  pickers::SelectTea = [&](QWidget*, const QString& given, qint16 gs, bool bzr) {
    asked.append(given + u'/' + QString::number(gs) + u'/' + QString::number(bzr));
    return QStringLiteral("李四");
  };
  M.Classes[a].班主任 = QStringLiteral("张三");
  SetBan* d = open(a);
  d->Text2->setText(QStringLiteral("lost"));
  QTest::mouseClick(d->TxtBZR, Qt::LeftButton);
  EXPECT_EQ(asked, QStringList{QStringLiteral("张三/1/0")});
  // The replaced chooser opens no window, so the activation that normally follows its closing is
  // sent by hand.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(d, &activate);  // back from the chooser
  // The reload discards text typed but not applied, yet the new head teacher has to stay. He is
  // held by the dialog until 确定 writes him to the class.
  EXPECT_EQ(d->TxtBZR->text(), QStringLiteral("李四"));
  EXPECT_NE(d->Text2->text(), QStringLiteral("lost"));
  Click(d, QStringLiteral("取消"));
  EXPECT_EQ(M.Classes[a].班主任, QStringLiteral("张三"));

  d = open(a);
  QTest::mouseClick(d->TxtBZR, Qt::LeftButton);
  Click(d, QStringLiteral("确定"));
  EXPECT_EQ(M.Classes[a].班主任, QStringLiteral("李四"));
}

TEST_F(ClassDialog, ReloadsOnlyWhenTheUserComesBackFromTheProgramsOwnWindows) {
  SetBan* d = open(a);
  QWidget other;
  // The widget needs to be shown to have a window handle. Without it the handle would be null,
  // which stands for another program here.
  other.show();
  d->ListView1->selectRow(1);
  // Emits the application's signal by name, so focus changes can be played without real window
  // switching.
  const auto focusMovesTo = [](QWindow* w) {
    QMetaObject::invokeMethod(qApp, "focusWindowChanged", Q_ARG(QWindow*, w));
  };
  // Focus returns first and the activation follows, since the dialog judges by the window that had
  // focus before.
  const auto comeBack = [&] {
    focusMovesTo(d->windowHandle());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(d, &activate);
  };
  d->Text2->setText(QStringLiteral("typed"));
  focusMovesTo(nullptr);  // another program
  comeBack();
  EXPECT_EQ(d->Text2->text(), QStringLiteral("typed"));
  // Changed behind the dialog's back, to prove that the later reload reads the model again.
  M.Classes[a].科目[1].教师 = QStringLiteral("王五");
  focusMovesTo(other.windowHandle());
  comeBack();
  EXPECT_NE(d->Text2->text(), QStringLiteral("typed"));
  EXPECT_EQ(d->ListView1->item(1, 1)->text(), QStringLiteral("王五"));
  EXPECT_EQ(d->ListView1->currentRow(), 1) << "the selected course stays selected";
}

TEST_F(ClassDialog, CoursesMoveAddAndDelete) {
  SetBan* d = open(a);
  d->ListView1->selectRow(1);
  Click(d, QStringLiteral("上移"));
  EXPECT_EQ(M.Classes[a].科目[0].名称, QStringLiteral("数学"));
  // The selection follows the moved course, so a further click would move the same one.
  EXPECT_EQ(d->ListView1->currentRow(), 0);
  EXPECT_EQ(d->ListView1->item(d->ListView1->currentRow(), 0)->text(), QStringLiteral("数学"));

  QStringList opened;
  InstallWindow(LinkedWindow::KmForm, [&](const WindowArgs& w) {
    opened.append(QString::number(*w.index) + u'/' + QString::number(*w.index2));
  });
  ui.inputs = {QStringLiteral(" 英语 ")};
  Click(d, QStringLiteral("增加"));
  // The course form gets the new course's index 2 and the class index 0. The name is trimmed
  // before it is stored.
  EXPECT_EQ(opened, QStringList{QStringLiteral("2/0")});
  EXPECT_EQ(rows(d).last(), QStringLiteral("英语"));

  // A comma is not accepted in a course name; courses are also passed around as comma-separated
  // strings.
  ui.inputs = {QStringLiteral("音,乐")};
  // Drops earlier records so that the count below covers this click alone.
  ui.calls.clear();
  Click(d, QStringLiteral("增加"));
  EXPECT_EQ(ui.Messages().size(), 1) << "refused once, nothing added";
  EXPECT_EQ(rows(d).size(), 3);

  d->ListView1->selectRow(0);
  Click(d, QStringLiteral("删除"));
  EXPECT_EQ(rows(d), (QStringList{QStringLiteral("语文"), QStringLiteral("英语")}));
}

TEST_F(ClassDialog, NewClassAndGradePickCountIndexZero) {
  // Only 2009级 holds the class at index 0 once the other two are gone.
  DeleteClass(a);
  // After the first deletion 2班 has moved to index 0, so this removes b and leaves the class of
  // 2009级 there.
  DeleteClass(0);
  ASSERT_EQ(M.Classes[0].年级名, QStringLiteral("2009级"));
  AddGrade(QStringLiteral("2010级"));
  SetBan* d = open(0);
  // Must be arranged before the grade is picked, because picking a grade without classes opens
  // NewBan modally and blocks until it closes.
  WhenModal<NewBan>([](NewBan* n) {
    EXPECT_EQ(n->Combo1->currentText(), QStringLiteral("2010级"));
    n->Text1->setText(QStringLiteral("1"));
    QTest::keyClick(n->Text1, Qt::Key_Return);
  });
  d->Combo1->setCurrentIndex(d->Combo1->findText(QStringLiteral("2010级")));
  d->Grade_Picked(d->Combo1->currentIndex());
  EXPECT_EQ(SetBanClass(), FindClass(QStringLiteral("2010级1班")));

  // From an empty school: the new class lands at index 0 and is shown.
  ResetSchool(5, 6, 1);
  AddGrade(QStringLiteral("2008级"));
  // Switches automatic help on, which the tip checked at the end depends on.
  M.自动帮助 = -1;
  // No class exists yet, so the fields are disabled until 新建 has made one.
  d = open(0);
  EXPECT_FALSE(d->Text1->isEnabled());
  WhenModal<NewBan>([](NewBan* n) {
    n->Text1->setText(QStringLiteral("1"));
    QTest::keyClick(n->Text1, Qt::Key_Return);
  });
  Click(d, QStringLiteral("新建"));
  EXPECT_EQ(SetBanClass(), 0);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("1班"));
  EXPECT_TRUE(d->Text1->isEnabled());
  const QStringList tips = ui.CallsOf(QStringLiteral("ShowTip"));
  ASSERT_EQ(tips.size(), 1);
  EXPECT_TRUE(tips[0].startsWith(QStringLiteral("40|2008级1班已经成功建立")));
}

TEST_F(ClassDialog, NewWithoutAGradeLeadsToTheGradeDialog) {
  ResetSchool(5, 6, 1);
  // The school has no grade either, so a class cannot be created and the user is taken to the
  // grade dialog instead.
  SetBan* d = open(0);
  ui.answers = {MsgAnswer::Ok};
  Click(d, QStringLiteral("新建"));
  EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|请先新建一个年级！")});
  EXPECT_FALSE(d->isVisible());
  ASSERT_NE(OpenSetLj(), nullptr);
  EXPECT_EQ(SetLjGrade(), 0);
}

}  // namespace
}  // namespace zu::test

namespace zu::test {
namespace {

using ClassDialogInstalls = ClassDialogsTest;

TEST_F(ClassDialogInstalls, OpenOnTheirExchangeValuesOwnedByTheMainWindow) {
  AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  AddTinyClass(QStringLiteral("2009级"), QStringLiteral("1班"));
  InstallClassDialogs();
  // Parent of the dialogs opened below; Qt deletes children with their parent, so they go when
  // this local does.
  QWidget main;
  ASSERT_TRUE(OpenWindow(LinkedWindow::SetBan, WindowArgs{.index = qint16(1), .owner = &main}));
  ASSERT_NE(OpenSetBan(), nullptr);
  EXPECT_EQ(OpenSetBan()->Combo1->currentText(), QStringLiteral("2009级"));
  EXPECT_EQ(OpenSetBan()->parentWidget(), &main);
  OpenSetBan()->close();
  // Takes no arguments: class index and owner come from the previous opening and survive the
  // dialog's closing.
  OpenClassDialogFromWizard();
  ASSERT_NE(OpenSetBan(), nullptr);
  EXPECT_EQ(OpenSetBan()->parentWidget(), &main);
  EXPECT_EQ(OpenSetBan()->Combo1->currentText(), QStringLiteral("2009级")) << "Ban kept";

  // The index counts grades here, so 1 is 2009级.
  ASSERT_TRUE(OpenWindow(LinkedWindow::SetLj, WindowArgs{.index = qint16(1), .owner = &main}));
  EXPECT_EQ(OpenSetLj()->Text1->text(), QStringLiteral("2009级"));
  // NewBan is told its grade by name rather than by index, and opened this way it does not block.
  ASSERT_TRUE(OpenWindow(LinkedWindow::NewBan,
                         WindowArgs{.text = QStringLiteral("2009级"), .owner = &main}));
  EXPECT_EQ(OpenNewBan()->Combo1->currentText(), QStringLiteral("2009级"));
  EXPECT_FALSE(OpenNewBan()->isModal());
  ASSERT_TRUE(
      OpenWindow(LinkedWindow::SetClassRom, WindowArgs{.index = qint16(0), .owner = &main}));
  EXPECT_NE(OpenSetClassRom(), nullptr);
}

}  // namespace
}  // namespace zu::test
