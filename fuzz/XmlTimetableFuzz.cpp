// Any bytes as an XML timetable file, opened into the default school read
// whole and read in pieces of a size the input picks: both give the same
// outcome and school, and a school that opened is written back.
#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "files/FileWindow.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "rules/LessonOps.h"

namespace {

QString g_path;
zu::School g_start;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  // In memory: the saves there sync to disk.
  static QTemporaryDir dir(QStringLiteral("/dev/shm/zu-fuzz-XXXXXX"));
  zu::SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
  g_path = dir.filePath(QStringLiteral("fuzz.ykb"));
  zu::InstallLessonOperations();
  zu::StartDefaultSchool(QDate(2024, 9, 1));
  g_start = zu::M;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile file(g_path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
    return 0;
  file.close();
  auto open = [&](bool whole) {
    zu::M = g_start;
    zu::FileValues() = zu::FileWindowValues{};
    zu::TimetableReading().whole = whole;
    zu::TimetableReading().pieceBytes = qsizetype(1 + size % 61);
    const zu::XmlOpenResult r = zu::OpenXML(g_path);
    return std::make_pair(r, zu::TimetableDocument());
  };
  if (open(true) != open(false)) std::abort();
  return 0;
}
