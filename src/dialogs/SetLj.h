#pragma once
// The grade dialog "设置年级": one grade at a time with its classes and
// their head teachers; grades and classes are created, renamed and deleted
// from it.

#include <QDialog>
#include <optional>

#include "model/ShownRecord.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zu {

class SetLj : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  explicit SetLj(QWidget* owner);

  // Reloads the boxes and the class list for `lj`.
  void ShowGrade();
  // Applies the two boxes to the grade they show.
  // False, with a message, when the shown grade is gone.
  bool ApplyGradeEdits();

  void New_Click();
  void Delete_Click();
  void Rename_Click();
  void NewClass_Click();
  void DeleteClass_Click();
  void Step(int direction);
  void List_DoubleClick();

  // Follows the grade shown to its new place and lists its classes again;
  // when it is gone, says so and shows another.
  void RecordsRenumbered() override;

  QTableWidget* ListView1;
  QLineEdit* Text1;  // 年级名称
  QLineEdit* Text2;  // 简称
  QPushButton *Up, *Down, *New, *Delete, *Rename, *NewClass, *DeleteClass, *Ok, *Cancel;

 private:
  // The grade whose values the boxes hold, and its name as last found (""
  // when none is shown).
  ShownRecord shownGrade_;
  QString shownName_;
  // The class of each row of the list.
  QList<ShownRecord> rowClasses_;
  void listClasses();
  // The class of the selected row wherever it stands now; -1 for none.
  qint16 selectedClass();
  // The name box as it was filled.
  QString loadedName_;
  QString loadedShort_;  // the short-name box as filled
  // The shown grade found again (by ID, whatever it is called now); -1,
  // with a message and the dialog loaded afresh, when it is gone (or while
  // a scheduling run works).
  qint16 storableGrade();
  bool shown_ = false;
};

// The exchange value `lj`: the grade shown.
qint16& SetLjGrade();
// Shows the one grade dialog, modeless, owned by `owner`; `lj` is set first
// when given. An open dialog is only brought to the front.
void ShowSetLj(QWidget* owner, std::optional<qint16> lj = std::nullopt);
SetLj* OpenSetLj();

}  // namespace zu
