// The plan window: its pages, the small dialogs and the questions before an
// unsaved plan is discarded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "ExamFixture.h"
#include "exams/ExamPlanWindow.h"
#include "exams/ExamTimetable.h"
#include "exams/SelectTea2.h"
#include "exams/TestKaosSet.h"
#include "exams/TestTanSet.h"
#include "exams/Tooltip.h"

namespace zu::test {
namespace {

// Runs `act` on the modal dialog of type T once it is up.
template <class T>
void WhenModal(std::function<void(T*)> act) {
  // The zero timer is queued here but fires only once an event loop runs, and that loop is the one
  // of the modal dialog itself. So this has to be called before the click that opens the dialog,
  // because the click does not return until the dialog has closed.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    // A failed ASSERT returns from this callback only: `act` is never handed a null dialog, but
    // the test body carries on.
    ASSERT_NE(d, nullptr);
    act(d);
  });
}

// Gives each test the example school; the window is opened by the test itself through Open(), so a
// test can change the answers or the school first. The window is a single shared instance that
// would outlive a test, hence the clean-up at the end.
class ExamWindowTest : public ExamFixture {
 protected:
  void SetUp() override {
    ExamFixture::SetUp();
    ExampleSchool();
  }
  void TearDown() override {
    // Null when the test never opened the window or has already closed it for good.
    if (ExamPlanWindow* w = ExamPlanWindow::Instance()) {
      w->Plan() = ExamPlan{};  // nothing to ask about
      delete w;
    }
  }
  // Expects no changed plan in an open window: ShowTest would then ask first, and that question
  // needs an answer queued in `ui.answers`.
  ExamPlanWindow* Open() {
    ExamPlanWindow::ShowTest(nullptr, 0);
    return ExamPlanWindow::Instance();
  }
  // The slot colours are set through style sheets, so a colour is tested by looking for its hex
  // text there and not by reading the palette.
  static QString BackgroundOf(QWidget* w) { return w->styleSheet(); }
};

TEST_F(ExamWindowTest, OpensOnTheTimetableWithTheDefaultPlan) {
  ExamPlanWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("监考安排"));
  EXPECT_TRUE(w->Page(0)->isVisible());
  EXPECT_FALSE(w->Page(1)->isVisible());
  EXPECT_EQ(w->RoomList()->topLevelItemCount(), 4);
  EXPECT_EQ(w->RoomList()->topLevelItem(3)->text(1), QStringLiteral("实验室"));
  EXPECT_EQ(w->ClassList()->count(), 3);
  EXPECT_EQ(w->SlotButton(0)->text(), QStringLiteral("9:00-11:00\n语文"));
  // The default dates count from today, so the expected text is computed: the first label is today
  // plus five days.
  EXPECT_EQ(w->DayLabel(0)->text(), ExamDateText(QDate::currentDate().addDays(5)));
  QTest::mouseClick(w->Tabs(), Qt::LeftButton, {}, w->Tabs()->tabRect(3).center());
  EXPECT_TRUE(w->Page(3)->isVisible());
  EXPECT_FALSE(w->Page(0)->isVisible());
  // Looking at another page is no change to the plan, so nothing would be asked on closing.
  EXPECT_FALSE(w->PlanChanged());
}

TEST_F(ExamWindowTest, NewAsksBeforeDiscardingChangesAndRestoresEverySetting) {
  ExamPlanWindow* w = Open();
  w->CountBox()->setText(QStringLiteral("5"));
  w->OwnSubjectBox()->setChecked(false);
  w->SameRoomBox()->setChecked(true);
  w->NameBox()->setText(QStringLiteral("  期中考试 "));
  // The plan takes the name without the blanks around it, while typing is still going on in the
  // box.
  EXPECT_EQ(w->Plan().监考表名, QStringLiteral("期中考试"));
  // Unticking this box stores -1, so the field is set when the box is off.
  EXPECT_EQ(w->Plan().监考自己所教学科, -1);
  ASSERT_TRUE(w->PlanChanged());

  // Each question takes one queued answer. No leaves the plan as edited, with the count still 5;
  // only the Yes below brings the defaults back.
  ui.answers.push_back(MsgAnswer::No);
  w->Button(QStringLiteral("新建"))->click();
  EXPECT_EQ(w->Plan().监考教师数, 5);
  ui.answers.push_back(MsgAnswer::Yes);
  w->Button(QStringLiteral("新建"))->click();
  EXPECT_EQ(ui.Messages().size(), 2);
  EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("YesNo|")));
  EXPECT_EQ(w->CountBox()->text(), QStringLiteral("2"));
  EXPECT_TRUE(w->OwnSubjectBox()->isChecked());
  EXPECT_FALSE(w->SameRoomBox()->isChecked());
  EXPECT_EQ(w->NameBox()->text(), DefaultExamName(QDate::currentDate()));
  EXPECT_EQ(w->PathBox()->text(), QString());
  // Unchanged: no question.
  w->Button(QStringLiteral("新建"))->click();
  // Still the two questions from before: after a reset the plan counts as unchanged, so the third
  // click discards nothing and does not ask.
  EXPECT_EQ(ui.Messages().size(), 2);
}

