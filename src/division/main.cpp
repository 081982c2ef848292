/*
 * Starts the class-division program; the home page address is stored before the window is built,
 * since the window reads it then.
 */
#include <QApplication>

#include "division/FBMain.h"
#include "platform/AppSetup.h"
#include "platform/WorkbookWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::SetUpApplication(app, divvo::ApplicationTitle());
  platform::InstallWorkbookWindowHandOver();
  divvo::SetHomePageAddress(divvo::LoadHomePageAddress());
  divvo::FBMain window;
  window.show();
  return app.exec();
}
