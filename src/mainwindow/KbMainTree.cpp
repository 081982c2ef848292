// The main window's object tree: the rebuild and the calls that keep it in
// step, over the tree model its control shows.
#include "mainwindow/KbMain.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/TreeModel.h"
#include "model/School.h"
#include "model/ShownRecord.h"

namespace zu {

void KbMain::WriteTreeview1() {
  // A rebuild follows lists replaced or reordered as a whole; the views
  // hear of it once, after classes without a grade are gone.
  const RenumberBatch batch;
  NoticeRenumbered();
  RefreshMinimalButton();
  tree_->setUpdatesEnabled(false);
  model_->Clear();
  TreeModel::DropClassesWithoutGrade();
  model_->Rebuild();
  RefreshCaption();
  CleaScr();
  tree_->setUpdatesEnabled(true);
  tree_->update();
  showStartPanel();
}

void KbMain::RefreshCaption() {
  setWindowTitle(ApplicationTitle() + u'V' + M.VersionText + QStringLiteral("--[") + M.学校名 +
                 QStringLiteral("--") + M.课表名 + u']');
}

QString KbMain::Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                             const QString& thisKey) {
  model_->Treeview1Add(InTxt, Act, FatherKey, thisKey);
  return QString();
}

qint16 KbMain::TreeView1Rename(const QString& InTxt, const QString& Act, const QString& NewName) {
  model_->TreeView1Rename(InTxt, Act, NewName);
  return 0;
}

qint16 KbMain::TreeView1Remove(const QString& InTxt, const QString& Act) {
  model_->TreeView1Remove(InTxt, Act);
  return 0;
}

void KbMain::Treeview1GpChange(qint16 t) { model_->Treeview1GpChange(t); }

void KbMain::TreeView1Select(const QString& InTxt, const QString& Act) {
  const QString key = Act + InTxt;
  if (!key.isEmpty()) tree_->SelectNode(key);
}

void KbMain::TreeViewSelectChange(const QString& sKey) { tree_->SelectNode(sKey); }

void KbMain::TreeAddNode(const QString& parentKey, const QString& key, const QString& text,
                         int image) {
  model_->AddNode(parentKey, key, text, image);
}

QStringList KbMain::TreeNodeKeys() const { return model_->Keys(); }

QString KbMain::TreeNodeText(const QString& key) const { return model_->Text(key); }

void KbMain::TreeSetNode(const QString& key, const QString& newKey, const QString& newText) {
  model_->SetNode(key, newKey, newText);
}

}  // namespace zu
