// Placing and clearing lessons: occupancy, doubles, presets, locks, codes and
// the change record kept in step.

#include "RulesFixture.h"
#include "model/ChangeRecord.h"
#include "operations/CellLocks.h"
#include "operations/ClassSubjects.h"
#include "operations/RoomsGroups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"

namespace zu::test {
namespace {

class LessonOpsTest : public RulesFixture {
 public:
  // The change record as "cell:new<old" lines, oldest first.
  static QStringList Entries() {
    QStringList out;
    const SkRecClass& r = ChangeRecord();
    for (qint32 i = 1; i <= r.Count(); ++i) {
      const ChangeEntry& e = r.Entry(i);
      out << QStringLiteral("%1/%2:%3<%4").arg(e.Ban).arg(e.njs).arg(e.KmC, e.oldKmC);
    }
    return out;
  }
  QList<qint16> Marks(qint16 c, std::initializer_list<int> cells) {
    QList<qint16> out;
    for (int i : cells) out << Cell(c, i).连堂;
    return out;
  }
};

TEST_F(LessonOpsTest, PlacingWritesCellOccupancyRecordAndRedraws) {
  Course(ban, yw).教室 = QStringLiteral("101");
  EXPECT_EQ(Place(ban, 0, yw), -1);
  const CellRecord& k = Cell(ban, 0);
  EXPECT_EQ(k.课程, QStringLiteral("语文"));
  EXPECT_EQ(k.教师, QStringLiteral("张三"));
  EXPECT_EQ(k.教室, QStringLiteral("101"));
  EXPECT_EQ(Teacher(zhang).课表[0], ban);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("0/0:语文<")});
  EXPECT_EQ(ui.CallsOf(QStringLiteral("RefreshTimetableViews")).size(), 1);
  EXPECT_EQ(ClearLesson(ban, 0, -1, 0, -1), -1);
  EXPECT_EQ(Teacher(zhang).课表[0], -1);
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());
}

TEST_F(LessonOpsTest, RefusalsChangeAndRecordNothing) {
  Cls(ban).默认预设课表 = -1;
  Cell(ban, 1).预设 = QString();
  EXPECT_EQ(Place(ban, 1, yw), 0);
  // Indexes outside the school.
  EXPECT_EQ(Place(-1, 0, yw), 0);
  EXPECT_EQ(Place(7, 0, yw), 0);
  EXPECT_EQ(Place(ban, -3, yw), 0);
  EXPECT_EQ(Place(ban, 20, yw), 0);
  EXPECT_EQ(Place(ban, 0, 9), 0);
  EXPECT_EQ(Place(ban, 20, -1, -1), 0);
  EXPECT_EQ(ClearLesson(7, 0, -1, 0, -1), -1);
  EXPECT_EQ(ClearLesson(ban, 99, -1, 0, -1), 0);
  EXPECT_TRUE(Entries().isEmpty());
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());
}

TEST_F(LessonOpsTest, SameCourseLocksOrIsPlacedAgain) {
  Place(ban, 0, yw);
  ChangeRecord().Clear();
  EXPECT_EQ(Place(ban, 0, yw, -1), 0);
  EXPECT_EQ(Cell(ban, 0).锁定, -1);
  EXPECT_TRUE(Entries().isEmpty());
  Cell(ban, 0).锁定 = 0;
  EXPECT_EQ(Place(ban, 0, yw), -1);
  EXPECT_EQ(Entries(), (QStringList{"0/0:<语文", "0/0:语文<语文"}));
  // The cell itself counts towards a full week.
  Course(ban, yw).TypeSettings[0].课时 = 1;
  EXPECT_EQ(Place(ban, 0, yw), 0);
}

