#pragma once
// The File menu of the main window over the model: new, wizard, open, save,
// save as, settings import and export, the close prompt and the file opened
// at start. The windows they show (file window, wizard, print jobs) come in
// as hooks, so the commands run headless too.

#include <QString>
#include <functional>
#include <memory>

#include "mainwindow/PrintJob.h"

namespace zu {

// The save dialogs' name rule: ".ykb" is appended unless the name ends in
// ".ykb" or ".xml" in any letter case.
QString WithTimetableExtension(const QString& name);

// userset.xml as read: the copy written last, else the one beside the
// program.
QString UserSetReadPath();
// The remembered path (text of 用户设置/课表文件/文件, "\" read as "/"); ""
// when the file is missing, unreadable or holds no path.
QString RememberedFile();

// The timetable file to open at start for `kbFile` (quotes removed,
// trimmed; a name of no existing file falls back to the remembered one, a
// relative remembered name that is not found is looked up in the program
// folder); "" when no existing file results.
QString StartFileOf(const QString& kbFile);

// The close prompt is asked while the first grade, class, group or teacher
// holds a name.
bool SchoolHoldsNames();
// Replacing the school asks first only while a current file exists: the
// sample school, a new one and an import are replaced without a word.
bool ReplacingAsksFirst();

// Whether two paths name one existing file (canonical paths, compared
// exactly).
bool SameFile(const QString& a, const QString& b);

// The filters of the three file dialogs: "text (patterns)" joined by ";;",
// patterns split by ";".
QString OpenDialogFilter();
QString SaveDialogFilter();
QString ImportDialogFilter();

// The text of the tip after a new empty timetable.
QString NewTimetableTip();

// The address of the timetable web page.
QString TimetableWebAddress();

enum class SaveResult { Saved, Cancelled, Failed };

class FileCommands {
 public:
  FileCommands();

  // Opens or saves through the file window; default the headless entry
  // points of the timetable files. True when it was done.
  std::function<bool(const QString&)> OpenSystem;
  std::function<bool(const QString&)> SaveSystem;
  // Shows the new-timetable wizard; empty while there is none.
  std::function<void()> ShowWizard;
  // Makes a print job; default the installed factory.
  PrintJobFactory NewPrintJob;

  // The save question before the school is replaced; false ends the
  // command. A Yes whose save is not done ends it too.
  bool AskSaveFirst();

  void Menu_F_New_Click();
  void Menu_F_New2_Click();
  void Menu_F_Open_Click();
  SaveResult Menu_F_Save_Click();
  SaveResult Menu_F_SaveAs_Click();
  void Menu_F_InDat_Click();
  // Style 1, 2 or 3.
  void ExportSettings(int style);

  // The close prompt; false keeps the program running.
  bool MayClose();

  // The file named at start, else the remembered one; silent.
  void OpenXmlFile(const QString& kbFile);

 private:
  QString askSaveName(bool saveAs);
  SaveResult write(const QString& name);
  void failed();
};

}  // namespace zu
