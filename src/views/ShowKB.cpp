/*
 * Shows the timetable of one class or one teacher in a pop-up tool window. Load remembers the
 * record, lets Clear build buttons and cells, then has ReWrite fill them; later button clicks and
 * window activation go through ReWrite again. A Tea of 0 or more selects the teacher view,
 * otherwise Ban counts. Cells are numbered period by period, and Clear must have built them for
 * the current days and periods before they are filled. The free functions at the end open a new
 * window or reuse a single shared one.
 */
#include "views/ShowKB.h"

#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "model/School.h"
#include "scheduling/RunGuard.h"
#include "views/Background.h"
#include "views/ShowKBCanvas.h"
#include "views/ShowKBTexts.h"

namespace zu {
namespace {

using showkb::View;

const QColor kLightYellow(255, 255, 192);
const QColor kGreen(0, 255, 0);

int showPx(int twips) { return ShowKBCanvas::Px(twips); }

QColor textColour(showkb::TextColour c) {
  switch (c) {
    case showkb::TextColour::Grey:
      return QColor(192, 192, 192);
    case showkb::TextColour::Blue:
      return QColor(0, 0, 255);
    case showkb::TextColour::Black:
      break;
  }
  return Qt::black;
}

}  // namespace

ShowKB::ShowKB(QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::CustomizeWindowHint |
                                                     Qt::WindowTitleHint |
                                                     Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ShowKB"));
  // Closing also destroys the window, so a pointer kept beyond that must be able to notice it, as
  // the QPointer in shared() does.
  setAttribute(Qt::WA_DeleteOnClose);
  FillBackground(this, Qt::white);

  Picture1_ = new ShowKBCanvas(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  Picture1_->SetBackColor(kLightYellow);
  Picture3_ = new QWidget(this);
  Picture3_->setObjectName(QStringLiteral("Picture3"));
  FillBackground(Picture3_, kLightYellow);

  static const char* const kModes[] = {"课程", "教师", "教室", "班级", "预设"};
  for (int i = 0; i < 5; ++i) {
    QPushButton* b = BarButton(QString::fromUtf8(kModes[i]), Picture3_, 480 * i, 40,
                               QStringLiteral("Command2_%1").arg(i));
    connect(b, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    Command2_ << b;
  }
  // Button 0 stands for all weeks and is made here, so that setUpButtons can append week w at
  // index w.
  QPushButton* all =
      BarButton(QStringLiteral("全部"), Picture3_, 2880, 40, QStringLiteral("ComZou_0"));
  connect(all, &QPushButton::clicked, this, [this] { ComZou_Click(0); });
  ComZou_ << all;
}

ShowKB::~ShowKB() = default;

void ShowKB::remember() {
  // The record itself is remembered besides its index, because indices shift when records are
  // renumbered.
  shown_ = Tea >= 0 ? ShownRecord(RecordKind::Teacher, Tea) : ShownRecord(RecordKind::Class, Ban);
}

// Brings Tea or Ban, whichever is in view, up to the record's present index. When the record is
// gone both stay as they were and the caller must not draw.
bool ShowKB::follow() {
  const qint16 now = shown_.Find();
  if (now < 0) return false;
  (Tea >= 0 ? Tea : Ban) = now;
  return true;
}

// Tea, Ban, DispZou and DispLR must be set before this call. The loaded_ flag has to precede
// ReWrite, which does nothing without it.
void ShowKB::Load() {
  remember();
  loaded_ = true;
  Clear();
  ReWrite();
}

// Changes state and buttons only; the caller must follow with ReWrite. Without remember(), the
// next follow() would overwrite Ban with the index of the record shown before.
void ShowKB::ShowClass(qint16 ban) {
  Tea = -1;
  Ban = ban;
  remember();
  setUpButtons();
}

void ShowKB::setUpButtons() {
  const int weeks = qMax<int>(1, M.周数);
  // DispZou counts weeks from 0, with -1 for all. If 2 weeks remain and it held 2, it falls back
  // to all weeks.
  if (DispZou >= weeks) DispZou = -1;
  for (int w = 1; w <= weeks; ++w) {
    // Buttons are made once and reused. When the number of weeks drops, the surplus ones are
    // hidden below rather than deleted, so indices and click handlers stay matched.
    if (w >= ComZou_.size()) {
      auto* b = new QPushButton(Picture3_);
      b->setObjectName(QStringLiteral("ComZou_%1").arg(w));
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QPushButton::clicked, this, [this, w] { ComZou_Click(w); });
      ComZou_ << b;
    }
    QPushButton* b = ComZou_[w];
    b->setGeometry(showPx(2880 + 495 * w), showPx(40), showPx(495), showPx(300));
    b->setText(QString::number(w) + u'周');
    b->show();
  }
  for (int w = weeks + 1; w < ComZou_.size(); ++w) ComZou_[w]->hide();
  ComZou_[0]->setText(QStringLiteral("全部"));
  ChooseButton(ComZou_, DispZou + 1);
  ChooseButton(Command2_, DispLR);
  const bool classView = Tea < 0;
  // The label 全部 sits on button 3 in a class view and on button 1 in a teacher view, and ShowClass
  // can switch between the two.
  Command2_[1]->setText(classView ? QStringLiteral("教师") : QStringLiteral("全部"));
  Command2_[3]->setText(classView ? QStringLiteral("全部") : QStringLiteral("班级"));
}

void ShowKB::Clear() {
  View v{Tea, Ban, DispZou, DispLR, {}};
  showkb::FillCellOwner(v);
  CellOwner = v.CellOwner;
  setWindowTitle(QString());
  Picture1_->move(0, 0);
  setUpButtons();
  if (Bh == 0) Bh = 360;
  if (Bw == 0) Bw = 800;

  const int days = qMax<int>(0, M.上课天数);
  const int periods = qMax<int>(0, M.日课时);
  // redraw compares these three values with the school to learn whether the cells still fit.
  lastDay_ = days - 1;
  lastPeriod_ = periods - 1;
  weeks_ = M.周数;
  Picture1_->ResetCells(LabKB_, days * periods, [this](int i) { LabKB_Click(i); });
  for (ShowKBCell* l : LabKB_) l->SetCaption(QString());

  Picture1_->LayOut(Bw, Bh, 200, 100);
  setFixedSize(Picture1_->size());
  // Needs the fixed size set just before, since the bar takes its width from the window.
  Picture3_->setGeometry(0, 0, width(), showPx(380));
  Picture3_->raise();

  for (int p = 0; p < periods; ++p)
    for (int d = 0; d < days; ++d) {
      // With 5 days, period 2 and day 3 give slot 13. The cell stays hidden and empty until redraw
      // fills it.
      ShowKBCell* l = LabKB_[p * days + d];
      l->hide();
      l->SetCaption(QString());
      l->SetForeColor(Qt::black);
      const int left = 1560 + d * Bw, top = 1080 + p * Bh;
      l->SetPlace(QRect(showPx(left + 80), showPx(top + 60), showPx(615), showPx(225)),
                  QRect(showPx(left) + 2, showPx(top) + 2, showPx(Bw) - 3, showPx(Bh) - 3));
      l->setToolTip(QString());
    }
  colourSlotLabels();
}

void ShowKB::ReWrite(qint16 id) {
  (void)id;
  if (!loaded_ || closing_) return;
  if (SchedulingRunInProgress()) {
    // A run changes many lessons in a row: draw once when it lets events through.
    if (!pending_) {
      pending_ = true;
      // Passing this as context drops the call if the window is destroyed first. Clearing pending_
      // before drawing lets a later change queue another redraw.
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        redraw();
      });
    }
    return;
  }
  redraw();
}

