#pragma once
// "请选择一名教师": offers names and hands back the one clicked.

#include <QDialog>
#include <QString>

class QListWidget;

namespace zu {

class SelectTea2 : public QDialog {
  Q_OBJECT
 public:
  explicit SelectTea2(QWidget* owner);

  // ListTxt: names joined with ","; SelectTxt: the name preselected. Shows
  // the dialog modally; the choice is in OutTxt afterwards.
  void ShowForm(const QString& ListTxt, const QString& SelectTxt);
  QString OutTxt;

  void Load(const QString& ListTxt, const QString& SelectTxt);
  QListWidget* ListView1() const { return list_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void chosen();
  QListWidget* list_;
};

}  // namespace zu
