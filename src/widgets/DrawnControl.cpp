/*
 * Turns Qt press, move and release events into the MouseDown, MouseMove and MouseUp signals, with
 * draw::MouseArgsOf doing the conversion; its flag is true only for moves.
 */
#include "widgets/DrawnControl.h"

#include <QMouseEvent>

namespace zu {

void DrawnControl::mousePressEvent(QMouseEvent* e) {
  const draw::MouseArgs a = draw::MouseArgsOf(e, false);
  emit MouseDown(a.Button, a.Shift, a.X, a.Y);
}

void DrawnControl::mouseMoveEvent(QMouseEvent* e) {
  const draw::MouseArgs a = draw::MouseArgsOf(e, true);
  emit MouseMove(a.Button, a.Shift, a.X, a.Y);
}

void DrawnControl::mouseReleaseEvent(QMouseEvent* e) {
  const draw::MouseArgs a = draw::MouseArgsOf(e, false);
  emit MouseUp(a.Button, a.Shift, a.X, a.Y);
}

}  // namespace zu
