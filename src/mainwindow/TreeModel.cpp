/*
 * Holds the object tree in three structures that must change together: order_ owns the nodes in
 * the order they were added, byKey_ finds them by key, and roots_ and the children lists give the
 * shape through plain pointers. Everything that builds or updates the tree goes through AddNode,
 * RemoveNode, SetNode and Clear, which keep the three in step and emit the signals a view follows.
 * Rebuild makes the whole tree from the school M, while Treeview1GpChange corrects only one
 * teacher's links.
 */
#include "mainwindow/TreeModel.h"

#include <algorithm>

#include "mainwindow/PaneHost.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/GradesClasses.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

const QString kMte = QStringLiteral("Mte");
const QString kMjs = QStringLiteral("Mjs");
const QString kMgp = QStringLiteral("Mgp");

QString ClassNodeKey(const ClassRecord& c) { return QStringLiteral("Sba") + c.年级名 + c.班名; }
QString GroupNodeKey(const GroupRecord& g) { return QStringLiteral("Sgp") + g.名称; }

// The groups a teacher belongs to, from "|"-separated text. Empty text gives an empty list, so the
// callers' loops do nothing.
QStringList MemberOf(const TeacherRecord& t) {
  return t.所属组.isEmpty() ? QStringList() : conv::Split(t.所属组, QStringLiteral("|"));
}

}  // namespace

TreeModel::TreeModel(QObject* parent) : QObject(parent) {}
TreeModel::~TreeModel() = default;

bool TreeModel::AddNode(const QString& parentKey, const QString& key, const QString& text,
                        int image, int selectedImage) {
  // Both refusals come before anything is changed, so a failed add leaves the tree as it was and
  // sends no signal. The rebuild relies on this to drop duplicates.
  if (byKey_.contains(key)) return false;
  Node* parent = nullptr;
  if (!parentKey.isEmpty()) {
    parent = byKey_.value(parentKey);
    if (!parent) return false;
  }
  auto node = std::make_unique<Node>();
  node->key = key;
  node->text = text;
  node->image = image;
  node->selectedImage = selectedImage;
  node->parent = parent;
  (parent ? parent->children : roots_).push_back(node.get());
  byKey_.insert(key, node.get());
  order_.push_back(std::move(node));
  // Sent once the node is in all three structures, so a receiver can already query it.
  emit NodeAdded(key);
  return true;
}

// Drops a node and its subtree from the index and the owning list, children first, because erasing
// from order_ destroys the node and its children list with it. The parent's list is not touched
// here; RemoveNode has to unlink the top node beforehand.
void TreeModel::forget(Node* node) {
  for (Node* child : node->children) forget(child);
  byKey_.remove(node->key);
  const auto it = std::find_if(order_.begin(), order_.end(),
                               [node](const std::unique_ptr<Node>& n) { return n.get() == node; });
  if (it != order_.end()) order_.erase(it);
}

bool TreeModel::RemoveNode(const QString& key) {
  Node* node = byKey_.value(key);
  if (!node) return false;
  // Receivers can still read the node and its children at this point.
  emit NodeRemoving(key);
  std::vector<Node*>& siblings = node->parent ? node->parent->children : roots_;
  // Must come before forget, which frees the node and would leave a dangling pointer among the
  // siblings.
  siblings.erase(std::find(siblings.begin(), siblings.end(), node));
  forget(node);
  return true;
}

void TreeModel::Clear() {
  roots_.clear();
  byKey_.clear();
  order_.clear();
  emit Cleared();
}

bool TreeModel::SetNode(const QString& key, const QString& newKey, const QString& newText) {
  Node* node = byKey_.value(key);
  if (!node) return false;
  // The same key is let through, so a change of text alone works.
  if (newKey != key && byKey_.contains(newKey)) return false;
  byKey_.remove(key);
  byKey_.insert(newKey, node);
  // Children point to the node and not to its key, so they stay attached, and its place in the
  // order is kept.
  node->key = newKey;
  node->text = newText;
  emit NodeChanged(key, newKey);
  return true;
}

QStringList TreeModel::Keys() const {
  QStringList keys;
  keys.reserve(qsizetype(order_.size()));
  for (const auto& n : order_) keys.append(n->key);
  return keys;
}

QString TreeModel::KeyAt(int index) const {
  return index >= 0 && size_t(index) < order_.size() ? order_[size_t(index)]->key : QString();
}

