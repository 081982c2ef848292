/*
 * Implements a header label that redraws its kept image as soon as something changes. The setters
 * here store the value and go through changed(), which notifies and then calls Repaint;
 * resizeEvent calls Repaint too, and paintEvent copies the image. Color1 to Color3 play no part in
 * the label's own drawing: they are held for CopyTo, which hands them to a cell.
 */
#include "widgets/ykLabel.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ykKBLable.h"

namespace zu {
namespace {

constexpr double kMinPoints = 7;

// Alignment 3 has no single-line flag, so Repaint lets it wrap instead of shrinking it. Values
// outside 0 to 3 count as centred: 7 gives the same format as 2.
quint32 formatOf(qint32 alignment) {
  if (alignment == 3) return draw::kTextWordBreak | draw::kTextCenter;
  return draw::SingleLineFormat(alignment == 0 || alignment == 1 ? alignment : 2);
}

}  // namespace

ykLabel::ykLabel(QWidget* parent, const QString& name) : DrawnControl(parent) {
  setObjectName(name);
  caption_ = name;
  font_ = draw::ContainerFont(this);
  textFormat_ = formatOf(alignment_);
  resize(draw::Nearest(2460.0 / 15), draw::Nearest(1440.0 / 15));
  // Qt delays the resize event of a hidden widget until it is shown, so the first image, 164 by 96
  // pixels, is drawn here.
  Repaint();
}

// The caller stores the new value first, because Repaint reads the fields.
void ykLabel::changed(const char* name) {
  notify(name);
  Repaint();
}

void ykLabel::SetColor1(Bgr v) {
  color1_ = v;
  changed("Color1");
}
void ykLabel::SetColor2(Bgr v) {
  color2_ = v;
  changed("Color2");
}
void ykLabel::SetColor3(Bgr v) {
  color3_ = v;
  changed("Color3");
}
void ykLabel::SetColorTo(Bgr v) {
  colorTo_ = v;
  changed("ColorTo");
}
void ykLabel::SetColorFrom(Bgr v) {
  colorFrom_ = v;
  changed("ColorFrom");
}
void ykLabel::SetAlignment(qint32 v) {
  alignment_ = v;
  textFormat_ = formatOf(v);
  changed("Alignment");
}
void ykLabel::SetCaption(const QString& v) {
  caption_ = v;
  changed("Caption");
}
void ykLabel::SetFont(const QFont& f) {
  draw::CopyFont(f, font_);
  changed("Font");
}

// The cell's colour setters do not paint, so the caller still has to call Refresh or ReWrite on
// it.
void ykLabel::CopyTo(ykKBLable* nCtl) const {
  if (!nCtl) return;
  nCtl->SetColorFrom(colorFrom_);
  nCtl->SetColorTo(colorTo_);
  nCtl->SetColor1(color1_);
  nCtl->SetColor2(color2_);
  nCtl->SetColor3(color3_);
}

void ykLabel::Repaint() {
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) {
    image_ = QImage();
    update();
    return;
  }
  const int right = w - 1, bottom = h - 1;
  image_ = QImage(w, h, QImage::Format_RGB32);
  image_.fill(Qt::white);
  QPainter p(&image_);
  if (colorTo_ == colorFrom_) {
    draw::FillRect(p, 0, 0, w, h, colorTo_);
  } else {
    // A label one pixel high has no rows to grade: it takes the top colour.
    draw::GradientLines(p, 0, 0, right, draw::GradientRows(colorFrom_, colorTo_, bottom));
    // Drawn after the rows, so the frame lies on top of them at the edges.
    draw::FrameRect(p, 0, 0, w, h, colorFrom_);
  }
  // The white frame lies one pixel inside the edge: at 164 by 96 its lines are at x 1 and 162 and
  // y 1 and 94.
  draw::Line(p, 1, 1, right - 1, 1, 0xFFFFFF);
  draw::Line(p, 1, bottom - 1, right - 1, bottom - 1, 0xFFFFFF);
  draw::Line(p, 1, 1, 1, bottom - 1, 0xFFFFFF);
  draw::Line(p, right - 1, 1, right - 1, bottom - 1, 0xFFFFFF);
  // 11 points, smaller for a caption wider than the label, then cut.
  draw::SetPoints(font_, 11);
  // font_ keeps the size of the last fit, so the reset to 11 lets the text grow again in a wider
  // label. The 12 pixels taken off are the 6 left free on either side.
  if (textFormat_ & draw::kTextSingleLine)
    draw::SetPoints(font_, draw::FitPoints(font_, caption_, w - 12, 0, kMinPoints));
  p.setFont(draw::PixelFont(font_));
  // Colours are in blue, green, red order, so this is blue.
  p.setPen(draw::Color(0xFF0000));
  draw::TextInRect(p, caption_, 6, 2, w - 6, h, textFormat_);
  p.end();
  update();
}

void ykLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void ykLabel::resizeEvent(QResizeEvent*) { Repaint(); }

void ykLabel::mouseMoveEvent(QMouseEvent* e) {
  setCursor(Qt::PointingHandCursor);
  DrawnControl::mouseMoveEvent(e);
}

// Keep these defaults equal to those in ReadProperties.
void ykLabel::WriteProperties(PropertyBag& bag) const {
  bag.Write(QStringLiteral("Caption"), caption_, objectName());
  bag.Write(QStringLiteral("ColorFrom"), colorFrom_, Bgr(0x9E9EFF));
  bag.Write(QStringLiteral("ColorTo"), colorTo_, Bgr(0xF0F0FF));
  bag.Write(QStringLiteral("Alignment"), alignment_, qint32(2));
  bag.Write(QStringLiteral("Color1"), color1_, Bgr(0x646464));
  bag.Write(QStringLiteral("Color2"), color2_, Bgr(0));
  bag.Write(QStringLiteral("Color3"), color3_, Bgr(0xFFFFFF));
  bag.Write(QStringLiteral("Font"), font_, draw::ContainerFont(this));
}

// Fills the fields without the setters, so there are no notifications and a single Repaint at the
// end, after the format has been derived from the alignment.
void ykLabel::ReadProperties(const PropertyBag& bag) {
  caption_ = bag.ReadText(QStringLiteral("Caption"), objectName());
  colorFrom_ = bag.ReadColor(QStringLiteral("ColorFrom"), 0x9E9EFF);
  colorTo_ = bag.ReadColor(QStringLiteral("ColorTo"), 0xF0F0FF);
  alignment_ = bag.ReadInt(QStringLiteral("Alignment"), qint32(2));
  textFormat_ = formatOf(alignment_);
  color1_ = bag.ReadColor(QStringLiteral("Color1"), 0x646464);
  color2_ = bag.ReadColor(QStringLiteral("Color2"), 0);
  color3_ = bag.ReadColor(QStringLiteral("Color3"), 0xFFFFFF);
  draw::CopyFont(bag.Read(QStringLiteral("Font"), draw::ContainerFont(this)).value<QFont>(), font_);
  Repaint();
}

}  // namespace zu
