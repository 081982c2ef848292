/*
 * Tests automatic timetabling from its single checks up to whole runs, against a small school held
 * in the shared model M. A test shapes that school through the fixture, builds an AutoRun over it
 * or calls RunAutoScheduling, then reads back cells, lesson counts and the findings of
 * ValidateTimetable. In the usual school slots run period by period, five days to a period, and
 * the week copies of a slot lie side by side, so cell = slot * weeks + copy. Case tables rebuild
 * the school before each arrange step, because changes to M would otherwise leak into the next
 * case.
 */
#include <functional>

#include "SchedulingFixture.h"
#include "model/ChangeRecord.h"
#include "rules/LessonCounters.h"
#include "scheduling/RunGuard.h"

namespace zu::test {
namespace {

using SameDayLimitsTest = SchedulingFixture;

TEST_F(SameDayLimitsTest, DailyHalfDayAndGapLimits) {
  struct Case {
    const char* what;
    std::function<void(SchedulingFixture&)> arrange;
    qint16 cell;
    // 0 lets the lesson stand and -1 refuses it. AutoCheck, tested further down, answers 0 and 1
    // instead, so the two results must not be mixed up.
    qint16 expected;
  };
  // Class 0 is ban. With one week and five days, cells 0, 5, 10 and 15 are the four periods of day
  // 0, while 1 to 4 are the first period of the other days.
  const auto lessons = [](std::initializer_list<int> cells) {
    for (int c : cells) PutLesson(0, qint16(c), QStringLiteral("语文"));
  };
  const auto lessonsPer = [](int n) {
    // n is captured by value because the returned function is called after lessonsPer has ended; a
    // reference would dangle by then.
    return [n](SchedulingFixture& t) { t.Type0(t.ban, t.yw).课时 = qint16(n); };
  };
  const Case cases[] = {
      {"5 lessons: a second on the day passes",
       [&](SchedulingFixture& t) { lessonsPer(5)(t), lessons({0}); }, 5, 0},
      {"5 lessons: no third",
       [&](SchedulingFixture& t) {
         // Without a set maximum the limit follows the weekly count: with 5 lessons two on day 0
         // are the most, so cell 10 would be the third and is refused. With 3 lessons the second
         // is refused already.
         lessonsPer(5)(t), lessons({0, 5});
       },
       10, -1},
      {"3 lessons: one a day", [&](SchedulingFixture& t) { lessonsPer(3)(t), lessons({0}); }, 5,
       -1},
      {"daily maximum 3 replaces the default",
       [&](SchedulingFixture& t) {
         t.Type0(t.ban, t.yw).日最大课时 = 3, lessons({0, 5});
       },
       10, 0},
      {"daily maximum 3: no fourth",
       [&](SchedulingFixture& t) {
         // An explicit maximum is inclusive: the third lesson passes in the case before, and here
         // cells 0, 5 and 10 use it up.
         t.Type0(t.ban, t.yw).日最大课时 = 3, lessons({0, 5, 10});
       },
       15, -1},
      {"morning maximum 1: no second morning",
       [&](SchedulingFixture& t) {
         // The half-day split comes from Afternoons(). Cells 0 and 5 then both count as morning,
         // and cells 10 and 15 as afternoon, so a lesson in cell 0 blocks cell 5 but leaves cell
         // 10 open.
         Afternoons(), t.Type0(t.ban, t.yw).上午最大课时数 = 1, lessons({0});
       },
       5, -1},
      {"morning maximum 1: the afternoon passes",
       [&](SchedulingFixture& t) {
         Afternoons(), t.Type0(t.ban, t.yw).上午最大课时数 = 1, lessons({0});
       },
       10, 0},
      {"afternoon maximum 1",
       [&](SchedulingFixture& t) {
         Afternoons(), t.Type0(t.ban, t.yw).下午最大课时数 = 1, lessons({10});
       },
       15, -1},
      {"gap 1: the day before",
       [&](SchedulingFixture& t) { t.Type0(t.ban, t.yw).间隔天数 = 1, lessons({1}); }, 2, -1},
      {"gap 1: the day after",
       [&](SchedulingFixture& t) { t.Type0(t.ban, t.yw).间隔天数 = 1, lessons({13}); }, 2, -1},
      {"gap 1: two days away passes",
       [&](SchedulingFixture& t) {
         // A gap of n refuses lessons up to and including n days away, in either direction and in
         // whatever period. Cell 2 is day 2, and the lessons stand on days 0 and 4, both at
         // distance 2: gap 1 passes, while gap 2 in the next case refuses day 4.
         t.Type0(t.ban, t.yw).间隔天数 = 1, lessons({0, 4});
       },
       2, 0},
      {"gap 2: two days away",
       [&](SchedulingFixture& t) { t.Type0(t.ban, t.yw).间隔天数 = 2, lessons({4}); }, 2, -1},
      {"gap days count another lesson type",
       [&](SchedulingFixture& t) {
         // The lesson in cell 1 now has another lesson type than the tested cell 2, and the gap
         // still refuses. The day maximum differs: it ignores lessons of another type, as the
         // following case shows.
         M.课性质[1] = 1, t.Type0(t.ban, t.yw).间隔天数 = 1, lessons({1});
       },
       2, -1},
      {"the day maximum counts only the cell's lesson type",
       [&](SchedulingFixture& t) { M.课性质[0] = 1, lessonsPer(3)(t), lessons({0}); }, 5, 0},
      {"the tested cell itself counts",
       [&](SchedulingFixture& t) { lessonsPer(3)(t), lessons({0}); }, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(1);
    c.arrange(*this);
    // The week goes in as a variable because the call may write to it: a negative week comes back
    // as 0.
    qint16 week = 0;
    EXPECT_EQ(AutoSameDayLimits(ban, yw, c.cell, week), c.expected);
  }
}

TEST_F(SameDayLimitsTest, NegativeWeekCountsCopyZero) {
  Build(2);
  Type0(ban, yw).课时 = 3;  // one a day
  PutLesson(ban, 0, 语文);  // slot 0, copy 0
  qint16 week = -1;
  EXPECT_EQ(AutoSameDayLimits(ban, yw, 10, week), -1);  // slot 5 (day 0), copy 0
  EXPECT_EQ(week, 0);
  // Cell 11 is copy 1 of slot 5, also on day 0. The only lesson stands in copy 0, so the limit of
  // one a day is still unused in week 1: each week copy is counted by itself.
  week = 1;
  EXPECT_EQ(AutoSameDayLimits(ban, yw, 11, week), 0);
}

TEST_F(SameDayLimitsTest, OneSchoolDayHasADefaultMaximum) {
  // With a single school day cells 0 to 3 are four periods of the same day. The default maximum
  // must grow accordingly: three lessons already stand there and the fourth cell still passes.
  ResetSchool(1, 4, 1);
  ban = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
  yw = AddTinySubject(ban, 语文, QStringLiteral("张三"), 3);
  for (int c : {0, 1, 2}) PutLesson(ban, qint16(c), 语文);
  qint16 week = 0;
  EXPECT_EQ(AutoSameDayLimits(ban, yw, 3, week), 0);
}

using AutoCheckTest = SchedulingFixture;

// Each case spoils one condition for 语文 in slot 0 of ban and expects AutoCheck to answer 1, or 0
// where the condition must not refuse. The first case proves that the untouched school passes, so
// a refusal comes from the arrange step.
TEST_F(AutoCheckTest, RefusalsInOrder) {
  struct Case {
    const char* what;
    std::function<void(SchedulingFixture&, AutoRunOptions&)> arrange;
    qint16 expected;
  };
  const Case cases[] = {
      {"a free cell passes", [](auto&, auto&) {}, 0},
      {"class not included",
       [](auto&, AutoRunOptions& o) {
         o.classIncluded = QList<qint16>{0, 1};
       },
       1},
      {"class locked", [](SchedulingFixture& t, auto&) { M.Classes[t.ban].锁定 = -1; }, 1},
      {"no lesson position", [](auto&, auto&) { M.预设课表[0].clear(); }, 1},
      {"combined-class cell", [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 0).特殊 = 1; }, 1},
      {"code 1", [](SchedulingFixture& t, auto&) { t.Course(t.ban, t.yw).特殊[0] = 1; }, 1},
      {"teacher busy elsewhere", [](SchedulingFixture& t, auto&) { PutLesson(t.other, 0, 语文); },
       1},
      {"teacher in a combined lesson",
       [](SchedulingFixture& t, auto&) { t.Teacher(t.zhang).大课[0] = 1; }, 1},
      {"teacher locked", [](SchedulingFixture& t, auto&) { t.Teacher(t.zhang).锁定 = -1; }, 1},
      {"teacher arrangement 1",
       [](SchedulingFixture& t, auto&) { t.Teacher(t.zhang).特殊情况 = QStringLiteral("1|"); }, 1},
      {"teacher arrangement other than 1",
       [](SchedulingFixture& t, auto&) { t.Teacher(t.zhang).特殊情况 = QStringLiteral("李四|"); },
       0},
      {"room full",
       [](SchedulingFixture& t, auto&) {
         // The last value is how many classes the room takes at once. The other class already uses
         // the room in cell 0, so a limit of 1 is reached; a limit of 0, in the next case, means
         // no limit.
         M.Rooms[0] = RoomRecord{QStringLiteral("实验室"), {}, {}, 1};
         t.Course(t.ban, t.yw).教室 = QStringLiteral("实验室");
         t.Cell(t.other, 0).教室 = QStringLiteral("实验室");
       },
       1},
      {"room without a class count",
       [](SchedulingFixture& t, auto&) {
         M.Rooms[0] = RoomRecord{QStringLiteral("实验室"), {}, {}, 0};
         t.Course(t.ban, t.yw).教室 = QStringLiteral("实验室");
         t.Cell(t.other, 0).教室 = QStringLiteral("实验室");
       },
       0},
      {"day maximum", [](auto&, auto&) { PutLesson(0, 5, 语文), PutLesson(0, 10, 语文); }, 1},
      {"day maximum skipped by option 5",
       [](auto&, AutoRunOptions& o) {
         // Same lessons as the case before, two on day 0 with cell 0 as the third. Only the option
         // differs, which shows that it switches off this limit.
         PutLesson(0, 5, 语文), PutLesson(0, 10, 语文);
         o.schedulingOptions[5] = 1;
       },
       0},
      {"teacher's group forbids",
       [](SchedulingFixture& t, auto&) {
         t.Teacher(t.zhang).所属组 = QStringLiteral("语文组");
         M.Groups.append(
             GroupRecord{QStringLiteral("语文组"), {}, {}, 0, QStringLiteral("1|0"), {}, 0});
       },
       1},
      {"subject group forbids",
       [](auto&, auto&) {
         M.Groups[FindGroup(QStringLiteral("语文"))].特殊情况 = QStringLiteral("1");
       },
       1},
      {"occupant of a ticked group subject",
       [](SchedulingFixture& t, AutoRunOptions& o) {
         // The ticked subject is the one already in the cell, not the one being tried: 语文 is not
         // in the list, yet it is refused because 数学 stands there.
         PutLesson(t.ban, 0, 数学);
         o.grouped = true;
         o.groupSubjects = {英语, 数学};
       },
       1},
      // Unlike the placement test of the rules, these do not refuse.
      {"an occupied cell", [](SchedulingFixture& t, auto&) { PutLesson(t.ban, 0, 数学); }, 0},
      {"a locked cell", [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 0).锁定 = -1; }, 0},
      {"a temporary lock", [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 0).TempLockLevel = 1; },
       0},
      {"the weekly count reached",
       [](SchedulingFixture& t, auto&) { t.Type0(t.ban, t.yw).课时 = 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(1);
    AutoRunOptions options;
    c.arrange(*this, options);
    const AutoRun run = MakeRun(options);
    EXPECT_EQ(run.AutoCheck(ban, 0, yw, -1), c.expected);
  }
}

TEST_F(AutoCheckTest, WeekSelector) {
  Build(2);
  PutLesson(other, 1, 语文);  // 张三 busy in copy 1 of slot 0
  const AutoRun run = MakeRun();
  // Week -1 asks for all week copies at once, so being busy in copy 1 alone is enough to refuse.
  // Copy 0 by itself is free, and a negative course is refused outright.
  EXPECT_EQ(run.AutoCheck(ban, 0, yw, -1), 1);
  EXPECT_EQ(run.AutoCheck(ban, 0, yw, 0), 0);
  EXPECT_EQ(run.AutoCheck(ban, 0, yw, 1), 1);
  EXPECT_EQ(run.AutoCheck(ban, 0, -1, -1), 1);
}

TEST_F(AutoCheckTest, PlaceStopsAtAnOccupiedCopyAndRemoveFreesTheTeacher) {
  Build(2);
  PutLesson(ban, 1, 数学);
  AutoRun run = MakeRun();
  // The result 1 does not mean that nothing changed: copy 0 is written, with its teacher's
  // timetable, before the occupied copy 1 stops the call. A caller that needs all or nothing has
  // to clean up itself.
  EXPECT_EQ(run.AutoPlace(ban, 0, yw, -1), 1);
  EXPECT_EQ(Cell(ban, 0).课程, 语文);
  EXPECT_EQ(Cell(ban, 0).教师, QStringLiteral("张三"));
  EXPECT_EQ(Cell(ban, 1).课程, 数学);
  EXPECT_EQ(M.Teachers[FindTeacher(QStringLiteral("张三"))].课表[0], ban);

  // Marks the cell as half of a double lesson, to show that removal resets this mark along with
  // the lesson. The copies hold different subjects, so both teachers, 张三 in cell 0 and 李四 in cell
  // 1, must become free (-1).
  Cell(ban, 0).连堂 = 1;
  EXPECT_EQ(run.AutoRemove(ban, 0, -1), 0);
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty() && Cell(ban, 1).课程.isEmpty());
  EXPECT_EQ(Cell(ban, 0).连堂, 0);
  EXPECT_EQ(M.Teachers[FindTeacher(QStringLiteral("张三"))].课表[0], -1);
  EXPECT_EQ(M.Teachers[FindTeacher(QStringLiteral("李四"))].课表[1], -1);

