/*
 * Mirrors a TreeModel as Qt tree items and turns mouse and key input into signals. After SetModel
 * the model leads: its signals add, drop or rename items here, and nothing in this code writes
 * back to it. Each key is held twice, in items_ for finding an item by key and in the item's own
 * data for the way back, so a change to one must be made to the other.
 */
#include "mainwindow/ObjectTree.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>

#include "mainwindow/Icons.h"
#include "mainwindow/TreeModel.h"

namespace zu {
namespace {

constexpr int kKeyRole = Qt::UserRole;

QIcon NodeIcon(int image, int selectedImage) {
  QIcon icon;
  const QPixmap normal = TreeImage(image);
  if (!normal.isNull()) icon.addPixmap(normal, QIcon::Normal);
  const QPixmap selected = TreeImage(selectedImage);
  if (!selected.isNull()) icon.addPixmap(selected, QIcon::Selected);
  return icon;
}

QString KeyOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kKeyRole).toString() : QString();
}

}  // namespace

ObjectTree::ObjectTree(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  header()->hide();
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void ObjectTree::SetModel(TreeModel* model) {
  // Without this, a model shown earlier would go on adding and removing items in a tree that now
  // mirrors another.
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  clear();
  items_.clear();
  if (!model) return;
  connect(model, &TreeModel::NodeAdded, this, &ObjectTree::added);
  connect(model, &TreeModel::NodeRemoving, this, &ObjectTree::removing);
  connect(model, &TreeModel::NodeChanged, this, &ObjectTree::changed);
  connect(model, &TreeModel::Cleared, this, [this] {
    clear();
    items_.clear();
  });
  // Order matters: added looks the parent up in items_, so a key listed before its parent would
  // end up at the top level.
  for (const QString& key : model->Keys()) added(key);
}

void ObjectTree::added(const QString& key) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, model_->Text(key));
  item->setData(0, kKeyRole, key);
  item->setIcon(0, NodeIcon(model_->Image(key), model_->SelectedImage(key)));
  if (QTreeWidgetItem* parent = items_.value(model_->ParentKey(key)))
    parent->addChild(item);
  else
    addTopLevelItem(item);
  items_.insert(key, item);
}

// Works down the whole subtree because deleting an item also deletes its children; entries left in
// items_ would then point at freed memory.
void ObjectTree::forget(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
  items_.remove(KeyOf(item));
}

void ObjectTree::removing(const QString& key) {
  QTreeWidgetItem* item = items_.value(key);
  if (!item) return;
  forget(item);
  delete item;
}

// Rekeys the item in place, so its position, children and icon stay as they were; an unknown
// oldKey changes nothing.
void ObjectTree::changed(const QString& oldKey, const QString& newKey) {
  QTreeWidgetItem* item = items_.take(oldKey);
  if (!item) return;
  item->setData(0, kKeyRole, newKey);
  item->setText(0, model_->Text(newKey));
  items_.insert(newKey, item);
}

void ObjectTree::SelectNode(const QString& key) {
  QTreeWidgetItem* item = items_.value(key);
  if (!item) return;
  setCurrentItem(item);
  item->setSelected(true);
  scrollToItem(item);
}

QString ObjectTree::SelectedNodeKey() const {
  const QList<QTreeWidgetItem*> sel = selectedItems();
  return sel.isEmpty() ? QString() : KeyOf(sel.first());
}

QString ObjectTree::KeyAtPoint(const QPoint& viewportPos) const {
  return KeyOf(itemAt(viewportPos));
}

QRect ObjectTree::NodeRect(const QString& key) const {
  const QTreeWidgetItem* item = items_.value(key);
  return item ? visualItemRect(item) : QRect();
}

void ObjectTree::mouseReleaseEvent(QMouseEvent* e) {
  QTreeWidget::mouseReleaseEvent(e);
  emit NodeMouseUp(e->button(), e->position().toPoint());
}

void ObjectTree::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit CharTyped(QStringLiteral("\r"));
    return;
  }
  const QString text = e->text();
  // Typed text stops here instead of reaching Qt's built-in keyboard search. Keys without text,
  // such as the arrows, and Ctrl or Alt combinations go on to the base class.
  if (!text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      e->key() != Qt::Key_Tab) {
    emit CharTyped(text);
    return;
  }
  QTreeWidget::keyPressEvent(e);
}

}  // namespace zu