TEST_F(LessonOpsTest, WeeklyCountRefusesUnlessWaivedOrOff) {
  Course(ban, yw).TypeSettings[0].课时 = 3;
  for (int cell : {0, 1, 2}) EXPECT_EQ(Place(ban, cell, yw), -1);
  EXPECT_EQ(Place(ban, 3, yw), 0);
  qint16 waive = -1;
  EXPECT_EQ(PlaceLesson(ban, 3, yw, 0, 0, waive), -1);
  M.EnforceWeeklyCounts = 0;
  EXPECT_EQ(Place(ban, 4, yw), -1);
  // The count resizes the settings to one entry per lesson type.
  M.EnforceWeeklyCounts = -1;
  M.所有课性质 << QStringLiteral("早自习") << QStringLiteral("晚自习");
  M.课性质[10] = 2;
  EXPECT_EQ(Place(ban, 10, yw), 0);
  EXPECT_EQ(Course(ban, yw).TypeSettings.size(), 3);
}

TEST_F(LessonOpsTest, TeachersOtherLessonIsClearedFirst) {
  Place(other, 0, 0);  // 张三's 语文 in 二班
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  EXPECT_EQ(Place(ban, 0, yw), -1);
  EXPECT_TRUE(Cell(other, 0).课程.isEmpty());
  EXPECT_EQ(Teacher(zhang).课表[0], ban);
  EXPECT_EQ(Entries(), (QStringList{"1/0:<语文", "0/0:语文<"}));
  // Undo puts the removed lesson back, then the cell's former state.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(Cell(other, 0).课程, QStringLiteral("语文"));
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());
  EXPECT_EQ(Teacher(zhang).课表[0], other);
}

TEST_F(LessonOpsTest, RefusedClearOnTheWayLeavesNoEntryAndNoChange) {
  Place(other, 0, 0);
  Cell(other, 0).锁定 = -1;
  ChangeRecord().Clear();
  EXPECT_EQ(Place(ban, 0, yw), 0);
  EXPECT_TRUE(Entries().isEmpty());
  EXPECT_EQ(Cell(other, 0).课程, QStringLiteral("语文"));
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());

  // The own cell's lesson may not go either: the other class keeps its lesson.
  Cell(other, 0).锁定 = 0;
  Place(ban, 0, sx);
  Cell(ban, 0).锁定 = -1;
  ChangeRecord().Clear();
  EXPECT_EQ(Place(ban, 0, yw), 0);
  EXPECT_TRUE(Entries().isEmpty());
  EXPECT_EQ(Cell(other, 0).课程, QStringLiteral("语文"));
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("数学"));

  // A combined lesson of the teacher refuses before anything changes.
  Teacher(zhang).课表[5] = 0;
  Teacher(zhang).大课[5] = 1;
  EXPECT_EQ(Place(ban, 5, yw), 0);
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(LessonOpsTest, NeighboursPairIntoDoubles) {
  Afternoons();  // periods 0-1 morning, 2-3 afternoon
  // Day 0: cells 0, 5 (morning), 10, 15 (afternoon).
  Place(ban, 0, yw);
  Place(ban, 5, yw);
  Place(ban, 10, yw);
  EXPECT_EQ(Marks(ban, {0, 5, 10}), (QList<qint16>{1, 2, 0}));
  // Placed 0, 10, 5 in one section of three periods: 5 pairs with 0.
  Build(1);
  Place(ban, 1, yw);
  Place(ban, 11, yw);
  Place(ban, 6, yw);
  EXPECT_EQ(Marks(ban, {1, 6, 11}), (QList<qint16>{1, 2, 0}));
  // Clearing either half frees the other.
  ClearLesson(ban, 6, -1, 0, -1);
  EXPECT_EQ(Marks(ban, {1, 6}), (QList<qint16>{0, 0}));
  Place(ban, 6, yw);
  EXPECT_EQ(Marks(ban, {1, 6, 11}), (QList<qint16>{1, 2, 0}));
  ClearLesson(ban, 1, -1, 0, -1);
  EXPECT_EQ(Marks(ban, {6, 11}), (QList<qint16>{0, 0}));
}

// A combined lesson of the same subject above or below is no other half.
TEST_F(LessonOpsTest, NoDoubleWithACombinedLesson) {
  for (const int combined : {0, 10}) {
    SCOPED_TRACE(combined);
    Build(1);
    CellRecord& k = Cell(ban, combined);
    k.特殊 = 1;
    k.课程 = QStringLiteral("语文");
    k.锁定 = -1;
    Place(ban, 5, yw);
    EXPECT_EQ(Marks(ban, {0, 5, 10}), (QList<qint16>{0, 0, 0}));
  }
}

