// The consistency check: a sound school costs nothing, each defect one
// repair of its own.
#include "operations/ModelCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/Lookups.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Each test starts from one sound school, damages it by hand and then compares the count
// CheckModel returns with the state it leaves. The links under test run both ways: a class cell
// names its course and teacher, and that teacher's timetable holds the class index at the same
// cell, with -1 for free.
class ModelCheckTest : public ::testing::Test {
 public:  // the case table reaches in through a reference
  void SetUp() override { build(1, 1); }
  // Replaces the whole school, so it can be called again in the middle of a test. With 5 days, 4
  // periods and one week there are 20 cells, 0 to 19.
  void build(int weeks, int lessonTypes) {
    test::ResetSchool(5, 4, weeks);
    while (M.所有课性质.size() < lessonTypes) M.所有课性质.append(QStringLiteral("自习"));
    a = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    b = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("2班"));
    M.Grades[0].ID = 1;
    for (qint16 c : {a, b}) {
      test::AddTinySubject(c, QStringLiteral("语文"), QStringLiteral("张三"), 5);
      test::AddTinySubject(c, QStringLiteral("数学"), QStringLiteral("李四"), 4);
      for (ClassSubjectRecord& s : M.Classes[c].科目) {
        // One settings entry for each lesson type. The daily and morning limits are set because
        // limits left at zero are themselves counted as repairs.
        s.TypeSettings.resize(lessonTypes);
        s.TypeSettings[0].日最大课时 = 2;
        s.TypeSettings[0].上午最大课时数 = 2;
      }
    }
    // Index plus one, so no two teachers share an ID. Tests that add a teacher and expect an exact
    // count give it a further ID by hand.
    for (qsizetype t = 0; t < M.Teachers.size(); ++t) M.Teachers[t].ID = qint16(t + 1);
    // 张三 is in class a at cell 0 and in class b at cell 1, while 李四 has class a at cell 1. No
    // teacher is in two classes at once, and the cases below rely on these three positions.
    test::PutLesson(a, 0, QStringLiteral("语文"));
    test::PutLesson(a, 1, QStringLiteral("数学"));
    test::PutLesson(b, 1, QStringLiteral("语文"));
  }
  CellRecord& cell(qint16 c, qint16 k) { return M.Classes[c].课表[k]; }
  // Looked up by name at each use, as a check may delete teachers and so move the indexes.
  qint16 zhang() const { return FindTeacher(QStringLiteral("张三")); }
  qint16 a = 0, b = 0;
  test::FakeFrontend ui;
};

TEST_F(ModelCheckTest, SoundSchoolNeedsNoRepair) {
  EXPECT_EQ(CheckModel(), 0);
  EXPECT_EQ(M.极简, -1);
  EXPECT_EQ(cell(a, 0).课程, QStringLiteral("语文"));
  EXPECT_EQ(M.Teachers[zhang()].课表[1], b);
}

// QList copies share their data until one side writes. A repair that wrote without detaching first
// would also alter copies taken earlier, for instance one kept for comparison.
TEST_F(ModelCheckTest, ACopyTakenBeforeTheCheckKeepsTheSchoolAsItWas) {
  cell(a, 0).教师 = QStringLiteral("无名");
  M.Teachers[zhang()].课表[5] = b;
  M.Classes[a].科目[0].TypeSettings[0].分组 = QStringLiteral("2,1");
  // Taken after the damage and before the check, so the copies must still show the damaged values
  // at the end.
  const QList<ClassRecord> classes = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;
  EXPECT_GT(CheckModel(), 0);
  EXPECT_TRUE(cell(a, 0).课程.isEmpty());
  EXPECT_EQ(M.Teachers[zhang()].课表[5], -1);
  EXPECT_EQ(classes[a].课表[0].教师, QStringLiteral("无名"));
  EXPECT_EQ(classes[a].课表[0].课程, QStringLiteral("语文"));
  EXPECT_EQ(teachers[zhang()].课表[5], b);
  EXPECT_EQ(classes[a].科目[0].TypeSettings[0].分组, QStringLiteral("2,1"));
}

