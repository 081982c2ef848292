// The one-class automatic run over every class of a generated school of 60
// classes (bench/LargeSchool: 5 days of 8 periods, two weeks, ten subjects
// of 8 lessons per cycle, teachers shared by two classes, some lessons
// locked; every period made a regular one, so that the plan fills the week
// exactly), its timetables emptied down to the locked lessons first.
// Prints the time, the lessons placed against those planned and what the
// timetable validator finds before and after.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//         -DZU_BUILD_BENCH=ON -DZU_BUILD_TESTS=OFF
//   cmake --build build-bench --target schedule_bench
//   QT_QPA_PLATFORM=offscreen ./build-bench/bench/schedule_bench [classes] [seed]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "LargeSchool.h"
#include "ScheduleCounts.h"
#include "model/ChangeRecord.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "rules/ScheduleClass.h"
#include "support/TimetableValidator.h"

namespace {

using namespace zu;
using bench::CountLessons;
using bench::Counts;
using bench::PrintViolations;

}  // namespace

int main(int argc, char** argv) {
  const int classes = argc > 1 ? std::atoi(argv[1]) : 60;
  const quint32 seed = argc > 2 ? quint32(std::atoll(argv[2])) : 20240601u;
  bench::BuildLargeSchool(classes);
  // Every period a regular one, so that the plan fits the week exactly.
  for (qint16& type : M.课性质) type = 0;
  for (qint16 b = 0; b < M.Classes.size(); ++b) ClearAutoLessons(b, 0);
  const Counts start = CountLessons();
  const test::LockedLessons locked = test::KeepLockedLessons();
  PrintViolations("before", test::ValidateTimetable(&locked));

  // Recorded under one step, as the tree command's run is.
  ChangeRecord().Clear();
  ChangeRecord().SetREC(-1);
  ChangeRecord().SetDqPoint(0);
  RunRandom random(seed);
  const auto t0 = std::chrono::steady_clock::now();
  double slowest = 0;
  for (qint16 b = 0; b < M.Classes.size(); ++b) {
    const auto c0 = std::chrono::steady_clock::now();
    ScheduleClass(b, &random);
    slowest = std::max(
        slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  const Counts end = CountLessons();
  std::printf("classes %lld, seed %u\n", static_cast<long long>(M.Classes.size()), seed);
  std::printf("time %.3f s (%.1f ms a class, slowest %.1f ms)\n", seconds,
              1000 * seconds / qMax<qsizetype>(1, M.Classes.size()), 1000 * slowest);
  std::printf("lessons placed %ld of %ld planned (%.1f%%), %ld standing before\n", end.placed,
              end.planned, 100.0 * end.placed / qMax(1L, end.planned), start.placed);
  std::printf("change entries %d\n", ChangeRecord().Count());
  PrintViolations("after", test::ValidateTimetable(&locked));
  return 0;
}