// There is one window, so a second ShowTest works on the plan already open. It may replace that
// plan, but the window object and the selected tab have to stay the same.
TEST_F(ExamWindowTest, SecondShowTestAsksAndKeepsThePageOnView) {
  ExamPlanWindow* w = Open();
  w->Tabs()->setCurrentIndex(2);
  w->Button(QStringLiteral("清空"), 2)->click();
  ui.answers.push_back(MsgAnswer::No);
  ExamPlanWindow::ShowTest(nullptr, 0);
  // Clearing the classes leaves a list of one empty string, not an empty list. After No that
  // cleared state is still there; after Yes the three default classes return.
  EXPECT_EQ(w->Plan().参考班级, QStringList{QString()});
  ui.answers.push_back(MsgAnswer::Yes);
  ExamPlanWindow::ShowTest(nullptr, 0);
  EXPECT_EQ(ExamPlanWindow::Instance(), w);
  EXPECT_EQ(w->Plan().参考班级.size(), 3);
  EXPECT_EQ(w->Tabs()->currentIndex(), 2);
  EXPECT_TRUE(w->Page(2)->isVisible());
}

TEST_F(ExamWindowTest, ClosingAsksBeforeDiscardingChanges) {
  ExamPlanWindow* w = Open();
  w->Button(QStringLiteral("清空重填"), 0)->click();
  ui.answers.push_back(MsgAnswer::No);
  // close() returns false when the question is answered No, and the window stays up with its
  // changes.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ui.answers.push_back(MsgAnswer::Yes);
  // `w` dangles once the window is deleted, so only the QPointer may be looked at afterwards; it
  // turns null by itself.
  QPointer<ExamPlanWindow> gone = w;
  EXPECT_TRUE(w->close());
  // The deletion is posted as an event, and outside a running event loop it is not carried out
  // until it is sent explicitly. Without this line the window would still exist at the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(ExamPlanWindow::Instance(), nullptr);
}

TEST_F(ExamWindowTest, HelpShowsTheParagraphsOfTheTabUntilClosed) {
  ExamPlanWindow* w = Open();
  w->Tabs()->setCurrentIndex(1);
  w->Button(QStringLiteral("帮助"))->click();
  const QStringList tips = ui.CallsOf("ShowTip");
  ASSERT_EQ(tips.size(), 1);
  EXPECT_TRUE(tips[0].startsWith(QStringLiteral("-1|")));
  // The tip text follows the three characters of "-1|", and blank lines part its paragraphs. Index
  // 4 is therefore the last of the five.
  const QStringList paragraphs = tips[0].mid(3).split(QStringLiteral("\n\n"));
  ASSERT_EQ(paragraphs.size(), 5);
  EXPECT_EQ(paragraphs[4], QStringLiteral("必须指定每个考室的考生来源！"));
}