TEST_F(ModelCheckTest, ASoundSchoolIsCheckedWithoutCopyingItsLists) {
  // Runs before the copies are taken, so that anything the check writes without counting is
  // already in place.
  ASSERT_EQ(CheckModel(), 0);
  const QList<ClassRecord> classes = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;
  EXPECT_EQ(CheckModel(), 0);
  const QList<ClassRecord>& now = M.Classes;
  // Equal data pointers mean that the second check never detached the lists. Mere non-const access
  // while the copies exist would give M a new buffer, even with no value changed.
  ASSERT_EQ(now.constData(), classes.constData());
  const QList<TeacherRecord>& nowTeachers = M.Teachers;
  ASSERT_EQ(nowTeachers.constData(), teachers.constData());
}

// Nothing is damaged here, yet the count is 2: a result above zero does not by itself mean that a
// defect was mended.
TEST_F(ModelCheckTest, MoreLessonTypesAndWeeksSwitchMinimalModeOffAndCount) {
  build(2, 3);
  EXPECT_EQ(CheckModel(), 2);
  EXPECT_EQ(M.极简, 0);
}

// Both bounds follow from the size of the week: 5 days by 4 periods by 1 week gives 20 positions,
// so the last index is 19. They are set anew at no cost.
TEST_F(ModelCheckTest, BoundsAreRewrittenWithoutCounting) {
  M.LastSlot = 3;
  M.LastCell = 7;
  EXPECT_EQ(CheckModel(), 0);
  EXPECT_EQ(M.LastSlot, 19);
  EXPECT_EQ(M.LastCell, 19);
}

// Before the check the list is 张三, unnamed, 错误3, unnamed. Deleting the last one by its generated
// name would hit the real 错误3 at index 2 instead, so indexes 0 and 2 must be the ones that remain.
TEST_F(ModelCheckTest, UnnamedTeachersAreDeletedByIndex) {
  const qint16 extra1 = test::AddTinyTeacher(QStringLiteral("错误3"));
  const qint16 extra2 = test::AddTinyTeacher(QStringLiteral("王五"));
  M.Teachers[extra2].姓名.clear();  // index 3: its generated name 错误3 is taken
  M.Teachers[1].姓名.clear();       // 李四 gone: his cells no longer match
  Q_UNUSED(extra1);
  const qint16 repairs = CheckModel();
  QStringList names;
  for (const TeacherRecord& t : M.Teachers) names.append(t.姓名);
  EXPECT_EQ(names, (QStringList{QStringLiteral("张三"), QStringLiteral("错误3")}));
  // Only a lower bound, since the lessons 李四 leaves behind add repairs of their own to the two
  // deletions.
  EXPECT_GE(repairs, 2);
}

// The teacher list is not emptied: a lone unnamed record stays and costs nothing. The timetables
// are sized to LastCell + 1 first, so that their length is no defect.
TEST_F(ModelCheckTest, TheOnlyUnnamedTeacherStays) {
  test::ResetSchool(5, 4, 1);
  M.Grades[0].ID = 1;
  M.Teachers[0].ID = 1;
  M.Teachers[0].课表 = QList<qint16>(M.LastCell + 1, -1);
  M.Classes[0].课表.resize(M.LastCell + 1);
  EXPECT_EQ(CheckModel(), 0);
  EXPECT_EQ(M.Teachers.size(), 1);
}

