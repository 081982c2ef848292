/*
 * Shows one grade with its classes and changes the school from a modeless window. ShowGrade fills
 * the boxes and the list from the grade at g_lj and remembers both its identity and the loaded
 * texts. As records can move while the window is open, storableGrade finds that grade again by
 * identity and refreshes g_lj and shownName_ before they are used. ApplyGradeEdits then stores
 * what was typed, which has to happen before ShowGrade loads another grade, since that clears the
 * boxes.
 */
#include "dialogs/SetLj.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/DialogKit.h"
#include "dialogs/InstallClassDialogs.h"
#include "dialogs/NewBan.h"
#include "dialogs/SetBan.h"
#include "model/EditedFields.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/GradesClasses.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

QPointer<SetLj> g_setLj;
// Lives outside the dialog, so reopening without a number shows the grade last looked at.
qint16 g_lj = 0;
// These two flags hold for the whole program run, so closing and reopening the dialog does not
// bring the tips back.
bool g_newGradeTipShown = false;
bool g_newClassTipShown = false;

}  // namespace

// Hands out the variable itself. Writing to it does not refresh an open dialog; that takes
// ShowGrade.
qint16& SetLjGrade() { return g_lj; }
SetLj* OpenSetLj() { return g_setLj; }

SetLj::SetLj(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("设置年级"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* root = new QVBoxLayout(this);
  ListView1 = dialogkit::ReportList({QStringLiteral("班"), QStringLiteral("班主任")});
  ListView1->setMinimumSize(6255 / 15, 1815 / 15);
  root->addWidget(ListView1);

  auto* boxes = new QHBoxLayout;
  Text1 = new QLineEdit;
  Text1->setObjectName(QStringLiteral("Text1"));
  dialogkit::NameBox(Text1);
  Text2 = new QLineEdit;
  Text2->setObjectName(QStringLiteral("Text2"));
  QVBoxLayout* arrows = dialogkit::StepArrows(Up, Down);
  boxes->addWidget(new QLabel(QStringLiteral("年级名称：")));
  boxes->addWidget(Text1, 2);
  boxes->addLayout(arrows);
  boxes->addSpacing(12);
  boxes->addWidget(new QLabel(QStringLiteral("简称：")));
  boxes->addWidget(Text2, 1);
  root->addLayout(boxes);

  auto* actions = new QHBoxLayout;
  const QList<QPushButton*> edits = dialogkit::AddButtons(
      actions, {QStringLiteral("新建"), QStringLiteral("删除"), QStringLiteral("改名")});
  New = edits[0];
  Delete = edits[1];
  Rename = edits[2];
  actions->addStretch();
  const QList<QPushButton*> classes =
      dialogkit::AddButtons(actions, {QStringLiteral("新建班"), QStringLiteral("删除班")});
  NewClass = classes[0];
  DeleteClass = classes[1];
  root->addLayout(actions);

  const QList<QPushButton*> closing =
      dialogkit::EndWithButtons(root, {QStringLiteral("确定"), QStringLiteral("取消")});
  Ok = closing[0];
  Cancel = closing[1];

  connect(New, &QPushButton::clicked, this, &SetLj::New_Click);
  connect(Delete, &QPushButton::clicked, this, &SetLj::Delete_Click);
  connect(Rename, &QPushButton::clicked, this, &SetLj::Rename_Click);
  connect(NewClass, &QPushButton::clicked, this, &SetLj::NewClass_Click);
  connect(DeleteClass, &QPushButton::clicked, this, &SetLj::DeleteClass_Click);
  connect(Up, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(Down, &QPushButton::clicked, this, [this] { Step(1); });
  // Stays open when the shown grade is gone or a run is working. A refused box text is reported
  // but does not stop the closing, as ApplyGradeEdits returns true then.
  connect(Ok, &QPushButton::clicked, this, [this] {
    if (ApplyGradeEdits()) close();
  });
  connect(Cancel, &QPushButton::clicked, this, &SetLj::close);
  connect(ListView1, &QTableWidget::itemSelectionChanged, this,
          [this] { DeleteClass->setEnabled(dialogkit::SelectedRow(ListView1) >= 0); });
  connect(ListView1, &QTableWidget::itemDoubleClicked, this, &SetLj::List_DoubleClick);
  ShowGrade();
}

// Everything is cleared first, so a g_lj that names no grade leaves shown_ false and the identity
// empty; ApplyGradeEdits then has nothing to store.
void SetLj::ShowGrade() {
  Text1->clear();
  Text2->clear();
  ListView1->setRowCount(0);
  rowClasses_.clear();
  shown_ = false;
  shownName_.clear();
  loadedName_.clear();
  loadedShort_.clear();
  shownGrade_ = ShownRecord();
  const GradeRecord* g = At(M.Grades, g_lj);
  if (!g) return;
  // A first record without a name is taken as a school without grades: editing is switched off,
  // while 新建 stays usable.
  const bool any = !M.Grades[0].名称.isEmpty();
  for (QWidget* w : {static_cast<QWidget*>(ListView1), static_cast<QWidget*>(Text1),
                     static_cast<QWidget*>(Text2), static_cast<QWidget*>(Delete),
                     static_cast<QWidget*>(Rename), static_cast<QWidget*>(NewClass)})
    w->setEnabled(any);
  DeleteClass->setEnabled(false);
  Text1->setText(g->名称);
  Text2->setText(g->简称);
  loadedShort_ = g->简称;
  shown_ = true;
  shownName_ = g->名称;
  loadedName_ = g->名称;
  shownGrade_ = ShownRecord(RecordKind::Grade, g_lj);
  listClasses();
}

void SetLj::listClasses() {
  const int row = dialogkit::SelectedRow(ListView1);
  // The selection is remembered as a record, not as a row, because the same class may land on
  // another row after the list is rebuilt.
  const ShownRecord selected =
      row >= 0 && row < rowClasses_.size() ? rowClasses_[row] : ShownRecord();
  ListView1->setRowCount(0);
  rowClasses_.clear();
  for (qsizetype i = 0; i < M.Classes.size(); ++i) {
    const ClassRecord& c = M.Classes[i];
    // Classes belong to a grade by its name, so shownName_ must be up to date before this runs.
    if (c.班名.isEmpty() || c.年级名 != shownName_) continue;
    dialogkit::AddReportRow(ListView1, {c.班名, c.班主任});
    // Kept in step with the table rows, since skipped classes make row and class index differ: if
    // classes 0, 3 and 5 match, row 1 stands for class 3.
    rowClasses_.append(ShownRecord(RecordKind::Class, qint16(i)));
    if (selected.Is(qint16(i))) ListView1->selectRow(int(rowClasses_.size() - 1));
  }
  DeleteClass->setEnabled(dialogkit::SelectedRow(ListView1) >= 0);
}

qint16 SetLj::selectedClass() {
  const int row = dialogkit::SelectedRow(ListView1);
  return row >= 0 && row < rowClasses_.size() ? rowClasses_[row].Find() : qint16(-1);
}

// Leaves the boxes alone, so text typed but not yet stored survives a renumbering. The name is
// refreshed before listClasses, which filters by it.
void SetLj::RecordsRenumbered() {
  const qint16 g = FollowShown(this, shownGrade_, [this] { storableGrade(); });
  if (g < 0) return;
  g_lj = g;
  shownName_ = M.Grades[g].名称;
  listClasses();
}

// Callers rely on its side effects: on success g_lj and shownName_ describe the grade as it stands
// now. During a run it returns -1 and leaves the dialog untouched, whereas a vanished grade also
// reloads the boxes.
qint16 SetLj::storableGrade() {
  if (RefuseEditDuringRun()) return -1;
  const qint16 g = shownGrade_.Find();
  if (g >= 0) {
    shownName_ = M.Grades[g].名称;
    return g_lj = g;
  }
  UI().MessageBox(QStringLiteral("这个年级已被删除或者改名，刚才的修改没有保存。"), MsgButtons::Ok,
                  MsgIcon::Exclamation);
  if (g_lj > UBound(M.Grades)) g_lj = 0;
  ShowGrade();
  return -1;
}

// Returns true when no named grade is shown, so that callers can carry on with their own step.
bool SetLj::ApplyGradeEdits() {
  // Only the grade the boxes were filled from takes them, wherever it stands
  // now.
  if (!shown_ || shownName_.isEmpty()) return true;
  const qint16 g = storableGrade();
  if (g < 0) return false;
  // Only the boxes changed since they were filled are stored.
  EditedFields fields;
  const QString shortNow = M.Grades[g].简称;
  // Merge weighs the text as loaded, as stored now and as typed. If "高一" was loaded, "高1" is
  // stored by now and the box still reads "高一", the result is "高1" and nothing is renamed.
  const QString shortText =
      fields.Merge(QStringLiteral("简称"), loadedShort_, shortNow, Text2->text());
  if (shortText != shortNow) RenameGradeShort(shortNow, shortText);
  // Read back from the record, not from the box, so the next comparison starts from what was
  // really stored.
  loadedShort_ = M.Grades[g].简称;
  const QString nameNow = M.Grades[g].名称;
  const QString name =
      fields.Merge(QStringLiteral("年级名称"), loadedName_, nameNow, Text1->text());
  // After a failed rename loadedName_ keeps the old text, so the box still counts as edited.
  if (name != nameNow && RenameGrade(nameNow, name) >= 0) {
    shownName_ = M.Grades[g].名称;
    loadedName_ = shownName_;
  }
  fields.TellRefused();
  return true;
}

void SetLj::New_Click() {
  const QString answer = conv::Trim(UI().InputBox(
      QStringLiteral("请输入新年级的名称(比如2008级、一年级、高2009级)："), QString()));
  if (answer.isEmpty() || RefuseEditDuringRun()) return;
  const qint16 g = AddGrade(answer);
  if (g < 0) return;
  // The name is kept because the new grade is looked up by it below, after the boxes of the grade
  // shown so far have been stored.
  const QString name = M.Grades[g].名称;
  ApplyGradeEdits();
  g_lj = FindGrade(name);
  ShowGrade();
  if (!g_newGradeTipShown) {
    g_newGradeTipShown = true;
    ShowTip(name + QStringLiteral("已经成功建立，请单击右边的“新建班”按钮为这个年级建立一些班吧。"
                                  "\n\n使用“↑”“↓”按钮可以设置别的年级的属性。"),
            5);
  }
}

void SetLj::Delete_Click() {
  if (!shown_ || storableGrade() < 0) return;
  DeleteGrade(shownName_);
  // Deleting the last grade would leave g_lj past the end; with grades 0 to 3, removing 3 makes
  // the upper bound 2 and the dialog goes to 0.
  if (g_lj > UBound(M.Grades)) g_lj = 0;
  ShowGrade();
}

void SetLj::Rename_Click() {
  if (!shown_ || storableGrade() < 0) return;
  const qint16 g = g_lj;
  const QString answer =
      conv::Trim(UI().InputBox(QStringLiteral("请输入新年级的名字："), M.Grades[g].名称));
  // Checked again because records may have changed while the prompt was open. If the grade is gone
  // or has moved from g, nothing is renamed.
  if (answer.isEmpty() || storableGrade() != g) return;
  if (RenameGrade(M.Grades[g].名称, answer) < 0) return;
  shownName_ = M.Grades[g].名称;
  // Box and loaded name change together; otherwise the next ApplyGradeEdits would take the old
  // text for an edit.
  loadedName_ = shownName_;
  Text1->setText(shownName_);
}

void SetLj::NewClass_Click() {
  if (!shown_ || storableGrade() < 0) return;
  RunNewBan(this, shownName_);
  // Stores the boxes before ShowGrade reloads them. This may rename the grade, which is why the
  // lookup below uses shownName_ as it is afterwards.
  ApplyGradeEdits();
  const qint16 g = FindGrade(shownName_);
  if (g >= 0) g_lj = g;
  ShowGrade();
  if (!g_newClassTipShown) {
    g_newClassTipShown = true;
    ShowTip(QStringLiteral("双击新建的班可以修改新班的各种设置。"), 10);
  }
}

void SetLj::DeleteClass_Click() {
  // The row's own class, whatever its grade is called now.
  const int row = dialogkit::SelectedRow(ListView1);
  ShownRecord picked =
      shown_ && row >= 0 && row < rowClasses_.size() ? rowClasses_[row] : ShownRecord();
  if (picked.Find() >= 0 && !RefuseEditDuringRun() &&
      UI().MessageBox(QStringLiteral("您真的要删除") + picked.Name() + QStringLiteral("吗？"),
                      MsgButtons::YesNo) == MsgAnswer::Yes) {
    // Looked up again after the question, as the class may have moved or gone while it was open;
    // -1 deletes nothing.
    const qint16 c = picked.Find();
    // The qualified name is needed because the button member DeleteClass hides the function.
    if (c >= 0) ::zu::DeleteClass(c);
  }
  ShowGrade();
}

void SetLj::Step(int direction) {
  if (shown_ && !shownName_.isEmpty() && storableGrade() < 0) return;
  // Worked out after storableGrade, which may have moved g_lj: if the shown grade went from 2 to
  // 3, the down arrow leads to 4. At either end the step stops before anything is stored.
  const qint16 next = qint16(g_lj + direction);
  if (next < 0 || next > UBound(M.Grades) || !ApplyGradeEdits()) return;
  g_lj = next;
  ShowGrade();
}

void SetLj::List_DoubleClick() {
  if (!shown_) return;
  const qint16 c = selectedClass();
  if (c < 0 || !ApplyGradeEdits()) return;
  // Taken before close(), so the class dialog hangs on the main window and not on a dialog about
  // to be deleted.
  QWidget* owner = dialogkit::MainWindowOwner(parentWidget());
  close();
  ShowSetBan(owner, c);
}

void ShowSetLj(QWidget* owner, std::optional<qint16> lj) {
  // Set before the dialog is created, because the constructor already loads the grade at g_lj.
  if (lj) g_lj = *lj;
  if (!g_setLj) g_setLj = new SetLj(owner);
  dialogkit::Present(g_setLj);
}

}  // namespace zu
