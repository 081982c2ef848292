/*
 * Exercises the operations that add, rename, delete and reassign class subjects and teachers, with
 * side trips into grades, classes, rooms and groups. A typical test builds a tiny school through
 * the fixture, runs an operation, then reads the school lists, the recorded UI calls and the
 * change log to see what happened. Operations report an index or zero on success and a negative
 * number on refusal. Later tests compare whole school images around undo and redo, and read work
 * counters to bound the cost of name lookups. Tests that write names or IDs straight into the
 * lists usually announce it before the next lookup, since lookups go through an index.
 */
#include "operations/ClassSubjects.h"

#include <functional>

#include "OpsFixture.h"
#include "model/Lookups.h"
#include "model/Pinyin.h"
#include "operations/DefaultSchool.h"
#include "operations/GradesClasses.h"
#include "operations/ModelCheck.h"
#include "operations/RoomsGroups.h"
#include "rules/LessonOps.h"
#include "support/SchoolChecker.h"

namespace zu::test {
namespace {

using ClassSubjects = OpsTest;

// Adding a subject to a class also makes a group of that name when there is none, and otherwise
// copies the settings of the existing group's template into the new subject record. The return
// value is the subject's index within the class. The first add reuses the blank record of a new
// class, which gives index 0 instead of 1.
TEST_F(ClassSubjects, AddClassSubjectCopiesTheGroupTemplate) {
  const qint16 b = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  EXPECT_EQ(AddClassSubject(b, QStringLiteral("语文"), QString()), 0) << "fills the empty record";
  ASSERT_EQ(M.Groups.size(), 1);
  EXPECT_EQ(M.Groups[0].名称, QStringLiteral("语文"));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1Add")),
            QStringList{QStringLiteral("语文|Sgp|Mgp|")});
  EXPECT_EQ(M.Classes[b].科目[0].TypeSettings[0].课时, 1);
  EXPECT_EQ(M.Classes[b].科目[0].TypeSettings[0].折算, 100) << "full weight from the start";
  EXPECT_EQ(M.Groups[0].Template.TypeSettings[0].折算, 100);

  // The third argument, 2, comes back below as 主科 of the copied subject. The template is then
  // altered by hand, so each later match can only come from copying the template at the time of
  // the add.
  const qint16 g = AddGroup(QStringLiteral("电脑"), QString(), 2, -1);
  M.Groups[g].Template.教室 = QStringLiteral("机房");
  M.Groups[g].Template.特殊[3] = 8;
  M.Groups[g].Template.TypeSettings[0].折算 = 50;
  EXPECT_EQ(AddClassSubject(b, QStringLiteral("电脑"), QString()), 1);
  const ClassSubjectRecord& s = M.Classes[b].科目[1];
  EXPECT_EQ(s.教室, QStringLiteral("机房"));
  EXPECT_EQ(s.特殊[3], 8);
  EXPECT_EQ(s.主科, 2);
  EXPECT_EQ(s.TypeSettings[0].折算, 50);
  // Adding a subject the class already has returns its index, 1, and ignores the room argument: 机房
  // stays and 微机室 is dropped. Callers can therefore add without checking first, but can't use the
  // call to change a room.
  EXPECT_EQ(AddClassSubject(b, QStringLiteral("电脑"), QStringLiteral("微机室")), 1);
  EXPECT_EQ(M.Classes[b].科目[1].教室, QStringLiteral("机房")) << "an existing subject is kept";
  EXPECT_EQ(AddClassSubject(b, QStringLiteral("体|育"), QString()), -1);
  EXPECT_EQ(M.Classes[b].科目.size(), 2);
}

// Runs each name-taking operation against each unacceptable name. A refusal must return -1, leave
// the entities equal to what they were, and show exactly one message. Blank names are a separate
// rule: also refused, but silently.
TEST_F(ClassSubjects, RefusedNamesChangeNothingAndSayWhy) {
  const qint16 b = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("甲"), 3);
  AddRoom(QStringLiteral("101"), QString());
  using Op = qint16 (*)(const QString&);
  // The operations are held as plain function pointers, so the lambdas can't capture anything.
  // That is why class 0, teacher 甲, room 101 and the other targets are spelled out in them and
  // must match the setup above.
  const std::pair<const char*, Op> ops[] = {
      {"AddGrade", [](const QString& n) { return AddGrade(n); }},
      {"RenameGrade", [](const QString& n) { return RenameGrade(QStringLiteral("高一级"), n); }},
      {"AddClass", [](const QString& n) { return AddClass(QStringLiteral("高一级"), n); }},
      {"AddClass grade", [](const QString& n) { return AddClass(n, QStringLiteral("2")); }},
      {"RenameClass", [](const QString& n) { return RenameClass(0, n); }},
      {"SetClassShortName", [](const QString& n) { return SetClassShortName(0, n); }},
      {"RenameGradeShort",
       [](const QString& n) { return RenameGradeShort(QStringLiteral("高一"), n); }},
      {"AddRoom", [](const QString& n) { return AddRoom(n, QString()); }},
      {"RenameRoom",
       [](const QString& n) {
         // The name arrives as a const reference, so a local copy is made to hand RenameRoom a
         // modifiable string; RenameGroup below gets two such locals.
         QString to = n;
         return RenameRoom(QStringLiteral("101"), to);
       }},
      {"AddGroup", [](const QString& n) { return AddGroup(n, QString(), 0, -1); }},
      {"RenameGroup",
       [](const QString& n) {
         QString from = QStringLiteral("语文"), to = n;
         return RenameGroup(from, to);
       }},
      {"AddClassSubject", [](const QString& n) { return AddClassSubject(0, n, QString()); }},
      {"AssignSubjectTeacher subject",
       [](const QString& n) { return AssignSubjectTeacher(0, QStringLiteral("乙"), n); }},
      {"AssignSubjectTeacher teacher",
       [](const QString& n) { return AssignSubjectTeacher(0, n, QStringLiteral("数学")); }},
      {"ChangeSubjectTeacher",
       [](const QString& n) {
         return ChangeSubjectTeacher(0, QStringLiteral("甲"), QStringLiteral("语文"), n);
       }},
      {"AddTeacher", [](const QString& n) { return AddTeacher(n, QString()); }},
      {"RenameTeacher", [](const QString& n) { return RenameTeacher(QStringLiteral("甲"), n); }},
  };
  // The bad characters are the two separators, | and comma, control characters from U+0001 up to
  // U+001F, and the noncharacters U+FFFE and U+FFFF. Two of the control cases differ in position:
  // one sits inside the name and one ends it, so looking only at the middle or only at the end
  // would not be enough.
  const QString bad[] = {QStringLiteral("甲|乙"),
                         QStringLiteral("甲,乙"),
                         QStringLiteral("甲") + QChar(0x01) + QStringLiteral("乙"),
                         QStringLiteral("甲") + QChar(0x1F),
                         QStringLiteral("甲") + QChar(0xFFFE),
                         QStringLiteral("甲") + QChar(0xFFFF)};
  for (const auto& [what, op] : ops)
    for (const QString& name : bad) {
      SCOPED_TRACE(std::string(what) + " " + name.toStdString());
      // Taken anew for each pair, so a change that slips through is reported under the operation
      // and name that made it, not under a later one.
      const Entities before;
      // Emptied before each call, because the check below counts all messages recorded so far and
      // expects just the one from this refusal.
      ui.calls.clear();
      EXPECT_EQ(op(name), -1);
      EXPECT_TRUE(Entities() == before);
      EXPECT_EQ(ui.Messages().size(), 1);
    }

