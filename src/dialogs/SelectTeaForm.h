#pragma once
// The teacher selection dialog "选择教师": one or several teachers, found
// quickly by pinyin code, digit picks and type-ahead.

#include <QDialog>
#include <QIcon>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTimer;

namespace zu {

// The teacher pictures: 0 no gender given, 1 男, 2 女.
QIcon TeacherIcon(int gender);

class SelectTeaForm : public QDialog {
  Q_OBJECT
 public:
  SelectTeaForm(QWidget* owner, const QString& teaString, qint16 teaGs, bool ShowBZR);

  // The exchange values; `teaString` is read back after the dialog closed.
  QString teaString;
  qint16 teaGs = 1;
  bool ShowBZR = false;

  QLabel* Label1;    // the hint
  QLineEdit* Text1;  // the current choice
  QLineEdit* Text2;  // pinyin code
  QListWidget* ListView1;
  QTimer* Timer1;
  QMenu* Menu_R;
  QPushButton* Command1;  // 确定
  QPushButton* Command2;  // 清空
  QPushButton* Command3;  // 新建
  QPushButton* Command4;  // 重置
  QPushButton* Command5;  // 帮助

  void FillTeacherList();
  // The type-ahead buffer, kept between uses.
  static QString& TypeAhead();

  void done(int r) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  bool single() const { return teaGs == 1; }
  void addRow(const QString& text, int gender);
  void selectRow(int n);
  QString selectedTexts(const QString& sep) const;
  void Text2_Change(const QString& text);
  bool Text2_KeyPress(int key, const QString& text);
  void ListTyped(const QString& text);
  void ListMouseUp(const QPoint& pos);
  void Command1_Click();
  bool filled_ = false;
};

// Shows the dialog modally and returns `teaString` as it is read back.
QString ShowSelectTea(QWidget* owner, const QString& teaString, qint16 teaGs, bool ShowBZR);

}  // namespace zu
