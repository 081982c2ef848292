/*
 * Fills the window registry and the picker hooks with the teacher dialogs, so that callers open
 * them without knowing their classes. The window openers pass on the arguments they are given.
 */
#include "dialogs/InstallTeacherDialogs.h"

#include <QApplication>

#include "dialogs/NewTeacher.h"
#include "dialogs/SelectKM4.h"
#include "dialogs/SelectTsTea.h"
#include "dialogs/SetKCtsForm.h"
#include "dialogs/SetTeaForm.h"
#include "dialogs/selectTsSJ.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"

namespace zu {

void InstallTeacherDialogs() {
  InstallSlotMaskDialog([](const QString& caption, const QString& ts) {
    // The caller passes no owner, so the window active at the time of the call becomes it.
    return RunSlotMask(QApplication::activeWindow(), selectTsSJ::Kind::SJ, caption, ts, QString());
  });
  pickers::SelectKM4 = RunSelectKM4;
  pickers::SelectTsTea = RunSelectTsTea;
  InstallWindow(LinkedWindow::SetTea,
                [](const WindowArgs& a) { ShowSetTea(a.owner, a.host, a.index); });
  InstallWindow(LinkedWindow::NewTeacher,
                [](const WindowArgs& a) { ShowNewTeacher(a.owner, a.modal); });
  InstallWindow(LinkedWindow::SetKCts, [](const WindowArgs& a) { ShowSetKCts(a.owner, a.index); });
}

}  // namespace zu
