#pragma once

namespace zu {

// Installs the teacher picker as the main window's TeacherList1 view and
// the master timetable as the grade pane's grid.
void InstallMasterViews();

}  // namespace zu
