/*
 * Paints a caption label straight from its property fields and turns a left press and release into
 * Click. The colour, caption and lock setters ignore an equal value, store a new one and go
 * through changed(), which announces it and may ask for a repaint. Loading writes the fields
 * directly, so it announces nothing.
 */
#include "widgets/JBLabel.h"

#include <QMouseEvent>
#include <QPainter>

namespace zu {
namespace {
constexpr double kJBMinPoints = 7;
}

JBLabel::JBLabel(QWidget* parent) : DrawnControl(parent) {
  resize(draw::Nearest(1125.0 / 15), draw::Nearest(420.0 / 15));
}

void JBLabel::Refresh() { update(); }

// With AutoRedraw off the new value is still stored and announced, but shows only at the next
// paint request, such as one from Refresh().
void JBLabel::changed(const char* name) {
  notify(name);
  if (autoRedraw_) Refresh();
}

void JBLabel::SetBackColor(Bgr v) {
  if (v == backColor_) return;
  backColor_ = v;
  changed("BackColor");
}
void JBLabel::SetLockkb(bool v) {
  if (v == lockkb_) return;
  lockkb_ = v;
  changed("LockKB");
}
// Turning this on does not repaint by itself, so changes made while it was off wait for the next
// paint request.
void JBLabel::SetAutoRedraw(bool v) {
  autoRedraw_ = v;
  notify("AutoRedraw");
}
void JBLabel::SetFillColor(Bgr v) {
  if (v == fillColor_) return;
  fillColor_ = v;
  changed("FillColor");
}
void JBLabel::SetForeColor(Bgr v) {
  if (v == foreColor_) return;
  foreColor_ = v;
  changed("ForeColor");
}
void JBLabel::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  changed("Caption");
}

void JBLabel::Paint(QPainter& p) const {
  const Bgr back = draw::TranslateColor(backColor_);
  const int W = width(), H = height();
  draw::FillRect(p, 0, 0, W, H, back);
  if (fillColor_ != backColor_) {
    draw::GradientFill(p, 0, 0, W, H, draw::TranslateColor(fillColor_), back);
    draw::FrameRect(p, 0, 0, W, H, back);
  }
  // A caption wider than the label gets smaller, then is cut.
  QFont f = font();
  draw::SetPoints(f, draw::FitPoints(f, caption_, W, 0, kJBMinPoints, false));
  p.setFont(f);
  p.setPen(draw::Color(draw::TranslateColor(foreColor_)));
  draw::TextInRect(p, caption_, 0, 0, W, H, draw::SingleLineFormat(2));
  if (lockkb_) {
    constexpr Bgr kLock = 0xC0C0C0;
    draw::Line(p, 4, 2, 5, 2, kLock);
    draw::Line(p, 3, 3, 3, 8, kLock);
    draw::Line(p, 6, 3, 6, 8, kLock);
    for (int y = 5; y <= 8; ++y) draw::Line(p, 2, y, 8, y, kLock);
  }
}

void JBLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p);
}

void JBLabel::mousePressEvent(QMouseEvent* e) {
  // A press of another button clears the flag, so pressing right while left is held cancels the
  // click.
  pressed_ = e->button() == Qt::LeftButton;
  DrawnControl::mousePressEvent(e);
}

void JBLabel::mouseReleaseEvent(QMouseEvent* e) {
  DrawnControl::mouseReleaseEvent(e);
  // The position test drops a click whose release lies outside the label. MouseUp has already gone
  // out, and pressed_ is cleared before Click runs its handlers.
  const bool click =
      pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (click) emit Click();
}

// The defaults must match those in ReadProperties, because a value left out here comes back as the
// reader's default.
void JBLabel::WriteProperties(PropertyBag& bag) const {
  bag.Write(QStringLiteral("BackColor"), backColor_, Bgr(0x8000000F));
  bag.Write(QStringLiteral("AutoRedraw"), autoRedraw_, true);
  bag.Write(QStringLiteral("FillColor"), fillColor_, Bgr(0));
  bag.Write(QStringLiteral("ForeColor"), foreColor_, Bgr(0x80000012));
  bag.Write(QStringLiteral("Caption"), caption_, QString());
  bag.Write(QStringLiteral("LockKB"), lockkb_, false);
}

void JBLabel::ReadProperties(const PropertyBag& bag) {
  backColor_ = bag.ReadColor(QStringLiteral("BackColor"), Bgr(0x8000000F));
  autoRedraw_ = bag.ReadFlag(QStringLiteral("AutoRedraw"), true);
  fillColor_ = bag.ReadColor(QStringLiteral("FillColor"), 0);
  foreColor_ = bag.ReadColor(QStringLiteral("ForeColor"), Bgr(0x80000012));
  caption_ = bag.ReadText(QStringLiteral("Caption"), QString());
  lockkb_ = bag.ReadFlag(QStringLiteral("LockKB"), false);
  // Repaints even when the AutoRedraw value just read is false.
  Refresh();
}

}  // namespace zu
