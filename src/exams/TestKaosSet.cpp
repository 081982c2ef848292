/*
 * Edits one exam room as three fields that travel as a single string joined with "|". Load splits
 * the string into the controls, ShowForm runs the dialog, and accept() checks the fields and joins
 * them again into OutTxt. The combo boxes offer names from the school model M but take free text
 * as well.
 */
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
int kaosPx(int twips) { return twips / 15; }
}  // namespace

TestKaosSet::TestKaosSet(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("设置考室"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kaosPx(4485), kaosPx(1980));
  const QString captions[3] = {QStringLiteral("考室名："), QStringLiteral("教室名："),
                               QStringLiteral("考生来源：")};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(captions[i], this);
    // The rows are 360 twips apart, which puts the labels at 16, 40 and 64 pixels.
    l->setGeometry(kaosPx(120), kaosPx(240 + 360 * i), kaosPx(1215), kaosPx(255));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  name_ = new QLineEdit(this);
  name_->setGeometry(kaosPx(1440), kaosPx(240), kaosPx(2655), kaosPx(270) + 2);
  classroom_ = new QComboBox(this);
  classroom_->setEditable(true);
  classroom_->setGeometry(kaosPx(1440), kaosPx(600), kaosPx(2655), kaosPx(300));
  source_ = new QComboBox(this);
  source_->setEditable(true);
  source_->setGeometry(kaosPx(1440), kaosPx(960), kaosPx(2655), kaosPx(300));
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  ok_->setGeometry(kaosPx(1680), kaosPx(1440), kaosPx(1095), kaosPx(375));
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setGeometry(kaosPx(3000), kaosPx(1440), kaosPx(1095), kaosPx(375));
  // OK goes through the class's own accept(), so the fields are checked before the dialog can
  // close.
  connect(ok_, &QPushButton::clicked, this, &TestKaosSet::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TestKaosSet::Load(const QString& InTxt) {
  // Cancelling leaves this value in place, so the caller gets its own text back.
  OutTxt = InTxt;
  source_->clear();
  for (const GradeRecord& g : M.Grades) source_->addItem(g.名称);
  // Ordinary classes come first, by their key, then the separate rooms by name.
  classroom_->clear();
  for (const ClassRecord& c : M.Classes) classroom_->addItem(c.Key());
  for (const RoomRecord& r : M.Rooms) classroom_->addItem(r.名称);
  // Three parts are read by index below, so ExamRoomParts has to give at least three.
  const QStringList parts = ExamRoomParts(InTxt);
  name_->setText(parts[0]);
  // The texts are set after the lists are filled, since adding the first item to an empty combo
  // box selects it and replaces the edit text. A value that is not in the list is shown all the
  // same.
  classroom_->setEditText(parts[1]);
  source_->setEditText(parts[2]);
}

void TestKaosSet::ShowForm(const QString& InTxt) {
  Load(InTxt);
  exec();
}

void TestKaosSet::accept() {
  const QString fields[3] = {name_->text(), classroom_->currentText(), source_->currentText()};
  // A separator inside a field would shift the parts when the string is split again. On the first
  // such field a message appears and the dialog stays open with OutTxt unchanged.
  for (const QString& f : fields)
    if (HoldsListSeparator(f)) {
      UI().MessageBox(kSeparatorInName, MsgButtons::Ok);
      return;
    }
  // Same order as Load reads: room name, classroom, source, for example "1考室|高一级1班|高一级".
  OutTxt = fields[0] + u'|' + fields[1] + u'|' + fields[2];
  QDialog::accept();
}

}  // namespace zu
