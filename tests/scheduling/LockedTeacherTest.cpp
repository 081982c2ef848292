// A locked teacher against every run and batch command: nothing is placed
// for him, and none of his lessons is moved or cleared.

#include <functional>

#include "FullAutoFixture.h"
#include "rules/RunRandom.h"
#include "rules/ScheduleClass.h"
#include "scheduling/BatchCommands.h"

namespace zu::test {
namespace {

class LoggingReporter : public NullRunReporter {
 public:
  void Log(const QString& line) override { lines << line; }
  QStringList lines;
};

class LockedTeacherTest : public FullAutoFixture {
 public:
  // 李四 locked with lessons in both classes, a must-lesson of his on the
  // empty slot 3 of 一班 and a preferred slot the optimisation could move
  // one of them to.
  void Arrange() {
    Build(1);
    PutLesson(ban, 6, 数学);
    PutLesson(ban, 11, 数学);
    PutLesson(other, 7, 数学);
    Course(ban, sx).特殊[3] = 9;
    Course(ban, sx).特殊[8] = 8;
    Teacher(li).锁定 = -1;
  }
  LoggingReporter log;
};

TEST_F(LockedTeacherTest, NoRunOrCommandPlacesMovesOrClearsHisLessons) {
  struct Case {
    const char* what;
    std::function<void()> run;
    // The result line of a batch command, "" for none.
    const char* line;
  };
  const auto batch = [this](const char* command) {
    return [this, command] { RunBatchCommand(QString::fromUtf8(command), log); };
  };
  const Case cases[] = {
      {"full-automatic run", [this] { ASSERT_TRUE(SeededRun(3).Run()); }, ""},
      {"full-automatic run clearing earlier lessons",
       [this] {
         M.SchedulingOptions[0] = 1;
         ASSERT_TRUE(SeededRun(5).Run());
       },
       ""},
      {"one-class run",
       [this] {
         RunRandom random(7);
         ScheduleClass(ban, &random);
       },
       ""},
      {"automatic run", [this] { ASSERT_TRUE(MakeRun().Run()); }, ""},
      {"subject 必须排", batch("班级|一年级|一班|星期一|||必须排|数学"),
       "李四的课表已经被锁定，数学没有必须排。"},
      {"teacher 必须排", batch("教师|李四||星期一|||必须排|"),
       "李四的课表已经被锁定，李四没有必须排。"},
      {"subject 尽量排", batch("班级|一年级||星期一|||尽量排|数学"), ""},
      {"teacher 分散排", batch("教师|李四|||||分散排|"), ""},
      {"subject 集中排", batch("班级|一年级|一班||||集中排|数学"), ""},
  };
  for (const Case& c : cases) {
    Arrange();
    log.lines.clear();
    const QList<qint16> occupancy = Teacher(li).课表;
    c.run();
    EXPECT_EQ(Teacher(li).课表, occupancy) << c.what;
    for (const auto& [cls, cell] : {std::pair{ban, 6}, {ban, 11}, {other, 7}}) {
      EXPECT_EQ(Cell(cls, cell).课程, 数学) << c.what << " " << cell;
      EXPECT_EQ(Cell(cls, cell).锁定, 0) << c.what << " " << cell;
    }
    EXPECT_EQ(Count(ban, 数学), 2) << c.what;
    EXPECT_EQ(Count(other, 数学), 1) << c.what;
    EXPECT_EQ(Cell(ban, 3).锁定, 0) << c.what;
    const QStringList lines = *c.line ? QStringList{QString::fromUtf8(c.line)} : QStringList{};
    EXPECT_EQ(log.lines, lines) << c.what;
  }
}

// The teacher's lock keeps his lessons out; the runs go on with the others.
TEST_F(LockedTeacherTest, OtherTeachersAreStillScheduled) {
  Arrange();
  ASSERT_TRUE(SeededRun(3).Run());
  EXPECT_EQ(Count(ban, 语文), 6);
  EXPECT_EQ(Count(ban, 英语), 6);
  EXPECT_EQ(Count(other, 语文), 6);
  EXPECT_TRUE(recorder.unfinished.contains(QStringLiteral("一年级一班数学还有4节正课没有排完")))
      << recorder.unfinished.toStdString();

  // 语文 takes the free cells of the day; his lessons there stay.
  Arrange();
  RunBatchCommand(QStringLiteral("班级|一年级|一班|星期一|||必须排|语文"), log);
  EXPECT_EQ(Cell(ban, 1).课程, 语文);
  EXPECT_EQ(Cell(ban, 16).课程, 语文);
  EXPECT_EQ(Cell(ban, 6).课程, 数学);
  EXPECT_EQ(Cell(ban, 11).课程, 数学);
  EXPECT_TRUE(log.lines.isEmpty());
}

}  // namespace
}  // namespace zu::test
