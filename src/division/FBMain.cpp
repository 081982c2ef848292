#include "division/FBMain.h"

namespace divvo {

QString ApplicationTitle() { return QStringLiteral("Divvo系统"); }

FBMain::FBMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(ApplicationTitle());
  resize(640, 480);
}

}  // namespace divvo
