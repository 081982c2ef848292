/*
 * Shows one requirement code per slot and lets the mouse change it. ReWrite makes and places the
 * labels, so it has to run before codes are set or read. A mouse release on a label passes through
 * eventFilter to mouseUpOn, which records the target and then either steps the code or opens the
 * menu, whose actions use the recorded target. All changes end in showCode, and codeOf reads the
 * code back from caption and colour, so these two must stay exact inverses.
 */
#include "views/TSset.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "model/School.h"
#include "platform/TextConv.h"
#include "views/Background.h"

namespace zu {
namespace {

constexpr int kTwips = 15;  // twips per pixel

// Red and blue identify codes 1 and 9 in codeOf, so they must differ from each other and from the
// grey of the other codes.
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kHeader(224, 224, 224);

const QString kCross = QStringLiteral("×");
const QString kTick = QStringLiteral("√");

QColor markColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// Red "×" is 1, grey "×" 2, grey "√" 8, blue "√" 9. Any other code, say 5, is shown blank and so
// reads back as 0.
void showCode(QLabel* l, qint16 code) {
  QString caption;
  QColor colour = kGrey;
  switch (code) {
    case 1:
      caption = kCross;
      colour = kRed;
      break;
    case 2:
      caption = kCross;
      break;
    case 8:
      caption = kTick;
      break;
    case 9:
      caption = kTick;
      colour = kBlue;
      break;
    default:
      break;
  }
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
  l->setText(caption);
}

qint16 codeOf(const QLabel* l) {
  // The colour goes first because two codes share each caption; the text alone would take a red
  // "×" for 2.
  const QColor c = markColour(l);
  if (c == kRed) return 1;
  if (c == kBlue) return 9;
  if (l->text() == kCross) return 2;
  if (l->text() == kTick) return 8;
  return 0;
}

QLabel* newLabel(QWidget* parent, const QColor& background) {
  auto* l = new QLabel(parent);
  l->setAlignment(Qt::AlignCenter);
  FillBackground(l, background);
  return l;
}

// Creates or drops labels so that exactly n remain.
void sizeList(QList<QLabel*>& list, int n, QWidget* parent, const QColor& background,
              QObject* filter) {
  while (list.size() > n) delete list.takeLast();
  // Labels are dropped and added at the end only, so those that remain keep their index and their
  // look. The event filter is what brings their mouse releases to the grid.
  while (list.size() < n) {
    QLabel* l = newLabel(parent, background);
    l->installEventFilter(filter);
    list.append(l);
  }
}

// Halves to even, as the layout's rounding.
int roundEven(double v) { return int(std::nearbyint(v)); }

}  // namespace

TSset::TSset(QWidget* parent) : QWidget(parent) {
  FillBackground(this, kHeader);
  Menu_R = new QMenu(this);
  M_DONOT = Menu_R->addAction(QStringLiteral("禁止排课"));
  M_NOT = Menu_R->addAction(QStringLiteral("尽量不排"));
  M_CAN = Menu_R->addAction(QStringLiteral("无所谓"));
  M_PAI = Menu_R->addAction(QStringLiteral("尽量排"));
  M_MustPAI = Menu_R->addAction(QStringLiteral("必须排课"));
  connect(M_DONOT, &QAction::triggered, this, [this] { setTargetCode(1); });
  connect(M_NOT, &QAction::triggered, this, [this] { setTargetCode(2); });
  connect(M_CAN, &QAction::triggered, this, [this] { setTargetCode(0); });
  connect(M_PAI, &QAction::triggered, this, [this] { setTargetCode(8); });
  connect(M_MustPAI, &QAction::triggered, this, [this] { setTargetCode(9); });
  PopupMenu = [](QMenu* menu) { menu->exec(QCursor::pos()); };
}

qint16 TSset::NextCode(qint16 code) {
  switch (code) {
    case 0:
      return 2;
    case 2:
      return 1;
    case 1:
      return 9;
    case 9:
      return 8;
    // Covers 8, which closes the cycle, and sends an unknown code back to 0.
    default:
      return 0;
  }
}

long TSset::ReWrite() {
  days_ = qMax(0, int(M.上课天数));
  periods_ = qMax(0, int(M.日课时));
  const int h = height() * kTwips, w = width() * kTwips;
  // The extra row and column hold the headers and keep the divisor above 0. At 300 pixels and 8
  // periods h is 4500, c is 4470 / 9 rounded to 497 twips, and rowHeight_ is 33 pixels.
  const int c = roundEven(double(h - 30) / (periods_ + 1));
  const int d = roundEven(double(w - 30) / (days_ + 1));
  rowHeight_ = c / kTwips;
  columnWidth_ = d / kTwips;
  QFont cellFont(QStringLiteral("宋体"), 9);
  cellFont.setBold(true);
  auto place = [](QLabel* l, int left, int top, int width, int height) {
    l->setGeometry(left / kTwips, top / kTwips, qMax(0, width / kTwips), qMax(0, height / kTwips));
    l->show();
  };
  sizeList(Label5, days_, this, kHeader, this);
  for (int j = 0; j < days_; ++j) {
    Label5[j]->setText(QString::number(j));
    place(Label5[j], d + d * j + 15, 15, d - 30, c - 30);
  }
  sizeList(Label6, periods_, this, kHeader, this);
  for (int p = 0; p < periods_; ++p) {
    Label6[p]->setText(QString::number(p));
    place(Label6[p], 15, c + c * p + 15, d - 30, c - 30);
  }
  const int before = int(Lab.size());
  sizeList(Lab, days_ * periods_, this, Qt::white, this);
  // Only new cells start blank. A kept code stays with its index, not its day and period: index 7
  // is day 2 of period 1 with 5 days, but day 1 with 6.
  for (int i = before; i < Lab.size(); ++i) {
    Lab[i]->setFont(cellFont);
    showCode(Lab[i], 0);
  }
  for (int p = 0; p < periods_; ++p)
    for (int j = 0; j < days_; ++j)
      place(Lab[p * days_ + j], d + d * j + 15, c + c * p + 15, d - 30, c - 30);
  update();
  return 0;
}

QString TSset::TSstr() const {
  QString text;
  bool any = false;
  for (const QLabel* l : Lab) {
    // isHidden rather than isVisible: labels placed by ReWrite count even while the window itself
    // is not on screen.
    if (l->isHidden()) break;
    const qint16 code = codeOf(l);
    any = any || code != 0;
    text += QString::number(code) + u'|';
  }
  return any ? text : QString();
}

void TSset::setTSstr(const QString& text) {
  QStringList pieces = (text + QStringLiteral("|||")).split(u'|');
  // Gives one piece per label, padding with empty ones or dropping the surplus, so the loop can
  // index freely. On four cells "2||9" is read as 2, 0, 9, 0.
  pieces.resize(Lab.size());
  for (int i = 0; i < Lab.size(); ++i) {
    if (Lab[i]->isHidden()) break;
    const QString entry = pieces[i].isEmpty() ? QStringLiteral("0") : pieces[i];
    // Not a number (a teacher's name, say): shown blank.
    showCode(Lab[i], conv::ToInt16(entry).value_or(0));
  }
}

qint16 TSset::CodeAt(int slot) const {
  return slot >= 0 && slot < Lab.size() ? codeOf(Lab[slot]) : 0;
}

void TSset::SetCodeAt(int slot, qint16 code) {
  // Indexes outside the grid are ignored, so setTargetCode can pass computed ones on unchecked.
  if (slot >= 0 && slot < Lab.size()) showCode(Lab[slot], code);
}

void TSset::setTargetCode(qint16 code) {
  switch (TargetKind) {
    case 0:
      SetCodeAt(TargetIndex, code);
      break;
    case 1:
      // Cells run row by row, so a day's cells lie days_ apart: day 2 of 5 is cells 2, 7, 12 and
      // so on.
      for (int p = 0; p < periods_; ++p) SetCodeAt(p * days_ + TargetIndex, code);
      break;
    case 2:
      if (TargetIndex >= 0 && TargetIndex < periods_)
        for (int j = 0; j < days_; ++j) SetCodeAt(TargetIndex * days_ + j, code);
      break;
    default:
      break;
  }
}

void TSset::mouseUpOn(QLabel* label, Qt::MouseButton button) {
  if (const int i = int(Lab.indexOf(label)); i >= 0) {
    TargetKind = 0;
    TargetIndex = qint16(i);
    if (button == Qt::LeftButton) SetCodeAt(i, NextCode(CodeAt(i)));
  } else if (const int j = int(Label5.indexOf(label)); j >= 0) {
    TargetKind = 1;
    TargetIndex = qint16(j);
    // The whole day takes the code that follows its first period's. A column of 2, 0, 9 becomes 1
    // throughout, since 2 is followed by 1. A period header works the same way from its first day.
    if (button == Qt::LeftButton) setTargetCode(NextCode(CodeAt(j)));
  } else if (const int p = int(Label6.indexOf(label)); p >= 0) {
    TargetKind = 2;
    TargetIndex = qint16(p);
    if (button == Qt::LeftButton) setTargetCode(NextCode(CodeAt(p * days_)));
  } else {
    return;
  }
  // Comes after the target is stored, because the menu's actions apply their code to it. A right
  // click by itself changes no code.
  if (button == Qt::RightButton && PopupMenu) PopupMenu(Menu_R);
}

bool TSset::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (auto* l = qobject_cast<QLabel*>(watched)) {
      mouseUpOn(l, static_cast<QMouseEvent*>(event)->button());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TSset::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Nothing is drawn until ReWrite has set the pitch. The loops include both outer edges and the
  // header: 8 periods give 10 horizontal lines.
  if (rowHeight_ <= 0 || columnWidth_ <= 0) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  for (int i = 0; i <= periods_ + 1; ++i)
    painter.drawLine(0, rowHeight_ * i, width(), rowHeight_ * i);
  for (int i = 0; i <= days_ + 1; ++i)
    painter.drawLine(columnWidth_ * i, 0, columnWidth_ * i, height());
}

}  // namespace zu
