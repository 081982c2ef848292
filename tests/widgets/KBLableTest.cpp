// The themed caption box: styles, themes, the help bubble's design and what
// its design keeps.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "widgets/DrawKit.h"
#include "widgets/KBLable.h"

namespace zu {
namespace {

using draw::Bgr;

// Red is in the low byte of the result, so 0x0000FF in the expectations below is red.
Bgr at(const KBLable& box, int x, int y) { return draw::ToBgr(box.Image().pixelColor(x, y)); }

// The help bubble's box as it is designed.
PropertyBag bubbleDesign() {
  PropertyBag bag;
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(8.25);
  bag.Set(QStringLiteral("FrameColor"), Bgr(0xC0C0FF));
  bag.Set(QStringLiteral("BackColorOLD"), Bgr(0x80FFFF));
  bag.Set(QStringLiteral("FillColor"), Bgr(0x808080));
  bag.Set(QStringLiteral("Style"), 4);
  bag.Set(QStringLiteral("RoundedCornerTxtBox"), true);
  bag.Set(QStringLiteral("Caption"), QString());
  bag.Set(QStringLiteral("ForeColor"), Bgr(0xFFFFFF));
  bag.Set(QStringLiteral("Font"), font);
  bag.Set(QStringLiteral("ThemeColor"), 5);
  bag.Set(QStringLiteral("ColorFrom"), Bgr(0));
  // The key ends in a capital R, the same spelling that the box writes when it saves its design.
  bag.Set(QStringLiteral("BackColoR"), Bgr(0xFFFFFF));
  return bag;
}

TEST(KBLableTest, HelpBubbleBodyStripAndGrip) {
  KBLable box(nullptr, QStringLiteral("KBLable1"));
  box.resize(361, 249);
  // One call loads the whole design; the pixels below are read without asking for a repaint.
  box.ReadProperties(bubbleDesign());
  EXPECT_EQ(box.Caption(), QString());
  EXPECT_EQ(at(box, 180, 120), 0x808080u);  // white blended with black
  // The sides, the bottom, the top and the line under the strip are black, although the design's
  // FrameColor is 0xC0C0FF.
  for (const QPoint pt :
       {QPoint(0, 120), QPoint(360, 120), QPoint(180, 248), QPoint(10, 0), QPoint(10, 6)})
    EXPECT_EQ(at(box, pt.x(), pt.y()), 0u) << pt.x() << "," << pt.y();
  // Each row darkens by 42.5: row 1 is 212.5, which rounds to the even 212, and row 3 is 127.5,
  // which rounds to 128 or 0x80.
  EXPECT_EQ(at(box, 10, 1), draw::Rgb(212, 212, 212));  // 212.5: white to black in six rows
  EXPECT_EQ(at(box, 10, 3), 0x808080u);
  // Nine dots from x = 164, each a black 2 × 2 square with a white shadow.
  for (int i = 0; i <= 8; ++i) {
    // Dots stand four pixels apart, from 164 to 196, which centres the grip in a box 361 wide. The
    // shadow is shifted by one pixel right and down, and the black square is drawn over it: the
    // shared pixel (x + 1, 3) is black.
    const int x = 164 + 4 * i;
    EXPECT_EQ(at(box, x, 2), 0u) << i;
    EXPECT_EQ(at(box, x + 1, 3), 0u) << i;
    EXPECT_EQ(at(box, x + 2, 3), 0xFFFFFFu) << i;
    EXPECT_EQ(at(box, x + 2, 4), 0xFFFFFFu) << i;
  }
  // Just left of the first dot the strip's gradient shows, so the grip does not begin earlier.
  EXPECT_NE(at(box, 163, 2), 0u);
}

TEST(KBLableTest, ThemesAndStyleDefaults) {
  KBLable box;
  QSignalSpy changed(&box, &KBLable::PropertyChanged);
  box.SetThemeColor(0);
  EXPECT_EQ(changed.count(), 0);  // the same theme: nothing at all
  box.SetThemeColor(3);
  // A style brings back theme 0, so theme 3 from the line before is lost. Callers that want both
  // must set the style first.
  box.SetStyle(1);
  EXPECT_EQ(box.ThemeColor(), 0);
  EXPECT_EQ(box.DrawColorFrom(), 0xE2A981u);
  EXPECT_EQ(box.DrawFrameColor(), 0x800000u);

  box.SetThemeColor(2);
  box.SetColorFrom(0x123456);
  EXPECT_EQ(box.DrawColorFrom(), 0x123456u);  // at once, under any theme
  // The frame colour is stored but not drawn yet; it comes into use when theme 5 is chosen below,
  // and the back colour then supplies the other end of the gradient.
  box.SetFrameColor(0x654321);
  EXPECT_EQ(box.DrawFrameColor(), 0x385D3Fu);  // only theme 5 takes it
  box.SetBackColor(0x0F0F0F);
  box.SetThemeColor(5);
  EXPECT_EQ(box.DrawFrameColor(), 0x654321u);
  EXPECT_EQ(box.DrawColorTo(), 0x0F0F0Fu);
  box.SetThemeColor(9);  // out of range: theme 1
  EXPECT_EQ(box.DrawColorFrom(), 0xB49799u);

  const struct {
    qint32 style;
    Bgr fore, frame, textBox;
    qint32 alignment;
    quint32 format;
  } cases[] = {{0, 0xCF3603, 0xC3C3C3, 0xFFFFFF, 0, 0x24},
               {2, 0, 0x6A6A6A, 0xB0EFF0, 2, 0x25},
               {3, 0, 0, 0xB0EFF0, 2, 0x25},
               {4, 0, 0, 0xFFFFFF, 2, 0x25}};
  for (const auto& c : cases) {
    // Set to 1 before each style, a value that none of these styles chooses, so a style that
    // failed to reset the alignment would be noticed.
    box.SetAlignment(1);
    box.SetStyle(c.style);
    EXPECT_EQ(box.ForeColor(), c.fore) << c.style;
    EXPECT_EQ(box.FrameColor(), c.frame) << c.style;
    EXPECT_EQ(box.TextBoxColor(), c.textBox) << c.style;
    EXPECT_EQ(box.Alignment(), c.alignment) << c.style;
    EXPECT_EQ(box.TextFormat(), c.format) << c.style;
  }
  box.SetAlignment(1);
  box.SetStyle(7);  // no defaults for an unknown style
  EXPECT_EQ(box.Alignment(), 1);
  // The format follows the alignment but not in numeric order: alignments 0, 1 and 2 give 0x24,
  // 0x26 and 0x25.
  EXPECT_EQ(box.TextFormat(), 0x26u);
}

TEST(KBLableTest, ThemedPanelGradientAndFrame) {
  KBLable box;
  box.resize(60, 20);
  box.SetCaption(QString());
  box.SetStyle(1);
  // The theme's ColorFrom is the lower end here: the panel runs from the lighter 0xFEECDD at the
  // top down to 0xE2A981. Twenty rows give 21 colours, so the last is never reached inside the
  // box.
  const QList<Bgr> rows = draw::GradientRows(0xFEECDD, 0xE2A981, 20);
  // Starts at row 1 and samples column 30, because the frame covers row 0 and both outer columns.
  for (int y = 1; y < 20; ++y) EXPECT_EQ(at(box, 30, y), rows[y]) << y;
  EXPECT_EQ(at(box, 30, 0), 0x800000u);
  EXPECT_EQ(at(box, 0, 10), 0x800000u);
  EXPECT_EQ(at(box, 59, 10), 0x800000u);
  EXPECT_EQ(at(box, 30, 19), rows[19]);  // the bottom side lies below the box
  box.SetLockkb(true);
  EXPECT_EQ(at(box, 4, 2), 0x0000FFu);
  box.SetStyle(0);
  EXPECT_NE(at(box, 4, 2), 0x0000FFu);  // the padlock belongs to the panel
}

TEST(KBLableTest, BarSetsAndTextBoxCorners) {
  KBLable box;
  box.resize(80, 40);
  box.SetCaption(QString());
  box.SetStyle(3);
  // Red for fill and frame would show up at once if the bar used them; its colours come from the
  // theme's set instead.
  box.SetFillColor(0x0000FF);
  box.SetFrameColor(0x0000FF);
  EXPECT_EQ(at(box, 40, 1), 0xF1D4C9u);
  EXPECT_EQ(at(box, 40, 20), 0xE2A66Au);
  EXPECT_EQ(at(box, 40, 39), 0xE9E2C5u);
  box.SetThemeColor(2);
  EXPECT_EQ(at(box, 40, 1), 0xF5F4F6u);
  EXPECT_EQ(at(box, 40, 20), 0xEAE7E8u);

  // Green marks what lies outside the rounded corners. It can be set before the style because the
  // style leaves it alone, while frame and text box take the style's own colours.
  box.SetBackColorOLD(0x00FF00);
  box.SetStyle(2);  // rounded ends
  EXPECT_EQ(at(box, 0, 0), 0x00FF00u);
  EXPECT_EQ(at(box, 40, 0), 0x6A6A6Au);
  EXPECT_EQ(at(box, 40, 20), 0xB0EFF0u);
  // With square corners the frame reaches the corner pixel, so the outer colour is no longer seen
  // there.
  box.SetRoundedCornerTxtBox(false);
  EXPECT_EQ(at(box, 0, 0), 0x6A6A6Au);
}

TEST(KBLableTest, IconOfAFlatBox) {
  KBLable box;
  box.resize(100, 40);
  box.SetStyle(0);
  box.SetCaption(QString());
  QImage icon(16, 16, QImage::Format_RGB32);
  icon.fill(Qt::red);
  box.SetPicture(icon);
  // The icon is 16 pixels high. With a caption it is centred in the box, (40 - 16) / 2 = 12, which
  // is why the same column is probed further down below.
  EXPECT_EQ(at(box, 7, 1), 0x0000FFu);  // at the top edge without a caption
  box.SetCaption(QStringLiteral("课表"));
  EXPECT_NE(at(box, 7, 5), 0x0000FFu);
  EXPECT_EQ(at(box, 7, 12), 0x0000FFu);  // centred: rows 12 to 27
  EXPECT_EQ(at(box, 7, 27), 0x0000FFu);
}

TEST(KBLableTest, DesignKeepsOnlyWhatDiffersFromTheDefaults) {
  KBLable fresh;
  PropertyBag bag;
  fresh.WriteProperties(bag);
  // A new instance starts with ColorFrom and BackColor 0, unlike the defaults.
  EXPECT_EQ(bag.Keys(), (QStringList{QStringLiteral("ColorFrom"), QStringLiteral("BackColoR")}));

  KBLable bubble;
  // The bubble is loaded, saved and loaded again, so a value dropped or renamed on either way
  // would show in the third box.
  bubble.ReadProperties(bubbleDesign());
  PropertyBag saved;
  bubble.WriteProperties(saved);
  KBLable again;
  again.ReadProperties(saved);
  EXPECT_EQ(again.Style(), 4);
  // Choosing style 1 puts the theme back to 0 in the test above, so a reader that applied the
  // style after the theme could lose this value.
  EXPECT_EQ(again.ThemeColor(), 5);
  // Under theme 5 the drawn frame colour is the stored one, so this also checks that FrameColor
  // was saved.
  EXPECT_EQ(again.DrawFrameColor(), 0xC0C0FFu);
  EXPECT_EQ(again.BackColorOLD(), 0x80FFFFu);
  EXPECT_DOUBLE_EQ(again.Font().pointSizeF(), 8.25);
  // The bubble is not locked, which is the default, so no entry is written for it.
  EXPECT_FALSE(saved.Keys().contains(QStringLiteral("Lockkb")));
}

}  // namespace
}  // namespace zu
