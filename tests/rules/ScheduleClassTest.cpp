// One-class automatic scheduling and the ordering of each day: every run is
// judged by the timetable validator, not by whole timetables.

#include "RulesFixture.h"
#include "model/ChangeRecord.h"
#include "rules/DayOrder.h"
#include "rules/LessonCounters.h"
#include "rules/ScheduleClass.h"
#include "support/TimetableValidator.h"

namespace zu::test {
namespace {

// Adds the run helper and counters that the day-order and validator tests below inherit too. At
// and Placed read single cells, so in a two-week cycle a lesson standing in both weeks counts as
// two.
class ScheduleClassTest : public RulesFixture {
 public:
  QString At(qint16 c, int cell) { return Cell(c, cell).课程; }
  int Placed(qint16 c, const QString& subject) {
    int n = 0;
    for (const CellRecord& k : Cls(c).课表) n += k.课程 == subject;
    return n;
  }
  // Schedules one class and judges the result: the return value must be 0, the validator must find
  // no breach, and every cell of the class must have its TempLockLevel back at 0. The checks are
  // EXPECTs, so a failing run still lets the calling test go on. The default seed of 7 keeps runs
  // repeatable.
  void Run(qint16 c, quint32 seed = 7) {
    // Taken before the run, because the validator compares these locks with what stands
    // afterwards. Taken later, it could not notice a locked lesson that the run had moved.
    const LockedLessons locked = KeepLockedLessons();
    RunRandom random(seed);
    EXPECT_EQ(ScheduleClass(c, &random), 0);
    const QList<Violation> found = ValidateTimetable(&locked);
    EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
    for (const CellRecord& k : Cls(c).课表) EXPECT_EQ(k.TempLockLevel, 0);
  }
};

// Three courses of 6 lessons need 18 of the 20 cells. Two a day over five days allows 10 of each,
// so the day maximum leaves room for all 6, and code 1 only closes slot 3 to 数学.
TEST_F(ScheduleClassTest, FillsTheClassWithinEveryRule) {
  Course(ban, yw).TypeSettings[0].日最大课时 = 2;
  Course(ban, sx).TypeSettings[0].日最大课时 = 2;
  Course(ban, yy).TypeSettings[0].日最大课时 = 2;
  Course(ban, sx).特殊[3] = 1;
  Run(ban);
  EXPECT_EQ(Placed(ban, QStringLiteral("语文")), 6);
  EXPECT_EQ(Placed(ban, QStringLiteral("数学")), 6);
  EXPECT_EQ(Placed(ban, QStringLiteral("英语")), 6);
  // The run must leave the global state as its callers expect it: the weekly count rule still at
  // the -1 that Build set, and the run's lock level at 0.
  EXPECT_EQ(M.EnforceWeeklyCounts, -1);
  EXPECT_EQ(M.RunLockLevel, 0);
}

// 张三 and 李四 teach both classes, so the second run has to work around what the first one placed.
// One lesson a day in each of two classes just fits a teacher's limit of two a day.
TEST_F(ScheduleClassTest, SharedTeachersAndTightLimitsStayLegal) {
  M.极限参数[0] = 2;  // two lessons a day for every teacher
  for (qint16 km : {yw, sx, yy}) Course(ban, km).TypeSettings[0].日最大课时 = 1;
  Run(ban);
  Run(other);
  // Six lessons are asked for, but five days at one a day hold only 5, so the sixth has to stay
  // unplaced instead of breaking the day maximum.
  EXPECT_EQ(Placed(ban, QStringLiteral("语文")), 5);  // one a day at most
}

// Code 9 demands 英语 in slot 7, and the run itself has to place and lock it there. The lesson in
// cell 4 is locked by hand beforehand and must not move. With one week, slot and cell numbers are
// the same.
TEST_F(ScheduleClassTest, MustLessonsStandLockedAndLocksStay) {
  Course(ban, yy).特殊[7] = 9;
  Place(ban, 4, sx);
  Cell(ban, 4).锁定 = -1;
  Run(ban);
  EXPECT_EQ(At(ban, 7), QStringLiteral("英语"));
  EXPECT_EQ(Cell(ban, 7).锁定, -1);
  EXPECT_EQ(At(ban, 4), QStringLiteral("数学"));
}

TEST_F(ScheduleClassTest, DoublesArePlacedAndUnlockedAfterwards) {
  Course(ban, sx).TypeSettings[0].连堂 = 1;
  Run(ban);
  int doubles = 0;
  // Mark 1 stands on the first lesson of a double only, so each double is counted once. That the
  // cells are released afterwards is checked by the TempLockLevel test in Run.
  for (const CellRecord& k : Cls(ban).课表) doubles += k.课程 == u"数学" && k.连堂 == 1;
  EXPECT_GE(doubles, 1);
}

TEST_F(ScheduleClassTest, SameSeedSameTimetable) {
  Course(ban, sx).TypeSettings[0].连堂 = 1;
  Course(ban, yw).TypeSettings[0].连堂 = 1;
  // Both lists have to be kept and put back. The teachers carry their own 课表 of occupied cells, so
  // restoring only the classes would leave them busy in lessons that no longer exist.
  const QList<ClassRecord> start = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;
  Run(ban, 99);
  QStringList first;
  for (const CellRecord& k : Cls(ban).课表) first << k.课程;
  M.Classes = start;
  M.Teachers = teachers;
  Run(ban, 99);
  QStringList second;
  for (const CellRecord& k : Cls(ban).课表) second << k.课程;
  EXPECT_EQ(first, second);
}

TEST_F(ScheduleClassTest, SingleAndDoubleWeekRemaindersKeepStandingLessons) {
  Build(2);
  // 语文 and 数学 have 5 lessons in a two-week cycle: one left over each,
  // to be paired in one slot; 英语 stands already in three slots.
  Course(ban, yw).TypeSettings[0].课时 = 5;
  Course(ban, sx).TypeSettings[0].课时 = 5;
  // With two weeks a cell is slot × 2 + week, so the loop fills cells 0 to 5. These are all six 英语
  // lessons of the cycle, and the run may neither add to them nor remove them.
  for (int s = 0; s < 3; ++s) {
    Place(ban, qint16(2 * s), yy);
    Place(ban, qint16(2 * s + 1), yy);
  }
  const int standing = Placed(ban, QStringLiteral("英语"));
  Run(ban);
  EXPECT_EQ(Placed(ban, QStringLiteral("英语")), standing);
  EXPECT_EQ(Placed(ban, QStringLiteral("语文")), 5);
  EXPECT_EQ(Placed(ban, QStringLiteral("数学")), 5);
}

// The cycle has 40 cells. 体育 fills cells 0 to 37, so only slot 19, cells 38 and 39, is free for
// the two single lessons, one in each week.
TEST_F(ScheduleClassTest, PairingGoesOnlyIntoAFreeSlot) {
  Build(2);
  Course(ban, yw).TypeSettings[0].课时 = 1;
  Course(ban, sx).TypeSettings[0].课时 = 1;
  Course(ban, yy).TypeSettings[0].课时 = 0;
  // Lessons of no course of the class stand everywhere but the last slot:
  // the pair must not push them out.
  for (int cell = 0; cell < M.LastCell - 1; ++cell)
    PutLesson(ban, qint16(cell), QStringLiteral("体育"));
  Run(ban);
  EXPECT_EQ(Placed(ban, QStringLiteral("体育")), M.LastCell - 1);
  EXPECT_EQ(At(ban, M.LastCell - 1), QStringLiteral("语文"));
  EXPECT_EQ(At(ban, M.LastCell), QStringLiteral("数学"));
}

// A lesson standing in one week of a slot only is to be continued in the other week. For slot 0
// the search names cell 1, the empty week 1 copy, and the run then puts 语文 there.
TEST_F(ScheduleClassTest, SplitSlotCopiesAreCompleted) {
  Build(2);
  Place(ban, 0, yw);  // week 0 of slot 0 only
  EXPECT_EQ(NextSplitWeekSlot(ban, 0, 0), 1);
  EXPECT_EQ(NextSplitWeekSlot(ban, 0, 2), -1);
  EXPECT_EQ(NextSplitWeekSlot(ban, 1, 0), -1);  // another lesson type
  Run(ban);
  EXPECT_EQ(At(ban, 1), QStringLiteral("语文"));
}

// The school has classes 0 and 1 only. A number outside them returns 0 just as a finished run
// does, so the return value does not tell the two apart.
TEST_F(ScheduleClassTest, NoSuchClassChangesNothing) {
  const QList<ClassRecord> before = M.Classes;
  EXPECT_EQ(ScheduleClass(7), 0);
  EXPECT_EQ(ScheduleClass(-1), 0);
  EXPECT_EQ(M.Classes.size(), before.size());
  EXPECT_TRUE(ValidateTimetable().isEmpty());
}

// The step is set by the caller before the run, and the run's changes are recorded under it.
// Taking back that single step must therefore remove every 语文 and 数学 lesson at once.
TEST_F(ScheduleClassTest, RecordedUnderTheCallersStep) {
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  Run(ban);
  ASSERT_GT(ChangeRecord().Count(), 0);
  ChangeRecord().MovePre(0);
  EXPECT_EQ(Placed(ban, QStringLiteral("语文")) + Placed(ban, QStringLiteral("数学")), 0);
  EXPECT_TRUE(ValidateTimetable().isEmpty());
}

// Undo of the run gives back the school exactly as it stood, doubles'
// marks, locks and codes included, and redo the run's result; in every
// cycle length.
TEST_F(ScheduleClassTest, UndoGivesBackExactlyWhatStoodBefore) {
  for (int weeks = 1; weeks <= 4; ++weeks)
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
      SCOPED_TRACE(testing::Message() << weeks << " weeks, seed " << seed);
      Build(weeks);
      // Each course gets five lessons a week, so the count for the cycle grows with the weeks: 5,
      // 10, 15 and 20.
      for (qint16 km : {yw, sx, yy}) Course(ban, km).TypeSettings[0].课时 = qint16(5 * weeks);
      Course(ban, sx).TypeSettings[0].连堂 = 1;
      Course(ban, yw).TypeSettings[0].连堂 = 1;
      // In every cycle length this double stands on day 0 in periods 0 and 1, since slots 0 and 5
      // begin at cells 0 and 5 × weeks.
      ASSERT_TRUE(PlaceDoubleAllWeeks(ban, 0, 5 * weeks, sx));
      // Fills and locks week 0 of slot 7 only. In longer cycles the slot is thus half done when
      // the run meets code 9, and undo must bring back exactly this state.
      Place(ban, qint16(7 * weeks), yy, -1);
      Course(ban, yy).特殊[7] = 9;
      // Drops the entries made by the setup, so that the undo below takes back the run alone.
      ChangeRecord().Clear();
      const QList<ClassRecord> classes = M.Classes;
      const QList<TeacherRecord> teachers = M.Teachers;
      ChangeRecord().SetDqPoint(0);
      RunRandom random(seed);
      ScheduleClass(ban, &random);
      const QList<ClassRecord> run = M.Classes;
      const QList<TeacherRecord> runTeachers = M.Teachers;
      ChangeRecord().MovePre(0);
      // Whole records are compared, not just course names, so a mark, lock or code left behind by
      // the run fails the test as well.
      EXPECT_TRUE(M.Classes == classes);
      EXPECT_TRUE(M.Teachers == teachers);
      ChangeRecord().MoveNext(0);
      EXPECT_TRUE(M.Classes == run);
      EXPECT_TRUE(M.Teachers == runTeachers);
    }
}

// A locked class takes nothing, must-lessons included, so nothing is left
// that undo could not take out again.
TEST_F(ScheduleClassTest, LockedClassTakesNothing) {
  Course(ban, yy).特殊[7] = 9;
  // Placed before the class is locked, because a locked class would refuse this lesson too.
  Place(ban, 4, sx);
  Cls(ban).锁定 = -1;
  const QList<CellRecord> before = Cls(ban).课表;
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  RunRandom random(7);
  EXPECT_EQ(ScheduleClass(ban, &random), 0);
  for (int cell = 0; cell < before.size(); ++cell)
    EXPECT_EQ(At(ban, cell), before[cell].课程) << cell;
  // The record was emptied just before the run, so a count of 0 shows that nothing was even tried
  // and taken back.
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

class DayOrderTest : public ScheduleClassTest {
 public:
  // Day 0 of the four periods (cells 0, 5, 10, 15 with one week).
  QStringList Day0() { return {At(ban, 0), At(ban, 5), At(ban, 10), At(ban, 15)}; }
};

// The rank of a lesson is the place of its course in the class: 语文, 数学, 英语. The day starts as 英语,
// gap, 数学, 语文, and all three lessons move up in that order, leaving the gap at the end.
TEST_F(DayOrderTest, EarlierCoursesMoveUpAndGapsDown) {
  Place(ban, 0, yy);
  Place(ban, 10, sx);
  Place(ban, 15, yw);
  OrderDayLessons(ban);
  EXPECT_EQ(Day0(), (QStringList{"语文", "数学", "英语", ""}));
  EXPECT_TRUE(ValidateTimetable().isEmpty());
}

// Option 3 switches the ordering off, so the first call changes nothing. In the second, cell 5 is
// fixed by its preset and takes no part: 语文 and 英语 are ordered over periods 0, 2 and 3 around it.
TEST_F(DayOrderTest, OptionThreeAndFixedPresetsKeepTheirPlaces) {
  Place(ban, 0, yy);
  Place(ban, 15, yw);
  M.SchedulingOptions[3] = 1;
  OrderDayLessons(ban);
  EXPECT_EQ(Day0(), (QStringList{"英语", "", "", "语文"}));
  M.SchedulingOptions[3] = 0;
  Cls(ban).默认预设课表 = -1;
  Cell(ban, 5).预设 = QStringLiteral("数学");  // a fixed period between
  OrderDayLessons(ban);
  EXPECT_EQ(Day0(), (QStringList{"语文", "", "英语", ""}));
}

// 体育 has no place in the order of the class's courses. It has to keep its cell, and 语文 stays below
// it although it ranks first among the courses.
TEST_F(DayOrderTest, LessonOfNoCourseIsNeverLost) {
  Place(ban, 5, yw);
  PutLesson(ban, 0, QStringLiteral("体育"));  // no course of the class
  OrderDayLessons(ban);
  EXPECT_EQ(At(ban, 0), QStringLiteral("体育"));
  EXPECT_EQ(At(ban, 5), QStringLiteral("语文"));
}

}  // namespace
}  // namespace zu::test

