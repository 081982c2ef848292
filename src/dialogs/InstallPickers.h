#pragma once

namespace zu {

// Installs the teacher selection dialog, the two course pickers of a cell
// and the course settings dialog as the shared pickers.
void InstallPickers();

}  // namespace zu
