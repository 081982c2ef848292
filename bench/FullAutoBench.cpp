// The full-automatic run over timetable files, one line per seed: opens the
// file, checks it as the toolbar button does, runs the whole phased run with
// the seed and saves the result, then prints the wall and CPU time of the
// three together (and of each), the lessons placed against those planned,
// the work the run counted (placement tests, with the cells transactions
// kept counted as tests) and its placement tests alone, the problem lines
// of the report and what the timetable validator finds (gap days left out:
// this run's placement test does not keep them). A line of medians and
// worsts closes each file.
//
//   fullauto_bench [--seeds=FIRST-LAST] [--out=DIR] [FILE.ykb[:LIMIT] ...]
//   fullauto_bench IN.ykb OUT.ykb SEED
//   fullauto_bench --planted=COUNT [--classes=FEWEST-MOST] [--seed=FIRST]
//                  [--seeds=FIRST-LAST] [--exact] [--several] [--out=DIR]
//   fullauto_bench --infeasible=KIND[,KIND...] [--sizes=N,...] [--weeks=W,...]
//                  [--seed=FIRST] [--seeds=FIRST-LAST] [--out=DIR]
//   fullauto_bench --sweep=PER [--seed=FIRST] [--seeds=FIRST-LAST] [--sizes=N,...]
//
// Without files: hA … hE and hS120 of /work/shared/bench, then hE with at
// most 3 lessons a teacher a day, which no run can complete, the small
// school of a two-week cycle that cannot be completed either (small-cycle),
// the two small schools built from a full timetable, which can
// (planted-a, planted-b), and hS480. ":LIMIT" sets the teachers' day limit
// after opening. FULLAUTO_DETAIL=1 prints the
// report's problem lessons and unfinished courses after each run.
//
// --planted runs COUNT planted schools (made from a full timetable, so every
// one can be completed) of FEWEST-MOST classes, the schools of seeds FIRST,
// FIRST + 1, …, each with every run seed of --seeds (by default 1), and
// closes with the count completed, the lessons missing, the run CPU times
// and the schools left incomplete; with --out those schools are kept there.
// --exact reads every limit off the full timetable exactly, forbids the
// free slots of half the teachers and keeps the week copies alike.
// --several gives teachers up to three subjects and eight courses, each
// course the busiest teacher it fits, and forbids the free slots of half
// the teachers.
//
// --infeasible makes, for every kind (teacher, class, room, course, pair;
// "all" for every one), size (60, 120, 240, 480 classes by default) and
// cycle (1 and 4 weeks), a planted school of that size and cycle, from the
// first school seed at FIRST or after that gives the cycle, made
// impossible to complete in that one way, prints what the counts prove and
// runs it with every run seed of --seeds (by default 1); a table of the run
// CPU times closes. With --out the schools are kept there.
//
// --sweep runs every shape above (usual, --exact, --several: PER schools
// from FIRST in each band 2-6, 7-15, 16-30, 31-60, 61-120, 121-240; every
// infeasible kind at --sizes, by default 60, 120 and 240 classes, of 1 and
// 4 weeks), each with the run seeds, and prints each run's CPU against its
// bound (2 s per 500 class-weeks, 2 s at least, 10 s at most) with the CPU
// and the work counted (placement tests, the cells transactions kept) of
// each phase, then a table per shape and band, the CPU per counted test of
// each phase, and the runs over their bound. FULLAUTO_PHASES=1 prints the
// phases after every run of the other modes too. The CPU of each phase is
// read only then: the clock read at every change of phase costs the run a
// share of its CPU.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "InfeasibleSchool.h"
#include "PlantedSchool.h"
#include "ScheduleCounts.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ModelCheck.h"
#include "rules/LessonOps.h"
#include "scheduling/FullAutoRun.h"
#include "scheduling/RunPhases.h"

using namespace zu;

namespace {

class CountingReporter : public NullFullAutoReporter {
 public:
  void Problems(const QString& text) override { problems = text; }
  void Unfinished(const QString& text) override { unfinished = text; }
  void Phase(const QString& text) override { last = text; }
  QString problems, unfinished, last;
};

bool g_phasesAlways = false;

// Wall and CPU seconds since construction.
class Clock {
 public:
  Clock() : wall_(std::chrono::steady_clock::now()), cpu_(cpuNow()) {}
  double Wall() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
  }
  double Cpu() const { return cpuNow() - cpu_; }

