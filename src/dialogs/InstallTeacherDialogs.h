#pragma once
// Hands the teacher dialogs, the slot editors and the combined-class editor
// to the main window and to the other dialogs' pickers.

namespace zu {

void InstallTeacherDialogs();

}  // namespace zu
