/*
 * Registers one factory per pane slot; the panes themselves are built when a factory is called,
 * not during this installation.
 */
#include "views/InstallClassicViews.h"

#include <memory>

#include "mainwindow/Registry.h"
#include "views/BanKB.h"
#include "views/LjKB.h"
#include "views/TeaKB.h"

namespace zu {

void InstallClassicViews() {
  InstallPane(PaneSlot::BanKB1, [] { return std::make_unique<BanKB>(); });
  InstallPane(PaneSlot::TeaKB1, [] { return std::make_unique<TeaKB>(); });
  InstallPane(PaneSlot::LjKB1, [] { return std::make_unique<LjKB>(); });
}

}  // namespace zu
