#pragma once
// The group picker "选择科目/组" and the new-group dialog "新建教研组".

#include <QDialog>
#include <functional>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;

namespace zu {

class SelectGroup : public QDialog {
  Q_OBJECT
 public:
  explicit SelectGroup(QWidget* owner);

  // In: the names shown as chosen, "|"-joined. Out: the text line after
  // "确定", the picked name in single choice, else unchanged.
  static QString GpTxt;
  // 1: single choice, subjects listed too; set back to 0 by every closing.
  static qint16 ShowGs;

  void ShowSelect();
  // Selects the rows named in the text line.
  void MarkRows();
  void ListMouseUp(Qt::MouseButton button, const QPoint& at);
  void Menu_New();
  void Menu_Edit();
  void Menu_Choose(bool chosen);

  QListWidget* ListView1;
  QLineEdit* Text1;
  QPushButton *Command1, *Command2;
  QMenu* Menu_R;
  QAction *M_Select, *M_Unselect, *M_New, *M_Delete, *M_Edit;
  // Pops the menu up; tests replace it.
  std::function<void(QMenu*)> PopupMenu;

 protected:
  void done(int r) override;

 private:
  int remembered_ = -1;  // group index of the row under the last right click
};

class NewGp : public QDialog {
  Q_OBJECT
 public:
  explicit NewGp(QWidget* owner);
  void Command1_Click();  // 创建

  QLineEdit* Text1;
  QRadioButton *Option1_0, *Option1_1;
  QPushButton* Command1;
};

// The picker as the other dialogs open it: modal, returns GpTxt.
QString PickGroups(QWidget* owner, const QString& GpTxt, qint16 ShowGs);

}  // namespace zu