void ShowKB::redraw() {
  if (closing_) return;
  if (!follow()) {
    // Its class or teacher is gone: showing whatever took its index would mislead.
    closing_ = true;
    close();
    return;
  }
  // Going from 5 to 6 days with 8 periods needs 48 cells instead of 40; without Clear the loop
  // would index past the list.
  if (lastDay_ != M.上课天数 - 1 || lastPeriod_ != M.日课时 - 1 || weeks_ != M.周数) Clear();

  // Built after Clear, which may have reset DispZou to all weeks.
  View v{Tea, Ban, DispZou, DispLR, {}};
  showkb::FillCellOwner(v);
  CellOwner = v.CellOwner;
  setWindowTitle(showkb::Caption(v));
  const int days = lastDay_ + 1;
  for (int p = 0; p <= lastPeriod_; ++p)
    for (int d = 0; d < days; ++d) {
      const int slot = p * days + d;
      ShowKBCell* l = LabKB_[slot];
      l->SetCaption(showkb::SlotText(v, slot));
      l->show();
      l->setToolTip(showkb::SlotTip(v, slot));
    }
  // Must follow the captions, because each colour is derived from the cell's text.
  colourSlotLabels();
}

void ShowKB::colourSlotLabels() {
  const int days = lastDay_ + 1;
  for (int slot = 0; slot < days * (lastPeriod_ + 1); ++slot) {
    ShowKBCell* l = LabKB_[slot];
    l->SetForeColor(textColour(showkb::SlotTextColour(l->text(), slot)));
  }
}

