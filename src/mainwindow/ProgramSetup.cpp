/*
 * Hands the application and its title to the platform layer's setup.
 */
#include "mainwindow/ProgramSetup.h"

#include <QApplication>

#include "mainwindow/KbMain.h"
#include "platform/AppSetup.h"

namespace zu {

void SetUpProgram(QApplication& app) { platform::SetUpApplication(app, ApplicationTitle()); }

}  // namespace zu
