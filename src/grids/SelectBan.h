#pragma once
// The class picker "选择班": a tree of grades and their classes with check
// boxes. Ticking a grade ticks its classes; "确定" gives the ticked class
// indexes joined by "|".

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zu {

class SelectBan : public QDialog {
  Q_OBJECT
 public:
  explicit SelectBan(QWidget* owner = nullptr);

  // Class indexes left out ("|"-joined, "" none) and the result.
  QString NoSelectBans;
  QString SelectBans;

  // Builds the tree and shows the picker modally.
  void ShowSelect();
  // Builds the tree only (ShowSelect does it first).
  void BuildTree();

  QTreeWidget* TreeView1;
  QPushButton* Command1;  // 全选
  QPushButton* Command2;  // 重置
  QPushButton* Command3;  // 确定

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void tickAll(bool on);
  void copyGradeTick(QTreeWidgetItem* grade);
  void Command3_Click();
  bool copying_ = false;
};

// Installs the picker as the one the views and dialogs open.
void InstallSelectBan();

}  // namespace zu
