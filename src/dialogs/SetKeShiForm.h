#pragma once
// The limits dialog "课时和连堂设置": the five limit tables for 1 to 40
// lessons a week and the switch 最值全部计算.

#include <QDialog>

#include "dialogs/SetKeShi.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace zu {

class SetKeShiForm : public QDialog {
  Q_OBJECT
 public:
  explicit SetKeShiForm(QWidget* owner);

  QLabel* Label2;
  QLineEdit* Text1[5];
  QTreeWidget* ListView1;
  QCheckBox* Check1;

  void Fill(const LimitTables& tables, qint16 allTypes);
  void SelectRow(int n);  // 1..40
  void Command3_Click();  // 计算
  void Command1_Click();  // 确定

 private:
  int current_ = 1;
  bool filling_ = false;
};

// Shows the one limits dialog, modeless and owned by `owner`.
void ShowLimitsDialog(QWidget* owner);

}  // namespace zu
