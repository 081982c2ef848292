/*
 * Registers a factory that builds a new GPKB when called.
 */
#include "views/InstallPopupViews.h"

#include <memory>

#include "mainwindow/Registry.h"
#include "views/GPKB.h"

namespace zu {

void InstallPopupViews() {
  InstallPane(PaneSlot::GPKB1, [] { return std::make_unique<GPKB>(); });
}

}  // namespace zu
