// The placement test: every rule's code and sentence, in order, and the
// switches that lift rules.

#include <functional>

#include "RulesFixture.h"
#include "rules/LessonCounters.h"

namespace zu::test {
namespace {

// One placement question with its expected answer. The test body runs setup on the fixture, passes
// the four numbers to Test, then compares the returned code and the sentence left in
// M.VerdictText. NeighbouringRulesRefuseInTheirOrder looks rows up by name and reuses only their
// setup, so a changed set-up also changes the pairs built on it.
struct RuleCase {
  const char* name;
  std::function<void(RulesFixture&)> setup;
  // A partner of -99 asks for a plain placement; a cell number there asks for an exchange with
  // that cell. Mode and level are -1 in the rows that lift nothing through them.
  qint16 cell, partner, mode, level;
  // 0 means the lesson may stand. A refusal code does not name a single rule: 61, 90, 91 and 95
  // are each shared by several.
  qint16 code;
  // Compared as a whole string, so the closing punctuation counts, and it differs between rules.
  // For the shared codes this text is what tells which rule answered.
  const char16_t* sentence;
  bool subjectMath = false;  // test 数学 instead of 语文
};

// The set-ups are lambdas outside the class, so what they need must be public here: the using
// lines re-export the fixture's accessors, and the small getters hand out its indices. The set-ups
// receive a RulesFixture& and cast it down, which is valid only when the object really is a
// PlacementTest.
class PlacementTest : public RulesFixture, public ::testing::WithParamInterface<RuleCase> {
 public:
  using RulesFixture::Cell;
  using RulesFixture::Cls;
  using RulesFixture::Course;
  using RulesFixture::Teacher;
  qint16 Other() const { return other; }
  qint16 Zhang() const { return zhang; }
  qint16 Li() const { return li; }
  qint16 Ban() const { return ban; }
};

// Appends a group whose template holds a 0 for every slot up to M.LastSlot, so the template itself
// forbids nothing until a caller marks a slot. The reference points into M.Groups and may dangle
// after the next append, so use it at once.
GroupRecord& addGroup(const QString& name) {
  GroupRecord g;
  g.名称 = name;
  g.Template.特殊 = QList<qint16>(M.LastSlot + 1, 0);
  M.Groups.append(g);
  return M.Groups.last();
}

// Writes place 0 of M.Rooms and does not append, so a second call replaces the first room. Two
// set-ups that both call it cannot be joined: only the later room remains.
void addRoom(const QString& name, qint16 seats, const QString& ts = QString()) {
  M.Rooms[0] = RoomRecord{name, QString(), ts, seats};
}

using F = RulesFixture;

// Rows follow the order in which the rules are asked, refusals next to the cases that lift them.
// In the one-week build cells run from 0 to 19 and cell % 5 is the day: 0, 5, 10 and 15 share day
// 0, while 6 and 16 are on day 1.
const RuleCase kCases[] = {
    {"TempLockAbove", [](F& f) { static_cast<PlacementTest&>(f).Cell(0, 0).TempLockLevel = 1; }, 0,
     -99, -1, -1, 80, u"临时锁定课"},
    {"TempLockEqualPasses",
     [](F& f) {
       // The run's level equals the cell's, 2 against 2, and the cell passes. Only a cell level
       // above the run's refuses, as with 1 in the case before.
       M.RunLockLevel = 2;
       static_cast<PlacementTest&>(f).Cell(0, 0).TempLockLevel = 2;
     },
     0, -99, -1, -1, 0, u"可以排课(换课)。"},
    {"LockedCell", [](F& f) { static_cast<PlacementTest&>(f).Cell(0, 0).锁定 = -1; }, 0, -99, -1,
     -1, 81, u"此课已经被锁定"},
    {"CombinedCell", [](F& f) { static_cast<PlacementTest&>(f).Cell(0, 0).特殊 = 1; }, 0, -99, -1,
     -1, 82, u"这一节课是合班课，不能排课或者换课."},
    {"EmptyPreset",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       // With -1 here the class's own cell presets count, so emptying the cell's text is enough.
       // The next case leaves this field alone and empties the school-wide list instead, with the
       // same answer.
       t.Cls(0).默认预设课表 = -1;
       t.Cell(0, 0).预设 = QString();
     },
     0, -99, -1, -1, 91, u"预设课程为空，你只能在有预设课的课表上排课。"},
    {"SchoolPresetEmpty", [](F&) { M.预设课表[0] = QString(); }, 0, -99, -1, -1, 91,
     u"预设课程为空，你只能在有预设课的课表上排课。"},
    {"ExchangeMixesTypes", [](F&) { M.课性质[5] = 1; }, 0, 5, -1, -1, 90,
     u"课的性质不相符合，比如正课不能和晚自习交换课。"},
    {"CombinedTeacher",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       // The flag in 大课 marks the slot as a combined course, so the 0 written to 课表 next is not an
       // ordinary class lesson.
       t.Teacher(t.Zhang()).大课[0] = 1;
       t.Teacher(t.Zhang()).课表[0] = 0;
     },
     0, -99, -1, -1, 94, u"张三正在别的班上合班课。"},
    {"TeacherGroupForbids",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       // Slot marks are separated by bars, counted from slot 0: "1|" refuses cell 0. The next case
       // uses "|1", whose mark comes second, and therefore tests cell 1.
       addGroup(QStringLiteral("文科")).特殊情况 = QStringLiteral("1|");
       t.Teacher(t.Zhang()).所属组 = QStringLiteral("文科");
     },
     0, -99, -1, -1, 95, u"文科组 教师不能排这节课。"},
    {"GroupNamedLikeSubjectForbids",
     [](F&) { M.Groups[FindGroup(QStringLiteral("语文"))].特殊情况 = QStringLiteral("|1"); }, 1,
     -99, -1, -1, 95, u"语文组 教师不能排这节课。"},
    {"OwnArrangementForbids",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       t.Teacher(t.Zhang()).特殊情况 = QStringLiteral("1");
     },
     0, -99, -1, -1, 96, u"你特殊要求中不允许张三上这节课"},
    {"ExcludedTeacherBusy",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       // The same field that can hold slot marks can also name a colleague. 李四 is named here, so
       // his 数学 lesson in the other class at cell 0 blocks 张三 at that slot.
       t.Teacher(t.Zhang()).特殊情况 = QStringLiteral("李四");
       PutLesson(t.Other(), 0, QStringLiteral("数学"));
     },
     0, -99, -1, -1, 14, u"互斥教师李四正在一年级二班上课。"},
    {"ExcludedTeacherLiftedAt15",
     [](F& f) {
       // Same state as the case before; only the level differs, and 15 is enough to lift code 14.
       auto& t = static_cast<PlacementTest&>(f);
       t.Teacher(t.Zhang()).特殊情况 = QStringLiteral("李四");
       PutLesson(t.Other(), 0, QStringLiteral("数学"));
     },
     0, -99, -1, 15, 0, u"可以排课(换课)。"},
    {"ExcludedTeacherInCombinedCourse",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       t.Teacher(t.Zhang()).特殊情况 = QStringLiteral("李四");
       t.Teacher(t.Li()).课表[0] = 7;  // a combined-course index, no class
       // Without this flag the 7 would stand for a class. With it the sentence says only that he
       // has a combined course and names no class.
       t.Teacher(t.Li()).大课[0] = 1;
     },
     0, -99, -1, -1, 14, u"互斥教师李四正在合班上课。"},
    {"RoomFull",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       addRoom(QStringLiteral("实验室"), 1);
       t.Course(0, 0).教室 = QStringLiteral("实验室");
       // No lesson is put in the other class: the room name in its cell is enough to count as one
       // class in the room. With one seat, 1 of 1 is taken and the room is full.
       t.Cell(t.Other(), 0).教室 = QStringLiteral("实验室");
     },
     0, -99, -1, -1, 60, u"实验室已经有1个班在上课了，不能再增加班了。"},
    {"RoomWithoutCapacityNeverFull",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       // Capacity 0 means no limit, not a room without seats: the same occupied room as above
       // passes.
       addRoom(QStringLiteral("实验室"), 0);
       t.Course(0, 0).教室 = QStringLiteral("实验室");
       t.Cell(t.Other(), 0).教室 = QStringLiteral("实验室");
     },
     0, -99, -1, -1, 0, u"可以排课(换课)。"},
    {"RoomForbidsSlot",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       addRoom(QStringLiteral("实验室"), 0, QStringLiteral("1"));
       t.Course(0, 0).教室 = QStringLiteral("实验室");
     },
     0, -99, -1, -1, 90, u"实验室 的特殊要求中不允许排这节课。"},
    {"CourseForbidsSlot", [](F& f) { static_cast<PlacementTest&>(f).Course(0, 0).特殊[0] = 1; }, 0,
     -99, -1, -1, 91, u"在特殊要求中，你不允许在这节课排这门课程"},
    {"SubjectGroupForbids",
     [](F&) { M.Groups[FindGroup(QStringLiteral("语文"))].Template.特殊[0] = 1; }, 0, -99, -1, -1,
     95, u"在组的学科特殊要求中，你不允许在此排这门课"},
    {"ShortGroupTemplatePassedOver",
     [](F&) { M.Groups[FindGroup(QStringLiteral("语文"))].Template.特殊 = {0}; }, 3, -99, -1, -1, 0,
     u"可以排课(换课)。"},
    {"WeeklyCountFull",
     [](F& f) {
       // One lesson planned and one already standing at cell 6: a plain placement would make two,
       // so it is refused as soon as the count reaches the plan.
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].课时 = 1;
       PutLesson(0, 6, QStringLiteral("语文"));
     },
     0, -99, -1, -1, 50, u"预设1节，已经排了1节，不能再排这种课了。"},
    {"WeeklyCountExchangeDoesNotCountArrival",
     [](F& f) {
       // Same counts as above, but an exchange with cell 7 is refused only when the count is
       // already beyond the plan: 1 is not more than 1, so it passes.
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].课时 = 1;
       PutLesson(0, 6, QStringLiteral("语文"));
     },
     0, 7, -1, -1, 0, u"可以排课(换课)。"},
    {"WeeklyCountOffInMode50",
     [](F& f) {
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].课时 = 1;
       PutLesson(0, 6, QStringLiteral("语文"));
     },
     0, -99, 50, -1, 0, u"可以排课(换课)。"},
    {"WeeklyCountOffWhenNotEnforced",
     [](F& f) {
       M.EnforceWeeklyCounts = 0;
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].课时 = 1;
       PutLesson(0, 6, QStringLiteral("语文"));
     },
     0, -99, -1, -1, 0, u"可以排课(换课)。"},
    {"MorningFull",
     [](F& f) {
       // Cell 5 is a morning cell of the same day as cell 0, so the limit of 1 is already used up.
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].上午最大课时数 = 1;
       PutLesson(0, 5, QStringLiteral("语文"));
     },
     0, -99, -1, -1, 20, u"这门课程上午只能排1节，今天上午已经排了1节"},
    {"AfternoonFull",
     [](F& f) {
       // Without this call the later cells count as morning too, as HighLevelsLiftEveryLimit
       // relies on for cell 10. After it, cells 10 and 15 are afternoon and the afternoon limit
       // can answer.
       F::Afternoons();
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].下午最大课时数 = 1;
       PutLesson(0, 15, QStringLiteral("语文"));
     },
     10, -99, -1, -1, 21, u"这门课程下午只能排1节，今天下午已经排了1节"},
    {"DayFull",
     [](F& f) {
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].日最大课时 = 1;
       PutLesson(0, 15, QStringLiteral("语文"));
     },
     0, -99, -1, -1, 19, u"这门课程一天最多能排1节，今天已经排了1节"},
    {"DayCountSkipsOtherDaysAndTypes",
     [](F& f) {
       // The count for day 0 must stay at 0: if either of the two lessons below were counted, the
       // limit of 1 would answer 19.
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].日最大课时 = 1;
       PutLesson(0, 16, QStringLiteral("语文"));  // day 1
       M.课性质[15] = 1;
       PutLesson(0, 15, QStringLiteral("语文"));  // day 0, another lesson type
     },
     0, -99, -1, -1, 0, u"可以排课(换课)。"},
    {"DayCountSkipsPartnerCell",
     [](F& f) {
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].日最大课时 = 1;
       // The only lesson of the day stands in the partner cell and leaves it in the exchange, so
       // it is not counted; without the partner this is the DayFull case and gives 19.
       PutLesson(0, 15, QStringLiteral("语文"));
     },
     0, 15, -1, -1, 0, u"可以排课(换课)。"},
    {"DayLimitsOffWithOption5",
     [](F& f) {
       M.SchedulingOptions[5] = 1;
       static_cast<PlacementTest&>(f).Course(0, 0).TypeSettings[0].日最大课时 = 1;
       PutLesson(0, 15, QStringLiteral("语文"));
     },
     0, -99, -1, -1, 0, u"可以排课(换课)。"},
    {"DayLimitsOffAtLevel21",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       t.Course(0, 0).TypeSettings[0].日最大课时 = 1;
       // Cell 15 counts as morning here, since Afternoons() was not called, so both the day and
       // the morning limit are broken and level 21 has to lift both.
       t.Course(0, 0).TypeSettings[0].上午最大课时数 = 1;
       PutLesson(0, 15, QStringLiteral("语文"));
     },
     0, -99, -1, 21, 0, u"可以排课(换课)。"},
    {"TeacherBusy", [](F& f) { PutLesson(static_cast<PlacementTest&>(f).Other(), 0, u"语文"_qs); },
     0, -99, -1, -1, 77, u"张三正在一年级二班上语文课."},
    {"TeacherBusyOffInMode100",
     [](F& f) { PutLesson(static_cast<PlacementTest&>(f).Other(), 0, u"语文"_qs); }, 0, -99, 100,
     -1, 0, u"可以排课(换课)。"},
    {"TeacherInThisClassIsNotBusy",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       // 张三 also teaches this class's 数学, which stands in the tested cell. His own lesson there
       // would be replaced, so it does not make him busy.
       t.Course(0, 1).教师 = QStringLiteral("张三");
       PutLesson(0, 0, QStringLiteral("数学"));
     },
     0, -99, -1, -1, 0, u"可以排课(换课)。"},
    {"TeacherDayTotal",
     [](F& f) {
       // The cases below use the even places of 极限参数: 0 limits the teacher's whole day, 2 the
       // regular lessons of the day, 4 the morning and 6 the afternoon. Lessons in other classes
       // count towards them.
       M.极限参数[0] = 1;
       PutLesson(static_cast<PlacementTest&>(f).Other(), 5, u"语文"_qs);
     },
     0, -99, -1, -1, 13, u"张三今天的课时总数已满。"},
    {"TeacherDayTotalCountsTheCellItself",
     [](F& f) {
       // The count is 2: the 数学 in the tested cell and the lesson in the other class at cell 5.
       // The first is counted although the placement would replace it, so 2 of 2 refuses.
       M.极限参数[0] = 2;
       auto& t = static_cast<PlacementTest&>(f);
       t.Course(0, 1).教师 = QStringLiteral("张三");
       PutLesson(0, 0, QStringLiteral("数学"));
       PutLesson(t.Other(), 5, QStringLiteral("语文"));
     },
     0, -99, -1, -1, 13, u"张三今天的课时总数已满。"},
    {"TeacherDayRegular",
     [](F& f) {
       M.极限参数[2] = 1;
       PutLesson(static_cast<PlacementTest&>(f).Other(), 5, u"语文"_qs);
     },
     0, -99, -1, -1, 12, u"张三今天的正课课时总数已满。"},
    {"TeacherRegularLiftedAtLevel12",
     [](F& f) {
       M.极限参数[2] = 1;
       PutLesson(static_cast<PlacementTest&>(f).Other(), 5, u"语文"_qs);
     },
     0, -99, -1, 12, 0, u"可以排课(换课)。"},
    {"TeacherAfternoon",
     [](F& f) {
       F::Afternoons();
       M.极限参数[6] = 1;
       PutLesson(static_cast<PlacementTest&>(f).Other(), 15, u"语文"_qs);
     },
     10, -99, -1, -1, 10, u"张三今天的下午的正课课时总数已满。"},
    {"TeacherMorning",
     [](F& f) {
       M.极限参数[4] = 1;
       PutLesson(static_cast<PlacementTest&>(f).Other(), 5, u"语文"_qs);
     },
     0, -99, -1, -1, 11, u"张三今天上午的正课课时总数已满。"},
    {"LockedClassRefusesExchange",
     [](F& f) {
       // A class lock stops exchanges only; the next case sets the same lock without a partner and
       // passes. A teacher's lock, further down, refuses a plain placement as well.
       static_cast<PlacementTest&>(f).Cls(0).锁定 = -1;
       PutLesson(0, 5, QStringLiteral("数学"));
     },
     0, 5, -1, -1, 61, u"此班的课表已经被锁定"},
    {"LockedClassAllowsPlainPlacement",
     [](F& f) { static_cast<PlacementTest&>(f).Cls(0).锁定 = -1; }, 0, -99, -1, -1, 0,
     u"可以排课(换课)。"},
    {"LockedTeacher",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       t.Teacher(t.Zhang()).锁定 = -1;
     },
     0, -99, -1, -1, 61, u"此教师的课表已经被锁定"},
    {"BatchForbidsSubject",
     [](F& f) {
       // A mark is a name and an order. The name may be a subject, as here, or a teacher, as in
       // the next case, and each has its own sentence under code 61.
       static_cast<PlacementTest&>(f).Cell(0, 0).BatchMark = {u"语文"_qs, u"不准排"_qs};
     },
     0, -99, -1, -1, 61, u"此节被临时安排不能排语文"},
    {"BatchForbidsTeacher",
     [](F& f) {
       static_cast<PlacementTest&>(f).Cell(0, 0).BatchMark = {u"张三"_qs, u"不准排"_qs};
     },
     0, -99, -1, -1, 61, u"此节被临时安排不能由张三上"},
    {"BatchMustStandInPartner",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       // This mark names neither the subject nor the teacher being placed. It is needed all the
       // same: the next case omits it, and then the partner's 必须排 mark is not considered and the
       // exchange passes.
       t.Cell(0, 0).BatchMark = {u"别的"_qs, u"必须排"_qs};
       PutLesson(0, 5, QStringLiteral("数学"));
       t.Cell(0, 5).BatchMark = {u"数学"_qs, u"必须排"_qs};
     },
     0, 5, -1, -1, 61, u"此节不能与临时锁定课换课"},
    {"BatchPartnerMarkAloneIsSkipped",
     [](F& f) {
       auto& t = static_cast<PlacementTest&>(f);
       PutLesson(0, 5, QStringLiteral("数学"));
       t.Cell(0, 5).BatchMark = {u"数学"_qs, u"必须排"_qs};
     },
     0, 5, -1, -1, 0, u"可以排课(换课)。"},
};

