/*
 * Ties the class dialogs to the main window: the openers note the window that called them, which
 * OpenClassDialogFromWizard later uses as owner, and the pane lookup kept here lets the class
 * dialog find a timetable pane.
 */
#include "dialogs/InstallClassDialogs.h"

#include "dialogs/DialogKit.h"
#include "dialogs/NewBan.h"
#include "dialogs/SetBan.h"
#include "dialogs/SetClassRom.h"
#include "dialogs/SetLj.h"
#include "mainwindow/Registry.h"

namespace zu {
namespace {

ClassPaneLookup g_panes;

}  // namespace

void InstallClassDialogs() {
  InstallWindow(LinkedWindow::SetLj, [](const WindowArgs& a) {
    dialogkit::RememberMainWindow(a.owner);
    ShowSetLj(a.owner, a.index);
  });
  InstallWindow(LinkedWindow::NewBan, [](const WindowArgs& a) {
    dialogkit::RememberMainWindow(a.owner);
    ShowNewBan(a.owner, a.text.value_or(NewBanGrade()));
  });
  InstallWindow(LinkedWindow::SetClassRom, [](const WindowArgs& a) {
    dialogkit::RememberMainWindow(a.owner);
    ShowSetClassRom(a.owner, a.index);
  });
  InstallWindow(LinkedWindow::SetBan, [](const WindowArgs& a) {
    dialogkit::RememberMainWindow(a.owner);
    // A modal call without an index means class 0, while the modeless call passes the missing
    // index on.
    if (a.modal)
      ExecSetBan(a.owner, a.index.value_or(0));
    else
      ShowSetBan(a.owner, a.index);
  });
}

void OpenClassDialogFromWizard() { ShowSetBan(dialogkit::MainWindowOwner()); }

void SetClassPaneLookup(ClassPaneLookup lookup) { g_panes = std::move(lookup); }

TimetablePane* ClassPane(PaneSlot slot) { return g_panes ? g_panes(slot) : nullptr; }

}  // namespace zu
