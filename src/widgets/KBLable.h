#pragma once
// A drawn box with an optional caption and icon in one of five styles (flat
// box, themed gradient panel, text box, bar, caption window) and, for the
// panel and the window, six colour themes. It is a container: child
// controls lie on top of its painting, which is kept in an image and drawn
// again after every property write and size change.

#include <QFont>
#include <QImage>

#include "widgets/DrawnControl.h"
#include "widgets/PropertyBag.h"

namespace zu {

class KBLable : public DrawnControl {
  Q_OBJECT
 public:
  // `name` is the caption of a new instance.
  explicit KBLable(QWidget* parent = nullptr, const QString& name = QString());

  Bgr FrameColor() const { return frameColor_; }
  void SetFrameColor(Bgr v);
  Bgr FillColor() const { return fillColor_; }
  void SetFillColor(Bgr v);
  bool RoundedCornerTxtBox() const { return rounded_; }
  void SetRoundedCornerTxtBox(bool v);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& v);
  // 0 left, 1 right, any other value centred.
  qint32 Alignment() const { return alignment_; }
  void SetAlignment(qint32 v);
  // 0 flat box, 1 themed panel, 2 text box, 3 bar, 4 caption window.
  qint32 Style() const { return style_; }
  void SetStyle(qint32 v);
  Bgr ForeColor() const { return foreColor_; }
  void SetForeColor(Bgr v);
  Bgr TextBoxColor() const { return textBoxColor_; }
  void SetTextBoxColor(Bgr v);
  // The surface's background.
  Bgr BackColorOLD() const { return backColorOld_; }
  void SetBackColorOLD(Bgr v);
  QFont Font() const { return font_; }
  void SetFont(const QFont& f);
  QImage Picture() const { return picture_; }
  void SetPicture(const QImage& v);
  qint16 IconSize() const { return iconSize_; }
  void SetIconSize(qint16 v);
  // 0 icon left, 1 right, other values at the style's own place.
  qint32 IconAlignment() const { return iconAlignment_; }
  void SetIconAlignment(qint32 v);
  // 0..5; 5 takes ColorFrom, BackColor and FrameColor.
  qint32 ThemeColor() const { return themeColor_; }
  void SetThemeColor(qint32 v);
  Bgr ColorFrom() const { return colorFrom_; }
  void SetColorFrom(Bgr v);
  bool Lockkb() const { return lockkb_; }
  void SetLockkb(bool v);
  Bgr BackColor() const { return backColor_; }
  void SetBackColor(Bgr v);

  // The colours styles 1 and 4 paint with.
  Bgr DrawColorFrom() const { return drawFrom_; }
  Bgr DrawColorTo() const { return drawTo_; }
  Bgr DrawFrameColor() const { return drawFrame_; }
  quint32 TextFormat() const { return textFormat_; }
  const QImage& Image() const { return image_; }

  void WriteProperties(PropertyBag& bag) const;
  void ReadProperties(const PropertyBag& bag);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void applyTheme();
  void applyStyleDefaults();
  void Repaint();

  Bgr frameColor_ = 0;
  Bgr fillColor_ = 0;
  bool rounded_ = false;
  QString caption_;
  qint32 alignment_ = 2;
  qint32 style_ = 1;
  Bgr foreColor_ = 0;
  Bgr textBoxColor_ = 0xFFFFFF;
  Bgr backColorOld_ = 0;
  Bgr surfaceBack_ = 0;
  QFont font_;
  QImage picture_;
  qint16 iconSize_ = 16;
  qint32 iconAlignment_ = 0;
  qint32 themeColor_ = 0;
  Bgr colorFrom_ = 0;
  bool lockkb_ = false;
  Bgr backColor_ = 0;
  Bgr drawFrom_ = 0;
  Bgr drawTo_ = 0;
  Bgr drawFrame_ = 0;
  quint32 textFormat_ = 0;
  QImage image_;
};

}  // namespace zu
