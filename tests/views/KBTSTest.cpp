// The slot information strip: its rows per week, the combined-course text
// and its links.

#include <gtest/gtest.h>

#include <QLabel>

#include "mainwindow/TimetablePane.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/RecordingPane.h"
#include "support/TinySchool.h"
#include "views/KBTS.h"
#include "views/KBTSRows.h"

namespace zu {
namespace {

using test::AddTinyClass;
using test::AddTinySubject;
using test::PutLesson;
using test::RecordingPane;

// Two weeks, three days, two periods; class 0 "一年级一班" with 语文/张三,
// class 1 "一年级二班".
class KBTSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(3, 2, 2);
    M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
    a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
    b = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("二班"));
    AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    AddTinySubject(a, QStringLiteral("数学"), QStringLiteral("李四"), 4);
    SetFrontend(&ui);
  }
  // The front end pointer and KBTS::OpenPopup both outlive a test, while ui dies with the fixture
  // and the popup lambdas capture locals by reference. Leaving either set would hand the next test
  // a dangling object.
  void TearDown() override {
    SetFrontend(nullptr);
    KBTS::OpenPopup = nullptr;
  }
  // A combined course of 语文 in slot `slot`, held in `week` (-1 every week).
  void combine(int slot, int week) {
    // A combined course is stated twice, in this record and in the marked cells, and both must
    // agree on slot and week. The row's teacher text shows the cell's names with a space, the
    // combined text the record's names with a comma.
    SpecialCourseRecord hb;
    hb.教师 = {QStringLiteral("张三"), QStringLiteral("王五")};
    hb.班级 = {QStringLiteral("一年级二班"), QStringLiteral("一年级一班")};
    hb.课程 = QStringLiteral("语文");
    hb.周 = qint16(week);
    // One entry per slot, not per cell: slot 4 sets entry 4 here, while its two weeks are cells 8
    // and 9 below.
    hb.课表 = QList<qint16>(M.LastSlot + 1, 0);
    hb.课表[slot] = 1;
    M.SpecialCourses.append(hb);
    for (int w = 0; w < 2; ++w) {
      // With week 1 the pass for w = 0 is skipped, so slot 4 marks cell 9 alone; -1 lets both
      // weeks through.
      if (week >= 0 && w != week) continue;
      CellRecord& k = M.Classes[a].课表[slot * 2 + w];
      k.课程 = QStringLiteral("语文");
      k.教师 = QStringLiteral("张三 王五");
      k.特殊 = 1;
    }
  }
  qint16 a = 0, b = 0;
  test::FakeFrontend ui;
};

TEST_F(KBTSTest, RowsOfAnOrdinaryLockedLesson) {
  // Slot 4 = period 1, day 1; its cells are 8 and 9.
  PutLesson(a, 8, QStringLiteral("语文"));
  PutLesson(a, 9, QStringLiteral("语文"));
  // From here on the two weeks differ: the lock sits in week 1, the room, kind and preset in week
  // 2. A row that read the other week's cell would fail below.
  M.Classes[a].课表[8].锁定 = -1;
  M.Classes[a].课表[9].教室 = QStringLiteral("实验室");
  // The value is an index into 所有课性质: 1 gives 早自习 for week 2, while cell 8 stays at 0 and reads
  // 正课.
  M.课性质[9] = 1;
  // At -1 the class uses the presets in its own cells, which is what lets the text set in cell 9
  // reach the second row.
  M.Classes[a].默认预设课表 = -1;
  M.Classes[a].课表[9].预设 = QStringLiteral("语文");
  const KBTSContent c = MakeKBTSContent(a, 9);
  // Cell 9 lies in slot 9 / 2 = 4. With three days to a period that is day 4 % 3 = 1 and period 4
  // / 3 = 1, shown as 第2节 because the heading counts periods from 1.
  EXPECT_EQ(c.heading, QStringLiteral("一年级一班 星期一 第2节"));
  ASSERT_EQ(c.rows.size(), 2);
  const KBTSRow& r0 = c.rows[0];
  const KBTSRow& r1 = c.rows[1];
  EXPECT_EQ(r0.Zou, QStringLiteral("第1周"));
  EXPECT_EQ(r1.Zou, QStringLiteral("第2周"));
  EXPECT_EQ(r0.Lock, QStringLiteral("锁定"));
  EXPECT_EQ(r1.Lock, QString());
  EXPECT_EQ(r0.KM, QStringLiteral("语文"));
  EXPECT_EQ(r0.Tea, QStringLiteral("张三"));
  EXPECT_EQ(r0.Set, QStringLiteral("自动"));
  EXPECT_EQ(r1.Set, QStringLiteral("语文"));
  EXPECT_EQ(r1.Room, QStringLiteral("实验室"));
  EXPECT_EQ(r0.XZ, QStringLiteral("正课"));
  EXPECT_EQ(r1.XZ, QStringLiteral("早自习"));
  EXPECT_FALSE(c.showCombined);
  // Any week's cell of the slot gives the same strip.
  const KBTSContent c8 = MakeKBTSContent(a, 8);
  EXPECT_EQ(c8.heading, c.heading);
  EXPECT_EQ(c8.rows[1].Set, r1.Set);
}