TEST_P(PlacementTest, GivesCodeAndSentence) {
  const RuleCase& c = GetParam();
  c.setup(*this);
  const qint16 km = c.subjectMath ? sx : yw;
  const qint16 partner = c.partner;
  // Test must run before the text is compared, because the sentence is read from the shared M and
  // belongs to the latest call.
  EXPECT_EQ(Test(c.cell, km, partner, c.mode, c.level), c.code);
  EXPECT_EQ(M.VerdictText, QString::fromUtf16(c.sentence));
}

// Row names become test names, so they must be unique and made of ASCII letters, digits or
// underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Rules, PlacementTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rule cases reach the fixture as a PlacementTest, so these tests are one too.
class PlacementBasics : public PlacementTest {};

TEST_F(PlacementBasics, ClassOutOfRange) {
  qint16 p = -99, m = -1, l = -1;
  for (qint16 c : {qint16(-1), qint16(2), qint16(300)}) {
    // A stale text goes in first, so the check below passes only if the refusal writes its own
    // sentence. The value 2 is the first index past the two classes.
    M.VerdictText = QStringLiteral("旧");
    EXPECT_EQ(CanPlaceLesson(c, 0, 0, p, m, l), 99);
    EXPECT_EQ(M.VerdictText, QStringLiteral("不能排课"));
  }
}

