#pragma once
// Tips and input prompts shared by many windows.

#include <QString>

#include "model/Frontend.h"

namespace zu {

// Shows a help bubble for `seconds` (-1: until closed). A counted tip is
// suppressed while 自动帮助 is off; -1 and 0 always show. Every tip goes
// through here. Returns the bubble, so that the caller may close it early;
// null when none was opened.
Tip ShowTip(const QString& text, qint16 seconds);

// The pick-or-type box; "" after Cancel.
QString AskInput(const QString& caption, const QString& choices, const QString& def);

// Names of the groups, "|"-joined: mode 1 subjects, mode 2 teaching groups,
// any other mode all of them.
QString GroupNameList(qint16 mode);

}  // namespace zu
