#pragma once

namespace zu {

// Installs the teacher picker as the main window's TeacherList1 view.
void InstallMasterViews();

}  // namespace zu
