#pragma once
// The parts of the main window that other libraries supply: the windows its
// commands open, handlers of its menu, toolbar and context items, the views
// of its right pane and the pick-the-slots dialog. A library installs its
// parts once at program start, from src/zu/main.cpp or an install function
// of its own that main.cpp calls, e.g.
//
//   zu::InstallWindow(zu::LinkedWindow::SkedoForm4, [](const zu::WindowArgs&) { OpenSkedo(); });
//   zu::InstallWindow(zu::LinkedWindow::TestAP,
//                     [](const zu::WindowArgs& a) { ShowTest(a.index.value_or(0)); });
//   zu::InstallCommand(QStringLiteral("Menu_F_P_Same"), [](zu::PaneHost& host) { ... });
//   zu::InstallPane(zu::PaneSlot::LjKB1, [] { return std::make_unique<LjKB>(); });
//
// Every item whose windows and views are all installed enables itself; the
// others stay disabled and say so. A main window made later takes every
// install, one already open picks each up at once. An empty function takes
// the install back. Print jobs are installed through PrintJob.h.
//
// Everything runs on the user-interface thread.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "mainwindow/PaneHost.h"

namespace zu {

class TimetablePane;

// Shows `w`: `args` carry the exchange values, the owner and the host.
void InstallWindow(LinkedWindow w, WindowOpener open);
bool HasWindow(LinkedWindow w);
// Opens it when installed; false when not.
bool OpenWindow(LinkedWindow w, const WindowArgs& args);

// Replaces the handler of the item named `name` (a menu item, "Toolbar1_ButtonN"
// or a context item); the item is then enabled whatever it needed.
using CommandHandler = std::function<void(PaneHost&)>;
void InstallCommand(const QString& name, CommandHandler handler);
CommandHandler InstalledCommand(const QString& name);

// Makes the view of a slot; the main window owns it and hands it its host.
using PaneFactory = std::function<std::unique_ptr<TimetablePane>()>;
void InstallPane(PaneSlot slot, PaneFactory make);
PaneFactory InstalledPane(PaneSlot slot);

// The slot dialog (caption and starting text in, the crossed slots out,
// "|"-joined with "1" = crossed).
using SlotMaskDialog = std::function<QString(const QString& caption, const QString& TsString)>;
void InstallSlotMaskDialog(SlotMaskDialog dialog);
SlotMaskDialog InstalledSlotMaskDialog();

// Forgets every install (tests).
void ResetInstalls();

// Tells the open main windows that an install changed.
class InstallNotifier : public QObject {
  Q_OBJECT
 public:
  static InstallNotifier& Instance();
 signals:
  void Changed();
};

}  // namespace zu
