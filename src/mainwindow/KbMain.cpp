#include "mainwindow/KbMain.h"

namespace zu {

QString ApplicationTitle() { return QStringLiteral("Lumo排课系统单机版"); }

KbMain::KbMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(ApplicationTitle());
  resize(1024, 700);
}

}  // namespace zu