TEST_F(PlacementBasics, CellAloneAndCourseChecks) {
  // Course -1 asks about the cell alone, and the sentence for a pass is a different one from that
  // for a course.
  EXPECT_EQ(Test(0, -1), 0);
  EXPECT_EQ(M.VerdictText, QStringLiteral("可以排课。"));
  Cell(ban, 0).锁定 = -1;
  EXPECT_EQ(Test(0, -1), 81);  // even without a lesson
  // Cell 1 is used because cell 0 is now locked, and the lock would answer 81 before the course is
  // looked up. Course 9 does not exist in the class.
  EXPECT_EQ(Test(1, 9), 92);
  EXPECT_EQ(M.VerdictText, QStringLiteral("没有找到这门课程。"));
  PutLesson(ban, 2, QStringLiteral("语文"));
  EXPECT_EQ(Test(2, yw), 100);
  EXPECT_EQ(M.VerdictText, QStringLiteral("目前已经是这门课了。"));
}

TEST_F(PlacementBasics, CellsOutsideTheTimetableAreRefused) {
  EXPECT_EQ(Test(-1, yw), 91);
  // 20 is the first cell past the end. An outside cell answers with the empty-preset code, an
  // outside partner with the mixed-types code.
  EXPECT_EQ(Test(20, yw), 91);
  EXPECT_EQ(Test(0, yw, 20), 90);
  M.课性质.resize(3);  // a short per-cell list reads as type 0
  EXPECT_EQ(Test(10, yw), 0);
}

