/*
 * Divides a frame between two child widgets with a draggable gap. The model rectangles in rect_
 * are kept in twips relative to the contents area, and place() alone turns them into widget
 * pixels. Property changes, resizing and showing run Layout(), which fits the first child within
 * the minimum sizes and gives the second what remains. Dragging goes from the strip through
 * BeginDrag() and DragTo(), which shift the border between the rectangles directly.
 */
#include "widgets/Resizer.h"

#include <QMouseEvent>
#include <QPalette>

namespace zu {
namespace {

// Twips per pixel. Keeping the model in this finer unit preserves sizes that are not whole pixels.
constexpr qint32 kTwips = 15;

// Pixel edge of a twips coordinate (nearest pixel, never negative).
int Edge(qint32 twips) { return twips <= 0 ? 0 : (twips + kTwips / 2) / kTwips; }

}  // namespace

// The strip behind the two children: it shows in the gap between them and
// takes the mouse there.
class Resizer::Strip : public QWidget {
 public:
  explicit Strip(Resizer* owner) : QWidget(owner), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_->BeginDrag(twips(e));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // An exact match, so the drag pauses while a second button is held as well.
    if (e->buttons() == Qt::LeftButton) owner_->DragTo(twips(e));
  }

 private:
  QPoint twips(QMouseEvent* e) const {
    // Subtracting the contents origin puts the point in the same coordinate space as rect_, free
    // of the frame's border.
    const QPoint p = mapTo(owner_, e->position().toPoint()) - owner_->contentsRect().topLeft();
    return p * kTwips;
  }
  Resizer* owner_;
};

Resizer::Resizer(QWidget* parent) : QFrame(parent) {
  // The strip must exist before SetBorderStyle(), which runs Layout() and uses it.
  strip_ = new Strip(this);
  strip_->setCursor(Qt::SizeHorCursor);
  // Without this Qt would not paint the palette's Window colour, which BackColor reads and sets.
  setAutoFillBackground(true);
  SetBorderStyle(1);
}

void Resizer::AddControl(QWidget* child) {
  if (!child) return;
  child->setParent(this);
  placed_.append(child);
  const int i = int(placed_.size()) - 1;
  // Only the first two children have a model rectangle. Further ones are merely recorded, and
  // follow SetSplitterEnabled().
  if (i < 2) {
    const QRect g = child->geometry();
    rect_[i] = QRect(g.x() * kTwips, g.y() * kTwips, g.width() * kTwips, g.height() * kTwips);
  }
  // Keeps the child above the strip, which would otherwise take its mouse events.
  child->raise();
  // While the frame is not visible the work is left to showEvent().
  if (isVisible()) Layout();
}

void Resizer::SetSeparatorSize(qint32 twips) {
  // Anything under one pixel (15 twips) is ignored and the previous size stays.
  if (twips <= 14) return;
  separator_ = twips;
  Layout();
}

void Resizer::SetOrientation(qint32 value) {
  orientation_ = value;
  Layout();
}

void Resizer::SetBorderStyle(qint16 value) {
  border_ = value;
  setFrameStyle(value == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  setLineWidth(1);
  // The border changes contentsRect(), so the children must be fitted again.
  Layout();
}

void Resizer::SetInvertControls(bool on) {
  invert_ = on;
  Layout();
}

QColor Resizer::BackColor() const { return palette().color(QPalette::Window); }

void Resizer::SetBackColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
}

void Resizer::SetSplitterEnabled(bool on) {
  setEnabled(on);
  // An entry turns null when its widget is deleted elsewhere, hence the test.
  for (const QPointer<QWidget>& c : placed_)
    if (c) c->setEnabled(on);
}

// Values under 90 twips (6 pixels) are ignored. A new minimum takes effect at the next Layout() or
// drag, not here.
void Resizer::SetMinControlSize1(qint32 twips) {
  if (twips >= 90) min_[placedOf(1)] = twips;
}

