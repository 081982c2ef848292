#pragma once
// What every one of the three programs does first with its QApplication.

#include <QColor>
#include <QString>

#include "platform/PlatformFacts.h"

class QApplication;

namespace platform {

// Names the application (no display name: captions stand as set), loads Qt's Chinese translations
// (standard buttons read 是/否/取消) and maps the Windows font names onto the CJK font.
void SetUpApplication(QApplication& app, const QString& title);

// Adds the substitutions "宋体", "黑体" and friends → installed CJK fonts.
void InstallFontSubstitutions();

// The family that stands for the given Windows font name here.
QString SubstituteFamily(const QString& windowsName);

inline QColor BgrToColor(unsigned int bgr) { return QColor::fromRgba(BgrToArgb(bgr)); }

}  // namespace platform