TEST_F(ModelCheckTest, EachDefectIsOneRepair) {
  // The damage and the check take the fixture as an argument because a and b are only known once
  // build has run.
  struct Case {
    const char* what;
    std::function<void(ModelCheckTest&)> damage;
    int repairs;
    std::function<void(ModelCheckTest&)> check;
  };
  const Case cases[] = {
      {"negative lesson type", [](auto&) { M.课性质[4] = -1; }, 1,
       [](auto&) { EXPECT_EQ(M.课性质[4], 0); }},
      {"short school presets are padded free for placement", [](auto&) { M.预设课表.resize(3); }, 1,
       [](auto&) {
         // Three entries grow to 20. The 17 added ones count together as a single repair.
         ASSERT_EQ(M.预设课表.size(), 20);
         EXPECT_EQ(M.预设课表[19], QStringLiteral("自动"));
       }},
      {"teacher entry pointing at another teacher's cell",
       [](auto& t) { M.Teachers[t.zhang()].课表[5] = t.b; }, 1,
       [](auto& t) { EXPECT_EQ(M.Teachers[t.zhang()].课表[5], -1); }},
      {"teacher entry beyond the classes", [](auto& t) { M.Teachers[t.zhang()].课表[6] = 9; }, 1,
       [](auto& t) { EXPECT_EQ(M.Teachers[t.zhang()].课表[6], -1); }},
      {"combined entry is not examined",
       [](auto& t) {
         // Class index 9 does not exist, and the case above frees the same entry. Here the mark in
         // 大课 makes the check pass over it.
         M.Teachers[t.zhang()].课表[6] = 9;
         M.Teachers[t.zhang()].大课[6] = 1;
       },
       0, [](auto& t) { EXPECT_EQ(M.Teachers[t.zhang()].课表[6], 9); }},
      {"cell naming an unknown teacher (its teacher's entry is freed too)",
       [](auto& t) { t.cell(t.a, 0).教师 = QStringLiteral("无名"); }, 2,
       [](auto& t) {
         // Two repairs: the cell is emptied, and the entry of 张三, which still pointed at it, is
         // freed.
         EXPECT_TRUE(t.cell(t.a, 0).课程.isEmpty());
         EXPECT_EQ(M.Teachers[t.zhang()].课表[0], -1);
       }},
      {"cell whose teacher is free there", [](auto& t) { M.Teachers[t.zhang()].课表[0] = -1; }, 1,
       [](auto& t) { EXPECT_TRUE(t.cell(t.a, 0).课程.isEmpty()); }},
      {"odd grouping text", [](auto& t) { M.Classes[t.a].科目[0].TypeSettings[0].分组 = "2,1"; }, 1,
       [](auto& t) { EXPECT_TRUE(M.Classes[t.a].科目[0].TypeSettings[0].分组.isEmpty()); }},
      {"grouping text of digits and slashes",
       [](auto& t) { M.Classes[t.a].科目[0].TypeSettings[0].分组 = "2/1/0/4"; }, 0,
       [](auto& t) { EXPECT_EQ(M.Classes[t.a].科目[0].TypeSettings[0].分组, "2/1/0/4"); }},
      {"missing limits",
       [](auto& t) {
         // All three limits are filled, yet the count is 2, so the number of repairs is not the
         // number of fields changed.
         LessonTypeSettings& l = M.Classes[t.a].科目[0].TypeSettings[0];
         l.日最大课时 = l.上午最大课时数 = l.下午最大课时数 = 0;
       },
       2,
       [](auto& t) {
         const LessonTypeSettings& l = M.Classes[t.a].科目[0].TypeSettings[0];
         EXPECT_EQ(l.日最大课时, 5);
         EXPECT_EQ(l.上午最大课时数, 5);
         EXPECT_EQ(l.下午最大课时数, 5);
       }},
      {"lesson where the preset allows none, teacher linked",
       [](auto&) { M.预设课表[0] = QString(); }, 2,
       [](auto& t) {
         // A blank school preset allows no lesson, unlike 自动. Both sides of the link must go, or
         // the teacher would stay busy with a lesson that no longer exists.
         EXPECT_TRUE(t.cell(t.a, 0).课程.isEmpty());
         EXPECT_TRUE(t.cell(t.a, 0).教师.isEmpty());
         EXPECT_EQ(M.Teachers[t.zhang()].课表[0], -1);
       }},
      {"emptied cell keeps its double mark and preset",
       [](auto& t) {
         // Emptying a cell removes the lesson, not what belongs to the position itself, so both
         // marks must survive.
         t.cell(t.a, 0).教师 = QStringLiteral("无名");
         t.cell(t.a, 0).连堂 = 1;
         t.cell(t.a, 0).预设 = QStringLiteral("语文");
       },
       2,
       [](auto& t) {
         EXPECT_EQ(t.cell(t.a, 0).连堂, 1);
         EXPECT_EQ(t.cell(t.a, 0).预设, QStringLiteral("语文"));
       }},
  };
  for (const Case& c : cases) {
    // A fresh school for each case, as the expected counts hold only when a single defect is
    // present.
    build(1, 1);
    c.damage(*this);
    EXPECT_EQ(CheckModel(), c.repairs) << c.what;
    c.check(*this);
  }
}

