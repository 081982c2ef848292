#pragma once
// The combined-class editor "设置大课（合班课）": one course of
// SpecialCourses at a time, its teachers, classes, slots and week.

#include <QDialog>
#include <QList>
#include <optional>

#include "model/Records.h"
#include "model/ShownRecord.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zu {

class SetKCts : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  explicit SetKCts(QWidget* owner);

  // The course shown; kept between openings.
  static qint16 t;

  QListWidget* List1;  // teachers
  QListWidget* List2;  // classes, ticked when taking part
  QLineEdit* Text1;    // course name
  QLineEdit* Text2;    // slot text, edited through the slot window
  QList<QRadioButton*> Option1;
  QPushButton *Command12, *Command11;           // ↑ ↓
  QPushButton *Command13, *Command14;           // 新建 删除
  QPushButton *Command1, *Command2, *Command3;  // 确定 取消 帮助
  QLabel* Label4;

  void ReWrite();
  // Writes the shown course back; false, with a message and the list shown
  // afresh, when that course is gone or was changed elsewhere meanwhile.
  bool StoreCourse();
  void NewCourse();
  void DeleteCourse();
  void Previous();
  void Next();
  void ChooseTeachers();
  void ChooseSlots();
  // False, with the message and every class unticked, while no course is named.
  bool CheckNamed();

  // Follows the course shown to its new place and the classes of the list
  // to their names; when the course is gone, says so and shows another.
  void RecordsRenumbered() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Points t at the course shown (others may have dissolved or moved
  // courses meanwhile); false, with a message and the list shown afresh,
  // when none is that course any more.
  bool findShown();
  void showPlace();
  ShownRecord shownCourse_;    // the course loaded (none for an empty one)
  SpecialCourseRecord shown_;  // and its values then
};

// Opens the one editor: with `course` set, shows that course modally, else
// modeless with the course shown last.
void ShowSetKCts(QWidget* owner, std::optional<qint16> course);

}  // namespace zu
