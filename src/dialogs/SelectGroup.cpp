/*
 * Lets the user pick group names and hands them back as a "|"-joined string through two statics.
 * PickGroups fills GpTxt and ShowGs first, because the constructor ends in ShowSelect, which reads
 * both. In multiple choice the text line holds the working choice: clicks and menu commands
 * rewrite it, MarkRows mirrors it onto the rows, and "确定" copies it to GpTxt. In single choice a
 * mouse release writes GpTxt and closes at once. A second small dialog creates groups from typed
 * names.
 */
#include "dialogs/SelectGroup.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "dialogs/DialogKit.h"
#include "dialogs/GroupEdits.h"
#include "dialogs/SetGroup.h"
#include "model/RunState.h"
#include "model/School.h"

namespace zu {

QString SelectGroup::GpTxt;
qint16 SelectGroup::ShowGs = 0;

namespace {

// A list that reports a mouse-up after it has updated its selection.
class GroupList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  std::function<void(Qt::MouseButton, const QPoint&)> MouseUp;

 protected:
  // The base handler runs first so that the callback reads the finished selection; ListMouseUp
  // builds the text line from it.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QListWidget::mouseReleaseEvent(e);
    if (MouseUp) MouseUp(e->button(), e->position().toPoint());
  }
};

// Item data role for the index into M.Groups. ShowSelect leaves some groups out, so a row number
// can't stand in for it.
constexpr int kGroupIndex = Qt::UserRole;

}  // namespace

