#pragma once
// The subject properties dialog "科目属性设置": one class subject, or the
// template of a subject or teaching group, with its hours and limits per
// lesson type, its requirement codes, the group teachers' requirements and
// members, and its room, teacher and kind.

#include <QDialog>
#include <array>
#include <optional>

#include "dialogs/SubjectEdits.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTreeWidget;

namespace zu {

class TSset;

class KmForm : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  explicit KmForm(QWidget* owner);

  // The record shown: class Ban's subject km, or group km's template while
  // Ban is negative. Kept between uses.
  static qint16 Ban;
  static qint16 km;

  void FormLoad();
  void LoadSubject();
  // False when nothing was written (the record went away meanwhile); the
  // dialog then shows the record again.
  bool ApplySubjectEdits();
  void ShowLessonTypeRow();
  SubjectEditValues Values() const;

  void Command1_Click();  // 确定
  void StepSubject(int by);
  void StepLessonType(int by);
  void Command8_Click();   // 自动计算
  void Command9_Click();   // 检测合理性
  void Command10_Click();  // 同步课时
  void Command6_Click();   // 同步特殊 / 默认设置
  void Command2_Click();   // 应用于..
  void Command3_Click();   // 新建
  void Command4_Click();   // 删除
  void Command5_Click();   // 改名
  void Text2_Click();      // the teacher chooser
  void List1_MouseUp();    // the member chooser
  void TabStrip1_Click(int index);
  void TabStrip2_Click(int index);

  // Follows the record shown to its new place and the lists of names to
  // what they are called now; when it is gone, says so and shows another.
  void RecordsRenumbered() override;

  EditedSubject Edited;
  qint16 TypeRow = 1;
  qint16 PageTab = 1;

  QTabBar *TabStrip1, *TabStrip2;
  std::array<QFrame*, 2> Frame1{};
  std::array<QFrame*, 3> Fram{};
  QTreeWidget* ListView1;
  QListWidget* List1;
  TSset *TSset1, *TSset2;
  std::array<QLabel*, 8> Label1{};
  std::array<QLineEdit*, 8> Text1{};
  QGroupBox* Frame2;
  QComboBox *Combo1, *Combo2;
  QLineEdit* Text2;
  QCheckBox *Check1, *Check2;
  QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7,
      *Command8, *Command9, *Command10, *Command11, *Command12, *Command13, *Command14;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  LessonTypeRow boxes() const;
  void setBoxes(const LessonTypeRow& row);
  void enableControls(bool all);
  void reloadAfterRefusal();
  void fillNameLists();
};

// Shows the one dialog (kept after closing, loaded afresh at each showing)
// on class Ban's subject km (group km for a negative
// Ban; an unset value keeps the last one), owned by `owner`: modal for a
// class subject, modeless for a group. Opened again while open, it shows
// the record afresh.
void ShowKmForm(QWidget* owner, std::optional<qint16> Ban, std::optional<qint16> km);
// The open dialog, or nullptr.
KmForm* OpenKmForm();

}  // namespace zu