  // Blank names are refused without a message, and leave no empty record.
  const Entities before;
  ui.calls.clear();
  EXPECT_EQ(AddClassSubject(b, QString(), QString()), -1);
  EXPECT_EQ(AddClassSubject(b, QStringLiteral("  "), QString()), -1);
  EXPECT_EQ(RenameGrade(QStringLiteral("高一级"), QString()), -1);
  EXPECT_EQ(RenameGrade(QStringLiteral("高一级"), QStringLiteral(" ")), -1);
  EXPECT_TRUE(Entities() == before);
  EXPECT_TRUE(ui.Messages().isEmpty());

  // Tab, CR and LF are stored as they are.
  const QString tabbed = QStringLiteral("丙\t丁");
  // The whitespace controls are the exception to the control character rule. Finding the teacher
  // again by the same string shows that the tab was neither trimmed nor replaced on the way in.
  const qint16 t = AddTeacher(tabbed, QString());
  EXPECT_GE(t, 0);
  EXPECT_EQ(FindTeacher(tabbed), t);
  EXPECT_TRUE(ui.Messages().isEmpty());
}

// Deleting a subject removes its ordinary lessons and frees the teacher's cells, but leaves
// combined lessons in place even when they carry the same subject name. A class never drops to
// zero subject records here: the last one is replaced by a blank record whose inner lists still
// have their full length, so code that indexes them keeps working.
TEST_F(ClassSubjects, DeleteTheOnlySubjectClearsItsLessonsButNotCombinedOnes) {
  const qint16 b = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("甲"), 3);
  PutLesson(b, 0, QStringLiteral("语文"));
  PutLesson(b, 1, QStringLiteral("语文"));
  // A nonzero 特殊 makes this cell a combined lesson. Cell 0 holds the same subject without the
  // mark, so the two cells show the different treatment side by side.
  M.Classes[b].课表[1].特殊 = 1;
  // The failures have separate codes: -3 for a subject the class doesn't have, -2 for an empty
  // name and -1 for the name 自动. None of them may touch the timetable, as the successful delete
  // afterwards still has to find its lesson.
  EXPECT_EQ(DeleteClassSubject(b, QStringLiteral("数学")), -3);
  EXPECT_EQ(DeleteClassSubject(b, QString()), -2);
  EXPECT_EQ(DeleteClassSubject(b, QStringLiteral("自动")), -1);
  EXPECT_EQ(DeleteClassSubject(b, QStringLiteral("语文")), 0);
  ASSERT_EQ(M.Classes[b].科目.size(), 1);
  EXPECT_TRUE(M.Classes[b].科目[0].名称.isEmpty());
  EXPECT_EQ(M.Classes[b].科目[0].TypeSettings.size(), 1);
  EXPECT_EQ(M.Classes[b].科目[0].特殊.size(), M.LastSlot + 1);
  EXPECT_TRUE(M.Classes[b].课表[0].课程.isEmpty());
  EXPECT_EQ(M.Teachers[0].课表[0], -1);
  EXPECT_EQ(M.Classes[b].课表[1].课程, QStringLiteral("语文"));
  // Two lessons stood in the timetable but only the ordinary one was cleared, so the log gains one
  // entry and not two.
  EXPECT_EQ(ChangeRecord().Count(), 1) << "the cleared lesson is recorded";
}

TEST_F(ClassSubjects, AddTeacher) {
  struct Case {
    const char* name;
    qint16 result;
  };
  // The rows run in order on one list, so results depend on the rows before them: 张三 gets index 0,
  // 李四 gets 1, and the second 张三 returns 0 again without adding a record. The refused rows take up
  // no index, which leaves two teachers.
  const Case cases[] = {{"   ", -1}, {"张三", 0},   {"李四", 1},
                        {"张三", 0}, {"王|五", -1}, {"王,五", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(AddTeacher(QString::fromUtf8(c.name), QString()), c.result) << c.name;
  ASSERT_EQ(M.Teachers.size(), 2);
  EXPECT_EQ(M.Teachers[0].ID, 1);
  EXPECT_EQ(M.Teachers[1].ID, 2);
  EXPECT_EQ(M.Teachers[0].拼音码, PinyinInitials(QStringLiteral("张三")));
  // A new teacher's lists span every cell from 0 to LastCell, hence the + 1. In 课表 a free cell is
  // -1, because 0 is already the index of the first class.
  EXPECT_EQ(M.Teachers[0].课表, QList<qint16>(M.LastCell + 1, -1));
  EXPECT_EQ(M.Teachers[0].大课, QList<qint16>(M.LastCell + 1, 0));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1Add")),
            QStringList({QStringLiteral("张三|Ste|Mte|"), QStringLiteral("李四|Ste|Mte|")}));

  // The IDs become 0, 5 and 3, so the next one must be 6, one above the largest. Counting records
  // would give 4, and going by the last record would give 4 as well.
  M.Teachers[0].ID = 0;
  M.Teachers[1].ID = 5;
  M.Teachers.append(TeacherRecord{});
  M.Teachers[2].姓名 = QStringLiteral("王五");
  M.Teachers[2].ID = 3;
  TeacherNamesChanged();  // IDs written in place, as a file reader says
  EXPECT_EQ(NextTeacherId(), 6);
}

// Two classes taught by 甲 and 乙, and a combined course of both teachers.
class TeacherUse : public OpsTest {
 protected:
  // Leaves 甲 as teacher record 0 and 乙 as record 1. The third teacher, 甲乙, is named so that it
  // contains both other names: an operation that replaced text inside strings instead of comparing
  // whole names would damage it, and the tests below would notice.
  void SetUp() override {
    OpsTest::SetUp();
    b0 = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
    b1 = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("2班"));
    AddTinySubject(b0, QStringLiteral("语文"), QStringLiteral("甲"), 4);
    AddTinySubject(b1, QStringLiteral("语文"), QStringLiteral("甲"), 4);
    AddTinySubject(b1, QStringLiteral("数学"), QStringLiteral("乙"), 4);
    AddTinyTeacher(QStringLiteral("甲乙"));
    PutLesson(b0, 0, QStringLiteral("语文"));
    PutLesson(b1, 1, QStringLiteral("数学"));
    M.SpecialCourses[0] = SpecialCourseRecord{{QStringLiteral("甲"), QStringLiteral("甲乙")},
                                              {QStringLiteral("高一级1班")},
                                              QStringLiteral("体育"),
                                              -1,
                                              QList<qint16>(M.LastSlot + 1, 0)};
    // The combined lesson is written straight into the cell, with its teachers joined by a space.
    // It occupies cell 2, apart from the ordinary lessons in cells 0 and 1.
    CellRecord& k = M.Classes[b0].课表[2];
    k.特殊 = 1;
    k.课程 = QStringLiteral("体育");
    k.教师 = QStringLiteral("甲 甲乙");
  }
  qint16 b0 = -1, b1 = -1;
};

