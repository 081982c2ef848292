/*
 * Checks adding, renaming, swapping and deleting grades and classes in the shared model M. The
 * tests build a small school, call an operation, then compare its return value, the records in M
 * and the tree calls recorded by ui. Teacher timetables and the OwnerClass of cells refer to a
 * class by its index, while combined courses refer to it by its key text. Deleting or swapping
 * therefore has to renumber indices and drop the recorded changes, and renaming has to rewrite
 * keys. Further tests watch how FindClass keeps its index and how the next grade ID is chosen.
 */
#include "operations/GradesClasses.h"

#include <functional>

#include "OpsFixture.h"
#include "model/Lookups.h"
#include "operations/ClassSubjects.h"
#include "operations/SpecialCourses.h"

namespace zu::test {
namespace {

using GradesClasses = OpsTest;

TEST_F(GradesClasses, AddGradeNamesAndShortNames) {
  struct Case {
    const char* in;
    qint16 result;
    const char* name;
    const char* shortName;
  };
  // Names are trimmed and get 级 only when they do not already end in it: " 高一 " becomes 高一级, while
  // 一年级 stays. The short name drops the ending and adds a full-width dot. Blank names and names
  // with a bar or comma give -1.
  const Case cases[] = {
      {" 高一 ", 0, "高一级", "高一．"},
      {"一年级", 1, "一年级", "一．"},
      {"2008级", 2, "2008级", "2008．"},
      {"   ", -1, "", ""},
      {"初|二", -1, "", ""},
      {"初,二", -1, "", ""},
  };
  // The cases share one model and depend on their order: each accepted grade gets the next index,
  // 0, 1 and 2. The three rejected ones must leave nothing behind, as the size check after the
  // loop confirms.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const qint16 g = AddGrade(QString::fromUtf8(c.in));
    ASSERT_EQ(g, c.result);
    if (g < 0) continue;
    EXPECT_EQ(M.Grades[g].名称, QString::fromUtf8(c.name));
    EXPECT_EQ(M.Grades[g].简称, QString::fromUtf8(c.shortName));
    EXPECT_EQ(M.Grades[g].ID, g + 1);
  }
  EXPECT_EQ(M.Grades.size(), 3);
  // Adding a name that exists returns its index. No fourth record or tree node appears, so the
  // call list below still has three entries.
  EXPECT_EQ(AddGrade(QStringLiteral("高一级")), 0);
  EXPECT_EQ(
      ui.CallsOf(QStringLiteral("TreeAddNode")),
      QStringList({QStringLiteral("|Mlj高一级|高一级|6"), QStringLiteral("|Mlj一年级|一年级|6"),
                   QStringLiteral("|Mlj2008级|2008级|6")}));
}

TEST_F(GradesClasses, AddClassCreatesTheGradeAndFillsTheEmptyRecord) {
  // Set before AddClass because the new class takes its presets from here. Cell 4, which gets no
  // preset in this test, ends up as 自动.
  M.预设课表[3] = QStringLiteral("语文");
  const qint16 b = AddClass(QStringLiteral(" 高一 "), QStringLiteral("3"));
  ASSERT_EQ(b, 0);
  const ClassRecord& c = M.Classes[0];
  EXPECT_EQ(c.年级名, QStringLiteral("高一级"));
  EXPECT_EQ(c.年级名简, QStringLiteral("高一．"));
  EXPECT_EQ(c.班名, QStringLiteral("3班"));
  EXPECT_EQ(c.班名简, QStringLiteral("3"));
  EXPECT_EQ(c.ID, 1);
  ASSERT_EQ(c.课表.size(), M.LastCell + 1);
  EXPECT_EQ(c.课表[3].预设, QStringLiteral("语文"));
  EXPECT_EQ(c.课表[4].预设, QStringLiteral("自动"));
  ASSERT_EQ(c.科目.size(), 1);
  EXPECT_EQ(c.科目[0].特殊.size(), M.LastSlot + 1);
  EXPECT_EQ(c.科目[0].TypeSettings.size(), 1);
  EXPECT_TRUE(ui.calls.contains(QStringLiteral("TreeAddNode|Mlj高一级|Sba高一级3班|3班|1")));

  const qint16 second = AddClass(QStringLiteral("高一级"), QStringLiteral("4班"));
  EXPECT_EQ(second, 1);
  // A new class must own its own cells: index 1 here, not the 0 of the class before it.
  for (const CellRecord& k : M.Classes[1].课表) EXPECT_EQ(k.OwnerClass, 1);
  // The lookup uses the completed names, so 高一 with 3班 finds the existing 高一级3班 at index 0 and
  // adds nothing.
  EXPECT_EQ(AddClass(QStringLiteral("高一"), QStringLiteral("3班")), 0);
  // A missing grade or a bar in the class name is refused before any record is added, so the size
  // stays 2.
  EXPECT_EQ(AddClass(QStringLiteral(""), QStringLiteral("5")), -1);
  EXPECT_EQ(AddClass(QStringLiteral("高一"), QStringLiteral("5|6")), -1);
  EXPECT_EQ(M.Classes.size(), 2);
}

// Classes added one after another: the class index is brought up to date,
// not built again for each class nor looked at whole for each miss, and
// what it finds is what a scan of the list finds: the first of namesakes,
// names written in place (and said so) too.
TEST_F(GradesClasses, FindClassKeepsItsIndexAcrossAddsAndSeesNamesWrittenInPlace) {
  constexpr int kClasses = 200;
  // Both counters keep running over the life of the program, so only the differences from these
  // starting values mean anything.
  const qint64 built = ClassIndexBuilt(), looked = ClassIndexWork();
  for (int i = 0; i < kClasses; ++i) {
    AddTeacher(QStringLiteral("师%1").arg(i), QString());  // teacher names change between
    ASSERT_EQ(AddClass(QStringLiteral("高一"), QString::number(i + 1)), i);
  }
  EXPECT_LE(ClassIndexBuilt() - built, 3) << "brought up to date, not built for each class";
  // The limit is 6000 records for 200 classes. Scanning the whole list at each miss would look at
  // 0 + 1 + ... + 199 = 19900.
  EXPECT_LE(ClassIndexWork() - looked, 30 * kClasses) << "records looked at, per class added";
  for (int i = 0; i < kClasses; ++i)
    EXPECT_EQ(FindClass(QStringLiteral("高一级%1班").arg(i + 1)), i);
  EXPECT_EQ(FindClass(QStringLiteral("高一级0班")), -1);

  struct Case {
    const char* what;
    int ban;
    const char* grade;
    const char* name;
    const char* key;
    int found;
  };
  // The cases build on one another, as the model is not reset between them. Index 50 starts as
  // 51班. Index 150 takes the name 3班, but index 2 had it first and is still the answer. Index 0
  // takes the name 9班 and now comes before index 8, so the answer moves to 0.
  const Case cases[] = {
      {"a class renamed in place is found by its new name", 50, "高一级", "新班", "高一级新班", 50},
      {"and no longer by its old one", 50, "高一级", "新班", "高一级51班", -1},
      {"a namesake after the first is not taken", 150, "高一级", "3班", "高一级3班", 2},
      {"a namesake before the first is taken", 0, "高一级", "9班", "高一级9班", 0},
      {"the last record written in place", kClasses - 1, "高二级", "1班", "高二级1班",
       kClasses - 1},
  };
  for (const Case& c : cases) {
    M.Classes[c.ban].年级名 = QString::fromUtf8(c.grade);
    M.Classes[c.ban].班名 = QString::fromUtf8(c.name);
    // Names written directly into a record need this call before the next lookup. The last record
    // is the exception, and its case checks that FindClass notices the change unaided.
    if (c.ban != kClasses - 1) ClassNamesChanged();  // as the writers say; the last is seen
    EXPECT_EQ(FindClass(QString::fromUtf8(c.key)), c.found) << c.what;
  }
  // Renaming through the operation needs no ClassNamesChanged from the caller. Index 10 was 11班,
  // which must no longer be found.
  RenameClass(10, QStringLiteral("甲"));
  EXPECT_EQ(FindClass(QStringLiteral("高一级甲班")), 10);
  EXPECT_EQ(FindClass(QStringLiteral("高一级11班")), -1);
}

// A class added takes the first record without a 班名, wherever it stands,
// and is appended when there is none.
TEST_F(GradesClasses, AddClassTakesTheFirstFreeRecord) {
  struct Case {
    const char* what;
    // Empties zero or more class names in place. The field taken is the index the next added class
    // must get.
    std::function<void()> free;
    int taken;
  };
  const Case cases[] = {
      {"none free", [] {}, 5},
      {"one in the middle",
       [] {
         M.Classes[2].班名.clear();
         ClassNamesChanged();
       },
       2},
      {"the first and the last",
       [] {
         M.Classes[4].班名.clear();
         M.Classes[0].班名.clear();
         ClassNamesChanged();
       },
       0},
      {"the last only, unsaid (an end)", [] { M.Classes[4].班名.clear(); }, 4},
  };
  for (const Case& c : cases) {
    ResetSchool(5, 4, 1);
    for (int i = 0; i < 5; ++i) AddClass(QStringLiteral("高一"), QString::number(i + 1));
    // Looks up a class while all five names are present, so the index is current before free
    // clears names underneath it.
    ASSERT_EQ(FindClass(QStringLiteral("高一级5班")), 4);
    c.free();
    EXPECT_EQ(AddClass(QStringLiteral("高二"), QStringLiteral("1")), c.taken) << c.what;
    EXPECT_EQ(FindClass(QStringLiteral("高二级1班")), c.taken) << c.what;
    // A second class takes the next free place. With records 0 and 4 free, the first class took 0
    // and this one takes 4. In the other cases no gap is left, so it is appended at 5, or at 6
    // when the first was itself appended at 5.
    EXPECT_EQ(AddClass(QStringLiteral("高二"), QStringLiteral("2")),
              c.taken == 5 ? 6 : (c.taken == 0 ? 4 : 5))
        << c.what << ", the next";
  }
}

// Five classes, a teacher booked in each of them and once by a combined
// course whose index equals a class index.
class DeleteClassTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    for (int i = 0; i < 5; ++i) AddClass(QStringLiteral("高一"), QString::number(i + 1));
    t = AddTinyTeacher(QStringLiteral("甲"));
    // Cell c holds class index c, so after a deletion each cell shows directly how its index was
    // changed.
    for (qint16 c = 0; c < 5; ++c) M.Teachers[t].课表[c] = c;
    M.Teachers[t].课表[6] = 3;
    // A nonzero mark in 大课 means that the number in the same cell of 课表 is a combined-course
    // index, not a class index.
    M.Teachers[t].大课[6] = 1;
  }
  qint16 t = -1;
};

