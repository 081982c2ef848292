// Long runs of the everyday-edit driver:
//   edit_driver_bench SEED STEPS [SEEDS] [all] [nolog] [noopen] [-K]...
// runs SEEDS schools (default 1) from SEED on, STEPS steps each. "all" adds
// the kinds of step the test suite leaves out, "nolog" leaves out the undo of
// the whole log after each step, "noopen" the run with a save and an open
// after each step, and -K leaves out step kind K. Each failure is printed
// with its shortest sequence.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "operations/EverydayEditDriver.h"

using namespace zu::test;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SEED STEPS [SEEDS] [all] [nolog] [noopen] [-K]...\n", argv[0]);
    return 2;
  }
  const quint32 first = quint32(std::strtoul(argv[1], nullptr, 10));
  const int steps = std::atoi(argv[2]);
  const int seeds = argc > 3 ? std::atoi(argv[3]) : 1;
  EditKinds kinds{false, false};
  EditChecks checks;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "all") == 0) kinds.subjectTeachers = kinds.combinedCourses = true;
    if (std::strcmp(argv[i], "nolog") == 0) checks.wholeLog = false;
    if (std::strcmp(argv[i], "noopen") == 0) checks.saveOpen = false;
    if (argv[i][0] == '-') kinds.leftOut << std::atoi(argv[i] + 1);
  }
  int passed = 0, failed = 0;
  for (int i = 0; i < seeds; ++i) {
    const quint32 seed = first + quint32(i);
    const QList<EditStep> sequence = RandomEditSteps(seed, steps, kinds);
    const EditFailure f = RunEditSteps(seed, sequence, checks);
    if (f.kind.isEmpty()) {
      ++passed;
      continue;
    }
    ++failed;
    const QList<EditStep> shortest = ShrinkEditSteps(seed, sequence, f.kind, checks);
    std::printf("seed %u, step %d (%s), shortest sequence:\n%s\n%s\n%s\n\n", seed, f.step,
                qPrintable(f.kind), qPrintable(DescribeEditSteps(seed, shortest, checks)),
                qPrintable(EditStepsSource(shortest)),
                qPrintable(RunEditSteps(seed, shortest, checks).text));
    std::fflush(stdout);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
