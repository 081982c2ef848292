/*
 * Keeps every installed function in one static object made on first use, so installing needs no
 * earlier setup. An installer first moves its function into place and then emits the notifier's
 * signal, so a listener that queries the registry from the signal already sees the new state.
 * Commands, panes and the slot dialog are handed out as copies, while window openers and the print
 * job factory are called from here.
 */
#include "mainwindow/Registry.h"

#include <QHash>
#include <algorithm>

#include "mainwindow/PrintJob.h"
#include "model/School.h"

namespace zu {
namespace {

struct Installs {
  WindowOpener windows[kLinkedWindowCount];
  PaneFactory panes[kPaneSlotCount];
  QHash<QString, CommandHandler> commands;
  SlotMaskDialog slotMask;
  PrintJobFactory printJobs;
};

Installs& Get() {
  static Installs installs;
  return installs;
}

void Changed() { emit InstallNotifier::Instance().Changed(); }

}  // namespace

InstallNotifier& InstallNotifier::Instance() {
  static InstallNotifier notifier;
  return notifier;
}

// The enum value is the array index, so it must lie below kLinkedWindowCount.
void InstallWindow(LinkedWindow w, WindowOpener open) {
  Get().windows[int(w)] = std::move(open);
  Changed();
}

bool HasWindow(LinkedWindow w) { return bool(Get().windows[int(w)]); }

bool OpenWindow(LinkedWindow w, const WindowArgs& args) {
  // A copy: the window may install or take back openers while it opens.
  const WindowOpener open = Get().windows[int(w)];
  if (!open) return false;
  open(args);
  return true;
}

void InstallCommand(const QString& name, CommandHandler handler) {
  // An empty handler removes the entry instead of being stored; looking up a missing name then
  // gives an empty function.
  if (handler)
    Get().commands.insert(name, std::move(handler));
  else
    Get().commands.remove(name);
  Changed();
}

CommandHandler InstalledCommand(const QString& name) { return Get().commands.value(name); }

void InstallPane(PaneSlot slot, PaneFactory make) {
  Get().panes[int(slot)] = std::move(make);
  Changed();
}

PaneFactory InstalledPane(PaneSlot slot) { return Get().panes[int(slot)]; }

void InstallSlotMaskDialog(SlotMaskDialog dialog) {
  Get().slotMask = std::move(dialog);
  Changed();
}

SlotMaskDialog InstalledSlotMaskDialog() { return Get().slotMask; }

void SetPrintJobFactory(PrintJobFactory factory) {
  Get().printJobs = std::move(factory);
  Changed();
}

bool HasPrintJobs() { return bool(Get().printJobs); }

std::unique_ptr<PrintJob> NewPrintJob() {
  const PrintJobFactory make = Get().printJobs;
  return make ? make() : nullptr;
}

void AddEveryRecord(PrintJob& job, qint32 kind) {
  // A kind other than 0, 1 or 2 counts as an empty list and adds nothing.
  const qsizetype n = kind == 0   ? M.Classes.size()
                      : kind == 1 ? M.Teachers.size()
                      : kind == 2 ? M.Grades.size()
                                  : 0;
  for (qsizetype i = 0; i < n; ++i) job.Add(kind, qint16(i), 0);
}

void ResetInstalls() {
  Get() = Installs{};
  Changed();
}

}  // namespace zu