  // A teacher name that names nobody: the cell is cleared all the same.
  Cell(ban, 2).课程 = 语文;
  Cell(ban, 2).教师 = QStringLiteral("外聘");
  // The position is the cell of the slot's first copy, not the slot number: with two weeks, 2 is
  // slot 1, copy 0.
  EXPECT_EQ(run.AutoRemove(ban, 2, 0), 0);
  EXPECT_TRUE(Cell(ban, 2).课程.isEmpty());

  // A combined-class cell is refused with 1 and keeps its lesson, unlike the cell with the unknown
  // teacher.
  Cell(ban, 4).特殊 = 1;
  Cell(ban, 4).课程 = 英语;
  EXPECT_EQ(run.AutoRemove(ban, 4, -1), 1);
  EXPECT_EQ(Cell(ban, 4).课程, 英语);
  EXPECT_TRUE(ValidateTimetable().isEmpty()) << Describe(ValidateTimetable()).toStdString();
}

using AutoFillTest = SchedulingFixture;

TEST_F(AutoFillTest, StartCourseFollowsTheDraws) {
  AutoRunOptions only;
  only.classIncluded = QList<qint16>{1, 0};
  // U = 2: a draw below 1/2 starts at 1 (first tried 2), above at 2 (first
  // tried 0); course 1 comes first only after a wrap.
  {
    // The listed draws replace random numbers, one for each slot. The courses are 0 语文, 1 数学 and 2
    // 英语, so 0.0 gives slot 0 to 英语 and 0.99 gives slot 1 to 语文.
    AutoRun run = MakeRun(only, {0.0, 0.99});
    run.AutoFill();
    EXPECT_EQ(Cell(ban, 0).课程, 英语);
    EXPECT_EQ(Cell(ban, 1).课程, 语文);
  }
  Build(1);
  Course(ban, yy).特殊[0] = 1;
  Course(ban, yw).特殊[0] = 1;
  {
    // The draw starts the search at 英语, which is closed in slot 0; the search wraps to 语文, also
    // closed, and ends at 数学. It shows that no course is left out by the starting point.
    AutoRun run = MakeRun(only, {0.0});
    run.AutoFill();
    EXPECT_EQ(Cell(ban, 0).课程, 数学);
  }
  EXPECT_TRUE(Cell(other, 0).课程.isEmpty());
}

TEST_F(AutoFillTest, OneCourseClassAndWholeSlots) {
  // The third class has a single course, so there is nothing to rotate through, and the fill must
  // still find that course.
  Build(2);
  const qint16 third = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班"));
  AddTinySubject(third, 语文, QStringLiteral("钱七"), 3);
  AutoRun run = MakeRun();
  run.AutoFill();
  // Three lessons in a two-week cycle: one whole slot; the third is a
  // remainder for the week-copy fill.
  EXPECT_EQ(Count(third, 语文), 2);
  EXPECT_EQ(Cell(third, 0).课程, 语文);
  EXPECT_EQ(Cell(third, 1).课程, 语文);
}

using RepairTest = SchedulingFixture;

TEST_F(RepairTest, MoveOccupantRefusals) {
  struct Case {
    const char* what;
    std::function<void(SchedulingFixture&, AutoRunOptions&)> arrange;
  };
  const Case cases[] = {
      {"locked", [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 0).锁定 = -1; }},
      {"half of a double", [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 0).连堂 = 1; }},
      {"combined", [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 0).特殊 = 1; }},
      {"second copy locked", [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 1).锁定 = -1; }},
      {"second copy half of a double",
       [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 1).连堂 = 2; }},
      {"second copy combined", [](SchedulingFixture& t, auto&) { t.Cell(t.ban, 1).特殊 = 1; }},
      {"copies differ", [](SchedulingFixture& t, auto&) { PutLesson(t.ban, 1, 数学); }},
      {"ticked group subject",
       [](auto&, AutoRunOptions& o) {
         o.grouped = true;
         o.groupSubjects = {英语};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(2);
    PutLesson(ban, 0, 英语);
    // Copy 1 is left empty for the case that puts 数学 there itself. The label decides this and the
    // expected count below, so renaming it in the table means changing both comparisons.
    if (std::string(c.what) != "copies differ") PutLesson(ban, 1, 英语);
    AutoRunOptions options;
    c.arrange(*this, options);
    AutoRun run = MakeRun(options);
    // A refusal must leave the slot as it was: the lesson is neither moved nor lost, hence the
    // count as well as the cell.
    EXPECT_EQ(run.MoveOccupant(ban, 0), 1);
    EXPECT_EQ(Cell(ban, 0).课程, 英语);
    EXPECT_EQ(Count(ban, 英语), std::string(c.what) == "copies differ" ? 1 : 2);
  }
}

