#include <QApplication>

#include "comments/Form1.h"
#include "platform/AppSetup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::SetUpApplication(app, velmo::ApplicationTitle());
  velmo::Form1 window;
  window.show();
  return app.exec();
}