TEST_F(DeleteClassTest, RenumbersTeachersOwnersAndForgetsChanges) {
  // Puts an entry into the change record first, otherwise the zero count below would prove
  // nothing.
  RecordSomething();
  EXPECT_EQ(DeleteClass(2), 0);
  ASSERT_EQ(M.Classes.size(), 4);
  EXPECT_EQ(M.Classes[2].班名, QStringLiteral("4班"));
  // The cell of deleted class 2 becomes free (-1). Classes 3 and 4 move down to 2 and 3, and 0 and
  // 1 keep their numbers.
  const QList<qint16> expected = {0, 1, -1, 2, 3};
  EXPECT_EQ(M.Teachers[t].课表.mid(0, 5), expected);
  EXPECT_EQ(M.Teachers[t].课表[6], 3) << "a combined-course entry is no class index";
  for (qsizetype i = 0; i < M.Classes.size(); ++i)
    for (const CellRecord& k : M.Classes[i].课表) ASSERT_EQ(k.OwnerClass, i);
  EXPECT_EQ(ChangeRecord().Count(), 0) << "undo would write into the wrong class";
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Remove")),
            QStringList{QStringLiteral("高一级3班|Sba")});
}

TEST_F(DeleteClassTest, CombinedCoursesLoseTheKeyAndABareCourseBooksNobody) {
  SpecialCourseRecord both{{QStringLiteral("乙")},
                           {QStringLiteral("高一级1班"), QStringLiteral("高一级2班")},
                           QStringLiteral("体育"),
                           -1,
                           QList<qint16>(M.LastSlot + 1, 0)};
  SpecialCourseRecord alone = both;
  alone.教师 = {QStringLiteral("甲")};
  alone.班级 = {QStringLiteral("高一级1班")};
  SpecialCourseRecord other = both;
  // A class of another grade with the same class name, whose key must survive the deletion of
  // 高一级1班.
  other.班级 = {QStringLiteral("初一年级1班")};
  M.SpecialCourses = {both, alone, other};
  // Teacher 甲 is booked by course 1 at cell 7.
  M.Teachers[t].课表[7] = 1;
  M.Teachers[t].大课[7] = 1;
  DeleteClass(0);
  EXPECT_EQ(M.SpecialCourses[0].班级, QStringList{QStringLiteral("高一级2班")});
  EXPECT_TRUE(M.SpecialCourses[1].班级.isEmpty());
  EXPECT_EQ(M.SpecialCourses[2].班级, QStringList{QStringLiteral("初一年级1班")});
  // Course 1 lost its only class, so its booking of 甲 is released: the cell goes back to -1 and
  // the mark to 0.
  EXPECT_EQ(M.Teachers[t].课表[7], -1);
  EXPECT_EQ(M.Teachers[t].大课[7], 0);
}

