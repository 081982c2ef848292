#include <QApplication>

#include "division/FBMain.h"
#include "platform/AppSetup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::SetUpApplication(app, divvo::ApplicationTitle());
  divvo::FBMain window;
  window.show();
  return app.exec();
}
