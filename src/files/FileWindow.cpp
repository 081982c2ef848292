/*
 * Stands between the file readers and writers and the window: they talk to FileView, which is the
 * installed window or a view that does nothing. The open and save functions choose the XML or the
 * workbook code by the last four characters of the name.
 */
#include "files/FileWindow.h"

#include "files/WorkbookTimetable.h"
#include "files/XmlTimetable.h"
#include "model/Frontend.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

// Lets callers use the view without testing for null; a password prompt requested here simply
// shows nothing.
class SilentView : public FileWindowView {
 public:
  void Show() override {}
  void SetCaption(const QString&) override {}
  void SetProgress(const QString&) override {}
  void ShowPasswordPrompt() override {}
  void Close() override {}
};

SilentView silentView;
FileWindowView* installedView = nullptr;

}  // namespace

FileWindowView& FileView() { return installedView ? *installedView : silentView; }

void SetFileView(FileWindowView* view) { installedView = view; }

FileWindowValues& FileValues() {
  static FileWindowValues values;
  return values;
}

QString SaveFailedText(const QString& why) {
  QString text = QStringLiteral("未知原因导致操作失败!");
  if (!why.isEmpty()) text += u'\n' + why;
  return text;
}

// "plan.Ykb" gives ".YKB" and counts as XML; "plan.xml.bak" gives ".BAK" and does not.
bool IsXmlTimetableName(const QString& FileName) {
  const QString ext = conv::Right(FileName, 4).toUpper();
  return ext == QLatin1String(".XML") || ext == QLatin1String(".YKB");
}

bool OpenSystem(const QString& FileName) {
  if (conv::Trim(FileName).isEmpty()) return false;
  // Any result other than Opened counts as not loaded.
  if (IsXmlTimetableName(FileName)) return OpenXML(FileName) == XmlOpenResult::Opened;
  return OpenWorkbookTimetable(FileName);
}

// Unlike OpenSystem, this does not stop at a blank name, which goes to the workbook writer.
bool SaveSystem(const QString& FileName) {
  if (IsXmlTimetableName(FileName)) return CloseXML(FileName);
  return SaveWorkbookTimetable(FileName);
}

void TellOfRenamedTeachers(const QStringList& renamed) {
  if (renamed.isEmpty()) return;
  UI().MessageBox(
      QStringLiteral("这个课表文件中有同名的教师，为了分清，已给后出现的同名教师改名：") +
          conv::FewNames(renamed, QStringLiteral("位")) +
          QStringLiteral("。他们的课程和课表都没有变，可以在教师属性中再改名。"),
      MsgButtons::Ok);
}

}  // namespace zu
