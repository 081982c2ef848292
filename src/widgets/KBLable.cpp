/*
 * Renders a styled box with caption and icon into image_, which paintEvent then only copies to the
 * screen. Setters store a value, update what is derived from it and call Repaint(), which rebuilds
 * the whole image. The derived state is the three draw colours from applyTheme(), the translated
 * surface colour and the text format; it must be current before Repaint() runs. Choosing a style
 * also overwrites several properties with that style's defaults, while loading bypasses the
 * setters to avoid this.
 */
#include "widgets/KBLable.h"

#include <QMouseEvent>
#include <QPainter>

namespace zu {
namespace {

using draw::Bgr;

struct Theme {
  Bgr from, to, frame;
};
constexpr Theme kThemes[] = {
    {0xE2A981, 0xFEECDD, 0x800000}, {0xB49799, 0xFBF4F4, 0x6F4B4B}, {0x8FC5B5, 0xE1F9F7, 0x385D3F},
    {0xABC2C2, 0xF2F8F8, 0x739191}, {0x01ACD9, 0xA5EFFF, 0x1E5B75},
};

// Rows 1..11 and H − 11..H − 1 of the bar, blue set then silver set.
constexpr Bgr kBarTop[2][11] = {{0xF1D4C9, 0xE5C8BD, 0xE8C0A1, 0xE0B898, 0xE3B48E, 0xE0B18B,
                                 0xE9B47F, 0xCE9963, 0xDDA064, 0xE2A66A, 0xE6AC76},
                                {0xF5F4F6, 0xF3F2F4, 0xEEEEEE, 0xEBEBEB, 0xEBE8EA, 0xEBE8EA,
                                 0xEAEAEA, 0xE1E1E1, 0xE5E2E3, 0xEAE7E8, 0xE8EBE9}};
constexpr Bgr kBarBottom[2][11] = {{0xE6AC76, 0xF1B681, 0xF3BD8A, 0xFCC592, 0xF8CE97, 0xFED59E,
                                    0xF7DDA3, 0xFFE6AD, 0xE9E2C5, 0xE9E2C5, 0xE9E2C5},
                                   {0xE8EBE9, 0xEEF1EF, 0xF2F2F2, 0xF5F5F5, 0xFFFEFE, 0xFFFFFF,
                                    0xFDFDFD, 0xFEFEFE, 0xFBFBFB, 0xFBFBFB, 0xFBFBFB}};
constexpr Bgr kBarFill[2] = {0xE2A66A, 0xEAE7E8};

}  // namespace

// The starting size is 180 by 50 pixels (2700 / 15 and 750 / 15). The explicit Repaint() is needed
// because Qt holds back the resize event of a widget that is not shown yet, and Image() would be
// null until then.
KBLable::KBLable(QWidget* parent, const QString& name) : DrawnControl(parent) {
  setObjectName(name);
  caption_ = name;
  fillColor_ = backColorOld_ = draw::ContainerBackColor(this);
  surfaceBack_ = draw::TranslateColor(0x8000000F);
  textFormat_ = draw::SingleLineFormat(alignment_);
  applyTheme();
  resize(draw::Nearest(2700.0 / 15), draw::Nearest(750.0 / 15));
  Repaint();
}

// Fills the three draw colours from the preset table, or from the control's own properties for
// theme 5. A number outside 0..5 falls back to entry 1, so both -1 and 7 draw with the second
// preset.
void KBLable::applyTheme() {
  if (themeColor_ == 5) {
    drawFrom_ = colorFrom_;
    drawTo_ = backColor_;
    drawFrame_ = frameColor_;
    return;
  }
  const Theme& t = kThemes[themeColor_ >= 0 && themeColor_ <= 4 ? themeColor_ : 1];
  drawFrom_ = t.from;
  drawTo_ = t.to;
  drawFrame_ = t.frame;
}

// Resets the colours and alignment that belong to the current style, replacing what was set
// before. Styles 1 and 4 also go back to theme 0, and so need applyTheme(). An unknown style
// returns early and changes nothing.
void KBLable::applyStyleDefaults() {
  switch (style_) {
    case 0:
      foreColor_ = 0xCF3603;
      frameColor_ = 0xC3C3C3;
      textBoxColor_ = 0xFFFFFF;
      alignment_ = 0;
      fillColor_ = draw::ContainerBackColor(this);
      break;
    case 1:
    case 4:
      foreColor_ = 0;
      frameColor_ = 0;
      textBoxColor_ = 0xFFFFFF;
      alignment_ = 2;
      themeColor_ = 0;
      applyTheme();
      break;
    case 2:
      foreColor_ = 0;
      frameColor_ = 0x6A6A6A;
      textBoxColor_ = 0xB0EFF0;
      alignment_ = 2;
      rounded_ = true;
      break;
    case 3:
      foreColor_ = 0;
      frameColor_ = 0;
      textBoxColor_ = 0xB0EFF0;
      alignment_ = 2;
      fillColor_ = 0xE0FFFF;
      break;
    default:
      return;
  }
  // The alignment was assigned directly above, so the format derived from it has to be refreshed
  // here.
  textFormat_ = draw::SingleLineFormat(alignment_);
}

void KBLable::SetFrameColor(Bgr v) {
  frameColor_ = v;
  // The frame property feeds the drawn frame only under theme 5; the presets bring their own frame
  // colour.
  if (themeColor_ == 5) drawFrame_ = v;
  notify("FrameColor");
  Repaint();
}
void KBLable::SetFillColor(Bgr v) {
  fillColor_ = v;
  notify("FillColor");
  Repaint();
}
void KBLable::SetRoundedCornerTxtBox(bool v) {
  rounded_ = v;
  notify("RoundedCornerTxtBox");
  Repaint();
}
void KBLable::SetCaption(const QString& v) {
  caption_ = v;
  Repaint();
}
void KBLable::SetAlignment(qint32 v) {
  alignment_ = v;
  textFormat_ = draw::SingleLineFormat(v);
  notify("Alignment");
  Repaint();
}
// Set the style before any individual colour, alignment or theme, because applyStyleDefaults()
// overwrites them.
void KBLable::SetStyle(qint32 v) {
  style_ = v;
  notify("Style");
  applyStyleDefaults();
  Repaint();
}
void KBLable::SetForeColor(Bgr v) {
  foreColor_ = v;
  notify("ForeColor");
  Repaint();
}
void KBLable::SetTextBoxColor(Bgr v) {
  textBoxColor_ = v;
  notify("TextBoxColor");
  Repaint();
}
void KBLable::SetBackColorOLD(Bgr v) {
  backColorOld_ = v;
  // Keeps the translated colour, since Repaint() fills the image with surfaceBack_ without
  // translating it.
  surfaceBack_ = draw::TranslateColor(v);
  notify("BackColorOLD");
  Repaint();
}
void KBLable::SetFont(const QFont& f) {
  draw::CopyFont(f, font_);
  notify("Font");
  Repaint();
}
void KBLable::SetPicture(const QImage& v) {
  picture_ = v;
  notify("Picture");
  Repaint();
}
void KBLable::SetIconSize(qint16 v) {
  iconSize_ = v;
  notify("IconSize");
  Repaint();
}
void KBLable::SetIconAlignment(qint32 v) {
  iconAlignment_ = v;
  notify("IconAlignment");
  Repaint();
}
// Unlike the other setters this one ignores an equal value, so the draw colours are derived again
// only on a real change.
void KBLable::SetThemeColor(qint32 v) {
  if (v == themeColor_) return;
  themeColor_ = v;
  applyTheme();
  Repaint();
  notify("ThemeColor");
}
void KBLable::SetColorFrom(Bgr v) {
  colorFrom_ = v;
  drawFrom_ = v;
  notify("ColorFrom");
  Repaint();
}
void KBLable::SetLockkb(bool v) {
  lockkb_ = v;
  Repaint();
}
void KBLable::SetBackColor(Bgr v) {
  backColor_ = v;
  drawTo_ = v;
  // This odd spelling is also the key in WriteProperties and ReadProperties. Changing it in the
  // reader would make saved designs fall back to the default colour.
  notify("BackColoR");
  Repaint();
}

// Rebuilds image_ at the widget's current size. The style branch paints the box and sets the text
// rectangle and icon place, the icon step then narrows that rectangle, and caption and icon go on
// last, over the box.
void KBLable::Repaint() {
  const int W = width(), H = height();
  // An empty widget gets a null image, which paintEvent skips; a painter cannot work on an image
  // without pixels.
  if (W <= 0 || H <= 0) {
    image_ = QImage();
    update();
    return;
  }
  image_ = QImage(W, H, QImage::Format_RGB32);
  image_.fill(draw::Color(surfaceBack_));
  QPainter p(&image_);
  int tl = 0, tt = 0, tr = 0, tb = 0;  // text rectangle
  int ix = 0, iy = 0;                  // icon place
  const bool hasCaption = !caption_.isEmpty();
  // Top of a vertically centred icon: height 50 and icon size 16 give 17. It goes negative when
  // the icon is taller than the box, which is corrected just before drawing.
  const int centred = draw::Nearest((H - iconSize_) / 2.0);
  switch (style_) {
    case 0:
      draw::RoundRect(p, 0, 0, W, H, 0, 0, frameColor_, fillColor_);
      // Whatever the alignment, the caption keeps the box's insets.
      if (hasCaption) {
        tl = 21, tr = W - 21, tb = H;
        iy = centred;
      }
      break;
    case 1:
      draw::GradientLines(p, 0, 0, W - 1, draw::GradientRows(drawTo_, drawFrom_, H));
      draw::Outline(p, 0, 0, W - 1, H, drawFrame_);
      if (lockkb_) {
        draw::Line(p, 4, 2, 5, 2, 0xFF);
        draw::Line(p, 3, 3, 3, 8, 0xFF);
        draw::Line(p, 6, 3, 6, 8, 0xFF);
        for (int y = 5; y <= 8; ++y) draw::Line(p, 2, y, 8, y, 0xFF);
      }
      tl = 6, tt = 2, tr = W - 6, tb = H;
      // Sits 3 pixels below the true centre: height 50 and icon size 16 give 20 instead of 17.
      iy = draw::Nearest((H + 6 - iconSize_) / 2.0);
      break;
    case 2: {
      const int corner = rounded_ ? H : 0;
      draw::RoundRect(p, 0, 0, W, H, corner, corner, frameColor_, textBoxColor_);
      tl = 24, tr = W - 24, tb = H - 1;
      ix = 12;
      iy = centred;
      break;
    }
    case 3: {
      // The bar has just two colour sets: theme 0 takes the first and every other theme the
      // second.
      const int set = themeColor_ == 0 ? 0 : 1;
      // The fill shows only between the two shaded bands. At height 50 the bands take rows 1..11
      // and 39..49, leaving rows 12..38. Below height 23 the bands overlap and the bottom one,
      // drawn later, wins.
      draw::FillRect(p, 0, 12, W, H, kBarFill[set]);
      for (int r = 0; r < 11; ++r) draw::Line(p, 0, r + 1, W, r + 1, kBarTop[set][r]);
      for (int r = 0; r < 11; ++r) draw::Line(p, 0, H - 11 + r, W, H - 11 + r, kBarBottom[set][r]);
      tl = 6, tr = W - 6, tb = H - 1;
      iy = centred;
      break;
    }
    case 4: {
      draw::RoundRect(p, 0, 0, W, H, 0, 0, 0, draw::Blend(drawFrom_, 0xFFFFFF));
      draw::GradientLines(p, 0, 0, W - 1, draw::GradientRows(0xFFFFFF, drawFrom_, 6));
      draw::Outline(p, 0, 0, W - 1, 6, 0);
      // Centres a row of nine grip dots spaced 4 pixels apart in the 6-pixel header. At width 180
      // the first starts at x = 73 and the last at 105.
      const int x0 = draw::Nearest((W - 34) / 2.0), y0 = 2;
      const Bgr dot = draw::Blend(0, drawFrom_);
      for (int i = 0; i <= 8; ++i) {
        const int x = x0 + 4 * i;
        // The white highlight, offset by one pixel, goes first so that the dark dot lies over it.
        draw::Outline(p, x + 1, y0 + 1, 1, 1, 0xFFFFFF);
        draw::Outline(p, x, y0, 1, 1, dot);
      }
      // The text starts at row 8 to stay clear of the header, and the icon is moved down by 6 for
      // the same reason.
      tl = 6, tt = 8, tr = W - 6, tb = H;
      iy = draw::Nearest((H - iconSize_) / 2.0 + 6);
      break;
    }
    default:
      // An unknown style leaves the plain surface and an empty text rectangle.
      break;
  }
  const bool icon = !picture_.isNull();
  if (icon) {
    // Room for the icon plus a 6-pixel gap. Centred text gives up the same room on both sides so
    // that it stays centred on the box: style 1 at width 180 with a 16-pixel icon on the left goes
    // from 6..174 to 28..152, whose middle is still 90. Other icon alignments keep the style's own
    // place and do not move the text.
    const int shift = iconSize_ + 6;
    const bool centredText = alignment_ != 0 && alignment_ != 1;
    if (iconAlignment_ == 0) {
      ix = style_ == 2 ? 27 : 6;
      tl += shift;
      if (centredText) tr -= shift;
    } else if (iconAlignment_ == 1) {
      ix = W - (style_ == 2 ? 27 : 6) - iconSize_;
      tr -= shift;
      if (centredText) tl += shift;
    }
  }
  if (hasCaption) {
    p.setFont(draw::PixelFont(font_));
    p.setPen(draw::Color(draw::TranslateColor(foreColor_)));
    draw::TextInRect(p, caption_, tl, tt, tr, tb, textFormat_);
  }
  if (icon) {
    // Stops an oversized icon from covering the header of style 4 or the top edge of the panel. In
    // the other styles only a negative top is replaced: height 10 with icon size 16 gives -3,
    // which becomes 3.
    if (style_ == 4)
      iy = std::max(iy, 8);
    else if (style_ == 1)
      iy = std::max(iy, 5);
    else if (iy < 0)
      iy = 3;
    // The picture is scaled to a square of iconSize_, whatever its own proportions.
    p.drawImage(QRect(ix, iy, iconSize_, iconSize_), picture_);
  }
  p.end();
  update();
}

void KBLable::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
}

