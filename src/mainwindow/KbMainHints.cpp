// The tree's type-ahead search and the undo buttons that follow the change
// record. The status hint itself is CellHintText.
#include <QAction>
#include <QTimer>

#include "mainwindow/KbMain.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/TreeModel.h"
#include "model/ChangeRecord.h"
#include "model/School.h"

namespace zu {

void KbMain::TreeKeyPress(const QString& ch) {
  if (ch == u"\r") {
    if (TimetablePane* p = Pane(PaneSlot::TeaKB1)) {
      p->SetczStr(tree_->SelectedNodeKey());
      p->ReWrite();
      p->Widget()->setVisible(true);
    }
    return;
  }
  // Each character restarts the second, so the buffer lives one second
  // after the last character typed.
  timer1_->start();
  typeAhead_ += ch;
  SelectTeacherByPinyin();
}

void KbMain::Timer1_Timer() {
  typeAhead_.clear();
  timer1_->stop();
}

bool KbMain::TypeAheadTimerActive() const { return timer1_->isActive(); }

void KbMain::SelectTeacherByPinyin() {
  auto matches = [this](const QString& key) {
    if (!key.startsWith(QLatin1String("Ste"))) return false;
    for (const TeacherRecord& t : M.Teachers)
      if (key.size() == 3 + t.姓名.size() && key.mid(3) == t.姓名 &&
          t.拼音码.size() >= typeAhead_.size() && t.拼音码.startsWith(typeAhead_))
        return true;
    return false;
  };
  const int n = model_->Count();
  const int s = model_->IndexOf(tree_->SelectedNodeKey());  // 0-based, -1 none
  for (int p = s + 1; p < n; ++p)
    if (matches(model_->KeyAt(p))) return tree_->SelectNode(model_->KeyAt(p));
  for (int p = 0; p < n; ++p)
    if (matches(model_->KeyAt(p))) return tree_->SelectNode(model_->KeyAt(p));
}

void KbMain::RSK_ValueChange(qint32 Value) {
  buttons_[8]->setEnabled(Value > 0);
  buttons_[9]->setEnabled(RSK && Value < RSK->Count());
}

}  // namespace zu
