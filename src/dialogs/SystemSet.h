#pragma once
// The system settings dialog "系统设置": basic information, scheduling
// options, print options and the ordering of grades, classes, teachers and
// groups.

#include <QDialog>
#include <array>

#include "dialogs/SystemSettings.h"
#include "model/ShownRecord.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QPushButton;
class QTreeWidget;

namespace zu {

class PaneHost;

class SystemSet : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  explicit SystemSet(QWidget* owner);

  void ReWrite();
  SettingsValues Values() const;
  void Command1_Click();  // 确定
  void Redistribute_Click();
  void EditTemplate_Click();   // 修改模板
  void ResetTemplate_Click();  // 重置模板
  void FillOrderTree();
  void Move(int direction);
  // Lists the order page again, the entry picked still picked.
  void RecordsRenumbered() override;

  QTabWidget* TabStrip1;
  QLineEdit *SchoolName, *TimetableName, *Password, *Days, *EffectiveDays, *RegularLessons;
  QCheckBox *AutoHelp, *ShowId;
  QComboBox* Weeks;
  QLineEdit* LessonTypes;
  std::array<QLineEdit*, 8> Limits{};
  QListWidget* List1;
  QRadioButton *Classic, *NewStyle;
  std::array<QCheckBox*, 15> Print{};
  QPlainTextEdit *Header, *Footer;
  QLineEdit* TextPrintgs;
  QPushButton *EditTemplate, *ResetTemplate;
  std::array<QRadioButton*, 3> OrderKind{};
  QTreeWidget* TreeView1;
  QLabel* LabWZ;
  bool OrderChanged = false;
  // The main window, whose caption follows a stored 学校名 or 课表名.
  PaneHost* Host = nullptr;
  // The first showing's tip was given; kept for the whole run.
  static bool TipShown;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // The store step; false when a value was refused.
  bool store(bool redistribute = false);
  // Picks the node of the order tree whose record is `r`.
  void pickOrderEntry(const ShownRecord& r);
  // The record of the order tree's current node.
  ShownRecord picked_;
  SettingsValues loaded_;  // the boxes as filled: a store writes what changed since
};

// Shows the one settings dialog, modeless and owned by `owner`, on page
// `page` (0 基本信息, 1 排课选项, 2 打印选项, 3 排序). `host` is the main
// window as the dialog may ask it.
void ShowSchoolSettings(QWidget* owner, int page, PaneHost* host = nullptr);
// Reloads the settings dialog when it is open (after a new period plan).
void ReloadSchoolSettings();

}  // namespace zu
