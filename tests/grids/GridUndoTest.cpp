#include <QMenu>
#include <functional>

#include "GridFixture.h"
#include "dialogs/SetTea.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "rules/LessonOps.h"
#include "support/SchoolChecker.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

std::string differs(const SchoolImage& want) {
  return DescribeChanges(want, TakeSchoolImage()).join(u'\n').toStdString();
}

}  // namespace

// 语文 placed in cell 0 from the grid, then another write to the school,
// then 撤消. A write that is an undo step of its own is taken back exactly
// by the first undo, and the next takes back the placement and nothing
// else; redo then gives back the school as it stood after the write. A
// write the log holds nothing of empties it: undo changes nothing after it.
TEST_F(GridTest, UndoTakesBackItsOwnActionWhateverIsDoneAfter) {
  const QString yw = QStringLiteral("语文"), sx = QStringLiteral("数学");
  const QString li = QStringLiteral("李老师"), qian = QStringLiteral("钱七");
  struct Case {
    const char* what;
    std::function<void()> write;
    bool ownStep;  // else the write empties the log
  };
  const QList<Case> cases = {
      {"grid lock of cell 5",
       [&] {
         Click(grid->KBLabel[5], Qt::RightButton);
         ASSERT_FALSE(grid->Menu_R_Lock->isChecked());
         grid->Menu_R_Lock->trigger();
         ASSERT_EQ(M.Classes[0].课表[5].锁定, -1);
       },
       true},
      {"数学 handed over in the subject dialog",
       [&] { ASSERT_GE(ChangeSubjectTeacher(0, li, sx, qian), 0); }, true},
      {"数学 handed over in the teacher dialog",
       [&] {
         TeacherEdits e = TeacherEditsOf(FindTeacher(qian));
         e.rows = {CourseRow(0, FindClassSubject(0, sx))};
         ApplyTeacherEdits(FindTeacher(qian), e);
         ASSERT_EQ(M.Classes[0].科目[FindClassSubject(0, sx)].教师, qian);
       },
       true},
      {"英语 added to the class",
       [&] {
         ASSERT_GE(AssignSubjectTeacher(0, QStringLiteral("王五"), QStringLiteral("英语")), 0);
       },
       false},
      {"数学 deleted from the class", [&] { ASSERT_GE(DeleteClassSubject(0, sx), 0); }, true},
      {"a lesson written without recording",
       [&] {
         qint16 waive = -1;
         ASSERT_EQ(PlaceLesson(0, 10, FindClassSubject(0, sx), 0, -1, waive), -1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeSchool();
    AddTinyTeacher(qian);
    PutLesson(0, 5, sx);
    ChangeRecord().Clear();
    Show(QStringLiteral("Sba初一级1班"));
    const SchoolImage before = TakeSchoolImage();
    Click(grid->KBLabel[0], Qt::RightButton);
    grid->Menu_R_SKone[1]->trigger();
    ASSERT_EQ(at(0, 0), yw);
    const SchoolImage placed = TakeSchoolImage();
    c.write();
    const SchoolImage written = TakeSchoolImage();
    if (!c.ownStep) {
      EXPECT_EQ(ChangeRecord().Count(), 0);
      ChangeRecord().MovePre(0);
      EXPECT_EQ(differs(written), "") << "undo after a write the log does not hold";
      continue;
    }
    ChangeRecord().MovePre(0);
    EXPECT_EQ(differs(placed), "") << "undo of the write";
    ChangeRecord().MovePre(0);
    EXPECT_EQ(differs(before), "") << "undo of the placement";
    EXPECT_EQ(ChangeRecord().POINT(), 0);
    EXPECT_EQ(CheckSchool().join(u'\n').toStdString(), "");
    ChangeRecord().MoveNext(0);
    EXPECT_EQ(differs(placed), "") << "redo of the placement";
    ChangeRecord().MoveNext(0);
    EXPECT_EQ(differs(written), "") << "redo of the write";
  }
}

}  // namespace zu::test
