// The largest schools a timetable file holds, at full size: each is saved,
// opened again and compared with what was saved; one more subject and the
// save refuses it.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "support/TinySchool.h"

namespace {

using namespace zu;

double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// `classes` classes of `subjects` subjects at days × periods × weeks, with
// the one group and the one combined course, in the state an open leaves.
void build(int classes, int subjects, int days, int periods, int weeks) {
  test::ResetSchool(days, periods, weeks);
  ClassSubjectRecord s;
  s.特殊 = QList<qint16>(M.LastSlot + 1, 0);
  s.TypeSettings = QList<LessonTypeSettings>(M.所有课性质.size());
  ClassRecord c;
  c.科目 = QList<ClassSubjectRecord>(subjects, s);
  c.课表 = QList<CellRecord>(M.LastCell + 1);
  M.Classes = QList<ClassRecord>(classes, c);
  for (int k = 0; k < classes; ++k) {
    M.Classes[k].ID = qint16(k + 1);
    M.Classes[k].班名 = QStringLiteral("%1班").arg(k + 1);
  }
  M.日期名称.resize(days);
  M.Groups[0].Template = s;
  M.SpecialCourses[0].课表.resize(M.LastSlot + 1);
  ApplyLimitTablesAll();
  RaiseLimitTables();
  CheckModel();
}

void run(const char* what, int classes, int subjects, int days, int periods, int weeks) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("课表.ykb"));
  build(classes, subjects, days, periods, weeks);
  const QByteArray before = TimetableDocument();
  const QString refusal = TimetableFileRefusal();
  const double t0 = cpuSeconds();
  const bool saved = CloseXML(path);
  const double t1 = cpuSeconds();
  const qint64 bytes = QFile(path).size();
  bool opened = false, same = false;
  if (saved) {
    test::ResetSchool();
    opened = OpenXML(path) == XmlOpenResult::Opened;
    same = opened && TimetableDocument() == before;
  }
  const double t2 = cpuSeconds();
  std::printf(
      "%-14s %5d classes × %2d subjects at %d×%d×%d: %s, %lld bytes, %s, %s (save %.1f s, "
      "open %.1f s cpu)\n",
      what, classes, subjects, days, periods, weeks, saved ? "saved" : "refused",
      static_cast<long long>(bytes), opened ? "opened" : "not opened",
      same ? "the same school" : "-", t1 - t0, t2 - t1);
  if (!refusal.isEmpty()) std::printf("  %s\n", refusal.toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir home;
  SetUserSetPath(home.filePath(QStringLiteral("userset.xml")));
  // 6,241 × 64 subjects + the group + the course at 84 slots: just within.
  run("subject slots", 6241, 64, 7, 12, 1);
  run("subject slots", 6241, 65, 7, 12, 1);
  // At the class-cell bound of four weeks as well.
  run("class cells", 6241, 64, 7, 12, 4);
  run("class cells", 6242, 1, 7, 12, 4);
  return 0;
}