TEST_F(ExamWindowTest, DatesAndSlotsAreEditedInPlace) {
  ExamPlanWindow* w = Open();
  ui.inputs.push_back(QStringLiteral("2008.1.22"));
  QTest::mouseClick(w->DayLabel(3), Qt::LeftButton);
  EXPECT_EQ(w->Plan().考试日期[3], QStringLiteral("2008.1.22"));
  EXPECT_EQ(w->DayLabel(3)->text(), QStringLiteral("2008.1.22"));
  // The bar separates fields in the stored text, so a date holding one is refused with a message
  // and the earlier date stays.
  ui.inputs.push_back(QStringLiteral("1|2"));
  QTest::mouseClick(w->DayLabel(3), Qt::LeftButton);
  EXPECT_EQ(w->Plan().考试日期[3], QStringLiteral("2008.1.22"));
  EXPECT_EQ(ui.Messages(), QStringList{"Ok|" + kSeparatorInText});
  // Only the left button asks for the date.
  ui.inputs.push_back(QStringLiteral("2009.1.1"));
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton})
    QTest::mouseClick(w->DayLabel(3), b);
  EXPECT_EQ(w->Plan().考试日期[3], QStringLiteral("2008.1.22"));
  // The right and middle clicks left their queued date unused; it is dropped so that no later
  // prompt can pick it up.
  ui.inputs.clear();

  // Closed without "确定": the slot stays.
  WhenModal<TestTanSet>([](TestTanSet* d) { d->reject(); });
  w->SlotButton(0)->click();
  // The text is the slot's time followed by grade, subject and own time for each arrangement. The
  // closing bar stands before an empty own time.
  EXPECT_EQ(ExamSlotText(w->Plan().堂[0]), QStringLiteral("9:00-11:00|所有年级|语文|"));
  WhenModal<TestTanSet>([](TestTanSet* d) {
    d->AddButton()->click();
    d->Rows()[1].grade->setEditText(QStringLiteral("高一级"));
    d->Rows()[1].subject->setEditText(QStringLiteral("数学"));
    d->Rows()[1].time->setText(QStringLiteral("10:00"));
    d->OkButton()->click();
  });
  w->SlotButton(0)->click();
  EXPECT_EQ(ExamSlotText(w->Plan().堂[0]),
            QStringLiteral("9:00-11:00|所有年级|语文||高一级|数学|10:00"));
  // The button shows one line for each arrangement under the slot's time. "所有年级" is left out of
  // the second line, and the own time 10:00 of the new row does not appear.
  EXPECT_EQ(w->SlotButton(0)->text(), QStringLiteral("9:00-11:00\n语文\n高一级 数学"));
}

TEST_F(ExamWindowTest, ConflictCheckColoursTheSlotsAndRedrawClearsThem) {
  ExamPlanWindow* w = Open();
  // Slot 0 already holds 语文 for all grades, which takes in 高一级. The same subject in slot 7
  // therefore clashes with it and both turn red, while slot 1 keeps its grey.
  w->Plan().堂[7].具体安排 = {ExamArrangement{"高一级", "语文", ""}};
  w->ConflictCheck();
  EXPECT_TRUE(BackgroundOf(w->SlotButton(0)).contains("#ff0000"));
  EXPECT_TRUE(BackgroundOf(w->SlotButton(7)).contains("#ff0000"));
  EXPECT_TRUE(BackgroundOf(w->SlotButton(1)).contains("#e0e0e0"));
  w->RedrawTimetable();
  EXPECT_TRUE(BackgroundOf(w->SlotButton(0)).contains("#e0e0e0"));
}

TEST_F(ExamWindowTest, RoomsPageAddsDeletesAndEdits) {
  ExamPlanWindow* w = Open();
  w->Tabs()->setCurrentIndex(1);
  QTreeWidget* list = w->RoomList();
  WhenModal<TestKaosSet>([](TestKaosSet* d) {
    // The proposed name counts on from the rooms there are: four rooms give "5考室".
    EXPECT_EQ(d->NameBox()->text(), QStringLiteral("5考室"));
    EXPECT_EQ(d->SourceBox()->currentText(), QStringLiteral("本班"));
    d->ClassroomBox()->setEditText(QStringLiteral("礼堂"));
    d->SourceBox()->setEditText(QStringLiteral("高二级"));
    d->OkButton()->click();
  });
  w->Button(QStringLiteral("增加"), 1)->click();
  ASSERT_EQ(list->topLevelItemCount(), 5);
  EXPECT_EQ(list->topLevelItem(4)->text(1), QStringLiteral("礼堂"));

  // Deleting the second-to-last row selects the first.
  list->setCurrentItem(list->topLevelItem(3));
  w->Button(QStringLiteral("删除"), 1)->click();
  EXPECT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0));

  // A double-click edit is taken as given, a "/" refused in the dialog.
  WhenModal<TestKaosSet>([](TestKaosSet* d) {
    d->NameBox()->setText(QStringLiteral("甲/乙"));
    // The first OK is refused because of the "/" and leaves the dialog open, so the same callback
    // can correct the name and press OK again.
    d->OkButton()->click();
    EXPECT_TRUE(d->isVisible());
    d->NameBox()->setText(QStringLiteral("大考室"));
    d->ClassroomBox()->setEditText(QStringLiteral("高一级2班"));
    d->OkButton()->click();
  });
  // The signal is emitted directly in place of a real double click; the row it carries is the room
  // that gets edited.
  emit list->itemDoubleClicked(list->topLevelItem(0), 0);
  EXPECT_EQ(ExamRoomText(w->Plan().考室[0]), QStringLiteral("大考室|高一级2班|本班"));
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("大考室"));
  EXPECT_EQ(ui.Messages(), QStringList{"Ok|" + kSeparatorInName});
}

