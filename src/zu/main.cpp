#include <QApplication>
#include <QStringList>

#include "files/NewSystemForm.h"
#include "mainwindow/KbMain.h"
#include "mainwindow/ProgramSetup.h"
#include "mainwindow/QtFrontend.h"
#include "mainwindow/Registry.h"
#include "operations/Startup.h"
#include "platform/WorkbookWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zu::SetUpProgram(app);
  platform::InstallWorkbookWindowHandOver();

  // The windows, views and print jobs of the other libraries.
  zu::InstallWindow(zu::LinkedWindow::NewSystemForm,
                    [](const zu::WindowArgs& a) { zu::NewSystemForm::Open(a.owner); });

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
