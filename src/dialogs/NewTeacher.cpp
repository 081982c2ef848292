/*
 * Passes the typed or pasted names to AddTeachers, then lets a registered callback refill the
 * teacher picker before the dialog closes. The dialog is either modal for one call or a single
 * reusable modeless window.
 */
#include "dialogs/NewTeacher.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "dialogs/DialogKit.h"
#include "dialogs/SetTea.h"
#include "model/RunState.h"

namespace zu {
using dialogkit::Twips;

namespace {

std::function<void()> g_refill;

}  // namespace

// Passed to AddTeachers and replaced by its result, so the value carries over from one dialog to
// the next.
qint16 NewTeacher::NewTeaid = 0;

void SetTeacherPickerRefill(std::function<void()> refill) { g_refill = std::move(refill); }

NewTeacher::NewTeacher(QWidget* owner) : QDialog(owner) {
  dialogkit::FixedDialog(this, QStringLiteral("新增一个教师"), 5160, 2175);
  auto* l1 = new QLabel(QStringLiteral("新教师的名字(多个名字间用“|”或者回车分开)："), this);
  l1->setGeometry(Twips(120, 120, 4815, 255));
  Text1 = new QPlainTextEdit(this);
  Text1->setGeometry(Twips(120, 360, 4815, 1095));
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* l2 =
      new QLabel(QStringLiteral("    提示：您可以从电子表格中将名字复制后粘贴在这里！"), this);
  l2->setGeometry(Twips(120, 1560, 3780, 480));
  l2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l2->setWordWrap(true);
  Command1 = new QPushButton(QStringLiteral("创建"), this);
  Command1->setGeometry(Twips(3960, 1560, 975, 375));
  connect(Command1, &QPushButton::clicked, this, &NewTeacher::Command1_Click);
}

void NewTeacher::Command1_Click() {
  // A refusal returns before anything is added and leaves the dialog open with the names still in
  // it.
  if (RefuseEditDuringRun()) return;
  NewTeaid = AddTeachers(Text1->toPlainText(), NewTeaid);
  if (g_refill) g_refill();
  accept();
}

void ShowNewTeacher(QWidget* owner, bool modal) {
  if (modal) {
    NewTeacher w(owner);
    w.exec();
    return;
  }
  // The modeless window is on the heap and deletes itself on closing, which nulls this pointer and
  // makes the next call build a new one. While it is open, a further call presents the same window
  // and its owner argument has no effect. The modal one above is on the stack, so it must not get
  // WA_DeleteOnClose.
  static QPointer<NewTeacher> window;
  if (!window) {
    window = new NewTeacher(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  dialogkit::Present(window);
}

}  // namespace zu
