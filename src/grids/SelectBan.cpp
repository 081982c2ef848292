/*
 * Shows a modal tree of grades and classes and turns the ticked classes into a list of indexes.
 * ShowSelect builds the tree from NoSelectBans and waits in exec; Command3_Click then collects the
 * ticks into SelectBans and closes the dialog. While code sets ticks itself, copying_ is true, so
 * the itemChanged handler does not answer them. InstallSelectBan wraps one such run in the
 * function the rest of the program calls.
 */
#include "grids/SelectBan.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTreeWidget>

#include "grids/GridTexts.h"
#include "mainwindow/Pickers.h"

namespace zu {
namespace {

// Each node carries its picker key under this role; the "LJ_" prefix marks a grade.
constexpr int kKeyRole = Qt::UserRole;

// Fifteen twips make a pixel, and the rest is cut off: 4620 gives 308, 700 gives 46.
int px(int twips) { return twips / 15; }

}  // namespace

SelectBan::SelectBan(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("选择班"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  resize(px(4620), px(3090));
  TreeView1 = new QTreeWidget(this);
  TreeView1->setHeaderHidden(true);
  TreeView1->setGeometry(px(120), px(120), px(2655), px(2895));
  // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not on
  // the tree.
  TreeView1->viewport()->installEventFilter(this);
  Command1 = new QPushButton(QStringLiteral("全选"), this);
  Command2 = new QPushButton(QStringLiteral("重置"), this);
  Command3 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setGeometry(px(3000), px(120), px(1335), px(375));
  Command2->setGeometry(px(3000), px(600), px(1335), px(375));
  Command3->setGeometry(px(3000), px(1080), px(1335), px(375));
  Command3->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, [this] { tickAll(true); });
  connect(Command2, &QPushButton::clicked, this, [this] { tickAll(false); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  // A top-level item is a grade. A tick on a class is not carried up to its grade.
  connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (!copying_ && !item->parent()) copyGradeTick(item);
  });
}

void SelectBan::BuildTree() {
  // Held during the build, because setting each check state also sends itemChanged.
  copying_ = true;
  TreeView1->clear();
  const QIcon gradeIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const QIcon classIcon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const PickerGrade& g : ClassPickerTree(NoSelectBans)) {
    auto* grade = new QTreeWidgetItem(TreeView1, QStringList{g.text});
    grade->setData(0, kKeyRole, g.key);
    grade->setIcon(0, gradeIcon);
    grade->setCheckState(0, Qt::Unchecked);
    for (const PickerGrade::Class& c : g.classes) {
      auto* cls = new QTreeWidgetItem(grade, QStringList{c.text});
      cls->setData(0, kKeyRole, c.key);
      cls->setIcon(0, classIcon);
      cls->setCheckState(0, Qt::Unchecked);
    }
    grade->setExpanded(false);
  }
  copying_ = false;
}

void SelectBan::ShowSelect() {
  BuildTree();
  setModal(true);
  exec();
}

void SelectBan::tickAll(bool on) {
  // Without the flag, ticking the first grade would start copyGradeTick, which resets copying_ in
  // the middle of this loop.
  copying_ = true;
  for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
    QTreeWidgetItem* g = TreeView1->topLevelItem(i);
    g->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    for (int j = 0; j < g->childCount(); ++j)
      g->child(j)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  copying_ = false;
}

void SelectBan::copyGradeTick(QTreeWidgetItem* grade) {
  copying_ = true;
  for (int j = 0; j < grade->childCount(); ++j)
    grade->child(j)->setCheckState(0, grade->checkState(0));
  copying_ = false;
}

// A release anywhere on a grade's row, not just on its box, gives all its classes the grade's
// tick. This also overrides classes ticked singly, even when the grade's own state does not
// change.
bool SelectBan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* e = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* item = TreeView1->itemAt(e->position().toPoint());
    if (item && item->data(0, kKeyRole).toString().startsWith(u"LJ_")) {
      // After the click has changed the box.
      QMetaObject::invokeMethod(
          this, [this, item] { copyGradeTick(item); }, Qt::QueuedConnection);
    }
  }
  // The event is passed on, so the tree still handles the click.
  return QDialog::eventFilter(watched, event);
}

void SelectBan::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Only the height follows the window; one too low for the margin keeps the tree's last height.
  const int h = height() - px(700);
  if (h > 0) TreeView1->resize(TreeView1->width(), h);
}

void SelectBan::Command3_Click() {
  QStringList picked;
  // Ticks are read from the class nodes alone, so a ticked grade whose classes were unticked again
  // adds nothing. Indexes come in tree order, and no ticks give "".
  for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
    QTreeWidgetItem* g = TreeView1->topLevelItem(i);
    for (int j = 0; j < g->childCount(); ++j) {
      QTreeWidgetItem* c = g->child(j);
      if (c->checkState(0) == Qt::Checked)
        picked << QString::number(ClassIndexOfPickerKey(c->data(0, kKeyRole).toString()));
    }
  }
  SelectBans = picked.join(u'|');
  accept();
}

void InstallSelectBan() {
  pickers::SelectBan = [](QWidget* owner, const QString& no, const QString& selected) {
    SelectBan dialog(owner);
    dialog.NoSelectBans = no;
    // Closing the dialog without "确定" leaves this value untouched, so the caller gets its own
    // selection back.
    dialog.SelectBans = selected;
    dialog.ShowSelect();
    return dialog.SelectBans;
  };
}

}  // namespace zu
