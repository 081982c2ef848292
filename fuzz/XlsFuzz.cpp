// Any bytes as an .xls file, read as the reading program does and taken
// back from its value stream; and any bytes as such a stream.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "platform/Workbook.h"
#include "platform/XlsReader.h"
#include "platform/XlsValues.h"

namespace {

QString& filePath() {
  // In memory: the saves there sync to disk.
  static QTemporaryDir dir(QStringLiteral("/dev/shm/zu-fuzz-XXXXXX"));
  static QString path = dir.filePath(QStringLiteral("fuzz.xls"));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const platform::WorkbookReadLimits limits;
  QString error;
  platform::WorkbookFromXlsValues(bytes, &error, limits);

  QFile file(filePath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    return 0;
  file.close();
  QBuffer stream;
  stream.open(QIODevice::WriteOnly);
  if (platform::WriteXlsValues(filePath(), limits, stream))
    platform::WorkbookFromXlsValues(stream.data(), &error, limits);
  return 0;
}
