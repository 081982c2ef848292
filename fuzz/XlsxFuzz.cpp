// .xlsx workbook content (FuzzWorkbook.h).
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "FuzzWorkbook.h"
#include "platform/Workbook.h"
#include "platform/XlsxReader.h"

// Reads the bytes, packaged first unless they start as a package, under the default limits; the
// result is dropped, as only a crash matters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QString error;
  platform::ReadXlsx(fuzz::WorkbookBytes(bytes), &error, platform::WorkbookReadLimits{});
  return 0;
}
