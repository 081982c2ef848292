/*
 * Shows a tip in a frameless box and closes it by countdown, click or double-click. ShowHelp loads
 * the seconds into the countdown, shows the bubble and, under a modal window, waits in an inner
 * event loop until Closed is emitted. Activation changes drive FocusGained and FocusLost, which
 * stop and start the ticker; each tick goes through Timer2_Timer to the countdown, whose step
 * either updates the corner label or closes the bubble.
 */
#include "mainwindow/HelpForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "platform/PlatformFacts.h"
#include "widgets/KBLable.h"

namespace zu {
namespace {

using platform::TwipsToPixels;

class TimerTicker : public HelpTicker {
 public:
  TimerTicker() {
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // OnTick is looked up at each timeout, so it can be set after construction, and clearing it
      // silences the ticker.
      if (OnTick) OnTick();
    });
  }
  void Start() override { timer_.start(); }
  void Stop() override { timer_.stop(); }
  bool Active() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

// One factory shared by all bubbles; it is empty until SetTickerFactory fills it, and the
// constructor then falls back to a real timer.
HelpTickerFactory& tickerFactory() {
  static HelpTickerFactory factory;
  return factory;
}

// The themed box the text stands on: a caption window in the box's own
// colours, black to white, with a pink frame and no caption.
KBLable* makeBox(QWidget* parent) {
  auto* box = new KBLable(parent, QStringLiteral("KBLable1"));
  box->setGeometry(0, 0, TwipsToPixels(5415), TwipsToPixels(3735));
  box->SetStyle(4);
  box->SetRoundedCornerTxtBox(true);
  box->SetThemeColor(5);
  box->SetColorFrom(0x000000);
  box->SetBackColor(0xFFFFFF);
  box->SetFrameColor(0xC0C0FF);
  box->SetFillColor(0x808080);
  box->SetBackColorOLD(0x80FFFF);
  box->SetForeColor(0xFFFFFF);
  box->SetCaption(QString());
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(8.25);
  box->SetFont(font);
  // Presses, drags and clicks on the box are the bubble's own.
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  return box;
}

}  // namespace

void HelpForm::SetTickerFactory(HelpTickerFactory factory) { tickerFactory() = std::move(factory); }

HelpForm::HelpForm(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("HelpForm"));
  setWindowTitle(QStringLiteral("HelpWindow"));
  // Closing deletes the object, so a bubble must be created with new, as Open does.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(TwipsToPixels(5430), TwipsToPixels(3765));
  setFocusPolicy(Qt::StrongFocus);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  // Made before the labels, because later siblings stack above earlier ones and the text must lie
  // on top of the box.
  box_ = makeBox(this);

  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setGeometry(TwipsToPixels(0), TwipsToPixels(120), TwipsToPixels(5415),
                       TwipsToPixels(3615));
  label1_->setWordWrap(true);
  label1_->setTextFormat(Qt::RichText);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label1_->setContentsMargins(6, 0, 6, 0);
  QFont text(QStringLiteral("宋体"));
  text.setPointSizeF(10.5);
  label1_->setFont(text);
  label1_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  label1_->setAttribute(Qt::WA_TransparentForMouseEvents);

  label2_ = new QLabel(this);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setGeometry(TwipsToPixels(5160), TwipsToPixels(3480), TwipsToPixels(255),
                       TwipsToPixels(255));
  QFont count(QStringLiteral("宋体"));
  count.setPointSize(9);
  count.setBold(true);
  label2_->setFont(count);
  label2_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192); background: transparent;"));
  label2_->setAttribute(Qt::WA_TransparentForMouseEvents);

  // Loading: empty text, timer off.
  timer2_ = tickerFactory() ? tickerFactory()() : nullptr;
  // Also covers a factory that returns null, so timer2_ is set from here on.
  if (!timer2_) timer2_ = std::make_unique<TimerTicker>();
  timer2_->OnTick = [this] { Timer2_Timer(); };
  timer2_->Stop();
}

// The callback captures this, so it is cut before the members go.
HelpForm::~HelpForm() {
  if (timer2_) {
    timer2_->OnTick = nullptr;
    timer2_->Stop();
  }
}

HelpForm* HelpForm::Open(QWidget* owner, const QString& txtStr, qint16 ShowSec) {
  auto* form = new HelpForm(owner);
  // A modal ShowHelp returns after the bubble has closed and may already be deleted; the guarded
  // pointer then yields null instead of a dangling address.
  QPointer<HelpForm> alive(form);
  form->ShowHelp(txtStr, ShowSec);
  return alive.data();
}

void HelpForm::ShowHelp(const QString& txtStr, qint16 ShowSec) {
  // Must come before FocusGained below, which copies the total into the running count.
  countdown_.SetTotal(ShowSec);
  // Lines as close together as the narrow Chinese face the layout was made
  // for, so that as much of the text shows.
  label1_->setText(QStringLiteral("<div style=\"white-space:pre-wrap; line-height:80%\">") +
                   txtStr.toHtmlEscaped() + QStringLiteral("</div>"));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  // Decided before show(), since changing the modality of a visible window has no effect until it
  // is shown again.
  const bool modal = QApplication::activeModalWidget() != nullptr;
  if (modal) setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  FocusGained();
  // A bubble the window system never activated counts down as well.
  QTimer::singleShot(0, this, [this] {
    // Runs once events are processed again, when activation has had a chance to arrive; with this
    // as context it is dropped if the bubble is gone.
    if (!isActiveWindow()) FocusLost();
  });
  if (!modal) return;
  // Modal: the caller waits until the bubble is gone.
  QEventLoop loop;
  // closeEvent emits Closed, which ends the wait below.
  connect(this, &HelpForm::Closed, &loop, &QEventLoop::quit);
  loop.exec();
}

void HelpForm::closeEvent(QCloseEvent* e) {
  timer2_->Stop();
  QWidget::closeEvent(e);
  emit Closed();
}

void HelpForm::FocusGained() {
  countdown_.FocusGained();
  label2_->clear();
  timer2_->Stop();
}

void HelpForm::FocusLost() { timer2_->Start(); }

// With 3 seconds the ticks show 2, then 1, and the third closes the bubble. A total of -1 stops
// the ticker at the first tick.
void HelpForm::Timer2_Timer() {
  switch (countdown_.Tick()) {
    case HelpCountdown::Step::None:
      timer2_->Stop();
      break;
    case HelpCountdown::Step::Show:
      label2_->setText(countdown_.Label());
      break;
    case HelpCountdown::Step::Close:
      timer2_->Stop();
      close();
      break;
  }
}

// The same event reports both gain and loss of activation, so the current state tells them apart.
void HelpForm::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      FocusGained();
    else
      FocusLost();
  }
  QWidget::changeEvent(e);
}

void HelpForm::mousePressEvent(QMouseEvent* e) {
  grab_ = e->position().toPoint();
  moved_ = false;
}

void HelpForm::mouseMoveEvent(QMouseEvent* e) {
  moved_ = true;
  // The grabbed point stays under the pointer: grabbed at (10,10) and now at (15,12), the window
  // moves by (5,2).
  if (e->buttons() == Qt::LeftButton) move(pos() + (e->position().toPoint() - grab_));
}

void HelpForm::mouseReleaseEvent(QMouseEvent*) {
  // A drag also ends in a release, so moved_ keeps it from closing the bubble.
  if (!moved_) close();
}

void HelpForm::mouseDoubleClickEvent(QMouseEvent*) { close(); }

}  // namespace zu
