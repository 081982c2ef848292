// The help bubble, the input box and the about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "mainwindow/AboutForm.h"
#include "mainwindow/HelpForm.h"
#include "mainwindow/InputForm.h"
#include "mainwindow/QtFrontend.h"
#include "model/Prompts.h"
#include "model/School.h"
#include "support/TinySchool.h"
#include "widgets/DrawKit.h"
#include "widgets/KBLable.h"

namespace zu {
namespace {

// Ticks by hand.
class FakeTicker : public HelpTicker {
 public:
  void Start() override { active = true; }
  void Stop() override { active = false; }
  bool Active() const override { return active; }
  // One tick, as the timer would give it while running.
  void Fire() {
    // A tick after Stop does nothing, as with a stopped timer.
    if (active && OnTick) OnTick();
  }
  bool active = false;
};

class HelpFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is static and serves each bubble opened from now on. It captures this fixture,
    // so TearDown has to remove it. The bubble owns the ticker; last merely points at the newest
    // one and is valid as long as that bubble lives.
    HelpForm::SetTickerFactory([this] {
      auto t = std::make_unique<FakeTicker>();
      last = t.get();
      return t;
    });
  }
  void TearDown() override {
    HelpForm::SetTickerFactory(nullptr);
    // Removes bubbles that a test left behind. topLevelWidgets returns a copy of the list, so
    // deleting inside the loop does not disturb it.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<HelpForm*>(w)) delete w;
  }
  // A bubble shown modeless, as the focus left it.
  HelpForm* Shown(qint16 seconds) {
    HelpForm* f = HelpForm::Open(nullptr, QStringLiteral("提示"), seconds);
    // Cleared before connecting, so the flag speaks for the newest bubble alone.
    closed = false;
    QObject::connect(f, &HelpForm::Closed, [this] { closed = true; });
    return f;
  }
  FakeTicker* last = nullptr;
  bool closed = false;
};

// With 5 seconds, the first four ticks show 4, 3, 2 and 1, and the fifth closes the bubble without
// showing 0. Nothing counts before the focus has left.
TEST_F(HelpFormTest, CountsDownOnceTheFocusLeftAndClosesAtZero) {
  HelpForm* f = Shown(5);
  EXPECT_TRUE(f->Label1()->text().contains(QStringLiteral("提示")));
  EXPECT_FALSE(last->active);
  f->FocusLost();
  QStringList corner;
  for (int i = 0; i < 4; ++i) {
    last->Fire();
    corner.append(f->Label2()->text());
  }
  EXPECT_EQ(corner, (QStringList{"4", "3", "2", "1"}));
  EXPECT_FALSE(closed);
  last->Fire();
  EXPECT_TRUE(closed);
}

TEST_F(HelpFormTest, RegainingTheFocusClearsAndRestartsTheCount) {
  HelpForm* f = Shown(5);
  f->FocusLost();
  last->Fire();
  last->Fire();
  EXPECT_EQ(f->Label2()->text(), QStringLiteral("3"));
  f->FocusGained();
  EXPECT_FALSE(last->active);
  EXPECT_TRUE(f->Label2()->text().isEmpty());
  // The count starts over from 5, so the next tick shows 4 and not 2.
  f->FocusLost();
  last->Fire();
  EXPECT_EQ(f->Label2()->text(), QStringLiteral("4"));
}

TEST_F(HelpFormTest, MinusOneNeverCloses) {
  HelpForm* f = Shown(-1);
  // A duration of -1 runs no countdown: the ticker is found stopped, the corner stays blank and
  // the bubble stays open.
  f->FocusLost();
  last->Fire();
  EXPECT_FALSE(last->active);
  EXPECT_TRUE(f->Label2()->text().isEmpty());
  EXPECT_FALSE(closed);
  EXPECT_TRUE(f->isVisible());
}

