/*
 * Drives the two grid dialogs that edit a "|" separated text with one entry per slot. A slot is
 * numbered period * days + day, so a row of the grid is a run of neighbours and a column steps by
 * the number of days. selectTsSJ toggles a single mark by clicks on cells and headers, while
 * SelectTsTea opens a menu on a header and can also put a teacher's name into the slots. In both,
 * confirming builds TsString from the entries and cancelling gives back the input.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "dialogs/SelectTsTea.h"
#include "dialogs/selectTsSJ.h"
#include "mainwindow/Pickers.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// The default grid is 5 days by 4 periods, 20 slots. Tests that need another size call ResetSchool
// again before they create the window.
class SlotEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 1);
    pickers::ResetPickers();
  }
  void TearDown() override {
    pickers::ResetPickers();
    SetFrontend(nullptr);
  }
  // Confirms the window and returns the text it leaves; the window object must outlive the call
  // because TsString is read after the click.
  static QString confirm(SlotGridDialog& w) {
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    return w.TsString;
  }
  static void release(QLabel* l, Qt::MouseButton b) { QTest::mouseClick(l, b); }
  test::FakeFrontend ui;
};

TEST_F(SlotEditors, MaskTextIsPaddedCutAndEmptiedOnConfirm) {
  test::ResetSchool(2, 2, 1);  // four slots
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"|1", "|1||"}, {"", ""}, {"1|1|1|1|1|1", "1|1|1|1"}, {"|||", ""}};
  for (const Case& c : cases) {
    selectTsSJ w(nullptr, selectTsSJ::Kind::SJ, QString::fromUtf8(c.in), QString());
    EXPECT_EQ(confirm(w), QString::fromUtf8(c.out)) << c.in;
  }
  selectTsSJ w(nullptr, selectTsSJ::Kind::SJ, QStringLiteral("|1"), QString());
  // This marks slot 0, so a cancel that returned the edited entries would show "1|1||".
  release(w.LabTS[0], Qt::LeftButton);
  QTest::mouseClick(w.Command2, Qt::LeftButton);
  EXPECT_EQ(w.TsString, QStringLiteral("|1"));  // 取消 gives back the input
}

TEST_F(SlotEditors, MaskKeepsRequirementCodesItDoesNotEdit) {
  test::ResetSchool(2, 2, 1);
  // Only the entry "1" is this editor's mark. The codes 2, 8 and 9 must come through unchanged
  // when slot 3 is cleared.
  selectTsSJ w(nullptr, selectTsSJ::Kind::SJ, QStringLiteral("2|8|9|1"), QString());
  EXPECT_EQ(w.LabTS[0]->text(), QString());  // a code looks unmarked
  EXPECT_EQ(w.LabTS[3]->text(), QStringLiteral("×"));
  release(w.LabTS[3], Qt::LeftButton);
  EXPECT_EQ(confirm(w), QStringLiteral("2|8|9|"));

  selectTsSJ v(nullptr, selectTsSJ::Kind::SJ, QStringLiteral("2|8|9|1"), QString());
  release(v.LabTS[1], Qt::LeftButton);  // a click on a code unmarks it
  EXPECT_EQ(confirm(v), QStringLiteral("2||9|1"));
}

TEST_F(SlotEditors, MaskHeadersToggleRowsAndColumns) {
  selectTsSJ w(nullptr, selectTsSJ::Kind::SJ, QString(), QString());
  release(w.LabJS[2], Qt::LeftButton);
  // Period 2 covers entries 2 * 5 + 0 to 2 * 5 + 4, that is 10 to 14.
  QStringList want(20);
  for (int d = 0; d < 5; ++d) want[2 * 5 + d] = QStringLiteral("1");
  EXPECT_EQ(w.entries, want);
  release(w.LabJS[2], Qt::MiddleButton);  // middle toggles a row back
  EXPECT_EQ(w.entries, QStringList(20));

  release(w.LabXQ[1], Qt::RightButton);  // the menu on a day header
  // Day 1 is entry 1 in each of the four periods, 5 apart.
  EXPECT_EQ(w.targets, (QList<int>{1, 6, 11, 16}));
  // The action is triggered directly, without a click in the menu, so the open menu has to be
  // closed by hand.
  w.Menu_R->hide();
  w.Menu_R_No->trigger();
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(w.entries[p * 5 + 1], QStringLiteral("1"));
    EXPECT_EQ(w.LabTS[p * 5 + 1]->text(), QStringLiteral("×"));
  }
  release(w.LabXQ[1], Qt::MiddleButton);  // a middle click on a day header only opens the menu
  w.Menu_R->hide();
  EXPECT_EQ(w.entries[1], QStringLiteral("1"));
  // The column is fully marked by now, so a left click on its header clears it.
  release(w.LabXQ[1], Qt::LeftButton);
  EXPECT_EQ(w.entries, QStringList(20));
}

TEST_F(SlotEditors, MaskTakesItsMarkPerUse) {
  selectTsSJ hb(nullptr, selectTsSJ::Kind::HB, QStringLiteral("1"), QStringLiteral("√"));
  EXPECT_EQ(hb.LabTS[0]->text(), QStringLiteral("√"));
  EXPECT_EQ(hb.windowTitle(), QStringLiteral("不能上课的特殊安排"));
  // An empty mark argument falls back to ×, whatever the kind.
  selectTsSJ sj(nullptr, selectTsSJ::Kind::HB, QStringLiteral("1"), QString());
  EXPECT_EQ(sj.LabTS[0]->text(), QStringLiteral("×"));
}

TEST_F(SlotEditors, ArrangementEditorMenuAndHover) {
  {
    SelectTsTea w(nullptr, QString());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("不能上课的特殊安排"));
    EXPECT_EQ(confirm(w), QString());
  }
  {
    SelectTsTea w(nullptr, QString());
    // Unlike in selectTsSJ, a left click on a header changes no slot yet. It only sets the
    // targets, and the menu action then applies to them.
    release(w.LabJS[1], Qt::LeftButton);
    EXPECT_EQ(w.targets, (QList<int>{5, 6, 7, 8, 9}));
    w.Menu_R->hide();
    w.Menu_R_No->trigger();
    EXPECT_EQ(w.LabTS[9]->text(), QStringLiteral("×"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("禁止上课"));
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.TsString, QString());  // 取消
  }
  {
    // One period of seven days makes a grid of one row, so the single header reaches all seven
    // entries.
    test::ResetSchool(7, 1, 1);
    SelectTsTea w(nullptr, QString());
    release(w.LabJS[0], Qt::RightButton);
    w.Menu_R->hide();
    w.Menu_R_No->trigger();
    EXPECT_EQ(confirm(w), QStringList(7, QStringLiteral("1")).join(u'|'));
  }
}

TEST_F(SlotEditors, ArrangementEditorExclusiveTeacher) {
  test::ResetSchool(2, 2, 1);
  QStringList asked;
  QString answer = QStringLiteral("张三");
  // The chooser records the name offered to it and returns the current value of answer. It
  // captures locals by reference, so TearDown must take it out of the global hook.
  pickers::SelectTea = [&](QWidget*, const QString& given, qint16 gs, bool) {
    asked.append(given + QStringLiteral("/%1").arg(gs));
    return answer;
  };
  SelectTsTea w(nullptr, QStringLiteral("1|||李四"));
  // With two days, the column of day 0 is slots 0 and 2. 李四 in slot 3 lies outside it and must
  // stay until the end.
  release(w.LabXQ[0], Qt::LeftButton);  // slots 0 and 2
  w.Menu_R->hide();
  w.Menu_R_Tea->trigger();
  EXPECT_EQ(asked, QStringList{QStringLiteral("/1")});  // "1" is not a name
  EXPECT_EQ(w.LabTS[2]->text(), QStringLiteral("?"));
  EXPECT_EQ(w.Label1->text(), QStringLiteral("不能和张三同时上课"));
  EXPECT_NE(w.LabTS[2]->styleSheet().indexOf(QStringLiteral("255,255,0")), -1);

  answer.clear();  // the chooser emptied: the column becomes allowed
  release(w.LabXQ[0], Qt::LeftButton);
  w.Menu_R->hide();
  w.Menu_R_Tea->trigger();
  // The name stored by the first round is offered as the starting value of the second.
  EXPECT_EQ(asked.last(), QStringLiteral("张三/1"));
  EXPECT_EQ(confirm(w), QStringLiteral("|||李四"));
}

}  // namespace
}  // namespace zu
