#pragma once
// Installs the classroom and group pane in the main window.

namespace zu {

void InstallPopupViews();

}  // namespace zu