TEST_F(GradesClasses, DeletingTheOnlyClassLeavesAnEmptyRecordAndFreeTeachers) {
  AddClass(QStringLiteral("高一"), QStringLiteral("1"));
  const qint16 t = AddTinyTeacher(QStringLiteral("甲"));
  M.Teachers[t].课表[0] = 0;
  M.Teachers[t].课表[1] = 0;
  M.Teachers[t].大课[1] = 1;
  M.Teachers[t].课表.resize(3);  // shorter than the week: brought to full length
  // Copied before the deletion, to show afterwards that the marks were left alone.
  const QList<qint16> combined = M.Teachers[t].大课;
  M.Classes[0].班主任 = QStringLiteral("甲");
  DeleteClass(0);
  // The class list does not become empty: the only record is blanked and stays as index 0. Its
  // names and ID are cleared, but 班主任 is kept.
  ASSERT_EQ(M.Classes.size(), 1);
  const ClassRecord& c = M.Classes[0];
  EXPECT_TRUE(c.班名.isEmpty() && c.年级名.isEmpty() && c.班名简.isEmpty());
  EXPECT_EQ(c.ID, 0);
  EXPECT_EQ(c.班主任, QStringLiteral("甲"));
  ASSERT_EQ(c.科目.size(), 1);
  EXPECT_EQ(c.科目[0].特殊.size(), M.LastSlot + 1);
  EXPECT_EQ(c.课表.size(), M.LastCell + 1);
  // Every cell is freed, including cell 1, which held a combined booking, and the shortened list
  // is back to LastCell + 1 entries.
  EXPECT_EQ(M.Teachers[t].课表, QList<qint16>(M.LastCell + 1, -1));
  EXPECT_EQ(M.Teachers[t].大课, combined) << "the combined marks stay";
}

