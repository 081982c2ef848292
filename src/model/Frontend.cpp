/*
 * Holds the one pointer through which the logic reaches the windows, with two frontends to put
 * behind it: one that answers everything with nothing, and one that forwards to another while
 * dropping tree edits. UI() reads the pointer on each call, SetFrontend replaces it, and a
 * TreeOnHold swaps the forwarding one in for its lifetime.
 */
#include "model/Frontend.h"

namespace zu {

QString SilentFrontend::Treeview1Add(const QString&, const QString&, const QString&,
                                     const QString&) {
  return QString();
}
qint16 SilentFrontend::TreeView1Rename(const QString&, const QString&, const QString&) { return 0; }
qint16 SilentFrontend::TreeView1Remove(const QString&, const QString&) { return 0; }
void SilentFrontend::Treeview1GpChange(qint16) {}
void SilentFrontend::WriteTreeview1() {}
void SilentFrontend::TreeAddNode(const QString&, const QString&, const QString&, int) {}
QStringList SilentFrontend::TreeNodeKeys() const { return {}; }
QString SilentFrontend::TreeNodeText(const QString&) const { return QString(); }
void SilentFrontend::TreeSetNode(const QString&, const QString&, const QString&) {}
void SilentFrontend::reWriteKB() {}
void SilentFrontend::RefreshTimetableViews() {}
MsgAnswer SilentFrontend::MessageBox(const QString&, MsgButtons b, MsgIcon) {
  // Worked out from the buttons alone. Notice is not overridden, so it ends here too, with the Ok
  // buttons.
  return platform::CloseAnswer(b);
}
QString SilentFrontend::AskInput(const QString&, const QString&, const QString&) {
  return QString();
}
QString SilentFrontend::InputBox(const QString&, const QString&, const QString&) {
  return QString();
}
QString SilentFrontend::OpenFileName(const QString&, const QString&, const QString&) {
  return QString();
}
QString SilentFrontend::SaveFileName(const QString&, const QString&, const QString&) {
  return QString();
}
void SilentFrontend::DoEvents() {}
void SilentFrontend::ShowMainWindow() {}
void SilentFrontend::OpenXmlFile(const QString&) {}
Tip SilentFrontend::OpenTip(const QString&, int) { return nullptr; }

namespace {

SilentFrontend g_silent;
// Starts at the silent frontend and returns there for null, so UI() can dereference it untested.
Frontend* g_frontend = &g_silent;

}  // namespace

Frontend& UI() { return *g_frontend; }

void SetFrontend(Frontend* f) { g_frontend = f ? f : &g_silent; }

// Tree reads still pass through, so during a hold they show the tree without the dropped edits.
class TreeOnHold::Held : public Frontend {
 public:
  explicit Held(Frontend& to) : to_(to) {}
  QString Treeview1Add(const QString&, const QString&, const QString&, const QString&) override {
    return QString();
  }
  qint16 TreeView1Rename(const QString&, const QString&, const QString&) override { return 0; }
  qint16 TreeView1Remove(const QString&, const QString&) override { return 0; }
  void Treeview1GpChange(qint16) override {}
  // The whole write is dropped too, so it must come after the hold has ended.
  void WriteTreeview1() override {}
  void TreeAddNode(const QString&, const QString&, const QString&, int) override {}
  QStringList TreeNodeKeys() const override { return to_.TreeNodeKeys(); }
  QString TreeNodeText(const QString& key) const override { return to_.TreeNodeText(key); }
  void TreeSetNode(const QString&, const QString&, const QString&) override {}
  void reWriteKB() override { to_.reWriteKB(); }
  void RefreshTimetableViews() override { to_.RefreshTimetableViews(); }
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override {
    return to_.MessageBox(text, buttons, icon);
  }
  // Forwarded explicitly: the inherited version would call MessageBox and bypass the installed
  // frontend's own Notice.
  void Notice(const QString& text) override { to_.Notice(text); }
  QString AskInput(const QString& caption, const QString& choices, const QString& def) override {
    return to_.AskInput(caption, choices, def);
  }
  QString InputBox(const QString& prompt, const QString& def, const QString& title) override {
    return to_.InputBox(prompt, def, title);
  }
  QString OpenFileName(const QString& caption, const QString& folder,
                       const QString& filter) override {
    return to_.OpenFileName(caption, folder, filter);
  }
  QString SaveFileName(const QString& caption, const QString& folder,
                       const QString& filter) override {
    return to_.SaveFileName(caption, folder, filter);
  }
  void DoEvents() override { to_.DoEvents(); }
  void ShowMainWindow() override { to_.ShowMainWindow(); }
  void OpenXmlFile(const QString& kbFile) override { to_.OpenXmlFile(kbFile); }

 protected:
  // Protected access through a Frontend reference works here because Frontend befriends
  // TreeOnHold, whose nested classes share that.
  Tip OpenTip(const QString& text, int seconds) override { return to_.OpenTip(text, seconds); }

 private:
  Frontend& to_;
};

// Both members read g_frontend before the body changes it. Holds nest: with A installed, the first
// forwards to A and the second to the first, so they must end in reverse order.
TreeOnHold::TreeOnHold() : before_(g_frontend), held_(std::make_unique<Held>(*g_frontend)) {
  g_frontend = held_.get();
}
// Runs before held_ is destroyed, so the pointer never outlives the forwarder. A frontend
// installed during the hold is replaced by the saved one.
TreeOnHold::~TreeOnHold() { g_frontend = before_; }

}  // namespace zu
