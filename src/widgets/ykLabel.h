#pragma once
// The day and period headers of the timetable grid: a flat or vertically
// graded background with a white inner frame and a blue caption, drawn into
// a kept image whenever a property changes or the size does. Mouse events
// go to the host in twips, with the hand cursor over the label.

#include <QFont>
#include <QImage>

#include "widgets/DrawnControl.h"
#include "widgets/PropertyBag.h"

namespace zu {

class ykKBLable;

class ykLabel : public DrawnControl {
  Q_OBJECT
 public:
  // `name` is the caption of a new instance.
  explicit ykLabel(QWidget* parent = nullptr, const QString& name = QString());

  qint16 ShowType() const { return showType_; }
  void SetShowType(qint16 v) { showType_ = v; }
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
  // 0 left, 1 right, 2 centred, 3 centred and wrapped from the top.
  qint32 Alignment() const { return alignment_; }
  void SetAlignment(qint32 v);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& v);
  // Gives the cell control this label's five colours.
  void CopyTo(ykKBLable* nCtl) const;
  QFont Font() const { return font_; }
  void SetFont(const QFont& f);

  quint32 TextFormat() const { return textFormat_; }
  const QImage& Image() const { return image_; }

  void WriteProperties(PropertyBag& bag) const;
  void ReadProperties(const PropertyBag& bag);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void Repaint();
  void changed(const char* name);

  qint16 showType_ = 0;
  Bgr color1_ = 0x646464;
  Bgr color2_ = 0;
  Bgr color3_ = 0xFFFFFF;
  Bgr colorTo_ = 0xF0F0FF;
  Bgr colorFrom_ = 0x9E9EFF;
  qint32 alignment_ = 2;
  quint32 textFormat_ = 0;
  QString caption_;
  QFont font_;
  QImage image_;
};

}  // namespace zu
