// The header label and the classic grid's cell label: backgrounds, frames,
// padlock, text formats and what reaches the host.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include "widgets/DrawKit.h"
#include "widgets/JBLabel.h"
#include "widgets/ykKBLable.h"
#include "widgets/ykLabel.h"

namespace zu {
namespace {

using draw::Bgr;

// Bgr keeps red in the low byte, so a literal such as 0x0080FF reads as blue 00, green 80, red FF.
// Converting each sampled pixel here lets the tests compare against the same literals they pass to
// the setters.
Bgr at(const QImage& img, int x, int y) { return draw::ToBgr(img.pixelColor(x, y)); }

// The layers are checked from outside in on a 40 by 20 label: the outer frame in the start colour
// on rows 0 and 19, the white inner frame on rows 1 and 18, and the graded rows 2 to 17 between
// them. Column 37 is the last one inside the inner frame, so the fill has to reach that far.
TEST(ykLabelTest, GradientRowsInsideTwoFrames) {
  ykLabel label(nullptr, QString());
  label.resize(40, 20);
  label.SetColorFrom(0x9E9EFF);
  label.SetColorTo(0x20F020);
  const QImage& img = label.Image();
  const QList<Bgr> rows = draw::GradientRows(0x9E9EFF, 0x20F020, 19);
  ASSERT_EQ(rows.first(), 0x9E9EFFu);
  ASSERT_EQ(rows.last(), 0x20F020u);
  for (int y = 2; y <= 17; ++y) EXPECT_EQ(at(img, 37, y), rows[y]) << y;
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(at(img, x, 0), 0x9E9EFFu) << x;
    EXPECT_EQ(at(img, x, 19), 0x9E9EFFu) << x;
  }
  EXPECT_EQ(at(img, 0, 10), 0x9E9EFFu);
  EXPECT_EQ(at(img, 39, 10), 0x9E9EFFu);
  EXPECT_EQ(at(img, 20, 1), 0xFFFFFFu);  // inner frame
  EXPECT_EQ(at(img, 1, 10), 0xFFFFFFu);
  EXPECT_EQ(at(img, 38, 10), 0xFFFFFFu);
  EXPECT_EQ(at(img, 20, 18), 0xFFFFFFu);
}

TEST(ykLabelTest, FlatWhenBothColoursAgree) {
  ykLabel label(nullptr, QString());
  label.resize(30, 12);
  label.SetColorFrom(0x336699);
  label.SetColorTo(0x336699);
  EXPECT_EQ(at(label.Image(), 0, 0), 0x336699u);
  EXPECT_EQ(at(label.Image(), 29, 11), 0x336699u);
  // Equal colours flatten the fill but leave the white inner frame in place.
  EXPECT_EQ(at(label.Image(), 1, 5), 0xFFFFFFu);
  // One pixel high and graded: no rows to divide by, no fault.
  label.resize(30, 1);
  label.SetColorTo(0xFFFFFF);
  EXPECT_EQ(label.Image().height(), 1);
  // With a single row the outer frame's colour is what remains, even though the end colour now
  // differs.
  EXPECT_EQ(at(label.Image(), 0, 0), 0x336699u);
}

TEST(ykLabelTest, FormatFontAndColoursCopied) {
  ykLabel label(nullptr, QStringLiteral("TSLabel"));
  EXPECT_EQ(label.Caption(), QStringLiteral("TSLabel"));
  // Alignments 0 to 3 each have a format of their own. Values outside that range, here 7 and -1,
  // get the same format as 2.
  const struct {
    qint32 alignment;
    quint32 format;
  } cases[] = {{0, 0x24}, {1, 0x26}, {2, 0x25}, {3, 0x11}, {7, 0x25}, {-1, 0x25}};
  for (const auto& c : cases) {
    label.SetAlignment(c.alignment);
    EXPECT_EQ(label.TextFormat(), c.format) << c.alignment;
  }
  QFont big(QStringLiteral("宋体"));
  big.setPointSize(20);
  big.setBold(true);
  label.SetFont(big);
  // The size is not taken over as given: 20 points come back as 11, while bold survives.
  EXPECT_EQ(label.Font().pointSize(), 11);
  EXPECT_TRUE(label.Font().bold());

  // Five different values, so that two colours swapped in CopyTo would show up.
  label.SetColor1(1);
  label.SetColor2(2);
  label.SetColor3(3);
  label.SetColorFrom(4);
  label.SetColorTo(5);
  ykKBLable cell;
  label.CopyTo(&cell);
  EXPECT_EQ(cell.Color1(), 1u);
  EXPECT_EQ(cell.Color2(), 2u);
  EXPECT_EQ(cell.Color3(), 3u);
  EXPECT_EQ(cell.ColorFrom(), 4u);
  EXPECT_EQ(cell.ColorTo(), 5u);
}

TEST(ykLabelTest, MouseInTwipsWithTheHandCursor) {
  ykLabel label(nullptr, QString());
  QSignalSpy down(&label, &ykLabel::MouseDown);
  QSignalSpy move(&label, &ykLabel::MouseMove);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), QPointF(10, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(&label, &press);
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down[0][0].value<qint16>(), 1);
  EXPECT_EQ(down[0][1].value<qint16>(), 1);
  // Positions reach the host in twips, 15 to the pixel: 10 pixels give 150 and 5 give 75.
  EXPECT_FLOAT_EQ(down[0][2].toFloat(), 150);
  EXPECT_FLOAT_EQ(down[0][3].toFloat(), 75);
  // This move has no button down. Qt discards such moves for a widget without mouse tracking, so
  // the signal arrives only if the label has switched tracking on.
  QMouseEvent over(QEvent::MouseMove, QPointF(3, 4), QPointF(3, 4), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&label, &over);
  ASSERT_EQ(move.count(), 1);
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

// Calls Paint directly, without showing the widget. The black ground makes a pixel that Paint
// leaves out differ from the light colours expected by the callers.
QImage render(JBLabel& label) {
  QImage img(label.size(), QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  label.Paint(p);
  return img;
}

TEST(JBLabelTest, GradientFrameAndPadlock) {
  JBLabel label;
  label.resize(40, 20);
  // The fill colour starts the gradient at the top; the back colour ends it and also draws the
  // frame.
  label.SetFillColor(0xFFFFFF);
  label.SetBackColor(0x0080FF);
  QImage img = render(label);
  EXPECT_EQ(at(img, 0, 0), 0x0080FFu);  // frame
  EXPECT_EQ(at(img, 39, 19), 0x0080FFu);
  EXPECT_EQ(at(img, 20, 1), draw::Rgb(0xFF, 0xF8, 0xF2));  // 1/20 of the way from white
  // Steps are fractions of the full height, with the remainder cut off. At row 18 of 20, green is
  // 255 - 127 * 18 / 20 = 140.7, giving 8C, and blue is 255 - 255 * 18 / 20 = 25.5, giving 19.
  EXPECT_EQ(at(img, 20, 18), draw::Rgb(0xFF, 0x8C, 0x19));
  EXPECT_NE(at(img, 4, 2), 0xC0C0C0u);  // no padlock yet
  label.SetLockkb(true);
  img = render(label);
  // Points on the padlock's outline mixed with neighbours that must stay free of its grey, so a
  // shifted or filled-in shape fails too.
  const struct {
    int x, y;
    bool lock;
  } pixels[] = {{4, 2, true}, {5, 2, false}, {3, 3, true},  {3, 8, true}, {6, 7, true},
                {2, 5, true}, {7, 8, true},  {8, 8, false}, {2, 9, false}};
  for (const auto& px : pixels)
    EXPECT_EQ(at(img, px.x, px.y) == 0xC0C0C0u, px.lock) << px.x << "," << px.y;
  // Equal colours: one flat field without a frame.
  label.SetFillColor(0x0080FF);
  img = render(label);
  EXPECT_EQ(at(img, 20, 1), 0x0080FFu);
}

// Columns holding text ink (dark pixels) of a white label.
QPair<int, int> inkColumns(const QImage& img) {
  // Both stay -1 when the image has no ink, which callers must rule out before comparing columns.
  int first = -1, last = -1;
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        // Leaves only the row loop: one dark pixel is enough to count the column, and the scan
        // goes on to the next.
        break;
      }
  return {first, last};
}

TEST(JBLabelTest, LongCaptionShrinksThenStartsAtTheLeft) {
  JBLabel label;
  label.resize(49, 17);  // a classic cell
  QFont f(QStringLiteral("宋体"));
  f.setPointSize(12);
  label.setFont(f);
  // Fill and back are both white, so no gradient or frame can be mistaken for text by inkColumns.
  label.SetFillColor(0xFFFFFF);
  label.SetBackColor(0xFFFFFF);
  label.SetForeColor(0);
  const QString text = QStringLiteral("2025级1班");
  // The test means something only if the caption is too wide at 12 points, and that depends on the
  // font actually installed.
  ASSERT_GT(QFontMetrics(f).horizontalAdvance(text), 49);
  // Smaller than the label's font, never below 7 points.
  const double points = draw::FitPoints(f, text, 49, 0, 7, false);
  EXPECT_LT(points, 12);
  EXPECT_GE(points, 7);
  label.SetCaption(text);
  const auto [first, last] = inkColumns(render(label));
  // A blank label would give -1 and slip through the check for a start at column 0 or 1.
  ASSERT_GE(first, 0);
  // The beginning shows: the text is cut at the right, not on both sides.
  QFont small = f;
  small.setPointSizeF(points);
  // Even at the 7 point floor the caption may be wider than the cell, depending on the font. If it
  // is, it must start at the left edge; if it fits, it is centred with a margin on both sides.
  if (QFontMetrics(small).horizontalAdvance(text) > 49) {
    EXPECT_LE(first, 1);
  } else {
    EXPECT_GT(first, 0);
    EXPECT_LT(last, 48);
  }
}

TEST(DrawKitText, WideSingleLineIsCutAtTheRight) {
  QFont f(QStringLiteral("宋体"));
  f.setPixelSize(14);
  // The lambda shares its name with the namespace, but a name before :: is looked up only among
  // namespaces and types, so draw::TextInRect still resolves.
  auto draw = [&](quint32 format) {
    QImage img(30, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::black);
    draw::TextInRect(p, QStringLiteral("2025级1班"), 0, 0, 30, 16, format);
    return img;
  };
  // Whole images are compared: a line too wide for its box must come out pixel for pixel the same
  // under alignment 2 as under alignment 0.
  EXPECT_EQ(draw(draw::SingleLineFormat(2)), draw(draw::SingleLineFormat(0)));
  // What fits stays centred.
  QImage narrow(60, 16, QImage::Format_RGB32);
  narrow.fill(Qt::white);
  QPainter p(&narrow);
  p.setFont(f);
  p.setPen(Qt::black);
  draw::TextInRect(p, QStringLiteral("1"), 0, 0, 60, 16, draw::SingleLineFormat(2));
  EXPECT_GT(inkColumns(narrow).first, 20);
}

TEST(DrawKitText, FitPointsTable) {
  QFont f(QStringLiteral("宋体"));
  f.setPointSize(11);
  // Measured with the pixel version of the font, so the first case is an exact fit and must keep
  // all 11 points.
  const int wide = QFontMetrics(draw::PixelFont(f)).horizontalAdvance(QStringLiteral("早自习"));
  // The last case shows that the floor wins over the fit: at a width of 2 the answer is still 7,
  // although the text does not fit.
  struct Case {
    const char* what;
    int width;
    double expected;  // < 0: between 7 and 11
  } cases[] = {{"fits", wide, 11}, {"too narrow", wide - 4, -1}, {"nothing fits", 2, 7}};
  for (const Case& c : cases) {
    const double got = draw::FitPoints(f, QStringLiteral("早自习"), c.width, 0, 7);
    if (c.expected > 0) {
      EXPECT_EQ(got, c.expected) << c.what;
    } else {
      EXPECT_LT(got, 11) << c.what;
      EXPECT_GE(got, 7) << c.what;
    }
  }
  // Empty text needs no room, so it keeps the full size even at width 0.
  EXPECT_EQ(draw::FitPoints(f, QString(), 0, 0, 7), 11);
}

TEST(JBLabelTest, UnchangedValuesAreNoChange) {
  JBLabel label;
  QSignalSpy changed(&label, &JBLabel::PropertyChanged);
  // These five values are the ones a new label already holds, so the test pins the defaults as
  // well as the silence.
  label.SetCaption(QString());
  label.SetLockkb(false);
  label.SetBackColor(0x8000000F);
  label.SetFillColor(0);
  label.SetForeColor(0x80000012);
  EXPECT_EQ(changed.count(), 0);
  label.SetCaption(QStringLiteral("语文"));
  label.SetAutoRedraw(true);  // always a change
  EXPECT_EQ(changed.count(), 2);
  // The defaults grade from black to the button face.
  label.resize(30, 20);
  const QImage img = render(label);
  // A bound instead of an exact value, because the button face colour can vary. One twentieth of
  // the way from black adds at most 12 to red, well under 0x20.
  EXPECT_LT(draw::Red(at(img, 15, 1)), 0x20);  // near black at the top
  EXPECT_EQ(at(img, 0, 10), draw::TranslateColor(0x8000000F));
}

TEST(JBLabelTest, ClickAfterALeftPressAndRelease) {
  JBLabel label;
  label.resize(40, 20);
  QSignalSpy clicks(&label, &JBLabel::Click);
  QSignalSpy ups(&label, &JBLabel::MouseUp);
  auto send = [&](QEvent::Type type, Qt::MouseButton button, QPointF at) {
    // The held buttons are given as Qt reports them: the pressed one during a press, none after
    // its release.
    QMouseEvent e(type, at, at, button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
  send(QEvent::MouseButtonRelease, Qt::LeftButton, {6, 5});
  send(QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
  send(QEvent::MouseButtonRelease, Qt::RightButton, {5, 5});
  // The right button's pair raises MouseUp but no Click.
  EXPECT_EQ(clicks.count(), 1);
  ASSERT_EQ(ups.count(), 2);
  EXPECT_EQ(ups[1][0].value<qint16>(), 2);
  EXPECT_FLOAT_EQ(ups[0][2].toFloat(), 90);
}

}  // namespace
}  // namespace zu