TEST_F(GradesClasses, RenameClass) {
  AddClass(QStringLiteral("高一"), QStringLiteral("1"));
  AddClass(QStringLiteral("高一"), QStringLiteral("2"));
  AddClass(QStringLiteral("初一年级"), QStringLiteral("1"));
  AddClass(QStringLiteral("一年级"), QStringLiteral("1"));
  // The first key contains the second as its ending, so renaming 一年级1班 by replacing text inside
  // keys would also damage 初一年级1班. Keys have to be compared whole.
  M.SpecialCourses[0].班级 = {QStringLiteral("初一年级1班"), QStringLiteral("一年级1班")};
  M.SpecialCourses[0].课程 = QStringLiteral("体育");

  // Renaming a class to the name it already has succeeds and returns its index, but touches no
  // tree node.
  EXPECT_EQ(RenameClass(0, QStringLiteral("1班")), 0);
  EXPECT_TRUE(ui.CallsOf(QStringLiteral("TreeSetNode")).isEmpty());
  // 2 is completed to 2班, which the same grade already has, so the rename is refused.
  EXPECT_EQ(RenameClass(0, QStringLiteral("2")), -1);
  EXPECT_EQ(RenameClass(0, QStringLiteral("  ")), -1);
  EXPECT_EQ(RenameClass(0, QStringLiteral("a|b")), -1);
  EXPECT_EQ(M.Classes[0].班名, QStringLiteral("1班"));

  EXPECT_EQ(RenameClass(3, QStringLiteral(" 9 ")), 3);
  EXPECT_EQ(M.Classes[3].班名, QStringLiteral("9班"));
  EXPECT_EQ(M.Classes[3].班名简, QStringLiteral("1")) << "the short name stays";
  EXPECT_EQ(M.SpecialCourses[0].班级,
            QStringList({QStringLiteral("初一年级1班"), QStringLiteral("一年级9班")}));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeSetNode")),
            QStringList{QStringLiteral("Sba一年级1班|Sba一年级9班|9班")});
}