SelectGroup::SelectGroup(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("选择科目/组"));
  setFixedSize(5580 / 15, 3285 / 15);
  auto* list = new GroupList(this);
  ListView1 = list;
  ListView1->setGeometry(dialogkit::Twips(0, 0, 5535, 2535));
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setMovement(QListView::Static);
  ListView1->setResizeMode(QListView::Adjust);
  list->MouseUp = [this](Qt::MouseButton b, const QPoint& at) { ListMouseUp(b, at); };
  (new QLabel(QStringLiteral("你已选择:"), this))
      ->setGeometry(dialogkit::Twips(120, 2640, 855, 255));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(dialogkit::Twips(120, 2880, 3135, 270));
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setGeometry(dialogkit::Twips(3600, 2760, 855, 375));
  Command2 = new QPushButton(QStringLiteral("取消"), this);
  Command2->setGeometry(dialogkit::Twips(4560, 2760, 855, 375));
  // Dialog buttons are auto-default in Qt; with that turned off, Enter in the text line presses
  // neither of them.
  Command1->setAutoDefault(false);
  Command2->setAutoDefault(false);
  connect(Command1, &QPushButton::clicked, this, [this] {
    // Inside the picker GpTxt changes only here and in single choice, so after "取消" PickGroups
    // returns the string it was given.
    GpTxt = Text1->text();
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

  Menu_R = new QMenu(this);
  M_Select = Menu_R->addAction(QStringLiteral("选择"));
  M_Unselect = Menu_R->addAction(QStringLiteral("不选"));
  Menu_R->addSeparator();
  M_New = Menu_R->addAction(QStringLiteral("新建"));
  M_Delete = Menu_R->addAction(QStringLiteral("删除"));  // no action
  M_Edit = Menu_R->addAction(QStringLiteral("编辑"));
  connect(M_Select, &QAction::triggered, this, [this] { Menu_Choose(true); });
  connect(M_Unselect, &QAction::triggered, this, [this] { Menu_Choose(false); });
  connect(M_New, &QAction::triggered, this, &SelectGroup::Menu_New);
  connect(M_Edit, &QAction::triggered, this, &SelectGroup::Menu_Edit);
  PopupMenu = [](QMenu* menu) { menu->exec(QCursor::pos()); };
  ShowSelect();
}

void SelectGroup::ShowSelect() {
  Text1->setText(GpTxt);
  ListView1->clear();
  const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
  for (qsizetype g = 0; g < M.Groups.size(); ++g) {
    const GroupRecord& r = M.Groups[g];
    if (r.名称.isEmpty() || (r.是否科目 != 0 && ShowGs != 1)) continue;
    auto* row = new QListWidgetItem(icon, r.名称, ListView1);
    row->setData(kGroupIndex, int(g));
  }
  MarkRows();
}

// Selection follows the text line by exact name: "A|C" selects the rows A and C, and a name
// without a row selects nothing. An empty line returns early, since splitting it would give one
// empty name.
void SelectGroup::MarkRows() {
  ListView1->clearSelection();
  if (Text1->text().isEmpty()) return;
  const QStringList names = Text1->text().split(u'|');
  for (int i = 0; i < ListView1->count(); ++i)
    if (names.contains(ListView1->item(i)->text())) ListView1->item(i)->setSelected(true);
}

void SelectGroup::ListMouseUp(Qt::MouseButton button, const QPoint& at) {
  // Tested before the button, so in single choice the release of any button takes the first
  // selected row; with nothing selected the picker stays open.
  if (ShowGs == 1) {
    const QList<QListWidgetItem*> picked = ListView1->selectedItems();
    if (picked.isEmpty()) return;
    GpTxt = picked.first()->text();
    accept();
    return;
  }
  // The line is rebuilt from the selected rows in list order, so "C|A" becomes "A|C" when A stands
  // above C.
  if (button == Qt::LeftButton) {
    QStringList names;
    for (int i = 0; i < ListView1->count(); ++i)
      if (ListView1->item(i)->isSelected()) names.append(ListView1->item(i)->text());
    Text1->setText(names.join(u'|'));
    MarkRows();
    return;
  }
  const QListWidgetItem* row = ListView1->itemAt(at);
  // The menu commands read this while PopupMenu is still running, so it must be set before the
  // popup. Off any row it is -1, and "新建" alone stays enabled.
  remembered_ = row ? row->data(kGroupIndex).toInt() : -1;
  for (QAction* a : {M_Select, M_Unselect, M_Delete, M_Edit}) a->setEnabled(row != nullptr);
  if (PopupMenu) PopupMenu(Menu_R);
}

void SelectGroup::Menu_New() {
  NewGp(this).exec();
  ShowSelect();
}

void SelectGroup::Menu_Edit() {
  if (remembered_ < 0) return;
  ShowSetGroup(this, qint16(remembered_), true);
  ShowSelect();
}

void SelectGroup::Menu_Choose(bool chosen) {
  const GroupRecord* g = At(M.Groups, remembered_);
  if (!g) return;
  // Splitting an empty string yields one empty name, and adding A to that would join to "|A";
  // hence the empty list.
  QStringList names = Text1->text().isEmpty() ? QStringList() : Text1->text().split(u'|');
  if (chosen && !names.contains(g->名称)) names.append(g->名称);
  if (!chosen) names.removeAll(g->名称);
  Text1->setText(names.join(u'|'));
  MarkRows();
}

void SelectGroup::done(int r) {
  // Both accept and reject end here, so the next picker starts in multiple choice unless its
  // caller sets ShowGs again.
  ShowGs = 0;
  QDialog::done(r);
}

NewGp::NewGp(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("新建教研组"));
  setFixedSize(3930 / 15, 1245 / 15);
  (new QLabel(QStringLiteral("新组/科目的名字(多个名字间用“|”分开)："), this))
      ->setGeometry(dialogkit::Twips(120, 120, 3615, 255));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(dialogkit::Twips(120, 360, 3615, 270));
  Option1_0 = new QRadioButton(QStringLiteral("学科"), this);
  Option1_0->setGeometry(dialogkit::Twips(120, 720, 735, 255));
  Option1_1 = new QRadioButton(QStringLiteral("组"), this);
  Option1_1->setGeometry(dialogkit::Twips(1080, 720, 735, 255));
  Option1_1->setChecked(true);
  Option1_0->setEnabled(false);
  Option1_1->setEnabled(false);
  Command1 = new QPushButton(QStringLiteral("创建"), this);
  Command1->setGeometry(dialogkit::Twips(2760, 720, 975, 375));
  Command1->setDefault(true);  // Enter in the names box creates
  connect(Command1, &QPushButton::clicked, this, &NewGp::Command1_Click);
}

void NewGp::Command1_Click() {
  // A refusal leaves the dialog open with the typed names intact.
  if (RefuseEditDuringRun()) return;
  AddGroupsFromList(Text1->text(), 0, 0);
  accept();
}

QString PickGroups(QWidget* owner, const QString& GpTxt, qint16 ShowGs) {
  SelectGroup::GpTxt = GpTxt;
  SelectGroup::ShowGs = ShowGs;
  SelectGroup picker(owner);
  picker.exec();
  return SelectGroup::GpTxt;
}

}  // namespace zu
