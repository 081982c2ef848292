#pragma once
// The new-class dialog "新建班": one or more classes in a named grade.

#include <QDialog>

#include "model/ShownRecord.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zu {

class NewBan : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  explicit NewBan(QWidget* owner);

  // "创建": adds the typed classes and closes; stays open when the names
  // are blank or the grade is unknown.
  void Create_Click();

  // The grade box lists the grades as they are called now; a grade picked
  // stays picked under its new name, and goes when it is deleted.
  void RecordsRenumbered() override;

  QComboBox* Combo1;  // 新班所在的年级
  QLineEdit* Text1;   // 新班的名称
  QPushButton* Command1;

 private:
  void fillGrades();
};

// The exchange values: `ljStr` goes into the grade box at load, `NewBanid`
// is the index of the last class added (-1 for none).
QString& NewBanGrade();
qint16& NewBanid();

// Modal, owned by `owner`: returns NewBanid.
qint16 RunNewBan(QWidget* owner, const QString& ljStr);
// Modeless, owned by `owner` (the tree's "新建班").
void ShowNewBan(QWidget* owner, const QString& ljStr);
// The open dialog, or nullptr.
NewBan* OpenNewBan();

}  // namespace zu
