#pragma once
// The teacher picker of the main window's right pane: the teachers with a
// picture for their gender, narrowed by pinyin initial, subject, grade or
// class, or found by typing the start of a pinyin code or teacher number.
// A click shows the teacher's timetable; a context menu creates, deletes,
// pops up or edits a teacher.

#include <QString>
#include <QWidget>
#include <functional>

#include "mainwindow/TimetablePane.h"
#include "model/ShownRecord.h"

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace zu {

class TeacherList : public QWidget, public TimetablePane, public RenumberFollower {
  Q_OBJECT
 public:
  explicit TeacherList(QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  QString czStr() const override { return czStr_; }
  void SetczStr(const QString& key) override { czStr_ = key; }
  // Refills the list: as the combo box's entry says, else every teacher.
  void ReWrite() override;
  // Refills the list; the teacher picked follows to its new place.
  void RecordsRenumbered() override;

  // The other views of the main window (the timetable a click shows), and
  // the pop-up timetable window of a class or teacher (Ban -1: a teacher).
  std::function<TimetablePane*(PaneSlot)> FindPane;
  std::function<void(QWidget* owner, qint16 Ban, qint16 Tea)> OpenShowKB;
  // Pops up the context menu (the main window's PopupMenu; tests replace it).
  std::function<void(QMenu*, const QPoint&)> PopupMenu;

  QPushButton* Command1;  // 全部
  QPushButton* Command2;  // 帮助
  QRadioButton* Option1[4];
  QLineEdit* Text2;  // pinyin search
  QComboBox* Combo1;
  QListWidget* ListView1;
  QMenu* Menu_R;
  QAction *Menu_New, *Menu_Del, *Menu_KB, *Menu_Edit;

  // The teacher under the mouse at the last release over the list.
  qint16 PickedTeacher() const { return picked_; }

  void FillList(qint16 kind, const QString& text);
  void Option1_Click(int i);
  void Combo1_Click();
  void ListMouseUp(Qt::MouseButton button, const QPoint& pos);
  void Menu_New_Click();
  void Menu_Del_Click();
  void Menu_KB_Click();
  void Menu_Edit_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  int chosenOption() const;
  void Text2_Change(const QString& text);
  bool Text2_KeyPress(int key, const QString& text);
  void placeholder();
  QString czStr_;
  qint16 picked_ = -1;
  ShownRecord pickedRecord_;
};

}  // namespace zu
