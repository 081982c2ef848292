// The automatic run of the scheduling window over the generated schools of
// 60 classes: each file is read with the XML reader, checked as the toolbar
// button does, and scheduled from its own lessons with one seed. Prints the
// time, the lessons placed against those planned and what the timetable
// validator finds (gap days included, as this run keeps them).
//
//   cmake --build build-bench --target auto_schedule_bench
//   QT_QPA_PLATFORM=offscreen ./build-bench/bench/auto_schedule_bench [seed] [--mode=N]
//       [--grouped] [file.ykb ...]
// --mode=N picks the special requirement (0 无 … 4 教师课集中排); --grouped
// ticks 分组排课 with every subject box ticked.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ScheduleCounts.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "operations/ModelCheck.h"
#include "scheduling/AutoRun.h"

using namespace zu;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const quint32 seed = argc > 1 ? quint32(std::atoll(argv[1])) : 20240601u;
  QStringList files;
  AutoMode mode = AutoMode::None;
  bool grouped = false;
  for (int i = 2; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QStringLiteral("--mode=")))
      mode = AutoMode(arg.mid(7).toShort());
    else if (arg == QStringLiteral("--grouped"))
      grouped = true;
    else
      files << arg;
  }
  if (files.isEmpty()) {
    const QDir dir(QStringLiteral("/work/shared/bench"));
    for (const QString& f : dir.entryList({QStringLiteral("*.ykb")}, QDir::Files, QDir::Name))
      files << dir.filePath(f);
  }
  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));

  for (const QString& file : files) {
    if (OpenXML(file) != XmlOpenResult::Opened) {
      std::printf("%s: not read\n", qPrintable(file));
      continue;
    }
    M.EnforceWeeklyCounts = -1;
    CheckModel();
    const bench::Counts start = bench::CountLessons();
    const test::LockedLessons locked = test::KeepLockedLessons();

    AutoRunOptions options;
    options.schedulingOptions = M.SchedulingOptions;
    options.seed = seed;
    options.mode = mode;
    options.grouped = grouped;
    if (grouped)
      for (const GroupRecord& g : M.Groups)
        if (g.是否科目 == -1) options.groupSubjects << g.名称;
    NullRunReporter reporter;
    const auto t0 = std::chrono::steady_clock::now();
    RunAutoScheduling(options, reporter);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    const bench::Counts end = bench::CountLessons();
    std::printf("%s: %lld classes, seed %u, mode %d%s\n", qPrintable(QDir(file).dirName()),
                static_cast<long long>(M.Classes.size()), seed, int(mode),
                grouped ? ", grouped" : "");
    std::printf("time %.3f s\n", seconds);
    std::printf("lessons placed %ld of %ld planned (%.1f%%), %ld standing before\n", end.placed,
                end.planned, 100.0 * end.placed / qMax(1L, end.planned), start.placed);
    // Skipping the same-day test also skips the gap days.
    bench::PrintViolations(
        "after", test::ValidateTimetable(&locked, {.gapDays = options.schedulingOptions[5] == 0}));
  }
  return 0;
}