TEST_F(RepairTest, MoveOccupantMovesOrPutsBack) {
  AutoRun run = MakeRun();
  EXPECT_EQ(run.MoveOccupant(ban, 0), 0);  // free already

  PutLesson(ban, 0, 英语);
  EXPECT_EQ(run.MoveOccupant(ban, 0), 0);
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());
  EXPECT_EQ(Cell(ban, 19).课程, 英语);  // searched from the last slot down

  // No other slot: back in its cell, teacher and room from the course.
  Build(1);
  // Closes every slot but 0 for 英语, so the lifted lesson finds no new place and has to return.
  for (int s = 1; s < 20; ++s) Course(ban, yy).特殊[s] = 1;
  Course(ban, yy).教室 = QStringLiteral("语音室");
  PutLesson(ban, 0, 英语);
  // Differs on purpose from the course's teacher 王五, so the check below can tell data taken from
  // the course from data kept from the old cell.
  Cell(ban, 0).教师 = QStringLiteral("外聘");
  AutoRun again = MakeRun();
  EXPECT_EQ(again.MoveOccupant(ban, 0), 1);
  EXPECT_EQ(Cell(ban, 0).课程, 英语);
  EXPECT_EQ(Cell(ban, 0).教师, QStringLiteral("王五"));
  EXPECT_EQ(Cell(ban, 0).教室, QStringLiteral("语音室"));
}

