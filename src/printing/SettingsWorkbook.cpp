// The import of the settings workbook: the file checks, the stage, and the
// replacement of the school.

#include "printing/SettingsWorkbook.h"

#include <QFileInfo>
#include <new>

#include "model/Frontend.h"
#include "model/School.h"
#include "platform/WorkbookFile.h"
#include "printing/SettingsWorkbookStage.h"

namespace zu {
namespace {

SettingsProgressFn& progressFn() {
  static SettingsProgressFn fn;
  return fn;
}

void message(const QString& text) { UI().MessageBox(text, MsgButtons::Ok); }

}  // namespace

SettingsProgressFn SetSettingsProgress(SettingsProgressFn fn) {
  SettingsProgressFn old = std::move(progressFn());
  progressFn() = std::move(fn);
  return old;
}

void settings::Progress(const QString& text) {
  if (progressFn()) progressFn()(text);
}

void InPutSet(const QString& FileName) {
  const QFileInfo info(FileName);
  if (FileName.isEmpty() || !info.isFile()) {
    message(QStringLiteral("没有找到文件!"));
    return;
  }
  const QString notSettings = QStringLiteral("这不是一个课表配置文件！");
  const std::shared_ptr<platform::Workbook> book = platform::LoadWorkbook(FileName);
  const platform::Worksheet* ws = book ? book->Sheet(settings::kSheet) : nullptr;
  if (!ws) {
    message(notSettings);
    return;
  }
  const platform::CellValue a1 = ws->ValueAt(1, 1);
  if (!a1.IsText() || a1.TextValue() != settings::kMarker) {
    message(notSettings);
    return;
  }
  const QString version = ws->ValueAt(1, 2).ToText();
  if (version != QStringLiteral("V3.0") && version != QStringLiteral("V2.0")) return;

  // Nothing of the school changes until the whole workbook has been read.
  int code = 0;
  std::optional<settings::Stage> stage;
  try {
    stage = settings::ReadStage(*book, version == QStringLiteral("V3.0"), &code);
  } catch (const std::bad_alloc&) {
    stage.reset();
    code = settings::kBadShape;
  }
  if (!stage) {
    message(QStringLiteral("导入文件有错，请核对！") + QString::number(code));
    return;
  }
  settings::Progress(QStringLiteral("请稍候，正在从课表配置文件中导入..."));
  const School before = M;
  try {
    settings::ApplyStage(*stage);
  } catch (const std::bad_alloc&) {
    M = before;
    UI().WriteTreeview1();
    message(QStringLiteral("导入文件有错，请核对！") + QString::number(settings::kBadShape));
    return;
  }
  // The imported school belongs to no file: the next save asks for a name.
  M.CurrentFile.clear();
}

}  // namespace zu