TEST_F(GradesClasses, RenameGradeCarriesClassesAndCourseKeys) {
  AddClass(QStringLiteral("一年级"), QStringLiteral("1"));
  AddClass(QStringLiteral("初一年级"), QStringLiteral("1"));
  // Again one key ends with the other, so only the class whose grade is exactly 一年级 may change.
  M.SpecialCourses[0].班级 = {QStringLiteral("一年级1班"), QStringLiteral("初一年级1班")};
  // Four refusals: the unchanged name, an unknown grade, a name already taken and a name with a
  // bar. None of them may redraw the tree.
  EXPECT_EQ(RenameGrade(QStringLiteral("一年级"), QStringLiteral("一年级")), -1);
  EXPECT_EQ(RenameGrade(QStringLiteral("三年级"), QStringLiteral("四年")), -1);
  EXPECT_EQ(RenameGrade(QStringLiteral("一年级"), QStringLiteral("初一年级")), -1);
  EXPECT_EQ(RenameGrade(QStringLiteral("一年级"), QStringLiteral("二|年")), -1);
  EXPECT_TRUE(ui.CallsOf(QStringLiteral("WriteTreeview1")).isEmpty());

  EXPECT_EQ(RenameGrade(QStringLiteral("一年级"), QStringLiteral("二年")), 0);
  EXPECT_EQ(M.Grades[0].名称, QStringLiteral("二年级"));
  // The short name does not follow the full name. RenameGradeShort changes it separately.
  EXPECT_EQ(M.Grades[0].简称, QStringLiteral("一．"));
  EXPECT_EQ(M.Classes[0].年级名, QStringLiteral("二年级"));
  EXPECT_EQ(M.Classes[1].年级名, QStringLiteral("初一年级"));
  EXPECT_EQ(M.SpecialCourses[0].班级,
            QStringList({QStringLiteral("二年级1班"), QStringLiteral("初一年级1班")}));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("WriteTreeview1")).size(), 1);
}

TEST_F(GradesClasses, RenameGradeShort) {
  AddClass(QStringLiteral("高一"), QStringLiteral("1"));
  AddGrade(QStringLiteral("高二"));
  EXPECT_EQ(RenameGradeShort(QStringLiteral("无"), QStringLiteral("初一")), -1);
  // Refused because 高二级 shortens to 高二．, which the second grade already has.
  EXPECT_EQ(RenameGradeShort(QStringLiteral("高一．"), QStringLiteral("高二级")), -1);
  EXPECT_EQ(RenameGradeShort(QStringLiteral("高一．"), QStringLiteral("初一")), 0);
  EXPECT_EQ(M.Grades[0].简称, QStringLiteral("初一．"));
  // Each class carries its own copy of the short grade name, and the rename has to update that
  // too.
  EXPECT_EQ(M.Classes[0].年级名简, QStringLiteral("初一．"));
}

