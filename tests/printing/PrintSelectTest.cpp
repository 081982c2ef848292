// The print selection dialog: its trees, the tick propagation and the job.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTreeWidget>

#include "PrintFixture.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "platform/WorkbookWindow.h"
#include "printing/PrintKBClass.h"
#include "printing/PrintSelect.h"
#include "support/Utf8.h"

namespace zu::test {
namespace {

// Checks the selection dialog from tree to paper: FillTree turns the school model M into keyed
// nodes, PrintSelect shows them by tab, and the ticked ones go to a print job whose result the
// fixture catches in `handed`. Message boxes take queued answers from `ui`, so a test queues its
// answer before the step that asks. The tests find nodes by key, and these keys carry model
// indices, so they depend on the order in which records are added. The last test writes PDFs to be
// judged by eye.
class PrintSelectTest : public PrintFixture {
 protected:
  // Grades 0..30, grade 3 with class 3班, grade 30 with class 30班.
  void ManyGrades() {
    // The fixture already holds grade 0, so G1 lands at index 1 and each number equals its index:
    // G30 has the key Mlj30.
    for (int g = 1; g <= 30; ++g) M.Grades.append(GradeRecord{QStringLiteral("G%1").arg(g), {}, 0});
    AddTinyClass(Q("G3"), Q("3班"));
    AddTinyClass(Q("G30"), Q("30班"));
  }
  // Keeps the order of the nodes, so the comparisons check sequence as well as content.
  static QStringList Keys(const std::vector<SelectNode>& nodes) {
    QStringList out;
    for (const SelectNode& n : nodes) out << n.key;
    return out;
  }
};

TEST_F(PrintSelectTest, TreesByTabAndGrouping) {
  EXPECT_EQ(Keys(FillTree(1, false, TeacherGrouping::ByName)), QStringList({"_lj_0"}));
  // A key opening with M heads a group and its children repeat the rest: lj0_ban_1 belongs to
  // Mlj0. Ungrouped keys have nothing before the first underscore.
  EXPECT_EQ(Keys(FillTree(2, false, TeacherGrouping::ByName)),
            QStringList({"Mlj0", "lj0_ban_0", "lj0_ban_1"}));
  EXPECT_EQ(Keys(FillTree(3, false, TeacherGrouping::ByGrade)),
            QStringList({"Mlj0", "lj0_tea_0", "lj0_tea_1"}));
  EXPECT_EQ(Keys(FillTree(3, false, TeacherGrouping::ByClass)),
            QStringList({"Mban0", "ban0_tea_0", "ban0_tea_1", "Mban1", "ban1_tea_1"}));
  Put(1, 0, 0, "语文", "李");
  Put(0, 1, 0, "语文", "张 李");  // a combined lesson names no one teacher
  // Only 李 appears under subject 0, from the lesson put in class 1. Subject 1 keeps its heading
  // although it has no teacher to list.
  EXPECT_EQ(Keys(FillTree(3, false, TeacherGrouping::BySubject)),
            QStringList({"Mkmgp0", "kmgp0_tea_1", "Mkmgp1"}));
  // The filter on the class tab: no snapshot, nothing changed.
  EXPECT_TRUE(FillTree(2, true, TeacherGrouping::ByName).empty());
}

TEST_F(PrintSelectTest, NamelessRecordsAreNeitherListedNorPrinted) {
  // The school has no rooms: its room array holds one empty record.
  ASSERT_EQ(M.Rooms.size(), 1);
  ASSERT_TRUE(M.Rooms[0].名称.isEmpty());
  EXPECT_TRUE(FillTree(5, false, TeacherGrouping::ByName).empty());
  M.Grades.append(GradeRecord{});
  M.Teachers.append(TeacherRecord{});
  // This class has a name but its grade has none, and that alone keeps it out of the tree.
  AddTinyClass(QString(), Q("9班"));
  EXPECT_EQ(Keys(FillTree(1, false, TeacherGrouping::ByName)), QStringList({"_lj_0"}));
  EXPECT_EQ(Keys(FillTree(2, false, TeacherGrouping::ByName)),
            QStringList({"Mlj0", "lj0_ban_0", "lj0_ban_1"}));
  EXPECT_EQ(Keys(FillTree(3, false, TeacherGrouping::ByName)), QStringList({"_tea_0", "_tea_1"}));
  {
    PrintSelect dlg;
    // Tab indices count from 0 and FillTree's first argument from 1, so index 4 is the room list
    // asked for above as 5.
    dlg.TabStrip1()->setCurrentIndex(4);
    EXPECT_EQ(dlg.TreeView1()->topLevelItemCount(), 0);
  }
  // Printed all the same (another view may ask), it gives no " 课表".
  ui.answers.push_back(MsgAnswer::Ok);
  PrintKBClass job;
  // The job numbers its kinds differently from the tree: rooms are 3 here and 5 in FillTree.
  job.Add(3, 0, 0);
  job.PrintKB();
  EXPECT_TRUE(handed.handed.empty());
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(Q("没有可以打印的内容")));
  M.Rooms[0].名称 = Q("101");
  EXPECT_EQ(Keys(FillTree(5, false, TeacherGrouping::ByName)), QStringList({"_jss_0"}));
}

TEST_F(PrintSelectTest, ParentTicksOnlyItsOwnChildren) {
  ManyGrades();
  PrintSelect dlg;
  dlg.TabStrip1()->setCurrentIndex(1);
  // "lj3" is also the start of "lj30", so a match on the bare prefix would tick grade 30's class
  // as well.
  QTreeWidgetItem* g3 = dlg.Node(Q("Mlj3"));
  ASSERT_NE(g3, nullptr);
  g3->setCheckState(0, Qt::Checked);
  // The state is set in code, without a mouse event, so the handler that passes it down is called
  // by hand.
  dlg.TreeView1_MouseUp(g3);
  EXPECT_EQ(dlg.Node(Q("lj3_ban_2"))->checkState(0), Qt::Checked);
  EXPECT_EQ(dlg.Node(Q("lj30_ban_3"))->checkState(0), Qt::Unchecked);
  // A child's box never changes its parent; a click on the parent resets them.
  dlg.Node(Q("lj3_ban_2"))->setCheckState(0, Qt::Unchecked);
  dlg.TreeView1_MouseUp(dlg.Node(Q("lj3_ban_2")));
  EXPECT_EQ(g3->checkState(0), Qt::Checked);
  dlg.TreeView1_MouseUp(g3);
  EXPECT_EQ(dlg.Node(Q("lj3_ban_2"))->checkState(0), Qt::Checked);

  // Printing hands the ticked classes to one job.
  dlg.Node(Q("lj30_ban_3"))->setCheckState(0, Qt::Checked);
  dlg.PrintChecked();
  ASSERT_EQ(handed.handed.size(), 1u);
  platform::Worksheet* ws = handed.Last()->ActiveSheet();
  EXPECT_EQ(ws->ValueAt(2, 1).ToText(), Q("实验中学 G33班 课表"));
  // The second block starts 11 rows below the first, in row 13; its title joins G30 and 30班.
  EXPECT_EQ(ws->ValueAt(13, 1).ToText(), Q("实验中学 G3030班 课表"));
}

TEST_F(PrintSelectTest, NothingTickedPrintsAnEmptySheetAndTabsRebuild) {
  PrintSelect dlg;
  dlg.Command1(0)->click();
  EXPECT_EQ(dlg.Node(Q("_lj_0"))->checkState(0), Qt::Checked);
  dlg.TabStrip1()->setCurrentIndex(2);
  // The dialog is never shown here, so isVisible() would be false; isVisibleTo asks whether the
  // frame would appear along with it.
  EXPECT_TRUE(dlg.Frame1()->isVisibleTo(&dlg));
  EXPECT_EQ(dlg.Node(Q("_tea_1"))->checkState(0), Qt::Unchecked);
  dlg.PrintChecked();
  ASSERT_EQ(handed.handed.size(), 1u);
  // The grade tick was lost with the tab change. A job with no entries still hands over a sheet,
  // unlike the nameless room's job, which hands over nothing and shows a message.
  EXPECT_TRUE(handed.Last()->ActiveSheet()->IsEmpty());
}

TEST_F(PrintSelectTest, EveryTabAndTheFilterCaptionShowInFull) {
  PrintSelect dlg;
  dlg.show();
  QTabBar* tabs = dlg.TabStrip1();
  const QFontMetrics fm(tabs->font());
  for (int i = 0; i < tabs->count(); ++i) {
    // The room the style leaves for the caption takes it whole.
    QStyleOptionTab opt;
    opt.initFrom(tabs);
    opt.rect = tabs->tabRect(i);
    opt.text = tabs->tabText(i);
    opt.shape = tabs->shape();
    const QRect text = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, tabs);
    EXPECT_GE(text.width(), fm.horizontalAdvance(opt.text)) << i;
    EXPECT_GE(text.height(), fm.height()) << i;
    // QRect::right() is left + width - 1, so the last pixel inside the bar is width() - 1.
    EXPECT_LE(tabs->tabRect(i).right(), tabs->width() - 1) << i;
    EXPECT_LE(tabs->tabRect(i).bottom(), tabs->height() - 1) << i;
  }
  EXPECT_LE(tabs->geometry().bottom(), dlg.TreeView1()->geometry().top());
  QCheckBox* filter = dlg.Check1();
  EXPECT_LE(filter->sizeHint().width(), filter->width());
  EXPECT_LE(filter->sizeHint().height(), filter->height());
  EXPECT_LE(filter->geometry().bottom(), dlg.Frame1()->geometry().top());
  EXPECT_LE(filter->geometry().right(), dlg.width() - 1);
}

// Renders a class print-out for a look: PRINT_PDF_DIR=/some/dir.
TEST_F(PrintSelectTest, RenderClassPrintOut) {
  const QByteArray dir = qgetenv("PRINT_PDF_DIR");
  if (dir.isEmpty()) GTEST_SKIP();
  Put(0, 0, 0, "语文", "张", "101");
  // Slots run period by period across the days: with five days, 6 = 1 * 5 + 1, the second period
  // of the second day.
  Put(0, 6, 0, "数学", "李");
  for (bool vertical : {false, true}) {
    // Character 12 of the options picks the layout: '1' sets the days down the side, '0' across
    // the top.
    M.打印选项[12] = vertical ? u'1' : u'0';
    PrintKBClass job;
    job.Add(0, 0, 0);
    job.Add(2, 9999, 0);
    job.PrintKB();
    ASSERT_TRUE(platform::SaveWorksheetPdf(
        *handed.Last()->ActiveSheet(),
        QString::fromUtf8(dir) + (vertical ? "/vertical.pdf" : "/normal.pdf")));
  }
}

}  // namespace
}  // namespace zu::test