TEST_F(LessonOpsTest, DoublesStayWithinOneSection) {
  struct Case {
    const char* what;
    void (*shape)();
    bool paired;
  };
  const Case cases[] = {
      {"one section", [] {}, true},
      {"across lunch, equal section flags", [] { M.Periods[1].类型 = 1; }, false},
      {"a section break in the morning", [] { M.Periods[1].连堂 = -1; }, false},
      {"early study before a lesson", [] { M.课性质[0] = 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(1);
    M.EnforceWeeklyCounts = 0;
    M.所有课性质 << QStringLiteral("早读");
    for (int p = 0; p < M.Periods.size(); ++p) M.Periods[p].连堂 = 0;
    c.shape();
    Place(ban, 0, yw);  // period 0 of day 0
    Place(ban, 5, yw);  // period 1 of day 0
    EXPECT_EQ(Marks(ban, {0, 5}), c.paired ? (QList<qint16>{1, 2}) : (QList<qint16>{0, 0}));
  }
}

TEST_F(LessonOpsTest, ClearingFormsSetPresetAndLock) {
  Place(ban, 0, yw);
  Cell(ban, 0).锁定 = -1;
  ChangeRecord().Clear();
  EXPECT_EQ(Place(ban, 0, -2, -1), -1);
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("语文"));  // the locked lesson stays
  EXPECT_EQ(Cell(ban, 0).锁定, 0);
  EXPECT_TRUE(Cell(ban, 0).预设.isEmpty());
  EXPECT_EQ(Place(ban, 0, -1, -1), -1);
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());
  EXPECT_EQ(Cell(ban, 0).预设, QStringLiteral("自动"));
  ChangeRecord().Clear();
  EXPECT_EQ(Place(ban, 1, -1), 0);  // an empty cell: one entry, no change
  EXPECT_EQ(Entries(), QStringList{"0/1:<"});
}

TEST_F(LessonOpsTest, GuardedClearRefusals) {
  Place(ban, 0, yw);
  auto refused = [&] {
    const bool r = ClearLesson(ban, 0, -1, 0, -1) == 0 && Cell(ban, 0).课程 == u"语文";
    return r;
  };
  Cell(ban, 0).特殊 = 1;
  EXPECT_TRUE(refused());
  Cell(ban, 0).特殊 = 0;
  Cell(ban, 0).锁定 = -1;
  EXPECT_TRUE(refused());
  Cell(ban, 0).锁定 = 0;
  Cls(ban).锁定 = -1;
  EXPECT_TRUE(refused());
  Cls(ban).锁定 = 0;
  Teacher(zhang).锁定 = -1;
  EXPECT_TRUE(refused());
  EXPECT_EQ(ClearLesson(ban, 0, -1, 0, 0), -1);  // unguarded
  EXPECT_EQ(ClearLesson(-1, 0, -1, 0, -1), -1);
}

TEST_F(LessonOpsTest, ClearingResetsCode9OfAllWeekCopies) {
  Build(2);
  Course(ban, yw).特殊[3] = 9;  // slot 3: cells 6 and 7
  Place(ban, 6, yw);
  Place(ban, 7, yw);
  ClearLesson(ban, 7, -1, 0, -1);
  EXPECT_EQ(Course(ban, yw).特殊[3], 0);
}

TEST_F(LessonOpsTest, AllWeeksForms) {
  Build(2);
  EXPECT_EQ(PlaceLessonAllWeeks(ban, 2, yw, 0, 0), -1);
  EXPECT_EQ(Cell(ban, 3).课程, QStringLiteral("语文"));
  Cell(ban, 3).锁定 = -1;
  Course(ban, yw).特殊[1] = 9;
  qint16 unused = -1;
  EXPECT_EQ(ClearLessonAllWeeks(ban, 2, unused), 0);
  EXPECT_TRUE(Cell(ban, 2).课程.isEmpty());
  EXPECT_EQ(Cell(ban, 3).课程, QStringLiteral("语文"));
  EXPECT_EQ(Cell(ban, 3).锁定, 0);
  EXPECT_EQ(Course(ban, yw).特殊[1], 0);
}

