#pragma once
// The period properties dialog "设置课性质": name, half-day and times of one
// period, exchanged through `JsStr`.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zu {

class SetKeJsForm : public QDialog {
  Q_OBJECT
 public:
  explicit SetKeJsForm(QWidget* owner, const QString& jsStr);
  QString JsStr;  // after "确定" the new string, else the one passed in

  QLineEdit* Text1;
  QLineEdit* Text2;
  QLineEdit* Text3;
  QRadioButton* Option1[2];
  QCheckBox* Check1;
  QComboBox* Combo1;

 private:
  void Command1_Click();
  QStringList fields_;
};

// Shows the dialog modally over `owner` and returns the resulting string.
QString EditPeriodProperties(QWidget* owner, const QString& jsStr);

}  // namespace zu