// Everything the check reads and writes.
struct Checked {
  // The initialisers read M when the object is made, so declaring a Checked takes a snapshot. A
  // list added here joins the comparison by itself through the defaulted operator.
  QList<ClassRecord> classes = M.Classes;
  QList<TeacherRecord> teachers = M.Teachers;
  QList<GradeRecord> grades = M.Grades;
  QList<qint16> types = M.课性质;
  QStringList presets = M.预设课表;
  friend bool operator==(const Checked&, const Checked&) = default;
};

// One repair can upset something the check has already passed, such as a teacher's entry for a
// cell emptied later. A second run that counts nothing and changes nothing shows that the order of
// the steps leaves no such remainder.
TEST_F(ModelCheckTest, OneCheckSettlesADamagedSchool) {
  struct Case {
    const char* what;
    std::function<void(ModelCheckTest&)> damage;
  };
  const Case cases[] = {
      {"subject naming an unknown teacher",
       [](auto& t) { M.Classes[t.a].科目[0].教师 = QStringLiteral("无此人"); }},
      {"subject naming nobody", [](auto& t) { M.Classes[t.a].科目[1].教师.clear(); }},
      {"subject naming a teacher who is busy there",
       [](auto& t) { M.Classes[t.b].科目[0].教师 = QStringLiteral("李四"); }},
      {"cell naming an unknown teacher",
       [](auto& t) { t.cell(t.a, 0).教师 = QStringLiteral("无名"); }},
      {"cell naming two teachers",
       [](auto& t) { t.cell(t.a, 0).教师 = QStringLiteral("张三 李四"); }},
      {"cell whose teacher is free there", [](auto& t) { M.Teachers[t.zhang()].课表[0] = -1; }},
      {"teacher entry pointing at another teacher's cell",
       [](auto& t) { M.Teachers[t.zhang()].课表[1] = t.a; }},
      {"teacher entry beyond the classes", [](auto& t) { M.Teachers[t.zhang()].课表[6] = 9; }},
      {"teacher timetable too short", [](auto& t) { M.Teachers[t.zhang()].课表.resize(1); }},
      {"class timetable too short", [](auto& t) { M.Classes[t.b].课表.resize(1); }},
      {"lesson where the preset allows none", [](auto&) { M.预设课表[1] = QString(); }},
      {"two teachers of one name",
       [](auto& t) {
         // Both teachers named 张三 now claim class b at cell 1, and the cell's text cannot tell
         // them apart.
         const qint16 twin = test::AddTinyTeacher(QStringLiteral("张三"));
         M.Teachers[twin].ID = 7;
         M.Teachers[twin].课表[1] = t.b;
       }},
      {"a later teacher of one name booked where the first is not",
       [](auto& t) {
         // Here only the later 张三 is booked for the lesson in class b. A lookup by name that ends
         // at the first one finds him free.
         const qint16 twin = test::AddTinyTeacher(QStringLiteral("张三"));
         M.Teachers[twin].ID = 7;
         M.Teachers[twin].课表[1] = t.b;
         M.Teachers[t.zhang()].课表[1] = -1;
       }},
      {"an unnamed teacher among others", [](auto&) { M.Teachers[1].姓名.clear(); }},
      {"negative lesson type", [](auto&) { M.课性质[4] = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(1, 1);
    c.damage(*this);
    // The count is ignored on purpose: this test asks only whether anything is left for the next
    // run.
    CheckModel();
    const Checked settled;
    EXPECT_EQ(CheckModel(), 0);
    EXPECT_TRUE(Checked() == settled);
  }
}

// The subject's teacher outranks the one named in the cell. The lesson moves to 王五 instead of
// being emptied, the old entry of 张三 is freed, and all of it counts once.
TEST_F(ModelCheckTest, ANewSubjectTeacherGetsTheLessonsBack) {
  M.Classes[a].科目[0].教师 = QStringLiteral("王五");
  test::AddTinyTeacher(QStringLiteral("王五"));
  M.Teachers.last().ID = 9;
  EXPECT_EQ(CheckModel(), 1);
  EXPECT_EQ(M.Teachers[zhang()].课表[0], -1);
  EXPECT_EQ(cell(a, 0).课程, QStringLiteral("语文"));
  EXPECT_EQ(cell(a, 0).教师, QStringLiteral("王五"));
}

}  // namespace
}  // namespace zu
