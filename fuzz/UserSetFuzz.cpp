// Any bytes as userset.xml, read for the file to open at start.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "files/UserSet.h"
#include "mainwindow/FileCommands.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  // In memory: the saves there sync to disk.
  static QTemporaryDir dir(QStringLiteral("/dev/shm/zu-fuzz-XXXXXX"));
  zu::SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile file(zu::UserSetPath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
    return 0;
  file.close();
  zu::RememberedFile();
  zu::StartFileOf(QString());
  return 0;
}
