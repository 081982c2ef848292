#pragma once
// The main window of the comment program: students, the comment library
// with its filters, and the student's comment.

#include <QLabel>
#include <QWidget>
#include <pugixml.hpp>
#include <vector>

#include "comments/VelmoState.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace velmo {

// A label that reports clicks.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class Form1 : public QWidget {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  qint16 DQPYID = 0;
  bool AutoChange = false;
  bool ClickSelect = false;
  pugi::xml_node CurrentStudentNode;

  QListWidget* List1;
  QPushButton* Command4;  // +
  QPushButton* Command6;  // -
  QPushButton* Command5;  // 下载评语
  QListWidget* List2;
  QComboBox* Combo1;
  QPushButton* Command1;  // 新增评语
  QPushButton* COMMHH[4];
  QListWidget* List3;
  ClickLabel* Label3;
  QPlainTextEdit* Text1;
  QPushButton* Command8;  // 修改此条
  QPushButton* Command3;  // 系统设置
  QPushButton* Command2;  // 导出评语
  QPushButton* Command7;  // 关于...

  QString Addnewstudent(const QString& stname);
  void List2_Click();
  void SelectOnePy();
  void RefreshPyList();

  // The category list holds these names (nothing selected).
  void FillCategories(const QStringList& names);
  // Selects category i without refreshing.
  void SelectCategory(int i);
  // Selects the listed student of that name (the list's text); false when
  // none is listed.
  bool SelectStudent(const QString& name);
  void List1_Click();
  void List3_Click();
  // Index of the active grade button and its caption.
  int ActiveGrade() const { return activeGrade_; }
  QString ActiveGradeCaption() const;
  const std::vector<qint16>& ShownPyIds() const { return shownPyIds_; }

  // Writes both files (once); failures are reported. False on a failure.
  bool Unload();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void paintGrades(int n);
  void gradeClicked(int n);
  void levelChosen();
  void showComment();
  void commentEdited();
  void removeStudent();
  void downloadClicked();
  void openEditor(const QString& act);

  std::vector<qint16> shownPyIds_;
  int activeGrade_ = 0;
  bool showing_ = false;  // the comment box is being filled, not edited
  bool unloaded_ = false;
};

}  // namespace velmo
