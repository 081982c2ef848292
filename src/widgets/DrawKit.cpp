/*
 * Paints the shapes and text of the drawn controls on a QPainter and supplies their colours, fonts
 * and mouse arguments. Colours travel as BGR numbers and become a QColor only at the painter.
 * Rectangles exclude their right and bottom edges; since Qt's own outlines and lines follow other
 * rules, straight edges are built from filled rectangles and the curved shapes shrink their box by
 * a pixel. Helpers that change pen, brush, hints or clip save and restore the painter, so callers
 * keep their state.
 */
#include "widgets/DrawKit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/AppSetup.h"
#include "platform/PlatformFacts.h"

namespace zu::draw {

int Nearest(double x) {
  // The default rounding mode rounds halves to even.
  return int(std::nearbyint(x));
}

// Red sits in the lowest byte, so 0x0000FF is pure red, the reverse of the usual RGB order.
int Red(Bgr c) { return int(c & 0xFF); }
int Green(Bgr c) { return int((c >> 8) & 0xFF); }
int Blue(Bgr c) { return int((c >> 16) & 0xFF); }

Bgr Rgb(int red, int green, int blue) {
  // Without the clamp, a value such as 300 would spill into the next channel; it becomes 255, and
  // -5 becomes 0.
  auto clamp = [](int v) { return Bgr(std::clamp(v, 0, 255)); };
  return clamp(red) | (clamp(green) << 8) | (clamp(blue) << 16);
}

// The mask drops the top byte, so an all-ones value paints white.
QColor Color(Bgr c) { return platform::BgrToColor(c & 0xFFFFFF); }

Bgr ToBgr(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

Bgr Blend(Bgr a, Bgr b) {
  // Ties go to the even neighbour: 1 and 2 average to 2, and so do 2 and 3.
  auto mean = [](int x, int y) { return Nearest((x + y) / 2.0); };
  return Rgb(mean(Red(a), Red(b)), mean(Green(a), Green(b)), mean(Blue(a), Blue(b)));
}

Bgr TranslateColor(Bgr c) {
  if (!(c & 0x80000000u)) return c;
  struct Entry {
    Bgr index;
    QPalette::ColorRole role;
  };
  static const Entry kRoles[] = {
      {4, QPalette::Window},       {5, QPalette::Base},         {7, QPalette::WindowText},
      {8, QPalette::Text},         {13, QPalette::Highlight},   {14, QPalette::HighlightedText},
      {15, QPalette::Button},      {16, QPalette::Dark},        {18, QPalette::ButtonText},
      {20, QPalette::Light},       {21, QPalette::Shadow},      {22, QPalette::Midlight},
      {23, QPalette::ToolTipText}, {24, QPalette::ToolTipBase},
  };
  // Dropping the top byte leaves the table index: 0x8000000F gives 15, the button colour.
  const Bgr index = c & 0xFFFFFF;
  for (const Entry& e : kRoles)
    if (e.index == index) return ToBgr(QApplication::palette().color(e.role));
  return 0xFFFFFFFFu;
}

// The result has bottom + 1 entries, both ends included. A channel going from 0 to 10 with bottom
// 4 gives 0, 2, 5, 8, 10, because 2.5 and 7.5 both round to even.
QList<Bgr> GradientRows(Bgr from, Bgr to, int bottom, bool singleStep) {
  QList<Bgr> rows;
  if (bottom < 0) return rows;
  rows.reserve(bottom + 1);
  auto channel = [&](int a, int b, int i) {
    // A single row would otherwise divide by zero.
    if (bottom == 0) return a;
    if (singleStep) {
      // The float step can round a row differently from the double formula below, so the two modes
      // are not interchangeable.
      const float step = float(b - a) / float(bottom);
      return Nearest(double(float(a) + float(i) * step));
    }
    return Nearest(a + double(b - a) * i / bottom);
  };
  for (int i = 0; i <= bottom; ++i)
    rows.append(Rgb(channel(Red(from), Red(to), i), channel(Green(from), Green(to), i),
                    channel(Blue(from), Blue(to), i)));
  return rows;
}

void Line(QPainter& p, int x1, int y1, int x2, int y2, Bgr colour, int width) {
  const QColor qc = Color(colour);
  if (width > 1) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(qc, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The half pixel moves the line onto pixel centres. The round caps reach past both end points,
    // so the end is covered here, unlike in the thin case.
    p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    p.restore();
    return;
  }
  if (y1 == y2) {
    if (x2 > x1) p.fillRect(QRect(x1, y1, x2 - x1, 1), qc);
    // A leftward line still paints its start and omits its end: from 5 to 2 it fills pixels 3, 4
    // and 5. Equal end points paint nothing.
    if (x2 < x1) p.fillRect(QRect(x2 + 1, y1, x1 - x2, 1), qc);
    return;
  }
  if (x1 == x2) {
    if (y2 > y1) p.fillRect(QRect(x1, y1, 1, y2 - y1), qc);
    if (y2 < y1) p.fillRect(QRect(x1, y2 + 1, 1, y1 - y2), qc);
    return;
  }
  // Bresenham, stopping before the end point.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // `err` tracks the distance from the ideal line. A step may move in x, y or both, and since the
  // loop tests before painting, the end pixel stays blank.
  int err = dx + dy, x = x1, y = y1;
  while (x != x2 || y != y2) {
    p.fillRect(QRect(x, y, 1, 1), qc);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Each side leaves out its last pixel, which the next side paints as its first, so the corners
// close. The outline spans w + 1 by h + 1 pixels, one more each way than FrameRect for the same
// size.
void Outline(QPainter& p, int x, int y, int w, int h, Bgr colour) {
  Line(p, x, y, x + w, y, colour);
  Line(p, x + w, y, x + w, y + h, colour);
  Line(p, x + w, y + h, x, y + h, colour);
  Line(p, x, y + h, x, y, colour);
}

void GradientLines(QPainter& p, int left, int top, int right, const QList<Bgr>& rows) {
  for (int i = 0; i < rows.size(); ++i) Line(p, left, top + i, right, top + i, rows[i]);
}

void GradientFill(QPainter& p, int left, int top, int right, int bottom, Bgr from, Bgr to) {
  const int h = bottom - top;
  if (h <= 0 || right <= left) return;
  // 16-bit channels, interpolated down the rows and truncated.
  auto channel = [h](int a, int b, int y) { return ((a << 8) + ((b - a) << 8) * y / h) >> 8; };
  for (int y = 0; y < h; ++y)
    FillRect(p, left, top + y, right, top + y + 1,
             Rgb(channel(Red(from), Red(to), y), channel(Green(from), Green(to), y),
                 channel(Blue(from), Blue(to), y)));
}

// Empty or reversed rectangles paint nothing, so callers may pass computed edges unchecked.
void FillRect(QPainter& p, int left, int top, int right, int bottom, Bgr colour) {
  if (right > left && bottom > top)
    p.fillRect(QRect(left, top, right - left, bottom - top), Color(colour));
}

void FrameRect(QPainter& p, int left, int top, int right, int bottom, Bgr colour) {
  if (right <= left || bottom <= top) return;
  FillRect(p, left, top, right, top + 1, colour);
  FillRect(p, left, bottom - 1, right, bottom, colour);
  FillRect(p, left, top, left + 1, bottom, colour);
  FillRect(p, right - 1, top, right, bottom, colour);
}

void RoundRect(QPainter& p, int left, int top, int right, int bottom, int cornerW, int cornerH,
               Bgr pen, Bgr brush) {
  // A shape under two pixels wide or high has no room for an inside, so it is filled with the pen
  // colour.
  if (right - left < 2 || bottom - top < 2) {
    FillRect(p, left, top, right, bottom, pen);
    return;
  }
  if (cornerW <= 0 || cornerH <= 0) {
    // The fill stays one pixel inside, leaving the border to FrameRect.
    FillRect(p, left + 1, top + 1, right - 1, bottom - 1, brush);
    FrameRect(p, left, top, right, bottom, pen);
    return;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Color(pen), 0));
  p.setBrush(Color(brush));
  // Halves the corner ellipse to get radii, after capping it at the rectangle's size so that
  // opposite corners cannot overlap.
  const double rx = std::min(cornerW, right - left) / 2.0;
  const double ry = std::min(cornerH, bottom - top) / 2.0;
  // With a one-pixel pen Qt draws the outline one pixel beyond the rectangle's width and height.
  // Taking one off keeps it inside right - 1 and bottom - 1.
  p.drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), rx, ry);
  p.restore();
}

void Ellipse(QPainter& p, int left, int top, int right, int bottom, Bgr pen, Bgr brush) {
  if (right - left < 1 || bottom - top < 1) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Color(pen), 0));
  p.setBrush(Color(brush));
  // For left 0 and right 10 the box is 9 wide, and the outline ends on pixel 9.
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
  p.restore();
}