TEST_F(HelpFormTest, TheTextStandsOnTheThemedBox) {
  HelpForm* f = Shown(-1);
  KBLable* box = f->KBLable1();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->geometry(), QRect(0, 0, 361, 249));
  EXPECT_EQ(box->Style(), 4);
  EXPECT_EQ(box->DrawFrameColor(), draw::Bgr(0xC0C0FF));
  // The box lies under both labels and passes the mouse to the bubble.
  EXPECT_LT(f->children().indexOf(box), f->children().indexOf(f->Label1()));
  // Qt stacks sibling widgets in child order, so a lower index lies further down. A box made after
  // the labels would cover their text.
  EXPECT_LT(f->children().indexOf(box), f->children().indexOf(f->Label2()));
  // Without this attribute the box would take the mouse events that the bubble needs for clicking
  // and dragging.
  EXPECT_TRUE(box->testAttribute(Qt::WA_TransparentForMouseEvents));
  // The bubble shows the box's painting: its grey body and black rim.
  const QImage shot = f->grab().toImage();
  EXPECT_EQ(draw::ToBgr(shot.pixelColor(180, 200)), 0x808080u);
  // The box is 249 pixels high, so row 248 is its last one, on the rim; row 200 above lies in the
  // body.
  EXPECT_EQ(draw::ToBgr(shot.pixelColor(180, 248)), 0u);
  EXPECT_EQ(shot.pixelColor(180, 200), box->Image().pixelColor(180, 200));
}

TEST_F(HelpFormTest, AClickClosesADragMovesWithoutClosing) {
  HelpForm* f = Shown(-1);
  const QPoint start = f->pos();
  QTest::mousePress(f, Qt::LeftButton, {}, QPoint(20, 20));
  // Built by hand so that the event names the left button as held. Moving from (20, 20) to (50,
  // 30) shifts the window by (30, 10), and a release after such a move is no click.
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 30), f->mapToGlobal(QPointF(50, 30)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(f, &move);
  QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(50, 30));
  EXPECT_FALSE(closed);
  EXPECT_EQ(f->pos(), start + QPoint(30, 10));

  // The right button moves nothing, and a right click closes.
  QTest::mousePress(f, Qt::RightButton, {}, QPoint(20, 20));
  QMouseEvent rmove(QEvent::MouseMove, QPointF(60, 60), f->mapToGlobal(QPointF(60, 60)),
                    Qt::NoButton, Qt::RightButton, {});
  QApplication::sendEvent(f, &rmove);
  QTest::mouseRelease(f, Qt::RightButton, {}, QPoint(60, 60));
  EXPECT_FALSE(closed);
  EXPECT_EQ(f->pos(), start + QPoint(30, 10));
  // Press and release at one point make a click, which closes the bubble with the right button as
  // well.
  QTest::mousePress(f, Qt::RightButton, {}, QPoint(20, 20));
  QTest::mouseRelease(f, Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_TRUE(closed);
}

TEST_F(HelpFormTest, OpensModalOverAModalWindowAndHoldsTheCaller) {
  QDialog modal;
  modal.setModal(true);
  modal.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &modal);
  bool closedInside = false;
  // Queued before Open, because over a modal window Open returns only once the bubble has closed.
  // The ticker is a fake, so the duration of 10 would never end the wait.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<HelpForm*>(w); f && f->isVisible()) {
        EXPECT_TRUE(f->isModal());
        f->close();
        closedInside = true;
      }
  });
  HelpForm::Open(nullptr, QStringLiteral("模态提示"), 10);
  EXPECT_TRUE(closedInside);
}