 private:
  static double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
  }
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// One school of the list.
struct Entry {
  QString file;
  qint16 dayLimit = 0;  // 0: as the file has it
  bool overfull = false;
};

// The file's base name, with ":LIMIT" when the day limit is set and "+"
// for an over-full class.
QByteArray label(const Entry& s) {
  QString text = QFileInfo(s.file).completeBaseName();
  if (s.dayLimit > 0) text += u':' + QString::number(s.dayLimit);
  if (s.overfull) text += u'+';
  return text.toLocal8Bit();
}

// "FILE+": the first class gets one lesson of its first course more than
// its week holds.
Entry overfullSuffix(Entry s) {
  if (s.file.endsWith(u'+')) {
    s.file.chop(1);
    s.overfull = true;
  }
  return s;
}

void overfillFirstClass() {
  if (M.Classes.isEmpty() || M.Classes[0].科目.isEmpty()) return;
  ClassRecord& c = M.Classes[0];
  int lessons = 0, cells = 0;
  for (const ClassSubjectRecord& s : c.科目)
    if (!s.名称.isEmpty() && !s.TypeSettings.isEmpty()) lessons += s.TypeSettings[0].课时;
  for (int x = 0; x <= M.LastCell && x < c.课表.size(); ++x)
    cells += M.课性质.value(x) == 0 && !PresetCourseOf(0, qint16(x)).isEmpty();
  if (!c.科目[0].TypeSettings.isEmpty())
    c.科目[0].TypeSettings[0].课时 += qint16(qMax(0, cells - lessons) + M.周数);
}

// CPU seconds of each phase of the run in progress, read at each change.
struct PhaseClock {
  std::array<double, kRunPhases> cpu{};
  double since = 0;
};
PhaseClock g_phaseClock;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void phaseChanged(RunPhase left, RunPhase) {
  const double now = cpuSeconds();
  g_phaseClock.cpu[size_t(left)] += now - g_phaseClock.since;
  g_phaseClock.since = now;
}

struct Outcome {
  double wall = 0, cpu = 0, run = 0, runCpu = 0;
  long placed = 0, planned = 0;
  qsizetype violations = 0;
  bool saved = false;
  int classWeeks = 0;
  quint64 tests = 0;
  std::array<double, kRunPhases> phaseCpu{};
  std::array<RunPhases::Work, kRunPhases> phaseWork{};
};

// The run's CPU bound: 2 s per 500 class-weeks, 2 s at least, 10 s at most.
double cpuBound(int classWeeks) { return qBound(2.0, 2.0 * classWeeks / 500.0, 10.0); }

// "phase cpu/tests(ns a test)" for every phase with work.
QByteArray phaseLine(const Outcome& o) {
  QString text;
  for (int p = 0; p < kRunPhases; ++p) {
    const RunPhases::Work& w = o.phaseWork[size_t(p)];
    const double cpu = o.phaseCpu[size_t(p)];
    if (w.tests == 0 && cpu < 0.0005) continue;
    text += QStringLiteral(" %1 %2/%3k(%4ns")
                .arg(QLatin1String(RunPhaseName(RunPhase(p))))
                .arg(cpu, 0, 'f', 3)
                .arg(double(w.tests) / 1000, 0, 'f', 1)
                .arg(w.tests ? qRound64(1e9 * cpu / double(w.tests)) : -1);
    if (w.cellsKept) text += QStringLiteral(",kept %1k").arg(double(w.cellsKept) / 1000, 0, 'f', 0);
    text += u')';
  }
  return text.toLocal8Bit();
}

