// Every whole reload of the school starts a fresh undo log: its entries name
// cells of the school that was there before.

#include <functional>

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "files/NewSystem.h"
#include "model/ChangeRecord.h"
#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "rules/LessonOps.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

class WholeReloadTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    InstallLessonOperations();
  }
  // School B: 初一级1班 holds 语文 at cell 3; saved as `name`.
  QString SavedSchoolB(const QString& name) {
    ResetSchool(5, 4, 1);
    const qint16 b = AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("张三"), 3);
    PutLesson(b, 3, QStringLiteral("语文"));
    const QString path = Path(name);
    M.CurrentFile = path;
    EXPECT_TRUE(SaveSystem(path));
    return path;
  }
  // School A with one placed step of 语文 at cell 3 still to be undone.
  static void SchoolAWithAStep() {
    ResetSchool(5, 4, 1);
    const qint16 a = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
    AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("李四"), 3);
    PutLesson(a, 3, QStringLiteral("语文"));
    M.CurrentFile.clear();
    ChangeRecord().SetDqPoint(0);
    ChangeRecord().Add(a, 3, QStringLiteral("语文"), QString());
    ASSERT_EQ(ChangeRecord().POINT(), 1);
  }
};

TEST_F(WholeReloadTest, UndoAfterAReloadChangesNothingOfTheNewSchool) {
  const QString xml = SavedSchoolB(QStringLiteral("b.ykb"));
  const QString book = SavedSchoolB(QStringLiteral("b.lkb"));
  NewSystemTexts wizard;
  wizard.Text1 = QStringLiteral("新课表");
  wizard.Text5 = QStringLiteral("语文");
  wizard.Text2[0] = QStringLiteral("初一级");
  wizard.Text3[0] = QStringLiteral("1");
  const std::pair<const char*, std::function<void()>> reloads[] = {
      {"timetable file", [&] { ASSERT_TRUE(OpenSystem(xml)); }},
      {"workbook timetable", [&] { ASSERT_TRUE(OpenSystem(book)); }},
      {"wizard", [&] { BuildNewSystem(wizard); }},
      {"empty new school", [] { BuildDefaultSchool(0); }},
      {"sample school", [] { StartDefaultSchool(); }},
      {"reset", [] { ResetModel(); }},
  };
  for (const auto& [name, reload] : reloads) {
    SCOPED_TRACE(name);
    SchoolAWithAStep();
    reload();
    EXPECT_EQ(ChangeRecord().Count(), 0);
    EXPECT_EQ(ChangeRecord().POINT(), 0);
    const QList<ClassRecord> after = M.Classes;
    if (ChangeRecord().POINT() > 0) ChangeRecord().MovePre(0);
    EXPECT_TRUE(M.Classes == after);
  }
  // The lesson of the file just opened stays.
  SchoolAWithAStep();
  ASSERT_TRUE(OpenSystem(book));
  if (ChangeRecord().POINT() > 0) ChangeRecord().MovePre(0);
  EXPECT_EQ(M.Classes[0].课表[3].课程, QStringLiteral("语文"));
}

}  // namespace
}  // namespace zu::test