TEST_F(RepairTest, FreesTheOnlySlotOfAMissingCourse) {
  // 数学 may stand only in slot 3, where 英语 stands; 英语 moves away.
  for (int s = 0; s < 20; ++s) Course(ban, sx).特殊[s] = s == 3 ? 0 : 1;
  Type0(ban, sx).课时 = 1;
  Type0(ban, yw).课时 = 0;
  PutLesson(ban, 3, 英语);
  AutoRun run = MakeRun();
  run.AutoRepair();
  EXPECT_EQ(Cell(ban, 3).课程, 数学);
  EXPECT_EQ(Count(ban, 英语), 6);  // the moved one and five more
  EXPECT_TRUE(ValidateTimetable().isEmpty()) << Describe(ValidateTimetable()).toStdString();
}

// A lesson locked only in its second week copy stays where it is.
TEST_F(RepairTest, LessonLockedInOneWeekCopyIsNotMoved) {
  Build(2);
  PutLesson(ban, 0, 数学);
  PutLesson(ban, 1, 数学);
  Cell(ban, 1).锁定 = -1;
  // Leaves slot 0 as the only place for 英语, whose two lessons are missing. That pushes the run to
  // clear 数学 out of slot 0, which the lock in copy 1 must prevent.
  for (int s = 1; s < 20; ++s) Course(ban, yy).特殊[s] = 1;
  Type0(ban, yy).课时 = 2;
  // Must be taken after locking and before the run, since validation later compares the result
  // with this record.
  const LockedLessons locked = KeepLockedLessons();
  AutoRunOptions options = Included({1, 0});
  options.seed = 7;
  EXPECT_TRUE(RunAutoScheduling(options, reporter));
  EXPECT_EQ(Cell(ban, 1).课程, 数学);
  EXPECT_EQ(Cell(ban, 1).锁定, -1);
  const QList<Violation> found = ValidateTimetable(&locked);
  EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
}