// The clear of a run: what the guard refuses keeps its lock and codes.
TEST_F(LessonOpsTest, ClearMovableLeavesRefusedCopiesAsTheyAre) {
  Build(2);
  PlaceLessonAllWeeks(ban, 2, yw, 0, 0);
  Cell(ban, 3).锁定 = -1;
  Course(ban, yw).特殊[1] = 8;
  EXPECT_FALSE(ClearRefused(ban, 2));
  EXPECT_TRUE(ClearRefused(ban, 3));
  ClearMovableAllWeeks(ban, 2);
  EXPECT_TRUE(Cell(ban, 2).课程.isEmpty());
  EXPECT_EQ(Cell(ban, 3).课程, QStringLiteral("语文"));
  EXPECT_EQ(Cell(ban, 3).锁定, -1);
  EXPECT_EQ(Course(ban, yw).特殊[1], 8);
  // A locked teacher: nothing changes at all.
  PlaceLessonAllWeeks(ban, 4, sx, 0, 0);
  Course(ban, sx).特殊[2] = 2;
  Teacher(li).锁定 = -1;
  EXPECT_TRUE(ClearRefused(ban, 4));
  ClearMovableAllWeeks(ban, 4);
  EXPECT_EQ(Cell(ban, 4).课程, QStringLiteral("数学"));
  EXPECT_EQ(Cell(ban, 5).课程, QStringLiteral("数学"));
  EXPECT_EQ(Course(ban, sx).特殊[2], 2);
}

TEST_F(LessonOpsTest, ClearAutoLessonsKeepsFixedCombinedAndLocked) {
  Cls(ban).默认预设课表 = -1;
  Cell(ban, 0).预设 = QStringLiteral("语文");
  Place(ban, 0, yw);
  Cell(ban, 0).预设 = QStringLiteral("语文");
  Place(ban, 5, yw);  // pairs with 0
  Place(ban, 1, sx);
  Cell(ban, 1).锁定 = -1;
  Place(ban, 2, yy);
  Cell(ban, 2).特殊 = 1;
  Place(ban, 3, sx);
  ChangeRecord().Clear();
  ClearAutoLessons(ban, 0);
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("语文"));
  // Its partner is gone: a single lesson now, not a double still to count.
  EXPECT_EQ(Cell(ban, 0).连堂, 0);
  Course(ban, yw).TypeSettings[0].连堂 = 2;
  EXPECT_EQ(RemainingDoubles(ban, yw, 0), 2);
  EXPECT_TRUE(Cell(ban, 5).课程.isEmpty());
  EXPECT_EQ(Cell(ban, 1).课程, QStringLiteral("数学"));
  EXPECT_EQ(Cell(ban, 2).课程, QStringLiteral("英语"));
  EXPECT_TRUE(Cell(ban, 3).课程.isEmpty());
  EXPECT_EQ(Teacher(li).课表[3], -1);
  EXPECT_EQ(Teacher(zhang).课表[5], -1);
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

// The edit menu's and the tree's clear share it with the full-automatic run.
TEST_F(LessonOpsTest, ClearAutoLessonsKeepsLockedTeachersAndClasses) {
  Place(ban, 0, sx);
  Place(ban, 1, yw);
  Place(other, 2, yw);
  Teacher(li).锁定 = -1;
  Cls(other).锁定 = -1;
  for (qint16 c : {ban, other}) ClearAutoLessons(c, 0);
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("数学"));
  EXPECT_EQ(Teacher(li).课表[0], ban);
  EXPECT_TRUE(Cell(ban, 1).课程.isEmpty());
  EXPECT_EQ(Cell(other, 2).课程, QStringLiteral("语文"));
  EXPECT_EQ(Teacher(zhang).课表[2], other);
}