// Traces both comparisons with a plan of 3. With 3 standing, a plain placement is refused but an
// exchange with cell 8 passes, since 3 is not more than 3. A fourth lesson makes 4 against 3, and
// the exchange is refused too.
TEST_F(PlacementBasics, WeeklyCountInAnExchangeRefusesBeyondThePlan) {
  Course(ban, yw).TypeSettings[0].课时 = 3;
  for (int cell : {5, 6, 7}) PutLesson(ban, cell, QStringLiteral("语文"));
  EXPECT_EQ(Test(0, yw), 50);
  EXPECT_EQ(Test(0, yw, 8), 0);
  PutLesson(ban, 9, QStringLiteral("语文"));
  EXPECT_EQ(Test(0, yw, 8), 50);
  EXPECT_EQ(M.VerdictText, QStringLiteral("预设3节，已经排了4节，不能再排这种课了。"));
}

TEST_F(PlacementBasics, Option2LetsOtherLessonTypesStandTwice) {
  M.SchedulingOptions[2] = 1;
  M.所有课性质.append(QStringLiteral("早自习"));
  // Lesson type 1 indexes TypeSettings, so the courses need a second entry before that type is
  // used.
  for (auto& s : Cls(ban).科目) s.TypeSettings.resize(2);
  Course(ban, yw).TypeSettings[1] = LessonTypeSettings{};
  Course(ban, yw).TypeSettings[1].课时 = 6;
  // Cells 0, 5 and 10 all lie on day 0 with type 1. Option 2 lets this limit of 1 act as 2: the
  // second lesson passes and the third gives 19. The weekly plan of 6 keeps that count from
  // answering first.
  Course(ban, yw).TypeSettings[1].日最大课时 = 1;
  for (int cell : {0, 5, 10}) M.课性质[cell] = 1;
  PutLesson(ban, 0, QStringLiteral("语文"));
  EXPECT_EQ(Test(5, yw), 0);
  PutLesson(ban, 5, QStringLiteral("语文"));
  EXPECT_EQ(Test(10, yw), 19);
}

