#include "comments/Form1.h"

namespace velmo {

QString ApplicationTitle() { return QStringLiteral("LumoVelmo管理系统"); }

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(ApplicationTitle());
  resize(800, 600);
}

}  // namespace velmo
