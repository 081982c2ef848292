/*
 * Builds a week grid out of plain labels and lets the user mark slots with the mouse. The
 * SlotGridDialog constructor splits the exchange text into `entries`, one per slot, and DrawGrid
 * creates the labels. Its event filter turns mouse events on them into Released and Hovered calls,
 * which a subclass answers by changing `entries` and redrawing through ShowSlot. Accept joins the
 * entries back into TsString. A slot's number is its index in both `entries` and LabTS, so the two
 * lists must stay in step.
 */
#include "dialogs/selectTsSJ.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "dialogs/DialogKit.h"
#include "model/School.h"
#include "operations/OperationHelpers.h"

namespace zu {
namespace {

int px(int twips) { return platform::TwipsToPixels(twips); }

}  // namespace

SlotGridDialog::SlotGridDialog(QWidget* owner, const QString& ts, const Layout& layout)
    : QDialog(owner), TsString(ts), layout_(layout) {
  dialogkit::FixedDialog(this, QString(), 0, 0);
  // Negative counts become 0, which leaves a grid without slots instead of a negative entry count.
  D = std::max<int>(0, M.上课天数);
  P = std::max<int>(0, M.日课时);
  entries = ops::SlotEntries(ts, D * P);
  Picture1 = new QWidget(this);
  Command1 = new QPushButton(QStringLiteral("确定"), Picture1);
  Command2 = new QPushButton(QStringLiteral("取消"), Picture1);
  Command1->setGeometry(0, 0, px(975), px(375));
  Command2->setGeometry(px(960), 0, px(975), px(375));
  connect(Command1, &QPushButton::clicked, this, &SlotGridDialog::Accept);
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  Menu_R = new QMenu(this);
}

QList<int> SlotGridDialog::RowSlots(int p) const {
  QList<int> out;
  // Slots run day by day within a period: with 5 days, row 2 is slots 10 to 14.
  for (int d = 0; d < D; ++d) out.append(p * D + d);
  return out;
}

QList<int> SlotGridDialog::ColumnSlots(int d) const {
  QList<int> out;
  // With 5 days and 3 periods, column 3 is slots 3, 8 and 13.
  for (int p = 0; p < P; ++p) out.append(p * D + d);
  return out;
}

void SlotGridDialog::Accept() {
  // TsString changes only here, so cancelling leaves the text as it was given.
  TsString = ops::JoinSlotEntries(entries);
  accept();
}

QLabel* SlotGridDialog::headerLabel(const QString& text) {
  auto* l = new QLabel(text, this);
  QFont f = l->font();
  f.setPointSizeF(9);
  f.setUnderline(true);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: blue"));
  l->adjustSize();
  // A QLabel has no click signal; the filter supplies one. The caller must add the label to LabXQ
  // or LabJS, or eventFilter will not recognise it.
  l->installEventFilter(this);
  return l;
}

void SlotGridDialog::DrawGrid() {
  auto line = [this](int x, int y, int w, int h) {
    auto* f = new QFrame(this);
    // The longer side decides the direction, so callers pass 1 as the thickness.
    f->setFrameShape(w > h ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Plain);
    f->setGeometry(x, y, std::max(1, w), std::max(1, h));
    lines_.append(f);
    return f;
  };
  const int right = 1680 + 720 * (D - 1);  // x of the last day's right border
  const int lastRow = layout_.line1Y + 360 * std::max(P, 0);
  // Vertical lines: the left border, the one after the period names, one per day.
  for (int m = 0; m <= D + 1; ++m) {
    if (m == 1 && !layout_.innerLine) continue;
    // In twips: the first day column runs from 960 to 1680 and each further one adds 720. With 5
    // days the last line, m = 6, lies at 1680 + 720 * 4 = 4560, the same as `right`.
    const int x = m == 0 ? 120 : m == 1 ? 960 : 1680 + 720 * (m - 2);
    line(px(x), px(layout_.line2Y), 1, px(lastRow - layout_.line2Y));
  }
  line(px(120), px(layout_.line2Y), px(right - 120), 1);
  line(px(120), px(layout_.line1Y), px(right - 120), 1);
  for (int p = 0; p < P; ++p) line(px(120), px(layout_.line1Y + 360 * (p + 1)), px(right - 120), 1);

  for (int d = 0; d < D; ++d) {
    QLabel* l = headerLabel(M.日期名称.value(d));
    l->move(px(1080 + 720 * d), px(layout_.headerY));
    LabXQ.append(l);
  }
  for (int p = 0; p < P; ++p) {
    // A period without a record still gets its row, with an empty header.
    const PeriodRecord* r = At(M.Periods, p);
    QLabel* l = headerLabel(r ? r->名称 : QString());
    // The label's own height is subtracted so that its lower edge sits just above the row's bottom
    // line, whatever the font's height.
    l->move(px(240), px(layout_.line1Y + 360 * (p + 1)) - l->height() - px(20));
    LabJS.append(l);
  }
  for (int s = 0; s < D * P; ++s) {
    auto* l = new QLabel(this);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QFont f = l->font();
    f.setPointSizeF(10.5);
    f.setBold(true);
    l->setFont(f);
    l->resize(px(layout_.labW), px(layout_.labH));
    // With 5 days, slot 12 is day 2 of period 2; its column starts at 1680 + 720 * 1 = 2400 twips.
    const int d = s % D, p = s / D;
    const int x = d == 0 ? 960 : 1680 + 720 * (d - 1);
    l->move(px(x + 200), px(layout_.line1Y + 360 * (p + 1) - 40) - l->height());
    l->setStyleSheet(QStringLiteral("background: white"));
    l->setMouseTracking(true);
    l->installEventFilter(this);
    // Appended before ShowSlot, which looks the label up in LabTS by slot number.
    LabTS.append(l);
    ShowSlot(s);
  }
  // The panel keeps its buttons and note whole on a narrow week.
  Picture1->adjustSize();
  Picture1->move(px(120), px(lastRow + layout_.panelGap));
  const int width = std::max(px(right + 200), Picture1->x() + Picture1->width() + px(120));
  setFixedSize(width, Picture1->y() + Picture1->height() + px(120));
}

bool SlotGridDialog::eventFilter(QObject* o, QEvent* e) {
  auto* l = qobject_cast<QLabel*>(o);
  if (!l) return QDialog::eventFilter(o, e);
  int kind = -1, index = -1;
  if ((index = int(LabTS.indexOf(l))) >= 0) {
    kind = 0;
  } else if ((index = int(LabJS.indexOf(l))) >= 0) {
    kind = 1;
  } else if ((index = int(LabXQ.indexOf(l))) >= 0) {
    kind = 2;
  }
  if (kind < 0) return QDialog::eventFilter(o, e);
  // A release on a grid label is used up here; other events go on to the base class, including the
  // moves reported to Hovered.
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    Released(kind, index, me->button(), me->globalPosition().toPoint());
    return true;
  }
  if (kind == 0 && (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)) Hovered(index);
  return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------

selectTsSJ::selectTsSJ(QWidget* owner, Kind kind, const QString& ts, const QString& mark)
    : SlotGridDialog(owner, ts, Layout{285, 165, 525, 495, 200, 40, false}), goORca(mark) {
  setWindowTitle(kind == Kind::SJ ? QStringLiteral("设置特殊情况")
                                  : QStringLiteral("设置合班课课表"));
  Label2 = new QLabel(QStringLiteral("说明：画叉表示不能排课(单击表头操作整行、整列)。"), Picture1);
  Label2->setWordWrap(true);
  // Two lines fit where the note wraps.
  Label2->setGeometry(px(2160), 0, px(kind == Kind::SJ ? 3615 : 3015), px(480));
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Menu_R_Yes = Menu_R->addAction(QStringLiteral("允许"));
  Menu_R_No = Menu_R->addAction(QStringLiteral("禁止"));
  // The menu actions carry no slot themselves: they work on `targets`, which Released fills before
  // the menu opens.
  connect(Menu_R_Yes, &QAction::triggered, this, [this] { setAll(QString()); });
  connect(Menu_R_No, &QAction::triggered, this, [this] { setAll(QStringLiteral("1")); });
  if (goORca.isEmpty()) goORca = QStringLiteral("×");
  setWindowTitle(QStringLiteral("不能上课的特殊安排"));
  // Comes last because DrawGrid sizes Picture1 around the note and draws the slots with goORca.
  // The base constructor could not call it, as ShowSlot is still pure virtual there.
  DrawGrid();
}

void selectTsSJ::ShowSlot(int s) {
  if (s < 0 || s >= LabTS.size()) return;
  LabTS[s]->setText(entries.value(s) == QStringLiteral("1") ? goORca : QString());
}

// Cells are set alike, not flipped one by one: if the first is marked and the rest are empty, a
// click clears the whole row or column.
void selectTsSJ::toggle(const QList<int>& cells) {
  if (cells.isEmpty()) return;
  // A row or column follows its first slot.
  const QString value = entries.value(cells.first()).isEmpty() ? QStringLiteral("1") : QString();
  for (int s : cells) {
    entries[s] = value;
    ShowSlot(s);
  }
}

void selectTsSJ::setAll(const QString& value) {
  for (int s : targets) {
    if (s < 0 || s >= entries.size()) continue;
    entries[s] = value;
    ShowSlot(s);
  }
}

void selectTsSJ::Released(int kind, int index, Qt::MouseButton button, const QPoint& global) {
  targets = kind == 0 ? QList<int>{index} : kind == 1 ? RowSlots(index) : ColumnSlots(index);
  // The left button toggles everywhere, the middle one on period headers only. Other releases,
  // such as a middle click on a slot, open the menu.
  const bool toggles = button == Qt::LeftButton || (kind == 1 && button == Qt::MiddleButton);
  if (toggles) {
    if (kind == 0) {
      entries[index] = entries[index].isEmpty() ? QStringLiteral("1") : QString();
      ShowSlot(index);
    } else {
      toggle(targets);
    }
  } else {
    Menu_R->popup(global);
  }
}

QString RunSlotMask(QWidget* owner, selectTsSJ::Kind kind, const QString& caption,
                    const QString& ts, const QString& goORca) {
  selectTsSJ w(owner, kind, ts, goORca);
  if (!caption.isEmpty()) w.setWindowTitle(caption);
  // The result of exec() needs no test, since TsString still holds `ts` unless Accept ran.
  w.exec();
  return w.TsString;
}

}  // namespace zu
