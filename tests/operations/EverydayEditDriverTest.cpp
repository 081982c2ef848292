// Random everyday edits from fixed seeds: after every step the school is
// sound, the step changed only what it names, and undo and redo give back
// the school before and after it.

#include <gtest/gtest.h>

#include "EverydayEditDriver.h"

namespace zu::test {
namespace {

class EverydayEditTest : public ::testing::TestWithParam<quint32> {};

TEST_P(EverydayEditTest, EveryStepKeepsTheSchoolSound) {
  const quint32 seed = GetParam();
  // Handing a course's teacher around is not undone exactly yet, and a
  // combined course laid over half a double leaves the other half marked:
  // bench/ runs them (edit_driver_bench ... all).
  const QList<EditStep> steps =
      RandomEditSteps(seed, 250, EditKinds{.subjectTeachers = false, .combinedCourses = false});
  const EditFailure f = RunEditSteps(seed, steps);
  if (f.kind.isEmpty()) return;
  const QList<EditStep> shortest = ShrinkEditSteps(seed, steps, f.kind);
  const EditFailure again = RunEditSteps(seed, shortest);
  ADD_FAILURE() << "seed " << seed << ", step " << f.step << " (" << f.kind.toStdString()
                << "), shortest sequence:\n"
                << DescribeEditSteps(seed, shortest).toStdString() << "\n"
                << again.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, EverydayEditTest, ::testing::Range(quint32(1), quint32(13)));

// Shortest sequences of faults the driver found, kept as they were found.
struct FoundSequence {
  const char* what;
  quint32 seed;
  QList<EditStep> steps;
};

TEST(EverydayEditFound, SequencesStaySound) {
  const QList<FoundSequence> found = {
      {"hand-over after a clear",
       9,
       {{1, 3244867724u, 3808025163u, 3914755311u, 3518158972u},
        {8, 2070287461u, 1838334135u, 1890042919u, 2827260882u}}},
  };
  for (const FoundSequence& f : found) {
    const EditFailure e = RunEditSteps(f.seed, f.steps);
    EXPECT_TRUE(e.kind.isEmpty()) << f.what << ", step " << e.step << " (" << e.kind.toStdString()
                                  << "):\n"
                                  << DescribeEditSteps(f.seed, f.steps).toStdString() << "\n"
                                  << e.text.toStdString();
  }
}

}  // namespace
}  // namespace zu::test
