// Any bytes as an .xls file, read as the reading program does and taken
// back from its value stream; and any bytes as such a stream.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

namespace {

// The value stream of the file at filePath(), as the reading program writes
// it; false when it refuses the file.
bool XlsValueStream(const platform::WorkbookReadLimits& limits, QByteArray& out) {
#ifdef ZU_FUZZ_INPUTS
  // The program runs the binary reader in a child process of its own, so a
  // crash inside the library is a refused file there; here too.
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    if (!platform::WriteXlsValues(filePath(), limits, stream)) _exit(1);
    const QByteArray& data = stream.data();
    for (qsizetype done = 0; done < data.size();) {
      const ssize_t n = write(fds[1], data.constData() + done, size_t(data.size() - done));
      if (n <= 0) _exit(1);
      done += n;
    }
    _exit(0);
  }
  close(fds[1]);
  char buffer[65536];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) break;
    out.append(buffer, n);
  }
  close(fds[0]);
  int status = 0;
  pid_t waited;
  do waited = waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
  QBuffer stream;
  stream.open(QIODevice::WriteOnly);
  if (!platform::WriteXlsValues(filePath(), limits, stream)) return false;
  out = stream.data();
  return true;
#endif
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
  QByteArray stream;
  if (XlsValueStream(limits, stream)) platform::WorkbookFromXlsValues(stream, &error, limits);
  return 0;
}
