/*
 * Points the shared picker hooks at the dialogs that serve them, so this must run before a picker
 * is used.
 */
#include "dialogs/InstallPickers.h"

#include "dialogs/SelectKM2.h"
#include "dialogs/SelectKM3.h"
#include "dialogs/SelectTeaForm.h"
#include "dialogs/SetKmForm.h"
#include "mainwindow/Pickers.h"

namespace zu {

void InstallPickers() {
  pickers::SelectTea = &ShowSelectTea;
  pickers::SelectKM2 = &ShowSelectKM2;
  pickers::SelectKM3 = &ShowSelectKM3;
  pickers::SetKm = &ShowSetKm;
}

}  // namespace zu
