#pragma once
// Modal message boxes with the program's title as caption.

#include <QString>

#include "platform/MessageTypes.h"

class QWidget;

namespace platform {

// Shows the box modally over `parent` (or the active window) and returns the
// button pressed. The caption is the application's display name.
MsgAnswer ShowMessageBox(QWidget* parent, const QString& text,
                         MsgButtons buttons, MsgIcon icon = MsgIcon::None);

}  // namespace platform
