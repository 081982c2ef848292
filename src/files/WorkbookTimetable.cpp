#include "files/WorkbookTimetable.h"

#include "files/FileWindow.h"
#include "model/Frontend.h"

namespace zu {
namespace {

bool notAvailable(const QString& FileName) {
  FileValues().WorkbookPath = FileName;
  FileView().Close();
  UI().MessageBox(QStringLiteral("未知原因导致操作失败!"), MsgButtons::Ok);
  return false;
}

}  // namespace

bool OpenWorkbookTimetable(const QString& FileName) { return notAvailable(FileName); }
bool SaveWorkbookTimetable(const QString& FileName) { return notAvailable(FileName); }

}  // namespace zu