// The image has exactly the widget's size, so it must be rebuilt rather than stretched.
void KBLable::resizeEvent(QResizeEvent*) { Repaint(); }

void KBLable::WriteProperties(PropertyBag& bag) const {
  // A colour equal to the container's is left out, so after loading it follows whatever the
  // container's colour is at that time.
  const Bgr container = draw::ContainerBackColor(this);
  bag.Write(QStringLiteral("FrameColor"), frameColor_, Bgr(0));
  bag.Write(QStringLiteral("BackColorOLD"), backColorOld_, container);
  bag.Write(QStringLiteral("FillColor"), fillColor_, container);
  bag.Write(QStringLiteral("TextBoxColor"), textBoxColor_, Bgr(0xFFFFFF));
  bag.Write(QStringLiteral("Style"), style_, qint32(1));
  bag.Write(QStringLiteral("RoundedCornerTxtBox"), rounded_, false);
  bag.Write(QStringLiteral("Caption"), caption_, objectName());
  bag.Write(QStringLiteral("ForeColor"), foreColor_, Bgr(0));
  bag.Write(QStringLiteral("Alignment"), alignment_, qint32(2));
  bag.Write(QStringLiteral("IconAlignment"), iconAlignment_, qint32(0));
  bag.Write(QStringLiteral("Font"), font_, draw::ContainerFont(this));
  bag.Write(QStringLiteral("Picture"), picture_, QImage());
  bag.Write(QStringLiteral("IconSize"), iconSize_, qint16(16));
  bag.Write(QStringLiteral("ThemeColor"), themeColor_, qint32(0));
  // In a new control colorFrom_ and backColor_ are 0, which differs from these defaults, so both
  // are saved even if never set.
  bag.Write(QStringLiteral("ColorFrom"), colorFrom_, Bgr(0x9E9EFF));
  bag.Write(QStringLiteral("BackColoR"), backColor_, Bgr(0xF0F0FF));
}

