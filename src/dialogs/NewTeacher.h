#pragma once
// The new-teacher dialog "新增一个教师": one or many names, pasted from a
// spreadsheet or typed one a line.

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zu {

class NewTeacher : public QDialog {
  Q_OBJECT
 public:
  explicit NewTeacher(QWidget* owner);

  // The index of the last teacher added; kept between uses.
  static qint16 NewTeaid;

  QPlainTextEdit* Text1;
  QPushButton* Command1;  // 创建

  void Command1_Click();
};

// Modal (from the teacher dialogs) or modeless, owned by the main window.
void ShowNewTeacher(QWidget* owner, bool modal);

// What refills the main window's teacher picker after "创建"; none by
// default.
void SetTeacherPickerRefill(std::function<void()> refill);

}  // namespace zu