TEST_F(HelpFormTest, TimedTipsFollowTheAutoHelpSetting) {
  test::ResetSchool();
  QtFrontend frontend;
  SetFrontend(&frontend);
  auto bubbles = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<HelpForm*>(w) && w->isVisible()) ++n;
    // Counts visible bubbles only, since a closed one may still be among the top-level widgets.
    return n;
  };
  M.自动帮助 = 0;
  // With the setting at 0 a timed tip is refused and the returned handle is empty, while a tip of
  // -1 below still opens.
  EXPECT_FALSE(ShowTip(QStringLiteral("计时"), 10));
  EXPECT_TRUE(ShowTip(QStringLiteral("一直"), -1));
  EXPECT_EQ(bubbles(), 1);
  M.自动帮助 = -1;
  const Tip tip = ShowTip(QStringLiteral("计时"), 10);
  ASSERT_TRUE(tip);
  EXPECT_EQ(bubbles(), 2);
  // The caller may close its bubble before its time.
  tip->Close();
  EXPECT_EQ(bubbles(), 1);
  // The handle outlives its bubble, so closing a second time must do no harm.
  tip->Close();
  // The frontend is a local object; the global pointer has to let go of it before it is destroyed.
  SetFrontend(nullptr);
}

// Runs `act` on the input box once it is open.
void WhenBoxOpens(std::function<void(InputForm*)> act) {
  // The zero timer fires inside the event loop that ShowForm runs, so this must be called before
  // ShowForm. The function is copied into the timer because this helper returns first, and it has
  // to close the box or ShowForm would not return.
  QTimer::singleShot(0, [act] {
    InputForm* box = InputForm::Current();
    ASSERT_NE(box, nullptr);
    act(box);
  });
}

int OpenBubbles() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<HelpForm*>(w) && w->isVisible()) ++n;
  return n;
}

// Derives from the bubble fixture because the box can open a hint bubble, which needs the fake
// ticker and the clean-up in TearDown.
class InputFormTest : public HelpFormTest {};

TEST_F(InputFormTest, ChoiceListKeepsTheNonEmptyPiecesInOrder) {
  const struct {
    const char* select;
    QStringList choices;
  } cases[] = {
      {"", {}},
      {"语文", {"语文"}},
      {"语文||数学|", {"语文", "数学"}},
      {" 语文 |数学|语文", {" 语文 ", "数学", "语文"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InputForm::Choices(QString::fromUtf8(c.select)), c.choices) << c.select;
}

TEST_F(InputFormTest, OkReturnsTheFieldAsTypedAndCancelReturnsNothing) {
  test::ResetSchool();
  WhenBoxOpens([](InputForm* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("新科目"));
    QStringList items;
    for (int i = 0; i < box->Combo1->count(); ++i) items.append(box->Combo1->itemText(i));
    EXPECT_EQ(items, (QStringList{"语文", "数学"}));
    // A default that is not among the choices.
    EXPECT_EQ(box->Combo1->currentText(), QStringLiteral("美术"));
    // OK is no default button and Escape does not close the box, so neither key can end the input
    // by accident.
    EXPECT_FALSE(box->Command1->isDefault());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible());
    box->Combo1->setEditText(QStringLiteral("  音乐 "));
    box->Command1->click();
  });
  InputForm::ShowForm(nullptr, QStringLiteral("新科目"), QStringLiteral("语文||数学|"),
                      QStringLiteral("美术"));
  // The answer stands in the static outStr until the next ShowForm replaces it. Its spaces are
  // kept; trimming is left to the caller.
  EXPECT_EQ(InputForm::outStr, QStringLiteral("  音乐 "));

  WhenBoxOpens([](InputForm* box) {
    box->Combo1->setEditText(QStringLiteral("体育"));
    box->Command2->click();
  });
  InputForm::ShowForm(nullptr, QStringLiteral("新科目"), QStringLiteral("语文"), QString());
  // Cancel drops what was typed, here 体育.
  EXPECT_EQ(InputForm::outStr, QString());
}

