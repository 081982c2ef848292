#pragma once
// What the logic asks of the windows: keeping the object tree in step,
// redrawing views, message boxes, tips, input prompts, file dialogs and the
// event pump. The main program installs the window implementation; tests
// install a scripted one. Without either, a silent one answers.

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/MessageTypes.h"

namespace zu {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

// A help bubble that ShowTip opened. Close() ends it early; once the bubble
// has gone by itself it does nothing.
class TipBubble {
 public:
  virtual ~TipBubble() = default;
  virtual void Close() = 0;
};
// Null when no bubble was opened.
using Tip = std::shared_ptr<TipBubble>;

Tip ShowTip(const QString& text, qint16 seconds);

class Frontend {
 public:
  virtual ~Frontend() = default;

  // The object tree of the main window.
  virtual QString Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                               const QString& thisKey = QString()) = 0;
  virtual qint16 TreeView1Rename(const QString& InTxt, const QString& Act,
                                 const QString& NewName) = 0;
  virtual qint16 TreeView1Remove(const QString& InTxt, const QString& Act) = 0;
  virtual void Treeview1GpChange(qint16 t) = 0;
  virtual void WriteTreeview1() = 0;
  // Direct node access: add under `parentKey` ("" = a root node).
  virtual void TreeAddNode(const QString& parentKey, const QString& key, const QString& text,
                           int image) = 0;
  virtual QStringList TreeNodeKeys() const = 0;
  virtual QString TreeNodeText(const QString& key) const = 0;
  virtual void TreeSetNode(const QString& key, const QString& newKey, const QString& newText) = 0;

  // Redraw the visible timetable view, and every open pop-up timetable.
  virtual void reWriteKB() = 0;
  virtual void RefreshTimetableViews() = 0;

  // Modal box with the application title as caption.
  virtual MsgAnswer MessageBox(const QString& text, MsgButtons buttons,
                               MsgIcon icon = MsgIcon::None) = 0;
  // Tells the user without waiting: what is said while a run works, which
  // must go on meanwhile. Unless a frontend shows it otherwise, the OK box.
  virtual void Notice(const QString& text) { MessageBox(text, MsgButtons::Ok); }
  // Pick-or-type box: caption, "|"-joined choices, default; "" on Cancel.
  virtual QString AskInput(const QString& caption, const QString& choices, const QString& def) = 0;
  // The plain input box (prompt, default answer, caption; an empty caption
  // is the application title); "" on Cancel.
  virtual QString InputBox(const QString& prompt, const QString& def,
                           const QString& title = QString()) = 0;
  // File dialogs; "" when abandoned. `filter` in Qt's "名称 (*.ext)" form.
  virtual QString OpenFileName(const QString& caption, const QString& folder,
                               const QString& filter) = 0;
  virtual QString SaveFileName(const QString& caption, const QString& folder,
                               const QString& filter) = 0;
  // Dispatch pending events once.
  virtual void DoEvents() = 0;

  // The main window: show it (loading it first) and repaint it; open a
  // timetable file as at start-up ("" = the remembered one).
  virtual void ShowMainWindow() = 0;
  virtual void OpenXmlFile(const QString& kbFile) = 0;

 protected:
  // A new help bubble for `seconds` (-1: until closed). Reached only
  // through ShowTip, which decides whether a tip is shown at all.
  virtual Tip OpenTip(const QString& text, int seconds) = 0;
  friend Tip ShowTip(const QString& text, qint16 seconds);
  friend class TreeOnHold;
};

// Answers every box with its close answer and does nothing else: the one
// installed while no other is.
class SilentFrontend : public Frontend {
 public:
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
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons,
                       MsgIcon icon = MsgIcon::None) override;
  QString AskInput(const QString& caption, const QString& choices, const QString& def) override;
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
};

// While it stands, the calls that change the object tree node by node go
// nowhere; everything else reaches the installed frontend. For work that
// rebuilds the school and writes the tree whole when done: each such call
// looks over the whole tree.
class TreeOnHold {
 public:
  TreeOnHold();
  ~TreeOnHold();
  TreeOnHold(const TreeOnHold&) = delete;
  TreeOnHold& operator=(const TreeOnHold&) = delete;

 private:
  class Held;
  Frontend* before_;
  std::unique_ptr<Held> held_;
};

// The installed frontend (never null).
Frontend& UI();
// Installs `f` (not owned); nullptr goes back to the silent one.
void SetFrontend(Frontend* f);

}  // namespace zu