// A rename has to reach each place that stores the teacher as text: the teacher record, class
// subjects, ordinary and combined lessons, combined courses, and other teachers' slot entries. The
// refusals come first: a name already taken, a blank one, one with a separator, and a teacher who
// doesn't exist.
TEST_F(TeacherUse, RenameTeacher) {
  EXPECT_EQ(RenameTeacher(QStringLiteral("甲"), QStringLiteral("乙")), -1);
  EXPECT_EQ(RenameTeacher(QStringLiteral("甲"), QStringLiteral("  ")), -1);
  EXPECT_EQ(RenameTeacher(QStringLiteral("甲"), QStringLiteral("丙|丁")), -1);
  EXPECT_EQ(RenameTeacher(QStringLiteral("无"), QStringLiteral("丙")), -1);
  EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("甲"));

  // A code typed by hand doesn't survive the rename; it is worked out again from the new name, or
  // the teacher would be listed under the old one's initials.
  M.Teachers[0].拼音码 = QStringLiteral("hand");
  // Entries are separated by |, one per slot. Slot 0 names 甲 and slot 3 names 甲乙, so a correct
  // rename changes only slot 0 and keeps the empty entry and the 1 between them.
  M.Teachers[1].特殊情况 = QStringLiteral("甲||1|甲乙");
  EXPECT_EQ(RenameTeacher(QStringLiteral("甲"), QStringLiteral("丙")), 0);
  EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("丙"));
  EXPECT_EQ(M.Teachers[0].拼音码, PinyinInitials(QStringLiteral("丙")));
  EXPECT_EQ(M.Classes[b0].科目[0].教师, QStringLiteral("丙"));
  EXPECT_EQ(M.Classes[b1].科目[0].教师, QStringLiteral("丙"));
  EXPECT_EQ(M.Classes[b0].课表[0].教师, QStringLiteral("丙"));
  EXPECT_EQ(M.SpecialCourses[0].教师, QStringList({QStringLiteral("丙"), QStringLiteral("甲乙")}));
  EXPECT_EQ(M.Classes[b0].课表[2].教师, QStringLiteral("丙 甲乙"))
      << "a combined lesson's teachers";
  EXPECT_EQ(M.Teachers[1].特殊情况, QStringLiteral("丙||1|甲乙")) << "partners keep naming it";
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Rename")),
            QStringList{QStringLiteral("甲|Ste|丙")});
}

// Deleting a teacher empties the subjects taught, removes the ordinary lessons, and strikes the
// name from combined courses, their lessons and other teachers' slot entries. Combined lessons
// stay, with the teachers that remain. Later teachers move down one index, so 乙 is found at 0
// afterwards.
TEST_F(TeacherUse, DeleteTeacherCascades) {
  M.Teachers[1].特殊情况 = QStringLiteral("甲||甲乙");
  // Puts something in the change log first. The count of 0 after the delete then shows that
  // deleting a teacher empties the log, instead of merely finding it empty already.
  RecordSomething();
  const qint16 before = qint16(M.Teachers.size());
  EXPECT_EQ(DeleteTeacher(QStringLiteral("无")), -1);
  EXPECT_EQ(DeleteTeacher(QStringLiteral("甲")), 0);
  EXPECT_EQ(M.Teachers.size(), before - 1);
  EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("乙"));
  EXPECT_TRUE(M.Classes[b0].科目[0].教师.isEmpty());
  EXPECT_TRUE(M.Classes[b1].科目[0].教师.isEmpty());
  EXPECT_TRUE(M.Classes[b0].课表[0].课程.isEmpty()) << "its ordinary lessons go";
  EXPECT_EQ(M.Classes[b1].课表[1].课程, QStringLiteral("数学"));
  EXPECT_EQ(M.Classes[b0].课表[2].教师, QStringLiteral("甲乙")) << "a longer name stays whole";
  EXPECT_EQ(M.SpecialCourses[0].教师, QStringList{QStringLiteral("甲乙")});
  // Only the whole entry 甲 is emptied; both separators remain, so 甲乙 still belongs to slot 2.
  EXPECT_EQ(M.Teachers[0].特殊情况, QStringLiteral("||甲乙"));
  EXPECT_EQ(ChangeRecord().Count(), 0);
  const QStringList removes = ui.CallsOf(QStringLiteral("TreeView1Remove"));
  EXPECT_EQ(removes, QStringList({QStringLiteral("甲|Ste"), QStringLiteral("甲|BTE")}));
}

// The teacher list keeps one record even after its only teacher is deleted. The name is emptied
// and the ID goes to 0, but 性别 keeps its value, so a blank name is what marks the placeholder, not
// a fully reset record. The combined course also stays, with no teachers.
TEST_F(ClassSubjects, DeleteTheOnlyTeacherLeavesAPlaceholderAndABareCourse) {
  AddTinyTeacher(QStringLiteral("甲"));
  M.Teachers[0].ID = 4;
  M.Teachers[0].性别 = 2;
  M.SpecialCourses[0].教师 = {QStringLiteral("甲")};
  EXPECT_EQ(DeleteTeacher(QStringLiteral("甲")), 0);
  ASSERT_EQ(M.Teachers.size(), 1);
  EXPECT_TRUE(M.Teachers[0].姓名.isEmpty());
  EXPECT_EQ(M.Teachers[0].ID, 0);
  EXPECT_EQ(M.Teachers[0].性别, 2);
  EXPECT_TRUE(M.SpecialCourses[0].教师.isEmpty());
}

