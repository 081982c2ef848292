/*
 * Turns one comma-joined course string into boxes and back. The constructor splits the string,
 * fields 2 to 5 going to the named boxes and field 6 + i to lesson type i; Command1_Click joins
 * the boxes into TheSet again, and ShowSetKm returns that. The course itself is not touched here,
 * though confirming an unlisted subject adds a group for it. Cancelling leaves TheSet as it was
 * loaded.
 */
#include "dialogs/SetKmForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/SetKm.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/Frontend.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/RoomsGroups.h"

namespace zu {
namespace {
QRect tw(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

// NoInsert keeps text confirmed with Enter out of the drop-down list. Command1_Click depends on
// this: it takes a subject found in the list as existing, so an inserted one would never get its
// group.
QComboBox* editableCombo(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}
}  // namespace

SetKmForm::SetKmForm(QWidget* owner, const QString& set, qint16 editTea)
    : QDialog(owner), TheSet(set), EditTea(editTea) {
  setWindowTitle(QStringLiteral("科目设置"));
  const qsizetype T = M.所有课性质.size();
  // Held to at least 1 because it is the step of the loop that fills the lesson boxes; a step of 0
  // would never end.
  const int W = qMax<int>(1, M.周数);

  (new QLabel(QStringLiteral("科目："), this))->setGeometry(tw(240, 510, 840, 255));
  Combo1 = editableCombo(this);
  Combo1->setGeometry(tw(1080, 480, 1095, 300));
  (new QLabel(QStringLiteral("教师："), this))->setGeometry(tw(2880, 510, 840, 255));
  Text2 = new QLineEdit(this);
  Text2->setGeometry(tw(3720, 480, 1095, 270));
  (new QLabel(QStringLiteral("教室："), this))->setGeometry(tw(240, 870, 840, 255));
  Combo3 = editableCombo(this);
  Combo3->setGeometry(tw(1080, 840, 1095, 300));
  (new QLabel(QStringLiteral("特殊情况："), this))->setGeometry(tw(2880, 870, 1080, 255));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(tw(3960, 840, 855, 270));
  // A line edit has no clicked signal, so eventFilter picks up the mouse release to open the
  // pickers.
  Text2->installEventFilter(this);
  Text1->installEventFilter(this);

  // Loading: a failing step would be skipped, none of these can fail.
  Frame1 = new QGroupBox(QString::number(M.周数) + QStringLiteral("周总课时数(节)"), this);
  if (TheSet.isEmpty()) TheSet = EmptyKmset();
  QStringList f = TheSet.split(u',');
  // Pads a short string so that the reads up to f[5 + T] stay in range; a longer one is not cut.
  // With 3 lesson types KmsetToStr gives 9 fields for a course, and f grows to 10.
  f.resize(qMax<qsizetype>(f.size(), T + 7));
  (new QLabel(QStringLiteral("课时"), Frame1))->setGeometry(tw(1080, 240, 615, 255));
  for (qsizetype i = 0; i < T; ++i) {
    const int top = 480 + 350 * int(i);
    auto* l = new QLabel(M.所有课性质[i], Frame1);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(tw(120, top, 615, 255));
    auto* c = editableCombo(Frame1);
    c->setGeometry(tw(960, top, 855, 300));
    // Offers multiples of the cycle length up to 100: a 2-week cycle gives 0, 2, 4 and so on, a
    // 3-week one ends at 99. Other numbers can still be typed.
    for (int v = 0; v <= 100; v += W) c->addItem(QString::number(v));
    Label6 << l;
    Combo2 << c;
  }
  // The last row's top, plus a box height of 300 and a margin of 100. Three types give 480 + 700 +
  // 400 = 1580; no types take the same room as one.
  const int frameH = 480 + 350 * int(qMax<qsizetype>(T - 1, 0)) + 300 + 100;
  Frame1->setGeometry(tw(120, 1200, 5655, frameH));
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command2 = new QPushButton(QStringLiteral("取消"), this);
  const int buttonsTop = 1200 + frameH + 120;
  Command1->setGeometry(tw(3720, buttonsTop, 975, 375));
  Command2->setGeometry(tw(4800, buttonsTop, 975, 375));
  setFixedSize(6000 / 15, (buttonsTop + 375 + 580) / 15);

  for (const GroupRecord& g : M.Groups)
    if (g.是否科目 != 0 && !g.名称.isEmpty()) Combo1->addItem(g.名称);
  for (const RoomRecord& r : M.Rooms)
    if (!r.名称.isEmpty()) Combo3->addItem(r.名称);
  // The texts go in after the lists are filled, since adding the first item to an empty combo box
  // selects it and would overwrite the edit text.
  Combo1->setEditText(f[2]);
  Text2->setText(f[3]);
  Combo3->setEditText(f[4]);
  Text1->setText(f[5]);
  for (qsizetype i = 0; i < T; ++i) Combo2[i]->setEditText(f[6 + i]);
  Text2->setEnabled(EditTea != 1);

  connect(Command1, &QPushButton::clicked, this, &SetKmForm::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void SetKmForm::Command1_Click() {
  const QString subject = Combo1->currentText();
  if (subject.trimmed().isEmpty()) {
    // A blank subject still accepts, but with an empty string. That sets it apart from cancelling,
    // which returns the loaded string.
    TheSet.clear();
    accept();
    return;
  }
  // The string has no quoting: a "," in a box would shift every later field.
  QStringList boxes{subject, Text2->text(), Combo3->currentText(), Text1->text()};
  for (QComboBox* c : Combo2) boxes << c->currentText();
  // Runs before AddGroup, so a refused box leaves no new group behind.
  for (const QString& b : boxes) {
    if (!b.contains(u',')) continue;
    UI().MessageBox(QStringLiteral("科目、教师、教室和课时中不能有“,”，请修改。"), MsgButtons::Ok,
                    MsgIcon::Exclamation);
    return;
  }
  // The match is exact and case-sensitive, so a subject differing in case or spaces counts as new.
  // The run check applies here because this branch alone changes the school.
  if (Combo1->findText(subject, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
    if (RefuseEditDuringRun()) return;
    AddGroup(subject, QString(), 0, -1);
  }
  // Field 0 stays empty and field 1 carries km; StrtoKmset gets class and course as arguments and
  // reads neither field. With two lesson types the result looks like ",0,数学,,,,5,1".
  QStringList f{QString(),     QString::number(km),   subject,
                Text2->text(), Combo3->currentText(), Text1->text()};
  for (QComboBox* c : Combo2) f << c->currentText();
  TheSet = f.join(u',');
  accept();
}

void SetKmForm::Text2_Click() {
  // The picker is a replaceable function that may be unset; then a click does nothing and the box
  // can still be typed in.
  if (!Text2->isEnabled() || !pickers::SelectTea) return;
  Text2->setText(pickers::SelectTea(this, Text2->text(), 1, false));
}

void SetKmForm::Text1_Click() {
  if (const SlotMaskDialog d = InstalledSlotMaskDialog())
    Text1->setText(d(QString(), Text1->text()));  // the editor's own title
}

bool SetKmForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Text2) Text2_Click();
    if (watched == Text1) Text1_Click();
  }
  // The release is passed on after the picker has run, so the line edit still handles it as usual.
  return QDialog::eventFilter(watched, event);
}

QString ShowSetKm(QWidget* owner, const QString& TheSet, qint16 EditTea) {
  SetKmForm f(owner, TheSet, EditTea);
  f.exec();
  return f.TheSet;
}

}  // namespace zu
