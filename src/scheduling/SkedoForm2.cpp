/*
 * Builds the full-automatic window and acts as the reporter of the run it starts: the run calls
 * back into Phase, Status, Summary and the rest, which write straight into the widgets. The run
 * stays on the window's own thread and lets events in through Pump, so clicks and close requests
 * can arrive while it is still on the stack; the handlers that start a run or close the window
 * therefore ask RefuseEditDuringRun first. The switch to the interactive window goes through a
 * stored function, set from outside, so this code needs no knowledge of that window.
 */
#include "scheduling/SkedoForm2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "model/Frontend.h"
#include "model/School.h"
#include "platform/PlatformFacts.h"
#include "scheduling/RunGuard.h"

namespace zu {

using platform::TwipsToPixels;

namespace {

// Caption and border of the designed window, in twips: the designed sizes
// are outer sizes.
constexpr int kChromeWidth2 = 90;
constexpr int kChromeHeight2 = 405;
constexpr int kWidth = 7275;

void placeOn2(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// Returned by reference, so that the setter and the button share one function object; while it is
// empty it tests as false.
std::function<void(QWidget*, const QPoint&)>& interactiveOpener() {
  static std::function<void(QWidget*, const QPoint&)> open;
  return open;
}

QLabel* caption(QWidget* parent, const char* text, int left, int top) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  placeOn2(l, left, top, 2295, 255);
  return l;
}

QPlainTextEdit* textBox(QWidget* parent, int left, int width) {
  auto* t = new QPlainTextEdit(parent);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  t->setLineWrapMode(QPlainTextEdit::NoWrap);
  placeOn2(t, left, 2640, width, 3015);
  return t;
}

// The run's lines end in CR LF; the box shows them one a line.
QString forBox(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

SkedoForm2::SkedoForm2(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("SkedoForm2"));
  setWindowTitle(QStringLiteral("zu(全自动模式)"));
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  setAttribute(Qt::WA_DeleteOnClose);

  caption(this, "排课进度", 120, 120);
  List1 = new QListWidget(this);
  placeOn2(List1, 120, 360, 2895, 1680);
  Label2 = new QLabel(this);
  placeOn2(Label2, 3240, 240, 3855, 255);
  Label1 = new QLabel(this);
  placeOn2(Label1, 3240, 600, 3855, 255);
  Command3 = new QPushButton(QStringLiteral("交互模式"), this);
  placeOn2(Command3, 3240, 1320, 1095, 375);
  Command2 = new QPushButton(QStringLiteral("详细结果"), this);
  placeOn2(Command2, 4440, 1320, 1215, 375);
  Command1 = new QPushButton(QStringLiteral("开始排课"), this);
  placeOn2(Command1, 5760, 1320, 1335, 375);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  placeOn2(ProgressBar1, 3240, 1800, 3855, 255);
  auto* white = new QFrame(this);
  white->setStyleSheet(QStringLiteral("background: white"));
  placeOn2(white, 0, 2250, 7200, 15);
  auto* grey = new QFrame(this);
  grey->setStyleSheet(QStringLiteral("background: grey"));
  placeOn2(grey, 0, 2265, 7200, 15);
  caption(this, "存在轻微问题的课", 120, 2400);
  Text2 = textBox(this, 120, 2895);
  caption(this, "还没有排完的课", 3240, 2400);
  Text1 = textBox(this, 3240, 3735);

  Label1->setObjectName(QStringLiteral("Label1"));
  Label2->setObjectName(QStringLiteral("Label2"));
  List1->setObjectName(QStringLiteral("List1"));
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3->setObjectName(QStringLiteral("Command3"));
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  Text1->setObjectName(QStringLiteral("Text1"));
  Text2->setObjectName(QStringLiteral("Text2"));

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  setHeight(2750);
}

// The stored height is the outer one, the fixed size the inner one: 2750 gives 2345 twips inside,
// which ends above the captions at 2400 and hides the result boxes; 6345 gives 5940, enough for
// the boxes, which end at 2640 + 3015 = 5655.
void SkedoForm2::setHeight(int twips) {
  heightTwips_ = twips;
  setFixedSize(TwipsToPixels(kWidth - kChromeWidth2), TwipsToPixels(twips - kChromeHeight2));
}

void SkedoForm2::Command1_Click() {
  // The run pumps events: a second click meanwhile starts nothing.
  if (RefuseEditDuringRun()) return;
  // The private reporter base converts from *this only inside the class, so the run has to be
  // started from a member.
  const bool ran = M.SchedulingOptions[6] == 1 ? RunAllDoubles()
                                               : FullAutoRun(FullAutoOptions{seed_}, *this).Run();
  if (ran) UI().reWriteKB();
}

// The limit lies between the two states, so both 2750, the height at the start, and 2745 count as
// folded and open to 6345.
void SkedoForm2::Command2_Click() { setHeight(heightTwips_ > 6000 ? 2745 : 6345); }

void SkedoForm2::Command3_Click() {
  if (!interactiveOpener() || RefuseEditDuringRun()) return;
  // Position and owner are read before close(), because WA_DeleteOnClose gives the window up for
  // deletion; afterwards only the locals are used.
  const QPoint at = pos();
  QWidget* owner = parentWidget();
  close();
  interactiveOpener()(owner, at);
}

// Ignoring the event keeps the window alive while the run still holds a reference to it as its
// reporter.
void SkedoForm2::closeEvent(QCloseEvent* event) {
  if (RefuseEditDuringRun()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void SkedoForm2::Clear() {
  Text1->clear();
  Text2->clear();
  List1->clear();
}

void SkedoForm2::Phase(const QString& text) {
  List1->addItem(text);
  Status(text);
}

void SkedoForm2::Status(const QString& text) {
  Label1->setText(text);
  // A plain setText would wait for the next event dispatch; repaint() draws the text while the run
  // is busy.
  Label1->repaint();
}

void SkedoForm2::Summary(const QString& text) {
  Label2->setText(text);
  Label2->repaint();
}

void SkedoForm2::Problems(const QString& text) { Text2->setPlainText(forBox(text)); }

void SkedoForm2::Unfinished(const QString& text) { Text1->setPlainText(forBox(text)); }

void SkedoForm2::Progress(int maximum, int value) {
  if (ProgressBar1->maximum() != maximum) ProgressBar1->setMaximum(maximum);
  ProgressBar1->setValue(value);
}

void SkedoForm2::Pump() { QCoreApplication::processEvents(); }

SkedoForm2* ShowSkedoForm2(QWidget* owner) {
  // The QPointer turns null when the closed window is deleted, so the next call builds a new one.
  static QPointer<SkedoForm2> window;
  const bool fresh = !window;
  if (fresh) window = new SkedoForm2(owner);
  window->show();
  if (fresh) {
    QRect area = owner ? owner->frameGeometry() : QRect();
    if (area.isEmpty())
      if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Subtracting the window's own centre gives its top-left corner: an area centred on (500, 400)
    // and a window centre of (149, 99) place it at (351, 301). A window already open stays where
    // the user put it.
    window->move(area.center() - window->rect().center());
  }
  window->raise();
  window->activateWindow();
  return window;
}

void SetInteractiveWindowOpener(std::function<void(QWidget*, const QPoint&)> open) {
  interactiveOpener() = std::move(open);
}

}  // namespace zu
