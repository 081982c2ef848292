// Any bytes as an .xls file, read as the reading program does and taken
// back from its value stream; and any bytes as such a stream.
#include <sys/resource.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "platform/SanitizerBuild.h"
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

#ifdef ZU_FUZZ_INPUTS
// Run over kept inputs, the binary reader is bounded as in zu-xlsread (or
// tighter): a file that asks it for gigabytes is refused within seconds.
#ifdef ZU_ASAN_BUILD
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=128";
}
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
#ifndef ZU_ASAN_BUILD
  const rlimit r{rlim_t(128) << 20, rlim_t(128) << 20};
  setrlimit(RLIMIT_AS, &r);
#endif
  return 0;
}
#endif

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
