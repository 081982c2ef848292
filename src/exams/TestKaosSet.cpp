#include "exams/TestKaosSet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "exams/ExamPlan.h"
#include "model/Frontend.h"
#include "model/School.h"

namespace zu {
namespace {
int px(int twips) { return twips / 15; }
}  // namespace

TestKaosSet::TestKaosSet(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("设置考室"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(px(4485), px(1980));
  const QString captions[3] = {QStringLiteral("考室名："), QStringLiteral("教室名："),
                               QStringLiteral("考生来源：")};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(captions[i], this);
    l->setGeometry(px(120), px(240 + 360 * i), px(1215), px(255));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  name_ = new QLineEdit(this);
  name_->setGeometry(px(1440), px(240), px(2655), px(270) + 2);
  classroom_ = new QComboBox(this);
  classroom_->setEditable(true);
  classroom_->setGeometry(px(1440), px(600), px(2655), px(300));
  source_ = new QComboBox(this);
  source_->setEditable(true);
  source_->setGeometry(px(1440), px(960), px(2655), px(300));
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  ok_->setGeometry(px(1680), px(1440), px(1095), px(375));
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setGeometry(px(3000), px(1440), px(1095), px(375));
  connect(ok_, &QPushButton::clicked, this, &TestKaosSet::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TestKaosSet::Load(const QString& InTxt) {
  OutTxt = InTxt;
  source_->clear();
  for (const GradeRecord& g : M.Grades) source_->addItem(g.名称);
  classroom_->clear();
  for (const ClassRecord& c : M.Classes) classroom_->addItem(c.Key());
  for (const RoomRecord& r : M.Rooms) classroom_->addItem(r.名称);
  const QStringList parts = ExamRoomParts(InTxt);
  name_->setText(parts[0]);
  classroom_->setEditText(parts[1]);
  source_->setEditText(parts[2]);
}

void TestKaosSet::ShowForm(const QString& InTxt) {
  Load(InTxt);
  exec();
}

void TestKaosSet::accept() {
  const QString fields[3] = {name_->text(), classroom_->currentText(), source_->currentText()};
  for (const QString& f : fields)
    if (HoldsListSeparator(f)) {
      UI().MessageBox(kSeparatorInName, MsgButtons::Ok);
      return;
    }
  OutTxt = fields[0] + u'|' + fields[1] + u'|' + fields[2];
  QDialog::accept();
}

}  // namespace zu
