#pragma once
// The new-timetable wizard "新建一个系统": page 1 takes the name, the lists
// of subjects, teachers and rooms and the grades with their class counts;
// "确定" builds the school; page 2 offers the period plan, the class and
// teacher dialogs and saving the new timetable.

#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zu {

// The windows of other parts that the page-2 links open, modeless and owned
// by the main window; the main window fills them in. An empty hook does
// nothing.
struct NewSystemLinks {
  std::function<void()> SetShiJian;  // "设置作息时间"
  std::function<void()> SetBan;      // "设置班的属性"
  std::function<void()> SetTea;      // "教师属性"
};
NewSystemLinks& NewSystemFormLinks();

class NewSystemForm : public QWidget {
  Q_OBJECT
 public:
  // Loads a fresh wizard owned by `owner`, shows it modeless and centred on
  // the owner; it deletes itself when closed.
  static NewSystemForm* Open(QWidget* owner);
  explicit NewSystemForm(QWidget* owner = nullptr);

  void Command2_Click();
  void Command3_Click();
  void Command8_Click();
  void Label8_Click();
  void Label9_Click();
  void Label10_Click();
  void Label11_Click();

  std::array<QFrame*, 3> Picture1{};
  QLineEdit* Text1;
  QLabel* Label4;
  QPlainTextEdit* Text5;
  QLabel* Label5;
  QPlainTextEdit* Text4;
  QLineEdit* Text12;
  std::array<QLineEdit*, 7> Text2{};
  std::array<QLineEdit*, 7> Text3{};
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label11;
  QPushButton* Command2;
  QPushButton* Command3;
  QPushButton* Command8;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void load();
  void showPage(int page);
};

}  // namespace zu
