#pragma once
// The main window of the comment program.

#include <QMainWindow>

namespace velmo {

QString ApplicationTitle();

class Form1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);
};

}  // namespace velmo
