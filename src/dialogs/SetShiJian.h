#pragma once
// The period plan window "设置作息时间": the periods of the day, their
// separators and halves, and each slot's preset and lesson type.

#include <QDialog>
#include <QList>

#include "dialogs/PeriodPlan.h"

class QLabel;
class QMenu;
class QPushButton;

namespace zu {

class SetShiJian : public QDialog {
  Q_OBJECT
 public:
  explicit SetShiJian(QWidget* owner);

  PeriodPlan plan;
  int clickedRow = -1, clickedColumn = -1;
  QList<QLabel*> LabXQ, LabJs, LabKe;
  QPushButton* Command2;  // 确定
  QPushButton* Command1;  // 取消
  QPushButton* Command3;  // 帮助
  QLabel* Label1;
  QMenu* Menu_R_Main;

  void Draw();
  void Command2_Click();
  // Mouse release on a cell (slot) or a row header (slot -1).
  void CellReleased(int row, int day, Qt::MouseButton button, const QPoint& global);
  void DayClicked(int day);
  void MenuCommand(const QString& command, int type = -1);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QLabel* label(QList<QLabel*>& list, int i);
  int shownDays() const;
};

// Shows the one period plan window, modeless and owned by `owner`.
void ShowPeriodPlan(QWidget* owner);

}  // namespace zu