// A teacher's constraint text holds one entry per slot: 1 forbids the slot, a name makes that
// teacher a partner there. Partnership is mutual, so setting one teacher's text also rewrites the
// text of partners gained or lost. The result is the teacher's index, or -1 when the teacher is
// unknown.
TEST_F(ClassSubjects, SetTeacherSlotConstraintsKeepsPartnersSymmetric) {
  ResetSchool(2, 2, 1);  // four slots
  for (const char* n : {"A", "B", "C"}) AddTinyTeacher(QString::fromUtf8(n));
  auto ts = [](int t) { return M.Teachers[t].特殊情况; };

  EXPECT_EQ(SetTeacherSlotConstraints(QStringLiteral("X"), QStringLiteral("1")), -1);
  EXPECT_EQ(SetTeacherSlotConstraints(QStringLiteral("A"), QStringLiteral("|||B")), 0);
  EXPECT_EQ(ts(0), QStringLiteral("|||B"));
  EXPECT_EQ(ts(1), QStringLiteral("|||A"));

  // B's slot 3 names A already, so C gets no partner there.
  EXPECT_EQ(SetTeacherSlotConstraints(QStringLiteral("C"), QStringLiteral("|||B")), 2);
  EXPECT_EQ(ts(2), QString()) << "B names A there already";
  EXPECT_EQ(ts(1), QStringLiteral("|||A"));

  // C now forbids slot 0, so A's wish for C there is dropped while B in slot 3 is kept. C's text
  // is still rewritten in its full form, one entry for each of the four slots.
  M.Teachers[2].特殊情况 = QStringLiteral("1");
  SetTeacherSlotConstraints(QStringLiteral("A"), QStringLiteral("C|||B"));
  EXPECT_EQ(ts(0), QStringLiteral("|||B")) << "C forbids slot 0 itself";
  EXPECT_EQ(ts(2), QStringLiteral("1|||")) << "written back with every entry";

  // Of the four entries only the 1 in slot 2 survives: Nobody isn't a teacher and A can't partner
  // itself. The empty slot 3 ends the partnership with B, whose own text is updated in the same
  // call.
  SetTeacherSlotConstraints(QStringLiteral("A"), QStringLiteral("Nobody|A|1|"));
  EXPECT_EQ(ts(0), QStringLiteral("||1|")) << "no partner that is nobody, or oneself";
  EXPECT_EQ(ts(1), QString()) << "B's entry naming A is emptied and all-empty is stored empty";

  SetTeacherSlotConstraints(QStringLiteral("A"), QString());
  EXPECT_EQ(ts(0), QString());
}

// Giving a teacher to a subject that has none keeps its lessons and books the teacher in their
// cells. Replacing one teacher by another removes the subject's lessons first, and the old
// teacher's bookings with them. Teachers and subjects that don't exist yet are created, which is
// why 历史 comes back as index 1.
TEST_F(ClassSubjects, AssignSubjectTeacherReplacesItsTeacherAndLessons) {
  const qint16 b = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  const qint16 km = AddTinySubject(b, QStringLiteral("语文"), QString(), 2);
  PutLesson(b, 0, QStringLiteral("语文"));
  PutLesson(b, 5, QStringLiteral("语文"));
  M.EnforceWeeklyCounts = -1;  // both lessons are planned ones already

  EXPECT_EQ(AssignSubjectTeacher(b, QStringLiteral("甲"), QStringLiteral("语文")), km);
  const qint16 t = FindTeacher(QStringLiteral("甲"));
  ASSERT_GE(t, 0) << "a new name becomes a teacher";
  for (qint16 c : {0, 5}) {
    EXPECT_EQ(M.Classes[b].课表[c].教师, QStringLiteral("甲"));
    EXPECT_EQ(M.Teachers[t].课表[c], b);
  }
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1GpChange")).last(), QString::number(t));
  // Counts recorded UI calls because a repeated assignment should cause none; comparing only the
  // teacher name would miss needless redrawing.
  const int calls = int(ui.calls.size());
  EXPECT_EQ(AssignSubjectTeacher(b, QStringLiteral("甲"), QStringLiteral("语文")), km);
  EXPECT_EQ(ui.calls.size(), calls) << "an existing pairing changes nothing";

  EXPECT_EQ(AssignSubjectTeacher(b, QStringLiteral("乙"), QStringLiteral("语文")), km);
  EXPECT_EQ(M.Classes[b].科目[km].教师, QStringLiteral("乙"));
  EXPECT_TRUE(M.Classes[b].课表[0].课程.isEmpty()) << "another teacher clears the lessons";
  EXPECT_EQ(M.Teachers[t].课表[0], -1);

  EXPECT_EQ(AssignSubjectTeacher(b, QStringLiteral("丙"), QStringLiteral("历史")), 1);
  EXPECT_EQ(AssignSubjectTeacher(b, QStringLiteral("丙|丁"), QStringLiteral("历史")), -1);
}

