#include <QTemporaryDir>

#include "SchedulingFixture.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/ChangeRecord.h"
#include "rules/LessonOps.h"
#include "operations/CellLocks.h"
#include "scheduling/BatchCommands.h"
#include "scheduling/BatchExecutor.h"
#include "scheduling/BatchTargets.h"
#include "scheduling/RunGuard.h"

namespace zu::test {
namespace {

// Slot of period p, day d in the tiny school (one week, five days).
constexpr qint16 At(int p, int d) { return qint16(p * 5 + d); }

class BatchTest : public SchedulingFixture {
 public:
  void Run(const QString& command) { RunBatchCommand(command, reporter); }
  void Put(qint16 c, int cell, const QString& s) { PutLesson(c, qint16(cell), s); }
};

TEST_F(BatchTest, ParseTable) {
  const struct {
    const char* command;
    bool parsed;
    int day, first, last;
  } cases[] = {
      {"教师|张三|||||锁定|", true, -1, 0, 3},
      {"教师|张三", false, 0, 0, 0},                           // no operation
      {"||||||  |", false, 0, 0, 0},                           // blank operation
      {"班级|||星期二|4:第4节|2:第2节|锁定|", true, 2, 1, 3},  // exchanged
      {"班级||||||锁定|", true, -1, 0, 3},
      {"班级|||星期八||2:第2节|锁定|", true, 0, 1, 1},  // unknown day: the first
      {"班级||||3:第3节||锁定", true, -1, 2, 2},        // only the first
      {"班级||||3:旧名|9:第9节|锁定", true, -1, 0, 3},  // stale entries
      {"班级|||星期六|||锁定|", true, 6, 0, 3},         // beyond the week
  };
  for (const auto& c : cases) {
    const auto b = ParseBatchCommand(QString::fromUtf8(c.command));
    ASSERT_EQ(b.has_value(), c.parsed) << c.command;
    if (!b) continue;
    EXPECT_EQ(b->day, c.day) << c.command;
    EXPECT_EQ(b->first, c.first) << c.command;
    EXPECT_EQ(b->last, c.last) << c.command;
  }
  EXPECT_TRUE(ParseBatchCommand(QStringLiteral("教师|张三|||||锁定"))->teacher);
  EXPECT_FALSE(ParseBatchCommand(QStringLiteral("教师 |张三|||||锁定"))->teacher);
  EXPECT_EQ(ParseBatchCommand(QStringLiteral("班级||||||锁定 |x|y"))->operation,
            QStringLiteral("锁定 "));
}

TEST_F(BatchTest, CommandListDropsBlankPieces) {
  EXPECT_EQ(CommandListOf(QStringLiteral("a,,b")), (QStringList{"a", "b"}));
  EXPECT_EQ(CommandListOf(QStringLiteral(" a , ,")), QStringList{"a"});
  EXPECT_EQ(CommandListText({}), QString());
  EXPECT_EQ(CommandListText({"a", "b"}), QStringLiteral("a,b"));
  EXPECT_EQ(BatchFields(QStringLiteral("a|b")).size(), 8);
}

TEST_F(BatchTest, MarksEveryWeekCopyAndClearsTempLocks) {
  Build(2);
  MarkSubjectSlots(ban, 1, 2, 3, QStringLiteral("锁定"), 语文);
  int marked = 0;
  for (int cell = 0; cell < Cls(ban).课表.size(); ++cell)
    marked += !Cell(ban, cell).BatchMark.BatchTarget().isEmpty();
  EXPECT_EQ(marked, 2 * 2);
  for (int w = 0; w < 2; ++w) {
    EXPECT_EQ(Cell(ban, At(2, 1) * 2 + w).BatchMark.BatchOperation(), QStringLiteral("锁定"));
    EXPECT_EQ(Cell(ban, At(3, 1) * 2 + w).BatchMark.BatchTarget(), 语文);
  }
  MarkTeacherSlots(zhang, -1, 0, 0, QStringLiteral("解锁"));
  EXPECT_EQ(Cell(other, At(0, 4) * 2 + 1).BatchMark.BatchTarget(), QStringLiteral("张三"));

  Cell(other, 5).TempLockLevel = 1;
  Run(QStringLiteral("班级|一年级|一班||||锁定|"));
  for (const ClassRecord& c : M.Classes)
    for (const CellRecord& k : c.课表) {
      EXPECT_TRUE(k.BatchMark.BatchTarget().isEmpty());
      EXPECT_EQ(k.TempLockLevel, 0);
    }
}

// The first cell that differs, with what tells them apart; "" for none.
std::string firstDifference(const QList<CellRecord>& got, const QList<CellRecord>& want) {
  if (got.size() != want.size()) return "sizes differ";
  for (qsizetype i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    const auto show = [](const CellRecord& k) {
      return QStringLiteral("%1/%2/%3 lock %4 level %5 mark %6|%7")
          .arg(k.课程, k.教师, k.预设)
          .arg(k.锁定)
          .arg(k.TempLockLevel)
          .arg(k.BatchMark.BatchTarget(), k.BatchMark.BatchOperation());
    };
    return QStringLiteral("cell %1: %2, not %3")
        .arg(i)
        .arg(show(got[i]), show(want[i]))
        .toStdString();
  }
  return {};
}

// The marks belong to the cells while a batch pass runs: an undone and
// redone change of marked cells gives every mark back, a save keeps them.
// The timetable file holds none: the school opened from it is unmarked but
// for the first cell of the first class, which keeps its own.
TEST_F(BatchTest, MarksOutliveUndoRedoAndSaveButAreNotStored) {
  Build(2);
  MarkSubjectSlots(ban, 1, 2, 3, QStringLiteral("不准排"), 语文);
  MarkTeacherSlots(zhang, -1, 0, 0, QStringLiteral("必须排"));
  ASSERT_EQ(Cell(ban, At(2, 1) * 2 + 1).BatchMark.BatchTarget(), 语文);
  ASSERT_EQ(Cell(other, 0).BatchMark.BatchOperation(), QStringLiteral("必须排"));
  const QList<ClassRecord> marked = M.Classes;
  ChangeRecord().Clear();
  {
    const UserAction action;
    ChangeRecord().SetDqPoint(0);
    qint16 waive = -1;
    PlaceLesson(ban, qint16(At(2, 1) * 2), yw, 0, 0, waive);
  }
  SetCellLockAsAction(ban, qint16(At(2, 1) * 2), 1, -1);
  const QList<ClassRecord> changed = M.Classes;
  ASSERT_NE(firstDifference(changed[ban].课表, marked[ban].课表), "");

  for (int step = 0; step < 2; ++step) ChangeRecord().MovePre(0);
  for (qsizetype c = 0; c < M.Classes.size(); ++c)
    EXPECT_EQ(firstDifference(M.Classes[c].课表, marked[c].课表), "") << "undone, class " << c;
  for (int step = 0; step < 2; ++step) ChangeRecord().MoveNext(0);
  for (qsizetype c = 0; c < M.Classes.size(); ++c)
    EXPECT_EQ(firstDifference(M.Classes[c].课表, changed[c].课表), "") << "redone, class " << c;

  QTemporaryDir dir;
  SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
  const QString path = dir.filePath(QStringLiteral("marked.ykb"));
  ASSERT_TRUE(CloseXML(path));
  for (qsizetype c = 0; c < M.Classes.size(); ++c)
    EXPECT_EQ(firstDifference(M.Classes[c].课表, changed[c].课表), "") << "saved, class " << c;
  const BatchMark first = M.Classes[0].课表[0].BatchMark;
  ASSERT_FALSE(first.IsEmpty());
  ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
  SetUserSetPath(QString());
  ASSERT_EQ(M.Classes.size(), changed.size());
  for (qsizetype c = 0; c < M.Classes.size(); ++c) {
    QList<CellRecord> want = changed[c].课表;
    for (CellRecord& k : want) k.BatchMark = {};
    if (c == 0) want[0].BatchMark = first;
    EXPECT_EQ(firstDifference(M.Classes[c].课表, want), "") << "opened, class " << c;
  }
}

TEST_F(BatchTest, ClassCommandTargets) {
  // 语文 and 数学 in periods 1 and 2: on day 0 in 一班, day 1 in 二班.
  const auto yw0 = [this](qint16 c) { return At(0, c == ban ? 0 : 1); };
  const auto sx0 = [this](qint16 c) { return At(1, c == ban ? 0 : 1); };
  const auto run = [&](const char* command) {
    for (qint16 c : {ban, other}) {
      Put(c, yw0(c), 语文);
      Put(c, sx0(c), 数学);
      SetCellLock(c, yw0(c), 0, -1);
      SetCellLock(c, sx0(c), 0, -1);
    }
    Run(QString::fromUtf8(command));
  };
  const auto locked = [this](qint16 c, int cell) { return Cell(c, cell).锁定 == -1; };
  run("班级|一年级|||||锁定|");
  EXPECT_TRUE(locked(ban, yw0(ban)) && locked(other, sx0(other)));
  run("班级||二班||||锁定|");  // no grade: every class
  EXPECT_TRUE(locked(ban, yw0(ban)) && locked(other, yw0(other)));
  run("班级|一年级|二班||||锁定|数学");
  EXPECT_FALSE(locked(ban, sx0(ban)) || locked(other, yw0(other)));
  EXPECT_TRUE(locked(other, sx0(other)));
  M.Groups[FindGroup(数学)].Template.主科 = 1;
  run("班级||||||锁定|主科");
  EXPECT_TRUE(locked(ban, sx0(ban)));
  EXPECT_FALSE(locked(ban, yw0(ban)));
  run("班级|二年级|||||锁定|");  // no such grade
  EXPECT_FALSE(locked(ban, yw0(ban)) || locked(other, yw0(other)));
  run("班级|||星期一|1:第1节||锁定|");  // day 1, period 1 only
  EXPECT_FALSE(locked(ban, yw0(ban)) || locked(other, sx0(other)));
  EXPECT_TRUE(locked(other, yw0(other)));
  EXPECT_EQ(Course(other, 0).特殊[yw0(other)], 9);
  ExpectValid();
}

TEST_F(BatchTest, SubjectPickerOrders) {
  Put(ban, At(1, 2), 语文);
  // Gather: previous period, next period, previous day, next day.
  QList<qint16> order;
  for (int i = 0; i < 5; ++i) {
    const qint16 x = ConcentrateTargetOfSubject(ban, 语文);
    order.append(x);
    if (x >= 0) Course(ban, yw).特殊[x] = 1;
  }
  EXPECT_EQ(order, (QList<qint16>{At(0, 2), At(2, 2), At(1, 1), At(1, 3), At(0, 0)}));

  for (qint16& code : Course(ban, yw).特殊) code = 0;
  // Spread: the latest slot of score 0, then earlier ones.
  order.clear();
  for (int i = 0; i < 3; ++i) {
    const qint16 x = SpreadTargetOfSubject(ban, 语文);
    order.append(x);
    Course(ban, yw).特殊[x] = 1;
  }
  EXPECT_EQ(order, (QList<qint16>{At(3, 4), At(3, 3), At(3, 1)}));
  for (qint16& code : Course(ban, yw).特殊) code = 1;
  EXPECT_EQ(SpreadTargetOfSubject(ban, 语文), -1);
  EXPECT_EQ(ConcentrateTargetOfSubject(ban, 语文), -1);
}

TEST_F(BatchTest, TeacherPickersScoreEveryClass) {
  Put(ban, At(1, 2), 语文);
  Put(other, At(0, 2), 语文);  // 张三 busy there: not a candidate
  // Between two lessons one period apart on each side: 2 + 2.
  Put(other, At(3, 2), 语文);
  EXPECT_EQ(ConcentrateTargetOfTeacher(zhang, At(1, 2)), At(2, 2));
  EXPECT_EQ(SpreadTargetOfTeacher(zhang, At(1, 2)), At(3, 4));
  EXPECT_EQ(SpreadTargetOfTeacher(-1, At(1, 2)), -1);
  // A lesson on the last day: its previous period scores 2, the slot after it none.
  Put(ban, At(2, 4), 语文);
  Course(ban, yw).特殊[At(2, 2)] = 1;
  Course(ban, yw).特殊[At(1, 1)] = 1;
  EXPECT_EQ(ConcentrateTargetOfTeacher(zhang, At(1, 2)), At(1, 4));
}

TEST_F(BatchTest, MustAndTry) {
  // 必须排 places and locks; the weekly count refuses the eighth.
  Run(QStringLiteral("班级|一年级|一班|星期一|||必须排|语文"));
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(Cell(ban, At(p, 1)).课程, 语文);
    EXPECT_EQ(Cell(ban, At(p, 1)).锁定, -1);
  }
  Type0(ban, yw).课时 = 4;
  Run(QStringLiteral("班级|一年级|一班|星期二|||必须排|语文"));
  EXPECT_EQ(Count(ban, 语文), 4);
  EXPECT_EQ(Cell(ban, At(0, 2)).锁定, 0);
  ExpectValid();

