#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "SchedulingFixture.h"
#include "platform/PlatformFacts.h"
#include "scheduling/RunGuard.h"
#include "scheduling/SkedoForm4.h"

namespace zu::test {
namespace {

using platform::TwipsToPixels;

class SkedoForm4Test : public SchedulingFixture {
 public:
  void SetUp() override {
    SchedulingFixture::SetUp();
    M.SchedulingOptions[5] = 0;
  }
  void TearDown() override {
    if (window) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SkedoForm4& Open() {
    window = ShowSkedoForm4();
    return *window;
  }
  static QTreeWidgetItem* Node(SkedoForm4& f, const QString& text) {
    const auto found = f.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  // On the indicator: a box wider than its text takes no click beyond it.
  static void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }

  QPointer<SkedoForm4> window;
};

TEST_F(SkedoForm4Test, LoadsGroupBoxesFourToARow) {
  for (const char* name : {"物理", "化学"}) {
    GroupRecord g;
    g.名称 = QString::fromUtf8(name);
    g.是否科目 = name[0] == 'x' ? 0 : -1;
    M.Groups.append(g);
  }
  M.Groups.append(GroupRecord{QStringLiteral("语文组"), {}, {}, 0, {}, {}, 0});
  ASSERT_EQ(M.Groups.size(), 6);
  M.Groups.removeAt(4);  // five groups: 语文 数学 英语 物理 语文组
  SkedoForm4& f = Open();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("自动排课"));
  ASSERT_EQ(f.CheckKm.size(), 5);
  EXPECT_EQ(f.CheckKm[0]->text(), QStringLiteral("语文"));
  EXPECT_EQ(f.CheckKm[4]->text(), QStringLiteral("语文组"));
  EXPECT_EQ(f.CheckKm[3]->y(), f.CheckKm[0]->y());
  EXPECT_EQ(f.CheckKm[3]->x(), f.CheckKm[0]->x() + TwipsToPixels(3 * 1455));
  EXPECT_EQ(f.CheckKm[4]->x(), f.CheckKm[0]->x());
  EXPECT_EQ(f.CheckKm[4]->y(), TwipsToPixels(3720 + 285));
  EXPECT_EQ(f.GroupPanelHeight, 255 + 3720 + 285 + 600);
  // Unticked boxes: the narrow, short window.
  EXPECT_EQ(f.width(), TwipsToPixels(5775 - 90));
  EXPECT_EQ(f.height(), TwipsToPixels(3765 - 405));
  EXPECT_TRUE(f.Option1[0]->isChecked());
  EXPECT_FALSE(f.ProgressBar1->isVisible());
  EXPECT_EQ(Node(f, QStringLiteral("一年级"))->childCount(), 2);
  EXPECT_EQ(Open().CheckKm.size(), 5);  // the one window
}

TEST_F(SkedoForm4Test, SomeClassesOnlyThroughTheTree) {
  SkedoForm4& f = Open();
  Click(f.Check1);
  EXPECT_EQ(f.width(), TwipsToPixels(9045 - 90));
  QTreeWidgetItem* grade = Node(f, QStringLiteral("一年级"));
  QTreeWidgetItem* two = Node(f, QStringLiteral("二班"));
  EXPECT_EQ(grade->checkState(0), Qt::Checked);
  EXPECT_EQ(two->checkState(0), Qt::Checked);

  // Unticking the grade unticks its classes when the button comes up.
  grade->setCheckState(0, Qt::Unchecked);
  QTest::mouseRelease(f.TreeView1->viewport(), Qt::LeftButton, {},
                      f.TreeView1->visualItemRect(grade).center());
  EXPECT_EQ(two->checkState(0), Qt::Unchecked);
  Node(f, QStringLiteral("一班"))->setCheckState(0, Qt::Checked);

  Click(f.Command1);
  EXPECT_GT(Count(ban, QStringLiteral("语文")), 0);
  EXPECT_EQ(Count(other, QStringLiteral("语文")), 0);
  EXPECT_EQ(f.LabelTs->text(), QStringLiteral("排课完毕！"));
  EXPECT_FALSE(f.ProgressBar1->isVisible());
  EXPECT_EQ(ui.CallsOf(QStringLiteral("reWriteKB")).size(), 1);

  // Unticked again: every class takes part, whatever the tree says.
  Click(f.Check1);
  EXPECT_EQ(f.width(), TwipsToPixels(5775 - 90));
  Click(f.Command1);
  EXPECT_GT(Count(other, QStringLiteral("语文")), 0);
  const QList<Violation> found = ValidateTimetable(nullptr, {.gapDays = true});
  EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
}

TEST_F(SkedoForm4Test, OptionRules) {
  SkedoForm4& f = Open();
  Click(f.Option1[3]);
  Click(f.Check1);
  Click(f.Check3);
  EXPECT_TRUE(f.Option1[0]->isChecked());
  for (int i : {2, 3, 4}) EXPECT_FALSE(f.Option1[i]->isEnabled()) << i;
  EXPECT_TRUE(f.Option1[1]->isEnabled());
  EXPECT_FALSE(f.Check1->isChecked());
  EXPECT_FALSE(f.Check1->isEnabled());
  EXPECT_EQ(f.width(), TwipsToPixels(5775 - 90));
  EXPECT_EQ(f.height(), TwipsToPixels(f.GroupPanelHeight - 405));
  Click(f.Check3);
  for (int i : {2, 3, 4}) EXPECT_TRUE(f.Option1[i]->isEnabled()) << i;
  EXPECT_TRUE(f.Check1->isEnabled());
  EXPECT_EQ(f.height(), TwipsToPixels(3765 - 405));

  // 全部课都连堂 ticks the same-day switch; another option leaves it ticked.
  M.排课选项 = QStringLiteral("0|0|0");
  Click(f.Option1[1]);
  EXPECT_TRUE(f.Check2->isChecked());
  EXPECT_EQ(M.SchedulingOptions[5], 1);
  Click(f.Option1[4]);
  EXPECT_TRUE(f.Check2->isChecked());
  Click(f.Check2);
  EXPECT_EQ(M.SchedulingOptions[5], 0);
  EXPECT_EQ(M.排课选项, QStringLiteral("0|0|0"));

  Click(f.Check3);
  Click(f.CheckKm[1]);
  const AutoRunOptions o = f.RunOptions();
  EXPECT_TRUE(o.grouped);
  EXPECT_EQ(o.groupSubjects, QStringList{QStringLiteral("数学")});
  EXPECT_EQ(o.mode, AutoMode::None);
  Click(f.Check3);
  Click(f.Option1[4]);
  EXPECT_EQ(f.RunOptions().mode, AutoMode::TeacherTogether);
  EXPECT_FALSE(o.seed.has_value());
}

TEST_F(SkedoForm4Test, LoadsOptionFiveAndClassesAddedLaterTakePart) {
  M.SchedulingOptions[5] = 1;
  SkedoForm4& f = Open();
  EXPECT_TRUE(f.Check2->isChecked());
  M.SchedulingOptions[5] = 0;
  f.Check2->setChecked(false);
  const qint16 third = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班"));
  AddTinySubject(third, QStringLiteral("语文"), QStringLiteral("钱七"), 4);
  Click(f.Command1);
  EXPECT_EQ(Count(third, QStringLiteral("语文")), 4);
  EXPECT_EQ(f.ClassIncluded.size(), 3);
}

TEST_F(SkedoForm4Test, HeldWhileARunHoldsTheThread) {
  SkedoForm4& f = Open();
  {
    const SchedulingRunGuard running;
    Click(f.Command1);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
  }
  EXPECT_EQ(Count(ban, QStringLiteral("语文")), 0);
  EXPECT_TRUE(f.close());
}

TEST_F(SkedoForm4Test, EditsDuringARunAreRefusedWithTheSentence) {
  SkedoForm4& f = Open();
  M.SchedulingOptions[5] = 0;
  {
    const SchedulingRunGuard running;
    Click(f.Check2);  // the run's tests read the option
    EXPECT_EQ(M.SchedulingOptions[5], 0);
    EXPECT_FALSE(f.Check2->isChecked());
    Click(f.Command1);
    EXPECT_FALSE(f.close());
  }
  EXPECT_EQ(ui.Messages(), QStringList(3, QStringLiteral("Ok|正在排课，请等排课结束后再操作。")));
  Click(f.Check2);
  EXPECT_EQ(M.SchedulingOptions[5], 1);
}

}  // namespace
}  // namespace zu::test
