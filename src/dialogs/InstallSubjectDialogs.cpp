/*
 * Registers two window openers and sets the group picker's hook, so that callers can open these
 * dialogs without including their headers.
 */
#include "dialogs/InstallSubjectDialogs.h"

#include "dialogs/KmForm.h"
#include "dialogs/SelectGroup.h"
#include "dialogs/SetGroup.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"

namespace zu {

void InstallSubjectDialogs() {
  InstallWindow(LinkedWindow::KmForm,
                [](const WindowArgs& a) { ShowKmForm(a.owner, a.index2, a.index); });
  InstallWindow(LinkedWindow::SetGroup,
                [](const WindowArgs& a) { ShowSetGroup(a.owner, a.index, false); });
  pickers::SelectGroup = &PickGroups;
}

}  // namespace zu
