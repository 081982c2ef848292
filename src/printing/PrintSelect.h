#pragma once
// The print selection dialog "选择打印对象": a tab per kind of object, a
// tree of them with check boxes, and one print job over the ticked ones.

#include <QDialog>
#include <vector>

#include "printing/PrintSelectTree.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zu {

class PrintSelect : public QDialog {
  Q_OBJECT
 public:
  explicit PrintSelect(QWidget* owner = nullptr);

  QTabBar* TabStrip1() const { return tabStrip1_; }
  QTreeWidget* TreeView1() const { return treeView1_; }
  QCheckBox* Check1() const { return check1_; }
  QGroupBox* Frame1() const { return frame1_; }
  QRadioButton* Option1(int i) const { return option1_[i]; }
  QPushButton* Command1(int i) const { return command1_[i]; }
  QPushButton* Command2() const { return command2_; }
  QPushButton* Command3() const { return command3_; }
  // The item whose key is `key`, or null.
  QTreeWidgetItem* Node(const QString& key) const;

  void FillTree(int kind);
  void PrintChecked();
  // A mouse button released over `item` (null: none).
  void TreeView1_MouseUp(QTreeWidgetItem* item);

 private:
  int selectedTab() const;
  TeacherGrouping grouping() const;

  QTabBar* tabStrip1_;
  QTreeWidget* treeView1_;
  QCheckBox* check1_;
  QGroupBox* frame1_;
  QRadioButton* option1_[4];
  QPushButton* command1_[2];
  QPushButton* command2_;
  QPushButton* command3_;
  std::vector<SelectNode> nodes_;
  std::vector<QTreeWidgetItem*> items_;
};

}  // namespace zu
