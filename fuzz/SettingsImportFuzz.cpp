// Any workbook content (FuzzWorkbook.h) as a settings workbook to import:
// read, staged and, when sound, put in place of the school.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "FuzzWorkbook.h"
#include "operations/DefaultSchool.h"
#include "printing/SettingsWorkbook.h"

namespace {
QString& path() {
  static QString p;
  return p;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  static QTemporaryDir dir(QStringLiteral("/dev/shm/zu-fuzz-XXXXXX"));
  path() = dir.filePath(QStringLiteral("设置.xlsx"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray book = fuzz::WorkbookBytes(
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  QFile file(path());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(book) != book.size())
    return 0;
  file.close();
  zu::StartDefaultSchool();
  zu::InPutSet(path());
  return 0;
}