TEST_F(ExamWindowTest, ClassAndPoolPagesAddAndDelete) {
  ExamPlanWindow* w = Open();
  // A truly empty list, unlike the single empty string that the clear button leaves. Deleting from
  // it must do nothing and select no row.
  w->Plan().参考班级.clear();  // as read from a file
  w->RefreshClassList();
  w->Button(QStringLiteral("删除"), 2)->click();
  EXPECT_EQ(w->ClassList()->currentRow(), -1);
  ui.inputs.push_back(QStringLiteral("高一级2班"));
  w->Button(QStringLiteral("增加"), 2)->click();
  EXPECT_EQ(ui.CallsOf("AskInput"), QStringList{"请选择一个班|高二级1班|高一级1班|高一级2班||"});
  EXPECT_EQ(w->Plan().参考班级, QStringList{"高一级2班"});

  w->Button(QStringLiteral("清空"), 3)->click();
  // The cleared pool still shows one row, its empty entry. Adding a teacher below replaces that
  // entry, so the plan ends up with just "乙".
  EXPECT_EQ(w->PoolList()->count(), 1);
  WhenModal<SelectTea2>([](SelectTea2* d) {
    ASSERT_EQ(d->ListView1()->count(), 2);
    QListWidgetItem* item = d->ListView1()->item(1);
    d->ListView1()->setCurrentItem(item);
    // setCurrentItem alone does not send itemClicked, which is what the dialog takes as the
    // choice, so it is emitted by hand.
    emit d->ListView1()->itemClicked(item);
  });
  w->Button(QStringLiteral("增加"), 3)->click();
  EXPECT_EQ(w->Plan().监考老师, QStringList{"乙"});
  w->Button(QStringLiteral("全部"), 3)->click();
  w->PoolList()->setCurrentRow(0);
  w->Button(QStringLiteral("删除"), 3)->click();
  // "全部" had filled the pool with both teachers; with row 0 deleted, "乙" moves up and is selected.
  EXPECT_EQ(w->Plan().监考老师, QStringList{"乙"});
  EXPECT_EQ(w->PoolList()->currentRow(), 0);
}

TEST_F(ExamWindowTest, FileLocationButtonKeepsThePathWhenCancelled) {
  ExamPlanWindow* w = Open();
  ui.files.push_back(QStringLiteral("/tmp/期末"));
  w->Button(QStringLiteral("..."), 4)->click();
  // The chosen name has no ending, so ".xml" is added to it. The empty name queued below stands
  // for a cancelled dialog.
  EXPECT_EQ(w->Plan().PlanFilePath, QStringLiteral("/tmp/期末.xml"));
  EXPECT_EQ(w->PathBox()->text(), QStringLiteral("/tmp/期末.xml"));
  ui.files.push_back(QString());
  w->Button(QStringLiteral("..."), 4)->click();
  EXPECT_EQ(w->Plan().PlanFilePath, QStringLiteral("/tmp/期末.xml"));
}

