#pragma once
// One drawn cell of the timetable grid, a subject tile beside it, or the
// drag copy. It copies its slot's class cells out of the school on Refresh,
// derives the texts for the week and display type shown and paints them into
// a kept image; writes store only (the host calls Refresh or ReWrite), except
// Zou, which re-derives and paints.

#include <QFont>
#include <QImage>

#include "widgets/CellTexts.h"
#include "widgets/DrawnControl.h"
#include "widgets/PropertyBag.h"

namespace zu {

class ykKBLable : public DrawnControl {
  Q_OBJECT
 public:
  // `name` is the caption of a new instance.
  explicit ykKBLable(QWidget* parent = nullptr, const QString& name = QString());

  qint16 DispStat() const { return dispStat_; }
  void SetDispStat(qint16 v) { dispStat_ = v; }
  qint16 JinZhi() const { return jinZhi_; }
  void SetJinZhi(qint16 v) { jinZhi_ = v; }
  qint16 DispType() const { return s_.DispType; }
  void SetDispType(qint16 v) { s_.SetDispType(v); }
  qint16 Zou() const { return s_.Zou; }
  void SetZou(qint16 v);
  qint16 km() const { return s_.km; }
  void SetKm(qint16 v) { s_.km = v; }
  qint16 Ban() const { return s_.Ban; }
  void SetBan(qint16 v) { s_.Ban = v; }
  qint16 Tea() const { return s_.Tea; }
  void SetTea(qint16 v) { s_.Tea = v; }
  qint16 js() const { return s_.js; }
  void SetJs(qint16 v) { s_.js = v; }
  qint32 FatherBox() const { return s_.FatherBox; }
  void SetFatherBox(qint32 v) { s_.FatherBox = v; }
  qint32 ShowType() const { return s_.ShowType; }
  void SetShowType(qint32 v);
  qint32 Lockkb() const { return s_.Lockkb; }
  void SetLockkb(qint32 v);
  Bgr Color1() const { return color1_; }
  void SetColor1(Bgr v);
  Bgr Color2() const { return color2_; }
  void SetColor2(Bgr v);
  Bgr Color3() const { return color3_; }
  void SetColor3(Bgr v);
  Bgr ColorTo() const { return colorTo_; }
  void SetColorTo(Bgr v);
  Bgr ColorFrom() const { return colorFrom_; }
  void SetColorFrom(Bgr v);
  qint16 HeBan() const { return s_.HeBan; }
  void SetHeBan(qint16 v) { s_.HeBan = v; }
  QString BjName() const { return s_.BjName; }
  void SetBjName(const QString& v) { s_.BjName = v; }
  QString Text() const { return s_.Text(); }
  QString RoomName() const { return s_.RoomName; }
  void SetRoomName(const QString& v);
  QString KmName() const { return s_.KmName; }
  void SetKmName(const QString& v);
  QString KmSet() const { return s_.KmSet; }
  void SetKmSet(const QString& v) { s_.KmSet = v; }
  QString Teaname() const { return s_.Teaname; }
  void SetTeaname(const QString& v);
  // Makes nCtl show what this one shows, deriving its texts from the school.
  void CopyTo(ykKBLable* nCtl) const;
  Bgr FillColor() const { return fillColor_; }
  void SetFillColor(Bgr v);
  bool RoundedCornerTxtBox() const { return rounded_; }
  void SetRoundedCornerTxtBox(bool v);
  QString Caption() const { return s_.Caption; }
  void SetCaption(const QString& v) { s_.Caption = v; }
  qint32 Alignment() const { return alignment_; }
  void SetAlignment(qint32 v);
  qint32 Style() const { return style_; }
  void SetStyle(qint32 v);
  // The drawing surface's text colour.
  Bgr ForeColor() const { return foreColor_; }
  void SetForeColor(Bgr v) {
    foreColor_ = v;
    notify("ForeColor");
  }
  Bgr TextBoxColor() const { return textBoxColor_; }
  void SetTextBoxColor(Bgr v);
  QFont Font() const { return font_; }
  void SetFont(const QFont& f);
  QImage Picture() const { return picture_; }
  void SetPicture(const QImage& v);
  qint16 IconSize() const { return iconSize_; }
  void SetIconSize(qint16 v);
  qint32 IconAlignment() const { return iconAlignment_; }
  void SetIconAlignment(qint32 v);
  qint32 ThemeColor() const { return themeColor_; }
  void SetThemeColor(qint32 v);

  // Reloads the weeks from the school, derives the texts and paints.
  void Refresh();
  // Paints only.
  void ReWrite();

  // Design persistence.
  void WriteProperties(PropertyBag& bag) const;
  void ReadProperties(const PropertyBag& bag);

  // What the paint left (for tests and hosts).
  const QImage& Image() const { return image_; }
  qint16 LockMark() const { return s_.LockMark; }
  quint32 TextFormat() const { return textFormat_; }
  const QList<CellRecord>& ZouKB() const { return s_.ZouKB; }

 signals:
  void DblClick();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void PaintCell();
  void paintText(QPainter& p, const QString& text, int points, Bgr colour, int top, int bottom,
                 quint32 format, int left, int right);

  CellTexts s_;
  qint16 dispStat_ = 0;
  qint16 jinZhi_ = 0;
  Bgr color1_ = 0x646464;
  Bgr color2_ = 0;
  Bgr color3_ = 0xFFFFFF;
  Bgr colorTo_ = 0xF0F0FF;
  Bgr colorFrom_ = 0x9E9EFF;
  Bgr fillColor_ = 0;
  bool rounded_ = false;
  qint32 alignment_ = 2;
  qint32 style_ = 1;
  Bgr foreColor_ = 0;
  Bgr storedForeColor_ = 0;
  Bgr textBoxColor_ = 0xFFFFFF;
  QFont font_;
  QImage picture_;
  qint16 iconSize_ = 16;
  qint32 iconAlignment_ = 0;
  qint32 themeColor_ = 0;
  quint32 textFormat_ = 0;
  int textMargin_ = 6;
  QImage image_;
};

}  // namespace zu
