#pragma once
// Installs the classic class and teacher panes and the grade pane in the
// main window's right pane.

namespace zu {

void InstallClassicViews();

}  // namespace zu
