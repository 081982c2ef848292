#pragma once
// A container that divides its area between two child controls, side by side
// or stacked, with a strip between them that the user drags. Every extent is
// kept in twips (15 to a pixel) and mapped to pixels when the children are
// placed, so the numbers stay those the window layouts were drawn in.

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QRect>

namespace zu {

class Resizer : public QFrame {
  Q_OBJECT
 public:
  explicit Resizer(QWidget* parent = nullptr);

  // Places a child in the splitter (design order). Only the first two count.
  void AddControl(QWidget* child);

  qint32 SeparatorSize() const { return separator_; }
  void SetSeparatorSize(qint32 twips);                 // ignored unless above 14
  qint32 Orientation() const { return orientation_; }  // 0 stacked, 1 side by side
  void SetOrientation(qint32 value);
  qint16 BorderStyle() const { return border_; }  // 0 none, 1 fixed single
  void SetBorderStyle(qint16 value);
  bool InvertControls() const { return invert_; }
  void SetInvertControls(bool on);
  QColor BackColor() const;
  void SetBackColor(const QColor& c);
  qint16 Appearance() const { return appearance_; }
  void SetAppearance(qint16 value) { appearance_ = value; }
  bool SplitterEnabled() const { return isEnabled(); }
  void SetSplitterEnabled(bool on);

  // The child in position 1 (top or left) and 2.
  qint32 MinControlSize1() const { return min_[placedOf(1)]; }
  qint32 MinControlSize2() const { return min_[placedOf(2)]; }
  void SetMinControlSize1(qint32 twips);  // ignored below 90
  void SetMinControlSize2(qint32 twips);
  bool Control1Visible() const { return visible_[placedOf(1)]; }
  bool Control2Visible() const { return visible_[placedOf(2)]; }
  void SetControl1Visible(bool on);
  void SetControl2Visible(bool on);
  qint32 Control1Size() const { return extentOf(1); }
  qint32 Control2Size() const { return extentOf(2); }
  void SetControl1Size(qint32 twips);
  void SetControl2Size(qint32 twips);
  // Gives the second control `twips` and the first the rest, once the
  // splitter is tall enough for the first to keep `minFirst`; says whether
  // it did.
  bool KeepControl2Size(qint32 twips, qint32 minFirst);

  // Where the child in a position stands, in twips (empty when none).
  QRect ControlRect(int position) const;

  // Lays the children out again.
  void Layout();

  // The drag on the strip, in twips relative to the splitter.
  void BeginDrag(QPoint twips);
  void DragTo(QPoint twips);

  // Inner size in twips.
  qint32 InnerWidth() const;
  qint32 InnerHeight() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  class Strip;
  friend class Strip;

  int placedOf(int position) const { return (position == 1) != invert_ ? 0 : 1; }
  bool haveBoth() const;
  QWidget* child(int position) const;
  qint32 extentOf(int position) const;
  void setExtent(int position, qint32 twips);
  // Places child `position` at a twips rectangle; gives the extent it took.
  qint32 place(int position, const QRect& twips);
  void setVisibleFlag(int position, bool on);

  QList<QPointer<QWidget>> placed_;
  QRect rect_[2];  // twips, by placed order
  qint32 min_[2] = {90, 90};
  bool visible_[2] = {true, true};
  qint32 separator_ = 45;
  qint32 orientation_ = 1;
  qint16 border_ = 1;
  qint16 appearance_ = 1;
  bool invert_ = false;
  QPoint last_;
  bool busy_ = false;
  QWidget* strip_ = nullptr;
};

}  // namespace zu