TEST_F(PlacementBasics, ExchangeWithTheSameTeacherIsNotBusy) {
  // 张三 teaches 二班 at cell 0 and the partner cell holds his 数学.
  Course(ban, sx).教师 = QStringLiteral("张三");
  PutLesson(other, 0, QStringLiteral("语文"));
  // Cell 0 is filled by hand with a lesson of 张三, so both cells of the exchange are his. With
  // partner 5 his lesson in the other class is let pass; the same state without a partner gives
  // 77.
  Cell(ban, 0).教师 = QStringLiteral("张三");
  Cell(ban, 0).课程 = QStringLiteral("英语");
  PutLesson(ban, 5, QStringLiteral("数学"));
  EXPECT_EQ(Test(0, yw, 5), 0);
  EXPECT_EQ(Test(0, yw), 77);
}

TEST_F(PlacementBasics, HighLevelsLiftEveryLimit) {
  // Breaks several rules at once and raises the level: at -1 the excluded teacher answers 14, at
  // 15 that rule is lifted and the morning limit answers 20, and at 23 nothing refuses.
  M.极限参数 = {1, 0, 1, 0, 1, 0, 1, 0};
  Teacher(zhang).特殊情况 = QStringLiteral("李四");
  PutLesson(other, 0, QStringLiteral("数学"));
  PutLesson(other, 5, QStringLiteral("语文"));
  Course(ban, yw).TypeSettings[0].日最大课时 = 1;
  Course(ban, yw).TypeSettings[0].上午最大课时数 = 1;
  PutLesson(ban, 10, QStringLiteral("语文"));
  EXPECT_EQ(Test(0, yw, -99, -1, -1), 14);
  EXPECT_EQ(Test(0, yw, -99, -1, 15), 20);
  EXPECT_EQ(Test(0, yw, -99, -1, 23), 0);
}

