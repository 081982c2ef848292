/*
 * Lets the user edit one period's name, half-day and times. The constructor splits the passed
 * string into fields and fills the widgets from them; 确定 builds a new string from the same fields
 * and the widgets. JsStr carries the result, so the caller reads it after the dialog ends,
 * whichever way it was closed.
 */
#include "dialogs/SetKeJsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/DialogKit.h"
#include "dialogs/SetKeJs.h"
#include "model/School.h"

namespace zu {
namespace {
using dialogkit::Twips;
}  // namespace

SetKeJsForm::SetKeJsForm(QWidget* owner, const QString& jsStr) : QDialog(owner), JsStr(jsStr) {
  setWindowTitle(QStringLiteral("设置课性质"));
  // Comes to 309 by 114 pixels.
  setFixedSize(4635 / 15, 2160 / 15 - 30);
  (new QLabel(QStringLiteral("名称："), this))->setGeometry(Twips(240, 240, 735, 255));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(Twips(960, 180, 1575, 360));
  QFont f(QStringLiteral("宋体"), 12);
  f.setBold(true);
  Text1->setFont(f);
  Text1->setStyleSheet(QStringLiteral("color: blue;"));
  Option1[0] = new QRadioButton(QStringLiteral("上午课"), this);
  Option1[0]->setGeometry(Twips(2760, 240, 855, 255));
  Option1[1] = new QRadioButton(QStringLiteral("下午课"), this);
  Option1[1]->setGeometry(Twips(3600, 240, 855, 255));
  (new QLabel(QStringLiteral("上课时间："), this))->setGeometry(Twips(240, 720, 975, 255));
  Text2 = new QLineEdit(this);
  Text2->setGeometry(Twips(1200, 660, 855, 330));
  (new QLabel(QStringLiteral("下课时间："), this))->setGeometry(Twips(2400, 720, 975, 255));
  Text3 = new QLineEdit(this);
  Text3->setGeometry(Twips(3360, 660, 855, 330));
  Check1 = new QCheckBox(QStringLiteral("连堂标志"), this);
  // Hidden, yet it still carries the flag from field 2 through to the string that 确定 builds.
  Check1->hide();
  Combo1 = new QComboBox(this);
  Combo1->hide();
  dialogkit::Placed(dialogkit::EtchedLine(this), 120, 1140, 4395, 30);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setGeometry(Twips(2160, 1260, 975, 375));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setGeometry(Twips(3360, 1260, 975, 375));
  connect(ok, &QPushButton::clicked, this, &SetKeJsForm::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  Combo1->addItems(M.所有课性质);
  // All seven fields are kept, because BuildJsStr takes the ones without a widget from here.
  fields_ = SplitJsStr(JsStr);
  Text1->setText(fields_[1]);
  // Any text other than "True" counts as unset and is written back as "False".
  Check1->setChecked(fields_[2] == QStringLiteral("True"));
  // Anything but "上午课", an empty field included, selects the afternoon button.
  Option1[fields_[3] == QStringLiteral("上午课") ? 0 : 1]->setChecked(true);
  // 480 is shown as "8:0", and TimeField turns that back into "480".
  Text2->setText(MinutesText(fields_[4]));
  Text3->setText(MinutesText(fields_[5]));
}

void SetKeJsForm::Command1_Click() {
  // JsStr changes only here, so cancelling leaves the string that was passed in.
  JsStr = BuildJsStr(fields_, Text1->text(), Check1->isChecked(), Option1[0]->isChecked(),
                     Text2->text(), Text3->text());
  accept();
}

QString EditPeriodProperties(QWidget* owner, const QString& jsStr) {
  SetKeJsForm form(owner, jsStr);
  // The result code is not needed: JsStr is right for both outcomes.
  form.exec();
  return form.JsStr;
}

}  // namespace zu
