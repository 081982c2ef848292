#pragma once
// Layout helpers shared by the teacher dialogs and the slot editors.

#include <QDialog>
#include <QRect>

#include "platform/PlatformFacts.h"

namespace zu::teacherdlg {

// A control's place given in twips.
inline QRect Tw(int x, int y, int w, int h) {
  using platform::TwipsToPixels;
  return QRect(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(w), TwipsToPixels(h));
}

// Fixed single border, no minimise or maximise box, of `w` × `h` twips.
inline void FixedDialog(QDialog* d, const QString& caption, int w, int h) {
  d->setWindowTitle(caption);
  d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint);
  if (w > 0) d->setFixedSize(Tw(0, 0, w, h).size());
}

}  // namespace zu::teacherdlg