// Transactions keep a class when a change first touches it; nested ones
// each put back what they began with, a committed inner one hands its
// changes to the outer one.
TEST_F(LessonOpsTest, TransactionsPutBackEachClassAsItBegan) {
  Place(ban, 0, yw);
  const QList<CellRecord> ban0 = Cls(ban).课表, other0 = Cls(other).课表;
  const QList<qint16> zhang0 = Teacher(zhang).课表;
  {
    rules::LessonTransaction outer;
    Place(ban, 1, sx);
    {
      rules::LessonTransaction inner;
      Place(other, 0, 0);  // clears 张三's 语文 in 一班 on the way
      Place(ban, 2, yy);
      inner.Commit();
    }
    const QList<CellRecord> kept = Cls(ban).课表;
    {
      rules::LessonTransaction dropped;
      ClearLesson(ban, 1, -1, 0, -1);
      Place(other, 5, 0);
    }
    EXPECT_EQ(Cls(ban).课表, kept);
    EXPECT_EQ(Cell(other, 0).课程, QStringLiteral("语文"));
    EXPECT_TRUE(Cell(other, 5).课程.isEmpty());
    EXPECT_EQ(Teacher(zhang).课表[0], other);
  }
  EXPECT_EQ(Cls(ban).课表, ban0);
  EXPECT_EQ(Cls(other).课表, other0);
  EXPECT_EQ(Teacher(zhang).课表, zhang0);
  {
    rules::LessonTransaction kept;
    Place(ban, 3, sx);
    kept.Commit();
  }
  EXPECT_EQ(Cell(ban, 3).课程, QStringLiteral("数学"));
}

TEST_F(LessonOpsTest, UndoAndRedoReplayThroughPlaceLesson) {
  ChangeRecord().SetDqPoint(0);
  Place(ban, 0, yw);
  ChangeRecord().SetDqPoint(0);
  Place(ban, 0, sx);
  ChangeRecord().MovePre(0);
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("语文"));
  EXPECT_EQ(Teacher(li).课表[0], -1);
  EXPECT_EQ(Teacher(zhang).课表[0], ban);
  // Redo of a placement over a lesson leaves the new lesson standing.
  ChangeRecord().MoveNext(0);
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("数学"));
  EXPECT_EQ(Teacher(li).课表[0], ban);
  EXPECT_EQ(Teacher(zhang).课表[0], -1);
}

// Undo takes back the lesson it placed and keeps what was edited since
// outside the record (hours and room as the subject dialog writes them, the
// class's name); a lock command made since is an undo step of its own.
TEST_F(LessonOpsTest, UndoKeepsEditsMadeSinceOutsideTheRecord) {
  AddTinyRoom(QStringLiteral("101"), 0);
  Place(ban, 3, sx, 0, -1);
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  Place(ban, 0, yw);
  Course(ban, sx).TypeSettings[0].课时 = 3;
  Course(ban, sx).教室 = QStringLiteral("101");
  Cls(ban).班名 = QStringLiteral("九班");
  SetCellLockAsAction(ban, 3, 1, -1);
  EXPECT_EQ(Course(ban, sx).特殊[3], 9);
  ChangeRecord().MovePre(0);
  EXPECT_EQ(Cell(ban, 3).锁定, 0);
  EXPECT_EQ(Course(ban, sx).特殊[3], 0);
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("语文"));
  for (int i = 0; i < 2; ++i) {
    ChangeRecord().MovePre(0);
    EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());
    EXPECT_EQ(Teacher(zhang).课表[0], -1);
    ChangeRecord().MoveNext(0);
    EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("语文"));
    EXPECT_EQ(Teacher(zhang).课表[0], ban);
    EXPECT_EQ(Course(ban, sx).TypeSettings[0].课时, 3);
    EXPECT_EQ(Course(ban, sx).教室, QStringLiteral("101"));
    EXPECT_EQ(Cls(ban).班名, QStringLiteral("九班"));
  }
  ChangeRecord().MoveNext(0);
  EXPECT_EQ(Cell(ban, 3).锁定, -1);
  EXPECT_EQ(Course(ban, sx).特殊[3], 9);
}

