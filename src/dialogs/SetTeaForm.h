#pragma once
// The teacher dialog "教师属性": one teacher at a time, its name, sex,
// pinyin code, groups, special arrangement and courses.

#include <QDialog>
#include <QList>
#include <optional>

#include "dialogs/SetTea.h"
#include "model/ShownRecord.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zu {

class PaneHost;

class SetTea : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  SetTea(QWidget* owner, PaneHost* host);

  // The teacher shown; kept between uses.
  static qint16 Tea;

  QTreeWidget* ListView1;
  QPushButton* Command1;                        // 任课情况
  QLabel* Label4;                               // hours summary
  QList<QLabel*> Image1;                        // none, 男, 女
  QLineEdit* Text1;                             // name
  QPushButton *Command7, *Command8;             // ↑ ↓
  QList<QRadioButton*> Option1;                 // 男 女
  QLineEdit *Text4, *Text2, *Text3;             // pinyin, groups, special arrangement
  QPushButton *Command4, *Command5, *Command6;  // 新建 删除 改名
  QPushButton *Command2, *Command3;             // 确定 取消
  QMenu* Menu_R;

  void LoadTeacher();
  void ShowHoursSummary();
  // Writes the working copy into the model; false when the user chose to go
  // on editing a teacher without courses, or when the shown teacher is gone
  // (then the dialog shows another).
  bool ApplyTeacher(bool ask);
  void Courses_Click();  // 任课情况
  void Previous();
  void Next();
  void NewTeacherClick();
  void DeleteTeacherClick();
  void RenameClick();
  void EditRow();
  void RemoveRow();
  void SetSex(qint16 sex);
  void ChooseGroups();
  void ChooseSpecial();

  QList<TeacherCourseRow> Rows() const;

  // Follows the teacher shown to its new place; when it is gone, says so
  // and shows another.
  void RecordsRenumbered() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void addRow(const TeacherCourseRow& r);
  qint16 shownSex() const;
  QString name() const;
  // Points Tea at the shown teacher again (others may have deleted, moved
  // or renamed teachers meanwhile); false, with a message and another
  // teacher shown, when it is gone.
  bool findShown();
  PaneHost* host_;
  ShownRecord shown_;    // the teacher loaded
  QString loadedName_;   // its name as the name box was filled
  TeacherEdits loaded_;  // the boxes as filled: a store writes what changed since
};

// Shows the one dialog, modeless; `tea` set loads that teacher.
void ShowSetTea(QWidget* owner, PaneHost* host, std::optional<qint16> tea);

}  // namespace zu
