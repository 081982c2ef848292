// Stand-in until the settings workbook is in.
#include "model/Frontend.h"
#include "printing/SettingsWorkbook.h"

namespace zu {
namespace {
void notYet() {
  UI().MessageBox(QStringLiteral("导入/导出设置尚未实现"), MsgButtons::Ok, MsgIcon::Information);
}
}  // namespace

void InPutSet(const QString&) { notYet(); }
void OutKbSet(const QString&) { notYet(); }
void OutKbSet2(const QString&) { notYet(); }
void OutKbSet3(const QString&) { notYet(); }

}  // namespace zu
