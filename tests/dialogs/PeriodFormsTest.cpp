/*
 * Tests the dialogs for one period's properties, for the lesson limits and for the weekly plan.
 * Each is driven by clicks and typed text, and the tests check that edits stay in the dialog until
 * 确定 writes them to the global school M. The plan window gets the most attention: it works on a
 * copy of the plan, so a change to M made while it is open must lead to a refusal and a reload,
 * not to an overwrite. PlanState takes snapshots of M for that check, and ExpectShowsModelPlan
 * compares the labels with M.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "DialogTestHelpers.h"
#include "dialogs/SetKeJsForm.h"
#include "dialogs/SetKeShiForm.h"
#include "dialogs/SetShiJian.h"
#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "operations/WeekShape.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

class PeriodForms : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    // Five days, four periods and one week; with one week, slot numbers and preset indexes are the
    // same.
    test::ResetSchool(5, 4, 1);
  }
  void TearDown() override { SetFrontend(nullptr); }
  test::FakeFrontend ui;
};

TEST_F(PeriodForms, PropertiesDialogShowsAndReturnsTimes) {
  // Times travel as minutes since midnight: 480 is shown as 8:0, without padding, and 525 as 8:45.
  // Typing 8:30 gives 8 * 60 + 30 = 510.
  SetKeJsForm f(nullptr, QStringLiteral("|第一节|True|上午课|480|525"));
  EXPECT_EQ(f.Text2->text(), QStringLiteral("8:0"));
  EXPECT_EQ(f.Text3->text(), QStringLiteral("8:45"));
  f.Text2->setText(QStringLiteral("8:30"));
  QTest::mouseClick(test::ButtonWithText(&f, QStringLiteral("确定")), Qt::LeftButton);
  EXPECT_EQ(f.JsStr, QStringLiteral("|第一节|True|上午课|510|525|"));

  SetKeJsForm g(nullptr, QStringLiteral("|a|True|下午课|1|2"));
  g.Text1->setText(QStringLiteral("b"));
  QTest::mouseClick(test::ButtonWithText(&g, QStringLiteral("取消")), Qt::LeftButton);
  // Cancel leaves the given string as it was, even without the closing bar that 确定 adds.
  EXPECT_EQ(g.JsStr, QStringLiteral("|a|True|下午课|1|2"));
}

TEST_F(PeriodForms, LimitsEditComputeAndRefuse) {
  M.有效天数 = 5;
  M.最值 = LimitTables{};
  const LimitTables before = M.最值;
  auto* d = new SetKeShiForm(nullptr);
  d->show();
  // Rows count from 1 here while the tree items count from 0, so row 12 is item 11.
  d->SelectRow(12);
  // Typed keys are added to the text already there, so the field is cleared first.
  d->Text1[0]->clear();
  QTest::keyClicks(d->Text1[0], QStringLiteral("3"));
  EXPECT_EQ(d->ListView1->topLevelItem(11)->text(1), QStringLiteral("3"));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("计算")), Qt::LeftButton);
  // Item 5 is row 6, whose daily value 2 is later stored in 最值.日[6].
  EXPECT_EQ(d->ListView1->topLevelItem(5)->text(1), QStringLiteral("2"));
  EXPECT_EQ(d->ListView1->topLevelItem(5)->text(4), QStringLiteral("1"));
  EXPECT_EQ(M.最值, before);  // nothing reaches the model before "确定"
  d->SelectRow(3);
  d->Text1[2]->clear();
  QTest::keyClicks(d->Text1[2], QStringLiteral("x"));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("确定")), Qt::LeftButton);
  // Text that is no number stops the whole apply: one message, the dialog stays open, and the
  // valid edits are not stored either.
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(M.最值, before);
  d->Text1[2]->clear();
  QTest::keyClicks(d->Text1[2], QStringLiteral("-1"));
  d->Check1->setChecked(true);
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("确定")), Qt::LeftButton);
  // Row 3 goes to index 3, and a negative limit is accepted as typed.
  EXPECT_EQ(M.最值.下午[3], -1);
  EXPECT_EQ(M.最值.日[6], 2);
  EXPECT_EQ(M.最值全部计算, -1);
}

TEST_F(PeriodForms, PlanWindowHintShowsAllItsLines) {
  auto* w = new SetShiJian(nullptr);
  w->show();
  EXPECT_TRUE(w->Label1->text().startsWith(QStringLiteral("“自动”表示")));
  // A wrapped label needs a height that depends on its width; less would cut off the last lines.
  EXPECT_GE(w->Label1->height(), w->Label1->heightForWidth(w->Label1->width()));
  EXPECT_LE(w->Label1->geometry().bottom(), w->height());
  w->close();
}

TEST_F(PeriodForms, PlanWindowClicksAndApplies) {
  auto* w = new SetShiJian(nullptr);
  w->show();
  // Row header click: the first cell decides for the whole row.
  QTest::mouseClick(w->LabJs[1], Qt::LeftButton);
  // Row 1 covers slots 5 to 9, and its header has just switched them from 自动 to empty. This click
  // empties slot 0 on its own.
  QTest::mouseClick(w->LabKe[0], Qt::LeftButton);
  EXPECT_EQ(w->LabKe[5]->text(), QString());
  EXPECT_EQ(w->LabKe[9]->text(), QString());
  EXPECT_EQ(w->LabKe[0]->text(), QString());
  QTest::mouseClick(w->LabXQ[6], Qt::LeftButton);  // no sixth school day
  // Stands for the row under the menu. The new period goes in below it, so rows 0 to 2 and their
  // presets keep their places.
  w->clickedRow = 2;
  w->MenuCommand(QStringLiteral("增加一节"));
  EXPECT_TRUE(w->LabJs[4]->isVisible());
  // The number of periods changed, so applying asks about the lessons first; No keeps them.
  ui.answers.push_back(MsgAnswer::No);
  QTest::mouseClick(w->Command2, Qt::LeftButton);
  EXPECT_EQ(M.日课时, 5);
  EXPECT_EQ(M.预设课表[5], QString());
  EXPECT_EQ(M.预设课表[6], QString());
  EXPECT_EQ(M.预设课表[1], QStringLiteral("自动"));
}

// Each period as the plan shows it (section flags only count where they
// change, and applying may write them inverted).
QStringList PeriodsShown() {
  QStringList out;
  for (const PeriodRecord& r : M.Periods)
    out.append(QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(r.名称)
                   .arg(r.类型)
                   .arg(r.性质)
                   .arg(r.上课时间)
                   .arg(r.下课时间));
  return out;
}

// What the plan window stores over: the periods, presets, lessons and
// occupancy of the school.
struct PlanState {
  // The initialisers read M whenever an object is created, so PlanState{} is a snapshot of that
  // moment and comparing it with an older one shows whether anything was stored.
  QList<PeriodRecord> periods = M.Periods;
  QStringList shown = PeriodsShown();
  QStringList presets = M.预设课表;
  QList<qint16> types = M.课性质;
  QList<ClassRecord> classes = M.Classes;
  QList<TeacherRecord> teachers = M.Teachers;
  qint16 days = M.上课天数, perDay = M.日课时;
  friend bool operator==(const PlanState&, const PlanState&) = default;
};

// The window shows the model's periods and week-1 presets as they stand.
void ExpectShowsModelPlan(const SetShiJian& w) {
  ASSERT_EQ(w.plan.days, M.上课天数);
  ASSERT_EQ(w.plan.rows.size(), M.日课时);
  // Presets hold one entry per week for each slot, so week 1 of slot s is at s * weeks.
  const int weeks = M.周数 > 0 ? M.周数 : 1;
  for (int i = 0; i < M.日课时; ++i) {
    EXPECT_EQ(w.LabJs[i]->text(), M.Periods[i].名称) << i;
    for (int d = 0; d < std::min<int>(M.上课天数, 7); ++d) {
      const int s = i * M.上课天数 + d;
      EXPECT_EQ(w.LabKe[s]->text(), M.预设课表[s * weeks]) << s;
    }
  }
  for (int i = M.日课时; i < w.LabJs.size(); ++i) EXPECT_FALSE(w.LabJs[i]->isVisible()) << i;
}

// Changes made elsewhere while the window is open: "确定" stores nothing,
// says so once and shows the model's plan, and a second "确定" applies.
TEST_F(PeriodForms, PlanWindowStoresNothingOverAPlanChangedElsewhere) {
  const QString changed =
      QStringLiteral("作息时间窗口打开以后，作息时间已经在别处改变，刚才的修改没有保存。");
  const QString count = QStringLiteral(
      "作息时间窗口打开以后，每周的上课天数或每天的节数已经改变，请关闭本窗口后重新打开。");
  const struct {
    const char* what;
    std::function<void()> change;
    QString message;  // empty: the plan is unchanged and applies at once
  } cases[] = {
      {"unchanged", [] {}, QString()},
      {"period inserted, another deleted",
       [] {
         // One period in and one out leaves 7 again, so comparing the counts would miss this
         // change.
         qint16 at = 2, gone = 5;
         InsertPeriod(at);
         DeletePeriod(gone);
       },
       changed},
      {"period renamed", [] { SetPeriodFromText(1, QStringLiteral("|午读|True|上午课|600|640|")); },
       changed},
      {"period made an afternoon one",
       [] { SetPeriodFromText(3, QStringLiteral("|第4节|True|下午课|0|0|")); }, changed},
      {"preset changed", [] { M.预设课表[2 * 7 + 1] = QString(); }, changed},
      {"new school of the same shape", [] { BuildDefaultSchool(0); }, changed},
      {"another school of the same plan (a copy of the file opened)",
       [] {
         // The contents are equal before and after; the window can notice this case only through
         // SchoolReplaced().
         const School copy = M;
         M = copy;
         SchoolReplaced();
       },
       changed},
      {"day deleted",
       [] {
         qint16 at = 0;
         DeleteDay(at);
       },
       count},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetSchool(7, 7, 1);
    const qint16 ban = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
    test::AddTinyTeacher(QStringLiteral("张三"));
    test::AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    // A lesson in slot 29 and a preset of its own in slot 23 give a wrong apply something to
    // damage. Neither lies in slot 0, the one that is edited.
    test::PutLesson(ban, qint16(4 * 7 + 1), QStringLiteral("语文"));
    M.预设课表[3 * 7 + 2] = QStringLiteral("语文");
    ui.calls.clear();

    // The window may delete itself when it closes. QPointer then turns null, so the later checks
    // and the delete stay valid.
    QPointer<SetShiJian> w = new SetShiJian(nullptr);
    w->show();
    QTest::mouseClick(w->LabKe[0], Qt::LeftButton);  // slot 0 to ""
    ASSERT_EQ(w->LabKe[0]->text(), QString());
    c.change();
    // Taken after the outside change and before 确定, so it holds what must survive.
    const PlanState before;
    ui.calls.clear();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|") + c.message});
      EXPECT_TRUE(before == PlanState{});
      EXPECT_TRUE(w && w->isVisible());
      // A failed EXPECT does not stop the test, so this leaves the case before the window is used
      // below.
      if (!w || !w->isVisible()) {
        delete w;
        continue;
      }
      ExpectShowsModelPlan(*w);
      ui.calls.clear();
      // The refusal reloaded the plan and dropped the first edit, so slot 0 has to be emptied
      // again.
      QTest::mouseClick(w->LabKe[0], Qt::LeftButton);
      QTest::mouseClick(w->Command2, Qt::LeftButton);
    }
    EXPECT_TRUE(ui.Messages().isEmpty());
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(M.预设课表[0], QString());
    // The rest of the plan is the model's as it stood.
    EXPECT_EQ(PeriodsShown(), before.shown);
    // Slot 0 is the one edit and is left out; the other presets must match the model, including
    // those changed elsewhere.
    EXPECT_EQ(M.预设课表.mid(1), before.presets.mid(1));
    EXPECT_TRUE(M.Classes == before.classes);
    delete w;
  }
}

}  // namespace
}  // namespace zu
