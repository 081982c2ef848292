#include <QApplication>

#include "mainwindow/KbMain.h"
#include "mainwindow/QtFrontend.h"
#include "platform/AppSetup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::SetUpApplication(app, zu::ApplicationTitle());

  zu::QtFrontend frontend;
  zu::SetFrontend(&frontend);

  zu::KbMain window;
  frontend.SetOwner(&window);
  window.showMaximized();
  const int rc = app.exec();
  zu::SetFrontend(nullptr);
  return rc;
}