// A write outside any command that changes lessons, locks or codes without
// recording them empties the log, whose images of earlier actions would no
// longer fit; one that changes only hours keeps it, and so does a lock
// command, which is an undo step of its own.
TEST_F(LessonOpsTest, AChangeLeftOutOfTheLogEmptiesIt) {
  Place(ban, 3, sx, 0, -1);
  ChangeRecord().Clear();
  Place(ban, 0, yw);
  ASSERT_EQ(ChangeRecord().Count(), 1);
  Course(ban, sx).TypeSettings[0].课时 = 3;
  SetCellLockAsAction(ban, 3, 1, -1);
  EXPECT_EQ(Cell(ban, 3).锁定, -1);
  EXPECT_EQ(ChangeRecord().Count(), 2);
  Place(ban, 2, 99, 0, -1);  // no such course: nothing changes
  EXPECT_EQ(ChangeRecord().Count(), 2);
  ASSERT_EQ(Place(ban, 1, yy, 0, -1), -1);
  EXPECT_EQ(ChangeRecord().Count(), 0);
  EXPECT_EQ(Cell(ban, 1).课程, QStringLiteral("英语"));

  Place(ban, 0, sx);
  ASSERT_GT(ChangeRecord().Count(), 0);
  SetCellLock(ban, 3, 0, -1);
  EXPECT_EQ(Cell(ban, 3).锁定, 0);
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

// A teacher and a subject renamed since keep their new names through undo
// and redo, and the bookings follow the lesson.
TEST_F(LessonOpsTest, UndoAndRedoFollowRenamesMadeSince) {
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  Place(ban, 0, yw);
  ASSERT_GE(RenameTeacher(QStringLiteral("张三"), QStringLiteral("张老师")), 0);
  QString from = QStringLiteral("语文"), to = QStringLiteral("语文课");
  ASSERT_GE(RenameGroup(from, to), 0);
  ChangeRecord().MovePre(0);
  EXPECT_TRUE(Cell(ban, 0).课程.isEmpty());
  EXPECT_EQ(Teacher(zhang).课表[0], -1);
  ChangeRecord().MoveNext(0);
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("语文课"));
  EXPECT_EQ(Cell(ban, 0).教师, QStringLiteral("张老师"));
  EXPECT_EQ(Teacher(zhang).课表[0], ban);
  EXPECT_EQ(Course(ban, yw).名称, QStringLiteral("语文课"));
}

// Undo and redo of an empty course leave empty cells empty, unmarked, even
// where the class has an unnamed placeholder subject: after 清空 of an empty
// cell, and after the deletion of a class's only subject.
TEST_F(LessonOpsTest, UndoAndRedoOfNoLessonMarkNothing) {
  const qint16 fresh = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班"));
  ChangeRecord().Clear();
  ChangeRecord().SetDqPoint(0);
  ClearLesson(fresh, 0, -1, 0, -1);
  Place(fresh, 0, -1);
  ChangeRecord().SetDqPoint(0);
  Place(fresh, 5, -1);
  for (int i = 0; i < 2; ++i) {
    ChangeRecord().MovePre(0);
    ChangeRecord().MoveNext(0);
  }
  ChangeRecord().MoveNext(0);
  for (const CellRecord& k : Cls(fresh).课表) {
    EXPECT_EQ(k.课程, QString());
    EXPECT_EQ(k.连堂, 0);
  }

  Build(1);
  const qint16 single = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("四班"));
  const qint16 km = AddTinySubject(single, QStringLiteral("语文"), QStringLiteral("张三"), 6);
  Place(single, 0, km);
  Place(single, 5, km);
  ChangeRecord().Clear();
  DeleteClassSubject(single, QStringLiteral("语文"));
  ChangeRecord().MovePre(0);
  ChangeRecord().MoveNext(0);
  ChangeRecord().MovePre(0);
  ChangeRecord().MoveNext(0);
  for (int cell : {0, 5}) {
    EXPECT_EQ(Cell(single, cell).课程, QString());
    EXPECT_EQ(Cell(single, cell).连堂, 0);
  }
}

}  // namespace
}  // namespace zu::test
