#pragma once
// The window side of the logic's frontend: real message boxes, prompts and
// file dialogs over the main window.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "model/Frontend.h"

class QMessageBox;

namespace zu {

class KbMain;

// A filter of the file commands in the form Qt's dialogs match by, showing
// the same texts.
QString QtDialogFilter(const QString& filter);

class QtFrontend : public Frontend {
 public:
  QtFrontend();
  ~QtFrontend() override;

  // Boxes and dialogs open over `owner`. A main window given here becomes
  // the one that the tree calls go to.
  void SetOwner(QWidget* owner);
  // The main window; the first use loads it.
  KbMain* MainWindow() const;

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
  // A box that opens and leaves the caller going; one at a time.
  void Notice(const QString& text) override;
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

 private:
  mutable QPointer<QWidget> owner_;
  mutable QPointer<KbMain> main_;
  mutable std::unique_ptr<KbMain> ownMain_;
  QPointer<QMessageBox> notice_;
};

}  // namespace zu
