// Random everyday edits from fixed seeds: after every step the school is
// sound, the step changed only what it names, undo and redo give back the
// school before and after it, undo of the whole log gives back the school
// where the log began, and a save and an open give back the school.

#include <gtest/gtest.h>

#include "EverydayEditDriver.h"

namespace zu::test {
namespace {

// The step kinds there were before the commands of menus, editors, the
// period plan, files and runs joined them.
constexpr int kFirstKinds = 14, kKinds = 31;

// Gives the kind numbers from `first` up to but not including kKinds, for use as
// EditKinds::leftOut. kindsFrom(14) gives 14, 15, ... 30, which is 17 kinds, so a sequence drawn
// with it holds only kinds 0 to 13. A `first` of kKinds or more gives an empty list, which leaves
// nothing out. kKinds has to grow with each kind added to the driver, or the new one stays among
// those drawn here.
QList<int> kindsFrom(int first) {
  QList<int> out;
  for (int k = first; k < kKinds; ++k) out << k;
  return out;
}

// Runs the sequence of `seed` and reports the shortest one that fails.
void ExpectSound(quint32 seed, int count, const EditKinds& kinds, EditChecks checks) {
  // The seed is used twice: it draws the steps here, and it makes the school they run on in every
  // call below. The steps alone don't reproduce a failure, because their raw numbers are read
  // against the school as it stands when each step runs.
  const QList<EditStep> steps = RandomEditSteps(seed, count, kinds);
  const EditFailure f = RunEditSteps(seed, steps, checks);
  // An empty kind is the sign that all steps passed; the step index is then -1 and there is
  // nothing to shrink.
  if (f.kind.isEmpty()) return;
  // The kind of the first failure is handed over so that shrinking can't drift to another one: a
  // step is left out only while the shorter sequence still fails in this same way. The same checks
  // have to go along too, since a failure found by the whole-log or the file check would not show
  // up without them, and no shorter sequence would then seem to fail.
  const QList<EditStep> shortest = ShrinkEditSteps(seed, steps, f.kind, checks);
  // Run once more because the text in `f` tells of the long sequence. After steps are left out the
  // same kind of failure can appear at another step and on other records, so the text that goes
  // with the printed steps has to come from this run.
  const EditFailure again = RunEditSteps(seed, shortest, checks);
  // The step number is the index in the long random sequence, not in the shortest one printed
  // below it: a message may say step 200 and then list three steps. The description gets the
  // checks as well, so that it follows the run that fails when only the one with saves and opens
  // does. The source text that comes next can be pasted, together with the seed, into one of the
  // lists of found sequences further down.
  ADD_FAILURE() << "seed " << seed << ", step " << f.step << " (" << f.kind.toStdString()
                << "), shortest sequence:\n"
                << DescribeEditSteps(seed, shortest, checks).toStdString() << "\n"
                << EditStepsSource(shortest).toStdString() << "\n"
                << again.text.toStdString();
}

// The parameter is the seed. The fixture holds no school and sets nothing up, since RunEditSteps
// builds the school of the seed itself at the start of each run; shrinking depends on this too, as
// it runs many sequences within one test.
class EverydayEditTest : public ::testing::TestWithParam<quint32> {};

// The first kinds, each step checked by itself.
TEST_P(EverydayEditTest, EveryStepKeepsTheSchoolSound) {
  // Both structs are filled by position: subjectTeachers, combinedCourses, leftOut, then wholeLog,
  // saveOpen. The neighbours are plain bools, so changing the order of the members in the header
  // would still compile and would quietly switch other checks. With both checks off, what remains
  // after each step is the soundness of the school, the records the step may change, and undo and
  // redo of that step.
  ExpectSound(GetParam(), 250, EditKinds{true, true, kindsFrom(kFirstKinds)},
              EditChecks{false, false});
}

// Range leaves out its end, so the seeds are 1 to 12, which makes 12 runs of 250 steps. The casts
// are needed because Range takes the type of its generator from its arguments, and that has to be
// the quint32 of the fixture. The number at the end of a test's name is an index from 0, not the
// seed: the case ending in /3 runs seed 4.
INSTANTIATE_TEST_SUITE_P(Seeds, EverydayEditTest, ::testing::Range(quint32(1), quint32(13)));

// Every command, with the whole log undone and redone after each step and a
// second run that saves and opens after each step.
class EveryCommandTest : public ::testing::TestWithParam<quint32> {};

TEST_P(EveryCommandTest, UndoOfTheLogAndTheFileGiveBackTheSchool) {
  // The defaults leave no kind out and turn both checks on. The sequence is shorter than the 250
  // steps above, while each step costs more: the whole log is undone and redone after it, which
  // takes longer as the log grows, and then all steps run a second time with a save and an open
  // after each.
  ExpectSound(GetParam(), 120, EditKinds{}, EditChecks{});
}

// Every command, saved and opened after each step.
TEST_P(EveryCommandTest, TheFileKeepsWhatEveryCommandLetsStand) {
  // Same seeds, count and kinds as the test before, with the whole-log check off. A run reports a
  // single failure, so a sequence that fails in the log check there can still be followed here to
  // what the file does with it.
  ExpectSound(GetParam(), 120, EditKinds{}, EditChecks{false, true});
}

// Seeds 1 to 4, as the end is left out. Both tests of the suite run for each of them, which makes
// 8 cases.
INSTANTIATE_TEST_SUITE_P(Seeds, EveryCommandTest, ::testing::Range(quint32(1), quint32(5)));

// Shortest sequences of faults the driver found, kept as they were found.
struct FoundSequence {
  // Only printed when the sequence fails, to tell the entries of one list apart; the run doesn't
  // depend on it.
  const char* what;
  // Makes the school the steps start from and belongs to them: with another seed the same raw
  // numbers may pick other classes, lessons or teachers. A change to how BuildEditSchool makes its
  // school can likewise turn a kept sequence into different edits, which then passes without
  // testing what `what` says.
  quint32 seed;
  // Each entry is the kind followed by the raw numbers a, b, c and d, so {8, 2070287461u, ...} is
  // a step of kind 8. The kinds are stored as plain numbers, so giving an existing kind another
  // number would change what the kept sequences do; new kinds belong at the end.
  QList<EditStep> steps;
};

// Runs each kept sequence from a newly built school, so the entries don't depend on each other or
// on their order. Nothing is shrunk here, as the sequences are kept in their shortest form, and
// the step number in a message is therefore an index, from 0, into the entry's own list.
void ExpectFoundSound(const QList<FoundSequence>& found, EditChecks checks) {
  for (const FoundSequence& f : found) {
    const EditFailure e = RunEditSteps(f.seed, f.steps, checks);
    // EXPECT_TRUE doesn't end the function, so one failing sequence doesn't hide those after it.
    // What is streamed behind it is evaluated only on failure, so the description, which has to
    // follow the steps through the school again, costs nothing while the sequences pass.
    EXPECT_TRUE(e.kind.isEmpty()) << f.what << ", step " << e.step << " (" << e.kind.toStdString()
                                  << "):\n"
                                  << DescribeEditSteps(f.seed, f.steps, checks).toStdString()
                                  << "\n"
                                  << e.text.toStdString();
  }
}

TEST(EverydayEditFound, SequencesStaySound) {
  // These steps are all of kinds 0 to 13, the ones EverydayEditTest draws from. The seeds go up to
  // 10310, far past the 1 to 12 run at random above, so the list also covers schools the random
  // tests never build. The order within an entry matters, and no step is there for padding: an
  // undo (kind 5 in several entries) acts on what the steps before it left in the log.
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
      {"undo after a group rename",
       33,
       {{13, 1155913414u, 1574537829u, 4148832451u, 784287045u},
        {4, 3571473793u, 1339316060u, 2908910554u, 1047910386u},
        {1, 2131129531u, 104753169u, 233596732u, 2274549238u},
        {10, 2241482680u, 1455483059u, 751796936u, 2024254359u},
        {5, 3051177992u, 4102527577u, 2307445502u, 887712862u},
        {7, 240043312u, 3730691378u, 3922622508u, 1466580387u}}},
      {"redo after hours changed in the subject dialog",
       49,
       {{12, 1958456659u, 1582214840u, 2490955508u, 1150648400u},
        {1, 4195296819u, 706161108u, 1549435788u, 892171787u},
        {13, 3697813851u, 508804257u, 1795366302u, 3838990913u},
        {6, 2000462655u, 4221342689u, 2931412011u, 39194442u},
        {8, 531149573u, 3523168930u, 3722892913u, 3076315743u}}},
      {"teacher renamed in his dialog, then a subject teacher given",
       67,
       {{13, 3791799184u, 2121280875u, 2399249136u, 2112994914u},
        {8, 3434456885u, 3147435755u, 1931140657u, 675164092u}}},
      {"group renamed between a hand-over and the subject dialog",
       101,
       {{8, 226383882u, 2226174149u, 1885190493u, 1914504610u},
        {10, 1497823081u, 2967495242u, 3060688412u, 3197228699u},
        {8, 265365573u, 228546783u, 3631871937u, 1098637199u}}},
      {"subject teacher taken after an undone clear",
       107,
       {{2, 1206043472u, 3790693271u, 4014189505u, 291128795u},
        {2, 3665444091u, 3610999147u, 3460637997u, 3619662827u},
        {1, 596808876u, 2865954213u, 2524002709u, 516370854u},
        {5, 2561746048u, 147157629u, 826408864u, 3873510879u},
        {8, 1910950145u, 963485131u, 4126305848u, 1936711000u},
        {5, 3062998113u, 1368976228u, 914844901u, 709632713u},
        {8, 1484936407u, 1616938437u, 2392639114u, 353618133u}}},
      {"subject teacher given after three undos",
       168,
       {{8, 2805283200u, 3600370396u, 35387434u, 823339016u},
        {1, 2627368510u, 2351773410u, 1107622748u, 600937500u},
        {8, 482481696u, 650729553u, 1230220647u, 1777659862u},
        {2, 1284869813u, 4224375684u, 854879301u, 4029720203u},
        {2, 3840932634u, 1539841752u, 4167884240u, 264424811u},
        {4, 2739856267u, 1244514559u, 757423645u, 3588368544u},
        {7, 2041789629u, 2312436124u, 473797323u, 2768315969u},
        {5, 3916407736u, 3825369340u, 1167308378u, 1137363840u},
        {5, 4131103841u, 1516253585u, 235758921u, 2691533034u},
        {5, 2678467019u, 910582666u, 1028886448u, 2689578804u},
        {8, 429211374u, 1363675837u, 505950958u, 3508702336u}}},
      {"classes renamed while one action's images stay open",
       173,
       {{9, 1791246510u, 3517653326u, 1770065397u, 3296261726u},
        {8, 1894653094u, 2910852232u, 1194700604u, 1039107704u},
        {9, 3206340624u, 557838977u, 1252834035u, 1360039812u},
        {13, 1031736117u, 1479352713u, 1146378419u, 1948078814u},
        {9, 246363166u, 3641542209u, 4187449268u, 3572505080u},
        {11, 2004090628u, 1426391512u, 3080605730u, 620742093u},
        {9, 2115989149u, 1165887940u, 532390848u, 409520548u},
        {9, 3367780857u, 3468886409u, 490841702u, 813209916u},
        {9, 2476045578u, 4130060410u, 618008726u, 4170356136u},
        {9, 3939673715u, 2322798062u, 3816003807u, 776458476u},
        {8, 4005090827u, 3090742782u, 1791447579u, 89071104u},
        {13, 860431602u, 3769094240u, 2278801911u, 2522635625u},
        {11, 2891177226u, 3557169006u, 1011868868u, 566799382u},
        {13, 396710204u, 2006152717u, 840782240u, 213259078u}}},
      {"undo of lessons whose subject was deleted since",
       82,
       {{8, 818355062u, 3579818689u, 2078841933u, 3868126005u},
        {7, 4138056116u, 2305819849u, 3911603316u, 3696522284u},
        {5, 1765134022u, 1497256640u, 1147933505u, 2700149397u}}},
      {"redo of lessons whose subject was deleted since",
       89,
       {{9, 3324387526u, 2593482272u, 2688528120u, 992762034u},
        {13, 4155535856u, 4175604841u, 3611351298u, 381109058u},
        {4, 1617940575u, 2441756701u, 134547604u, 3168185346u},
        {5, 2371531326u, 4059098961u, 3515357383u, 677572489u},
        {7, 2691302088u, 1975864222u, 2635345503u, 2414769530u},
        {6, 2046174304u, 1697391500u, 239857483u, 2403446565u}}},
      {"combined course after undoing a hand-over from within",
       1920,
       {{8, 4014011512u, 2281662345u, 1681725885u, 2797440707u},
        {5, 2789300230u, 1407587770u, 998860662u, 1202189334u},
        {12, 1552394901u, 697250920u, 4283208670u, 1209386568u}}},
      {"undo after a class's last subject gave way to the placeholder",
       4308,
       {{7, 10306233u, 3934315849u, 1131326523u, 480877644u},
        {9, 2719495955u, 693462234u, 307979749u, 3637523154u},
        {4, 3946947231u, 1462518355u, 429528891u, 1376671299u},
        {7, 3101749284u, 86022149u, 1109233374u, 1858732937u},
        {7, 3349303965u, 1079917242u, 3769867872u, 1648243070u},
        {3, 3852069765u, 700174278u, 44384020u, 1464755921u},
        {12, 4174653301u, 136041857u, 2053280615u, 2433618280u},
        {7, 4051464084u, 2990201672u, 104071035u, 665921655u},
        {3, 619914927u, 3289100203u, 1445724954u, 623852779u},
        {5, 2696202000u, 2234575022u, 1844469011u, 2429907587u}}},
      {"redo of an action whose replay changed nothing, then more joined it",
       4627,
       {{7, 2761204348u, 2747027054u, 1177154298u, 148186801u},
        {8, 786098358u, 4213292811u, 2233301304u, 1230295409u},
        {7, 1295767429u, 213502257u, 517840737u, 2518802953u},
        {0, 898660251u, 1783374755u, 1723165043u, 2377624168u},
        {9, 116668782u, 3321225908u, 51007022u, 3957228580u},
        {7, 4048977751u, 1381489766u, 831001371u, 3434090263u},
        {9, 2219873371u, 828841257u, 2640461761u, 999953402u},
        {13, 306857452u, 2936249727u, 1400742738u, 185448376u},
        {0, 3294209545u, 946905061u, 869834154u, 3581712866u},
        {5, 1996514022u, 2864146135u, 92018363u, 2993707662u},
        {7, 889390249u, 3306403232u, 2691036054u, 553039920u},
        {0, 4208431456u, 2808311882u, 2133589195u, 1026126575u},
        {5, 3882725204u, 3918146558u, 3280504192u, 72881097u},
        {7, 1361688391u, 2833863355u, 2337487458u, 1832256524u},
        {6, 245540965u, 1256044259u, 3833103322u, 3443206785u},
        {1, 1480752899u, 4080988126u, 1275662140u, 123965949u},
        {5, 1243493391u, 3693921818u, 3253662117u, 897243469u},
        {8, 2174606154u, 3454993627u, 2043200433u, 669392999u}}},
      {"redo after the subject dialog gave back a teacher the action took",
       10310,
       {{8, 731465925u, 3506746127u, 3187865424u, 2052279473u},
        {8, 3396893943u, 2060641063u, 3171321330u, 3909534655u},
        {13, 929046141u, 1726905547u, 2543651918u, 3244045342u}}},
  };
  // Kept as they were found: checked step by step.
  ExpectFoundSound(found, EditChecks{false, false});
}

// Shortest sequences the whole-log and file checks found, with those checks.
TEST(EverydayEditFound, SequencesGiveBackTheLogsSchoolAndTheFile) {
  // Most entries need a kind from 14 up, which EverydayEditTest leaves out; the two made of kinds
  // 7, 13 and 9 alone are here for the checks they run with. A new sequence goes into the list
  // whose checks found it: put into the one above, a failure that shows only in the whole log or
  // after an open would pass unseen.
  const QList<FoundSequence> found = {
      {"a day locked from the grid after a clear",
       2,
       {{14, 3870295125u, 1851504923u, 1951991571u, 3282078154u},
        {20, 2616666424u, 2881749692u, 404323856u, 3973710320u}}},
      {"hand-made locks cleared after a clear",
       4,
       {{14, 4152254234u, 2960619248u, 3840285715u, 2949006994u},
        {20, 1155945624u, 3747043364u, 1058628884u, 3291866224u}}},
      {"the class dialog's own presets after a run",
       8,
       {{4, 4029866123u, 1741836674u, 3973551690u, 1274988886u},
        {27, 3365658872u, 4028203735u, 28711458u, 3868604794u}}},
      {"the subject dialog shows a combined course's codes",
       9,
       {{16, 21964094u, 3308539614u, 2040124464u, 2208792943u},
        {13, 714644314u, 2541427514u, 2313276362u, 843971597u}}},
      {"a run after the hand-made locks were cleared",
       10,
       {{20, 3604373696u, 3181350005u, 3523166324u, 58498117u},
        {4, 853159485u, 2366119848u, 1365411881u, 3262599112u}}},
      {"the subject dialog after the hand-made locks were cleared",
       60,
       {{20, 2645626520u, 2092539374u, 2544625023u, 170559613u},
        {13, 3410885715u, 888162468u, 1129112917u, 3214467873u}}},
      {"the subject dialog after a subject was deleted",
       70,
       {{7, 1813139438u, 1013638679u, 1059956565u, 3473138244u},
        {13, 4007090291u, 1920055099u, 1139594509u, 1995241661u}}},
      {"the subject dialog after one week copy was locked",
       80,
       {{17, 4179835891u, 3659290826u, 50521022u, 247035071u},
        {4, 4197357586u, 600740069u, 2794140570u, 3744028120u},
        {3, 3728623192u, 526665049u, 1428723966u, 3059607299u},
        {13, 3084090250u, 789669102u, 1734746251u, 822584039u}}},
      {"requirements cleared after a combined course's subject was deleted",
       112,
       {{7, 219290550u, 1965831100u, 373618797u, 3785235515u},
        {29, 924260194u, 3282865148u, 1619594908u, 2246022316u}}},
      {"requirements cleared after settings pasted took a combined course's subject",
       41,
       {{23, 3580242086u, 1760760981u, 1957983118u, 3469118114u},
        {29, 1240445256u, 849151892u, 1452497189u, 4195276793u}}},
      {"a room deleted after a teacher's timetable was cleared",
       240,
       {{20, 964824211u, 141381457u, 3512817988u, 1582010083u},
        {17, 2131763564u, 2290845988u, 4096266655u, 1064525809u},
        {10, 3999386540u, 728769492u, 735092154u, 1835914778u}}},
      {"a teacher renamed after his dialog renamed him and took a course away",
       413,
       {{9, 284089534u, 2552677656u, 857900698u, 1674622482u},
        {13, 875266106u, 2319927159u, 4172024242u, 777731746u},
        {9, 708228677u, 2716037457u, 3185478700u, 1988707233u}}},
      {"a teacher added into the placeholder the deleted ones left",
       342,
       {{8, 3188036701u, 264663370u, 1439363042u, 2588527860u},
        {8, 781717246u, 1430406533u, 2459983334u, 1112053941u},
        {9, 893020162u, 1657505374u, 795473480u, 547372994u},
        {9, 2439837971u, 3064731161u, 3629413758u, 2883894518u},
        {25, 303962507u, 4213499005u, 4037039081u, 3563961479u},
        {9, 578140831u, 4194483415u, 684227087u, 454453002u},
        {25, 3355696958u, 2858098879u, 3225506246u, 599385546u},
        {1, 1911716680u, 3147312591u, 733679633u, 1209054969u},
        {9, 3830972036u, 4018981471u, 244847356u, 3370708016u}}},
      {"a combined course over a slot its subject forbids, saved",
       1070,
       {{15, 1741525807u, 2258942786u, 89597599u, 1909029692u},
        {12, 2910705363u, 1965464028u, 1720244411u, 118837180u}}},
      {"the subject dialog shows codes 9 a dissolved combined course left",
       5017,
       {{9, 1758637193u, 2098806770u, 544934804u, 1912896354u},
        {7, 3094890804u, 3993602902u, 903849138u, 1538025662u},
        {25, 1052781949u, 1700827892u, 206592596u, 4072673324u},
        {12, 450026691u, 1595968525u, 4008809018u, 4261635758u},
        {13, 3297969114u, 1248939796u, 160518768u, 312155811u},
        {14, 4224451252u, 593398118u, 1035776566u, 1802761372u},
        {8, 1908902790u, 451904903u, 1632565024u, 1573469787u}}},
      {"undo of settings pasted, whose codes emptied the log before its clears",
       5077,
       {{13, 240130811u, 1695002708u, 1669922388u, 737010640u},
        {9, 3986454844u, 197267062u, 875636249u, 2481924478u},
        {15, 227034281u, 3848728918u, 1386925989u, 1659483621u},
        {21, 453519841u, 1148820277u, 1601006386u, 3458097884u},
        {23, 1993514797u, 2782234037u, 333924148u, 2408696081u},
        {5, 1282137294u, 3070915859u, 1886060817u, 746187423u},
        {26, 3891858886u, 1808735969u, 4195790815u, 392303433u}}},
      {"the settings workbook imported after settings pasted",
       36,
       {{9, 665475022u, 3763229314u, 4044862297u, 2244900114u},
        {13, 3820274983u, 3910425310u, 1680430330u, 1846094962u},
        {7, 1455227292u, 2938138330u, 1170532431u, 1441015705u},
        {25, 477049372u, 3761709669u, 2377815172u, 1703481046u},
        {23, 283071849u, 3036058432u, 180037597u, 2422265620u},
        {23, 1628613421u, 2125436339u, 1322453611u, 2232655906u},
        {25, 2594626289u, 2215171957u, 3344732378u, 3407197524u}}},
  };
  // Both checks on, by the defaults of EditChecks. If a default in the header were turned off,
  // this call and EveryCommandTest's first test would check less without any sign of it.
  ExpectFoundSound(found, EditChecks{});
}

}  // namespace
}  // namespace zu::test
