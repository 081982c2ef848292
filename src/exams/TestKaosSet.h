#pragma once
// The dialog "设置考室": an exam room's name, classroom and students' source,
// exchanged as 名称|教室名|考生来源.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zu {

class TestKaosSet : public QDialog {
  Q_OBJECT
 public:
  explicit TestKaosSet(QWidget* owner);

  // Fills and shows the dialog modally; OutTxt holds the result (InTxt
  // unless closed with "确定").
  void ShowForm(const QString& InTxt);
  QString OutTxt;

  void Load(const QString& InTxt);
  QLineEdit* NameBox() const { return name_; }
  QComboBox* ClassroomBox() const { return classroom_; }
  QComboBox* SourceBox() const { return source_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void accept() override;
  QLineEdit* name_;
  QComboBox *classroom_, *source_;
  QPushButton *ok_, *cancel_;
};

}  // namespace zu
