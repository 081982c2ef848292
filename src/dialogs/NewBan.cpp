/*
 * Shows a small dialog that adds classes to a grade and hands the result back through file-level
 * state. RunNewBan and ShowNewBan both reset the result to -1 and build the dialog through
 * makeNewBan; Create_Click then stores the index that AddClassesFromText returned. The result
 * lives outside the dialog because the dialog deletes itself on closing.
 */
#include "dialogs/NewBan.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "dialogs/DialogKit.h"
#include "dialogs/InstallClassDialogs.h"
#include "dialogs/NewBanNames.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/RunState.h"
#include "model/School.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

QPointer<NewBan> g_newBan;
QString g_ljStr;
qint16 g_newBanid = -1;

// The grade text must be stored before the constructor runs, since the constructor copies it into
// the grade box. The QPointer turns null once a closed dialog is destroyed, so OpenNewBan gives no
// stale pointer.
NewBan* makeNewBan(QWidget* owner, const QString& ljStr) {
  // One dialog per run: a modeless one still open gives way.
  if (g_newBan) g_newBan->close();
  g_ljStr = ljStr;
  auto* d = new NewBan(owner);
  g_newBan = d;
  return d;
}

}  // namespace

QString& NewBanGrade() { return g_ljStr; }
qint16& NewBanid() { return g_newBanid; }
NewBan* OpenNewBan() { return g_newBan; }

NewBan::NewBan(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("新建班"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  Combo1 = new QComboBox;
  Combo1->setEditable(true);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Text1 = new QLineEdit;
  Text1->setObjectName(QStringLiteral("Text1"));
  Command1 = dialogkit::Button(QStringLiteral("创建"));
  grid->addWidget(new QLabel(QStringLiteral("新班所在的年级：")), 0, 0);
  grid->addWidget(Combo1, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("新班的名称：")), 1, 0);
  grid->addWidget(Text1, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("注：多个班之间用“|”分开")), 2, 0, 1, 2);
  grid->addWidget(Command1, 3, 1, Qt::AlignRight);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(3720 / 15);

  fillGrades();
  Combo1->setEditText(g_ljStr);
  Text1->setFocus();
  connect(Command1, &QPushButton::clicked, this, &NewBan::Create_Click);
  connect(Text1, &QLineEdit::returnPressed, this, &NewBan::Create_Click);
}

// Each entry carries the grade's serial, which still finds the grade after indexes shift.
// Refilling also changes the edit text, as the first item added to an empty combo box becomes
// current, so callers set the text afterwards.
void NewBan::fillGrades() {
  Combo1->clear();
  for (const GradeRecord& g : M.Grades) Combo1->addItem(g.名称, g.Serial.Value());
}

// The match, the text and the serial lookup must all come before the refill, which clears the
// items. Text equal to an entry counts as picked and follows that grade's serial to its new name,
// or goes blank if the grade is gone; other typed text is put back unchanged.
void NewBan::RecordsRenumbered() {
  const int i = Combo1->findText(Combo1->currentText());
  const QString typed = Combo1->currentText();
  const qint16 picked =
      i >= 0 ? IndexOfSerial(RecordKind::Grade, Combo1->itemData(i).toULongLong()) : qint16(-1);
  fillGrades();
  if (i < 0)
    Combo1->setEditText(typed);
  else
    Combo1->setEditText(picked >= 0 ? M.Grades[picked].名称 : QString());
}

void NewBan::Create_Click() {
  const QString names = conv::Trim(Text1->text());
  Text1->setText(names);
  if (names.isEmpty() || RefuseEditDuringRun()) return;
  const QString grade = Combo1->currentText();
  // The grade is checked before the first class is added, so an unknown one leaves the school
  // untouched and the dialog open with its text.
  if (FindGrade(grade) < 0) {
    UI().MessageBox(QStringLiteral("没有找到你提供的年级！"), MsgButtons::Ok);
    return;
  }
  g_newBanid = AddClassesFromText(grade, names);
  accept();
}

qint16 RunNewBan(QWidget* owner, const QString& ljStr) {
  g_newBanid = -1;
  NewBan* d = makeNewBan(owner, ljStr);
  // The dialog is deleted when exec ends, so d must not be used after this; closing without
  // creating leaves the -1 set above.
  d->exec();
  return g_newBanid;
}

void ShowNewBan(QWidget* owner, const QString& ljStr) {
  g_newBanid = -1;
  NewBan* d = makeNewBan(owner, ljStr);
  dialogkit::Present(d);
}

}  // namespace zu