Outcome runOnce(const Entry& school, const QString& out, quint32 seed) {
  Outcome o;
  const Clock whole;
  if (OpenXML(school.file) != XmlOpenResult::Opened) {
    std::printf("%s: not read\n", qPrintable(school.file));
    return o;
  }
  if (school.dayLimit > 0) M.极限参数[0] = school.dayLimit;
  if (school.overfull) overfillFirstClass();
  M.EnforceWeeklyCounts = -1;
  CheckModel();
  const double opened = whole.Wall();
  const test::LockedLessons locked = test::KeepLockedLessons();

  CountingReporter reporter;
  o.classWeeks = int(M.Classes.size()) * qMax<int>(1, M.周数);
  g_phaseClock = {};
  // Each phase's CPU costs a clock read at every change of phase, so it is
  // read only when the phases are printed.
  const bool timePhases = std::getenv("FULLAUTO_PHASES") || g_phasesAlways;
  if (timePhases) RunPhases::SetWatcher(phaseChanged);
  const Clock running;
  g_phaseClock.since = cpuSeconds();
  const quint64 testsBefore = PlacementTestsMade(), onlyBefore = PlacementTestsOnly();
  FullAutoRun run({seed}, reporter);
  run.Run();
  const quint64 tests = PlacementTestsMade() - testsBefore;
  const quint64 testsOnly = PlacementTestsOnly() - onlyBefore;
  o.run = running.Wall();
  o.runCpu = running.Cpu();
  if (timePhases) phaseChanged(RunPhases::Current(), RunPhases::Current());
  RunPhases::SetWatcher(nullptr);
  o.phaseCpu = g_phaseClock.cpu;
  o.phaseWork = RunPhases::Counted();
  o.tests = tests;

  const Clock saving;
  o.saved = out.isEmpty() || CloseXML(out);
  o.wall = whole.Wall();
  o.cpu = whole.Cpu();

  const bench::Counts end = bench::CountLessons();
  o.placed = end.placed;
  o.planned = end.planned;
  const QList<test::Violation> found = test::ValidateTimetable(&locked, {.gapDays = false});
  o.violations = found.size();
  std::printf(
      "%s seed %2u: time %.3f s, cpu %.3f s (open %.3f, run %.3f / cpu %.3f, save %.3f)%s"
      ", placed %ld / %ld, repeats %d, attempts %d, tests %llu (placement tests %llu), problem "
      "lines %lld, ",
      label(school).constData(), seed, o.wall, o.cpu, opened, o.run, o.runCpu, saving.Wall(),
      o.saved ? "" : " NOT SAVED", o.placed, o.planned, run.Repeats(), run.Attempts(),
      static_cast<unsigned long long>(tests), static_cast<unsigned long long>(testsOnly),
      static_cast<long long>(reporter.problems.count(QStringLiteral("\r\n"))));
  bench::PrintViolations("after", found);
  if (std::getenv("FULLAUTO_PHASES") || g_phasesAlways)
    std::printf("  bound %.2f s, phases:%s\n", cpuBound(o.classWeeks), phaseLine(o).constData());
  if (std::getenv("FULLAUTO_DETAIL"))
    std::printf("%s\n%s\n", qPrintable(reporter.problems), qPrintable(reporter.unfinished));
  std::fflush(stdout);
  return o;
}

