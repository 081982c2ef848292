// Slot commands of the grid: forbid and allow a slot for any lesson, a
// course or a teacher; the lesson-count texts of the subject tiles.

#include "RulesFixture.h"
#include "operations/SpecialCourses.h"
#include "rules/SlotCommands.h"

namespace zu::test {
namespace {

using SlotCommandsTest = RulesFixture;

// Modes 0, 1 and 2 give the lessons asked for, the lessons placed and the difference, one value
// per lesson type. With 4 asked for and 5 placed, the first type reads 4, 5 and 4 - 5 = -1.
TEST_F(SlotCommandsTest, CourseCountTextModes) {
  // A second lesson type gives the texts their second value.
  M.所有课性质 << QStringLiteral("早自习");
  Course(ban, yw).TypeSettings = {LessonTypeSettings{}, LessonTypeSettings{}};
  Course(ban, yw).TypeSettings[0].课时 = 4;
  for (int cell : {0, 1, 2, 3, 4}) PutLesson(ban, cell, QStringLiteral("语文"));
  const QString bar = QStringLiteral("|");
  EXPECT_EQ(CourseCountText(ban, QStringLiteral("语文"), 0, bar), QStringLiteral("4|0"));
  EXPECT_EQ(CourseCountText(ban, QStringLiteral("语文"), 1, bar), QStringLiteral("5|0"));
  EXPECT_EQ(CourseCountText(ban, QStringLiteral("语文"), 2, bar), QStringLiteral("-1|0"));
  EXPECT_EQ(CourseCountText(ban, QStringLiteral("语文"), 3, bar), QString());
  EXPECT_EQ(CourseCountText(ban, QStringLiteral("物理"), 0, bar), QString());
  EXPECT_EQ(CourseCountText(-1, QStringLiteral("语文"), 0, bar), QString());
  Course(ban, yw).TypeSettings[0].课时 = 5;
  EXPECT_EQ(CourseCountText(ban, QStringLiteral("语文"), 2, bar), QString());  // all 0
  Course(ban, yw).TypeSettings[1].课时 = 10;  // a 0 digit inside a value counts
  EXPECT_EQ(CourseCountText(ban, QStringLiteral("语文"), 0, bar), QStringLiteral("5|10"));
}

TEST_F(SlotCommandsTest, ForbidAnyLessonInOneWeekCopy) {
  Build(2);
  Place(ban, 2, yw);
  Place(ban, 3, yw);
  // Cell 2 names slot 1, and the week argument 1 picks the copy in cell 3. Week 0 keeps both its
  // lesson and its position, and the class now has presets of its own. A course of -1 stands for
  // any lesson.
  EXPECT_EQ(ForbidInSlot(ban, 2, 1, -1), -1);
  EXPECT_EQ(Cell(ban, 2).课程, QStringLiteral("语文"));
  EXPECT_EQ(Cell(ban, 2).预设, QStringLiteral("自动"));
  EXPECT_TRUE(Cell(ban, 3).课程.isEmpty());
  EXPECT_TRUE(Cell(ban, 3).预设.isEmpty());
  EXPECT_EQ(Cls(ban).默认预设课表, -1);
}

// A lesson the guarded clear leaves (locked, or in a locked class) keeps its
// position: a blank preset under it would drop it at the next open.
TEST_F(SlotCommandsTest, ForbidAnyLessonKeepsThePositionOfALessonThatStays) {
  const struct {
    const char* what;
    bool lockCell, lockClass;
  } cases[] = {{"locked lesson", true, false}, {"locked class", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Build(1);
    Place(ban, 2, yw);
    Place(ban, 3, yw);
    if (c.lockCell) Cell(ban, 2).锁定 = -1;
    if (c.lockClass) Cls(ban).锁定 = -1;
    ForbidInSlot(ban, 2, -1, -1);
    EXPECT_EQ(Cell(ban, 2).课程, QStringLiteral("语文"));
    EXPECT_EQ(Cell(ban, 2).预设, QStringLiteral("自动"));
    // Only the locked class case needs this: without it the next call would leave the lesson in
    // cell 3 standing too.
    Cls(ban).锁定 = 0;
    ForbidInSlot(ban, 3, -1, -1);  // a lesson that goes: the slot is forbidden
    EXPECT_TRUE(Cell(ban, 3).课程.isEmpty());
    EXPECT_TRUE(Cell(ban, 3).预设.isEmpty());
  }
}

TEST_F(SlotCommandsTest, AllowAnyLessonCopiesTheSchoolPresetsFirst) {
  M.预设课表[4] = QString();
  M.预设课表[6] = QStringLiteral("数学");
  // Allowing a slot in one class must not open it for the whole school. The class takes over the
  // school's presets, 数学 in slot 6 included, and only then is its own slot 4 opened, so the
  // school's slot 4 stays blank.
  EXPECT_EQ(AllowInSlot(ban, 4, -1, -1), 0);
  EXPECT_EQ(Cls(ban).默认预设课表, -1);
  EXPECT_EQ(Cell(ban, 4).预设, QStringLiteral("自动"));
  EXPECT_EQ(Cell(ban, 6).预设, QStringLiteral("数学"));
  EXPECT_TRUE(M.预设课表[4].isEmpty());
}

// Forbidding a course sets its code to 1 and takes its lesson out of the slot, while a lesson of
// another course there stays. Both commands return the same value when the index names nothing as
// when they did their work.
TEST_F(SlotCommandsTest, ForbidAndAllowACourse) {
  Place(ban, 7, yw);
  EXPECT_EQ(ForbidInSlot(ban, 7, -1, yw), -1);
  EXPECT_EQ(Course(ban, yw).特殊[7], 1);
  EXPECT_TRUE(Cell(ban, 7).课程.isEmpty());
  // Another course in the slot stays.
  Place(ban, 8, sx);
  ForbidInSlot(ban, 8, -1, yw);
  EXPECT_EQ(Cell(ban, 8).课程, QStringLiteral("数学"));
  // Written straight into the list, so nothing is placed yet. Allowing slot 7 applies all codes of
  // the course, and that is what puts the locked lesson into slot 9.
  Course(ban, yw).特殊[9] = 9;
  EXPECT_EQ(AllowInSlot(ban, 7, -1, yw), 0);
  EXPECT_EQ(Course(ban, yw).特殊[7], 0);
  EXPECT_EQ(Cell(ban, 9).课程, QStringLiteral("语文"));  // codes applied again
  EXPECT_EQ(Cell(ban, 9).锁定, -1);
  // Indexes that name nothing change nothing.
  EXPECT_EQ(ForbidInSlot(ban, 7, -1, 9), -1);
  EXPECT_EQ(AllowInSlot(5, 7, -1, 0), 0);
}

TEST_F(SlotCommandsTest, ForbiddingACombinedLessonDeletesTheCourse) {
  ClassSubjectRecord subject = Course(ban, yw);
  QStringList mask(M.LastSlot + 1);
  // The mask has one entry per slot, and this one puts the combined lesson of classes 0 and 1 into
  // slot 3.
  mask[3] = QStringLiteral("1");
  const qint16 k =
      AddSpecialCourse(QStringLiteral("0|1"), subject, mask.join(u'|'), -1, QStringLiteral("张三"));
  ASSERT_GE(k, 0);
  ApplySpecialCourses();
  ASSERT_EQ(Cell(ban, 3).特殊, 1);
  // The call names one class only, but a combined lesson is one course for all its classes, so it
  // has to disappear from the other class as well.
  ForbidInSlot(ban, 3, -1, yw);
  EXPECT_EQ(Cell(ban, 3).特殊, 0);
  EXPECT_EQ(Cell(other, 3).特殊, 0);
}

// The teacher's closed slots are kept as a text of 20 entries. Closing slot 3 marks it although
// the locked lesson there stays, and closing slot 2 removes its lesson. When the last mark is
// taken away, the text is emptied and not left as a row of bars.
TEST_F(SlotCommandsTest, TeacherSlots) {
  AllowTeacherInSlot(zhang, 2);
  EXPECT_TRUE(Teacher(zhang).特殊情况.isEmpty());
  Place(ban, 2, yw);
  Place(other, 3, 0);
  Cell(other, 3).锁定 = -1;
  qint16 cell = 3;
  EXPECT_EQ(ForbidTeacherInSlot(zhang, cell), 0);
  EXPECT_EQ(cell, 3);
  EXPECT_EQ(Cell(other, 3).课程, QStringLiteral("语文"));  // locked: stays
  EXPECT_EQ(Teacher(zhang).特殊情况, QStringLiteral("|||1||||||||||||||||"));
  cell = 2;
  ForbidTeacherInSlot(zhang, cell);
  EXPECT_TRUE(Cell(ban, 2).课程.isEmpty());
  AllowTeacherInSlot(zhang, 3);
  EXPECT_EQ(Teacher(zhang).特殊情况, QStringLiteral("||1|||||||||||||||||"));
  AllowTeacherInSlot(zhang, 2);
  EXPECT_TRUE(Teacher(zhang).特殊情况.isEmpty());
}

TEST_F(SlotCommandsTest, ForbidTeacherTakesTheWeekZeroCell) {
  Build(2);
  Place(ban, 5, yw);  // slot 2, week 1
  // The cell is passed by reference and comes back as the week 0 cell of its slot, here 5 to 4.
  // The whole slot is closed, so the lesson in week 1 goes too.
  qint16 cell = 5;
  ForbidTeacherInSlot(zhang, cell);
  EXPECT_EQ(cell, 4);
  EXPECT_TRUE(Cell(ban, 5).课程.isEmpty());
}

}  // namespace
}  // namespace zu::test
