#pragma once
// A tip over one control, as a plain rectangle or a balloon, with an
// optional title and title icon and its own colours. Set the properties,
// name the control and call Create(); later changes reach the tip at once.

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace zu {

class Tooltip : public QObject {
  Q_OBJECT
 public:
  Tooltip();
  ~Tooltip() override;

  void SetStyle(qint32 style) { style_ = style; }  // 1 balloon, else plain
  qint32 Style() const { return style_; }
  void SetCentered(bool on) { centered_ = on; }
  bool Centered() const { return centered_; }
  void SetParentControl(QWidget* control) { parent_ = control; }
  QWidget* ParentControl() const { return parent_; }
  void SetIcon(qint32 icon);  // 0 none, 1 information, 2 warning, 3 error
  qint32 Icon() const { return icon_; }
  void SetForeColor(quint32 bgr) { foreColor_ = bgr; }  // 0: the system's
  quint32 ForeColor() const { return foreColor_; }
  void SetTitle(const QString& title);
  QString Title() const { return title_; }
  void SetBackColor(quint32 bgr) { backColor_ = bgr; }  // 0: the system's
  quint32 BackColor() const { return backColor_; }
  void SetTipText(const QString& text) { tipText_ = text; }
  QString TipText() const { return tipText_; }

  // Attaches the tip to ParentControl (replacing an earlier one); nothing
  // without a control.
  void Create();
  bool HasTipWindow() const { return attached_ != nullptr; }
  // What the tip shows now (rich text).
  QString TipHtml() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void destroyTip();
  qint32 style_ = 0, icon_ = 0;
  bool centered_ = false;
  quint32 foreColor_ = 0, backColor_ = 0;
  QString title_, tipText_;
  QPointer<QWidget> parent_, attached_;
  // The title is taken over when set with an icon, or at Create.
  QString shownTitle_;
  qint32 shownIcon_ = 0;
};

}  // namespace zu
