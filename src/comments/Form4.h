#pragma once
// The settings dialog: the document export's signature and the two picking
// options of the main window.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmo {

class Form1;

class Form4 : public QDialog {
  Q_OBJECT
 public:
  explicit Form4(Form1* main);

  QLabel* Label1;
  QPlainTextEdit* Text1;
  QCheckBox* Check1;
  QCheckBox* Check2;
  QPushButton* Command1;

  void Confirm();

 private:
  Form1* main_;
};

}  // namespace velmo
