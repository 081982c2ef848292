#pragma once
// The teacher's course picker "选择科目": one tab per grade, the courses of
// its classes ticked when the teacher teaches them.

#include <QDialog>
#include <QList>

#include "dialogs/TeacherAssignment.h"

class QListWidget;
class QPushButton;
class QTabBar;

namespace zu {

class SelectKM4 : public QDialog {
  Q_OBJECT
 public:
  SelectKM4(QWidget* owner, qint16 Tea, const QString& Sstr);

  qint16 Tea;
  QString Sstr;  // the assignment string; edited after "确定"
  QList<AssignmentEntry> entries;
  QTabBar* TabStrip1;
  QListWidget* List1;
  QPushButton *Command3, *Command1, *Command2;  // 全清 确定 取消

  void StoreChecks();
  void FillGradeList(int grade);
};

// Runs the picker modally: `Sstr` as read back.
QString RunSelectKM4(QWidget* owner, qint16 Tea, const QString& Sstr);

}  // namespace zu
