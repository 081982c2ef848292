#pragma once
// The drawn label of the classic timetable grid: a vertical gradient from
// FillColor at the top to BackColor at the bottom with a frame, one centred
// line of text and a small padlock for a locked lesson. It keeps no image:
// every paint request draws it from its properties.

#include "widgets/DrawnControl.h"
#include "widgets/PropertyBag.h"

namespace zu {

class JBLabel : public DrawnControl {
  Q_OBJECT
 public:
  explicit JBLabel(QWidget* parent = nullptr);

  // Paints again (from the next paint request on).
  void Refresh();
  Bgr BackColor() const { return backColor_; }
  void SetBackColor(Bgr v);
  bool Lockkb() const { return lockkb_; }
  void SetLockkb(bool v);
  // While set, every effective change repaints.
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool v);
  Bgr FillColor() const { return fillColor_; }
  void SetFillColor(Bgr v);
  Bgr ForeColor() const { return foreColor_; }
  void SetForeColor(Bgr v);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& v);

  void WriteProperties(PropertyBag& bag) const;
  void ReadProperties(const PropertyBag& bag);

  // Draws the label as a paint request does.
  void Paint(QPainter& p) const;

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void changed(const char* name);

  Bgr backColor_ = 0x8000000F;
  bool autoRedraw_ = true;
  Bgr fillColor_ = 0;
  Bgr foreColor_ = 0x80000012;
  QString caption_;
  bool lockkb_ = false;
  bool pressed_ = false;
};

}  // namespace zu
