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
Frontend* g_frontend = &g_silent;

}  // namespace

Frontend& UI() { return *g_frontend; }

void SetFrontend(Frontend* f) { g_frontend = f ? f : &g_silent; }

}  // namespace zu