void Resizer::SetMinControlSize2(qint32 twips) {
  if (twips >= 90) min_[placedOf(2)] = twips;
}

void Resizer::setVisibleFlag(int position, bool on) {
  visible_[placedOf(position)] = on;
  // The two are never both hidden: hiding the last visible one brings the other back.
  if (!visible_[0] && !visible_[1]) visible_[placedOf(position == 1 ? 2 : 1)] = true;
  Layout();
}

void Resizer::SetControl1Visible(bool on) { setVisibleFlag(1, on); }
void Resizer::SetControl2Visible(bool on) { setVisibleFlag(2, on); }

// Null when that place was never filled or its widget has been deleted.
QWidget* Resizer::child(int position) const {
  const int i = placedOf(position);
  return i < placed_.size() ? placed_[i].data() : nullptr;
}

bool Resizer::haveBoth() const { return child(1) && child(2); }

qint32 Resizer::InnerWidth() const { return contentsRect().width() * kTwips; }
qint32 Resizer::InnerHeight() const { return contentsRect().height() * kTwips; }

qint32 Resizer::extentOf(int position) const {
  if (!child(position)) return 0;
  const QRect& r = rect_[placedOf(position)];
  return orientation_ == 0 ? r.height() : r.width();
}

void Resizer::setExtent(int position, qint32 twips) {
  QRect& r = rect_[placedOf(position)];
  if (orientation_ == 0)
    r.setHeight(twips);
  else
    r.setWidth(twips);
}

QRect Resizer::ControlRect(int position) const {
  return child(position) ? rect_[placedOf(position)] : QRect();
}

// Stores the rectangle, moves the widget and returns the extent it really got along the split,
// which Layout() uses to position the second child.
qint32 Resizer::place(int position, const QRect& t) {
  QWidget* w = child(position);
  QRect& model = rect_[placedOf(position)];
  model = t;
  if (!w) return 0;
  const QPoint o = contentsRect().topLeft();
  const int x = Edge(t.x()), y = Edge(t.y());
  // The size is the difference of two rounded edges, so neighbours meet without a rounding gap.
  // From 100 to 200 twips gives pixels 7 to 13, and a neighbour starting at 200 also begins at 13.
  const int pw = qMax(0, Edge(t.x() + qMax(0, t.width())) - x);
  const int ph = qMax(0, Edge(t.y() + qMax(0, t.height())) - y);
  w->setGeometry(o.x() + x, o.y() + y, pw, ph);
  // A child may refuse a size: then its actual extent counts.
  const bool stacked = orientation_ == 0;
  const int asked = stacked ? ph : pw;
  const int got = stacked ? w->height() : w->width();
  const qint32 want = stacked ? t.height() : t.width();
  // An accepted size keeps its exact twips: 1000 asks for 67 pixels and stays 1000, not 1005. If
  // the child insists on 80 pixels, 1200 is stored instead.
  const qint32 extent = got == asked ? qMax<qint32>(0, want) : got * kTwips;
  if (stacked)
    model.setHeight(extent);
  else
    model.setWidth(extent);
  return extent;
}

