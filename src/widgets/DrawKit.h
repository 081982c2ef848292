#pragma once
// The drawing kit of the drawn controls: BGR colours (&HBBGGRR), half-even
// rounding, gradient rows, and rectangle, ellipse, line and text calls with
// the pixel rules of the Windows graphics calls the controls were laid out
// for (right and bottom edges excluded, a line's end point not drawn).

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QLabel;

class QMouseEvent;
class QPainter;
class QWidget;

namespace zu::draw {

using Bgr = quint32;

// The integer nearest to x, halves to the even neighbour.
int Nearest(double x);

int Red(Bgr c);
int Green(Bgr c);
int Blue(Bgr c);
Bgr Rgb(int red, int green, int blue);
// The low three bytes as an opaque colour.
QColor Color(Bgr c);
Bgr ToBgr(const QColor& c);
// Channel by channel the mean of the two, rounded.
Bgr Blend(Bgr a, Bgr b);
// A system colour (top bit set) through the application palette; a plain
// value as it is; -1 (which paints white) for a system colour that has no
// counterpart.
Bgr TranslateColor(Bgr c);

// Colours of a vertical gradient's rows 0..bottom: row i gets, channel by
// channel, from + (to − from) × i / bottom, rounded. With singleStep the step
// (to − from) / bottom is taken in single precision first. A bottom of 0
// gives the one row `from`; a negative bottom gives none.
QList<Bgr> GradientRows(Bgr from, Bgr to, int bottom, bool singleStep = false);

// A line from `from` towards `to`, the end point not drawn; wider pens have
// round ends.
void Line(QPainter& p, int x1, int y1, int x2, int y2, Bgr colour, int width = 1);
// Lines through (x, y), (x + w, y), (x + w, y + h), (x, y + h) and back.
void Outline(QPainter& p, int x, int y, int w, int h, Bgr colour);
// For i = 0 .. bottom a line from (left, top + i) to (right, top + i) in
// the colour of row i.
void GradientLines(QPainter& p, int left, int top, int right, const QList<Bgr>& rows);
// A two-vertex vertical gradient fill of left..right − 1, top..bottom − 1:
// `from` on the top row, reaching `to` at the bottom edge.
void GradientFill(QPainter& p, int left, int top, int right, int bottom, Bgr from, Bgr to);
// Pixels left..right − 1, top..bottom − 1.
void FillRect(QPainter& p, int left, int top, int right, int bottom, Bgr colour);
// A one-pixel frame along the inside edges of the rectangle.
void FrameRect(QPainter& p, int left, int top, int right, int bottom, Bgr colour);
// Outline and fill inside left..right − 1, top..bottom − 1; corners rounded
// by an ellipse of cornerW × cornerH (0: square).
void RoundRect(QPainter& p, int left, int top, int right, int bottom, int cornerW, int cornerH,
               Bgr pen, Bgr brush);
void Ellipse(QPainter& p, int left, int top, int right, int bottom, Bgr pen, Bgr brush);

// Text formats of the text-drawing call.
enum TextFormat : quint32 {
  kTextLeft = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,
  kTextBottom = 0x8,
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,
};
// &H24 left, &H26 right, &H25 otherwise.
quint32 SingleLineFormat(qint32 alignment);
// Draws the text transparently in the rectangle (right and bottom
// excluded), clipped to it, in the painter's font and pen. A single line
// wider than the rectangle starts at its left edge and is cut at the right.
void TextInRect(QPainter& p, const QString& text, int left, int top, int right, int bottom,
                quint32 format);
// The font drawn with: its point size at 96 pixels per inch, so the drawing
// does not depend on the screen.
QFont PixelFont(const QFont& f);
// What the controls take of a given font: name, size, bold and italic.
void CopyFont(const QFont& from, QFont& to);
void SetPoints(QFont& f, double points);
// The point size, whole points below f's down to `minPoints`, at which the
// text fits one line `width` pixels wide (and `height` high unless 0), as
// drawn with PixelFont(f) or, without `asDrawn`, with f itself; f's own size
// when it fits or has none, `minPoints` when nothing larger fits.
double FitPoints(QFont f, const QString& text, int width, int height, double minPoints,
                 bool asDrawn = true);
// Gives the label its parent's font, made smaller (down to `minPoints`)
// until its text fits the label's width.
void FitLabelFont(QLabel* label, double minPoints);

// Mouse arguments as the controls report them: button mask (1 left, 2 right,
// 4 middle; the changed button on press and release, all held on a move),
// shift mask (1 shift, 2 control, 4 alt) and the position in twips.
struct MouseArgs {
  qint16 Button = 0;
  qint16 Shift = 0;
  float X = 0;
  float Y = 0;
};
MouseArgs MouseArgsOf(const QMouseEvent* e, bool move);

// The background of a control's container, for the defaults that take it.
Bgr ContainerBackColor(const QWidget* self);
QFont ContainerFont(const QWidget* self);

}  // namespace zu::draw