// Every class timetable and teacher list that an operation leaves as it was
// is still the block it shares with the copy taken before: an operation
// copies only what it writes, so lists shared with the undo images or
// between blank records stay shared.
TEST_F(ClassSubjects, OperationsCopyOnlyTheListsTheyWrite) {
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  // Class indexes refer to the three classes built afresh for each row: 2 is the last, and
  // deleting 1 shifts the class behind it, so indexes held elsewhere must be adjusted.
  const Case cases[] = {
      {"a teacher for a subject without lessons",
       [] { AssignSubjectTeacher(1, QStringLiteral("丙"), QStringLiteral("数学")); }},
      {"a teacher for a subject with lessons",
       [] { AssignSubjectTeacher(0, QStringLiteral("丙"), QStringLiteral("语文")); }},
      {"the last class deleted", [] { DeleteClass(2); }},
      {"a class deleted before others", [] { DeleteClass(1); }},
      {"two classes swapped", [] { SwapClasses(1, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSchool(5, 4, 1);
    for (const char* name : {"1班", "2班", "3班"})
      AddTinyClass(QStringLiteral("高一级"), QString::fromUtf8(name));
    AddTinySubject(0, QStringLiteral("语文"), QStringLiteral("甲"), 2);
    AddTinySubject(1, QStringLiteral("数学"), QStringLiteral("乙"), 2);
    AddTinySubject(2, QStringLiteral("英语"), QStringLiteral("丁"), 2);
    // An idle teacher without lessons. No row has a reason to write to this teacher's lists, so
    // they should remain shared throughout.
    AddTeacher(QStringLiteral("闲"), QString());
    PutLesson(0, 0, QStringLiteral("语文"));
    PutLesson(0, 5, QStringLiteral("语文"));
    M.EnforceWeeklyCounts = -1;
    // Copying a QList shares its storage until one side writes, so these copies cost little and
    // act as a witness: a list that is written to afterwards gets storage of its own.
    const QList<ClassRecord> classes = M.Classes;
    const QList<TeacherRecord> teachers = M.Teachers;
    c.run();
    // The const view matters, since iterating a shared QList through a non-const reference makes
    // it detach and copy. Records are paired by key and not by index, because deleting and
    // swapping move classes around.
    for (const ClassRecord& now : std::as_const(M.Classes))
      for (const ClassRecord& was : classes)
        if (was.Key() == now.Key() && was.课表 == now.课表) {
          // The contents are known to be equal here, so only the storage addresses are compared.
          // Equal contents at different addresses mean the operation copied a list it had no need
          // to change.
          EXPECT_EQ(now.课表.constData(), was.课表.constData()) << now.Key().toStdString();
        }
    for (const TeacherRecord& now : std::as_const(M.Teachers))
      for (const TeacherRecord& was : teachers) {
        if (was.姓名 != now.姓名) continue;
        if (was.课表 == now.课表) {
          EXPECT_EQ(now.课表.constData(), was.课表.constData()) << now.姓名.toStdString();
        }
        if (was.大课 == now.大课) {
          EXPECT_EQ(now.大课.constData(), was.大课.constData()) << now.姓名.toStdString();
        }
      }
  }
}

// Unlike assigning a teacher, handing over keeps each lesson the new teacher can give. Cells 0 and
// 2 pass from 甲 to 乙, while cell 1 is emptied because 乙 teaches 2班 then. 甲 ends up free in all
// three cells.
TEST_F(ClassSubjects, ChangeSubjectTeacherMovesLessonsTheRulesAllow) {
  const qint16 b = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  const qint16 o = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("2班"));
  const qint16 km = AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("甲"), 3);
  AddTinySubject(o, QStringLiteral("数学"), QStringLiteral("乙"), 3);
  for (qint16 c : {0, 1, 2}) PutLesson(b, c, QStringLiteral("语文"));
  PutLesson(o, 1, QStringLiteral("数学"));  // 乙 is busy at cell 1
  // Cells 0 and 1 both get a lock and a mark of 9. The lesson that moves must keep both; the one
  // taken off must lose both, or an empty cell would stay locked and marked.
  M.Classes[b].课表[0].锁定 = -1;
  M.Classes[b].科目[km].特殊[0] = 9;
  M.Classes[b].课表[1].锁定 = -1;
  M.Classes[b].科目[km].特殊[1] = 9;

  // Refused because 丙 isn't the teacher of 语文 in this class. The old teacher's name has to match
  // the subject.
  EXPECT_EQ(
      ChangeSubjectTeacher(b, QStringLiteral("丙"), QStringLiteral("语文"), QStringLiteral("乙")),
      -1);
  EXPECT_EQ(
      ChangeSubjectTeacher(b, QStringLiteral("甲"), QStringLiteral("语文"), QStringLiteral("乙")),
      km);
  const qint16 yi = FindTeacher(QStringLiteral("乙")), jia = FindTeacher(QStringLiteral("甲"));
  // Fetched after the hand-over, because writing to a QList that is shared can move its elements
  // to new storage and leave an earlier pointer behind.
  const CellRecord* k = M.Classes[b].课表.data();
  EXPECT_EQ(k[0].教师, QStringLiteral("乙"));
  EXPECT_EQ(k[0].锁定, -1);
  EXPECT_EQ(M.Classes[b].科目[km].特殊[0], 9);
  EXPECT_EQ(M.Teachers[yi].课表[0], b);
  EXPECT_TRUE(k[1].课程.isEmpty()) << "乙 teaches class 2 there";
  EXPECT_EQ(k[1].锁定, 0);
  EXPECT_EQ(M.Classes[b].科目[km].特殊[1], 0);
  EXPECT_EQ(M.Teachers[yi].课表[1], o);
  EXPECT_EQ(k[2].教师, QStringLiteral("乙"));
  for (qint16 c : {0, 1, 2}) EXPECT_EQ(M.Teachers[jia].课表[c], -1);
  // The old teacher is announced before the new one, and only these first two calls are fixed;
  // later ones are left open.
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1GpChange")).mid(0, 2),
            QStringList({QString::number(jia), QString::number(yi)}));
}

