#pragma once
// A scripted frontend for tests: answers message boxes, prompts and file
// dialogs from queues and records every call as one line of text.

#include <QString>
#include <QStringList>
#include <deque>

#include "mainwindow/TreeModel.h"
#include "model/Frontend.h"

namespace zu::test {

class FakeFrontend : public Frontend {
 public:
  FakeFrontend();
  ~FakeFrontend() override;

  // Next answers, taken in order. A box or prompt with nothing queued fails
  // the test and gets the box's close answer (or "").
  std::deque<MsgAnswer> answers;
  std::deque<QString> inputs;
  std::deque<QString> files;

  // Every call, e.g. "MessageBox|YesNo|是否继续？" or "Treeview1Add|语文|Ste|Mte|".
  // A tip shows as "ShowTip|<seconds>|<text>", its early close as
  // "CloseTip|<text>".
  QStringList calls;
  // Only the calls whose name is `name`, without the name.
  QStringList CallsOf(const QString& name) const;
  // The texts of the message boxes shown.
  QStringList Messages() const { return CallsOf(QStringLiteral("MessageBox")); }
  // The object tree the tree calls keep, by the main window's rules (a
  // rebuild here leaves classes without their grade in the model).
  TreeModel& Tree() { return tree_; }

  QString Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                       const QString& thisKey) override;
  qint16 TreeView1Rename(const QString& InTxt, const QString& Act, const QString& NewName) override;
  qint16 TreeView1Remove(const QString& InTxt, const QString& Act) override;
  void Treeview1GpChange(qint16 t) override;
  void WriteTreeview1() override;
  void TreeAddNode(const QString& parentKey, const QString& key, const QString& text,
                   int image) override;
  QStringList TreeNodeKeys() const override;
  QString TreeNodeText(const QString& key) const override;
  void TreeSetNode(const QString& key, const QString& newKey, const QString& newText) override;
  void reWriteKB() override;
  void RefreshTimetableViews() override;
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
  QString AskInput(const QString& caption, const QString& choices, const QString& def) override;
  // Recorded as "InputBox|prompt|default", with "|title" when one is given.
  QString InputBox(const QString& prompt, const QString& def,
                   const QString& title = QString()) override;
  QString OpenFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  void DoEvents() override;
  void ShowMainWindow() override;
  void OpenXmlFile(const QString& kbFile) override;

 protected:
  Tip OpenTip(const QString& text, int seconds) override;

 private:
  class Bubble;
  void record(const QStringList& parts);
  // Lets bubbles that outlive the frontend record nothing.
  std::shared_ptr<FakeFrontend*> self_ = std::make_shared<FakeFrontend*>(this);
  QString nextText(std::deque<QString>& queue, const char* what);
  TreeModel tree_;
};

}  // namespace zu::test