void ShowKB::Command2_Click(int i) {
  ChooseButton(Command2_, i);
  DispLR = qint16(i);
  ReWrite();
}

void ShowKB::ComZou_Click(int i) {
  ChooseButton(ComZou_, i);
  // Button 0 gives -1, all weeks; button 2 gives 1, the second week.
  DispZou = qint16(i - 1);
  ReWrite();
}

// Marks the cells whose text equals that of the clicked one and resets the others. Clicking an
// empty cell, or passing an index outside the list, clears the marking.
void ShowKB::LabKB_Click(int i) {
  const QString t = LabKB_.value(i) ? LabKB_[i]->text() : QString();
  for (ShowKBCell* l : LabKB_)
    l->SetBackColor(!t.isEmpty() && l->text() == t ? kGreen : Picture1_->BackColor());
}

bool ShowKB::event(QEvent* e) {
  // Picks up changes made while another window was active. Before Load has run, ReWrite returns at
  // once.
  if (e->type() == QEvent::WindowActivate) ReWrite();
  return QWidget::event(e);
}

namespace {

QPointer<ShowKB>& shared() {
  static QPointer<ShowKB> w;
  return w;
}

bool namedClass(qint16 ban) {
  const ClassRecord* c = At(M.Classes, ban);
  return c && !c->Key().isEmpty();
}

bool namedTeacher(qint16 tea) {
  const TeacherRecord* t = At(M.Teachers, tea);
  return t && !t->姓名.isEmpty();
}

// Beside the pane it came from: right of it when the screen has room, else
// inside its top-right corner; always inside the screen, never over the
// menu and toolbar above the pane.
void placeBeside(ShowKB* w, const QWidget* pane) {
  // Without an embedded pane the window stays where it is.
  if (!pane || pane->isWindow()) return;
  const QRect r(pane->mapToGlobal(QPoint(0, 0)), pane->size());
  const QScreen* screen = pane->screen();
  const QRect room = screen ? screen->availableGeometry() : r;
  const QSize frame = w->frameGeometry().size();
  QPoint at(r.right() + 1, r.top());
  // With the pane ending at x 1000, a frame 500 wide and a screen ending at 1280, 1001 + 500 does
  // not fit, so x becomes 501.
  if (at.x() + frame.width() > room.right() + 1) at.setX(r.right() + 1 - frame.width());
  // The inner qMax keeps the upper bound from falling below the lower one when the frame is wider
  // than the screen; the left edge then wins.
  at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() + 1 - frame.width())));
  at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() + 1 - frame.height())));
  w->move(at);
}

void present(ShowKB* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

ShowKB* ShowPopupTimetable(QWidget* owner, qint16 Ban, qint16 Tea, qint16 DispZou) {
  // A named teacher takes precedence over the class. If neither index leads to a named record, no
  // window is made.
  const bool teacher = namedTeacher(Tea);
  if (!teacher && !namedClass(Ban)) return nullptr;
  auto* w = new ShowKB(owner);
  w->Tea = teacher ? Tea : qint16(-1);
  w->Ban = Ban;
  w->DispZou = DispZou < 0 ? qint16(-1) : DispZou;
  w->Load();
  present(w);
  // Shown first: only then does the frame have its size.
  placeBeside(w, owner);
  return w;
}

ShowKB* ShowSharedPopupTimetable(QWidget* owner, qint16 Ban) {
  if (!namedClass(Ban)) return nullptr;
  ShowKB* w = shared();
  // A reused window keeps its display mode and, if it still exists, its chosen week. One that is
  // already closing is replaced by a new window.
  if (w && !w->Closing()) {
    w->ShowClass(Ban);
    present(w);
    w->ReWrite();
    return w;
  }
  w = ShowPopupTimetable(owner, Ban, -1, -1);
  shared() = w;
  return w;
}

}  // namespace zu