using WeekPairsTest = SchedulingFixture;

TEST_F(WeekPairsTest, CompletesDifferingSlots) {
  Build(2);
  PutLesson(ban, 0, 语文);  // slot 0: 语文 in week 0 only
  AutoRun run = MakeRun();
  run.FillWeekPairs();
  EXPECT_EQ(Cell(ban, 1).课程, 语文);
}

TEST_F(WeekPairsTest, PairsTwoRemaindersInOneSlot) {
  Build(2);
  Type0(ban, yw).课时 = 0;
  Type0(ban, sx).课时 = 1;
  Type0(ban, yy).课时 = 1;
  // One lesson each of 数学 and 英语 is left over, too few for a whole slot of two copies. They share
  // slot 0, one per week, instead of leaving two slots half empty.
  AutoRun run = MakeRun(Included({1, 0}));
  run.FillWeekPairs();
  EXPECT_EQ(Cell(ban, 0).课程, 数学);
  EXPECT_EQ(Cell(ban, 1).课程, 英语);
  EXPECT_EQ(Count(ban, 数学) + Count(ban, 英语), 2);
}

TEST_F(WeekPairsTest, NeverPlacesBeyondThePlan) {
  Build(2);
  Type0(ban, sx).课时 = 1;
  Type0(ban, yy).课时 = 1;
  // Completing slot 3 in the manner of the first pair test would put a second 数学 in cell 6, though
  // its plan is 1. 英语 stands twice against a plan of 1, so its remainder is below zero and must
  // not count as a lesson to place.
  PutLesson(ban, 7, 数学);  // slot 3, week 1: 数学 all placed
  PutLesson(ban, 0, 英语);  // 英语 one beyond its plan
  PutLesson(ban, 2, 英语);
  PutLesson(ban, 1, 语文);  // slot 0 differs, its copy 0 is held
  PutLesson(ban, 3, 语文);
  AutoRun run = MakeRun(Included({1, 0}));
  run.FillWeekPairs();
  EXPECT_TRUE(Cell(ban, 6).课程.isEmpty());
  EXPECT_EQ(Count(ban, 数学), 1);
  EXPECT_EQ(Count(ban, 英语), 2);
}