// Handing a subject's teacher around joins the action in progress, whose
// undo gives back the classes and teachers exactly as they were before it,
// and whose redo gives back exactly what the hand-over left: lessons, marks,
// locks, codes and bookings.
TEST_F(ClassSubjects, SubjectTeacherChangesUndoAndRedoExactly) {
  struct Case {
    const char* what;
    std::function<void(qint16 b)> change;
  };
  const QString yw = QStringLiteral("语文"), jia = QStringLiteral("甲"), yi = QStringLiteral("乙");
  const QList<Case> cases = {
      {"assign another", [&](qint16 b) { AssignSubjectTeacher(b, yi, yw); }},
      {"assign to none", [&](qint16 b) { AssignSubjectTeacher(b, yi, QStringLiteral("历史")); }},
      {"hand over", [&](qint16 b) { ChangeSubjectTeacher(b, jia, yw, yi); }},
      {"take away", [&](qint16 b) { RemoveSubjectTeacher(b, jia, yw); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSchool(5, 4, 1);
    InstallLessonOperations();
    M.EnforceWeeklyCounts = -1;
    const qint16 b = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
    const qint16 o = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("2班"));
    const qint16 km = AddTinySubject(b, yw, jia, 4);
    AddTinySubject(b, QStringLiteral("历史"), QString(), 2);
    AddTinySubject(o, QStringLiteral("数学"), yi, 3);
    qint16 waive = 0;
    for (qint16 cell : {0, 5, 10}) PlaceLesson(b, cell, km, 0, -1, waive);
    // 历史 has index 1 in this class and no teacher. When 乙 is given to it, cell 3 is open but cell
    // 8 clashes with the 数学 lesson placed next, so undo has a conflict to restore and not just a
    // name.
    for (qint16 cell : {3, 8}) PlaceLesson(b, cell, 1, 0, -1, waive);
    PlaceLesson(o, 8, 0, 0, -1, waive);  // 乙 is busy at cell 8
    PlaceLesson(b, 10, km, -1, -1, waive);
    M.Classes[b].科目[km].特殊[10] = 9;
    // Drops the entries left by the setup. The log then holds only the command below, and the step
    // back at position 0 can't reach into the preparation.
    ChangeRecord().Clear();
    const SchoolImage before = TakeSchoolImage();
    {
      // One command that places a lesson and changes a subject's teacher.
      UserAction action;
      // Placed inside the same action as the teacher change, so the single undo step below must
      // take back both. If the change opened an action of its own, this lesson would survive the
      // undo.
      PlaceLesson(o, 1, 0, 0, 0, waive);
      c.change(b);
    }
    // Taken after the block closes, because the action ends with its scope and the image has to
    // show the finished command.
    const SchoolImage after = TakeSchoolImage();
    const auto differs = [](const SchoolImage& want) {
      // An empty string means the school equals the wanted image. Otherwise the failure text lists
      // the differences, which says more than a plain true or false.
      return DescribeChanges(want, TakeSchoolImage()).join(u'\n').toStdString();
    };
    ChangeRecord().MovePre(0);
    EXPECT_EQ(differs(before), "") << "undo";
    ChangeRecord().MoveNext(0);
    EXPECT_EQ(differs(after), "") << "redo";
    EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
  }
}

// Classes of one 语文 lesson each, its teacher 师i when `teachers`; the log
// takes actions from here on.
void ClassesOfOneLesson(int classes, bool teachers) {
  ResetSchool(5, 4, 1);
  InstallLessonOperations();
  M.EnforceWeeklyCounts = -1;
  qint16 waive = 0;
  for (int i = 0; i < classes; ++i) {
    const qint16 b = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("%1班").arg(i + 1));
    // The inner call runs first and supplies the subject's index for the lesson in cell 0. The
    // subject has no teacher at that point; when one is assigned on the next line, the lesson
    // takes the name along. Each class has its own teacher, so using cell 0 everywhere causes no
    // clash.
    PlaceLesson(b, 0, AddTinySubject(b, QStringLiteral("语文"), QString(), 2), 0, -1, waive);
    if (teachers) AssignSubjectTeacher(b, QStringLiteral("师%1").arg(i), QStringLiteral("语文"));
  }
}

// Teachers given one action after another: the names the log keeps for
// undo are brought up to date, not read whole for every action; a rename
// is read, and undo and redo after it still fit.
TEST_F(ClassSubjects, NamesKeptForUndoAreNotReadWholeForEachAction) {
  const QString yw = QStringLiteral("语文");
  constexpr int kClasses = 30;
  ClassesOfOneLesson(kClasses, false);
  ChangeRecord().Clear();
  // The counter runs on across tests and setup, so only the difference from this reading counts.
  // Reading names once per action would add at least 30 here, against a limit of 3.
  const qint64 built = ChangeRecord().NamesBuilt();
  for (int i = 0; i < kClasses; ++i)
    AssignSubjectTeacher(qint16(i), QStringLiteral("师%1").arg(i), yw);
  EXPECT_LE(ChangeRecord().NamesBuilt() - built, 3) << "one reading per name table at most";
  // Makes sure the assignments really took effect, as a low count would prove nothing if the loop
  // had done no work.
  ASSERT_EQ(M.Classes[kClasses - 1].课表[0].教师, QStringLiteral("师%1").arg(kClasses - 1));

  const qint64 beforeRename = ChangeRecord().NamesBuilt();
  RenameTeacher(QStringLiteral("师0"), QStringLiteral("新师"));
  AssignSubjectTeacher(0, QStringLiteral("乙"), yw);
  EXPECT_GT(ChangeRecord().NamesBuilt(), beforeRename) << "a rename is read";
  // Takes back only the assignment of 乙, not the rename before it. The restored lesson must
  // therefore carry 新师; the old name 师0 would point to a teacher who no longer exists.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(M.Classes[0].课表[0].教师, QStringLiteral("新师")) << "the renamed teacher is back";
  ChangeRecord().MoveNext(0);
  EXPECT_EQ(M.Classes[0].科目[0].教师, QStringLiteral("乙")) << "redo";
  EXPECT_TRUE(M.Classes[0].课表[0].课程.isEmpty());
  EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
}

// Actions that give names the school already has: the log's name tables
// are told to stand as read from their ends, not from every record.
TEST_F(ClassSubjects, NamesKeptForUndoAreNotCheckedWholeForEachAction) {
  const QString yw = QStringLiteral("语文");
  constexpr int kClasses = 60;
  ClassesOfOneLesson(kClasses, true);
  ChangeRecord().Clear();
  // Counts records looked at, not whole rebuilds, so it also catches a table that is kept but
  // compared from start to end each time.
  const qint64 checked = ChangeRecord().NamesChecked();
  // Each class gets the next class's teacher, and the last wraps round to 师0. All the names exist,
  // so the tables have nothing to add and any looking is pure checking.
  for (int i = 0; i < kClasses; ++i)
    AssignSubjectTeacher(qint16(i), QStringLiteral("师%1").arg((i + 1) % kClasses), yw);
  const qint64 names = M.Teachers.size() + M.Rooms.size() + M.Groups.size();
  // The allowance is two full passes plus 16 records per action, 960 for 60 actions. Reading the
  // 60 teachers once for each action would already take 3600.
  EXPECT_LE(ChangeRecord().NamesChecked() - checked, 2 * names + 16 * kClasses)
      << "each action looks at the ends of the tables only";
  ASSERT_EQ(M.Classes[0].科目[0].教师, QStringLiteral("师1"));
  // One step back undoes just the last action, in which class 59 went from 师59 to 师0.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(M.Classes[kClasses - 1].科目[0].教师, QStringLiteral("师%1").arg(kClasses - 1))
      << "undo";
}

