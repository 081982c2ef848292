// Teachers sharing a name, as a school read from outside may hold them, are
// given names of their own: each keeps what its bookings show.

#include "OpsFixture.h"
#include "model/Lookups.h"
#include "operations/ClassSubjects.h"

namespace zu::test {
namespace {

class Namesakes : public OpsTest {
 protected:
  // 张三 (ID 1) teaches 一年级1班 语文 with a lesson at cell 0 and is 李四's
  // partner in slot 3; another 张三 (ID 9) teaches 二年级1班 英语 with a
  // lesson at cell 5, is 李四's partner in slot 2 and teaches the combined
  // course held at cell 7 with 李四.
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
    M.Teachers[2].拼音码 = QStringLiteral("zs");
    PutLesson(a, 0, QStringLiteral("语文"));
    PutLesson(b, 5, QStringLiteral("英语"));
    M.Teachers[0].课表[5] = -1;  // the lesson at 5 is the second one's
    M.Teachers[2].课表[5] = b;
    M.Teachers[0].特殊情况 = QStringLiteral("|||李四");
    M.Teachers[1].特殊情况 = QStringLiteral("||张三|张三");
    M.Teachers[2].特殊情况 = QStringLiteral("||李四|");
    SpecialCourseRecord course;
    course.课程 = QStringLiteral("活动");
    course.教师 = {QStringLiteral("张三"), QStringLiteral("李四")};
    course.班级 = {M.Classes[a].Key()};
    course.周 = -1;
    course.课表 = QList<qint16>(M.LastSlot + 1, 0);
    course.课表[7] = 1;
    M.SpecialCourses = {course};
    CellRecord& k = M.Classes[a].课表[7];
    k.特殊 = 1;
    k.课程 = course.课程;
    k.教师 = QStringLiteral("张三 李四");
    for (qint16 t : {1, 2}) {
      M.Teachers[t].大课[7] = 1;
      M.Teachers[t].课表[7] = 0;
    }
    ui.calls.clear();
  }
  qint16 a = 0, b = 0;
};

TEST_F(Namesakes, TheLaterOneTakesWhatItsBookingsShow) {
  const QList<TeacherRecord> before = M.Teachers;
  EXPECT_EQ(RenameNamesakes(), QStringList{QStringLiteral("张三(2)")});
  ASSERT_EQ(M.Teachers.size(), 3);
  EXPECT_EQ(M.Teachers[2].姓名, QStringLiteral("张三(2)"));
  // Its own fields and bookings stay as they were.
  EXPECT_EQ(M.Teachers[2].ID, 9);
  EXPECT_EQ(M.Teachers[2].拼音码, QStringLiteral("zs"));
  EXPECT_EQ(M.Teachers[2].课表, before[2].课表);
  EXPECT_EQ(M.Teachers[2].大课, before[2].大课);
  EXPECT_EQ(M.Teachers[2].特殊情况, QStringLiteral("||李四|"));
  EXPECT_TRUE(M.Teachers[0] == before[0]);
  // Its lesson and that lesson's course follow it; the other's stay.
  EXPECT_EQ(M.Classes[b].课表[5].课程, QStringLiteral("英语"));
  EXPECT_EQ(M.Classes[b].课表[5].教师, QStringLiteral("张三(2)"));
  EXPECT_EQ(M.Classes[b].科目[0].教师, QStringLiteral("张三(2)"));
  EXPECT_EQ(M.Classes[a].课表[0].教师, QStringLiteral("张三"));
  EXPECT_EQ(M.Classes[a].科目[0].教师, QStringLiteral("张三"));
  // The combined course it is booked for, and that course's lessons.
  EXPECT_EQ(M.SpecialCourses[0].教师, QStringList({"张三(2)", "李四"}));
  EXPECT_EQ(M.Classes[a].课表[7].教师, QStringLiteral("张三(2) 李四"));
  // The partner entry answering its own; the one answering the first stays.
  EXPECT_EQ(M.Teachers[1].特殊情况, QStringLiteral("||张三(2)|张三"));
  // Looked up by name, each is found.
  EXPECT_EQ(FindTeacher(QStringLiteral("张三")), 0);
  EXPECT_EQ(FindTeacher(QStringLiteral("张三(2)")), 2);
  EXPECT_TRUE(ui.calls.isEmpty());
  // A second call finds nothing left to do.
  EXPECT_TRUE(RenameNamesakes().isEmpty());
}

TEST_F(Namesakes, NewNamesAreFreeAndTheFirstOfANameKeepsIt) {
  const struct {
    QStringList names, after, renamed;
  } cases[] = {
      {{"张三", "张三", "张三"}, {"张三", "张三(2)", "张三(3)"}, {"张三(2)", "张三(3)"}},
      {{"张三", "张三", "张三(2)"}, {"张三", "张三(3)", "张三(2)"}, {"张三(3)"}},
      {{"张三(2)", "张三", "张三(2)", "张三"},
       {"张三(2)", "张三", "张三(2)(2)", "张三(3)"},
       {"张三(2)(2)", "张三(3)"}},
      {{"", "", "李四"}, {"", "", "李四"}, {}},
      {{"李四", "王五"}, {"李四", "王五"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.join(u',').toStdString());
    M.Teachers.clear();
    for (const QString& name : c.names) {
      TeacherRecord t;
      t.姓名 = name;
      M.Teachers.append(t);
    }
    EXPECT_EQ(RenameNamesakes(), c.renamed);
    QStringList after;
    for (const TeacherRecord& t : M.Teachers) after.append(t.姓名);
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(Namesakes, OnceApartEachIsReachedAloneByName) {
  RenameNamesakes();
  ASSERT_EQ(DeleteTeacher(QStringLiteral("张三")), 0);
  EXPECT_TRUE(ui.Messages().isEmpty());
  ASSERT_EQ(M.Teachers.size(), 2);
  EXPECT_EQ(M.Teachers[1].姓名, QStringLiteral("张三(2)"));
  EXPECT_TRUE(M.Classes[a].课表[0].课程.isEmpty());
  EXPECT_EQ(M.Classes[b].课表[5].教师, QStringLiteral("张三(2)"));
  EXPECT_EQ(M.Teachers[1].课表[5], b);
  EXPECT_EQ(M.Teachers[0].特殊情况, QStringLiteral("||张三(2)|"));
}

}  // namespace
}  // namespace zu::test
