/*
 * Shows one modal message box and translates between the program's own button, icon and answer
 * types and those of Qt, so callers need not handle QMessageBox values.
 */
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

MsgAnswer ShowMessageBox(QWidget* parent, const QString& text,
                         MsgButtons buttons, MsgIcon icon) {
  // With no parent given, the active window is used; that too may be null, and the box then has no
  // parent.
  QMessageBox box(parent ? parent : QApplication::activeWindow());
  box.setWindowTitle(QApplication::applicationDisplayName());
  // Texts may come from files and servers: never rich text, never links.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
  }
  switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No |
                             QMessageBox::Cancel);
      break;
  }
  // Blocks in a nested event loop until the box is closed.
  box.exec();
  auto* clicked = box.clickedButton();
  // No clicked button maps to NoButton and so to the default case, where CloseAnswer decides from
  // the button set: No for YesNo, Cancel for YesNoCancel.
  switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: return CloseAnswer(buttons);
  }
}

}  // namespace platform
