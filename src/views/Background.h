#pragma once
// Widgets that fill their background with one colour.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace zu {

// `w` fills its background with `colour`.
inline void FillBackground(QWidget* w, const QColor& colour) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
}

}  // namespace zu