quint32 SingleLineFormat(qint32 alignment) {
  const quint32 base = kTextSingleLine | kTextVCenter;
  if (alignment == 0) return base;
  return base | (alignment == 1 ? kTextRight : kTextCenter);
}

void TextInRect(QPainter& p, const QString& text, int left, int top, int right, int bottom,
                quint32 format) {
  if (text.isEmpty() || right <= left || bottom <= top) return;
  const QRect r(left, top, right - left, bottom - top);
  // Centring wins when both the centre and the right bit are set.
  int flags = (format & kTextCenter)  ? Qt::AlignHCenter
              : (format & kTextRight) ? Qt::AlignRight
                                      : Qt::AlignLeft;
  if (format & kTextSingleLine) {
    // Centred or right-aligned text that is too wide would lose its beginning to the clip, so it
    // is aligned left.
    if (p.fontMetrics().horizontalAdvance(text) > r.width())
      flags = (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    flags |= Qt::TextSingleLine;
    flags |= (format & kTextVCenter)  ? Qt::AlignVCenter
             : (format & kTextBottom) ? Qt::AlignBottom
                                      : Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
    if (format & kTextWordBreak) flags |= Qt::TextWordWrap;
  }
  p.save();
  // Intersecting keeps a clip the caller has already set in force.
  p.setClipRect(r, Qt::IntersectClip);
  p.drawText(r, flags, text);
  p.restore();
}

QFont PixelFont(const QFont& f) {
  QFont px(f);
  // 9 points become 12 pixels. A font sized in pixels reports no positive point size and is
  // returned as it is.
  if (f.pointSizeF() > 0) px.setPixelSize(std::max(1, Nearest(f.pointSizeF() * 96.0 / 72.0)));
  return px;
}

void SetPoints(QFont& f, double points) {
  if (points > 0) f.setPointSizeF(points);
}

// The font is taken by value, so the trial sizes never touch the caller's copy.
double FitPoints(QFont f, const QString& text, int width, int height, double minPoints,
                 bool asDrawn) {
  double points = f.pointSizeF();
  if (points <= 0 || text.isEmpty()) return points;
  auto fits = [&] {
    const QFontMetrics m(asDrawn ? PixelFont(f) : f);
    return m.horizontalAdvance(text) <= width && (height <= 0 || m.height() <= height);
  };
  while (points > minPoints && !fits()) {
    // The max stops the last step from passing the minimum: from 10.5 with a minimum of 9 the
    // sizes tried are 10.5, 9.5 and 9.
    points = std::max(minPoints, points - 1);
    f.setPointSizeF(points);
  }
  return points;
}

void FitLabelFont(QLabel* label, double minPoints) {
  if (!label) return;
  // Starting from the parent's font instead of the label's own lets the text grow back when a
  // later call finds more room.
  QFont f = label->parentWidget() ? label->parentWidget()->font() : QApplication::font(label);
  const QMargins m = label->contentsMargins();
  SetPoints(
      f, FitPoints(f, label->text(), label->width() - m.left() - m.right(), 0, minPoints, false));
  label->setFont(f);
}

// Only these attributes are carried over, so others in `to`, such as underline, survive. A pixel
// size is converted to points: 16 pixels give 12.
void CopyFont(const QFont& from, QFont& to) {
  to.setBold(from.bold());
  to.setItalic(from.italic());
  to.setFamily(from.family());
  if (from.pointSizeF() > 0)
    to.setPointSizeF(from.pointSizeF());
  else if (from.pixelSize() > 0)
    to.setPointSizeF(from.pixelSize() * 72.0 / 96.0);
}

MouseArgs MouseArgsOf(const QMouseEvent* e, bool move) {
  MouseArgs a;
  // On a release, buttons() no longer holds the button let go, so the changed one comes from
  // button(). A move has no changed button and needs the held set.
  const Qt::MouseButtons b = move ? e->buttons() : Qt::MouseButtons(e->button());
  if (b & Qt::LeftButton) a.Button |= 1;
  if (b & Qt::RightButton) a.Button |= 2;
  if (b & Qt::MiddleButton) a.Button |= 4;
  const Qt::KeyboardModifiers m = e->modifiers();
  if (m & Qt::ShiftModifier) a.Shift |= 1;
  if (m & Qt::ControlModifier) a.Shift |= 2;
  if (m & Qt::AltModifier) a.Shift |= 4;
  a.X = float(e->position().x() * platform::kTwipsPerPixel);
  a.Y = float(e->position().y() * platform::kTwipsPerPixel);
  return a;
}

// A null widget or one without a parent falls back to the application's window colour.
Bgr ContainerBackColor(const QWidget* self) {
  const QWidget* parent = self ? self->parentWidget() : nullptr;
  if (parent) return ToBgr(parent->palette().color(parent->backgroundRole()));
  return ToBgr(QApplication::palette().color(QPalette::Window));
}

QFont ContainerFont(const QWidget* self) {
  const QWidget* parent = self ? self->parentWidget() : nullptr;
  return parent ? parent->font() : QApplication::font();
}

}  // namespace zu::draw