int TreeModel::IndexOf(const QString& key) const {
  const Node* node = byKey_.value(key);
  if (!node) return -1;
  // A linear search, as nodes don't store their position, which shifts whenever an earlier one is
  // removed.
  for (size_t i = 0; i < order_.size(); ++i)
    if (order_[i].get() == node) return int(i);
  return -1;
}

QString TreeModel::Text(const QString& key) const {
  const Node* node = byKey_.value(key);
  return node ? node->text : QString();
}

QString TreeModel::ParentKey(const QString& key) const {
  const Node* node = byKey_.value(key);
  return node && node->parent ? node->parent->key : QString();
}

int TreeModel::Image(const QString& key) const {
  const Node* node = byKey_.value(key);
  return node ? node->image : 0;
}

int TreeModel::SelectedImage(const QString& key) const {
  const Node* node = byKey_.value(key);
  return node ? node->selectedImage : 0;
}

QStringList TreeModel::RootKeys() const {
  QStringList keys;
  for (const Node* n : roots_) keys.append(n->key);
  return keys;
}

QStringList TreeModel::ChildKeys(const QString& key) const {
  QStringList keys;
  if (const Node* node = byKey_.value(key))
    for (const Node* n : node->children) keys.append(n->key);
  return keys;
}

void TreeModel::DropClassesWithoutGrade() {
  // Backwards, so that deleting a class doesn't shift the indexes still to be visited.
  for (int i = int(M.Classes.size()) - 1; i >= 0; --i) {
    const ClassRecord* c = At(M.Classes, i);
    if (!c) continue;
    const bool found = std::any_of(M.Grades.begin(), M.Grades.end(),
                                   [c](const GradeRecord& g) { return g.名称 == c->年级名; });
    if (!found) DeleteClass(qint16(i));
  }
}

void TreeModel::Rebuild() {
  // The order below matters, since AddNode refuses a child whose parent isn't there yet: grades
  // come before classes, each root before its members, and the links last because they hang under
  // classes and groups.
  Clear();
  for (const GradeRecord& g : M.Grades)
    if (!g.名称.isEmpty()) AddNode(QString(), QStringLiteral("Mlj") + g.名称, g.名称, 6);
  for (const ClassRecord& c : M.Classes)
    if (!c.班名.isEmpty() && !c.年级名.isEmpty())
      AddNode(QStringLiteral("Mlj") + c.年级名, ClassNodeKey(c), c.班名, 1);
  AddNode(QString(), kMte, QStringLiteral("教师"), 6);
  for (const TeacherRecord& t : M.Teachers)
    if (!t.姓名.isEmpty()) AddNode(kMte, QStringLiteral("Ste") + t.姓名, t.姓名, 2, 3);
  AddNode(QString(), kMjs, QStringLiteral("教室"), 5);
  for (const RoomRecord& r : M.Rooms)
    if (!r.名称.isEmpty()) AddNode(kMjs, QStringLiteral("Sjs") + r.名称, r.名称, 2, 3);
  AddNode(QString(), kMgp, QStringLiteral("教学组"), 5);
  for (const GroupRecord& g : M.Groups)
    if (!g.名称.isEmpty()) AddNode(kMgp, GroupNodeKey(g), g.名称, 1);
  addLinks();
}

void TreeModel::addLinks() {
  // A second add of an existing key, or one without its parent, is skipped.
  auto addGroupLink = [this](qint16 g, const QString& name) {
    if (const GroupRecord* gr = At(M.Groups, g))
      AddNode(GroupNodeKey(*gr), GroupLinkKey(g, name), name, 2, 3);
  };
  for (const TeacherRecord& t : M.Teachers) {
    const QString& name = t.姓名;
    if (name.isEmpty()) continue;
    for (int i = 0; i < M.Classes.size(); ++i) {
      const ClassRecord& c = M.Classes[i];
      for (const ClassSubjectRecord& s : c.科目) {
        if (s.教师 != name) continue;
        // The key is made of class index and name, so a teacher with several subjects in one class
        // still gets a single node there.
        AddNode(ClassNodeKey(c), ClassLinkKey(i, name), name, 2, 3);
        // A subject counts as a group of the same name, so teaching it links the teacher there
        // even without a membership.
        addGroupLink(FindGroup(s.名称), name);
      }
    }
    for (const QString& part : MemberOf(t)) addGroupLink(FindGroup(part), name);
  }
}

