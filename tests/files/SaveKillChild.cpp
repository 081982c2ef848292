// save_kill_child <file> <userset.xml> <copy>: builds a large school, writes
// its document to <copy>, says "saving <ms of one document>" and saves the
// school to <file> over and over until it is killed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "LargeSchool.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) return 2;
  zu::SetUserSetPath(QString::fromLocal8Bit(argv[2]));
  zu::bench::BuildLargeSchool(60);
  QElapsedTimer timer;
  timer.start();
  const QByteArray whole = zu::TimetableDocument();
  QFile copy(QString::fromLocal8Bit(argv[3]));
  if (!copy.open(QIODevice::WriteOnly) || copy.write(whole) != whole.size() || !copy.flush())
    return 1;
  std::printf("saving %lld\n", static_cast<long long>(timer.elapsed()));
  std::fflush(stdout);
  for (;;)
    if (!zu::CloseXML(QString::fromLocal8Bit(argv[1]))) return 1;
}
