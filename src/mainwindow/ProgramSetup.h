#pragma once
// What the zu program does first with its QApplication.

class QApplication;

namespace zu {

// Names the program with the application title, loads Qt's Chinese
// translations and maps the Windows font names onto the CJK fonts. The
// display name is left to follow the name: a display name set on its own is
// appended by the window system to every caption.
void SetUpProgram(QApplication& app);

}  // namespace zu