TEST_F(InputFormTest, EnterAndTypingKeepTheTextAsTyped) {
  test::ResetSchool();
  // Typed letters that a choice differs from only in case, and a prefix of
  // a choice: neither Enter nor completion puts the choice in their place.
  for (const char* typed : {"ab", "Eng"}) {
    bool stillOpen = false;
    WhenBoxOpens([&](InputForm* box) {
      box->Combo1->lineEdit()->clear();
      QTest::keyClicks(box->Combo1->lineEdit(), QString::fromLatin1(typed));
      QTest::keyClick(box->Combo1->lineEdit(), Qt::Key_Return);
      // Noted before OK is pressed, so that it shows the effect of Enter alone.
      stillOpen = box->isVisible();
      box->Command1->click();
    });
    InputForm::ShowForm(nullptr, QStringLiteral("科目"), QStringLiteral("AB|English"), QString());
    EXPECT_TRUE(stillOpen) << typed;
    EXPECT_EQ(InputForm::outStr, QString::fromLatin1(typed));
  }
}

TEST_F(InputFormTest, NoChoicesOpensAHintThatClosesWithTheBox) {
  test::ResetSchool();
  QtFrontend frontend;  // the hint is a tip like any other
  SetFrontend(&frontend);
  M.自动帮助 = -1;
  int during = -1;
  WhenBoxOpens([&](InputForm* box) {
    during = OpenBubbles();
    EXPECT_EQ(box->Combo1->count(), 0);
    box->close();
  });
  InputForm::ShowForm(nullptr, QStringLiteral("新科目"), QString(), QString());
  EXPECT_EQ(during, 1);
  // Closing the box takes its hint along, and it leaves an empty answer just as Cancel does.
  EXPECT_EQ(OpenBubbles(), 0);
  EXPECT_EQ(InputForm::outStr, QString());

  // Timed tips off: no hint.
  M.自动帮助 = 0;
  WhenBoxOpens([&](InputForm* box) {
    during = OpenBubbles();
    box->Command1->click();
  });
  InputForm::ShowForm(nullptr, QStringLiteral("新科目"), QString(), QStringLiteral("语文"));
  EXPECT_EQ(during, 0);
  // With no choices the default still fills the field, so OK returns it.
  EXPECT_EQ(InputForm::outStr, QStringLiteral("语文"));
  SetFrontend(nullptr);
}

TEST_F(InputFormTest, AskInputGoesThroughTheBox) {
  test::ResetSchool();
  QtFrontend frontend;
  SetFrontend(&frontend);
  WhenBoxOpens([](InputForm* box) {
    // Index 1 is the second choice, 数学, which has to come back through AskInput and the frontend.
    box->Combo1->setCurrentIndex(1);
    box->Command1->click();
  });
  EXPECT_EQ(AskInput(QStringLiteral("科目"), QStringLiteral("语文|数学"), QString()),
            QStringLiteral("数学"));
  SetFrontend(nullptr);
}

TEST(AboutForm, ShowsTitleVersionFileAndSchoolAndClosesOnEsc) {
  test::ResetSchool();
  M.VersionText = QStringLiteral("6.01");
  M.学校名 = QStringLiteral("第一中学");
  M.CurrentFile.clear();
  frmAbout box(nullptr);
  EXPECT_EQ(box.windowTitle(), QStringLiteral("关于 Lumo排课系统单机版V6.01"));
  EXPECT_EQ(box.lblTitle->text(), QStringLiteral("Lumo排课系统单机版 版本 6.01"));
  // No file is current, so the label for it stays empty.
  EXPECT_TRUE(box.Label1->text().isEmpty());
  EXPECT_EQ(box.lblDisclaimer->text(), QStringLiteral("  学校名：第一中学\n"));
  EXPECT_TRUE(box.Label2->text().startsWith(QStringLiteral("网址:https://")));
  box.show();
  // The button exists on the form but is not shown.
  EXPECT_FALSE(box.cmdSysInfo->isVisible());
  EXPECT_TRUE(box.cmdOK->isDefault());
  // Unlike the input box, this one does close on Escape.
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
}

}  // namespace
}  // namespace zu
