#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../../bench/PlantedSchool.h"
#include "FullAutoFixture.h"
#include "files/UserSet.h"
#include "operations/ModelCheck.h"
#include "platform/PlatformFacts.h"
#include "scheduling/RunGuard.h"
#include "scheduling/SkedoForm2.h"
#include "scheduling/SkedoForm3.h"

namespace zu::test {
namespace {

using platform::TwipsToPixels;

class SkedoForm2Test : public FullAutoFixture {
 public:
  void TearDown() override {
    SetInteractiveWindowOpener({});
    SetFullAutoWindowOpener({});
    if (window) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SkedoForm2& Open() {
    window = ShowSkedoForm2();
    window->SetSeed(3);
    return *window;
  }
  QPointer<SkedoForm2> window;
};

TEST_F(SkedoForm2Test, DetailsButtonSwitchesTheHeight) {
  SkedoForm2& f = Open();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("zu(全自动模式)"));
  EXPECT_EQ(f.HeightTwips(), 2750);
  EXPECT_EQ(f.height(), TwipsToPixels(2750 - 405));
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_EQ(f.HeightTwips(), 6345);
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_EQ(f.HeightTwips(), 2745);
  EXPECT_EQ(&Open(), &f);  // the one window
}

TEST_F(SkedoForm2Test, OptionSixRunsOnlyTheAllDoublesRun) {
  M.SchedulingOptions[6] = 1;
  SkedoForm2& f = Open();
  f.List1->addItem(QStringLiteral("earlier"));
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.List1->count(), 1);
  EXPECT_EQ(f.Label1->text(), QString());
  EXPECT_GT(Count(ban, 语文), 0);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("reWriteKB")).size(), 1);
}

TEST_F(SkedoForm2Test, StartButtonRunsAndReportsUnlessARunHoldsTheThread) {
  SkedoForm2& f = Open();
  {
    const SchedulingRunGuard other;
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(f.List1->count(), 0);
    f.close();
    EXPECT_TRUE(f.isVisible());
  }
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.List1->item(0)->text(), QStringLiteral("正在检查锁定课...."));
  EXPECT_EQ(f.ProgressBar1->value(), f.ProgressBar1->maximum());
  EXPECT_EQ(f.ProgressBar1->maximum(), 14 * 2 + 10);
  EXPECT_EQ(TempLocked(), 0);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("reWriteKB")).size(), 1);
}

// A school that only another attempt completes: the phase list shows each
// phase once and one line for each attempt made again; the status label
// follows the phases of that attempt.
TEST_F(SkedoForm2Test, AnotherAttemptAddsOneLineToThePhaseList) {
  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));
  bench::BuildPlantedSchool(7, 15, 20017, bench::PlantedLimits::Exact);
  M.EnforceWeeklyCounts = -1;
  CheckModel();
  SkedoForm2& f = Open();
  f.SetSeed(1);
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  SetUserSetPath(QString());
  QStringList lines;
  for (int i = 0; i < f.List1->count(); ++i) lines << f.List1->item(i)->text();
  EXPECT_EQ(lines.count(QStringLiteral("正在检查锁定课....")), 1)
      << lines.join(u'\n').toStdString();
  const QStringList restarts = lines.filter(QStringLiteral("重新排课"));
  ASSERT_FALSE(restarts.isEmpty()) << lines.join(u'\n').toStdString();
  for (int i = 0; i < restarts.size(); ++i)
    EXPECT_EQ(restarts[i], QStringLiteral("正在重新排课（第%1次）....").arg(i + 2));
  EXPECT_EQ(f.Label1->text(), lines.last());
}

TEST_F(SkedoForm2Test, EditsDuringARunAreRefusedWithTheSentence) {
  bool opened = false;
  SetInteractiveWindowOpener([&](QWidget*, const QPoint&) { opened = true; });
  SkedoForm2& f = Open();
  {
    const SchedulingRunGuard other;
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    f.close();
  }
  EXPECT_FALSE(opened);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.List1->count(), 0);
  EXPECT_EQ(ui.Messages(), QStringList(3, QStringLiteral("Ok|正在排课，请等排课结束后再操作。")));
}

// Each window shown in the other's place keeps the main window as owner.
TEST_F(SkedoForm2Test, ModeButtonsKeepTheMainWindowAsOwner) {
  LinkSchedulingWindows();
  QWidget main;
  main.setGeometry(100, 100, 900, 700);
  main.show();
  window = ShowSkedoForm2(&main);
  EXPECT_EQ(window->parentWidget(), &main);
  // Centred on its owner, frames aside.
  EXPECT_LE((window->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(),
            4);
  window->move(150, 160);
  const QPoint at = window->pos();
  QTest::mouseClick(window->Command3, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SkedoForm3* interactive = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<SkedoForm3*>(w); f && f->isVisible()) interactive = f;
  ASSERT_NE(interactive, nullptr);
  EXPECT_EQ(interactive->parentWidget(), &main);
  EXPECT_EQ(interactive->pos(), at);
  interactive->move(170, 180);
  QTest::mouseClick(interactive->Command1, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<SkedoForm2*>(w); f && f->isVisible()) window = f;
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(window->parentWidget(), &main);
  EXPECT_EQ(window->pos(), QPoint(170, 180));
  SetFullAutoWindowOpener({});
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SkedoForm2Test, InteractiveModeOpensInThisPlace) {
  QPoint openedAt(-1, -1);
  SetInteractiveWindowOpener([&](QWidget*, const QPoint& p) { openedAt = p; });
  SkedoForm2& f = Open();
  const QPoint at = f.pos();
  QTest::mouseClick(f.Command3, Qt::LeftButton);
  EXPECT_EQ(openedAt, at);
  EXPECT_TRUE(window.isNull() || !window->isVisible());
}

}  // namespace
}  // namespace zu::test