namespace zu::test {
namespace {

// The validator itself sees each kind of breach it is asked about.
class ValidatorTest : public ScheduleClassTest {};

TEST_F(ValidatorTest, FindsEachBreach) {
  // The arrange lambdas capture nothing, so they convert to plain function pointers and get the
  // running test as an argument.
  struct Case {
    const char* what;
    void (*arrange)(ValidatorTest&);
    Breach kind;
  };
  const Case cases[] = {
      {"teacher twice",
       [](ValidatorTest& t) {
         PutLesson(t.ban, 0, QStringLiteral("语文"));
         PutLesson(t.other, 0, QStringLiteral("语文"));
       },
       Breach::TeacherTwice},
      {"occupancy", [](ValidatorTest& t) { t.Teacher(t.li).课表[3] = t.ban; }, Breach::Occupancy},
      {"forbidden code",
       [](ValidatorTest& t) {
         // Code 1 closes slot 2 to 语文, yet the lesson is put there all the same, as PutLesson does
         // not hold back for the rules.
         t.Course(t.ban, t.yw).特殊[2] = 1;
         PutLesson(t.ban, 2, QStringLiteral("语文"));
       },
       Breach::Forbidden},
      {"teacher arrangement",
       [](ValidatorTest& t) {
         // Entries are separated by bars and counted from slot 0, so this text leaves slot 0 open
         // and closes slot 1 to 李四.
         t.Teacher(t.li).特殊情况 = QStringLiteral("|1");
         PutLesson(t.ban, 1, QStringLiteral("数学"));
       },
       Breach::Forbidden},
      {"no position",
       [](ValidatorTest& t) {
         M.预设课表[4] = QString();
         PutLesson(t.ban, 4, QStringLiteral("英语"));
       },
       Breach::NoPosition},
      {"weekly count",
       [](ValidatorTest& t) {
         t.Course(t.ban, t.yy).TypeSettings[0].课时 = 1;
         PutLesson(t.ban, 0, QStringLiteral("英语"));
         PutLesson(t.ban, 1, QStringLiteral("英语"));
       },
       Breach::WeeklyCount},
      {"day maximum",
       [](ValidatorTest& t) {
         t.Course(t.ban, t.yw).TypeSettings[0].日最大课时 = 1;
         // Cells 0 and 5 are periods 0 and 1 of the same day, so 语文 has two lessons where one is
         // allowed.
         PutLesson(t.ban, 0, QStringLiteral("语文"));
         PutLesson(t.ban, 5, QStringLiteral("语文"));
       },
       Breach::DayMaximum},
      {"gap days",
       [](ValidatorTest& t) {
         t.Course(t.ban, t.yw).TypeSettings[0].间隔天数 = 1;
         // Cells 0 and 1 are the same period on days 0 and 1. With a gap of 1, neighbouring days
         // are already too close.
         PutLesson(t.ban, 0, QStringLiteral("语文"));
         PutLesson(t.ban, 1, QStringLiteral("语文"));
       },
       Breach::GapDays},
      {"teacher day",
       [](ValidatorTest& t) {
         M.极限参数[0] = 1;
         // The limit counts a teacher's lessons over all classes: 张三 has one in each class, both
         // on day 0.
         PutLesson(t.ban, 0, QStringLiteral("语文"));
         PutLesson(t.other, 5, QStringLiteral("语文"));
       },
       Breach::TeacherDay},
      {"must lesson", [](ValidatorTest& t) { t.Course(t.ban, t.sx).特殊[6] = 9; },
       Breach::MustLesson},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new school for each case keeps breaches from adding up, and the empty result checked next
    // proves that the breach comes from the arrangement alone.
    Build(1);
    EXPECT_TRUE(ValidateTimetable().isEmpty());
    c.arrange(*this);
    // At least one, not exactly one, because an arrangement may be reported more than once.
    EXPECT_GE(CountOf(ValidateTimetable(), c.kind), 1)
        << Describe(ValidateTimetable()).toStdString();
  }
}

TEST_F(ValidatorTest, FindsAMovedLockAndAFullRoom) {
  PutLesson(ban, 0, QStringLiteral("语文"));
  Cell(ban, 0).锁定 = -1;
  const LockedLessons locked = KeepLockedLessons();
  // The locked lesson is taken away after the locks were noted, so the validator misses it at its
  // old place.
  ClearLesson(ban, 0, -1, 1, 0);
  EXPECT_EQ(CountOf(ValidateTimetable(&locked), Breach::LockMoved), 1);

  // The room takes one class at a time. Lessons in cells 3 and 8 share it without a breach, as
  // they lie in different periods.
  M.Rooms[0] = RoomRecord{QStringLiteral("实验室"), QString(), QString(), 1};
  Course(ban, sx).教室 = QStringLiteral("实验室");
  M.Classes[other].科目[1].教室 = QStringLiteral("实验室");
  PutLesson(ban, 3, QStringLiteral("数学"));
  PutLesson(other, 8, QStringLiteral("数学"));
  EXPECT_EQ(CountOf(ValidateTimetable(), Breach::RoomFull), 0);
  PutLesson(other, 3, QStringLiteral("数学"));  // 李四 twice too; the room is full
  EXPECT_EQ(CountOf(ValidateTimetable(), Breach::RoomFull), 1);
}

}  // namespace
}  // namespace zu::test
