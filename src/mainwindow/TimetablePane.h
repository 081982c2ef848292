#pragma once
// What the main window needs of a timetable view in its right pane. A view
// is installed through Registry.h (or SetPane) and handed the main window as
// its PaneHost; a slot without one shows the start panel.

#include <QString>
#include <QWidget>
#include <functional>

#include "mainwindow/PaneHost.h"

namespace zu {

class TimetablePane {
 public:
  virtual ~TimetablePane() = default;

  virtual QWidget* Widget() = 0;
  // The tree key of the object shown. The grid rebuilds itself when it is
  // set; the other views wait for ReWrite.
  virtual QString czStr() const = 0;
  virtual void SetczStr(const QString& key) = 0;
  virtual void ReWrite() = 0;
  // Redraw of the grid view; the classic panes redraw through ReWrite.
  virtual void PrintGrid(bool clearOld) {
    (void)clearOld;
    ReWrite();
  }

  // The main window, set when the view is installed.
  PaneHost* Host() const { return host_; }
  void SetHost(PaneHost* host) { host_ = host; }

  // The cell under the mouse: class (negative for none), weekly slot, week
  // shown (negative = all weeks) and, in the grid, the dragged course
  // (negative for none). The main window sets it.
  std::function<void(qint16 Ban, qint16 njs, qint16 Zou, qint16 kmID)> KBmove;

 private:
  PaneHost* host_ = nullptr;
};

}  // namespace zu
