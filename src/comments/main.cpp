/*
 * Sets up the application, loads the saved settings and installs the prompts before the start
 * window is built, runs the event loop, then withdraws the prompts before they go out of scope.
 */
#include <QApplication>

#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"
#include "comments/WellCome.h"
#include "platform/AppSetup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::SetUpApplication(app, velmo::ApplicationTitle());
  velmo::State().Settings = velmo::LoadSettings();
  velmo::WidgetPrompts prompts;
  velmo::SetPrompts(&prompts);
  velmo::WellCome start;
  QObject::connect(&start, &velmo::WellCome::stopped, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  start.show();
  const int rc = app.exec();
  velmo::SetPrompts(nullptr);
  return rc;
}
