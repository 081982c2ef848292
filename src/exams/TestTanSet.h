#pragma once
// The dialog "设置一堂考试": one exam slot's default time and its rows of
// grade, subject and custom time, exchanged as the slot text.

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zu {

class TestTanSet : public QDialog {
  Q_OBJECT
 public:
  explicit TestTanSet(QWidget* owner);

  // Loads the slot text and shows the dialog modally; the result is in
  // outStr (the text given, unless closed with "确定").
  void ShowInput(const QString& theText);
  QString outStr;

  // Loads without showing (ShowInput's first steps).
  void Load(const QString& theText);
  struct Row {
    QComboBox* grade;
    QComboBox* subject;
    QLineEdit* time;
    QPushButton* remove;
  };
  QLineEdit* TimeBox() const { return time_; }
  // The rows that exist, row 0 included while hidden.
  const std::vector<Row>& Rows() const { return rows_; }
  int VisibleRows() const;
  QPushButton* AddButton() const { return add_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* HelpButton() const { return help_; }

 private:
  void newRow();
  void addRow(const QString& grade, const QString& subject, const QString& time);
  void removeRow(QPushButton* sender);
  void accept() override;
  void fitHeight();

  QLineEdit* time_;
  QPushButton *help_, *ok_, *add_;
  std::vector<Row> rows_;
};

}  // namespace zu