double median(QList<double> v) {
  if (v.isEmpty()) return 0;
  std::sort(v.begin(), v.end());
  const qsizetype n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double worst(const QList<double>& v) {
  return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

Entry parseSchool(const QString& text) {
  Entry s = overfullSuffix({text});
  const QString arg = s.file;
  const qsizetype colon = arg.lastIndexOf(u':');
  bool ok = false;
  const qint16 limit = colon > 0 ? arg.mid(colon + 1).toShort(&ok) : qint16(0);
  if (ok && limit > 0) s = {arg.left(colon), limit, s.overfull};
  return s;
}

struct PlantedBand {
  int count = 0, fewest = 2, most = 6;
  quint32 seed = 1;
  bench::PlantedLimits limits = bench::PlantedLimits::Loose;
  bench::PlantedTeachers teachers = bench::PlantedTeachers::OneSubject;
};

int runPlanted(const PlantedBand& band, quint32 first, quint32 last, const QString& keep) {
  QTemporaryDir dir;
  QList<double> cpu;
  long complete = 0, runs = 0, missing = 0, over2 = 0, over5 = 0, broken = 0;
  QStringList incomplete;
  for (int i = 0; i < band.count; ++i) {
    const quint32 seed = band.seed + quint32(i);
    const bool exact = band.limits == bench::PlantedLimits::Exact;
    const bench::PlantedShape shape =
        bench::BuildPlantedSchool(band.fewest, band.most, seed, band.limits, band.teachers);
    const bool several = band.teachers == bench::PlantedTeachers::SeveralSubjects;
    const QString name = QStringLiteral("planted-%1%2-%3-%4.ykb")
                             .arg((exact ? QStringLiteral("exact-") : QString()) +
                                  (several ? QStringLiteral("several-") : QString()))
                             .arg(band.fewest)
                             .arg(band.most)
                             .arg(seed);
    const QString file = dir.filePath(name);
    if (shape.plantedViolations > 0) {
      std::printf("%s: the planted timetable breaks %lld rules\n", qPrintable(name),
                  static_cast<long long>(shape.plantedViolations));
      ++broken;
      continue;
    }
    if (!CloseXML(file)) {
      std::printf("%s: not saved\n", qPrintable(name));
      ++broken;
      continue;
    }
    std::printf(
        "%s: %d classes, %d days x %d periods, %d weeks, %d lessons, %d locked, %d combined\n",
        qPrintable(name), shape.classes, shape.days, shape.periods, shape.weeks, shape.lessons,
        shape.locked, shape.combined);
    for (quint32 run = first; run <= last; ++run) {
      const Outcome o = runOnce(Entry{file}, dir.filePath(QStringLiteral("out.ykb")), run);
      ++runs;
      cpu << o.runCpu;
      over2 += o.runCpu > 2;
      over5 += o.runCpu > 5;
      broken += o.violations > 0;
      missing += o.planned - o.placed;
      if (o.placed == o.planned) {
        ++complete;
      } else {
        incomplete << QStringLiteral("%1/%2(%3)").arg(seed).arg(run).arg(o.planned - o.placed);
        if (!keep.isEmpty()) QFile::copy(file, QDir(keep).filePath(name));
      }
    }
  }
  std::printf(
      "planted %d-%d classes, schools %u-%u, run seeds %u-%u: complete %ld / %ld, lessons missing "
      "%ld, run cpu median %.3f worst %.3f s, over 2 s %ld, over 5 s %ld, broken %ld\n",
      band.fewest, band.most, band.seed, band.seed + quint32(band.count) - 1, first, last, complete,
      runs, missing, median(cpu), worst(cpu), over2, over5, broken);
  if (!incomplete.isEmpty())
    std::printf("incomplete (school/run(missing)): %s\n", qPrintable(incomplete.join(u' ')));
  return 0;
}

struct InfeasibleRuns {
  QList<bench::Infeasible> kinds;
  QList<int> sizes = {60, 120, 240, 480}, weeks = {1, 4};
};

QList<int> numbers(const QString& text) {
  QList<int> out;
  for (const QString& n : text.split(u',', Qt::SkipEmptyParts)) out << n.toInt();
  return out;
}

int runInfeasible(const InfeasibleRuns& runs, quint32 seed, quint32 first, quint32 last,
                  const QString& keep) {
  QTemporaryDir dir;
  QStringList table;
  for (bench::Infeasible kind : runs.kinds)
    for (int weeks : runs.weeks)
      for (int classes : runs.sizes) {
        const QString name = QStringLiteral("infeasible-%1-c%2-w%3")
                                 .arg(QLatin1String(bench::InfeasibleName(kind)))
                                 .arg(classes)
                                 .arg(weeks);
        bench::PlantedShape shape;
        quint32 taken = 0;
        if (!bench::BuildInfeasibleSchool(kind, classes, weeks, seed, shape, taken)) {
          std::printf("%s: not made\n", qPrintable(name));
          table << QStringLiteral("| %1 | %2 | %3 | not made | | |")
                       .arg(QLatin1String(bench::InfeasibleName(kind)))
                       .arg(classes)
                       .arg(weeks);
          continue;
        }
        const QString proof = bench::CountAsTheRunDoes().Summary();
        const QString file =
            (keep.isEmpty() ? dir.path() : keep) + u'/' + name + QStringLiteral(".ykb");
        if (!CloseXML(file)) {
          std::printf("%s: not saved\n", qPrintable(name));
          continue;
        }
        std::printf("%s (school %u, %d days x %d periods): %s\n", qPrintable(name), taken,
                    shape.days, shape.periods,
                    proof.isEmpty() ? "the counts prove nothing" : qPrintable(proof));
        QList<double> cpu;
        qsizetype violations = 0;
        long missing = 0;
        for (quint32 run = first; run <= last; ++run) {
          const Outcome o = runOnce(Entry{file}, dir.filePath(QStringLiteral("out.ykb")), run);
          cpu << o.runCpu;
          violations = qMax(violations, o.violations);
          missing = qMax(missing, o.planned - o.placed);
        }
        table << QStringLiteral("| %1 | %2 | %3 | %4 / %5 | %6 | %7 | %8 |")
                     .arg(QLatin1String(bench::InfeasibleName(kind)))
                     .arg(classes)
                     .arg(weeks)
                     .arg(median(cpu), 0, 'f', 3)
                     .arg(worst(cpu), 0, 'f', 3)
                     .arg(missing)
                     .arg(violations)
                     .arg(proof.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes"));
      }
  std::printf(
      "| kind | classes | weeks | run cpu median / worst (s) | missing at most | "
      "violations | proved |\n|---|---|---|---|---|---|---|\n%s\n",
      qPrintable(table.join(u'\n')));
  return 0;
}

// What the sweep gathers over a group of runs.
struct SweepRow {
  QString name;
  long runs = 0, complete = 0, missing = 0, over = 0;
  QList<double> cpu;
  double worstShare = 0;  // run CPU / its bound
};

struct SweepPhases {
  std::array<double, kRunPhases> cpu{}, worstNs{};
  std::array<quint64, kRunPhases> tests{};
  std::array<QString, kRunPhases> worstRun;
};

void sweepAdd(SweepRow& row, SweepPhases& phases, QStringList& over, const QString& run,
              const Outcome& o) {
  ++row.runs;
  row.cpu << o.runCpu;
  row.complete += o.placed == o.planned;
  row.missing += o.planned - o.placed;
  const double share = o.runCpu / cpuBound(o.classWeeks);
  row.worstShare = qMax(row.worstShare, share);
  if (share > 1) {
    ++row.over;
    over << QStringLiteral("%1: cpu %2 s, bound %3 s,%4")
                .arg(run)
                .arg(o.runCpu, 0, 'f', 3)
                .arg(cpuBound(o.classWeeks), 0, 'f', 2)
                .arg(QString::fromLocal8Bit(phaseLine(o)));
  }
  for (int p = 0; p < kRunPhases; ++p) {
    const double cpu = o.phaseCpu[size_t(p)];
    const quint64 tests = o.phaseWork[size_t(p)].tests;
    phases.cpu[size_t(p)] += cpu;
    phases.tests[size_t(p)] += tests;
    // A phase of at least 50 ms: its CPU per counted test.
    if (cpu < 0.05) continue;
    const double ns = tests ? 1e9 * cpu / double(tests) : 1e12;
    if (ns > phases.worstNs[size_t(p)]) {
      phases.worstNs[size_t(p)] = ns;
      phases.worstRun[size_t(p)] = run;
    }
  }
}

// Every shape of the maker (usual, exact, several subjects, and every
// infeasible kind) over the bands of classes, `per` schools a band from
// school seed `seed`, each with the run seeds first-last: each run's CPU
// against its bound and the work each phase counted, then a table per
// shape and band, the CPU per counted test of each phase, and the runs
// over their bound.
int runSweep(int per, quint32 seed, quint32 first, quint32 last, const QList<int>& sizes) {
  g_phasesAlways = true;
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("out.ykb"));
  QList<SweepRow> rows;
  SweepPhases phases;
  QStringList over;
  struct Shape {
    const char* name;
    bench::PlantedLimits limits;
    bench::PlantedTeachers teachers;
  };
  const Shape shapes[] = {
      {"usual", bench::PlantedLimits::Loose, bench::PlantedTeachers::OneSubject},
      {"exact", bench::PlantedLimits::Exact, bench::PlantedTeachers::OneSubject},
      {"several", bench::PlantedLimits::Loose, bench::PlantedTeachers::SeveralSubjects},
  };
  const int bands[][2] = {{2, 6}, {7, 15}, {16, 30}, {31, 60}, {61, 120}, {121, 240}};
  for (const Shape& shape : shapes)
    for (const auto& band : bands) {
      SweepRow row;
      row.name =
          QStringLiteral("%1 %2-%3").arg(QLatin1String(shape.name)).arg(band[0]).arg(band[1]);
      for (int i = 0; i < per; ++i) {
        const quint32 school = seed + quint32(i);
        const bench::PlantedShape made =
            bench::BuildPlantedSchool(band[0], band[1], school, shape.limits, shape.teachers);
        const QString file = dir.filePath(QStringLiteral("sweep.ykb"));
        if (made.plantedViolations > 0 || !CloseXML(file)) {
          std::printf("%s school %u: not made\n", qPrintable(row.name), school);
          continue;
        }
        std::printf("%s school %u: %d classes, %d weeks\n", qPrintable(row.name), school,
                    made.classes, made.weeks);
        for (quint32 run = first; run <= last; ++run) {
          const Outcome o = runOnce(Entry{file}, out, run);
          sweepAdd(row, phases, over,
                   QStringLiteral("%1 school %2 (%3 x %4) run %5")
                       .arg(row.name)
                       .arg(school)
                       .arg(made.classes)
                       .arg(made.weeks)
                       .arg(run),
                   o);
        }
      }
      rows << row;
    }
  for (bench::Infeasible kind : bench::InfeasibleKinds())
    for (int weeks : {1, 4}) {
      SweepRow row;
      row.name = QStringLiteral("infeasible %1 w%2")
                     .arg(QLatin1String(bench::InfeasibleName(kind)))
                     .arg(weeks);
      for (int classes : sizes) {
        bench::PlantedShape made;
        quint32 taken = 0;
        const QString file = dir.filePath(QStringLiteral("sweep.ykb"));
        if (!bench::BuildInfeasibleSchool(kind, classes, weeks, seed, made, taken) ||
            !CloseXML(file)) {
          std::printf("%s c%d: not made\n", qPrintable(row.name), classes);
          continue;
        }
        std::printf("%s school %u: %d classes\n", qPrintable(row.name), taken, classes);
        for (quint32 run = first; run <= last; ++run) {
          const Outcome o = runOnce(Entry{file}, out, run);
          sweepAdd(row, phases, over,
                   QStringLiteral("%1 c%2 run %3").arg(row.name).arg(classes).arg(run), o);
        }
      }
      rows << row;
    }
  std::printf(
      "\n| shape, band | runs | complete | missing | cpu median | cpu worst | worst cpu/bound | "
      "over bound |\n|---|---|---|---|---|---|---|---|\n");
  for (const SweepRow& r : rows)
    std::printf("| %s | %ld | %ld | %ld | %.3f | %.3f | %.2f | %ld |\n", qPrintable(r.name), r.runs,
                r.complete, r.missing, median(r.cpu), worst(r.cpu), r.worstShare, r.over);
  std::printf(
      "\n| phase | cpu (s) | counted (k tests) | ns a test | worst ns a test (run) |\n"
      "|---|---|---|---|---|\n");
  for (int p = 0; p < kRunPhases; ++p)
    std::printf("| %s | %.3f | %.1f | %.0f | %.0f (%s) |\n", RunPhaseName(RunPhase(p)),
                phases.cpu[size_t(p)], double(phases.tests[size_t(p)]) / 1000,
                phases.tests[size_t(p)]
                    ? 1e9 * phases.cpu[size_t(p)] / double(phases.tests[size_t(p)])
                    : 0.0,
                phases.worstNs[size_t(p)], qPrintable(phases.worstRun[size_t(p)]));
  std::printf("\nruns over their bound: %lld\n%s\n", static_cast<long long>(over.size()),
              qPrintable(over.join(u'\n')));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  quint32 first = 1, last = 20;
  QString outDir;
  QList<Entry> schools;
  QString singleOut;
  bool ok = false;
  PlantedBand planted;
  InfeasibleRuns infeasible;
  bool seedsGiven = false;
  int sweepPer = 0;
  QList<int> sweepSizes = {60, 120, 240};
  if (args.size() == 3 && args[2].toUInt(&ok) > 0 && ok) {
    // The single run of earlier versions: IN OUT SEED.
    schools << parseSchool(args[0]);
    singleOut = args[1];
    first = last = args[2].toUInt();
  } else {
    for (const QString& a : args) {
      if (a.startsWith(QStringLiteral("--seeds="))) {
        const QStringList range = a.mid(8).split(u'-');
        first = range.value(0).toUInt();
        last = range.size() > 1 ? range[1].toUInt() : first;
        seedsGiven = true;
      } else if (a.startsWith(QStringLiteral("--planted="))) {
        planted.count = a.mid(10).toInt();
      } else if (a.startsWith(QStringLiteral("--infeasible="))) {
        for (const QString& k : a.mid(13).split(u',', Qt::SkipEmptyParts)) {
          if (k == QStringLiteral("all")) {
            infeasible.kinds = bench::InfeasibleKinds();
          } else if (const auto kind = bench::InfeasibleNamed(k)) {
            infeasible.kinds << *kind;
          } else {
            std::printf("unknown kind %s\n", qPrintable(k));
            return 2;
          }
        }
      } else if (a.startsWith(QStringLiteral("--sweep="))) {
        sweepPer = a.mid(8).toInt();
      } else if (a.startsWith(QStringLiteral("--sizes="))) {
        infeasible.sizes = sweepSizes = numbers(a.mid(8));
      } else if (a.startsWith(QStringLiteral("--weeks="))) {
        infeasible.weeks = numbers(a.mid(8));
      } else if (a.startsWith(QStringLiteral("--classes="))) {
        const QStringList range = a.mid(10).split(u'-');
        planted.fewest = range.value(0).toInt();
        planted.most = range.size() > 1 ? range[1].toInt() : planted.fewest;
      } else if (a.startsWith(QStringLiteral("--seed="))) {
        planted.seed = a.mid(7).toUInt();
      } else if (a == QStringLiteral("--exact")) {
        planted.limits = bench::PlantedLimits::Exact;
      } else if (a == QStringLiteral("--several")) {
        planted.teachers = bench::PlantedTeachers::SeveralSubjects;
      } else if (a.startsWith(QStringLiteral("--out="))) {
        outDir = a.mid(6);
      } else {
        schools << parseSchool(a);
      }
    }
  }
  if (schools.isEmpty() && planted.count <= 0 && infeasible.kinds.isEmpty()) {
    const QDir dir(QStringLiteral("/work/shared/bench"));
    for (const char* f : {"hA", "hB", "hC", "hD", "hE", "hS120"})
      schools << Entry{dir.filePath(QString::fromLatin1(f) + QStringLiteral(".ykb"))};
    schools << Entry{dir.filePath(QStringLiteral("hE.ykb")), 3};
    for (const char* f : {"small-cycle", "planted-a", "planted-b", "hS480"})
      schools << Entry{dir.filePath(QString::fromLatin1(f) + QStringLiteral(".ykb"))};
  }
  QTemporaryDir settings, saves;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));
  if (sweepPer > 0) {
    if (!seedsGiven) first = last = 1;
    return runSweep(sweepPer, planted.seed, first, last, sweepSizes);
  }
  if (planted.count > 0) {
    if (!seedsGiven) first = last = 1;
    return runPlanted(planted, first, last, outDir);
  }
  if (!infeasible.kinds.isEmpty()) {
    if (!seedsGiven) first = last = 1;
    return runInfeasible(infeasible, planted.seed, first, last, outDir);
  }

  for (const Entry& school : schools) {
    const QString out = !singleOut.isEmpty() ? singleOut
                        : !outDir.isEmpty()
                            ? QDir(outDir).filePath(QFileInfo(school.file).fileName())
                            : saves.filePath(QFileInfo(school.file).fileName());
    QList<double> wall, cpu, run, runCpu;
    long leastPlaced = -1, planned = 0, complete = 0;
    qsizetype mostViolations = 0;
    for (quint32 seed = first; seed <= last; ++seed) {
      const Outcome o = runOnce(school, out, seed);
      wall << o.wall;
      cpu << o.cpu;
      run << o.run;
      runCpu << o.runCpu;
      leastPlaced = leastPlaced < 0 ? o.placed : qMin(leastPlaced, o.placed);
      planned = o.planned;
      complete += o.placed == o.planned;
      mostViolations = qMax(mostViolations, o.violations);
    }
    if (last > first)
      std::printf(
          "%s seeds %u-%u: time median %.3f worst %.3f s, cpu median %.3f worst %.3f s, "
          "run median %.3f worst %.3f s, run cpu median %.3f worst %.3f s, complete %ld, placed "
          "at least %ld / %ld, violations at most %lld\n",
          label(school).constData(), first, last, median(wall), worst(wall), median(cpu),
          worst(cpu), median(run), worst(run), median(runCpu), worst(runCpu), complete, leastPlaced,
          planned, static_cast<long long>(mostViolations));
  }
  return 0;
}
