#pragma once
// Hands the subject properties dialog, the subjects and groups dialog and
// the group picker to the main window and to the dialogs that open them.

namespace zu {

// KmForm (LinkedWindow::KmForm: km = index, Ban = index2), SetGroup
// (LinkedWindow::SetGroup: gp = index, modeless) and pickers::SelectGroup.
void InstallSubjectDialogs();

}  // namespace zu
