/*
 * Connects the teacher picker and the master grid to the main window through factories and hooks.
 * The picker's hooks look up the main window when they are called, and do without it when the host
 * is not a KbMain.
 */
#include "views/InstallMasterViews.h"

#include <QMenu>

#include "mainwindow/KbMain.h"
#include "mainwindow/Registry.h"
#include "views/LjKB.h"
#include "views/LjKBGrid.h"
#include "views/ShowKB.h"
#include "views/TeacherList.h"

namespace zu {

void InstallMasterViews() {
  SetGradeGridFactory([](QWidget* parent) { return new LjKBGrid(parent); });
  InstallPane(PaneSlot::TeacherList1, [] {
    auto list = std::make_unique<TeacherList>();
    // The hooks are kept in the list itself, so they may hold a plain pointer to it.
    TeacherList* self = list.get();
    list->FindPane = [self](PaneSlot slot) -> TimetablePane* {
      auto* main = dynamic_cast<KbMain*>(self->Host());
      return main ? main->Pane(slot) : nullptr;
    };
    list->OpenShowKB = [](QWidget* owner, qint16 Ban, qint16 Tea) {
      ShowPopupTimetable(owner, Ban, Tea);
    };
    list->PopupMenu = [self](QMenu* menu, const QPoint& at) {
      auto* main = dynamic_cast<KbMain*>(self->Host());
      if (main && main->PopupMenuHook)
        main->PopupMenuHook(menu, at);
      else
        menu->exec(at);
    };
    return list;
  });
}

}  // namespace zu
