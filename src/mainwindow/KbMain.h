#pragma once
// The main window of the timetabling program.

#include <QMainWindow>

namespace zu {

class KbMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit KbMain(QWidget* parent = nullptr);
};

// The application title, also the caption of every message box.
QString ApplicationTitle();

}  // namespace zu
