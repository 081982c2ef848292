// The settings workbook: export styles, import of hand-written workbooks,
// round trips and refusals.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/RoomsGroups.h"
#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"
#include "printing/SettingsWorkbook.h"
#include "printing/SettingsWorkbookStage.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

using platform::Workbook;
using platform::Worksheet;
using test::FakeFrontend;

class SettingsWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    test::ResetSchool(5, 4, 1);
  }
  QString save(Workbook& book, const QString& name = QStringLiteral("set.xlsx")) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(book.SaveAs(path));
    return path;
  }
  // Exports in a style and saves the workbook handed over.
  QString exported(int style) {
    platform::WorkbookHandOverRecorder rec;
    if (style == 1) OutKbSet2(QString());
    if (style == 2) OutKbSet(QString());
    if (style == 3) OutKbSet3(QString());
    EXPECT_EQ(rec.handed.size(), 1u);
    return save(*rec.Last(), QStringLiteral("style%1.xlsx").arg(style));
  }
  QTemporaryDir dir;
  FakeFrontend ui;
};

// A school of two grades, three classes, three subject groups and a
// teaching group, made through the operations.
void buildSchool() {
  test::ResetSchool(5, 6, 1);
  for (int p = 0; p < 6; ++p) M.Periods[p].类型 = p < 4 ? 0 : 1;
  AddGroup(QStringLiteral("语文"), QString(), 0, -1);
  AddGroup(QStringLiteral("数学"), QString(), 0, -1);
  AddGroup(QStringLiteral("理科组"), QString(), 0, 0);
  const qint16 a = AddClass(QStringLiteral("高一"), QStringLiteral("1"));
  const qint16 b = AddClass(QStringLiteral("高一"), QStringLiteral("2"));
  const qint16 c = AddClass(QStringLiteral("初三"), QStringLiteral("1"));
  auto give = [](qint16 ban, const QString& s, const QString& t, int n) {
    const qint16 k = AssignSubjectTeacher(ban, t, s);
    M.Classes[ban].科目[k].TypeSettings[0].课时 = qint16(n);
  };
  give(a, QStringLiteral("语文"), QStringLiteral("张三"), 5);
  give(a, QStringLiteral("数学"), QStringLiteral("李四"), 4);
  give(b, QStringLiteral("语文"), QStringLiteral("王五"), 5);
  give(c, QStringLiteral("理科组"), QStringLiteral("赵六"), 3);
  AddTeacher(QStringLiteral("闲人"), QString());
}

TEST_F(SettingsWorkbookTest, MissingFileIsReportedAndSchoolKept) {
  buildSchool();
  const QList<ClassRecord> classes = M.Classes;
  InPutSet(dir.filePath(QStringLiteral("none.xlsx")));
  EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|没有找到文件!")});
  EXPECT_EQ(M.Classes.size(), classes.size());
}

}  // namespace
}  // namespace zu
