#pragma once
// The one window of the class-division program.

#include <QMainWindow>

namespace divvo {

QString ApplicationTitle();

class FBMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit FBMain(QWidget* parent = nullptr);
};

}  // namespace divvo
