#pragma once
// Adding students: typed names or the "姓名" column of a workbook.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmo {

class Form1;

class Form6 : public QDialog {
  Q_OBJECT
 public:
  explicit Form6(Form1* main);

  QLabel* Label1;
  QPlainTextEdit* Text1;
  QLabel* Label2;
  QPushButton* Command2;  // 从Excel导入
  QPushButton* Command1;  // 确定

  void Confirm();
  void ChooseWorkbook();
  void ImportNamesFromExcel(const QString& path);

 private:
  void showProgress(const QString& text);
  Form1* main_;
};

}  // namespace velmo
