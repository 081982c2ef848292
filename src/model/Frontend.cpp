#include "model/Frontend.h"

namespace zu {
namespace {

// Answers every box with its close answer and does nothing else.
class SilentFrontend final : public Frontend {
 public:
  QString Treeview1Add(const QString&, const QString&, const QString&, const QString&) override {
    return QString();
  }
  qint16 TreeView1Rename(const QString&, const QString&, const QString&) override { return 0; }
  qint16 TreeView1Remove(const QString&, const QString&) override { return 0; }
  void Treeview1GpChange(qint16) override {}
  void WriteTreeview1() override {}
  void TreeAddNode(const QString&, const QString&, const QString&, int) override {}
  QStringList TreeNodeKeys() const override { return {}; }
  QString TreeNodeText(const QString&) const override { return QString(); }
  void TreeSetNode(const QString&, const QString&, const QString&) override {}
  void reWriteKB() override {}
  void RefreshTimetableViews() override {}
  MsgAnswer MessageBox(const QString&, MsgButtons b, MsgIcon) override {
    return platform::CloseAnswer(b);
  }
  QString AskInput(const QString&, const QString&, const QString&) override { return QString(); }
  QString InputBox(const QString&, const QString&, const QString& = QString()) override {
    return QString();
  }
  QString OpenFileName(const QString&, const QString&, const QString&) override {
    return QString();
  }
  QString SaveFileName(const QString&, const QString&, const QString&) override {
    return QString();
  }
  void DoEvents() override {}
  void ShowMainWindow() override {}
  void OpenXmlFile(const QString&) override {}

 protected:
  Tip OpenTip(const QString&, int) override { return nullptr; }
};

SilentFrontend g_silent;
Frontend* g_frontend = &g_silent;

}  // namespace

Frontend& UI() { return *g_frontend; }

void SetFrontend(Frontend* f) { g_frontend = f ? f : &g_silent; }

}  // namespace zu