TEST(ExamDialogs, SlotDialogRowsFollowTheText) {
  FakeFrontend ui;
  ResetSchool();
  TestTanSet d(nullptr);
  d.Load(QStringLiteral("9:00|||"));
  // After the time come three empty fields, which make no row.
  EXPECT_EQ(d.VisibleRows(), 0);
  d.Load(QStringLiteral("9:00|高一级|语文||||10:00|所有年级|数学|"));
  // Read in threes after the slot's time: 高一级, 语文 and no time; then two empty fields and 10:00;
  // then 所有年级, 数学 and no time. One filled field is enough for a row.
  ASSERT_EQ(d.VisibleRows(), 3);
  EXPECT_EQ(d.Rows()[1].time->text(), QStringLiteral("10:00"));
  const int tall = d.height();
  d.Rows()[0].remove->click();
  EXPECT_EQ(d.VisibleRows(), 2);
  EXPECT_EQ(d.Rows()[0].time->text(), QStringLiteral("10:00"));
  EXPECT_EQ(d.Rows()[1].subject->currentText(), QStringLiteral("数学"));
  // Each row takes 330 / 15 = 22 pixels, and the dialog shrinks by that much when one is removed.
  EXPECT_EQ(tall - d.height(), 330 / 15);
  // Rows below a removed one move up, so the last goes first and index 0 is still valid for the
  // other.
  d.Rows()[1].remove->click();
  d.Rows()[0].remove->click();
  EXPECT_EQ(d.VisibleRows(), 0);
  d.OkButton()->click();
  EXPECT_EQ(d.outStr, QStringLiteral("9:00"));

  // A "|" would split its field when the slot is read back.
  d.Load(QStringLiteral("9:00|高一级|语文|"));
  d.Rows()[0].subject->setEditText(QStringLiteral("语|文"));
  d.OkButton()->click();
  // Loading had already set `outStr` to this text, replacing the "9:00" of the last OK. The
  // refused edit does not reach it.
  EXPECT_EQ(d.outStr, QStringLiteral("9:00|高一级|语文|"));
  EXPECT_EQ(ui.Messages(), QStringList{"Ok|" + kSeparatorInText});
}

TEST(ExamDialogs, RoomAndTeacherDialogsHandBackTheirText) {
  FakeFrontend ui;
  ResetSchool();
  TestKaosSet room(nullptr);
  room.Load(QStringLiteral("只有名字"));
  EXPECT_EQ(room.NameBox()->text(), QStringLiteral("只有名字"));
  EXPECT_EQ(room.ClassroomBox()->currentText(), QString());
  room.ClassroomBox()->setEditText(QStringLiteral("操场"));
  room.OkButton()->click();
  EXPECT_EQ(room.OutTxt, QStringLiteral("只有名字|操场|"));

  SelectTea2 pick(nullptr);
  pick.Load(QStringLiteral("甲,乙,, ,  丙 "), QString());
  // Of the five entries two are empty or blank and are dropped; the others lose the blanks around
  // them.
  ASSERT_EQ(pick.ListView1()->count(), 3);
  EXPECT_EQ(pick.ListView1()->item(2)->text(), QStringLiteral("丙"));
  EXPECT_EQ(pick.OutTxt, QString());
  pick.show();
  pick.resize(700, 500);
  // Lets the new size reach the dialog before the geometry is compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(pick.ListView1()->geometry(), QRect(0, 0, pick.width(), pick.height()));
}

TEST(ExamDialogs, TooltipKeepsItsPropertiesAndNeedsAControl) {
  Tooltip tip;
  tip.SetTipText(QStringLiteral("提示"));
  tip.SetTitle(QStringLiteral("标题"));
  tip.SetIcon(1);
  tip.SetStyle(1);
  // Without a parent control there is nothing to attach to: no tip window comes up, yet the
  // properties keep their values.
  tip.Create();
  EXPECT_FALSE(tip.HasTipWindow());
  EXPECT_EQ(tip.TipText(), QStringLiteral("提示"));
  EXPECT_EQ(tip.Title(), QStringLiteral("标题"));
  EXPECT_EQ(tip.Icon(), 1);
  EXPECT_EQ(tip.Style(), 1);

  QWidget control;
  Tooltip t2;
  t2.SetParentControl(&control);
  t2.SetTipText(QStringLiteral("说明"));
  t2.Create();
  EXPECT_TRUE(t2.HasTipWindow());
  t2.SetTitle(QStringLiteral("标题"));  // icon 0: no title yet
  EXPECT_FALSE(t2.TipHtml().contains(QStringLiteral("标题")));
  // A title set after creation shows up only when the tip is created again, whereas a new text
  // below reaches the existing tip at once.
  t2.Create();
  EXPECT_TRUE(t2.TipHtml().contains(QStringLiteral("标题")));
  t2.SetTipText(QStringLiteral("新的"));
  EXPECT_TRUE(t2.TipHtml().contains(QStringLiteral("新的")));
}

}  // namespace
}  // namespace zu::test
