#pragma once
// The start-up window: prepares the student file, the server account and
// the comment library, then shows the main window and closes.

#include <QPointer>
#include <QWidget>

#include "comments/Form1.h"

class QLabel;

namespace velmo {

class WellCome : public QWidget {
  Q_OBJECT
 public:
  // With `runOnShow` the start-up runs once the window is first shown.
  explicit WellCome(bool runOnShow = true);
  ~WellCome() override;

  QLabel* Title;
  QLabel* Picture;
  QLabel* Status;
  QLabel* Reminder;

  // The start-up sequence (once). Ends with the main window shown, or with
  // stopped() when this version is refused.
  void InitUserData();
  Form1* MainWindow() const { return main_; }

 signals:
  void stopped();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QPointer<Form1> main_;
  bool started_ = false;
};

}  // namespace velmo
