#pragma once
// The tree control of the main window: shows a TreeModel, node for node,
// and reports mouse-ups and typed characters.

#include <QHash>
#include <QString>
#include <QTreeWidget>

namespace zu {

class TreeModel;

class ObjectTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ObjectTree(QWidget* parent = nullptr);

  // Shows `model` (not owned) from now on.
  void SetModel(TreeModel* model);
  TreeModel* Model() const { return model_; }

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
  void added(const QString& key);
  void removing(const QString& key);
  void changed(const QString& oldKey, const QString& newKey);
  void forget(QTreeWidgetItem* item);

  TreeModel* model_ = nullptr;
  QHash<QString, QTreeWidgetItem*> items_;
};

}  // namespace zu
