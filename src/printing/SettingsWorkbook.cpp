// The import of the settings workbook: the file checks, the stage, and the
// replacement of the school.

#include "printing/SettingsWorkbook.h"

#include <QFileInfo>
#include <memory>
#include <new>

#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/OperationHelpers.h"
#include "platform/WorkbookFile.h"
#include "printing/PrintProgress.h"
#include "printing/SettingsWorkbookStage.h"

namespace zu {
namespace {

// The waiting window of the import while it runs.
PrintProgress*& progressWindow() {
  static PrintProgress* window = nullptr;
  return window;
}

void message(const QString& text) { UI().MessageBox(text, MsgButtons::Ok); }

QString importError(int code) {
  return QStringLiteral("导入文件有错，请核对！") + QString::number(code);
}

// Names the lists an add found full.
QString fullLists() {
  QStringList kinds;
  auto full = [](qsizetype n) { return n >= kMaxRecords; };
  if (full(M.Grades.size())) kinds.append(QStringLiteral("年级"));
  if (full(M.Classes.size())) kinds.append(QStringLiteral("班级"));
  if (full(M.Teachers.size())) kinds.append(QStringLiteral("教师"));
  if (full(M.Rooms.size())) kinds.append(QStringLiteral("教室"));
  if (full(M.Groups.size())) kinds.append(QStringLiteral("科目"));
  bool subjects = false;
  for (const ClassRecord& c : M.Classes) subjects = subjects || full(c.科目.size());
  if (subjects) kinds.append(QStringLiteral("一个班的科目"));
  return QStringLiteral("%1过多：一个课表至多能容纳 %2 个，这个文件没有导入")
      .arg(kinds.join(u'、'))
      .arg(kMaxRecords);
}

// Reads the stage and rebuilds the school from it; gives the message to
// show once the waiting window is closed (empty for none).
QString importStage(std::shared_ptr<const platform::Workbook> book, bool v3) {
  // Nothing of the school changes until the whole workbook has been read.
  int code = 0;
  QString reason;
  std::optional<settings::Stage> stage;
  try {
    stage = settings::ReadStage(*book, v3, &code, &reason);
  } catch (const std::bad_alloc&) {
    stage.reset();
    code = settings::kTooLarge;
  }
  // The stage holds all that is read: the school is built in the memory
  // the workbook gives back.
  book.reset();
  if (!stage) return reason.isEmpty() ? importError(code) : importError(code) + u'\n' + reason;
  const School before = M;
  auto restore = [&] {
    M = before;
    TeacherNamesChanged();  // every list put back whole
    ClassNamesChanged();
    PlaceNamesChanged();
    UI().WriteTreeview1();
  };
  QList<settings::Refusal> refused;
  const qint64 refusedAdds = ops::RefusedAdds();
  try {
    refused = settings::ApplyStage(*stage);
  } catch (const std::bad_alloc&) {
    restore();
    return importError(settings::kTooLarge);
  }
  // A school that would hold but part of the file is not imported.
  if (ops::RefusedAdds() != refusedAdds) {
    const QString full = fullLists();
    restore();
    return importError(settings::kTooLarge) + u'\n' + full;
  }
  // A V3.0 school belongs to no file: the next save asks for a name. A
  // V2.0 one keeps the file that was open.
  if (v3) M.CurrentFile.clear();
  return refused.isEmpty() ? QString() : settings::RefusalMessage(refused);
}

}  // namespace

void settings::Progress(const QString& text) {
  if (progressWindow()) progressWindow()->SetText(text);
}

void InPutSet(const QString& FileName) {
  const QFileInfo info(FileName);
  if (FileName.isEmpty() || !info.isFile()) {
    message(QStringLiteral("没有找到文件!"));
    return;
  }
  const QString notSettings = QStringLiteral("这不是一个课表配置文件！");
  QString unread;
  std::shared_ptr<platform::Workbook> book = platform::LoadWorkbook(FileName, &unread);
  if (!book) {
    message(unread.isEmpty() ? notSettings : notSettings + u'\n' + unread);
    return;
  }
  const platform::Worksheet* ws = book->Sheet(settings::kSheet);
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

  QString after;
  {
    const std::unique_ptr<PrintProgress> window =
        OpenPrintProgress(QStringLiteral("请稍候，正在从课表配置文件中导入..."));
    progressWindow() = window.get();
    struct Closing {
      ~Closing() { progressWindow() = nullptr; }
    } closing;
    after = importStage(std::move(book), version == QStringLiteral("V3.0"));
  }
  if (!after.isEmpty()) message(after);
}

}  // namespace zu
