/*
 * Starts the program and joins its separately built parts. It first registers the functions that
 * open windows, dialogs, views and print jobs, then creates the frontend and the main window, then
 * sets the links that need that window. With the links in place zu::Main runs the start procedure,
 * and the event loop follows.
 */
#include <QApplication>
#include <QStringList>

#include "dialogs/InstallClassDialogs.h"
#include "dialogs/InstallPickers.h"
#include "dialogs/InstallSubjectDialogs.h"
#include "dialogs/InstallTeacherDialogs.h"
#include "dialogs/NewTeacher.h"
#include "dialogs/SetShiJian.h"
#include "dialogs/SetTeaForm.h"
#include "dialogs/SystemSet.h"
#include "exams/ExamPlanWindow.h"
#include "files/NewSystemForm.h"
#include "grids/InstallGridView.h"
#include "grids/ykKBGrid.h"
#include "mainwindow/KbMain.h"
#include "mainwindow/ProgramSetup.h"
#include "mainwindow/QtFrontend.h"
#include "mainwindow/Registry.h"
#include "operations/Startup.h"
#include "platform/WorkbookWindow.h"
#include "printing/PrintKBClass.h"
#include "printing/PrintKBForm.h"
#include "printing/PrintSelect.h"
#include "scheduling/SkedoForm2.h"
#include "scheduling/SkedoForm3.h"
#include "scheduling/SkedoForm4.h"
#include "views/InstallClassicViews.h"
#include "views/InstallMasterViews.h"
#include "views/InstallPopupViews.h"
#include "views/KBGrid.h"
#include "views/KBTS.h"
#include "views/ShowKB.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zu::SetUpProgram(app);
  platform::InstallWorkbookWindowHandOver();

  // The windows, views and print jobs of the other libraries.
  zu::InstallWindow(zu::LinkedWindow::NewSystemForm,
                    [](const zu::WindowArgs& a) { zu::NewSystemForm::Open(a.owner); });
  zu::InstallWindow(zu::LinkedWindow::SkedoForm4,
                    [](const zu::WindowArgs&) { zu::ShowSkedoForm4(); });
  // The index is optional; a caller that gives none gets 0.
  zu::InstallWindow(zu::LinkedWindow::TestAP, [](const zu::WindowArgs& a) {
    zu::ExamPlanWindow::ShowTest(a.owner, a.index.value_or(0));
  });
  zu::InstallWindow(zu::LinkedWindow::SystemSet, [](const zu::WindowArgs& a) {
    zu::ShowSchoolSettings(a.owner, a.index.value_or(0), a.host);
  });
  zu::InstallWindow(zu::LinkedWindow::SetShiJian,
                    [](const zu::WindowArgs& a) { zu::ShowPeriodPlan(a.owner); });
  // Created on the heap because show() returns at once and the window must outlive this call.
  zu::InstallWindow(zu::LinkedWindow::PrintSelect,
                    [](const zu::WindowArgs& a) { (new zu::PrintSelect(a.owner))->show(); });
  zu::SetPrintJobFactory([] { return std::make_unique<zu::PrintKBClass>(); });
  zu::InstallClassDialogs();
  zu::InstallSubjectDialogs();
  zu::InstallTeacherDialogs();
  zu::InstallClassicViews();
  zu::InstallGridView();
  zu::InstallPopupViews();
  zu::InstallPickers();
  zu::InstallMasterViews();
  // The full-automatic and interactive windows open each other.
  zu::LinkSchedulingWindows();

  // Declared before the main window, so it is destroyed after it, and registered before the
  // window's constructor runs.
  zu::QtFrontend frontend;
  zu::SetFrontend(&frontend);

  zu::KbMain window;
  frontend.SetOwner(&window);
  zu::InstallPrintKBForm(&window);
  // This link and those below that capture window hold a reference to a local of main, so they may
  // be called only while main is running.
  zu::NewSystemFormLinks().SetShiJian = [&window] { zu::ShowPeriodPlan(&window); };
  zu::SetClassPaneLookup([&window](zu::PaneSlot s) { return window.Pane(s); });
  zu::SetTeacherPickerRefill([&window] {
    // The pane may be absent, in which case there is nothing to refill.
    if (zu::TimetablePane* list = window.Pane(zu::PaneSlot::TeacherList1)) list->ReWrite();
  });
  // The views' links to the pop-up timetables.
  zu::KBTS::OpenPopup = [](QWidget* owner, qint16 Ban, qint16 Tea) {
    // Only a negative Tea means no teacher: Ban 3 with Tea -1 opens the shared window for class 3,
    // while Tea 0 is passed on as a teacher.
    if (Tea < 0)
      zu::ShowSharedPopupTimetable(owner, Ban);
    else
      zu::ShowPopupTimetable(owner, Ban, Tea);
  };
  zu::KBGrid::OpenPopup = [](QWidget* owner, qint16 Ban, qint16 Tea) {
    zu::ShowPopupTimetable(owner, Ban, Tea);
  };
  // Here Tea comes before Ban, the reverse of ShowPopupTimetable. Both are qint16, so the compiler
  // would not notice a swap.
  zu::ykKBGrid::OpenShowKB = [](QWidget* owner, qint16 Tea, qint16 Ban, qint16 DispZou) {
    zu::ShowPopupTimetable(owner, Ban, Tea, DispZou);
  };
  // The classic grid's teacher-list button.
  zu::KBGrid::ShowTeacherList = [&window](zu::PaneHost* host) {
    if (zu::TimetablePane* list = window.Pane(zu::PaneSlot::TeacherList1)) {
      // The host's screen is cleared and the list rewritten before the list is shown.
      if (host) host->CleaScr();
      list->ReWrite();
      list->Widget()->show();
    }
  };
  zu::NewSystemFormLinks().SetBan = zu::OpenClassDialogFromWizard;
  zu::NewSystemFormLinks().SetTea = [&window] { zu::ShowSetTea(&window, &window, std::nullopt); };

  // The start procedure shows the main window and opens the timetable named
  // on the command line.
  const QStringList args = app.arguments().mid(1);
  // The program name is dropped and the rest joined with spaces, so an unquoted path such as "my
  // plan" arrives whole.
  zu::Main(args.join(u' '));
  const int rc = app.exec();
  // Unregistered while frontend still exists, so the window's destruction on return finds no
  // registered frontend.
  zu::SetFrontend(nullptr);
  return rc;
}