void KBLable::ReadProperties(const PropertyBag& bag) {
  const Bgr container = draw::ContainerBackColor(this);
  frameColor_ = bag.ReadColor(QStringLiteral("FrameColor"), 0);
  backColorOld_ = bag.ReadColor(QStringLiteral("BackColorOLD"), container);
  fillColor_ = bag.ReadColor(QStringLiteral("FillColor"), container);
  textBoxColor_ = bag.ReadColor(QStringLiteral("TextBoxColor"), 0xFFFFFF);
  // Assigned directly instead of through SetStyle(), whose style defaults would overwrite the
  // colours already read.
  style_ = bag.ReadInt(QStringLiteral("Style"), 1);
  rounded_ = bag.ReadFlag(QStringLiteral("RoundedCornerTxtBox"), false);
  caption_ = bag.ReadText(QStringLiteral("Caption"), objectName());
  foreColor_ = bag.ReadColor(QStringLiteral("ForeColor"), 0);
  alignment_ = bag.ReadInt(QStringLiteral("Alignment"), 2);
  iconAlignment_ = bag.ReadInt(QStringLiteral("IconAlignment"), 0);
  const QFont font = bag.Read(QStringLiteral("Font"), draw::ContainerFont(this)).value<QFont>();
  picture_ = bag.Read(QStringLiteral("Picture"), QImage()).value<QImage>();
  iconSize_ = qint16(bag.ReadInt(QStringLiteral("IconSize"), 16));
  themeColor_ = bag.ReadInt(QStringLiteral("ThemeColor"), 0);
  colorFrom_ = bag.ReadColor(QStringLiteral("ColorFrom"), 0x9E9EFF);
  backColor_ = bag.ReadColor(QStringLiteral("BackColoR"), 0xF0F0FF);
  // The derived values come after all reads: applyTheme() needs the theme number and, for theme 5,
  // the three custom colours. Repaint() then uses the results.
  surfaceBack_ = draw::TranslateColor(backColorOld_);
  textFormat_ = draw::SingleLineFormat(alignment_);
  draw::CopyFont(font, font_);
  applyTheme();
  Repaint();
}

}  // namespace zu
