/*
 * Edits the weekly limit tables through a list of rows plus five boxes that mirror the current
 * row. Fill loads a set of tables into the list and ends in SelectRow, which copies one row into
 * the boxes; typing in a box goes straight back into the list. The list therefore holds the
 * pending edits, and Command1_Click reads it, not the boxes, when it hands the rows to
 * StoreLimitRows. Closing without that step drops them.
 */
#include "dialogs/SetKeShiForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include "dialogs/DialogKit.h"
#include "model/Frontend.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"

namespace zu {
namespace {
using dialogkit::Twips;
// Turns null when the dialog deletes itself on close, so ShowLimitsDialog can tell a live window
// from a past one.
QPointer<SetKeShiForm> g_limits;
}  // namespace

SetKeShiForm::SetKeShiForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("课时和连堂设置"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(7005 / 15, 4215 / 15);
  static const char* const kHeads[] = {"周课时数",     "日最大课时", "上午最大课时",
                                       "下午最大课时", "连堂次数",   "间隔天数"};
  static const int kX[] = {120, 1080, 2160, 3480, 4800, 6000};
  for (int i = 0; i < 6; ++i)
    (new QLabel(QString::fromUtf8(kHeads[i]), this))->setGeometry(Twips(kX[i], 120, 1300, 255));
  Label2 = new QLabel(this);
  Label2->setAlignment(Qt::AlignCenter);
  QFont f(QStringLiteral("宋体"), 10);
  f.setBold(true);
  Label2->setFont(f);
  Label2->setGeometry(Twips(240, 360, 615, 270));
  static const int kBoxX[] = {1080, 2160, 3480, 4680, 5880};
  for (int k = 0; k < 5; ++k) {
    Text1[k] = new QLineEdit(this);
    Text1[k]->setGeometry(Twips(kBoxX[k], 360, 975, 270));
    // textEdited fires for typing but not for setText, so filling the boxes in SelectRow does not
    // come back here. Box k writes column k + 1 because column 0 holds the row number: box 0 edits
    // column 1.
    connect(Text1[k], &QLineEdit::textEdited, this, [this, k](const QString& t) {
      if (QTreeWidgetItem* it = ListView1->topLevelItem(current_ - 1)) it->setText(k + 1, t);
    });
  }
  ListView1 = new QTreeWidget(this);
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({QStringLiteral("周课时"), QStringLiteral("日最大课时"),
                              QStringLiteral("上午最大课时"), QStringLiteral("下午最大课时"),
                              QStringLiteral("连堂次数"), QStringLiteral("间隔天数")});
  ListView1->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
  ListView1->setGeometry(Twips(120, 840, 6735, 2535));
  // The row is taken from the number in column 0, which equals its place plus one as long as the
  // list stays in the order Fill gave it.
  connect(ListView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* it) { SelectRow(it->text(0).toInt()); });
  Check1 = new QCheckBox(QStringLiteral("将所有课型都纳入周课时"), this);
  Check1->setGeometry(Twips(120, 3480, 2600, 255));
  (new QLabel(QStringLiteral("-1表示不作限制"), this))->setGeometry(Twips(120, 3840, 2400, 255));
  static const char* const kButtons[] = {"计算", "确定", "取消", "帮助"};
  static const int kBx[] = {2760, 3840, 4920, 6000};
  QPushButton* b[4];
  for (int i = 0; i < 4; ++i) {
    b[i] = new QPushButton(QString::fromUtf8(kButtons[i]), this);
    b[i]->setGeometry(Twips(kBx[i], 3720, 855, 375));
  }
  connect(b[0], &QPushButton::clicked, this, &SetKeShiForm::Command3_Click);
  connect(b[1], &QPushButton::clicked, this, &SetKeShiForm::Command1_Click);
  connect(b[2], &QPushButton::clicked, this, &QDialog::close);
  connect(b[3], &QPushButton::clicked, this, [] {
    ShowTip(QStringLiteral(
                "    "
                "您可以在此对每一种课的最大/"
                "小值进行设置。比如你某门课一周有6节，但一周只有5天上课，那么"
                "每天最多只能上2节，可以有1次连堂，当然，你可以在此对这些数据进行修改。\r\n\r\n"
                "    "
                "如果你把\"将所有课型都纳入周课时\"给选中了的话，电脑在计算课时的时候就会把早晚自习"
                "等非正课也加上。否则这里的数据"
                "只针对正课课时。\r\n\r\n"
                "    单击计算可以让电脑帮你重新计算所有的课时数。"),
            -1);
  });
  // Comes last because it writes to the list, the check box, Label2 and the boxes, which must all
  // exist by then.
  Fill(M.最值, M.最值全部计算);
}

// Replaces the whole list, so pending edits are lost, and goes back to row 1. The switch counts as
// on for -1 alone; other values leave the box unticked.
void SetKeShiForm::Fill(const LimitTables& tables, qint16 allTypes) {
  Check1->setChecked(allTypes == -1);
  ListView1->clear();
  const LimitRows rows = LimitRowsOf(tables);
  for (int n = 1; n <= rows.size(); ++n)
    ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(n)} + rows[n - 1]));
  SelectRow(1);
}

void SetKeShiForm::SelectRow(int n) {
  QTreeWidgetItem* it = ListView1->topLevelItem(n - 1);
  // An empty list or a number out of range leaves current_ and the boxes as they were.
  if (!it) return;
  current_ = n;
  ListView1->setCurrentItem(it);
  Label2->setText(QString::number(n));
  for (int k = 0; k < 5; ++k) Text1[k]->setText(it->text(k + 1));
}

// The recomputed tables stay in the dialog until "确定".
void SetKeShiForm::Command3_Click() { Fill(ComputedLimitTables(), M.最值全部计算); }

void SetKeShiForm::Command1_Click() {
  if (RefuseEditDuringRun()) return;
  LimitRows rows;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    QStringList r;
    for (int k = 1; k <= 5; ++k) r.append(ListView1->topLevelItem(i)->text(k));
    rows.append(r);
  }
  // On failure the dialog stays open with the typed text still in the list, ready to be corrected.
  if (!StoreLimitRows(rows)) {
    UI().MessageBox(QStringLiteral("课时设置中只能填写整数（-32768到32767），请检查后再确定。"),
                    MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  // Written after the rows were accepted, so a refused store leaves the old switch in place too.
  M.最值全部计算 = Check1->isChecked() ? qint16(-1) : qint16(0);
  close();
}

void ShowLimitsDialog(QWidget* owner) {
  // The owner counts just when a window is created; an open one keeps the owner it has.
  if (!g_limits) g_limits = new SetKeShiForm(owner);
  g_limits->show();
  g_limits->raise();
}

}  // namespace zu
