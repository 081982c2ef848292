// zu-xlsread <file> <max sheets> <max cells>: writes the value stream of an
// old binary workbook to standard output (XlsValues.h). The programs run it
// for every .xls file, so whatever the file does to the binary reader ends
// here.

#include <sys/resource.h>

#include <QFile>
#include <QString>
#include <cstdio>

#include "platform/SanitizerBuild.h"
#include "platform/XlsValues.h"

constexpr int kMemoryMb = 1024;

#ifdef ZU_ASAN_BUILD
// AddressSanitizer reserves far more address space than any limit on it:
// the sanitizer bounds the memory in use instead.
extern "C" const char* __asan_default_options() {
  return "hard_rss_limit_mb=1024:allocator_may_return_null=1";
}
#endif

namespace {

void Limit(int resource, rlim_t value) {
  rlimit r{value, value};
  setrlimit(resource, &r);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: zu-xlsread <file> <max sheets> <max cells>\n", stderr);
    return 2;
  }
  Limit(RLIMIT_CORE, 0);
  Limit(RLIMIT_CPU, 120);
#ifndef ZU_ASAN_BUILD
  Limit(RLIMIT_AS, rlim_t(kMemoryMb) << 20);
#endif
  platform::WorkbookReadLimits limits;
  bool ok1 = false, ok2 = false;
  limits.maxSheets = QString::fromLocal8Bit(argv[2]).toInt(&ok1);
  limits.maxCells = QString::fromLocal8Bit(argv[3]).toLongLong(&ok2);
  if (!ok1 || !ok2) return 2;
  QFile out;
  if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)) return 3;
  return platform::WriteXlsValues(QFile::decodeName(argv[1]), limits, out) && out.flush() ? 0 : 3;
}
