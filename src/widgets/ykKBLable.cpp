/*
 * Draws one timetable cell into image_ and copies that image to the screen. Refresh loads the week
 * data into s_ and MakeTexts turns it into texts; PaintCell then layers background, lock disc,
 * text rows and lesson counts, and paintEvent shows the result. Apart from SetZou, the setters
 * here store a value and notify without painting, so a caller sets what it needs and then calls
 * Refresh or ReWrite. Painting also writes back into font_, foreColor_ and sometimes the three
 * text colours.
 */
#include "widgets/ykKBLable.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "model/School.h"
#include "rules/SlotCommands.h"

namespace zu {
namespace {

constexpr draw::Bgr kGrey = 0xCCCCCC;
constexpr draw::Bgr kStroke = 0xC0B0B0B0;  // the grey B0 B0 B0
constexpr draw::Bgr kCountPlan = 0xCCCCCC;
constexpr draw::Bgr kCountLeft = 0x669966;

}  // namespace

ykKBLable::ykKBLable(QWidget* parent, const QString& name) : DrawnControl(parent) {
  setObjectName(name);
  s_.Caption = name;
  fillColor_ = draw::ContainerBackColor(this);
  textFormat_ = draw::SingleLineFormat(alignment_);
  // 960 by 675 twips at 15 to a pixel make 64 by 45 pixels. No image is drawn yet, so paintEvent
  // shows white until PaintCell first runs.
  resize(draw::Nearest(960.0 / 15), draw::Nearest(675.0 / 15));
}

// Runs MakeTexts on what s_ already holds, without LoadZouKB; Refresh is the call that reloads
// first.
void ykKBLable::SetZou(qint16 v) {
  s_.Zou = v;
  MakeTexts(s_);
  PaintCell();
}

void ykKBLable::SetShowType(qint32 v) {
  s_.ShowType = v;
  notify("ShowType");
}

void ykKBLable::SetLockkb(qint32 v) {
  s_.SetLockkb(v);
  notify("LockKB");
}

void ykKBLable::SetColor1(Bgr v) {
  color1_ = v;
  notify("Color1");
}
void ykKBLable::SetColor2(Bgr v) {
  color2_ = v;
  notify("Color2");
}
void ykKBLable::SetColor3(Bgr v) {
  color3_ = v;
  notify("Color3");
}
void ykKBLable::SetColorTo(Bgr v) {
  colorTo_ = v;
  notify("ColorTo");
}
void ykKBLable::SetColorFrom(Bgr v) {
  colorFrom_ = v;
  notify("ColorFrom");
}
void ykKBLable::SetRoomName(const QString& v) {
  s_.RoomName = v;
  notify("RoomName");
}
void ykKBLable::SetKmName(const QString& v) {
  s_.KmName = v;
  notify("KMName");
}
void ykKBLable::SetTeaname(const QString& v) {
  s_.Teaname = v;
  notify("TEAName");
}
void ykKBLable::SetFillColor(Bgr v) {
  fillColor_ = v;
  notify("FillColor");
}
void ykKBLable::SetRoundedCornerTxtBox(bool v) {
  rounded_ = v;
  notify("RoundedCornerTxtBox");
}
// PaintCell reads textFormat_ and not alignment_, so the two must change together.
void ykKBLable::SetAlignment(qint32 v) {
  alignment_ = v;
  textFormat_ = draw::SingleLineFormat(v);
  notify("Alignment");
}
// Whatever the style, this puts the stored text colour, theme, text box colour and alignment back
// to their defaults. Set the style first: SetAlignment(0) followed by SetStyle(1) ends with
// alignment 2.
void ykKBLable::SetStyle(qint32 v) {
  style_ = v;
  storedForeColor_ = 0;
  themeColor_ = 0;
  textBoxColor_ = 0xFFFFFF;
  alignment_ = 2;
  textFormat_ = draw::SingleLineFormat(alignment_);
  notify("Style");
}
void ykKBLable::SetTextBoxColor(Bgr v) {
  textBoxColor_ = v;
  notify("TextBoxColor");
}
// The size does not last: paintText sets its own points in font_, and the three-row layout leaves
// bold off.
void ykKBLable::SetFont(const QFont& f) {
  draw::CopyFont(f, font_);
  notify("Font");
}
void ykKBLable::SetPicture(const QImage& v) {
  picture_ = v;
  notify("Picture");
}
void ykKBLable::SetIconSize(qint16 v) {
  iconSize_ = v;
  notify("IconSize");
}
void ykKBLable::SetIconAlignment(qint32 v) {
  iconAlignment_ = v;
  notify("IconAlignment");
}
// Unlike the setters above, this one stays silent when the value is unchanged.
void ykKBLable::SetThemeColor(qint32 v) {
  if (v == themeColor_) return;
  themeColor_ = v;
  notify("ThemeColor");
}

// The order at the end matters: Refresh reloads for the values just set, then SetZou derives the
// texts for this cell's week and paints again. JinZhi, font and alignment are not passed on.
void ykKBLable::CopyTo(ykKBLable* nCtl) const {
  if (!nCtl) return;
  nCtl->SetColorFrom(colorFrom_);
  nCtl->SetColorTo(colorTo_);
  nCtl->SetColor1(color1_);
  nCtl->SetColor2(color2_);
  nCtl->SetColor3(color3_);
  nCtl->SetShowType(s_.ShowType);
  nCtl->SetDispStat(dispStat_);
  nCtl->SetLockkb(s_.Lockkb);
  nCtl->SetBan(s_.Ban);
  nCtl->SetTea(s_.Tea);
  nCtl->SetKm(s_.km);
  nCtl->SetJs(s_.js);
  nCtl->SetDispType(s_.DispType);
  nCtl->SetShowType(s_.ShowType);  // keeps this ShowType over the one DispType gives
  nCtl->SetFatherBox(s_.FatherBox);
  nCtl->Refresh();
  nCtl->SetZou(s_.Zou);
}

void ykKBLable::Refresh() {
  // With no weeks nothing is loaded or derived, and the cell is painted with the texts it has.
  if (M.周数 >= 1) {
    LoadZouKB(s_);
    MakeTexts(s_);
  }
  PaintCell();
}

void ykKBLable::ReWrite() { PaintCell(); }

// Draws one text in a band. A format without the single-line flag, such as the 0 used for lesson
// counts, skips the fitting and keeps the points asked for. The parameters run top, bottom,
// format, left, right, while TextInRect takes left, top, right, bottom.
void ykKBLable::paintText(QPainter& p, const QString& text, int points, Bgr colour, int top,
                          int bottom, quint32 format, int left, int right) {
  draw::SetPoints(font_, points);
  // A one-line text sized by the band alone can be wider than the cell:
  // smaller, down to 10 points, until it fits.
  if (format & draw::kTextSingleLine)
    draw::SetPoints(font_, draw::FitPoints(font_, text, right - left, 0, 10));
  // ForeColor() therefore reports the last text painted: color3_ after three rows without counts.
  foreColor_ = colour;
  p.setFont(draw::PixelFont(font_));
  p.setPen(draw::Color(colour));
  draw::TextInRect(p, text, left, top, right, bottom, format);
}

void ykKBLable::PaintCell() {
  textMargin_ = 6;
  const int W = width(), H = height();
  if (W <= 0 || H <= 0) {
    image_ = QImage();
    update();
    return;
  }
  image_ = QImage(W, H, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled before anything is drawn.
  image_.fill(Qt::white);
  QPainter p(&image_);

  // Background.
  if (s_.KmSet.isEmpty()) {
    // An empty KmSet outranks JinZhi and the colours. The stroke tells it from the plain grey
    // below: at 100 by 50 it runs from (60, 15) to (30, 30).
    draw::FillRect(p, 0, 0, W, H, kGrey);
    draw::Line(p, draw::Nearest(0.6 * W), draw::Nearest(0.3 * H), draw::Nearest(0.3 * W),
               draw::Nearest(0.6 * H), kStroke, 5);
  } else if (jinZhi_ >= 1) {
    draw::FillRect(p, 0, 0, W, H, kGrey);
  } else if (M.FlatCellPaint != 0 || colorFrom_ == colorTo_) {
    draw::FillRect(p, 0, 0, W, H, colorTo_);
  } else {
    draw::GradientLines(p, 0, 0, W, draw::GradientRows(colorFrom_, colorTo_, H, true));
    draw::Outline(p, 0, 0, W, H, colorFrom_);
  }

  // Lock disc in the top-left corner, sized by the height.
  if (s_.LockMark != 0) {
    // At 45 pixels high a is 6 and b is 11, less than 10 apart, so b becomes 16; at 80 high a is 8
    // and b stays 20. The second disc sits 2 pixels up and left, so the first shows as its shadow.
    // It is green for HeBan 1, otherwise red.
    const int a = std::max(draw::Nearest(H / 20.0 + 4), 5);
    int b = draw::Nearest(H / 4.0);
    if (b - a < 10) b = a + 10;
    draw::Ellipse(p, a, a, b, b, 0x828282, 0xB4B4B4);
    draw::Ellipse(p, a - 2, a - 2, b - 2, b - 2, 0xFFFFFF, s_.HeBan == 1 ? 0x00FF00 : 0x0000FF);
  }

  const int w = qint16(W);
  const int right = draw::Nearest(W - textMargin_);
  if (H > 30 && s_.ShowType == 0) {
    // At 60 pixels high y1 is 17, y2 is 38 and y3 is 51, giving rows 2 to 17, 18 to 38 and 39 to
    // 51.
    const int y1 = draw::Nearest(H / 4.0 + 2);
    const int y2 = draw::Nearest(H / 3.0 + (y1 + 1));
    const int y3 = draw::Nearest(H / 5.0 + (y2 + 1));
    // The grey replaces the stored colours, so setting DispStat back to 0 does not restore them;
    // they must be set again.
    if (dispStat_ == 1) color1_ = color2_ = color3_ = kGrey;
    const QString& row1 = s_.FatherBox == 0 || s_.FatherBox == 2 ? s_.Teaname : s_.BjName;
    paintText(p, row1, FitFontSize(w, y1 - 2), color1_, 2, y1, textFormat_, textMargin_, right);
    // Bold goes on before paintText, which measures with font_, so the fit allows for the bold
    // letters.
    font_.setBold(true);
    paintText(p, s_.KmName, FitFontSize(w, y2 - (y1 + 1)), color2_, y1 + 1, y2, textFormat_,
              textMargin_, right);
    font_.setBold(false);
    paintText(p, s_.RoomName, FitFontSize(w, y3 - (y2 + 1)), color3_, y2 + 1, y3, textFormat_,
              textMargin_, right);
  } else {
    // A cell of 30 pixels or less lands here even with ShowType 0 and shows one caption over its
    // whole height.
    const int yb = H;
    paintText(p, s_.Caption, FitFontSize(w, yb - 2), color2_, 2, yb, textFormat_, textMargin_,
              right);
  }

  // Lesson counts of a tile, over the texts.
  if ((s_.FatherBox == 2 || s_.FatherBox == 3) && s_.km >= 0 && s_.Ban >= 0 && H > 27) {
    const ClassRecord* c = At(M.Classes, s_.Ban);
    if (const ClassSubjectRecord* sub = c ? At(c->科目, s_.km) : nullptr) {
      // A height above 27 makes t at least 9: at 28 the counts take 0 to 9 and 9 to 18, across the
      // full width without the text margin.
      const int t = H / 3;
      const QString bar = QStringLiteral("|");
      paintText(p, CourseCountText(s_.Ban, sub->名称, 0, bar), 9, kCountPlan, 0, t, 0, 0, W);
      paintText(p, CourseCountText(s_.Ban, sub->名称, 2, bar), 9, kCountLeft, t, 2 * t, 0, 0, W);
    }
  }
  p.end();
  update();
}

void ykKBLable::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The image keeps the size of the last PaintCell, so a widget that has grown since shows white
  // beyond it.
  p.fillRect(rect(), Qt::white);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void ykKBLable::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

// The defaults are repeated in ReadProperties; change both together, or a missing entry will read
// back as something else.
void ykKBLable::WriteProperties(PropertyBag& bag) const {
  const QFont font = draw::ContainerFont(this);
  bag.Write(QStringLiteral("FillColor"), fillColor_, draw::ContainerBackColor(this));
  bag.Write(QStringLiteral("TextBoxColor"), textBoxColor_, Bgr(0xFFFFFF));
  bag.Write(QStringLiteral("Style"), style_, qint32(1));
  bag.Write(QStringLiteral("RoundedCornerTxtBox"), rounded_, false);
  bag.Write(QStringLiteral("Caption"), s_.Caption, objectName());
  // foreColor_ cannot be saved here, since painting overwrites it.
  bag.Write(QStringLiteral("ForeColor"), storedForeColor_, Bgr(0));
  bag.Write(QStringLiteral("Alignment"), alignment_, qint32(2));
  bag.Write(QStringLiteral("IconAlignment"), iconAlignment_, qint32(0));
  bag.Write(QStringLiteral("Font"), font_, font);
  bag.Write(QStringLiteral("Picture"), picture_, QImage());
  bag.Write(QStringLiteral("IconSize"), iconSize_, qint16(16));
  bag.Write(QStringLiteral("ThemeColor"), themeColor_, qint32(0));
  bag.Write(QStringLiteral("ColorFrom"), colorFrom_, Bgr(0x9E9EFF));
  bag.Write(QStringLiteral("ColorTo"), colorTo_, Bgr(0xF0F0FF));
  bag.Write(QStringLiteral("Color1"), color1_, Bgr(0x646464));
  bag.Write(QStringLiteral("Color2"), color2_, Bgr(0));
  bag.Write(QStringLiteral("Color3"), color3_, Bgr(0xFFFFFF));
  bag.Write(QStringLiteral("ShowType"), s_.ShowType, qint32(0));
  bag.Write(QStringLiteral("LockKB"), s_.Lockkb, qint32(0));
  bag.Write(QStringLiteral("RoomName"), s_.RoomName, QStringLiteral("教室"));
  bag.Write(QStringLiteral("KMName"), s_.KmName, QStringLiteral("科目"));
  bag.Write(QStringLiteral("TEAName"), s_.Teaname, QStringLiteral("教师"));
}

void ykKBLable::ReadProperties(const PropertyBag& bag) {
  fillColor_ = bag.ReadColor(QStringLiteral("FillColor"), draw::ContainerBackColor(this));
  textBoxColor_ = bag.ReadColor(QStringLiteral("TextBoxColor"), 0xFFFFFF);
  // Stored directly: SetStyle would overwrite the TextBoxColor read just before.
  style_ = bag.ReadInt(QStringLiteral("Style"), 1);
  rounded_ = bag.ReadFlag(QStringLiteral("RoundedCornerTxtBox"), false);
  s_.Caption = bag.ReadText(QStringLiteral("Caption"), objectName());
  storedForeColor_ = bag.ReadColor(QStringLiteral("ForeColor"), 0);
  alignment_ = bag.ReadInt(QStringLiteral("Alignment"), 2);
  iconAlignment_ = bag.ReadInt(QStringLiteral("IconAlignment"), 0);
  const QFont font = bag.Read(QStringLiteral("Font"), draw::ContainerFont(this)).value<QFont>();
  picture_ = bag.Read(QStringLiteral("Picture"), QImage()).value<QImage>();
  iconSize_ = qint16(bag.ReadInt(QStringLiteral("IconSize"), 16));
  themeColor_ = bag.ReadInt(QStringLiteral("ThemeColor"), 0);
  colorFrom_ = bag.ReadColor(QStringLiteral("ColorFrom"), 0x9E9EFF);
  colorTo_ = bag.ReadColor(QStringLiteral("ColorTo"), 0xF0F0FF);
  color1_ = bag.ReadColor(QStringLiteral("Color1"), 0x646464);
  color2_ = bag.ReadColor(QStringLiteral("Color2"), 0);
  color3_ = bag.ReadColor(QStringLiteral("Color3"), 0xFFFFFF);
  s_.ShowType = bag.ReadInt(QStringLiteral("ShowType"), 0);
  s_.Lockkb = bag.ReadInt(QStringLiteral("LockKB"), 0);
  s_.RoomName = bag.ReadText(QStringLiteral("RoomName"), QStringLiteral("教室"));
  s_.KmName = bag.ReadText(QStringLiteral("KMName"), QStringLiteral("科目"));
  s_.Teaname = bag.ReadText(QStringLiteral("TEAName"), QStringLiteral("教师"));
  // The format is not in the bag and has to be derived once the alignment is known. Nothing here
  // notifies or paints.
  textFormat_ = draw::SingleLineFormat(alignment_);
  draw::CopyFont(font, font_);
}

}  // namespace zu
