#include "files/FileWindow.h"

#include "files/WorkbookTimetable.h"
#include "files/XmlTimetable.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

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

bool IsXmlTimetableName(const QString& FileName) {
  const QString ext = conv::Right(FileName, 4).toUpper();
  return ext == QLatin1String(".XML") || ext == QLatin1String(".YKB");
}

bool OpenSystem(const QString& FileName) {
  if (conv::Trim(FileName).isEmpty()) return false;
  if (IsXmlTimetableName(FileName)) return OpenXML(FileName) == XmlOpenResult::Opened;
  return OpenWorkbookTimetable(FileName);
}

bool SaveSystem(const QString& FileName) {
  if (IsXmlTimetableName(FileName)) return CloseXML(FileName);
  return SaveWorkbookTimetable(FileName);
}

}  // namespace zu