TEST_F(WeekPairsTest, ExcludedClassIsSkipped) {
  Build(2);
  PutLesson(other, 0, 语文);
  AutoRun run = MakeRun(Included({1, 0}));
  run.FillWeekPairs();
  EXPECT_TRUE(Cell(other, 1).课程.isEmpty());
}

using AutoRunDriverTest = SchedulingFixture;

// A school with limits of every kind the run keeps.
void Limits(SchedulingFixture& t) {
  SchedulingFixture::Afternoons();
  t.Type0(t.ban, t.yw).间隔天数 = 1;
  t.Type0(t.ban, t.sx).上午最大课时数 = 1;
  M.Teachers[FindTeacher(QStringLiteral("王五"))].特殊情况 = QStringLiteral("1|1|1|1|1");
  // Room for one class, shared by 英语 of ban and course 1 of the other class, so these two may not
  // stand in the same slot.
  M.Rooms[0] = RoomRecord{QStringLiteral("实验室"), {}, {}, 1};
  t.Course(t.ban, t.yy).教室 = QStringLiteral("实验室");
  t.Course(t.other, 1).教室 = QStringLiteral("实验室");
  M.预设课表[19].clear();
}

TEST_F(AutoRunDriverTest, RunKeepsEveryRuleAndIsRepeatable) {
  for (const qint16 weeks : {1, 2}) {
    SCOPED_TRACE(weeks);
    QList<ClassRecord> first;
    for (int round = 0; round < 2; ++round) {
      Build(weeks);
      Limits(*this);
      PutLesson(ban, 0, 数学);
      Cell(ban, 0).锁定 = -1;
      const LockedLessons locked = KeepLockedLessons();
      AutoRunOptions options;
      options.seed = 7;
      EXPECT_TRUE(RunAutoScheduling(options, reporter));
      // The gap check is asked for explicitly here, because Limits sets a gap for 语文.
      const QList<Violation> found = ValidateTimetable(&locked, {.gapDays = true});
      EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
      // Lower bounds, not the full plan: under these limits the run may leave lessons unplaced,
      // but a run that places hardly anything must fail.
      EXPECT_GE(Count(ban, 语文) + Count(ban, 数学) + Count(ban, 英语), 14);
      EXPECT_GE(Count(other, 语文) + Count(other, 数学), 11);
      // Keeps the first result. The second round rebuilds the school with the same seed, and its
      // result is still in M when the loop below compares the subjects.
      if (round == 0) first = M.Classes;
    }
    for (qsizetype b = 0; b < first.size(); ++b)
      for (qsizetype i = 0; i < first[b].课表.size(); ++i)
        EXPECT_EQ(M.Classes[b].课表[i].课程, first[b].课表[i].课程) << b << " " << i;
  }
}

