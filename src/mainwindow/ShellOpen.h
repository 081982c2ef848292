#pragma once
// What the main window hands to the desktop: web addresses and the help file
// beside the program, nothing else.

#include <QString>

namespace zu {

// True for an address that starts with http:// or https://.
bool IsWebAddress(const QString& address);
// Opens a web address in the browser; anything else is refused. True when
// handed on.
bool OpenWebAddress(const QString& address);

// The help file beside the program.
QString HelpFilePath();
// Opens the help file when it exists; false when it is missing.
bool OpenHelpFile();

}  // namespace zu
