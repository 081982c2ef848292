#include "mainwindow/ObjectTree.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>

#include "mainwindow/Icons.h"

namespace zu {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

QIcon NodeIcon(int image, int selectedImage) {
  QIcon icon;
  const QPixmap normal = TreeImage(image);
  if (!normal.isNull()) icon.addPixmap(normal, QIcon::Normal);
  const QPixmap selected = TreeImage(selectedImage);
  if (!selected.isNull()) icon.addPixmap(selected, QIcon::Selected);
  return icon;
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

QString ObjectTree::keyOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kKeyRole).toString() : QString();
}

bool ObjectTree::AddNode(const QString& parentKey, const QString& key, const QString& text,
                         int image, int selectedImage) {
  if (byKey_.contains(key)) return false;
  QTreeWidgetItem* parent = nullptr;
  if (!parentKey.isEmpty()) {
    parent = byKey_.value(parentKey);
    if (!parent) return false;
  }
  auto* item = new QTreeWidgetItem;
  item->setText(0, text);
  item->setData(0, kKeyRole, key);
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  item->setIcon(0, NodeIcon(image, selectedImage));
  if (parent)
    parent->addChild(item);
  else
    addTopLevelItem(item);
  order_.append(item);
  byKey_.insert(key, item);
  return true;
}

void ObjectTree::forget(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
  order_.removeOne(item);
  byKey_.remove(keyOf(item));
}

bool ObjectTree::RemoveNode(const QString& key) {
  QTreeWidgetItem* item = byKey_.value(key);
  if (!item) return false;
  forget(item);
  delete item;
  return true;
}

void ObjectTree::ClearNodes() {
  order_.clear();
  byKey_.clear();
  clear();
}

bool ObjectTree::SetNode(const QString& key, const QString& newKey, const QString& newText) {
  QTreeWidgetItem* item = byKey_.value(key);
  if (!item) return false;
  if (newKey != key && byKey_.contains(newKey)) return false;
  byKey_.remove(key);
  byKey_.insert(newKey, item);
  item->setData(0, kKeyRole, newKey);
  item->setText(0, newText);
  return true;
}

QStringList ObjectTree::Keys() const {
  QStringList keys;
  keys.reserve(order_.size());
  for (const QTreeWidgetItem* item : order_) keys.append(keyOf(item));
  return keys;
}

QString ObjectTree::KeyAt(int index) const {
  return index >= 0 && index < order_.size() ? keyOf(order_[index]) : QString();
}

int ObjectTree::IndexOf(const QString& key) const {
  QTreeWidgetItem* item = byKey_.value(key);
  return item ? int(order_.indexOf(item)) : -1;
}

QString ObjectTree::Text(const QString& key) const {
  const QTreeWidgetItem* item = byKey_.value(key);
  return item ? item->text(0) : QString();
}

QString ObjectTree::ParentKey(const QString& key) const {
  const QTreeWidgetItem* item = byKey_.value(key);
  return item ? keyOf(item->parent()) : QString();
}

int ObjectTree::Image(const QString& key) const {
  const QTreeWidgetItem* item = byKey_.value(key);
  return item ? item->data(0, kImageRole).toInt() : 0;
}

int ObjectTree::SelectedImage(const QString& key) const {
  const QTreeWidgetItem* item = byKey_.value(key);
  return item ? item->data(0, kSelectedImageRole).toInt() : 0;
}

QStringList ObjectTree::RootKeys() const {
  QStringList keys;
  for (int i = 0; i < topLevelItemCount(); ++i) keys.append(keyOf(topLevelItem(i)));
  return keys;
}

QStringList ObjectTree::ChildKeys(const QString& key) const {
  QStringList keys;
  if (const QTreeWidgetItem* item = byKey_.value(key))
    for (int i = 0; i < item->childCount(); ++i) keys.append(keyOf(item->child(i)));
  return keys;
}

void ObjectTree::SelectNode(const QString& key) {
  QTreeWidgetItem* item = byKey_.value(key);
  if (!item) return;
  setCurrentItem(item);
  item->setSelected(true);
  scrollToItem(item);
}

QString ObjectTree::SelectedNodeKey() const {
  const QList<QTreeWidgetItem*> sel = selectedItems();
  return sel.isEmpty() ? QString() : keyOf(sel.first());
}

QString ObjectTree::KeyAtPoint(const QPoint& viewportPos) const {
  return keyOf(itemAt(viewportPos));
}

QRect ObjectTree::NodeRect(const QString& key) const {
  const QTreeWidgetItem* item = byKey_.value(key);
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
  if (!text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      e->key() != Qt::Key_Tab) {
    emit CharTyped(text);
    return;
  }
  QTreeWidget::keyPressEvent(e);
}

}  // namespace zu