// Teachers added one after another, each a name not yet there, as the
// settings import adds them: the name index (the miss before each add, the
// next ID) and the log's name tables look at the records added, not at
// every teacher for each one; undo and redo still give every teacher back.
TEST_F(ClassSubjects, TeachersAddedOneByOneAreNotLookedAtWholeForEach) {
  const QString yw = QStringLiteral("语文");
  constexpr int kTeachers = 300;
  ClassesOfOneLesson(kTeachers, false);
  ChangeRecord().Clear();
  const qint64 index = TeacherIndexWork(), tables = ChangeRecord().NamesChecked();
  auto name = [](int i) { return QStringLiteral("师%1").arg(i); };
  for (int i = 0; i < kTeachers; ++i) {
    // A miss is the expensive case for an index that has to confirm a name is absent, so it is
    // asked before each add, when the list has just grown.
    ASSERT_EQ(FindTeacher(name(i)), -1);
    ASSERT_EQ(AddTeacher(name(i), QString()), i);
    AssignSubjectTeacher(qint16(i), name(i), yw);
  }
  // The limit is 9000 for 300 teachers. Going through the growing list at each add would take 1 +
  // 2 + ... + 300 = 45150, so the bound separates the two even with some repeated looks per
  // teacher.
  EXPECT_LE(TeacherIndexWork() - index, 30 * kTeachers) << "the teacher index, per teacher added";
  EXPECT_LE(ChangeRecord().NamesChecked() - tables, 30 * kTeachers)
      << "the log's name tables, per teacher added";
  for (int i = 0; i < kTeachers; ++i) {
    EXPECT_EQ(FindTeacher(name(i)), i);
    EXPECT_EQ(M.Teachers[i].ID, i + 1) << "IDs one after another";
  }
  EXPECT_EQ(FindTeacher(name(kTeachers)), -1);
  EXPECT_EQ(NextTeacherId(), kTeachers + 1);

  // A lesson of each teacher taken off, one action each: undo gives back
  // every lesson with its teacher, redo takes them off again.
  const SchoolImage added = TakeSchoolImage();
  // A subject index of -1 takes the lesson off. The action is declared inside the loop, so each
  // pass ends its own, and the log gets a separate step for each teacher.
  for (int i = 0; i < kTeachers; ++i) {
    UserAction action;
    qint16 waive = -1;
    PlaceLesson(qint16(i), 0, -1, 0, 0, waive);
  }
  const SchoolImage cleared = TakeSchoolImage();
  ASSERT_GE(ChangeRecord().Count(), kTeachers);
  const auto differs = [](const SchoolImage& want) {
    return DescribeChanges(want, TakeSchoolImage()).join(u'\n').toStdString();
  };
  while (ChangeRecord().POINT() > 0) ChangeRecord().MovePre(0);
  EXPECT_EQ(differs(added), "") << "undo";
  while (ChangeRecord().POINT() < ChangeRecord().Count()) ChangeRecord().MoveNext(0);
  EXPECT_EQ(differs(cleared), "") << "redo";
  EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
}

// Every operation that writes teacher names: afterwards the index finds
// each new name where the list holds it and no name that went, and the next
// ID is one more than the largest (with the audit on, a write that did not
// say so would stop the program).
TEST_F(ClassSubjects, EveryTeacherNameWriterIsSeenByTheIndex) {
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"added into the empty first record",
       [] {
         M.Teachers = {TeacherRecord{}};
         AddTeacher(QStringLiteral("新"), QString());
       }},
      {"added at the end", [] { AddTeacher(QStringLiteral("新"), QString()); }},
      {"added into an empty last record",
       [] {
         M.Teachers.append(TeacherRecord{});
         // Looks up a missing name while the last record is still blank, so the index has already
         // been used on that state and the add must bring it up to date. The same lookup serves
         // this purpose in the rows below.
         FindTeacher(QStringLiteral("无"));
         AddTeacher(QStringLiteral("新"), QString());
       }},
      {"renamed by name", [] { RenameTeacher(QStringLiteral("乙"), QStringLiteral("新")); }},
      {"renamed by place", [] { RenameTeacherAt(1, QStringLiteral("新")); }},
      {"the first renamed", [] { RenameTeacherAt(0, QStringLiteral("新")); }},
      {"deleted from the middle", [] { DeleteTeacher(QStringLiteral("乙")); }},
      {"the last deleted", [] { DeleteTeacher(QStringLiteral("丁")); }},
      {"the only one deleted",
       [] {
         // The last of the four deletes leaves a blank placeholder with ID 0 instead of an empty
         // list, so the next ID expected at the end is 1.
         for (const char* n : {"甲", "乙", "丙", "丁"}) DeleteTeacher(QString::fromUtf8(n));
       }},
      {"swapped", [] { SwapTeachers(1, 2); }},
      {"namesakes renamed",
       [] {
         // Turns 丙 into a second 乙 behind the index's back and announces it. After the renaming, 丙
         // must no longer be found, and a name that still occurs twice would have to resolve to
         // its first holder.
         M.Teachers[2].姓名 = QStringLiteral("乙");
         TeacherNamesChanged();
         FindTeacher(QStringLiteral("无"));
         RenameNamesakes();
       }},
      {"an unnamed teacher among others, deleted by the check",
       [] {
         M.Teachers[1].姓名.clear();
         TeacherNamesChanged();
         FindTeacher(QStringLiteral("无"));
         CheckModel();
       }},
      {"IDs missing, given by the check",
       [] {
         for (TeacherRecord& t : M.Teachers) t.ID = 0;
         TeacherNamesChanged();
         FindTeacher(QStringLiteral("无"));
         CheckModel();
       }},
      {"the school emptied", [] { ResetModel(); }},
      {"a default school", [] { StartDefaultSchool(); }},
  };
  for (const Case& c : cases) {
    ResetSchool(5, 4, 1);
    for (const char* n : {"甲", "乙", "丙", "丁"}) AddTeacher(QString::fromUtf8(n), QString());
    // The IDs are now 1, 7, 3 and 4, so the next is 8. When 乙 is deleted they are 1, 3 and 4 and
    // the next must fall to 5, which a remembered maximum would get wrong.
    M.Teachers[1].ID = 7;  // not in order
    TeacherNamesChanged();
    QStringList before;
    for (const TeacherRecord& t : M.Teachers) before << t.姓名;
    // Looks up each old name before the write, so the index is filled with exactly the entries
    // that could be stale afterwards.
    for (const QString& n : before) ASSERT_GE(FindTeacher(n), 0) << c.what;
    c.write();
    EXPECT_EQ(FindTeacher(QStringLiteral("无此人")), -1) << c.what;  // a miss trusts the list
    QStringList after;
    int largest = 0;
    for (qsizetype i = 0; i < M.Teachers.size(); ++i) {
      const TeacherRecord& t = M.Teachers[i];
      after << t.姓名;
      largest = std::max<int>(largest, t.ID);
      if (!t.姓名.isEmpty()) {
        // The names gathered so far include this one, so indexOf gives the first record with the
        // name. With duplicates, the lookup is expected to return the earliest.
        EXPECT_EQ(FindTeacher(t.姓名), after.indexOf(t.姓名)) << c.what;
      }
    }
    for (const QString& n : before) {
      if (!n.isEmpty() && !after.contains(n)) {
        EXPECT_EQ(FindTeacher(n), -1) << c.what;
      }
    }
    EXPECT_EQ(NextTeacherId(), std::max(largest, 0) + 1) << c.what;
  }
}

