#include <QApplication>
#include <QStringList>

#include "mainwindow/KbMain.h"
#include "mainwindow/QtFrontend.h"
#include "operations/Startup.h"
#include "platform/AppSetup.h"
#include "platform/WorkbookWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::SetUpApplication(app, zu::ApplicationTitle());
  platform::InstallWorkbookWindowHandOver();

  zu::QtFrontend frontend;
  zu::SetFrontend(&frontend);

  zu::KbMain window;
  frontend.SetOwner(&window);

  // The start procedure shows the main window and opens the timetable named
  // on the command line.
  const QStringList args = app.arguments().mid(1);
  zu::Main(args.join(u' '));
  const int rc = app.exec();
  zu::SetFrontend(nullptr);
  return rc;
}
