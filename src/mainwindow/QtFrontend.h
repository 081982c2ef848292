#pragma once
// The window side of the logic's frontend: real message boxes, prompts and
// file dialogs over the main window.

#include <QPointer>
#include <QWidget>

#include "model/Frontend.h"

namespace zu {

class QtFrontend : public Frontend {
 public:
  // Boxes and dialogs open over `owner` (the main window) when it exists.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  QString Treeview1Add(const QString& InTxt, const QString& Act,
                       const QString& FatherKey,
                       const QString& thisKey) override;
  qint16 TreeView1Rename(const QString& InTxt, const QString& Act,
                         const QString& NewName) override;
  qint16 TreeView1Remove(const QString& InTxt, const QString& Act) override;
  void Treeview1GpChange(qint16 t) override;
  void WriteTreeview1() override;
  void TreeAddNode(const QString& parentKey, const QString& key,
                   const QString& text, int image) override;
  QStringList TreeNodeKeys() const override;
  QString TreeNodeText(const QString& key) const override;
  void TreeSetNode(const QString& key, const QString& newKey,
                   const QString& newText) override;
  void reWriteKB() override;
  void RefreshTimetableViews() override;
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons,
                       MsgIcon icon) override;
  void ShowTip(const QString& text, int seconds) override;
  QString AskInput(const QString& caption, const QString& choices,
                   const QString& def) override;
  QString InputBox(const QString& prompt, const QString& def) override;
  QString OpenFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  void DoEvents() override;
  void ShowMainWindow() override;
  void OpenXmlFile(const QString& kbFile) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace zu
