#pragma once
// The file window as the readers and writers see it: its three values that
// outlive it, what they show in it, and the format dispatch. The window
// (FileOption) installs itself as the view; without it a silent view answers,
// so every open and save also runs headless.

#include <QString>
#include <QStringList>

namespace zu {

// What the open and save sequences show in the file window.
class FileWindowView {
 public:
  virtual ~FileWindowView() = default;
  // Shows the window modeless (loading it first when it is closed).
  virtual void Show() = 0;
  virtual void SetCaption(const QString& text) = 0;
  // The progress text `Label1`, repainted at once.
  virtual void SetProgress(const QString& text) = 0;
  // Empties the password box and shows the password prompt.
  virtual void ShowPasswordPrompt() = 0;
  // Closes (unloads) the window.
  virtual void Close() = 0;
};

// The installed view (never null).
FileWindowView& FileView();
// Installs `view` (not owned); nullptr goes back to the silent one.
void SetFileView(FileWindowView* view);

// The window-level values; closing the window does not clear them.
struct FileWindowValues {
  QString TypedPassword;  // last text confirmed in the password prompt
  QString OpenPath;       // path of the XML open in progress
  QString WorkbookPath;   // path of the workbook being read or written
};
FileWindowValues& FileValues();

// Opens a timetable file into the model, by its name: ".xml" and ".ykb" (any
// case, the name as passed) are XML timetable files, every other name a
// workbook. A blank name does nothing. True when the school was loaded.
bool OpenSystem(const QString& FileName);

// Saves the model under the name, by the same rule. True when stored.
bool SaveSystem(const QString& FileName);

// After a school was read from a file: says so, once, when teachers in it
// shared a name and the later ones were given the names `renamed`.
void TellOfRenamedTeachers(const QStringList& renamed);

// The message of a failed save: "未知原因导致操作失败!", then the cause,
// where one is known, on a line of its own.
QString SaveFailedText(const QString& why);

// The format test both entry points use.
bool IsXmlTimetableName(const QString& FileName);

}  // namespace zu