void Resizer::Layout() {
  const QRect inner = contentsRect();
  strip_->setGeometry(inner);
  strip_->lower();
  if (!haveBoth()) return;
  const qint32 W = InnerWidth(), H = InnerHeight(), S = separator_;
  const bool stacked = orientation_ == 0;
  if (orientation_ != 0 && orientation_ != 1) return;

  // One child hidden: the other takes everything.
  for (int pos = 1; pos <= 2; ++pos) {
    if (visible_[placedOf(pos)]) continue;
    const int other = pos == 1 ? 2 : 1;
    QWidget* hidden = child(pos);
    hidden->hide();
    QRect& r = rect_[placedOf(pos)];
    // The hidden child is parked at the right edge of the contents area.
    r.moveLeft(W);
    hidden->move(inner.x() + Edge(W), hidden->y());
    child(other)->show();
    place(other, QRect(0, 0, W, H));
    return;
  }

  // A child returning from hidden starts from an even split: 6000 twips with a separator of 60
  // gives 2970 each.
  if (child(1)->isHidden() || child(2)->isHidden()) {
    child(1)->show();
    child(2)->show();
    const qint32 outer = stacked ? height() * kTwips : width() * kTwips;
    setExtent(1, (outer - S) / 2);
    setExtent(2, (outer - S) / 2);
  }

  strip_->setCursor(stacked ? Qt::SizeVerCursor : Qt::SizeHorCursor);
  const qint32 total = stacked ? H : W;
  // Example for the second minimum: with a total of 6000, separator 60 and minimum 1500, a first
  // extent of 5000 would leave 940, so it is cut to 4440.
  qint32 e = extentOf(1);
  if (e < MinControlSize1())
    e = MinControlSize1();
  else if (total - e - S < MinControlSize2())
    e = total - S - MinControlSize2();
  if (stacked) {
    const qint32 u = place(1, QRect(0, 0, W, e));
    place(2, QRect(0, u + S, W, H - u - S));
  } else {
    const qint32 u = place(1, QRect(0, 0, e, H));
    place(2, QRect(u + S, 0, W - u - S, H));
  }
}

void Resizer::SetControl1Size(qint32 twips) {
  if (!child(1)) return;
  const qint32 outer = orientation_ == 0 ? height() * kTwips : width() * kTwips;
  setExtent(1, twips);
  if (child(2)) setExtent(2, outer - twips);
  // The second extent is only provisional; with both children shown, Layout() replaces it by the
  // space left over.
  Layout();
}

bool Resizer::KeepControl2Size(qint32 twips, qint32 minFirst) {
  const qint32 outer = orientation_ == 0 ? height() * kTwips : width() * kTwips;
  // Changes nothing unless the first child keeps more than minFirst. With 6000 outside, 2000
  // wanted, separator 60 and minFirst 1000, the first child is asked to take 3940.
  if (outer <= twips + separator_ + minFirst) return false;
  SetControl1Size(outer - twips - separator_);
  return true;
}

void Resizer::SetControl2Size(qint32 twips) {
  if (!child(2)) return;
  const qint32 outer = orientation_ == 0 ? height() * kTwips : width() * kTwips;
  setExtent(2, twips);
  if (child(1)) setExtent(1, outer - twips);
  Layout();
}

void Resizer::BeginDrag(QPoint twips) { last_ = twips; }

void Resizer::DragTo(QPoint twips) {
  // Placing a child can run its resize code; this guard ignores a drag step that arrives from
  // there.
  if (busy_) return;
  busy_ = true;
  if (haveBoth()) {
    const bool stacked = orientation_ == 0;
    qint32 d = stacked ? twips.y() - last_.y() : twips.x() - last_.x();
    const qint32 e1 = extentOf(1), e2 = extentOf(2);
    // Limits the step so that neither child falls below its minimum: extent 3000 with minimum 1500
    // turns a step of -2000 into -1500.
    if (e1 + d < MinControlSize1()) d = MinControlSize1() - e1;
    if (e2 - d < MinControlSize2()) d = e2 - MinControlSize2();
    // Both are copied before placing, because place() writes to rect_. What one child gains the
    // other loses.
    QRect r1 = rect_[placedOf(1)], r2 = rect_[placedOf(2)];
    if (stacked) {
      r1.setHeight(e1 + d);
      r2 = QRect(r2.x(), r2.y() + d, r2.width(), e2 - d);
    } else {
      r1.setWidth(e1 + d);
      r2 = QRect(r2.x() + d, r2.y(), e2 - d, r2.height());
    }
    place(1, r1);
    place(2, r2);
    last_ = twips;
  }
  busy_ = false;
}

void Resizer::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  Layout();
}

void Resizer::showEvent(QShowEvent* e) {
  QFrame::showEvent(e);
  // Catches up on children added while the frame was not visible.
  Layout();
}

}  // namespace zu
