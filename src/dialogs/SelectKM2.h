#pragma once
// The course pickers "选择科目" of a timetable cell: the courses of a class
// (SelectKM2) or of a teacher (SelectKM3, SelectKM3.h), each row with the
// verdict of the placement rules. They only choose; the caller places.

#include <QDialog>
#include <QList>

#include "dialogs/SelectKM2Rows.h"
#include "mainwindow/Pickers.h"

class QLabel;
class QListWidget;
class QMenu;
class QStatusBar;

namespace zu {

class CoursePickerForm : public QDialog {
  Q_OBJECT
 public:
  // `byTeacher` false: the courses of class `Ban`; true: those of `Tea`.
  CoursePickerForm(QWidget* owner, bool byTeacher, qint16 Ban, qint16 js, qint16 Tea, qint16 km);

  // The exchange values, read back after the picker closed.
  qint16 Ban, js, Tea, km;

  QLabel* Label1;
  QListWidget* ListView1;
  QStatusBar* StatusBar1;
  QLabel* Panel[3];
  QMenu* Menu_R;

  // Rebuilds the rows from the model; selects row `select` (1-based) when
  // it exists, else the row of the preselection when `select` is 0.
  void LoadRows(int select = 0);
  const QList<CourseRow>& Rows() const { return rows_; }
  // The row under the pointer: hint line, selection, status panels.
  void HoverRow(int row);
  // Takes the selected row and closes; nothing without one.
  void Choose();
  void Menu_New_Click();
  void Menu_Del_Click();
  void Menu_Edit_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  int selectedRow() const;  // 0-based, -1 none
  void selectValue(qint16 ban, qint16 course);
  bool byTeacher_;
  QList<CourseRow> rows_;
};

// The class picker: returns `Ban` and `km` as read back.
pickers::CourseCellChoice ShowSelectKM2(QWidget* owner, qint16 Ban, qint16 js, qint16 Tea,
                                        qint16 km);

}  // namespace zu