void TreeModel::Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                             const QString& thisKey) {
  if (InTxt.isEmpty()) return;
  const QString key = thisKey.isEmpty() ? Act + InTxt : thisKey;
  if (Act == u"Sgp" || Act == u"Sba")
    AddNode(FatherKey, key, InTxt, 1);
  else
    AddNode(FatherKey, key, InTxt, 2, 3);
}

void TreeModel::TreeView1Rename(const QString& InTxt, const QString& Act, const QString& NewName) {
  const QString prefix = Act.left(3);
  for (const auto& n : order_) {
    if (n->key.startsWith(prefix) && n->text == InTxt) {
      // A taken key leaves the node as it was.
      SetNode(n->key, prefix + NewName, NewName);
      return;
    }
  }
}

void TreeModel::TreeView1Remove(const QString& InTxt, const QString& Act) {
  if (Act == u"BTE") {
    // A copy of the keys, because RemoveNode changes the list being walked. Contains then skips a
    // key that went together with its parent.
    const QStringList keys = Keys();
    for (qsizetype i = keys.size() - 1; i >= 0; --i)
      if (keys[i].startsWith(QLatin1String("BTE")) && Contains(keys[i]) && Text(keys[i]) == InTxt)
        RemoveNode(keys[i]);
  } else if (!InTxt.isEmpty()) {
    RemoveNode(Act + InTxt);
  }
}

// Works in two passes: first each link node bearing the teacher's name is tested against the model
// and removed if nothing supports it, then the links the model calls for are added where missing.
// Links that still hold are left alone, so a view gets signals only for real differences.
void TreeModel::Treeview1GpChange(qint16 t) {
  const TeacherRecord* teacher = At(M.Teachers, t);
  if (!teacher) return;
  const QString name = teacher->姓名;
  const QStringList memberOf = MemberOf(*teacher);

  auto teachesInClass = [&](int c) {
    const ClassRecord* cls = At(M.Classes, c);
    return cls && std::any_of(cls->科目.begin(), cls->科目.end(),
                              [&](const ClassSubjectRecord& s) { return s.教师 == name; });
  };
  // Two grounds keep a group link: some class has the group's subject taught by this teacher, or
  // the teacher's own membership list names the group.
  auto staysInGroup = [&](int g) {
    const GroupRecord* gr = At(M.Groups, g);
    if (!gr) return false;
    for (const ClassRecord& c : M.Classes)
      for (const ClassSubjectRecord& s : c.科目)
        if (s.名称 == gr->名称 && s.教师 == name) return true;
    return std::any_of(memberOf.begin(), memberOf.end(),
                       [g](const QString& part) { return FindGroup(part) == g; });
  };

  // Links that no longer stand for a subject or a membership go.
  const QStringList keys = Keys();
  for (qsizetype i = keys.size() - 1; i >= 0; --i) {
    const QString& key = keys[i];
    if (!key.startsWith(QLatin1String("BTE")) || Text(key) != name) continue;
    const LinkKey link = ParseLinkKey(key);
    // A link key that can't be parsed supports nothing and is removed too.
    bool stays = false;
    if (link.valid && link.kind == u'b') stays = teachesInClass(link.index);
    if (link.valid && link.kind == u'g') stays = staysInGroup(link.index);
    if (!stays) RemoveNode(key);
  }
  // Without a name there is nothing to link; any links with empty text went in the pass above.
  if (name.isEmpty()) return;

  auto addLink = [&](const QString& parent, const QString& key) {
    if (!(Contains(key) && ParentKey(key) == parent)) AddNode(parent, key, name, 2, 3);
  };
  auto addGroupLink = [&](qint16 g) {
    if (const GroupRecord* gr = At(M.Groups, g)) addLink(GroupNodeKey(*gr), GroupLinkKey(g, name));
  };
  for (int i = 0; i < M.Classes.size(); ++i) {
    const ClassRecord& c = M.Classes[i];
    for (const ClassSubjectRecord& s : c.科目) {
      if (s.教师 != name) continue;
      addLink(ClassNodeKey(c), ClassLinkKey(i, name));
      addGroupLink(FindGroup(s.名称));
    }
  }
  for (const QString& part : memberOf) addGroupLink(FindGroup(part));
}

}  // namespace zu
