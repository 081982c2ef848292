/*
 * Maps a tree node's key to the context menu it gets. KindOfKey picks the case, and two helpers
 * fill the common patterns: one for nodes with properties that can be deleted, one for root nodes
 * that can just gain a child. A key of kind Other leaves the defaults, with `kb` unset.
 */
#include "mainwindow/ContextMenuTable.h"

namespace zu {

QString UnavailableTip() { return QStringLiteral("该功能尚未提供。"); }

ContextMenuMakeUp ContextMenuFor(const QString& key) {
  ContextMenuMakeUp m;
  auto setOnly = [&m](const char16_t* caption, LinkedWindow w) {
    m.kb = true;
    m.del = true;
    m.set = true;
    m.setCaption = QString::fromUtf16(caption);
    m.setWindow = w;
  };
  auto addOnly = [&m](const char16_t* caption, std::optional<LinkedWindow> w) {
    m.kb = false;
    m.add = true;
    m.addCaption = QString::fromUtf16(caption);
    m.addWindow = w;
  };
  switch (KindOfKey(key)) {
    case KeyKind::Grade:
      setOnly(u"设置年级属性", LinkedWindow::SetLj);
      // Set by hand, since addOnly would turn `kb` off again after setOnly turned it on.
      m.add = true;
      m.addCaption = QStringLiteral("新建班");
      m.addWindow = LinkedWindow::NewBan;
      m.clearKb = true;
      break;
    case KeyKind::Class:
      setOnly(u"设置班属性", LinkedWindow::SetBan);
      m.skedo = true;
      m.clearKb = true;
      break;
    case KeyKind::TeachersRoot:
      addOnly(u"新建教师", LinkedWindow::NewTeacher);
      break;
    case KeyKind::Teacher:
    case KeyKind::Link:
      setOnly(u"设置教师属性", LinkedWindow::SetTea);
      break;
    case KeyKind::RoomsRoot:
      // The item is shown with its caption but names no window, so whoever uses the result must
      // test addWindow first.
      addOnly(u"新建教室", std::nullopt);
      break;
    case KeyKind::Room:
      setOnly(u"设置教室属性", LinkedWindow::SetClassRom);
      break;
    case KeyKind::GroupsRoot:
      // Each new subject opens the subject dialog.
      addOnly(u"增加学科/组", LinkedWindow::KmForm);
      break;
    case KeyKind::Group:
      setOnly(u"设置学科/组的属性", LinkedWindow::KmForm);
      break;
    case KeyKind::Other:
      break;
  }
  return m;
}

}  // namespace zu
