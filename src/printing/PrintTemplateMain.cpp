// zu-print-template <file>: writes the default print template of a new
// school to <file>, so that the program's first print-out finds one. A file
// already there (perhaps edited by the school) is left alone.
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <cstdio>

#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "printing/PrintKBClass.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zu-print-template <file>\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (QFileInfo::exists(path)) return 0;
  zu::ResetModel();
  zu::BuildDefaultSchool(0, QDate::currentDate());
  QString error;
  if (!zu::WritePrintTemplate(path, &error)) {
    std::fprintf(stderr, "zu-print-template: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