  // 尽量排 over an occupied cell brings the subject in by exchange.
  Build(1);
  Put(ban, At(0, 0), 语文);
  Put(ban, At(0, 1), 数学);
  Run(QStringLiteral("班级|一年级|一班|星期一|1:第1节||尽量排|语文"));
  EXPECT_EQ(Cell(ban, At(0, 1)).课程, 语文);
  EXPECT_EQ(Cell(ban, At(0, 0)).课程, 数学);
  EXPECT_EQ(Cell(ban, At(0, 1)).锁定, 0);
  // The teacher branch places in empty cells only.
  Run(QStringLiteral("教师|李四||星期二|1:第1节||尽量排|"));
  EXPECT_EQ(Cell(ban, At(0, 2)).课程, 数学);
  ExpectValid();
}

TEST_F(BatchTest, LockedClassTakesNothingFromATestingCommand) {
  Cls(ban).锁定 = -1;
  Put(ban, At(0, 1), 数学);
  const QList<CellRecord> before = Cls(ban).课表;
  for (const char* command : {"班级|一年级|一班|星期一|1:第1节||尽量排|语文",
                              "班级|一年级|一班|星期二|||尽量排|语文", "教师|王五|||||尽量排|"}) {
    Run(QString::fromUtf8(command));
    for (int cell = 0; cell < 20; ++cell)
      EXPECT_EQ(Cell(ban, cell).课程, before[cell].课程) << command << " " << cell;
  }
  Run(QStringLiteral("班级|一年级|二班|星期二|||尽量排|语文"));
  EXPECT_EQ(Count(other, 语文), 4);  // an unlocked class still takes it
}

// 必须排 places without the placement test, yet a locked class refuses it as
// it refuses 尽量排, and the result lines say so once per class and pass.
TEST_F(BatchTest, LockedClassTakesNoMustLesson) {
  class LoggingReporter : public NullRunReporter {
   public:
    void Log(const QString& line) override { lines << line; }
    QStringList lines;
  } log;
  Cls(ban).锁定 = -1;
  Put(ban, At(0, 1), 数学);
  const QList<CellRecord> before = Cls(ban).课表;
  const QList<qint16> codes = Course(ban, yw).特殊;
  for (const char* command :
       {"班级|一年级|一班|星期一|||必须排|语文", "教师|张三||星期一|||必须排|"}) {
    log.lines.clear();
    RunBatchCommand(QString::fromUtf8(command), log);
    for (int cell = 0; cell < 20; ++cell) {
      EXPECT_EQ(Cell(ban, cell).课程, before[cell].课程) << command << " " << cell;
      EXPECT_EQ(Cell(ban, cell).锁定, before[cell].锁定) << command << " " << cell;
    }
    EXPECT_EQ(Course(ban, yw).特殊, codes) << command;
    EXPECT_EQ(log.lines.size(), 1) << command;
    EXPECT_TRUE(log.lines.value(0).startsWith(QStringLiteral("一年级一班的课表已经被锁定")))
        << command;
  }
  // The unlocked class takes the teacher's lessons.
  EXPECT_EQ(Count(other, 语文), 4);
  EXPECT_EQ(Cell(other, At(0, 1)).锁定, -1);
}

TEST_F(BatchTest, KeepAwayAndForbid) {
  Put(ban, At(0, 0), 语文);
  Put(ban, At(1, 0), 语文);  // would come back into the marked cell
  Run(QStringLiteral("班级|一年级|一班|星期日|1:第1节||尽量不排|语文"));
  EXPECT_NE(Cell(ban, At(0, 0)).课程, 语文);
  EXPECT_EQ(Count(ban, 语文), 2);
  ExpectValid();

  Put(ban, At(2, 0), 数学);
  Put(other, At(2, 0), 语文);
  SetCellLock(ban, At(2, 0), 1, -1);
  Run(QStringLiteral("教师|李四|||||不准排|"));
  EXPECT_EQ(Count(ban, 数学), 0);
  EXPECT_EQ(Course(ban, sx).特殊[At(2, 0)], 0);
  Cls(other).锁定 = -1;  // the guarded clear keeps it, unlocked
  SetCellLock(other, At(2, 0), 1, -1);
  Run(QStringLiteral("教师|张三||星期日|3:第3节||不准排|"));
  EXPECT_EQ(Cell(other, At(2, 0)).课程, 语文);
  EXPECT_EQ(Cell(other, At(2, 0)).锁定, 0);
  ExpectValid();
}

TEST_F(BatchTest, GatherSpreadLockUnlock) {
  Put(ban, At(0, 0), 数学);
  Put(ban, At(3, 4), 数学);
  Run(QStringLiteral("教师|李四||星期四|4:第4节||集中排|"));
  EXPECT_EQ(Cell(ban, At(1, 0)).课程, 数学);
  EXPECT_TRUE(Cell(ban, At(3, 4)).课程.isEmpty());
  Run(QStringLiteral("班级|一年级|一班|星期日|2:第2节||分散排|"));
  EXPECT_EQ(Cell(ban, At(3, 4)).课程, 数学);
  Run(QStringLiteral("教师|李四|||||锁定|"));
  EXPECT_EQ(Cell(ban, At(0, 0)).锁定, -1);
  EXPECT_EQ(Cell(ban, At(1, 0)).锁定, 0);  // empty now
  EXPECT_EQ(Cell(ban, At(3, 4)).锁定, -1);
  Run(QStringLiteral("班级||||||解锁|数学"));
  EXPECT_EQ(Cell(ban, At(0, 0)).锁定, 0);
  EXPECT_EQ(Course(ban, sx).特殊[At(3, 4)], 0);
  Run(QStringLiteral("班级||||||打乱|"));  // no such operation
  EXPECT_EQ(Count(ban, 数学), 2);
  ExpectValid();
}

// Stops before passes, dispatches while the run holds the guard.
class WatchingReporter : public NullRunReporter {
 public:
  void ShowProgress(bool visible) override { shown += visible; }
  void Pump() override {
    guarded = guarded && SchedulingRunInProgress();
    ++pumps;
  }
  bool StopRequested() override { return stop; }
  bool stop = false, guarded = true;
  int shown = 0, pumps = 0;
};

TEST_F(BatchTest, StopAndGuard) {
  Put(ban, At(0, 0), 语文);
  WatchingReporter watch;
  watch.stop = true;
  ExecuteMarkedSlots(0, watch);
  RunBatchCommands({QStringLiteral("班级||||||锁定|")}, watch);
  EXPECT_EQ(Cell(ban, At(0, 0)).锁定, 0);
  EXPECT_EQ(watch.shown, 0);
  EXPECT_EQ(watch.pumps, 0);

  watch.stop = false;
  ui.calls.clear();
  QList<qsizetype> ran;
  EXPECT_TRUE(RunBatchCommands({QStringLiteral("  "), QStringLiteral("班级||||||锁定|")}, watch,
                               [&](qsizetype i) { ran.append(i); }));
  EXPECT_EQ(ran, QList<qsizetype>{1});
  EXPECT_EQ(Cell(ban, At(0, 0)).锁定, -1);
  EXPECT_TRUE(watch.guarded);
  EXPECT_EQ(watch.pumps, 3 * 2 * 20);  // three groups, two classes, twenty slots
  EXPECT_EQ(ui.CallsOf(QStringLiteral("reWriteKB")).size(), 1);
  EXPECT_FALSE(SchedulingRunInProgress());
  {
    const SchedulingRunGuard other;
    EXPECT_FALSE(RunBatchCommands({QStringLiteral("班级||||||解锁|")}, watch));
  }
  EXPECT_EQ(Cell(ban, At(0, 0)).锁定, -1);
}

}  // namespace
}  // namespace zu::test
