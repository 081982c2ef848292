#pragma once
// The library comment editor: writes a new library comment or corrects the
// selected one, posts it to the comment server and updates the local library.

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmo {

class Form1;

// Said when the editor opens without a signed-in account.
extern const char* const kOfflineEditor;

class Form2 : public QDialog {
  Q_OBJECT
 public:
  // `act` "edit" corrects the comment selected in the main window.
  Form2(Form1* main, const QString& act);

  QString Act;
  QLabel* Label1;
  QComboBox* Combo1;  // school level
  QComboBox* Combo2;  // category
  QComboBox* Combo3;  // grade
  QPlainTextEdit* Text1;
  QLabel* Label2;
  QPushButton* Command1;

  void Submit();

 private:
  Form1* main_;
  qint16 EditPyID = 0;
  bool posting_ = false;
};

}  // namespace velmo
