/*
 * Drives the school settings dialog by button clicks and checks what reaches the shared school M,
 * the fake frontend's call log and the host window. One test builds its dialog by hand, the
 * fixture adds a locked template file, a recorder for workbooks handed over and a counting host,
 * and the last two open the dialog through ShowSchoolSettings. M and the frontend pointer are
 * global, so a test installs its fake and resets the school before it opens the dialog, and takes
 * the fake out at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "DialogTestHelpers.h"
#include "dialogs/SystemSet.h"
#include "mainwindow/PaneHost.h"
#include "model/ChangeRecord.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"
#include "printing/PrintKBClass.h"
#include "support/FakeFrontend.h"
#include "support/TemplateLock.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

TEST(SystemSetForm, RefusalKeepsTheDialogAndMovesRebuildTheTree) {
  test::FakeFrontend ui;
  SetFrontend(&ui);
  test::ResetSchool(5, 4, 1);
  test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  test::AddTinyClass(QStringLiteral("2009级"), QStringLiteral("1班"));
  test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("2班"));
  auto* d = new SystemSet(nullptr);
  d->show();
  ui.calls.clear();
  // 正课 has to come first among the types, so 确定 is refused here: one message, the dialog stays,
  // and the new name in the same form is not stored either.
  d->LessonTypes->setText(QStringLiteral("早自习,正课"));
  d->TimetableName->setText(QStringLiteral("新课表"));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("确定")), Qt::LeftButton);
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(d->isVisible());
  EXPECT_NE(M.课表名, QStringLiteral("新课表"));

  QTreeWidgetItem* first = d->TreeView1->topLevelItem(0)->child(0);
  d->TreeView1->setCurrentItem(first);
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("↓")), Qt::LeftButton);
  // The classes stood as 2008级1班, 2009级1班, 2008级2班. Moving down passes over the other grade and
  // swaps places 0 and 2; the selection follows, its key now BA_2.
  EXPECT_EQ(M.Classes[2].Key(), QStringLiteral("2008级1班"));
  EXPECT_EQ(d->TreeView1->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("BA_2"));
  // The move is already in M, but the main tree waits until the dialog closes, and 取消 rebuilds it
  // too, once.
  EXPECT_TRUE(ui.CallsOf(QStringLiteral("WriteTreeview1")).isEmpty());
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("取消")), Qt::LeftButton);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("WriteTreeview1")).size(), 1);
  SetFrontend(nullptr);
}

// The main window as the dialog sees it: counts caption refreshes.
class CaptionHost : public QWidget, public PaneHost {
 public:
  // dispatches sums Menu_R_KB_Click and reWriteKB, so a zero shows that neither ran.
  int captions = 0, redraws = 0, dispatches = 0;
  void CleaScr() override {}
  void Menu_R_KB_Click() override { ++dispatches; }
  void reWriteKB() override { ++dispatches; }
  void RedrawVisibleViews() override { ++redraws; }
  void SwitchFace(qint16) override {}
  void TreeView1Select(const QString&, const QString&) override {}
  void TreeViewSelectChange(const QString&) override {}
  void SetStatusHint(const QString&) override {}
  QString SelectedKey() const override { return QString(); }
  void RefreshCaption() override { ++captions; }
};

// Tests here delete and build the file at PrintTemplatePath(), so the lock is held from SetUp
// until the fixture is destroyed, after TearDown has removed the file.
class SystemSetTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    templateLock = test::LockPrintTemplate();
    ASSERT_NE(templateLock, nullptr);
    SetFrontend(&ui);
    test::ResetSchool(5, 8, 1);
    for (int p = 0; p < 8; ++p) M.Periods[p].类型 = p < 4 ? 0 : 1;
    // Character 14 is 1, so the template box starts ticked; character 12 is 0. The string has to
    // be in M before the dialog reads it.
    M.打印选项 = QStringLiteral("100100100100001");
    QFile::remove(PrintTemplatePath());
    d = new SystemSet(nullptr);
    d->Host = &host;
    d->show();
  }
  void TearDown() override {
    delete d;
    QFile::remove(PrintTemplatePath());
    SetFrontend(nullptr);
  }
  void Click(const char* caption) {
    QTest::mouseClick(test::ButtonWithText(d, QString::fromUtf8(caption)), Qt::LeftButton);
  }
  std::unique_ptr<QLockFile> templateLock;
  test::FakeFrontend ui;
  platform::WorkbookHandOverRecorder handed;
  CaptionHost host;
  SystemSet* d = nullptr;
};

TEST_F(SystemSetTemplateTest, ButtonsFollowTheTemplateBox) {
  EXPECT_TRUE(d->EditTemplate->isEnabled());
  EXPECT_TRUE(d->ResetTemplate->isEnabled());
  d->Print[14]->setChecked(false);
  EXPECT_FALSE(d->EditTemplate->isEnabled());
  EXPECT_FALSE(d->ResetTemplate->isEnabled());
  // Twelve characters end at index 11, so ReWrite loads box 14 as unticked. Ticking it just before
  // makes sure that the disabled button comes from the reload.
  M.打印选项 = QStringLiteral("100100100100");
  d->Print[14]->setChecked(true);
  d->ReWrite();
  EXPECT_FALSE(d->ResetTemplate->isEnabled());
}

TEST_F(SystemSetTemplateTest, ResetAsksThenStoresAndBuilds) {
  d->TimetableName->setText(QStringLiteral("新课表"));
  d->Print[12]->setChecked(true);  // days down, as the box now says
  // No leaves things as they are: no workbook, no stored name, no new caption.
  ui.answers.push_back(MsgAnswer::No);
  Click("重置模板");
  EXPECT_TRUE(handed.handed.empty());
  EXPECT_NE(M.课表名, QStringLiteral("新课表"));
  EXPECT_EQ(host.captions, 0);

  ui.answers.push_back(MsgAnswer::Yes);
  Click("重置模板");
  ASSERT_EQ(ui.Messages().size(), 2);
  EXPECT_TRUE(ui.Messages()[1].startsWith(
      QStringLiteral("YesNo|重置打印模板会删除您之前做的所有打印设置")));
  EXPECT_EQ(M.课表名, QStringLiteral("新课表"));
  EXPECT_EQ(host.captions, 1);
  ASSERT_EQ(handed.handed.size(), 1u);
  EXPECT_EQ(handed.handed[0].mode, platform::HandOverMode::Show);
  platform::Worksheet* t = handed.Last()->Sheet(QString::fromUtf16(kTemplateSheet));
  ASSERT_NE(t, nullptr);
  // 打印选项 began with 0 at index 12, so this cell shows that the build used the tick just made in
  // the form.
  EXPECT_EQ(t->ValueAt(3, 2).ToText(), QStringLiteral("上午"));  // the vertical variant
  EXPECT_TRUE(QFile::exists(PrintTemplatePath()));
  EXPECT_TRUE(d->isVisible());
}

// 修改模板 has two paths. With no file it stores the form and builds the template; with a file it
// opens that one and leaves the form's name unstored, so the caption count stays at 1.
TEST_F(SystemSetTemplateTest, EditBuildsAMissingTemplateElseOpensIt) {
  d->TimetableName->setText(QStringLiteral("新课表"));
  Click("修改模板");
  EXPECT_EQ(M.课表名, QStringLiteral("新课表"));
  EXPECT_EQ(host.captions, 1);
  ASSERT_EQ(handed.handed.size(), 1u);
  EXPECT_TRUE(QFile::exists(PrintTemplatePath()));

  // Now it exists: shown as the file holds it, nothing stored.
  d->TimetableName->setText(QStringLiteral("又一个课表"));
  Click("修改模板");
  EXPECT_EQ(M.课表名, QStringLiteral("新课表"));
  EXPECT_EQ(host.captions, 1);
  ASSERT_EQ(handed.handed.size(), 2u);
  EXPECT_EQ(handed.handed[1].mode, platform::HandOverMode::Show);
  EXPECT_EQ(handed.Last()->FullName, PrintTemplatePath());
  platform::Worksheet* t = handed.Last()->Sheet(QString::fromUtf16(kTemplateSheet));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ValueAt(4, 3).ToText(), QStringLiteral("[J0W0]"));
  EXPECT_TRUE(ui.Messages().isEmpty());
}

TEST_F(SystemSetTemplateTest, StoredNamesRefreshTheCaption) {
  d->LessonTypes->setText(QStringLiteral("早自习"));
  ui.answers.push_back(MsgAnswer::Ok);
  Click("重置模板");  // refused: nothing stored, nothing built
  EXPECT_EQ(host.captions, 0);
  EXPECT_TRUE(handed.handed.empty());
  d->LessonTypes->setText(QStringLiteral("正课"));
  // Drops an answer that may be left over from the refused reset.
  ui.answers.clear();
  d->TimetableName->setText(QStringLiteral("春季课表"));
  Click("确定");
  EXPECT_EQ(M.课表名, QStringLiteral("春季课表"));
  EXPECT_EQ(host.captions, 1);
}

TEST_F(SystemSetTemplateTest, OkRedrawsTheShownViewsAndKeepsTheUndoHistory) {
  const qint16 ban = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  test::AddTinySubject(ban, QStringLiteral("语文"), QString(), 4);
  ChangeRecord().OpenRec();
  ChangeRecord().SetDqPoint(0);
  ChangeRecord().Add(ban, 3, QStringLiteral("语文"), QString());
  ui.calls.clear();
  d->TimetableName->setText(QStringLiteral("春季课表"));
  Click("确定");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(host.redraws, 1);
  EXPECT_EQ(host.dispatches, 0) << "the shown view stays";
  EXPECT_TRUE(ui.CallsOf(QStringLiteral("reWriteKB")).isEmpty());
  EXPECT_EQ(ChangeRecord().Count(), 1);
  // The history is shared between tests, so the entry must not stay behind.
  ChangeRecord().Clear();
}

// Logs the raising of the settings dialog into the frontend's calls.
class RaiseLog : public QObject {
 public:
  explicit RaiseLog(QStringList& calls) : calls_(calls) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    // Qt sends ZOrderChange when the stacking of a widget changes; the cast leaves out widgets
    // other than the dialog. Writing into the frontend's own list gives raises and tips one common
    // order.
    if (e->type() == QEvent::ZOrderChange && qobject_cast<SystemSet*>(o))
      calls_.append(QStringLiteral("Raise"));
    return false;
  }

 private:
  QStringList& calls_;
};

TEST(SystemSetHost, TheFirstTipStandsAboveTheDialog) {
  test::FakeFrontend ui;
  SetFrontend(&ui);
  test::ResetSchool(5, 4, 1);
  M.自动帮助 = 1;
  QCoreApplication::processEvents();  // what earlier openings left pending
  ui.calls.clear();
  // The flag is static and outlasts a dialog, so an earlier opening could have used up the first
  // tip.
  SystemSet::TipShown = false;
  CaptionHost owner;
  RaiseLog log(ui.calls);
  qApp->installEventFilter(&log);
  ShowSchoolSettings(&owner, 0);
  QCoreApplication::processEvents();
  qApp->removeEventFilter(&log);
  const QStringList tips = ui.CallsOf(QStringLiteral("ShowTip"));
  ASSERT_EQ(tips.size(), 1);
  EXPECT_TRUE(tips[0].contains(QStringLiteral("作息安排")));
  const qsizetype raised = ui.calls.lastIndexOf(QStringLiteral("Raise"));
  // Without a raise the index would be -1, and the comparison below would pass for a tip found
  // anywhere.
  ASSERT_GE(raised, 0);
  EXPECT_GT(ui.calls.indexOf(QStringLiteral("ShowTip|") + tips[0]), raised);
  owner.findChild<SystemSet*>()->close();
  // Runs a pending deferred delete now, while the owner and the fake frontend still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetFrontend(nullptr);
}

TEST(SystemSetHost, TheOwningMainWindowIsTheHost) {
  test::FakeFrontend ui;
  SetFrontend(&ui);
  test::ResetSchool(5, 4, 1);
  CaptionHost owner;
  ShowSchoolSettings(&owner, 0);
  auto* d = owner.findChild<SystemSet*>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Host, &owner);
  d->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetFrontend(nullptr);
}

}  // namespace
}  // namespace zu
