/*
 * Checks the automatic scheduling modes, from the texts that tell which courses of a teacher take
 * turns up to complete runs. BuildTeacherGroups makes one text per teacher from the ticked
 * subjects, and ReadTeacherGroups turns such a text back into groups. Tests of a single mode make
 * an AutoRun, call its method directly and look at chosen cells, where with one week cell = period
 * × 5 + day. The last tests go through RunAutoScheduling and check the rules and the reported
 * progress. All of them work on the global school M, so a second run needs a new Build when it has
 * to start empty.
 */
#include "SchedulingFixture.h"

namespace zu::test {
namespace {

using TeacherGroupsTest = SchedulingFixture;

// A member is written as class,subject index and closed by a semicolon, and a bar separates the
// groups. Only the very last semicolon is dropped, which is why one stands before the bar but none
// at the end.
TEST_F(TeacherGroupsTest, ListTextRoundTrip) {
  ResetSchool(5, 4, 1);
  for (int i = 0; i < 10; ++i)
    AddTinyClass(i < 5 ? QStringLiteral("一年级") : QStringLiteral("二年级"),
                 QStringLiteral("%1班").arg(i));
  for (qint16 c = 0; c < 10; ++c) AddTinySubject(c, 数学, QStringLiteral("李四"), 4);
  // 数学 was added first, so 语文 has index 1 in classes 3 and 4. This gives the members 3,1 and 4,1.
  for (qint16 c : {3, 4}) AddTinySubject(c, 语文, QStringLiteral("张三"), 5);
  // Hands 数学 in two classes of grade two to 张三. 李四 keeps classes 5, 6 and 8 there, and 张三 gets a
  // second group with subject index 0.
  for (qint16 c : {7, 9}) M.Classes[c].科目[0].教师 = QStringLiteral("张三");
  const QString text = QStringLiteral("3,1;4,1;|7,0;9,0");
  const QStringList lists = BuildTeacherGroups({数学, 语文});
  // The list runs parallel to M.Teachers, so a teacher's index finds the teacher's text.
  ASSERT_EQ(lists.size(), M.Teachers.size());
  EXPECT_EQ(lists[FindTeacher(QStringLiteral("张三"))], text);
  // 李四's 数学 of grade one and of grade two.
  EXPECT_EQ(lists[FindTeacher(QStringLiteral("李四"))],
            QStringLiteral("0,0;1,0;2,0;3,0;4,0;|5,0;6,0;8,0"));
  const QList<QList<GroupMember>> groups = ReadTeacherGroups(text);
  EXPECT_EQ(groups, (QList<QList<GroupMember>>{{{3, 1}, {4, 1}}, {{7, 0}, {9, 0}}}));
  EXPECT_EQ(BuildTeacherGroups({})[FindTeacher(QStringLiteral("张三"))], QString());
}

// A group needs at least two courses of one teacher that agree in grade and number of lessons.
// Changing either for 二班 leaves 张三 without a group. A subject ticked twice is not filtered out:
// its members are listed twice.
TEST_F(TeacherGroupsTest, WhoFormsAGroup) {
  struct Case {
    const char* what;
    std::function<void(SchedulingFixture&)> arrange;
    QStringList ticked;
    QString expected;
  };
  const Case cases[] = {
      {"one qualifying course", [](auto&) {}, {英语}, ""},
      {"two classes of one grade", [](auto&) {}, {语文}, "0,0;1,0"},
      {"lessons differ",
       [](SchedulingFixture& t) { t.Course(t.other, 0).TypeSettings[0].课时 = 5; },
       {语文},
       ""},
      {"grades differ", [](auto&) { M.Classes[1].年级名 = QStringLiteral("二年级"); }, {语文}, ""},
      {"a box twice", [](auto&) {}, {语文, 语文}, "0,0;0,0;1,0;1,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(1);
    c.arrange(*this);
    // 王五 teaches a single course, which cannot form a group. The other cases look at 张三, who
    // teaches 语文 in both classes.
    const qint16 t = FindTeacher(c.ticked == QStringList{英语} ? QStringLiteral("王五")
                                                               : QStringLiteral("张三"));
    EXPECT_EQ(BuildTeacherGroups(c.ticked)[t], c.expected);
  }
}

using AutoModesTest = SchedulingFixture;

// Options with grouping on for the given subjects; the mode keeps its default, so a caller that
// wants another sets it afterwards.
AutoRunOptions Grouped(QStringList subjects) {
  AutoRunOptions o;
  o.grouped = true;
  o.groupSubjects = std::move(subjects);
  return o;
}

TEST_F(AutoModesTest, GroupsTakeTurnsAndAMemberHoldsTheRotation) {
  AutoRun run = MakeRun(Grouped({语文}));
  run.AutoGroups();
  // Day 0: 一班, 二班, 一班, 二班; then day 1 again from the current member.
  EXPECT_EQ(Cell(ban, 0).课程, 语文);
  EXPECT_EQ(Cell(other, 5).课程, 语文);
  EXPECT_EQ(Cell(ban, 10).课程, 语文);
  EXPECT_EQ(Cell(other, 15).课程, 语文);
  EXPECT_EQ(Cell(ban, 1).课程, 语文);
  EXPECT_EQ(Count(ban, 语文), 6);
  EXPECT_EQ(Count(other, 语文), 6);
  EXPECT_TRUE(ValidateTimetable(nullptr, {.gapDays = true}).isEmpty());

  // 一班 cannot take any slot after day 0's first: 二班 waits with it.
  Build(1);
  // Closes every slot but 0 to 一班. It takes slot 0, 二班 takes one lesson, and then the turn is with
  // 一班 again. As the turn is not passed on, both classes stop at 1 lesson.
  for (int s = 1; s < 20; ++s) Course(ban, yw).特殊[s] = 1;
  AutoRun held = MakeRun(Grouped({语文}));
  held.AutoGroups();
  EXPECT_EQ(Count(ban, 语文), 1);
  EXPECT_EQ(Count(other, 语文), 1);
}

// The mode goes through all days of one pair of periods before it moves to the next pair. Three
// doubles use up the six 语文 lessons on days 0 to 2, so 数学 starts on day 3 and goes on in periods 2
// and 3. 二班 is not included and gets nothing.
TEST_F(AutoModesTest, AllDoublesPeriodMajorWithMarks) {
  M.SchedulingOptions[5] = 1;
  AutoRunOptions options = Included({1, 0});
  options.schedulingOptions[5] = 1;
  AutoRun run = MakeRun(options);
  run.AutoAllDoubles();
  // 语文, the first subject group, takes periods 0 and 1 of days 0 to 2.
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(Cell(ban, d).课程, 语文) << d;
    EXPECT_EQ(Cell(ban, d).连堂, 1) << d;
    EXPECT_EQ(Cell(ban, 5 + d).连堂, 2) << d;
  }
  EXPECT_EQ(Cell(ban, 3).课程, 数学);
  EXPECT_EQ(Cell(ban, 10).课程, 数学);  // 数学 goes on in periods 2 and 3
  EXPECT_EQ(Count(other, 语文), 0);
  EXPECT_TRUE(ValidateTimetable(nullptr, {.gapDays = false}).isEmpty());

  // No pair over a section line.
  Build(1);
  // The flags now alternate between 0 and -1, which leaves no two periods that may form a double.
  // The mode then places nothing and does not fall back to single lessons.
  for (int p = 0; p < M.Periods.size(); ++p) M.Periods[p].连堂 = qint16(p % 2 ? -1 : 0);
  AutoRun none = MakeRun(options);
  none.AutoAllDoubles();
  EXPECT_EQ(Count(ban, 语文), 0);
}

// The turn passes after each double. 一班 takes periods 0 and 1, so 张三 is still busy in period 1
// when 二班 tries periods 1 and 2. Its double lands in periods 2 and 3.
TEST_F(AutoModesTest, GroupDoublesAlternatePairByPair) {
  AutoRunOptions options = Grouped({语文});
  options.schedulingOptions[5] = 1;
  AutoRun run = MakeRun(options);
  run.AutoGroupDoubles();
  EXPECT_EQ(Cell(ban, 0).课程, 语文);  // periods 0-1 of day 0
  EXPECT_EQ(Cell(ban, 5).连堂, 2);
  EXPECT_TRUE(Cell(other, 5).课程.isEmpty());  // pair (1, 2) fails on 一班's turn? no: 二班's
  EXPECT_EQ(Cell(other, 10).课程, 语文);       // periods 2-3 of day 0
  EXPECT_EQ(Cell(other, 15).连堂, 2);
  EXPECT_EQ(Cell(ban, 1).课程, 语文);  // day 1 from 一班 again
  EXPECT_EQ(Count(ban, 语文), 6);
  EXPECT_EQ(Count(other, 语文), 6);
}

TEST_F(AutoModesTest, NoDoublesPlacesNoSubjectNextToItself) {
  AutoRun run = MakeRun({}, {0.3, 0.7, 0.1, 0.9, 0.5});
  run.AutoNoDoubles();
  for (qint16 c : {ban, other})
    for (int cell = 0; cell + 5 < 20; ++cell)
      if (!Cell(c, cell).课程.isEmpty()) {
        EXPECT_NE(Cell(c, cell).课程, Cell(c, cell + 5).课程) << c << " " << cell;
      }
  // An empty timetable would pass the neighbour check as well, so a minimum number of lessons is
  // asked for. It is not the full number, as keeping equal subjects apart may leave some unplaced.
  EXPECT_GT(Count(ban, 语文) + Count(ban, 数学) + Count(ban, 英语), 12);
  EXPECT_TRUE(ValidateTimetable(nullptr, {.gapDays = true}).isEmpty());
}

// With a single subject there is nothing to alternate with, and the mode still has to finish. Six
// lessons on five days force two onto at least one day.
TEST_F(AutoModesTest, NoDoublesWithOneGroupStillPlaces) {
  ResetSchool(5, 4, 1);
  ban = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
  AddTinySubject(ban, 语文, QStringLiteral("张三"), 6);
  // The test means nothing if the setup leaves more than one group, so it stops here in that case.
  ASSERT_EQ(M.Groups.size(), 1);
  AutoRun run = MakeRun();
  run.AutoNoDoubles();
  EXPECT_EQ(Count(ban, 语文), 6);
  EXPECT_TRUE(ValidateTimetable(nullptr, {.gapDays = true}).isEmpty());
}

TEST_F(AutoModesTest, TeacherAndSubjectTakeTheEarliestSlots) {
  // Gives 英语 limits of its own, four lessons with at most three a day, which the counts below
  // check.
  Type0(ban, yy).课时 = 4;
  Type0(ban, yy).日最大课时 = 3;
  AutoRun teachers = MakeRun();
  teachers.AutoTeacherTogether();
  // 张三 first: 一班 takes periods 0 and 1 (two a day), 二班 the next two.
  EXPECT_EQ(Cell(ban, 0).课程, 语文);
  EXPECT_EQ(Cell(ban, 5).课程, 语文);
  EXPECT_EQ(Cell(other, 10).课程, 语文);
  EXPECT_EQ(Cell(other, 15).课程, 语文);
  // 王五's 英语 in 一班: the first free periods, three on a day at most.
  int day0 = 0;
  for (int p = 0; p < 4; ++p) day0 += Cell(ban, p * 5).课程 == 英语;
  EXPECT_LE(day0, 3);
  EXPECT_EQ(Count(ban, 英语), 4);
  EXPECT_TRUE(ValidateTimetable(nullptr, {.gapDays = true}).isEmpty());

  // The teacher run has filled the school, so the subject run needs a new one to show its own
  // order.
  Build(1);
  AutoRun subjects = MakeRun();
  subjects.AutoSubjectTogether();
  // 语文 first, one teacher for both classes: 二班 waits for 张三.
  EXPECT_EQ(Cell(ban, 0).课程, 语文);
  EXPECT_EQ(Cell(ban, 5).课程, 语文);
  // 张三 teaches 一班 in periods 0 and 1, so period 2 is the first that 二班 can get. Its period 0 stays
  // open, and 李四 is free then because 一班 has 语文.
  EXPECT_EQ(Cell(other, 10).课程, 语文);
  // 数学, taught by 李四 in both, then fills what 语文 left.
  EXPECT_EQ(Cell(other, 0).课程, 数学);
  EXPECT_TRUE(ValidateTimetable(nullptr, {.gapDays = true}).isEmpty());
}

// Runs each mode through the public entry point under several limits at once, in cycles of one and
// two weeks. Group doubles are no mode of their own but AllDoubles with grouping on.
TEST_F(AutoModesTest, EveryModeRunKeepsTheRules) {
  struct Case {
    const char* what;
    AutoMode mode;
    bool grouped;
  };
  const Case cases[] = {
      {"groups", AutoMode::None, true},
      {"all doubles", AutoMode::AllDoubles, false},
      {"group doubles", AutoMode::AllDoubles, true},
      {"no doubles", AutoMode::NoDoubles, false},
      {"subject together", AutoMode::SubjectTogether, false},
      {"teacher together", AutoMode::TeacherTogether, false},
  };
  for (const qint16 weeks : {1, 2})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(weeks);
      Build(weeks);
      // Has to follow Build, which sets up the periods anew. The split into morning and afternoon
      // gives the morning maximum for 数学 below something to act on.
      Afternoons();
      Type0(ban, yw).间隔天数 = c.mode == AutoMode::AllDoubles ? 0 : 1;
      Type0(ban, sx).上午最大课时数 = 1;
      // Closes slots 0 to 2 to 李四, which is period 0 on the first three days.
      Teacher(li).特殊情况 = QStringLiteral("1|1|1");
      AutoRunOptions options = Grouped({语文, 数学});
      // Grouped switches grouping on, so the case's own value must be written after it. The ticked
      // subjects stay in the options even where grouping is off.
      options.grouped = c.grouped;
      options.mode = c.mode;
      options.seed = 3;
      ASSERT_TRUE(RunAutoScheduling(options, reporter));
      const QList<Violation> found = ValidateTimetable(nullptr, {.gapDays = true});
      EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
      // A run that places nothing breaks no rule, so a minimum number of lessons is required as
      // well.
      EXPECT_GE(Count(ban, 语文) + Count(ban, 数学) + Count(ban, 英语), 14);
    }
}

// Status texts and progress as the window would show them.
class RecordingReporter : public NullRunReporter {
 public:
  void Status(const QString& text) override { lines << text; }
  // The maximum comes first in the call but second in the recorded text: Progress(3, 1) is kept as
  // "1/3".
  void Progress(int maximum, int value) override {
    lines << QStringLiteral("%1/%2").arg(value).arg(maximum);
  }
  QStringList lines;
};

// The expected list fixes the order too: for each teacher the progress moves on first, and the
// name follows. With three teachers it runs from 0/3 to 3/3.
TEST_F(AutoModesTest, ModesReportTheirProgress) {
  RecordingReporter recorder;
  AutoRunOptions options;
  options.mode = AutoMode::TeacherTogether;
  ASSERT_TRUE(RunAutoScheduling(options, recorder));
  EXPECT_EQ(recorder.lines, (QStringList{"正在初始化...", "0/3", "1/3", "正在排张三...", "2/3",
                                         "正在排李四...", "3/3", "正在排王五...", "排课完毕！"}));
  recorder.lines.clear();
  options.mode = AutoMode::SubjectTogether;
  // A fourth group that no class has a course of. It still gets its own step and status text, so
  // the progress ends at 4/4.
  M.Groups.append(GroupRecord{QStringLiteral("语文组"), {}, {}, 0, {}, {}, 0});
  ASSERT_TRUE(RunAutoScheduling(options, recorder));
  EXPECT_TRUE(recorder.lines.contains(QStringLiteral("正在排语文组...")));
  EXPECT_TRUE(recorder.lines.contains(QStringLiteral("4/4")));
}

}  // namespace
}  // namespace zu::test