// A lesson the new teacher cannot give where it stands is taken off: no
// lesson of the subject names a teacher other than the subject's.
// Records are indexed in 16 bits: each add fills a list up to 32767 records
// and refuses the next without changing anything; past that, the teacher
// list gave a negative index, and a lookup read out of bounds.
TEST_F(ClassSubjects, EveryAddStopsAtTheLargestListTheIndexesHold) {
  // The largest value a qint16 holds. A full list has indexes 0 to 32766, and IDs counted from 1
  // reach 32767, so both still fit.
  constexpr int kMax = 32767;
  const QString fresh = QStringLiteral("新加");
  struct Case {
    const char* what;
    std::function<void(int)> fill;  // the list with n named records
    std::function<qint16()> add;
    std::function<qsizetype()> size;
  };
  const auto names = [](int n, const char* form) {
    QStringList out;
    for (int i = 0; i < n; ++i) out.append(QString::fromUtf8(form).arg(i));
    return out;
  };
  const Case cases[] = {
      {"grades",
       [&](int n) {
         M.Grades.resize(n);
         const QStringList g = names(n, "%1级");
         for (int i = 0; i < n; ++i) M.Grades[i].名称 = g[i];
       },
       [&] { return AddGrade(fresh); }, [] { return M.Grades.size(); }},
      {"classes",
       [&](int n) {
         M.Classes.resize(n);
         const QStringList c = names(n, "%1班");
         for (int i = 0; i < n; ++i) {
           // All classes go into the grade made by the setup, since the add below asks for a new
           // class in that same grade.
           M.Classes[i].年级名 = M.Grades[0].名称;
           M.Classes[i].班名 = c[i];
           M.Classes[i].ID = qint16(i + 1);
         }
       },
       [&] { return AddClass(M.Grades[0].名称, fresh); }, [] { return M.Classes.size(); }},
      {"teachers",
       [&](int n) {
         M.Teachers.resize(n);
         const QStringList t = names(n, "师%1");
         for (int i = 0; i < n; ++i) {
           M.Teachers[i].姓名 = t[i];
           M.Teachers[i].ID = qint16(i + 1);
         }
       },
       [&] { return AddTeacher(fresh, QString()); }, [] { return M.Teachers.size(); }},
      {"a subject's teacher",
       [&](int n) {
         M.Teachers.resize(n);
         const QStringList t = names(n, "师%1");
         for (int i = 0; i < n; ++i) {
           M.Teachers[i].姓名 = t[i];
           M.Teachers[i].ID = qint16(i + 1);
         }
       },
       [&] {
         // The assignment returns a subject index, not a teacher index. On success the new teacher
         // is looked up instead, so this row can be judged like the others, by the index at the
         // end of the list.
         return AssignSubjectTeacher(0, fresh, QStringLiteral("语文")) < 0 ? qint16(-1)
                                                                           : FindTeacher(fresh);
       },
       [] { return M.Teachers.size(); }},
      {"rooms",
       [&](int n) {
         M.Rooms.resize(n);
         const QStringList r = names(n, "室%1");
         for (int i = 0; i < n; ++i) M.Rooms[i].名称 = r[i];
       },
       [&] { return AddRoom(fresh, QString()); }, [] { return M.Rooms.size(); }},
      {"groups",
       [&](int n) {
         M.Groups.resize(n);
         const QStringList g = names(n, "组%1");
         for (int i = 0; i < n; ++i) M.Groups[i].名称 = g[i];
       },
       [&] { return AddGroup(fresh, QString(), 0, -1); }, [] { return M.Groups.size(); }},
      {"a class's subjects",
       [&](int n) {
         QList<ClassSubjectRecord>& subjects = M.Classes[0].科目;
         subjects.resize(n);
         const QStringList k = names(n, "科%1");
         for (int i = 0; i < n; ++i) subjects[i].名称 = k[i];
       },
       [&] { return AddClassSubject(0, fresh, QString()); },
       [] { return M.Classes[0].科目.size(); }},
  };
  for (const Case& c : cases) {
    // With 32766 records the add must succeed, returning index 32766 and leaving 32767 records.
    // With 32767 it must return -1 and change nothing.
    for (const int n : {kMax - 1, kMax}) {
      ResetSchool(5, 4, 1);
      AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
      c.fill(n);
      // The fill wrote names and IDs straight into the lists, so the change is announced before
      // the add looks anything up; the comparison image is taken only after that.
      SchoolReplaced();
      const Entities before;
      const qint16 got = c.add();
      if (n < kMax) {
        EXPECT_EQ(got, kMax - 1) << c.what;
        EXPECT_EQ(c.size(), kMax) << c.what;
      } else {
        EXPECT_EQ(got, -1) << c.what;
        EXPECT_TRUE(Entities() == before) << c.what;
      }
    }
  }
}

// 语文 has no teacher at first, so 乙 takes over its lessons where possible. Cell 0 is open and gets
// the name; cell 5 is cleared because 乙 has a locked lesson in 2班 then. The other class keeps its
// lesson, and the final check must find no complaint.
TEST_F(ClassSubjects, AssignSubjectTeacherTakesOffWhatTheNewTeacherCannotGive) {
  const qint16 b = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  const qint16 o = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("2班"));
  AddTinySubject(b, QStringLiteral("语文"), QString(), 2);
  AddTinySubject(o, QStringLiteral("数学"), QStringLiteral("乙"), 2);
  PutLesson(b, 0, QStringLiteral("语文"));
  PutLesson(b, 5, QStringLiteral("语文"));
  PutLesson(o, 5, QStringLiteral("数学"));
  M.Classes[o].课表[5].锁定 = -1;  // 乙 stays there
  M.EnforceWeeklyCounts = -1;
  AssignSubjectTeacher(b, QStringLiteral("乙"), QStringLiteral("语文"));
  EXPECT_EQ(M.Classes[b].课表[0].教师, QStringLiteral("乙"));
  EXPECT_TRUE(M.Classes[b].课表[5].课程.isEmpty());
  EXPECT_EQ(M.Classes[o].课表[5].课程, QStringLiteral("数学"));
  EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
}

}  // namespace
}  // namespace zu::test
