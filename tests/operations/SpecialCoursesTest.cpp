/*
 * Checks special courses, which hold one or more classes together in chosen slots and book their
 * teachers there. AddSpecialCourse takes class numbers joined by "|", a slot mask, a week (-1 for
 * every week) and optional teachers, stores a record and marks the cells; ApplySpecialCourses
 * works the marks out again from the records. With two weeks a cell is slot * 2 + week, so slot 3
 * covers cells 6 and 7. Where a course displaces or gives back ordinary lessons, the tests end
 * with CheckSchool, which must report nothing.
 */
#include "operations/SpecialCourses.h"

#include "OpsFixture.h"
#include "model/Lookups.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "support/SchoolChecker.h"

namespace zu::test {
namespace {

// Two weeks; classes 1班, 2班 and 3班 with 体育 taught by 甲, 乙 and nobody.
class SpecialCourses : public OpsTest {
 protected:
  // Resets the school itself and does not call the base SetUp, so it can also be run again in the
  // middle of a test to start over.
  void SetUp() override {
    ResetSchool(5, 4, 2);
    for (int i = 0; i < 3; ++i)
      AddTinyClass(QStringLiteral("高一级"), QString::number(i + 1) + QStringLiteral("班"));
    AddTinySubject(0, QStringLiteral("体育"), QStringLiteral("甲"), 4);
    AddTinySubject(1, QStringLiteral("体育"), QStringLiteral("乙"), 4);
    AddTinySubject(2, QStringLiteral("体育"), QString(), 4);
    // 丙 is in none of the 体育 subjects, so his lesson can only be displaced through the class, not
    // through his own booking.
    AddTinySubject(1, QStringLiteral("数学"), QStringLiteral("丙"), 4);
    subject.名称 = QStringLiteral("体育");
  }
  // One entry for each slot, "1" where the course is held and empty elsewhere. The length follows
  // M.LastSlot at the time of the call, so a mask must be built while that bound is right.
  static QString mask(std::initializer_list<int> held) {
    QStringList m(M.LastSlot + 1);
    for (int s : held) m[s] = QStringLiteral("1");
    return m.join(u'|');
  }
  ClassSubjectRecord subject;
};

// With no teachers given, they are collected from the 体育 subjects of the classes; the third class
// has none and adds no entry. Slot 3 in every week gives cells 6 and 7.
TEST_F(SpecialCourses, AddTakesTheSubjectTeachersAndMarksEveryWeek) {
  // 丙 teaches class 2 where the course will stand.
  PutLesson(1, 6, QStringLiteral("数学"));
  const qint16 k = AddSpecialCourse(QStringLiteral("0|1|2"), subject, mask({3}), -1, QString());
  EXPECT_EQ(k, 0) << "the free first record is filled";
  const SpecialCourseRecord& c = M.SpecialCourses[0];
  EXPECT_EQ(c.班级, QStringList({QStringLiteral("高一级1班"), QStringLiteral("高一级2班"),
                                 QStringLiteral("高一级3班")}));
  EXPECT_EQ(c.教师, QStringList({QStringLiteral("甲"), QStringLiteral("乙")}));
  EXPECT_EQ(c.课表.size(), M.LastSlot + 1);
  EXPECT_EQ(c.周, -1);
  for (qint16 ban = 0; ban < 3; ++ban)
    for (qint16 cell : {6, 7}) {
      const CellRecord& cell_ = M.Classes[ban].课表[cell];
      EXPECT_EQ(cell_.特殊, 1);
      EXPECT_EQ(cell_.课程, QStringLiteral("体育"));
      EXPECT_EQ(cell_.教师, QStringLiteral("甲 乙"));
      EXPECT_EQ(cell_.锁定, -1);
    }
  for (const char* n : {"甲", "乙"}) {
    const TeacherRecord& t = M.Teachers[FindTeacher(QString::fromUtf8(n))];
    EXPECT_EQ(t.大课[6], 1);
    // Where 大课 is 1, the teacher's 课表 holds the course number, not a class number: 乙 teaches class
    // 1, yet the value is 0.
    EXPECT_EQ(t.课表[7], 0);
  }
  EXPECT_EQ(M.Teachers[FindTeacher(QStringLiteral("丙"))].课表[6], -1) << "freed by the course";

  // Slot 3 collides in week 1, so the whole request is dropped even though slot 4 is free. The 0
  // returned is the number of the course already there.
  EXPECT_EQ(AddSpecialCourse(QStringLiteral("2"), subject, mask({3, 4}), 1, QString()), 0)
      << "class 3 is held there already";
  EXPECT_EQ(M.SpecialCourses.size(), 1);
  // Slot 4 in week 1 is cell 9, and cell 8 is the same slot in week 0. The teacher passed in is
  // used although no subject names him.
  EXPECT_EQ(AddSpecialCourse(QStringLiteral("2"), subject, mask({4}), 1, QStringLiteral("丁")), 1);
  EXPECT_EQ(M.Classes[2].课表[9].教师, QStringLiteral("丁"));
  EXPECT_EQ(M.Classes[2].课表[8].特殊, 0) << "only week 1";
}

TEST_F(SpecialCourses, ACourseWithoutTeachersKeepsOneEmptyEntryAndBooksNobody) {
  EXPECT_EQ(AddSpecialCourse(QStringLiteral("2"), subject, mask({0}), 0, QString()), 0);
  EXPECT_EQ(M.SpecialCourses[0].教师, QStringList{QString()});
  EXPECT_EQ(M.Classes[2].课表[0].特殊, 1);
  // The empty entry must not be looked up as a teacher's name, so every record is checked,
  // whatever its name.
  for (const TeacherRecord& t : M.Teachers) EXPECT_EQ(t.大课[0], 0) << t.姓名.toStdString();
}

TEST_F(SpecialCourses, AnotherCoursesBookingSurvivesAClassOfTheSameIndex) {
  // The records are filled by position: teachers, classes, subject, week, slots.
  M.SpecialCourses = {SpecialCourseRecord{{QStringLiteral("丙")},
                                          {QStringLiteral("高一级3班")},
                                          QStringLiteral("体育"),
                                          0,
                                          QList<qint16>(M.LastSlot + 1, 0)},
                      SpecialCourseRecord{{QStringLiteral("甲")},
                                          {QStringLiteral("高一级1班")},
                                          QStringLiteral("体育"),
                                          0,
                                          QList<qint16>(M.LastSlot + 1, 0)}};
  M.SpecialCourses[0].课表[2] = 1;
  M.SpecialCourses[1].课表[2] = 1;
  ApplySpecialCourses();
  // Course 0 booked 丙 at cell 4; course 1 then marks class 0 at cell 4.
  const TeacherRecord& t = M.Teachers[FindTeacher(QStringLiteral("丙"))];
  // The 0 in 课表 is course 0 here, but class 0 has the same number. Clearing class 0's teachers by
  // that number alone would wipe out 丙's booking, so 大课 has to be looked at too.
  EXPECT_EQ(t.大课[4], 1);
  EXPECT_EQ(t.课表[4], 0);
}

TEST_F(SpecialCourses, ACourseWhoseClassesAreGoneBooksNobody) {
  AddSpecialCourse(QStringLiteral("0"), subject, mask({1}), -1, QString());
  const qint16 jia = FindTeacher(QStringLiteral("甲"));
  ASSERT_EQ(M.Teachers[jia].大课[2], 1);
  DeleteClass(0);
  EXPECT_EQ(M.Teachers[jia].大课[2], 0);
  EXPECT_EQ(M.Teachers[jia].课表[2], -1);
  // The marks are rebuilt from the records, so a course left without classes must not book its
  // teacher again.
  ApplySpecialCourses();
  EXPECT_EQ(M.Teachers[jia].大课[2], 0);
  EXPECT_EQ(M.Teachers[jia].课表[2], -1);
}

TEST_F(SpecialCourses, DeleteRenumbersLaterCoursesAndFreesTheCells) {
  AddSpecialCourse(QStringLiteral("0"), subject, mask({1}), -1, QString());
  AddSpecialCourse(QStringLiteral("1"), subject, mask({1}), -1, QString());
  ASSERT_EQ(M.SpecialCourses.size(), 2);
  // A negative index deletes nothing and still returns 0.
  EXPECT_EQ(DeleteSpecialCourse(-1), 0);
  EXPECT_EQ(M.SpecialCourses.size(), 2);
  EXPECT_EQ(DeleteSpecialCourse(0), 0);
  ASSERT_EQ(M.SpecialCourses.size(), 1);
  EXPECT_EQ(M.Classes[0].课表[2].特殊, 0);
  EXPECT_EQ(M.Classes[0].课表[2].锁定, 0);
  const TeacherRecord& yi = M.Teachers[FindTeacher(QStringLiteral("乙"))];
  EXPECT_EQ(yi.课表[2], 0) << "course 1 became course 0";
  EXPECT_EQ(yi.大课[2], 1);
  const TeacherRecord& jia = M.Teachers[FindTeacher(QStringLiteral("甲"))];
  EXPECT_EQ(jia.大课[2], 0);
  // The dissolved course's subject goes back as ordinary lessons.
  EXPECT_EQ(M.Classes[0].课表[2].课程, QStringLiteral("体育"));
  EXPECT_EQ(M.Classes[0].课表[3].教师, QStringLiteral("甲"));
  // This 0 is a class number, as the cell is an ordinary lesson again, unlike the 0 of 乙 above,
  // which is a course number.
  EXPECT_EQ(jia.课表[3], 0);

  EXPECT_EQ(DeleteSpecialCourseAt(2, 1, -1), -1) << "no course holds class 3 there";
  // The arguments are class, slot and week. Asking for week 0 finds a course held in every week
  // and deletes all of it. As it is the last one, its record is blanked and kept.
  EXPECT_EQ(DeleteSpecialCourseAt(1, 1, 0), 0);
  ASSERT_EQ(M.SpecialCourses.size(), 1);
  EXPECT_TRUE(M.SpecialCourses[0].课程.isEmpty());
  EXPECT_EQ(M.SpecialCourses[0].周, -1);
  EXPECT_EQ(M.Classes[1].课表[2].特殊, 0);
}

TEST_F(SpecialCourses, FindConflictLooksAtTheWeekAskedForAndSetsTheBound) {
  AddSpecialCourse(QStringLiteral("0"), subject, mask({5}), 1, QString());
  // Built before the bound is lowered, because mask() sizes its list from M.LastSlot and slot 5
  // would not fit into 4 entries.
  const QString slot5 = mask({5});
  M.LastSlot = 3;
  EXPECT_EQ(FindSpecialCourseConflict(QStringLiteral("0"), slot5, 0), -1);
  // The bound is taken from the 20 entries of the mask, which gives 19.
  EXPECT_EQ(M.LastSlot, 19);
  EXPECT_EQ(FindSpecialCourseConflict(QStringLiteral("0"), mask({5}), 1), 0);
  // Week -1 asks about every week, so the course of week 1 counts; class 1 below has no course and
  // gives -1.
  EXPECT_EQ(FindSpecialCourseConflict(QStringLiteral("0"), mask({5}), -1), 0);
  EXPECT_EQ(FindSpecialCourseConflict(QStringLiteral("1"), mask({5}), -1), -1);
}

// The record has classes, teachers and all slots but no subject, and that alone makes it free.
TEST_F(SpecialCourses, AFreeRecordIsPassedOver) {
  M.SpecialCourses[0].班级 = {QStringLiteral("高一级1班")};
  M.SpecialCourses[0].课表 = QList<qint16>(M.LastSlot + 1, 1);
  M.SpecialCourses[0].教师 = {QStringLiteral("甲")};
  ApplySpecialCourses();
  for (const CellRecord& k : M.Classes[0].课表) EXPECT_EQ(k.特殊, 0);
}

// A course laid over one half of a double leaves no half marked: the cell it
// takes and the other half are single lessons then.
TEST_F(SpecialCourses, ACourseOverHalfADoubleUnmarksBothHalves) {
  // Cells 0 and 10 are slots 0 and 5 in week 0, one period apart with 5 days. Each round lays the
  // course over one half, so 10 - held is the half that must survive as a lesson.
  for (const int held : {0, 10}) {
    SCOPED_TRACE(held);
    SetUp();
    PutLesson(1, 0, QStringLiteral("数学"));
    PutLesson(1, 10, QStringLiteral("数学"));  // one period on: a double
    M.Classes[1].课表[0].连堂 = 1;
    M.Classes[1].课表[10].连堂 = 2;
    AddSpecialCourse(QStringLiteral("1"), subject, mask({held / 2}), 0, QString());
    EXPECT_EQ(M.Classes[1].课表[held].特殊, 1);
    EXPECT_EQ(M.Classes[1].课表[0].连堂, 0);
    EXPECT_EQ(M.Classes[1].课表[10].连堂, 0);
    EXPECT_EQ(M.Classes[1].课表[10 - held].课程, QStringLiteral("数学"));
    EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
  }
}

// A teacher the course takes leaves the lesson of another class he had
// there: that class keeps no lesson naming a teacher booked elsewhere, and no
// half of its double.
TEST_F(SpecialCourses, ATeacherTakenByACourseLeavesHisOtherLesson) {
  // 甲 now teaches in two classes, and his double there stands in cells 6 and 16. The course takes
  // him at cell 6 only, so cell 16 still shows class 2 in his timetable.
  AddTinySubject(2, QStringLiteral("数学"), QStringLiteral("甲"), 4);
  PutLesson(2, 6, QStringLiteral("数学"));
  PutLesson(2, 16, QStringLiteral("数学"));
  M.Classes[2].课表[6].连堂 = 1;
  M.Classes[2].课表[16].连堂 = 2;
  AddSpecialCourse(QStringLiteral("0"), subject, mask({3}), 0, QString());
  const TeacherRecord& jia = M.Teachers[FindTeacher(QStringLiteral("甲"))];
  EXPECT_EQ(jia.大课[6], 1);
  EXPECT_EQ(jia.课表[16], 2);
  EXPECT_TRUE(M.Classes[2].课表[6].课程.isEmpty());
  EXPECT_EQ(M.Classes[2].课表[16].连堂, 0);
  EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
}

// A dissolved course whose subject a class no longer has, or cannot take
// back, leaves empty cells there, not its subject without its teachers.
TEST_F(SpecialCourses, ADissolvedCourseLeavesNoLessonItCannotPutBack) {
  // 乙 is named for both classes, but after the subject is deleted only class 1 can have its lesson
  // back. The courses cover cells 2 and 3, and 4 and 5.
  AddSpecialCourse(QStringLiteral("1|2"), subject, mask({1}), -1, QStringLiteral("乙"));
  AddSpecialCourse(QStringLiteral("2"), subject, mask({2}), -1, QString());  // nobody teaches it
  DeleteClassSubject(2, QStringLiteral("体育"));
  ASSERT_EQ(M.Classes[2].课表[4].特殊, 1) << "the course keeps its cells";
  // The later course goes first, so that index 0 still means the other one.
  DeleteSpecialCourse(1);
  DeleteSpecialCourse(0);
  for (qint16 cell : {2, 3, 4, 5}) {
    EXPECT_TRUE(M.Classes[2].课表[cell].课程.isEmpty()) << cell;
    EXPECT_TRUE(M.Classes[2].课表[cell].教师.isEmpty()) << cell;
  }
  EXPECT_EQ(M.Classes[1].课表[2].教师, QStringLiteral("乙")) << "put back where it can be";
  EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
}

// A course no longer held (its slots taken away, as 清除所有特殊要求 does)
// leaves no ordinary lesson of a subject its class no longer teaches.
TEST_F(SpecialCourses, ACourseNoLongerHeldLeavesNoLessonOfASubjectTheClassLacks) {
  AddSpecialCourse(QStringLiteral("2"), subject, mask({2}), -1, QString());  // nobody teaches it
  DeleteClassSubject(2, QStringLiteral("体育"));
  ASSERT_EQ(M.Classes[2].课表[4].特殊, 1) << "the course keeps its cells";
  // The record keeps its subject and class and loses only its slots, so it is ApplySpecialCourses
  // that has to notice the marked cells and clear them.
  M.SpecialCourses[0].课表.fill(0);
  ApplySpecialCourses();
  for (qint16 cell : {4, 5}) {
    EXPECT_TRUE(M.Classes[2].课表[cell].课程.isEmpty()) << cell;
    EXPECT_EQ(M.Classes[2].课表[cell].锁定, 0) << cell;
  }
  EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
}

}  // namespace
}  // namespace zu::test
