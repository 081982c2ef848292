// Long runs of the everyday-edit driver:
//   edit_driver_bench SEED STEPS [SEEDS] [all]
// runs SEEDS schools (default 1) from SEED on, STEPS steps each; "all" adds
// the kinds of step the test suite leaves out. Each failure is printed with
// its shortest sequence.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "operations/EverydayEditDriver.h"

using namespace zu::test;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SEED STEPS [SEEDS] [all]\n", argv[0]);
    return 2;
  }
  const quint32 first = quint32(std::strtoul(argv[1], nullptr, 10));
  const int steps = std::atoi(argv[2]);
  const int seeds = argc > 3 ? std::atoi(argv[3]) : 1;
  const bool all = argc > 4 && std::strcmp(argv[4], "all") == 0;
  const EditKinds kinds = all ? EditKinds{} : EditKinds{false, false};
  int passed = 0, failed = 0;
  for (int i = 0; i < seeds; ++i) {
    const quint32 seed = first + quint32(i);
    const QList<EditStep> sequence = RandomEditSteps(seed, steps, kinds);
    const EditFailure f = RunEditSteps(seed, sequence);
    if (f.kind.isEmpty()) {
      ++passed;
      continue;
    }
    ++failed;
    const QList<EditStep> shortest = ShrinkEditSteps(seed, sequence, f.kind);
    std::printf("seed %u, step %d (%s), shortest sequence:\n%s\n%s\n%s\n\n", seed, f.step,
                qPrintable(f.kind), qPrintable(DescribeEditSteps(seed, shortest)),
                qPrintable(EditStepsSource(shortest)),
                qPrintable(RunEditSteps(seed, shortest).text));
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