TEST_F(AutoRunDriverTest, SecondRunAddsAndNothingCanBeUndone) {
  ChangeRecord().OpenRec();
  ChangeRecord().SetDqPoint(0);
  qint16 waive = 0;
  // Leaves one recorded change, so that the zero count after the run proves the record was
  // emptied. It stays open for later actions.
  PlaceLesson(ban, 0, sx, 0, 0, waive);
  EXPECT_GT(ChangeRecord().Count(), 0);
  AutoRunOptions options;
  options.seed = 1;
  options.classIncluded = QList<qint16>{1, 0};
  ASSERT_TRUE(RunAutoScheduling(options, reporter));
  EXPECT_EQ(ChangeRecord().Count(), 0);
  EXPECT_TRUE(ChangeRecord().IsOpen());
  EXPECT_EQ(ui.CallsOf(QStringLiteral("reWriteKB")).size(), 1);
  EXPECT_EQ(Count(other, 语文), 0);
  const int before[] = {Count(ban, 语文), Count(ban, 数学), Count(ban, 英语)};
  // Raises the plan so that the second run has something to add. Lessons from the first run are
  // kept, so no subject's count may fall.
  Type0(ban, yw).课时 = 8;
  ASSERT_TRUE(RunAutoScheduling(options, reporter));
  EXPECT_GE(Count(ban, 语文), before[0]);
  EXPECT_GE(Count(ban, 数学), before[1]);
  EXPECT_GE(Count(ban, 英语), before[2]);
  EXPECT_TRUE(ValidateTimetable().isEmpty()) << Describe(ValidateTimetable()).toStdString();
}

TEST_F(AutoRunDriverTest, FlagsFollowTheClassesOfNow) {
  const qint16 third = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班"));
  AddTinySubject(third, 语文, QStringLiteral("钱七"), 4);
  // Flags of two classes kept from before the third was added.
  AutoRun some = MakeRun(Included({1, 1}));
  // Flags are fitted to the present classes: a class without a flag gets 0 and stays out, surplus
  // flags are dropped, and no flags at all include every class.
  EXPECT_EQ(some.ClassIncluded().size(), 3);
  EXPECT_EQ(some.ClassIncluded()[third], 0);
  AutoRun all = MakeRun();
  EXPECT_EQ(all.ClassIncluded(), (QList<qint16>{1, 1, 1}));
  M.Classes.removeLast();
  AutoRun fewer = MakeRun(Included({1, 1, 1}));
  EXPECT_EQ(fewer.ClassIncluded().size(), 2);
}

TEST_F(AutoRunDriverTest, NoSecondRunWhileOneHoldsTheThread) {
  EXPECT_FALSE(SchedulingRunInProgress());
  {
    // The guard holds until the block ends. A run started meanwhile must return false without
    // placing a lesson or redrawing, and the flag must be clear again afterwards.
    const SchedulingRunGuard running;
    EXPECT_TRUE(SchedulingRunInProgress());
    EXPECT_FALSE(RunAutoScheduling({}, reporter));
  }
  EXPECT_EQ(Count(ban, 语文), 0);
  EXPECT_TRUE(ui.CallsOf(QStringLiteral("reWriteKB")).isEmpty());
  EXPECT_FALSE(SchedulingRunInProgress());
}

}  // namespace
}  // namespace zu::test
