#pragma once
// The grade, new-class, classroom and class dialogs as the main window opens
// them.

#include <functional>

#include "mainwindow/PaneHost.h"

namespace zu {

class TimetablePane;

// Installs SetLj, NewBan, SetClassRom and SetBan as the main window's
// windows.
void InstallClassDialogs();

// The wizard's link "设置各班学科": the class dialog, modeless, owned by the
// main window, on the class the previous use left.
void OpenClassDialogFromWizard();

// How the class dialog reaches the views of the main window's right pane
// (to show the class after "确定"); an empty function shows nothing.
using ClassPaneLookup = std::function<TimetablePane*(PaneSlot)>;
void SetClassPaneLookup(ClassPaneLookup lookup);
TimetablePane* ClassPane(PaneSlot slot);

}  // namespace zu
