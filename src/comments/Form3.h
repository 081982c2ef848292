#pragma once
// The export dialog: all students' comments to a workbook or a document.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmo {

class Form3 : public QDialog {
  Q_OBJECT
 public:
  explicit Form3(QWidget* owner);

  QLabel* Label1;
  QLineEdit* Text1;
  QPushButton* Command2;  // ...
  QPushButton* Command1;  // 确定
  QRadioButton* Option1[2];
  QCheckBox* Check1;

  void ChooseOption(int n);
  void ChoosePath();
  void Confirm();

 private:
  void ExportToExcel();
  void ExportToWord();
};

}  // namespace velmo
