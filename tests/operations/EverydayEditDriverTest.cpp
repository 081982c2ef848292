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

}  // namespace
}  // namespace zu::test
