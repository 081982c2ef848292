#pragma once
// How the tree's context menu is made up for the kind of node clicked.

#include <QString>
#include <optional>

#include "mainwindow/PaneHost.h"

namespace zu {

struct ContextMenuMakeUp {
  // 课表 keeps the visibility it had when unset.
  std::optional<bool> kb;
  bool skedo = false, add = false, del = false, clearKb = false, set = false;
  // Captions set before showing ("" keeps the one it has).
  QString addCaption, setCaption;
  // The window that 新建 and 设置 open for this kind, when they open one.
  std::optional<LinkedWindow> addWindow, setWindow;
};

ContextMenuMakeUp ContextMenuFor(const QString& key);

// The tip of a menu, toolbar or context item whose window is not there yet.
QString UnavailableTip();

}  // namespace zu
