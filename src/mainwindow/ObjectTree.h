#pragma once
// The tree control of the main window: nodes with a unique text key, a text
// and picture indexes, kept in a collection in the order they were added
// (which is the order the search and the key listing walk).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

namespace zu {

class ObjectTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ObjectTree(QWidget* parent = nullptr);

  // Adds a node under `parentKey` ("" = a root); a selected image of 0 means
  // none. False (nothing added) when the key exists or the parent is missing.
  bool AddNode(const QString& parentKey, const QString& key, const QString& text, int image,
               int selectedImage = 0);
  // Removes the node and everything below it; false when missing.
  bool RemoveNode(const QString& key);
  void ClearNodes();
  // Changes key and text; false when missing or the new key is taken.
  bool SetNode(const QString& key, const QString& newKey, const QString& newText);

  int Count() const { return int(order_.size()); }
  QStringList Keys() const;               // collection order
  QString KeyAt(int index) const;         // 0-based, "" out of range
  int IndexOf(const QString& key) const;  // -1 when missing
  bool Contains(const QString& key) const { return byKey_.contains(key); }
  QString Text(const QString& key) const;
  QString ParentKey(const QString& key) const;
  int Image(const QString& key) const;
  int SelectedImage(const QString& key) const;
  // Root keys in tree order, and the child keys of a node.
  QStringList RootKeys() const;
  QStringList ChildKeys(const QString& key) const;

  // Highlights a node and brings it into view; a missing key does nothing.
  void SelectNode(const QString& key);
  QString SelectedNodeKey() const;
  // The node at a point of the viewport, "" when none.
  QString KeyAtPoint(const QPoint& viewportPos) const;
  QRect NodeRect(const QString& key) const;

 signals:
  // A mouse button went up over the tree (viewport coordinates).
  void NodeMouseUp(Qt::MouseButton button, const QPoint& pos);
  // A character typed into the tree; Enter comes as "\r".
  void CharTyped(const QString& ch);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  static QString keyOf(const QTreeWidgetItem* item);
  void forget(QTreeWidgetItem* item);

  QList<QTreeWidgetItem*> order_;
  QHash<QString, QTreeWidgetItem*> byKey_;
};

}  // namespace zu
