#pragma once
// The teacher's special arrangement: per weekly slot allowed (""), forbidden
// ("1") or the name of a teacher who must not teach at the same time.

#include "dialogs/selectTsSJ.h"

namespace zu {

class SelectTsTea : public SlotGridDialog {
  Q_OBJECT
 public:
  // `SM` names the teacher in the caption; "" = the default caption.
  SelectTsTea(QWidget* owner, const QString& ts, const QString& SM = QString());

  QLabel* Label1 = nullptr;  // hint line
  QAction* Menu_R_Yes = nullptr;
  QAction* Menu_R_No = nullptr;
  QAction* Menu_R_Tea = nullptr;

  void Released(int kind, int index, Qt::MouseButton button, const QPoint& global) override;
  void Hovered(int s) override;

 protected:
  void ShowSlot(int s) override;

 private:
  void setTargets(const QString& value);
  void chooseTeacher();
};

// Runs the editor modally: the edited text after "确定", else `ts`.
QString RunSelectTsTea(QWidget* owner, const QString& ts);

}  // namespace zu