TEST_F(GradesClasses, SwapClassesWithinAGradeOnly) {
  AddClass(QStringLiteral("高一"), QStringLiteral("1"));
  AddClass(QStringLiteral("高一"), QStringLiteral("2"));
  AddClass(QStringLiteral("高二"), QStringLiteral("1"));
  const qint16 t = AddTinyTeacher(QStringLiteral("甲"));
  M.Teachers[t].课表[0] = 0;
  M.Teachers[t].课表[1] = 1;
  M.Teachers[t].课表[2] = 1;
  M.Teachers[t].大课[2] = 1;
  RecordSomething();
  // Classes of different grades, a class with itself and an index beyond the list all return 0 and
  // change nothing, so the recorded change is still there.
  EXPECT_EQ(SwapClasses(1, 2), 0);
  EXPECT_EQ(SwapClasses(1, 1), 0);
  EXPECT_EQ(SwapClasses(0, 9), 0);
  EXPECT_EQ(ChangeRecord().Count(), 1);

  // Here -1 reports that the swap was made, while 0 above meant nothing happened.
  EXPECT_EQ(SwapClasses(0, 1), -1);
  EXPECT_EQ(M.Classes[0].班名, QStringLiteral("2班"));
  // The cells were 0, 1, 1. The first two exchange their class indices, but the third is a
  // combined-course index and stays 1.
  EXPECT_EQ(M.Teachers[t].课表.mid(0, 3), QList<qint16>({1, 0, 1}));
  EXPECT_EQ(M.Classes[0].课表[0].OwnerClass, 0);
  EXPECT_EQ(M.Classes[1].课表[0].OwnerClass, 1);
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(GradesClasses, DeleteGradeTakesAllItsClasses) {
  AddClass(QStringLiteral("高一"), QStringLiteral("1"));
  AddClass(QStringLiteral("高二"), QStringLiteral("1"));
  // The two classes of 高一 are not neighbours. Once index 0 is deleted, the other moves from 2 to
  // 1, so the deletion must allow for shifting indices.
  AddClass(QStringLiteral("高一"), QStringLiteral("2"));
  EXPECT_EQ(DeleteGrade(QStringLiteral("高三级")), -1);
  EXPECT_EQ(DeleteGrade(QStringLiteral("高一级")), 0);
  ASSERT_EQ(M.Classes.size(), 1);
  EXPECT_EQ(M.Classes[0].Key(), QStringLiteral("高二级1班"));
  ASSERT_EQ(M.Grades.size(), 1);
  EXPECT_EQ(M.Grades[0].名称, QStringLiteral("高二级"));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Remove")).last(), QStringLiteral("高一级|Mlj"));

  DeleteGrade(QStringLiteral("高二级"));
  // Like the class list, the grade list keeps one blank record with ID 0 when its last grade goes.
  EXPECT_EQ(M.Grades.size(), 1);
  EXPECT_TRUE(M.Grades[0].名称.isEmpty());
  EXPECT_EQ(M.Grades[0].ID, 0);
  EXPECT_TRUE(M.Classes[0].班名.isEmpty());
}

TEST(NextIds, OneAboveTheLargestAndNeverPastTheRange) {
  FakeFrontend ui;
  ResetSchool();
  M.Grades = {GradeRecord{QString(), QString(), 0}, GradeRecord{QString(), QString(), 5},
              GradeRecord{QString(), QString(), 3}};
  EXPECT_EQ(NextGradeId(), 6);
  // 32767 is the largest qint16, so one above it would overflow. The result is 2, the lowest ID
  // free here.
  M.Grades = {GradeRecord{QString(), QString(), 32767}, GradeRecord{QString(), QString(), 1}};
  EXPECT_EQ(NextGradeId(), 2);
}

}  // namespace
}  // namespace zu::test
