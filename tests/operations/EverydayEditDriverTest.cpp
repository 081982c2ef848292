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
  const QList<EditStep> steps = RandomEditSteps(seed, 250);
  const EditFailure f = RunEditSteps(seed, steps);
  if (f.kind.isEmpty()) return;
  const QList<EditStep> shortest = ShrinkEditSteps(seed, steps, f.kind);
  const EditFailure again = RunEditSteps(seed, shortest);
  ADD_FAILURE() << "seed " << seed << ", step " << f.step << " (" << f.kind.toStdString()
                << "), shortest sequence:\n"
                << DescribeEditSteps(seed, shortest).toStdString() << "\n"
                << EditStepsSource(shortest).toStdString() << "\n"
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
      {"combined course after a lock code",
       28,
       {{8, 233955652u, 1088456587u, 950053313u, 2224990360u},
        {1, 483013233u, 2238155718u, 2636757630u, 1465425956u},
        {12, 3378340620u, 3962462660u, 3270001610u, 1743592732u}}},
      {"dissolved course of a deleted subject",
       7,
       {{9, 1281200306u, 4273754296u, 389425187u, 631128790u},
        {12, 2085982181u, 2325398301u, 1691288717u, 861828280u},
        {7, 2351517716u, 828829497u, 1337935947u, 2195209843u},
        {9, 85780907u, 3896978886u, 3670474391u, 1634219378u},
        {12, 1715612942u, 161484492u, 3719255117u, 32922295u}}},
      {"teacher given where he is busy",
       34,
       {{8, 635433766u, 2992657328u, 2251413217u, 2894556201u},
        {4, 1755377998u, 2761361398u, 3216848014u, 129132228u},
        {8, 188932024u, 2353502528u, 2955303825u, 4266513784u},
        {12, 3540253605u, 4276571871u, 2725516814u, 724471782u}}},
      {"double with a combined lesson",
       35,
       {{9, 155545430u, 1811754355u, 3384840823u, 1335444270u},
        {13, 1200868014u, 2247699189u, 1093874546u, 2133705618u},
        {12, 1837972895u, 1688487940u, 995159115u, 3579601346u},
        {8, 1481142334u, 2480739283u, 1171316970u, 206058132u},
        {7, 155649431u, 790218911u, 505695212u, 424692190u},
        {8, 300159524u, 2205699570u, 184339386u, 3438901035u},
        {12, 2711783309u, 3248861575u, 1842114815u, 3853438051u}}},
      {"subject deleted after an undo",
       36,
       {{8, 1449339202u, 1282628447u, 1251230198u, 991513724u},
        {1, 3142257923u, 1245402633u, 3866881149u, 1330093718u},
        {5, 2660343368u, 4149259718u, 3955096548u, 2362876754u},
        {7, 2687771011u, 1890058793u, 1135061310u, 3185574897u}}},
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
