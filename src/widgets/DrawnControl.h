#pragma once
// What every drawn control shares: its mouse events passed on to the host
// with positions in twips, and the notice that a saved property changed.

#include <QWidget>

#include "widgets/DrawKit.h"

namespace zu {

class DrawnControl : public QWidget {
  Q_OBJECT
 public:
  using Bgr = draw::Bgr;
  explicit DrawnControl(QWidget* parent = nullptr) : QWidget(parent) { setMouseTracking(true); }

 signals:
  void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
  void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
  void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
  // A property a design keeps was written.
  void PropertyChanged(const QString& name);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }
};

}  // namespace zu
