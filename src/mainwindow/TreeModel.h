#pragma once
// The object tree without its control: nodes with a unique key, a text and
// picture indexes, in the order they were added (the order the type-ahead
// search and the key listing walk), and the rules that build the tree from
// the school and keep it in step. The main window's tree control shows one;
// the tests' frontend keeps one of its own.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zu {

class TreeModel : public QObject {
  Q_OBJECT
 public:
  explicit TreeModel(QObject* parent = nullptr);
  ~TreeModel() override;

  // --- Nodes ------------------------------------------------------------
  // Adds a node under `parentKey` ("" = a root); a selected image of 0 means
  // none. False (nothing added) when the key exists or the parent is missing.
  bool AddNode(const QString& parentKey, const QString& key, const QString& text, int image,
               int selectedImage = 0);
  // Removes the node and everything below it; false when missing.
  bool RemoveNode(const QString& key);
  void Clear();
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
  QStringList RootKeys() const;
  QStringList ChildKeys(const QString& key) const;

  // --- The tree's rules ---------------------------------------------------
  // Deletes every class whose grade is gone, from the last to the first:
  // the first step of a rebuild of the main window.
  static void DropClassesWithoutGrade();
  // Builds every node from the school: grades with their classes, the
  // teachers, classrooms and groups under their roots, and the teachers
  // under classes and groups.
  void Rebuild();
  // One child node; nothing for an empty text. Key `thisKey`, else Act & InTxt.
  void Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                    const QString& thisKey = QString());
  // The first node of the kind whose text is InTxt gets NewName.
  void TreeView1Rename(const QString& InTxt, const QString& Act, const QString& NewName);
  // Act "BTE": every link node of that teacher; else the node Act & InTxt.
  void TreeView1Remove(const QString& InTxt, const QString& Act);
  // Brings the link nodes of teacher `t` in step with the model.
  void Treeview1GpChange(qint16 t);

 signals:
  void NodeAdded(const QString& key);
  // Sent before the node and its children go.
  void NodeRemoving(const QString& key);
  void NodeChanged(const QString& oldKey, const QString& newKey);
  void Cleared();

 private:
  struct Node {
    QString key, text;
    int image = 0, selectedImage = 0;
    Node* parent = nullptr;
    std::vector<Node*> children;
  };
  void addLinks();
  void forget(Node* node);
  std::vector<Node*> roots_;
  std::vector<std::unique_ptr<Node>> order_;
  QHash<QString, Node*> byKey_;
};

}  // namespace zu
