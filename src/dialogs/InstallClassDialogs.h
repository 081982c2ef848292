#pragma once
// The grade, new-class, classroom and class dialogs as the main window opens
// them, and the few things they share.

#include <QString>
#include <QStringList>
#include <functional>

#include "mainwindow/PaneHost.h"

class QPushButton;
class QTableWidget;
class QWidget;

namespace zu {

class TimetablePane;

// Installs SetLj, NewBan, SetClassRom and SetBan as the main window's
// windows.
void InstallClassDialogs();

// The wizard's link "设置各班学科": the class dialog, modeless, owned by the
// main window, on the class the previous use left.
void OpenClassDialogFromWizard();

// How the class dialog reaches the views of the main window's right pane
// (to show the class after "确定"); an empty function shows nothing.
using ClassPaneLookup = std::function<TimetablePane*(PaneSlot)>;
void SetClassPaneLookup(ClassPaneLookup lookup);
TimetablePane* ClassPane(PaneSlot slot);

namespace classdlg {

// The main window, as the owner of the modeless dialogs: the one the last
// opener named, else the program's main window, else `fallback`.
QWidget* MainWindowOwner(QWidget* fallback = nullptr);
void RememberMainWindow(QWidget* owner);

// A button that Enter in a text box does not press.
QPushButton* Button(const QString& text, QWidget* parent = nullptr);
// A read-only report list with grid lines and whole-row selection.
QTableWidget* ReportList(const QStringList& columns, QWidget* parent = nullptr);
// Appends a row; the first cell carries the list's picture.
int AddReportRow(QTableWidget* list, const QStringList& texts);
// The row of the first selected item, -1 when none is selected.
int SelectedRow(QTableWidget* list);

}  // namespace classdlg
}  // namespace zu
