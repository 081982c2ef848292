#include "dialogs/SetKeJsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/SetKeJs.h"
#include "model/School.h"

namespace zu {
namespace {
QRect tw(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }
}  // namespace

SetKeJsForm::SetKeJsForm(QWidget* owner, const QString& jsStr) : QDialog(owner), JsStr(jsStr) {
  setWindowTitle(QStringLiteral("设置课性质"));
  setFixedSize(4635 / 15, 2160 / 15 - 30);
  (new QLabel(QStringLiteral("名称："), this))->setGeometry(tw(240, 240, 735, 255));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(tw(960, 180, 1575, 360));
  QFont f(QStringLiteral("宋体"), 12);
  f.setBold(true);
  Text1->setFont(f);
  Text1->setStyleSheet(QStringLiteral("color: blue;"));
  Option1[0] = new QRadioButton(QStringLiteral("上午课"), this);
  Option1[0]->setGeometry(tw(2760, 240, 855, 255));
  Option1[1] = new QRadioButton(QStringLiteral("下午课"), this);
  Option1[1]->setGeometry(tw(3600, 240, 855, 255));
  (new QLabel(QStringLiteral("上课时间："), this))->setGeometry(tw(240, 720, 975, 255));
  Text2 = new QLineEdit(this);
  Text2->setGeometry(tw(1200, 660, 855, 330));
  (new QLabel(QStringLiteral("下课时间："), this))->setGeometry(tw(2400, 720, 975, 255));
  Text3 = new QLineEdit(this);
  Text3->setGeometry(tw(3360, 660, 855, 330));
  Check1 = new QCheckBox(QStringLiteral("连堂标志"), this);
  Check1->hide();
  Combo1 = new QComboBox(this);
  Combo1->hide();
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(tw(120, 1140, 4395, 30));
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setGeometry(tw(2160, 1260, 975, 375));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setGeometry(tw(3360, 1260, 975, 375));
  connect(ok, &QPushButton::clicked, this, &SetKeJsForm::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  Combo1->addItems(M.所有课性质);
  fields_ = SplitJsStr(JsStr);
  Text1->setText(fields_[1]);
  Check1->setChecked(fields_[2] == QStringLiteral("True"));
  Option1[fields_[3] == QStringLiteral("上午课") ? 0 : 1]->setChecked(true);
  Text2->setText(MinutesText(fields_[4]));
  Text3->setText(MinutesText(fields_[5]));
}

void SetKeJsForm::Command1_Click() {
  JsStr = BuildJsStr(fields_, Text1->text(), Check1->isChecked(), Option1[0]->isChecked(),
                     Text2->text(), Text3->text());
  accept();
}

QString EditPeriodProperties(QWidget* owner, const QString& jsStr) {
  SetKeJsForm form(owner, jsStr);
  form.exec();
  return form.JsStr;
}

}  // namespace zu
