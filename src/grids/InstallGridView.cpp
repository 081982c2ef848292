/*
 * Registers a factory for the grid pane, then installs the class picker hook.
 */
#include "grids/InstallGridView.h"

#include <memory>

#include "grids/SelectBan.h"
#include "grids/ykKBGrid.h"
#include "mainwindow/Registry.h"

namespace zu {

void InstallGridView() {
  InstallPane(PaneSlot::ykKBGrid1, [] { return std::make_unique<ykKBGrid>(); });
  InstallSelectBan();
}

}  // namespace zu
