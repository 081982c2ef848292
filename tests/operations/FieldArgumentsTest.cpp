// Operations called with a field of the record they rename or remove: the
// outcome is the same as with a copy of the name.

#include <deque>
#include <functional>

#include "OpsFixture.h"
#include "model/Lookups.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/RoomsGroups.h"
#include "operations/SpecialCourses.h"

namespace zu::test {
namespace {

// Hands an operation either the model's own field or a copy of it.
struct Pass {
  bool copy = false;
  // A deque leaves references to its elements valid when push_back adds more. A case that passes
  // two or three strings through the same Pass can therefore still use the first reference after
  // the next copy is made.
  std::deque<QString> kept;
  std::deque<ClassSubjectRecord> keptSubjects;
  // Returns a reference to the model's own string when copy is false, so the operation may see its
  // argument change while it edits the record. Otherwise it returns a reference to the copy held
  // in kept.
  QString& operator()(QString& field) {
    if (!copy) return field;
    kept.push_back(field);
    return kept.back();
  }
  ClassSubjectRecord& operator()(ClassSubjectRecord& field) {
    if (!copy) return field;
    keptSubjects.push_back(field);
    return keptSubjects.back();
  }
};

// 一年级1班 and 2班 share 体育, taught by 李四 and 王五; 张三's arrangement
// names 王五 as partner in slot 1.
void buildSchool() {
  const qint16 a1 = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
  const qint16 a2 = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("2班"));
  const qint16 b1 = AddTinyClass(QStringLiteral("二年级"), QStringLiteral("1班"));
  AddTinySubject(a1, QStringLiteral("语文"), QStringLiteral("张三"), 3);
  AddTinySubject(a1, QStringLiteral("数学"), QStringLiteral("李四"), 3);
  AddTinySubject(a1, QStringLiteral("体育"), QStringLiteral("李四"), 1);
  AddTinySubject(a2, QStringLiteral("体育"), QStringLiteral("王五"), 1);
  AddTinySubject(a2, QStringLiteral("数学"), QStringLiteral("王五"), 3);
  AddTinySubject(b1, QStringLiteral("英语"), QStringLiteral("王五"), 2);
  // Gives the subject at index 0 the same room name as M.Rooms[0], so the room cases act on a room
  // that is in use. Room 102 is used by no subject here.
  M.Classes[a1].科目[0].教室 = QStringLiteral("101");
  M.Rooms = {RoomRecord{QStringLiteral("101"), QStringLiteral("101"), QString(), 0},
             RoomRecord{QStringLiteral("102"), QStringLiteral("102"), QString(), 0}};
  PutLesson(a1, 0, QStringLiteral("语文"));
  PutLesson(a1, 1, QStringLiteral("数学"));
  PutLesson(a2, 2, QStringLiteral("数学"));
  // Record 0 is filled in place and nothing is appended, so M.SpecialCourses must already hold a
  // record when this runs.
  SpecialCourseRecord& course = M.SpecialCourses[0];
  course.教师 = {QStringLiteral("李四"), QStringLiteral("王五")};
  course.班级 = {QStringLiteral("一年级1班"), QStringLiteral("一年级2班")};
  course.课程 = QStringLiteral("体育");
  course.周 = -1;
  // One entry for each slot from 0 to LastSlot, hence the extra one.
  course.课表 = QList<qint16>(M.LastSlot + 1, 0);
  M.Teachers[FindTeacher(QStringLiteral("张三"))].特殊情况 = QStringLiteral("|王五");
  M.Teachers[FindTeacher(QStringLiteral("王五"))].特殊情况 = QStringLiteral("|张三");
  // Numbers the teachers from 1 in list order, whatever IDs they had when they were added.
  for (qsizetype t = 0; t < M.Teachers.size(); ++t) M.Teachers[t].ID = qint16(t + 1);
}

struct Outcome {
  Entities lists;
  // Copied when the Outcome is constructed, so an Outcome has to be created after the operation
  // has run, not before.
  QList<SpecialCourseRecord> courses = M.SpecialCourses;
  QStringList calls;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

class FieldArguments : public OpsTest {
 protected:
  // Builds the same school from nothing for each run, so two runs differ only in how the arguments
  // are passed. Clearing ui.calls after buildSchool keeps calls made during set-up out of the
  // comparison.
  Outcome run(const std::function<void(Pass&)>& op, bool copy) {
    ResetSchool(5, 4, 1);
    buildSchool();
    ui.calls.clear();
    // Lives to the end of run, so the copies it holds outlast the operation that was given
    // references to them.
    Pass pass{copy, {}, {}};
    op(pass);
    Outcome o;
    o.calls = ui.calls;
    return o;
  }
};

// Returns the live record in M, found by class key (grade name followed by class name) and subject
// name. Neither index is checked, so both must exist.
ClassSubjectRecord& subjectOf(const char* key, const char* name) {
  const qint16 b = FindClass(QString::fromUtf8(key));
  return M.Classes[b].科目[FindClassSubject(b, QString::fromUtf8(name))];
}
QString& teacherName(const char* name) {
  return M.Teachers[FindTeacher(QString::fromUtf8(name))].姓名;
}
qint16 ban(const char* key) { return FindClass(QString::fromUtf8(key)); }

TEST_F(FieldArguments, EveryRenameAndDeleteActsAsOnACopy) {
  // Each lambda looks up its fields when it is called, not when the table is built. This matters
  // because run rebuilds the school every time, and a reference taken earlier would belong to the
  // previous one.
  const std::pair<const char*, std::function<void(Pass&)>> cases[] = {
      {"RenameTeacher",
       [](Pass& p) { RenameTeacher(p(teacherName("李四")), QStringLiteral("赵六")); }},
      {"DeleteTeacher", [](Pass& p) { DeleteTeacher(p(teacherName("李四"))); }},
      {"SetTeacherSlotConstraints",
       [](Pass& p) {
         TeacherRecord& t = M.Teachers[FindTeacher(QStringLiteral("张三"))];
         // Both arguments are fields of the very teacher whose constraints are being set.
         SetTeacherSlotConstraints(p(t.姓名), p(t.特殊情况));
       }},
      {"DeleteClassSubject",
       [](Pass& p) {
         DeleteClassSubject(ban("一年级1班"), p(subjectOf("一年级1班", "数学").名称));
       }},
      {"RemoveSubjectTeacher",
       [](Pass& p) {
         ClassSubjectRecord& s = subjectOf("一年级1班", "数学");
         RemoveSubjectTeacher(ban("一年级1班"), p(s.教师), p(s.名称));
       }},
      {"ChangeSubjectTeacher",
       [](Pass& p) {
         ClassSubjectRecord& s = subjectOf("一年级1班", "数学");
         // Takes two fields from the subject being changed and one from the teacher list, so three
         // separate strings of the model are in play at once.
         ChangeSubjectTeacher(ban("一年级1班"), p(s.教师), p(s.名称), p(teacherName("王五")));
       }},
      {"AssignSubjectTeacher",
       [](Pass& p) {
         AssignSubjectTeacher(ban("二年级1班"), p(teacherName("张三")),
                              p(subjectOf("一年级1班", "语文").名称));
       }},
      {"AddClassSubject",
       [](Pass& p) {
         ClassSubjectRecord& s = subjectOf("一年级1班", "语文");
         AddClassSubject(ban("二年级1班"), p(s.名称), p(s.教室));
       }},
      {"RenameGrade", [](Pass& p) { RenameGrade(p(M.Grades[0].名称), QStringLiteral("初一级")); }},
      {"RenameGradeShort",
       [](Pass& p) { RenameGradeShort(p(M.Grades[0].简称), QStringLiteral("初一")); }},
      {"DeleteGrade", [](Pass& p) { DeleteGrade(p(M.Grades[0].名称)); }},
      {"RenameClass",
       [](Pass& p) { RenameClass(ban("一年级1班"), p(M.Classes[ban("一年级1班")].班名简)); }},
      {"RenameRoom",
       [](Pass& p) {
         QString to = QStringLiteral("201");
         // Only the old name goes through p. The new name is a local variable in both runs.
         RenameRoom(p(M.Rooms[0].名称), to);
       }},
      {"DeleteRoom", [](Pass& p) { DeleteRoom(p(M.Rooms[0].名称)); }},
      {"RenameGroup",
       [](Pass& p) {
         QString to = QStringLiteral("算术");
         RenameGroup(p(M.Groups[FindGroup(QStringLiteral("数学"))].名称), to);
       }},
      {"DeleteGroup",
       [](Pass& p) { DeleteGroup(p(M.Groups[FindGroup(QStringLiteral("数学"))].名称)); }},
      {"AddSpecialCourse",
       [](Pass& p) {
         // Two class indices joined by a bar, with the class that owns the passed subject placed
         // second.
         const QString classes =
             QString::number(ban("二年级1班")) + u'|' + QString::number(ban("一年级1班"));
         AddSpecialCourse(classes, p(subjectOf("一年级1班", "语文")), QStringLiteral("|||1"), -1,
                          QString());
       }},
  };
  for (const auto& [name, op] : cases) {
    SCOPED_TRACE(name);
    // The run with copies is the reference: its arguments cannot change under the operation.
    const Outcome copied = run(op, true);
    const Outcome own = run(op, false);
    EXPECT_TRUE(own == copied);
    // The calls are already part of the Outcome comparison. Comparing them again makes a failure
    // print both lists, where EXPECT_TRUE only reports false.
    EXPECT_EQ(own.calls, copied.calls);
  }
}

// Handed its own fields, each operation still changes only the record picked.
TEST_F(FieldArguments, AFieldOfThePickedRecordChangesOnlyThatRecord) {
  buildSchool();
  ui.calls.clear();
  DeleteTeacher(teacherName("李四"));
  EXPECT_EQ(M.SpecialCourses[0].教师, QStringList{QStringLiteral("王五")});
  // 张三's arrangement names 王五, who is not the teacher deleted, so it has to stay as it was.
  EXPECT_EQ(M.Teachers[FindTeacher(QStringLiteral("张三"))].特殊情况, QStringLiteral("|王五"));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Remove")),
            (QStringList{QStringLiteral("李四|Ste"), QStringLiteral("李四|BTE")}));

  ResetSchool(5, 4, 1);
  buildSchool();
  RenameGrade(M.Grades[0].名称, QStringLiteral("初一级"));
  // Both keys began with 一年级, so both follow the rename: 一年级1班 becomes 初一级1班.
  EXPECT_EQ(M.SpecialCourses[0].班级,
            (QStringList{QStringLiteral("初一级1班"), QStringLiteral("初一级2班")}));

  ResetSchool(5, 4, 1);
  buildSchool();
  ui.calls.clear();
  DeleteGroup(M.Groups[FindGroup(QStringLiteral("数学"))].名称);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Remove")), QStringList{QStringLiteral("数学|Sgp")});
  // Another group must still be found, which shows that the deletion stopped at 数学.
  EXPECT_GE(FindGroup(QStringLiteral("英语")), 0);

  ResetSchool(5, 4, 1);
  buildSchool();
  ui.calls.clear();
  DeleteClassSubject(ban("一年级1班"), QStringLiteral("数学"));
  // The single call carries the index of 李四, who taught 数学 in this class. 王五 teaches 数学 in 2班 and
  // causes no call.
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1GpChange")),
            QStringList{QString::number(FindTeacher(QStringLiteral("李四")))});
}

}  // namespace
}  // namespace zu::test
