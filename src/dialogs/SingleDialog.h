#pragma once
// What the subject dialogs share: places given in twips, and the one
// instance of a dialog shown modal or modeless.

#include <QDialog>
#include <QPointer>
#include <QRect>

namespace zu::single {

// Twips to pixels (15 twips a pixel).
inline QRect Twips(int left, int top, int width, int height) {
  return QRect(left / 15, top / 15, width / 15, height / 15);
}

template <class W>
W* Placed(W* w, int left, int top, int width, int height) {
  w->setGeometry(Twips(left, top, width, height));
  return w;
}

// Shows the one instance in `dialog`, made for `owner` when missing and
// otherwise loaded afresh by `reload` (another window may have changed the
// model meanwhile; unapplied boxes are dropped, as by the close box). A
// modal showing takes over an instance that is open modeless.
template <class D, class Reload>
void Show(QPointer<D>& dialog, QWidget* owner, bool modal, Reload reload) {
  if (dialog && modal && dialog->isVisible()) dialog->hide();
  if (dialog && dialog->parentWidget() != owner) dialog->setParent(owner, dialog->windowFlags());
  if (!dialog)
    dialog = new D(owner);
  else
    reload(*dialog);
  if (modal) {
    dialog->exec();
    return;
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

}  // namespace zu::single
