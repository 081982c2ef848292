#include <QTemporaryDir>

#include "FullAutoFixture.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/ChangeRecord.h"
#include "operations/ModelCheck.h"

namespace zu::test {
namespace {

using FullAutoRepeatTest = FullAutoFixture;

TEST_F(FullAutoRepeatTest, StandingLessonJudgedAsIfLifted) {
  PutLesson(ban, 0, 语文);
  const CellRecord before = Cell(ban, 0);
  EXPECT_EQ(LiftedVerdict(ban, 0, yw), 0);  // not 100 for its own subject
  EXPECT_EQ(Cell(ban, 0).课程, before.课程);
  EXPECT_EQ(Cell(ban, 0).教师, before.教师);
  EXPECT_EQ(Teacher(zhang).课表[0], ban);
  // A real fault still shows: the course forbids the slot.
  Course(ban, yw).特殊 = QList<qint16>(20, 0);
  Course(ban, yw).特殊[0] = 1;
  EXPECT_EQ(LiftedVerdict(ban, 0, yw), 91);
  EXPECT_EQ(Teacher(zhang).课表[0], ban);
  // Over the day maximum: the other lessons of the day count, this one not.
  Type0(ban, sx).日最大课时 = 1;
  PutLesson(ban, 1, 数学);
  EXPECT_EQ(LiftedVerdict(ban, 1, sx), 0);
  PutLesson(ban, 6, 数学);
  EXPECT_EQ(LiftedVerdict(ban, 6, sx), 19);
}

TEST_F(FullAutoRepeatTest, ProblemReportLinesAndSummary) {
  Course(ban, yw).特殊 = QList<qint16>(20, 0);
  Course(ban, yw).特殊[0] = 1;
  Course(ban, yw).特殊[13] = 1;
  PutLesson(ban, 0, 语文);   // day 0, period 0
  PutLesson(ban, 13, 语文);  // day 3, period 2
  PutLesson(ban, 2, 数学);   // no problem
  PutLesson(other, 4, 数学);
  Cell(other, 4).锁定 = -1;  // locked: good without a test
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  run.ProblemReport();
  EXPECT_EQ(recorder.problems,
            QStringLiteral("一年级一班星期0第0节：91\r\n一年级一班星期3第2节：91\r\n"));
  EXPECT_EQ(recorder.summary, QStringLiteral("优质课：2(40) 有问题的课：2"));
  EXPECT_EQ(recorder.phases.last(), QStringLiteral("正在统计有问题的课...."));
  EXPECT_EQ(run.ProgressValue(), 1 + 2);
}

TEST_F(FullAutoRepeatTest, CountEndsOnlyWhenEveryNamedCourseIsComplete) {
  const auto fill = [&](qint16 c, const QString& subject, int from, int n) {
    for (int i = 0; i < n; ++i) PutLesson(c, qint16(from + i), subject);
  };
  fill(ban, 语文, 0, 6);
  fill(ban, 数学, 6, 6);
  fill(ban, 英语, 12, 7);   // one beyond the plan
  fill(other, 语文, 6, 5);  // one missing: the extra 英语 does not make up for it
  fill(other, 数学, 12, 6);
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  EXPECT_FALSE(run.CountRemaining());
  EXPECT_EQ(run.Remaining(ban, yy, 0), -1);
  EXPECT_EQ(run.Remaining(other, 0, 0), 1);
  PutLesson(other, 11, 语文);
  // A course without a name counts every empty cell, but keeps nothing going.
  AddTinySubject(other, QString(), QString(), 6);
  EXPECT_TRUE(run.CountRemaining());
  EXPECT_EQ(run.ProgressValue(), 1 + 2 + 2);
}

TEST_F(FullAutoRepeatTest, RoomOverflowOnlyWhereTheRoomAloneRefuses) {
  const QString room = AddTinyRoom(QStringLiteral("操场"), 1);
  Course(ban, yw).教室 = room;
  Course(other, 0).教室 = room;
  Type0(ban, yw).课时 = 1;
  Type0(ban, sx).课时 = 0;
  Type0(ban, yy).课时 = 0;
  Type0(other, 0).课时 = 1;
  // 二班 holds the room in every slot but 0, where 张三 teaches it.
  for (int cell = 0; cell < 20; ++cell) {
    Cell(other, cell).教室 = room;
    if (cell == 0) PutLesson(other, 0, 语文);
  }
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  qint16 partner = -99, level = -1;
  ASSERT_EQ(CanPlaceAllWeeks(ban, 0, yw, partner, -1, level), 60);
  // With no repeat left to clear it, nothing goes over the limit.
  run.RoomOverflowPass(false);
  EXPECT_EQ(Count(ban, 语文), 0);
  run.RoomOverflowPass();
  EXPECT_EQ(Cell(ban, 0).课程, QString());  // 张三 busy there: never placed
  EXPECT_EQ(Count(ban, 语文), 1);           // elsewhere, the room alone refused
  EXPECT_EQ(Count(other, 语文), 1);         // nothing evicted
}

TEST_F(FullAutoRepeatTest, FullRunOnASmallSchoolKeepsEveryRule) {
  for (qint16 km : {yw, sx, yy}) Type0(ban, km).课时 = 5;
  Course(ban, sx).特殊 = QList<qint16>(20, 0);
  Course(ban, sx).特殊[19] = 8;
  Course(other, 1).特殊 = QList<qint16>(20, 0);
  Course(other, 1).特殊[19] = 1;  // 李四 stays free there
  const LockedLessons locked = KeepLockedLessons();
  for (quint32 seed : {1u, 2u, 3u}) {
    ClearAutoLessons(ban, 0), ClearAutoLessons(other, 0);
    FullAutoRun run = SeededRun(seed);
    ASSERT_TRUE(run.Run());
    const auto found = ValidateTimetable(&locked, {.gapDays = false});
    EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
    EXPECT_EQ(Count(ban, 语文) + Count(ban, 数学) + Count(ban, 英语), 15) << seed;
    EXPECT_EQ(Count(other, 语文) + Count(other, 数学), 12) << seed;
    EXPECT_EQ(Cell(ban, 19).课程, 数学);  // moved onto its preferred slot
    EXPECT_EQ(run.Repeats(), 1);          // complete after the first count
    EXPECT_EQ(TempLocked(), 0);
    EXPECT_TRUE(ChangeRecord().IsOpen());
    EXPECT_EQ(recorder.unfinished, QStringLiteral("排课完毕！"));
    // 一班 has 5 free slots, 二班 8.
    EXPECT_EQ(recorder.phases.last(), QStringLiteral("排课完毕！还有13节空课。"));
    EXPECT_EQ(recorder.value, recorder.maximum);
  }
}

// 一班 has one free cell, on day 0, and its other lessons are locked; 张三
// may give one lesson a day and gives it in 二班 on day 0.
class ForcedAcrossClassesTest : public FullAutoFixture {
 public:
  void SetUp() override {
    FullAutoFixture::SetUp();
    Type0(ban, yw).课时 = 1;
    Type0(ban, sx).课时 = 0;
    Type0(ban, yy).课时 = 0;
    const qint16 zx = AddTinySubject(ban, QStringLiteral("自习"), QString(), 19);
    for (qint16 cell = 1; cell < 20; ++cell) {
      PutLesson(ban, cell, Course(ban, zx).名称);
      Cell(ban, cell).锁定 = -1;
    }
    Type0(other, 0).课时 = 1;
    Type0(other, 1).课时 = 0;
    PutLesson(other, 5, 语文);
    M.极限参数[0] = 1;
  }
};

TEST_F(ForcedAcrossClassesTest, TeacherMovedInTheOtherClassToFreeTheDay) {
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  ASSERT_FALSE(run.CountRemaining());
  ASSERT_EQ(Test(0, yw), 13);
  EXPECT_TRUE(run.ForcedPasses(0));
  EXPECT_EQ(Cell(ban, 0).课程, 语文);
  EXPECT_EQ(Count(other, 语文), 1);
  EXPECT_TRUE(Cell(other, 0).课程.isEmpty() && Cell(other, 5).课程.isEmpty());
  ExpectValid();
}

TEST_F(ForcedAcrossClassesTest, LessonMovedInTheOtherClassToFreeTheRoom) {
  // 英语 of 一班 instead, in a room for one class that 二班's 数学 holds
  // at cell 0; 张三 is no obstacle.
  M.极限参数[0] = 0;
  const QString room = AddTinyRoom(QStringLiteral("操场"), 1);
  Type0(ban, yw).课时 = 0;
  Type0(ban, yy).课时 = 1;
  Course(ban, yy).教室 = room;
  Course(other, 1).教室 = room;
  Type0(other, 1).课时 = 1;
  PutLesson(other, 0, 数学);
  Cell(other, 0).教室 = room;
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  ASSERT_FALSE(run.CountRemaining());
  ASSERT_EQ(Test(0, yy), 60);
  EXPECT_TRUE(run.ForcedPasses(0));
  EXPECT_EQ(Cell(ban, 0).课程, 英语);
  EXPECT_EQ(Count(other, 数学), 1);
  EXPECT_NE(Cell(other, 0).课程, 数学);
  ExpectValid();
}

TEST_F(ForcedAcrossClassesTest, NothingMovedWhereTheOtherClassCannotGiveWay) {
  // 二班's lesson of 张三 is fixed too: everything stays as it was.
  Cell(other, 5).锁定 = -1;
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  EXPECT_FALSE(run.ForcedPasses(0));
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());
  EXPECT_EQ(Cell(other, 5).课程, 语文);
  EXPECT_EQ(Count(other, 语文), 1);
  EXPECT_EQ(Teacher(zhang).课表[5], other);
  EXPECT_EQ(Teacher(zhang).课表[0], -1);
}

// 一班 misses one 英语, allowed only at cell 0; its free cell is 19 and its
// other lessons are locked except 甲 at 0, 乙 at 1 and 丙 at 2, each allowed
// only where it stands and in the next of 1, 2, 19. Only lifting all three
// in turn makes room: beyond an exchange through a third cell.
class ForcedChainTest : public FullAutoFixture {
 public:
  void SetUp() override {
    FullAutoFixture::SetUp();
    Build({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
  }
  // The named lessons stand at cells 0, 1, …, each allowed where it stands
  // and in the next cell, the last one in the free cell 19.
  void Build(const QStringList& names) {
    const int n = int(names.size());
    Type0(ban, yw).课时 = 0;
    Type0(ban, sx).课时 = 0;
    Type0(ban, yy).课时 = 1;
    Type0(other, 0).课时 = 0;
    Type0(other, 1).课时 = 0;
    only(yy, {0});
    const qint16 zx = AddTinySubject(ban, QStringLiteral("自习"), QString(), 19 - n);
    for (qint16 cell = qint16(n); cell < 19; ++cell) {
      PutLesson(ban, cell, Course(ban, zx).名称);
      Cell(ban, cell).锁定 = -1;
    }
    for (int i = 0; i < n; ++i) {
      chain << AddTinySubject(ban, names[i], names[i] + QStringLiteral("老师"), 1);
      only(chain[i], {i, i + 1 < n ? i + 1 : 19});
      PutLesson(ban, qint16(i), names[i]);
    }
  }
  // The course may stand only at the given slots.
  void only(qint16 km, const QList<int>& open) {
    Course(ban, km).特殊 = QList<qint16>(20, 1);
    for (int s : open) Course(ban, km).特殊[s] = 0;
  }
  // 英语 at 0, each chain lesson one cell on, the last in 19, no rule broken.
  void ExpectChainClosed() {
    EXPECT_EQ(Cell(ban, 0).课程, 英语);
    const int n = int(chain.size());
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(Cell(ban, i + 1 < n ? i + 1 : 19).课程, Course(ban, chain[i]).名称) << i;
    ExpectValid();
  }
  QList<qint16> chain;
};

TEST_F(ForcedChainTest, LessonsLiftedInTurnUntilTheLastFitsTheFreeCell) {
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  ASSERT_FALSE(run.CountRemaining());
  EXPECT_TRUE(run.ForcedPasses(0));
  ExpectChainClosed();
}

TEST_F(ForcedChainTest, NothingMovedWhereTheChainCannotClose) {
  only(chain[2], {2});  // 丙 may not go to the free cell
  const QList<CellRecord> before = Cls(ban).课表;
  const QList<qint16> occupancy = Teacher(FindTeacher(QStringLiteral("甲老师"))).课表;
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  ASSERT_FALSE(run.CountRemaining());
  EXPECT_FALSE(run.ForcedPasses(0));
  EXPECT_EQ(Cls(ban).课表, before);
  EXPECT_EQ(Teacher(FindTeacher(QStringLiteral("甲老师"))).课表, occupancy);
  EXPECT_EQ(run.Remaining(ban, yy, 0), 1);
}

// As above with ten lessons in turn, at cells 0 to 9, the last allowed at
// the free cell 19.
class LongChainTest : public ForcedChainTest {
 public:
  void SetUp() override {
    FullAutoFixture::SetUp();
    QStringList names;
    for (int i = 0; i < 10; ++i) names << QStringLiteral("课%1").arg(i);
    Build(names);
  }
};

TEST_F(LongChainTest, TenLessonsLiftedInTurn) {
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  ASSERT_FALSE(run.CountRemaining());
  EXPECT_TRUE(run.ForcedPasses(0));
  ExpectChainClosed();
}

// The chain above, with 甲 at 0 the first half of a double whose second
// half stands at 5, the next period of the day.
class ForcedDoubleTest : public ForcedChainTest {
 public:
  void SetUp() override {
    ForcedChainTest::SetUp();
    const qint16 zx = FindClassSubject(ban, QStringLiteral("自习"));
    Type0(ban, zx).课时 = 15;
    const CellRecord open = Cell(ban, 19);
    Cell(ban, 5) = open;
    const qint16 jia = chain[0];
    Type0(ban, jia).课时 = 2;
    Type0(ban, jia).日最大课时 = 2;
    Type0(ban, jia).连堂 = 2;
    only(jia, {0, 1, 5});
    PutLesson(ban, 5, QStringLiteral("甲"));
    Cell(ban, 0).连堂 = 1;
    Cell(ban, 5).连堂 = 2;
  }
};

TEST_F(ForcedDoubleTest, HalfOfADoubleLiftedWhereItStandsInTheWay) {
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  ASSERT_FALSE(run.CountRemaining());
  EXPECT_TRUE(run.ForcedPasses(0));
  ExpectChainClosed();
  EXPECT_EQ(Cell(ban, 5).课程, QStringLiteral("甲"));
  EXPECT_EQ(Cell(ban, 5).连堂, 0);  // the half left behind stands alone
}

TEST_F(ForcedDoubleTest, DoubleKeptWholeWhereTheChainCannotClose) {
  only(chain[2], {2});  // 丙 may not go to the free cell
  const QList<CellRecord> before = Cls(ban).课表;
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  ASSERT_FALSE(run.CountRemaining());
  EXPECT_FALSE(run.ForcedPasses(0));
  EXPECT_EQ(Cls(ban).课表, before);  // the double's marks included
}

TEST_F(ForcedAcrossClassesTest, LessonsOverTheRoomLimitPlacedAgainWithinIt) {
  // 二班's 数学 and 一班's 英语 both stand in the room for one class at
  // cell 0, as the room-overflow pass leaves them; 一班 has cell 0 only.
  M.极限参数[0] = 0;
  const QString room = AddTinyRoom(QStringLiteral("操场"), 1);
  Type0(ban, yw).课时 = 0;
  Type0(ban, yy).课时 = 1;
  Course(ban, yy).教室 = room;
  Course(other, 1).教室 = room;
  Type0(other, 0).课时 = 0;
  Type0(other, 1).课时 = 1;
  Cell(other, 5).课程.clear();
  Teacher(zhang).课表[5] = -1;
  PutLesson(ban, 0, 英语);
  PutLesson(other, 0, 数学);
  FullAutoRun run = MakeFullRun();
  run.SetUp();
  run.CountRemaining();
  EXPECT_TRUE(run.ForcedPasses(0));
  EXPECT_EQ(Count(ban, 英语), 1);
  EXPECT_EQ(Count(other, 数学), 1);
  EXPECT_FALSE(Cell(ban, 0).课程 == 英语 && Cell(other, 0).课程 == 数学);
  ExpectValid();
}

// A cycle of two weeks (cell = slot × 2 + week). 一班's 英语 and 二班's 数学
// stand in the room for one class; one of the two classes holds its lesson
// there in one week copy of slot 0 only, with 语文 in the other copy, so the
// room is over its limit in that copy alone.
TEST_F(FullAutoRepeatTest, LessonsOverTheRoomLimitInOneWeekCopyPlacedAgainWithinIt) {
  struct Case {
    bool oneCopyInBan;
    int week;
  };
  for (const Case& c : {Case{true, 0}, Case{true, 1}, Case{false, 0}, Case{false, 1}}) {
    Build(2);
    M.极限参数[0] = 0;
    const QString room = AddTinyRoom(QStringLiteral("操场"), 1);
    Course(ban, yy).教室 = room;
    Course(other, 1).教室 = room;
    const qint16 split = c.oneCopyInBan ? ban : other;
    const qint16 whole = c.oneCopyInBan ? other : ban;
    const QString& splitCourse = c.oneCopyInBan ? 英语 : 数学;
    const QString& wholeCourse = c.oneCopyInBan ? 数学 : 英语;
    for (qint16 cls : {ban, other})
      for (qint16 km = 0; km < Cls(cls).科目.size(); ++km) Type0(cls, km).课时 = 0;
    const auto plan = [&](qint16 cls, const QString& course, int n) {
      Type0(cls, FindClassSubject(cls, course)).课时 = qint16(n);
    };
    plan(split, splitCourse, 1);
    plan(split, 语文, 1);
    plan(whole, wholeCourse, 2);
    PutLesson(split, qint16(c.week), splitCourse);
    PutLesson(split, qint16(1 - c.week), 语文);
    PutLesson(whole, 0, wholeCourse);
    PutLesson(whole, 1, wholeCourse);
    FullAutoRun run = MakeFullRun();
    run.SetUp();
    ASSERT_FALSE(run.CountRemaining());
    EXPECT_TRUE(run.ForcedPasses(0)) << c.oneCopyInBan << c.week;
    EXPECT_EQ(Count(split, splitCourse), 1);
    EXPECT_EQ(Count(whole, wholeCourse), 2);
    ExpectValid();
  }
}

// A cycle of two weeks (cell = slot × 2 + week). Both classes are full but
// for cell 1, the second week of slot 0, where 一班 misses one lesson; 一班's
// other lessons are locked. At cell 1 二班 holds the lesson that keeps it
// out: 张三's 语文, or 数学 in the room for one class. The only completion
// moves that lesson to another cell of its week in 二班, where it changes
// places with one of 数学 in the first case, with the 语文 of cell 3 in the
// second.
class OneCopyAcrossClassesTest : public FullAutoFixture {
 public:
  enum class Blocker { teacher, room };
  void Make(Blocker blocker) {
    Build(2);
    const bool room = blocker == Blocker::room;
    if (room) {
      const QString r = AddTinyRoom(QStringLiteral("操场"), 1);
      Course(ban, yy).教室 = r;
      Course(other, 1).教室 = r;
    }
    missing = room ? yy : yw;
    for (qint16 km : {yw, sx, yy}) Type0(ban, km).课时 = 0;
    Type0(ban, missing).课时 = 1;
    const qint16 zx = AddTinySubject(ban, QStringLiteral("自习"), QString(), 39);
    for (qint16 cell = 0; cell < 40; ++cell) {
      if (cell == 1) continue;
      PutLesson(ban, cell, Course(ban, zx).名称);
      Cell(ban, cell).锁定 = -1;
    }
    // 二班: one 语文, at cell 1 or 3, 数学 everywhere else.
    Type0(other, 0).课时 = 1;
    Type0(other, 1).课时 = 39;
    for (qint16 cell = 0; cell < 40; ++cell)
      PutLesson(other, cell, cell == (room ? 3 : 1) ? 语文 : 数学);
  }
  qint16 missing = 0;
};

TEST_F(OneCopyAcrossClassesTest, LessonOfTheOtherClassMovedWithinItsWeek) {
  for (Blocker blocker : {Blocker::teacher, Blocker::room}) {
    Make(blocker);
    const QString name = Course(ban, missing).名称;
    const QString blocking = Cell(other, 1).课程;
    const int held = Count(other, blocking);
    FullAutoRun run = MakeFullRun();
    run.SetUp();
    ASSERT_FALSE(run.CountRemaining());
    ASSERT_NE(Test(1, missing), 0);
    EXPECT_TRUE(run.ForcedPasses(0)) << name.toStdString();
    EXPECT_EQ(Cell(ban, 1).课程, name);
    EXPECT_NE(Cell(other, 1).课程, blocking);
    EXPECT_EQ(Count(other, blocking), held);
    // 二班 stays full, its 语文 in the second week.
    for (qint16 cell = 0; cell < 40; ++cell) {
      EXPECT_FALSE(Cell(other, cell).课程.isEmpty()) << cell;
      if (Cell(other, cell).课程 == 语文) {
        EXPECT_EQ(cell % 2, 1) << cell;
      }
    }
    ExpectValid();
  }
}

TEST_F(OneCopyAcrossClassesTest, NothingMovedWhereTheOtherClassCannotGiveWay) {
  for (Blocker blocker : {Blocker::teacher, Blocker::room}) {
    Make(blocker);
    Cell(other, 1).锁定 = -1;
    const QList<CellRecord> mine = Cls(ban).课表, theirs = Cls(other).课表;
    const QList<qint16> occupancy = Teacher(zhang).课表;
    FullAutoRun run = MakeFullRun();
    run.SetUp();
    ASSERT_FALSE(run.CountRemaining());
    EXPECT_FALSE(run.ForcedPasses(0));
    EXPECT_EQ(Cls(ban).课表, mine);
    EXPECT_EQ(Cls(other).课表, theirs);
    EXPECT_EQ(Teacher(zhang).课表, occupancy);
  }
}

// 一班 misses one 英语, in 操场 and allowed only at cell 0, its other cells
// locked. 操场 takes twelve classes and holds twelve at cell 0, all of them
// locked but the 体育 of the last class, which may go to cell 5 only, once
// that class's 自习 there moves to its free cell 19. A chain step lifts a
// few lessons of a full room at a time; turn by turn it comes to that one.
TEST_F(FullAutoRepeatTest, ChainComesToEveryLessonOfAFullRoomInTurn) {
  const QString 体育 = QStringLiteral("体育"), 自习 = QStringLiteral("自习");
  const QString room = AddTinyRoom(QStringLiteral("操场"), 12);
  const auto only = [&](qint16 c, qint16 km, const QList<int>& open) {
    Course(c, km).特殊 = QList<qint16>(20, 1);
    for (int s : open) Course(c, km).特殊[s] = 0;
  };
  Type0(ban, yw).课时 = 0;
  Type0(ban, sx).课时 = 0;
  Type0(ban, yy).课时 = 1;
  Course(ban, yy).教室 = room;
  only(ban, yy, {0});
  AddTinySubject(ban, 自习, QString(), 19);
  for (qint16 cell = 1; cell < 20; ++cell) {
    PutLesson(ban, cell, 自习);
    Cell(ban, cell).锁定 = -1;
  }
  Type0(other, 0).课时 = 0;
  Type0(other, 1).课时 = 0;
  QList<qint16> inRoom{other};
  for (int i = 3; i <= 13; ++i)
    inRoom << AddTinyClass(QStringLiteral("一年级"), QString::number(i) + QStringLiteral("班"));
  for (qint16 c : inRoom) {
    const qint16 pe = AddTinySubject(c, 体育, 体育 + QString::number(c), 1);
    Course(c, pe).教室 = room;
    PutLesson(c, 0, 体育);
    Cell(c, 0).锁定 = -1;
  }
  const qint16 last = inRoom.last();
  Cell(last, 0).锁定 = 0;
  only(last, FindClassSubject(last, 体育), {0, 5});
  only(last, AddTinySubject(last, 自习, QString(), 1), {5, 19});
  PutLesson(last, 5, 自习);

  FullAutoRun run = MakeFullRun();
  run.SetUp();
  ASSERT_FALSE(run.CountRemaining());
  ASSERT_EQ(Test(0, yy), 60);
  EXPECT_TRUE(run.ForcedPasses(0));
  EXPECT_EQ(Cell(ban, 0).课程, 英语);
  EXPECT_EQ(Cell(last, 5).课程, 体育);
  EXPECT_EQ(Cell(last, 19).课程, 自习);
  inRoom.removeLast();
  for (qint16 c : inRoom) EXPECT_EQ(Cell(c, 0).课程, 体育) << c;
  ExpectValid();
}

TEST_F(FullAutoRepeatTest, SchoolThatCannotBeCompletedNamesWhatBlocksIt) {
  // 张三 gives 语文 in both classes, 6 lessons each, at most 2 a day, and
  // does not teach on days 3 and 4: 6 places for 12 lessons.
  M.极限参数[0] = 2;
  Type0(other, 1).课时 = 0;  // 李四 keeps within the limit
  QStringList off(20);
  for (int p = 0; p < 4; ++p) off[p * 5 + 3] = off[p * 5 + 4] = QStringLiteral("1");
  Teacher(zhang).特殊情况 = off.join(u'|');
  for (quint32 seed : {1u, 2u}) {
    ClearAutoLessons(ban, 0), ClearAutoLessons(other, 0);
    FullAutoRun run = SeededRun(seed);
    ASSERT_TRUE(run.Run());
    ExpectValid();
    EXPECT_EQ(Count(ban, 语文) + Count(other, 语文), 6) << seed;
    EXPECT_EQ(Count(ban, 数学), 6) << seed;
    // Counted at once: no repeat searches for what cannot be placed, and
    // no attempt starts again.
    EXPECT_EQ(run.Repeats(), 1);
    EXPECT_EQ(run.Attempts(), 1);
    EXPECT_EQ(
        recorder.phases.count(QStringLiteral("不能排完：教师张三有12节正课，最多只能排6节。")), 1)
        << recorder.phases.join(u'\n').toStdString();
    EXPECT_EQ(TempLocked(), 0);
    // Each unfinished line keeps its form; the line after it names the
    // teacher and the rules that refuse the lessons.
    const QStringList lines = recorder.unfinished.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << seed;
    for (int i = 0; i < lines.size(); ++i) {
      if (lines[i].startsWith(u' ')) continue;
      EXPECT_TRUE(lines[i].contains(QStringLiteral("语文还有"))) << lines[i].toStdString();
      ASSERT_LT(i + 1, lines.size());
      EXPECT_TRUE(
          lines[i + 1].startsWith(QStringLiteral("  原因：教师张三有12节正课，最多只能排6节，")));
      EXPECT_TRUE(lines[i + 1].contains(QStringLiteral("教师张三不排课(8节)")))
          << lines[i + 1].toStdString();
      EXPECT_TRUE(lines[i + 1].contains(QStringLiteral("教师张三当天课时已满")) ||
                  lines[i + 1].contains(QStringLiteral("教师张三在别班上课")))
          << lines[i + 1].toStdString();
    }
  }
}

TEST_F(FullAutoRepeatTest, ClassWithoutAFreeSlotIsNamed) {
  Type0(ban, yw).课时 = 10;  // 22 lessons for 20 slots
  FullAutoRun run = SeededRun(3);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(Count(ban, 语文) + Count(ban, 数学) + Count(ban, 英语), 20);
  const QStringList lines = recorder.unfinished.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size() % 2, 0) << recorder.unfinished.toStdString();
  for (int i = 1; i < lines.size(); i += 2)
    EXPECT_TRUE(lines[i].startsWith(
        QStringLiteral("  原因：一年级一班有22节正课，最多只能排20节，一年级一班已排满")))
        << lines[i].toStdString();
  ExpectValid();
}

TEST_F(FullAutoRepeatTest, UnfinishedCoursesInLessonsPerCycle) {
  Build(2);
  Type0(ban, yw).课时 = 41;  // more than the 40 cells: one slot of each week short at least
  Type0(ban, sx).课时 = 0;
  Type0(ban, yy).课时 = 0;
  FullAutoRun run = SeededRun(5);
  run.SetUp();
  run.Result();
  EXPECT_TRUE(
      recorder.unfinished.startsWith(QStringLiteral("一年级一班语文还有20.5节正课没有排完\r\n")))
      << recorder.unfinished.toStdString();
  EXPECT_TRUE(recorder.phases.contains(QStringLiteral("排课结束。")));
}

TEST_F(FullAutoRepeatTest, SmallSchoolBuiltFromAFullTimetableIsCompleted) {
  // Six classes, a three-week cycle, 207 lessons for 216 cells, read off a
  // full timetable: every seed can complete it. Seeds whose last lessons
  // need long searches in a school this small.
  QTemporaryDir settings;
  SetUserSetPath(settings.filePath(QStringLiteral("userset.xml")));
  for (quint32 seed : {24u, 31u}) {
    ASSERT_EQ(OpenXML(QStringLiteral(ZU_TEST_DATA "/scheduling/planted-a.ykb")),
              XmlOpenResult::Opened);
    M.EnforceWeeklyCounts = -1;
    CheckModel();
    FullAutoRun run = SeededRun(seed);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(recorder.unfinished.toStdString(), "排课完毕！") << seed;
    ExpectValid();
  }
  SetUserSetPath(QString());
}

}  // namespace
}  // namespace zu::test
