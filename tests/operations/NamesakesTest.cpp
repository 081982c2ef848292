// Two teachers of one name, as only a file can hold them: nothing is changed
// on the one the user did not pick.

#include <functional>

#include "OpsFixture.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "operations/ClassSubjects.h"

namespace zu::test {
namespace {

class Namesakes : public OpsTest {
 protected:
  // 张三 (ID 1) teaches 一年级1班 语文 with a lesson at cell 0; another 张三
  // (ID 9) teaches 二年级1班 英语 with a lesson at cell 5.
  void SetUp() override {
    OpsTest::SetUp();
    a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    b = AddTinyClass(QStringLiteral("二年级"), QStringLiteral("1班"));
    AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 3);
    AddTinySubject(b, QStringLiteral("英语"), QString(), 2);
    AddTinyTeacher(QStringLiteral("李四"));
    AddTinyTeacher(QStringLiteral("张三"));
    TeacherNamesChanged();
    M.Classes[b].科目[0].教师 = QStringLiteral("张三");
    M.Teachers[0].ID = 1;
    M.Teachers[1].ID = 2;
    M.Teachers[2].ID = 9;
    PutLesson(a, 0, QStringLiteral("语文"));
    PutLesson(b, 5, QStringLiteral("英语"));
    M.Teachers[0].课表[5] = -1;  // the lesson at 5 is the second one's
    M.Teachers[2].课表[5] = b;
    ui.calls.clear();
  }
  qint16 a = 0, b = 0;
};

TEST_F(Namesakes, AreFound) {
  EXPECT_EQ(TeacherNamesakes(), QStringList{QStringLiteral("张三")});
  EXPECT_TRUE(HasTeacherNamesake(QStringLiteral("张三")));
  EXPECT_FALSE(HasTeacherNamesake(QStringLiteral("李四")));
}

TEST_F(Namesakes, DeleteByNameRefusesAndSaysHowToGoOn) {
  const Entities before;
  EXPECT_LT(DeleteTeacher(QStringLiteral("张三")), 0);
  EXPECT_TRUE(Entities() == before);
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("改名")));
  EXPECT_TRUE(ui.CallsOf(QStringLiteral("TreeView1Remove")).isEmpty());
}

TEST_F(Namesakes, RenamingThePickedOneTakesOnlyWhatIsProvablyItsOwn) {
  ASSERT_EQ(RenameTeacherAt(2, QStringLiteral("张三丰")), 2);
  EXPECT_EQ(M.Teachers[2].姓名, QStringLiteral("张三丰"));
  EXPECT_EQ(M.Teachers[2].ID, 9);
  EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("张三"));
  // The lesson its occupancy holds, and that course, go with it.
  EXPECT_EQ(M.Classes[b].课表[5].教师, QStringLiteral("张三丰"));
  EXPECT_EQ(M.Classes[b].科目[0].教师, QStringLiteral("张三丰"));
  // The other's stay.
  EXPECT_EQ(M.Classes[a].科目[0].教师, QStringLiteral("张三"));
  EXPECT_EQ(M.Classes[a].课表[0].教师, QStringLiteral("张三"));
  EXPECT_EQ(FindTeacher(QStringLiteral("张三丰")), 2);
  EXPECT_EQ(FindTeacher(QStringLiteral("张三")), 0);

  // Now apart, the second goes alone.
  ASSERT_EQ(DeleteTeacher(QStringLiteral("张三丰")), 2);
  EXPECT_EQ(M.Teachers.size(), 2);
  EXPECT_EQ(M.Teachers[0].ID, 1);
  EXPECT_EQ(M.Classes[a].科目[0].教师, QStringLiteral("张三"));
  EXPECT_EQ(M.Classes[a].课表[0].课程, QStringLiteral("语文"));
  EXPECT_EQ(M.Teachers[0].课表[0], a);
}

TEST_F(Namesakes, RenamingByNameRefuses) {
  const QList<TeacherRecord> teachers = M.Teachers;
  EXPECT_LT(RenameTeacher(QStringLiteral("张三"), QStringLiteral("张三丰")), 0);
  EXPECT_TRUE(M.Teachers == teachers);
  EXPECT_EQ(ui.Messages().size(), 1);
  // Taken names stay refused at an index too.
  EXPECT_LT(RenameTeacherAt(2, QStringLiteral("李四")), 0);
  EXPECT_LT(RenameTeacherAt(7, QStringLiteral("王五")), 0);
  EXPECT_TRUE(M.Teachers == teachers);
}

TEST_F(Namesakes, TheArrangementOfOneRefuses) {
  const QList<TeacherRecord> teachers = M.Teachers;
  EXPECT_LT(SetTeacherSlotConstraints(QStringLiteral("张三"), QStringLiteral("|1")), 0);
  EXPECT_TRUE(M.Teachers == teachers);
  EXPECT_EQ(ui.Messages().size(), 1);
}

TEST_F(Namesakes, ALessonGoneFreesTheOneWhoseOccupancyHoldsIt) {
  PutLesson(a, 5, QStringLiteral("语文"));  // the first 张三, same slot in the other class
  ASSERT_EQ(M.Teachers[0].课表[5], a);
  ASSERT_GE(DeleteClassSubject(b, QStringLiteral("英语")), 0);
  EXPECT_TRUE(M.Classes[b].课表[5].课程.isEmpty());
  EXPECT_EQ(M.Teachers[2].课表[5], -1);
  EXPECT_EQ(M.Teachers[0].课表[5], a);
  EXPECT_EQ(M.Teachers[0].课表[0], a);
}

TEST_F(Namesakes, GivingOrTakingACourseByTheSharedNameRefuses) {
  const QString zhang = QStringLiteral("张三"), li = QStringLiteral("李四");
  const QString maths = QStringLiteral("数学"), english = QStringLiteral("英语");
  AddTinySubject(a, maths, li, 2);
  PutLesson(a, 2, maths);
  ui.calls.clear();
  struct Case {
    const char* what;
    std::function<qint16()> call;
  };
  const Case cases[] = {
      {"assign to a course of another", [&] { return AssignSubjectTeacher(a, zhang, maths); }},
      {"assign to a new course",
       [&] { return AssignSubjectTeacher(b, zhang, QStringLiteral("物理")); }},
      {"assign over the shared name", [&] { return AssignSubjectTeacher(b, li, english); }},
      {"change to the shared name", [&] { return ChangeSubjectTeacher(a, li, maths, zhang); }},
      {"change from the shared name", [&] { return ChangeSubjectTeacher(b, zhang, english, li); }},
  };
  const Entities before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    M.Classes = before.classes;  // each case from the same school
    M.Teachers = before.teachers;
    M.Groups = before.groups;
    TeacherNamesChanged();
    const int changes = ChangeRecord().Count();
    EXPECT_EQ(c.call(), -1);
    EXPECT_TRUE(Entities() == before);
    EXPECT_EQ(ChangeRecord().Count(), changes);
    // The message is all that happens: no tree call.
    EXPECT_EQ(ui.calls,
              QStringList{QStringLiteral("MessageBox|Ok|有几位教师都叫“张三”，分不清是哪一位。"
                                         "请先在教师属性中给其中一位改名。")});
    ui.calls.clear();
  }
}

}  // namespace
}  // namespace zu::test
