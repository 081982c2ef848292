#pragma once
// The class dialog "设置班的属性": a class's name, short name, head teacher,
// own presets and its ordered courses, with stepping through the grade,
// new and deleted classes and the copy and paste of class settings.

#include <QDialog>
#include <optional>

#include "model/Records.h"
#include "model/ShownRecord.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace zu {

class SetBan : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  explicit SetBan(QWidget* owner);

  // Fills every control from the model for class `ban`.
  void LoadClass(qint16 ban);
  // Writes the pending edits into the class shown; false when the user
  // answered that they want to correct them first.
  bool ApplyClassEdits(bool ask);

  void Ok_Click();
  void Grade_Picked(int index);
  void Step(int direction);
  void New_Click();
  void DeleteClass_Click();
  void Rename_Click();
  void HeadTeacher_Click();
  void AddCourse_Click();
  void EditCourse_Click();
  void DeleteCourse_Click();
  void MoveCourse(int direction);
  void Check_Click();
  void Copy_Click();
  void Paste_Click();
  void Help_Click();
  // Follows the class shown to its new place; when it is gone, says so and
  // shows another.
  void RecordsRenumbered() override;

  QLabel* Label4;  // the class on the clipboard
  QPushButton *Command9, *Command10;
  QTableWidget* ListView1;
  QPushButton *Command3, *Command4, *Command5, *Command6, *Command7, *Command8;
  QComboBox* Combo1;
  QLineEdit* Text1;  // 班名
  QPushButton *Command12, *Command11;
  QLabel* Label5;
  QLineEdit* Text2;   // 班名简
  QCheckBox* Check1;  // 自定义预设课表
  QCheckBox* Check2;  // 在课表中的班级名字使用简称
  QPushButton *Command13, *Command14, *Command15;
  QLineEdit* TxtBZR;
  QPushButton *Command1, *Command2, *Command16;
  QMenu* Menu_R;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void switchTo(qint16 ban);
  // The index of the class whose values the controls hold (it may have
  // moved since); -1 when it is gone.
  qint16 shownClass() const;
  QString selectedSubject() const;
  void selectSubject(const QString& name);
  bool hasCourseRows() const;

  // Reloads as on activation, keeping a head teacher just chosen.
  void activationReload();
  // While an action runs, activations (the return from the windows it
  // opens) only mark a reload for its end, after the action has applied
  // what it needs of the boxes.
  class Busy;
  int busy_ = 0;
  bool reloadPending_ = false;

  // The class shown, found again by ID and key; -1, with a message and the
  // dialog loaded afresh, when it is gone (or the store is refused while a
  // scheduling run works).
  qint16 storableClass();
  ShownRecord shown_;
  QString shownKey_;
  // The boxes as filled: a store writes what changed since.
  ClassRecord loaded_;
  bool loadedShortNames_ = false;
  // A head teacher chosen and not yet applied; it survives the reload that
  // follows the teacher chooser's closing.
  std::optional<QString> chosenHead_;
};

// The exchange value `Ban`: the class shown.
qint16& SetBanClass();
// Shows the one class dialog, modeless, owned by `owner`; `ban` is set first
// when given. An open dialog comes to the front and reloads.
void ShowSetBan(QWidget* owner, std::optional<qint16> ban = std::nullopt);
// Shows it modal, owned by `owner`, on class `ban`.
void ExecSetBan(QWidget* owner, qint16 ban);
SetBan* OpenSetBan();

}  // namespace zu
