#pragma once
// Puts the timetable grid into the main window's grid slot and makes the
// class picker the one every view and dialog opens.

namespace zu {

void InstallGridView();

}  // namespace zu
