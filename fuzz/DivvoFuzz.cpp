// Any workbook content (FuzzWorkbook.h) as Divvo reads it: opened, its
// first sheet's headings taken, and its students divided into classes by
// the first three.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzWorkbook.h"
#include "division/ClassDivision.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::WorkbookBytes(
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  QString error;
  const auto book = platform::LoadWorkbookData(bytes, &error);
  platform::Worksheet* sheet = book ? book->Sheet(1) : nullptr;
  if (!sheet || !platform::BlockFits(*sheet, sheet->ValueArea(), &error)) return 0;
  const QStringList keys = divvo::TitleRowTexts(*sheet, 1).mid(0, 3);
  divvo::DivideIntoClasses(*sheet, keys, 3, &error);
  return 0;
}