TEST_F(KBTSTest, CombinedCourseOfEveryWeekListedOnce) {
  combine(4, -1);
  KBTS strip;
  strip.SetBan(a);
  // SetBan and Setnjs redraw the strip themselves, so the labels can be read without a call to
  // ReWrite.
  strip.Setnjs(8);
  ASSERT_EQ(strip.LabKM.size(), 2);
  for (int w = 0; w < 2; ++w) {
    EXPECT_EQ(strip.LabSet[w]->text(), QStringLiteral("自动 合班")) << w;
    EXPECT_EQ(strip.LabTea[w]->text(), QStringLiteral("张三 王五"));
    EXPECT_FALSE(strip.LabTea[w]->font().underline());
  }
  EXPECT_FALSE(strip.Label2->isHidden());
  // Both rows are marked 合班, yet the record with week -1 yields a single 所有周 block instead of one
  // block per week.
  EXPECT_EQ(strip.Label2->text(), QStringLiteral("所有周 由以下班合上这一节课：\n"
                                                 "    一年级二班\n"
                                                 "    一年级一班\n"
                                                 "    合课教师：张三,王五"));
  // The combined text hangs one pixel below the row of the last week, so its place depends on the
  // number of weeks.
  EXPECT_EQ(strip.Label2->y(), strip.LabKM[1]->y() + strip.LabKM[0]->height() + 1);
  // A combined teacher is no link.
  int opened = 0;
  KBTS::OpenPopup = [&](QWidget*, qint16, qint16) { ++opened; };
  strip.LabTea_MouseUp(0, 2);
  EXPECT_EQ(opened, 0);
}

TEST_F(KBTSTest, CombinedCourseOfTheSecondWeekOnly) {
  combine(4, 1);
  PutLesson(a, 8, QStringLiteral("数学"));
  // Cell 8 holds the ordinary lesson, but the content covers the whole slot and still reports the
  // combined course of week 2.
  const KBTSContent c = MakeKBTSContent(a, 8);
  EXPECT_FALSE(c.rows[0].combined);
  EXPECT_TRUE(c.rows[1].combined);
  EXPECT_EQ(c.rows[0].Set, QStringLiteral("自动"));
  EXPECT_EQ(c.combinedText, QStringLiteral("第2周 由以下班合上这一节课：\n"
                                           "    一年级二班\n"
                                           "    一年级一班\n"
                                           "    合课教师：张三,王五\n"));
}

TEST_F(KBTSTest, NegativeClassKeepsHeadingAndEmptiesRows) {
  PutLesson(a, 0, QStringLiteral("语文"));
  KBTS strip;
  strip.SetBan(a);
  strip.ReWrite();
  EXPECT_EQ(strip.Label1->text(), QStringLiteral("一年级一班 星期日 第1节"));
  EXPECT_EQ(strip.LabKM[0]->text(), QStringLiteral("语文"));
  EXPECT_EQ(strip.LabTea[0]->toolTip(), QStringLiteral("可以在这里击左键或者右键打开课表窗口。"));
  // The heading keeps the last valid class and the week labels stay; the lesson text is what a
  // negative class clears.
  strip.SetBan(-1);
  EXPECT_EQ(strip.Label1->text(), QStringLiteral("一年级一班 星期日 第1节"));
  EXPECT_EQ(strip.LabKM[0]->text(), QString());
  EXPECT_EQ(strip.LabZou[1]->text(), QStringLiteral("第2周"));
}

