#pragma once
// The subjects and groups dialog "设置科目/组": one group at a time with its
// name, pinyin code, kind and requirements, and who belongs to it.

#include <QDialog>
#include <optional>

#include "dialogs/GroupEdits.h"
#include "model/ShownRecord.h"

class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zu {

class SetGroup : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  explicit SetGroup(QWidget* owner);

  // The group shown; kept between uses.
  static qint16 gp;

  void LoadGroup();
  // False when the group went away meanwhile (it is then shown afresh).
  bool ApplyGroup();

  void Command1_Click();  // 确定
  void Step(int by);      // ↑ / ↓
  void Option_Click();    // 学科 / 组
  void Command4_Click();  // 新建
  void Command5_Click();  // 删除
  void Command6_Click();  // 改名
  void EditSlots(QLineEdit* box);
  // Follows the group shown to its new place and name; when it is gone,
  // says so and shows another.
  void RecordsRenumbered() override;

  QListWidget *List1, *List2;
  QLineEdit *Text1, *Text2, *Text3, *Text4;
  QRadioButton *Option1_0, *Option1_1;
  QPushButton *Command1, *Command2, *Command4, *Command5, *Command6, *Command7, *Command8,
      *Command9;
  QFrame* Picture1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool shown() const;
  // Points gp at the shown group again, whatever it is called now; false,
  // with a message and the list shown afresh, when it is gone (or while a
  // run works).
  bool findShown();
  ShownRecord shownGroup_;
  QString loadedName_;  // the name box as it was filled
  GroupValues loaded_;  // the boxes as filled: a store writes what changed since
};

// Shows the one dialog (kept after closing, loaded afresh at each showing)
// on group `gp` (unset: the last one): modeless, owned
// by `owner`, or modal. Opened again while open, it shows the group afresh.
void ShowSetGroup(QWidget* owner, std::optional<qint16> gp, bool modal);
SetGroup* OpenSetGroup();

}  // namespace zu
