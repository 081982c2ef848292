// The full-automatic run on one timetable file: opens it, checks it as the
// toolbar button does, runs the whole phased run with the given seed, saves
// the result and prints the time (open, schedule, save), the lessons placed
// against those planned, the problem lines of the report and what the
// timetable validator finds (gap days left out: this run's placement test
// does not keep them).
//
//   fullauto_bench IN.ykb OUT.ykb SEED

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ScheduleCounts.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "operations/ModelCheck.h"
#include "scheduling/FullAutoRun.h"

using namespace zu;

namespace {

class CountingReporter : public NullFullAutoReporter {
 public:
  void Problems(const QString& text) override { problems = text; }
  void Unfinished(const QString& text) override { unfinished = text; }
  void Phase(const QString& text) override { last = text; }
  QString problems, unfinished, last;
};

double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: fullauto_bench IN.ykb OUT.ykb SEED\n");
    return 2;
  }
  const QString in = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[2]);
  const quint32 seed = quint32(std::atoll(argv[3]));
  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));

  const auto t0 = std::chrono::steady_clock::now();
  if (OpenXML(in) != XmlOpenResult::Opened) {
    std::printf("%s: not read\n", argv[1]);
    return 1;
  }
  M.EnforceWeeklyCounts = -1;
  CheckModel();
  const double opened = since(t0);
  const test::LockedLessons locked = test::KeepLockedLessons();

  CountingReporter reporter;
  const auto t1 = std::chrono::steady_clock::now();
  FullAutoRun run({seed}, reporter);
  run.Run();
  const double scheduled = since(t1);

  const auto t2 = std::chrono::steady_clock::now();
  const bool saved = CloseXML(out);
  const double total = since(t0);

  const bench::Counts end = bench::CountLessons();
  std::printf("%s seed %u: time %.3f s (open %.3f, run %.3f, save %.3f)%s\n", argv[1], seed, total,
              opened, scheduled, since(t2), saved ? "" : ", NOT SAVED");
  std::printf("placed %ld / %ld, repeats %d, problem lines %lld, %s\n", end.placed, end.planned,
              run.Repeats(),
              static_cast<long long>(reporter.problems.count(QStringLiteral("\r\n"))),
              qPrintable(reporter.last));
  bench::PrintViolations("after", test::ValidateTimetable(&locked, {.gapDays = false}));
  if (std::getenv("FULLAUTO_DETAIL"))
    std::printf("%s\n%s\n", qPrintable(reporter.problems), qPrintable(reporter.unfinished));
  return 0;
}