TEST_F(KBTSTest, RowsLoadedForALongerCycleStayVisibleAndEmpty) {
  KBTS strip;
  strip.ReWrite();
  EXPECT_EQ(strip.LabKM.size(), 2);
  // The cycle grows to three weeks and shrinks again under the same strip. Labels are added for
  // the third week but not removed, so code that walks LabKM may meet more rows than there are
  // weeks.
  test::ResetSchool(3, 2, 3);
  AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
  strip.ReWrite();
  ASSERT_EQ(strip.LabKM.size(), 3);
  EXPECT_EQ(strip.LabZou[2]->text(), QStringLiteral("第3周"));
  test::ResetSchool(3, 2, 2);
  AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
  strip.ReWrite();
  EXPECT_EQ(strip.LabZou[2]->text(), QString());
  EXPECT_FALSE(strip.LabZou[2]->isHidden());
}

// Logs the calls a link makes in their order. The overrides with empty bodies leave no trace, so a
// call to them would not change the compared list.
class RecordingHost : public PaneHost {
 public:
  void CleaScr() override { calls << QStringLiteral("CleaScr"); }
  void Menu_R_KB_Click() override { calls << QStringLiteral("Menu_R_KB_Click"); }
  void reWriteKB() override { calls << QStringLiteral("reWriteKB"); }
  void SwitchFace(qint16) override {}
  void TreeView1Select(const QString& t, const QString& a) override {
    calls << QStringLiteral("Select|") + a + t;
  }
  void TreeViewSelectChange(const QString&) override {}
  void SetStatusHint(const QString&) override {}
  QString SelectedKey() const override { return {}; }
  void RefreshCaption() override {}
  QStringList calls;
};

TEST_F(KBTSTest, LinksOpenTheClassicPanesOrPopups) {
  PutLesson(a, 2, QStringLiteral("语文"));
  RecordingPane banPane, teaPane;
  RecordingHost host;
  // The panes are registered by raw pointer in static state and are locals of this test, hence the
  // two calls with nullptr at its end.
  KBTS::SetClassicPane(PaneSlot::BanKB1, &banPane);
  KBTS::SetClassicPane(PaneSlot::TeaKB1, &teaPane);
  QList<QPair<qint16, qint16>> popups;
  QList<QWidget*> owners;
  KBTS::OpenPopup = [&](QWidget* owner, qint16 ban, qint16 tea) {
    owners.append(owner);
    popups.append({ban, tea});
  };
  KBTS strip;
  strip.SetHost(&host);
  strip.SetBan(a);
  // Cell 3 is week 2 of slot 1 and the lesson is in cell 2, week 1. Rows follow the week, so row 0
  // has a teacher to open and row 1 has none.
  strip.Setnjs(3);
  strip.Label1_MouseUp(1);
  EXPECT_EQ(banPane.key, QStringLiteral("Sba一年级一班"));
  EXPECT_EQ(banPane.rewrites, 1);
  EXPECT_FALSE(banPane.widget.isHidden());
  strip.LabTea_MouseUp(1, 1);  // week 2 is empty: no link
  EXPECT_EQ(teaPane.rewrites, 0);
  strip.LabTea_MouseUp(0, 1);
  EXPECT_EQ(teaPane.key, QStringLiteral("Ste张三"));
  // For each link the host is cleared before the new key is selected.
  EXPECT_EQ(host.calls,
            (QStringList{QStringLiteral("CleaScr"), QStringLiteral("Select|Sba一年级一班"),
                         QStringLiteral("CleaScr"), QStringLiteral("Select|Ste张三")}));
  strip.Label1_MouseUp(2);
  strip.LabTea_MouseUp(0, 2);
  // Button 2 asks for a popup instead of a pane; a class link passes -1 as the teacher.
  EXPECT_EQ(popups,
            (QList<QPair<qint16, qint16>>{{a, -1}, {a, FindTeacher(QStringLiteral("张三"))}}));
  // Opened beside the strip they came from.
  EXPECT_EQ(owners, (QList<QWidget*>{&strip, &strip}));
  KBTS::SetClassicPane(PaneSlot::BanKB1, nullptr);
  KBTS::SetClassicPane(PaneSlot::TeaKB1, nullptr);
}

}  // namespace
}  // namespace zu
