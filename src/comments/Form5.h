#pragma once
// The library refresh window: downloads the whole library once it is shown.

#include <QDialog>

class QLabel;

namespace velmo {

class Form1;

class Form5 : public QDialog {
  Q_OBJECT
 public:
  explicit Form5(Form1* main);

  QLabel* Label1;
  QLabel* Label2;  // progress
  QLabel* Label3;  // note

  // The download and the refresh of the main window; closes the window.
  void Run();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Form1* main_;
  bool started_ = false;
};

}  // namespace velmo