TEST_F(PlacementBasics, AllWeeksAgreeOrGive200) {
  Build(2);
  // Cells of slot 0 are 0 and 1; 张三 teaches 二班 in week 1 only.
  qint16 partner = -99, level = -1;
  EXPECT_EQ(CanPlaceAllWeeks(ban, 0, yw, partner, -1, level), 0);
  // Now the weeks disagree: cell 0 passes while cell 1 finds him busy, which gives 200. Once he is
  // busy in both weeks, their common code 77 is returned instead.
  PutLesson(other, 1, QStringLiteral("语文"));
  EXPECT_EQ(CanPlaceAllWeeks(ban, 0, yw, partner, -1, level), 200);
  PutLesson(other, 0, QStringLiteral("语文"));
  EXPECT_EQ(CanPlaceAllWeeks(ban, 0, yw, partner, -1, level), 77);
  EXPECT_EQ(partner, -99);
  // Partner -1 moves to 0 for week 1: an exchange test there.
  Cell(ban, 0).锁定 = -1;
  // Cells 0 and 1 now differ in type, which an exchange between them refuses.
  M.课性质[0] = 1;
  partner = -1;
  EXPECT_EQ(CanPlaceAllWeeks(ban, 0, -1, partner, -1, level), 200);
}

// Two neighbouring rules that both refuse: the earlier one answers. Each
// pair joins the set-ups of the two single-rule cases named, or its own.
TEST_F(PlacementBasics, NeighbouringRulesRefuseInTheirOrder) {
  auto named = [](const char* name) -> const RuleCase& {
    for (const RuleCase& c : kCases)
      if (std::string(c.name) == name) return c;
    // An unknown name fails the test but still returns a valid row, so the loop can go on to the
    // other pairs.
    ADD_FAILURE() << "no case " << name;
    return kCases[0];
  };
  struct Pair {
    const char *first, *second;  // single-rule cases, or nullptr
    // Runs before the named set-ups, so those may overwrite what it writes.
    std::function<void(RulesFixture&)> own;
    qint16 cell, partner, km;
    qint16 code;
    const char16_t* sentence;
  };
  // Joined set-ups add up, so counts can differ from the single cases: WeeklyCountFull puts 语文 at
  // cell 6 and MorningFull at cell 5, and the sentence therefore speaks of 2 lessons against a
  // plan of 1. Cell, partner and course come from the pair, not from the named rows.
  const Pair pairs[] = {
      {"TempLockAbove", "LockedCell", {}, 0, -99, 0, 80, u"临时锁定课"},
      {"LockedCell", "CombinedCell", {}, 0, -99, 0, 81, u"此课已经被锁定"},
      {"CombinedCell", "EmptyPreset", {}, 0, -99, 0, 82, u"这一节课是合班课，不能排课或者换课."},
      {"EmptyPreset",
       "ExchangeMixesTypes",
       {},
       0,
       5,
       0,
       91,
       u"预设课程为空，你只能在有预设课的课表上排课。"},
      {"ExchangeMixesTypes",
       nullptr,
       {},
       0,
       5,
       9,
       90,
       u"课的性质不相符合，比如正课不能和晚自习交换课。"},
      {nullptr, nullptr, [](RulesFixture& f) { f.Cls(0).科目[0].名称.clear(); }, 0, -99, 0, 92,
       u"没有找到这门课程。"},  // and the empty cell "holds" the empty name
      {nullptr, "CombinedTeacher", [](RulesFixture&) { PutLesson(0, 0, u"语文"_qs); }, 0, -99, 0,
       100, u"目前已经是这门课了。"},
      {"CombinedTeacher", "TeacherGroupForbids", {}, 0, -99, 0, 94, u"张三正在别的班上合班课。"},
      {"TeacherGroupForbids",
       "OwnArrangementForbids",
       {},
       0,
       -99,
       0,
       95,
       u"文科组 教师不能排这节课。"},
      {"ExcludedTeacherBusy", "RoomFull", {}, 0, -99, 0, 14, u"互斥教师李四正在一年级二班上课。"},
      {nullptr, nullptr,
       [](RulesFixture& f) {
         // RoomFull and RoomForbidsSlot both write M.Rooms[0], so joining them would keep only one
         // room. This one room breaks both rules: one seat, already taken, and a mark on slot 0.
         addRoom(QStringLiteral("实验室"), 1, QStringLiteral("1"));
         f.Cls(0).科目[0].教室 = QStringLiteral("实验室");
         f.Cls(1).课表[0].教室 = QStringLiteral("实验室");
       },
       0, -99, 0, 60, u"实验室已经有1个班在上课了，不能再增加班了。"},
      {"RoomForbidsSlot",
       "CourseForbidsSlot",
       {},
       0,
       -99,
       0,
       90,
       u"实验室 的特殊要求中不允许排这节课。"},
      {"CourseForbidsSlot",
       "SubjectGroupForbids",
       {},
       0,
       -99,
       0,
       91,
       u"在特殊要求中，你不允许在这节课排这门课程"},
      {"SubjectGroupForbids",
       "WeeklyCountFull",
       {},
       0,
       -99,
       0,
       95,
       u"在组的学科特殊要求中，你不允许在此排这门课"},
      {"WeeklyCountFull",
       "MorningFull",
       {},
       0,
       -99,
       0,
       50,
       u"预设1节，已经排了2节，不能再排这种课了。"},
      {"MorningFull", "DayFull", {}, 0, -99, 0, 20, u"这门课程上午只能排1节，今天上午已经排了2节"},
      {"AfternoonFull", nullptr,
       [](RulesFixture& f) { f.Cls(0).科目[0].TypeSettings[0].日最大课时 = 1; }, 10, -99, 0, 21,
       u"这门课程下午只能排1节，今天下午已经排了1节"},
      {"DayFull", "TeacherBusy", {}, 0, -99, 0, 19, u"这门课程一天最多能排1节，今天已经排了1节"},
      {"TeacherBusy", "TeacherDayTotal", {}, 0, -99, 0, 77, u"张三正在一年级二班上语文课."},
      {"TeacherDayTotal", "TeacherDayRegular", {}, 0, -99, 0, 13, u"张三今天的课时总数已满。"},
      {"TeacherAfternoon", nullptr, [](RulesFixture&) { M.极限参数[2] = 1; }, 10, -99, 0, 12,
       u"张三今天的正课课时总数已满。"},
      {"TeacherDayRegular", "TeacherMorning", {}, 0, -99, 0, 12, u"张三今天的正课课时总数已满。"},
      {"LockedClassRefusesExchange", nullptr,
       [](RulesFixture&) {
         // The teacher's limits are asked before the class lock: both refuse here and 11 answers,
         // not 61.
         M.极限参数[4] = 1;
         PutLesson(1, 10, u"语文"_qs);  // 张三 in 二班 this morning
       },
       0, 5, 0, 11, u"张三今天上午的正课课时总数已满。"},
      {"LockedClassRefusesExchange", "LockedTeacher", {}, 0, 5, 0, 61, u"此班的课表已经被锁定"},
      {"LockedTeacher", "BatchForbidsSubject", {}, 0, -99, 0, 61, u"此教师的课表已经被锁定"},
      {"BatchForbidsTeacher", nullptr,
       [](RulesFixture& f) {
         PutLesson(0, 5, u"数学"_qs);
         // The partner's mark would refuse the exchange as well, but under the same code 61, so
         // only the sentence shows that the cell's own mark came first.
         f.Cls(0).课表[5].BatchMark = {u"数学"_qs, u"必须排"_qs};
       },
       0, 5, 0, 61, u"此节被临时安排不能由张三上"},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(testing::Message() << "code " << p.code << " " << (p.first ? p.first : "") << " / "
                                    << (p.second ? p.second : ""));
    // A new build for each pair keeps the locks and lessons of the pair before from answering. The
    // run's lock level is set to 0 as well, because TempLockAbove needs it below 1.
    Build(1);
    M.RunLockLevel = 0;
    if (p.own) p.own(*this);
    // The first case is set up last, so where both write the same field its value stays.
    for (const char* name : {p.second, p.first})
      if (name) named(name).setup(*this);
    EXPECT_EQ(Test(p.cell, p.km, p.partner), p.code);
    EXPECT_EQ(M.VerdictText, QString::fromUtf16(p.sentence));
  }
}

}  // namespace
}  // namespace zu::test
