// The whole-school overview sheets "高级总课表" and "教师总课表".
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "PrintFixture.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "platform/WorkbookWindow.h"
#include "printing/PrintGrids.h"
#include "printing/PrintKBClass.h"
#include "scheduling/RunGuard.h"
#include "support/TinySchool.h"
#include "support/Utf8.h"

namespace zu::test {
namespace {

using platform::Worksheet;
class SummarySheetsTest : public PrintFixture {
 protected:
  Worksheet* Sheet(void (PrintKBClass::*method)()) {
    PrintKBClass job;
    (job.*method)();
    if (handed.handed.empty()) return nullptr;
    EXPECT_EQ(handed.handed.back().mode, platform::HandOverMode::PrintPreview);
    EXPECT_TRUE(handed.Last()->Saved);
    Worksheet* ws = handed.Last()->ActiveSheet();
    EXPECT_EQ(ws->PageSetup().PaperSize, 9);
    EXPECT_TRUE(ws->PageSetup().CenterHorizontally);
    return ws;
  }
  static QString Text(Worksheet* ws, int row, int col) { return ws->ValueAt(row, col).ToText(); }
  static bool Ruled(Worksheet* ws, int row, int col) {
    return ws->EffectiveFormat(row, col).borders[platform::kTop].IsSet();
  }
  static QString MergeOf(Worksheet* ws, int row, int col) {
    const platform::CellRange* a = ws->MergedAreaAt(row, col);
    return a ? a->Address() : QString();
  }
};

TEST_F(SummarySheetsTest, GradeBlocksListTeachersBySubject) {
  // 初一: 张 has 语文 in both classes, 王 too in 1班 (no lesson), 李 has 数学
  // in 1班 (no lesson); 初二 has a class and no subject.
  M.Classes[1].科目[0].教师 = Q("张");
  AddTinySubject(0, Q("语文"), Q("王"), 2);
  AddTinyClass(Q("初二"), Q("1班"));
  Put(0, 0, 0, "语文", "张");
  Put(1, 0, 0, "语文", "张");
  Put(0, 1, 0, "语文", "张");  // day 1, period 0
  M.课性质[7] = 1;             // day 2, period 1
  M.课性质[3] = 2;             // day 3, period 0
  Worksheet* ws = Sheet(&PrintKBClass::printAllKb);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(progress.value(0), Q("请稍候，正在生成课表..."));
  EXPECT_EQ(progress.value(1), Q("正在生成 初一的语文的课表..."));
  EXPECT_EQ(progress.last(), Q("closed"));

  EXPECT_EQ(Text(ws, 1, 1), Q("初一的总课程表"));
  const QStringList heads = {Q("科目"), Q("课时"), Q("姓名"), Q("班级")};
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(Text(ws, 2, c), heads[c - 1]);
  EXPECT_EQ(Text(ws, 2, 5), Q("星期日"));
  EXPECT_EQ(MergeOf(ws, 2, 5), Q("E2:L2"));
  EXPECT_EQ(Text(ws, 2, 13), Q("星期一"));
  EXPECT_EQ(MergeOf(ws, 2, 44), Q("AK2:AR2"));

  // 语文: 张 then 王, column A merged over both.
  EXPECT_EQ(Text(ws, 3, 1), Q("语文"));
  EXPECT_EQ(MergeOf(ws, 3, 1), Q("A3:A4"));
  EXPECT_EQ(Text(ws, 3, 3), Q("张"));
  EXPECT_EQ(Text(ws, 3, 4), Q("1,2"));
  EXPECT_EQ(ws->ValueAt(3, 2), platform::CellValue(3));
  EXPECT_EQ(Text(ws, 3, 5), Q("12"));
  EXPECT_EQ(Text(ws, 3, 13), Q("1"));
  EXPECT_EQ(Text(ws, 3, 6), QString());
  EXPECT_EQ(Text(ws, 4, 3), Q("王"));
  EXPECT_EQ(Text(ws, 4, 4), Q("1"));
  EXPECT_EQ(ws->ValueAt(4, 2), platform::CellValue(0));
  // 数学: one row, no merge.
  EXPECT_EQ(Text(ws, 5, 1), Q("数学"));
  EXPECT_EQ(MergeOf(ws, 5, 1), QString());
  EXPECT_EQ(Text(ws, 5, 3), Q("李"));
  EXPECT_EQ(ws->ValueAt(5, 2), platform::CellValue(0));

  // 初二 follows at once: title and header only.
  EXPECT_EQ(Text(ws, 6, 1), Q("初二的总课程表"));
  EXPECT_EQ(Text(ws, 7, 1), Q("科目"));
  EXPECT_TRUE(ws->ValueAt(8, 1).IsEmpty());
  EXPECT_EQ(ws->UsedArea().row2, 7);

  // Lines from the header row to the last slot column, block by block.
  EXPECT_FALSE(Ruled(ws, 1, 1));
  EXPECT_TRUE(Ruled(ws, 2, 1));
  EXPECT_TRUE(Ruled(ws, 5, 44));
  EXPECT_FALSE(Ruled(ws, 5, 45));
  EXPECT_FALSE(ws->EffectiveFormat(6, 2).borders[platform::kLeft].IsSet());
  EXPECT_TRUE(Ruled(ws, 7, 44));
  EXPECT_EQ(ws->ColumnWidth(5), 2.5);
  EXPECT_EQ(ws->ColumnWidth(44), 2.5);
  EXPECT_NE(ws->ColumnWidth(4), 2.5);
  // Columns of slots whose week-0 lesson type is not the first: blue.
  EXPECT_EQ(ws->Cells(3, 2 * 8 + 1 + 5).Font().ColorIndex(), 5);
  EXPECT_EQ(ws->Cells(2, 3 * 8 + 5).Font().ColorIndex(), 5);
  EXPECT_NE(ws->Cells(3, 5).Font().ColorIndex(), 5);
}

// The grade blocks look over the classes once a grade, not once for each
// teacher and subject: the largest school's took hours.
TEST_F(SummarySheetsTest, GradeBlocksLookOverTheClassesOnceAGrade) {
  for (const char* grade : {"初二", "初三"})
    for (int i = 1; i <= 10; ++i) {
      const qint16 c = AddTinyClass(Q(grade), QStringLiteral("%1班").arg(i));
      M.Classes[c].班名简 = QString::number(c + 1);
      AddTinySubject(c, Q("数学"), QStringLiteral("师%1").arg(c), 2);
      Put(c, i % 5, 0, "数学", qPrintable(QStringLiteral("师%1").arg(c)));
    }
  const qint64 before = ClassRecordsLookedAt();
  Worksheet* ws = Sheet(&PrintKBClass::printAllKb);
  ASSERT_NE(ws, nullptr);
  EXPECT_LE(ClassRecordsLookedAt() - before, 3 * M.Classes.size());
  // 初三's block: its ten teachers of 数学, each in the one class, one lesson.
  int row = 1;
  while (row < 100 && Text(ws, row, 1) != Q("初三的总课程表")) ++row;
  ASSERT_LT(row, 100);
  EXPECT_EQ(Text(ws, row + 2, 1), Q("数学"));
  EXPECT_EQ(MergeOf(ws, row + 2, 1), QStringLiteral("A%1:A%2").arg(row + 2).arg(row + 11));
  for (int i = 1; i <= 10; ++i) {
    const int c = 11 + i;  // after 初一's two and 初二's ten
    EXPECT_EQ(Text(ws, row + 1 + i, 3), QStringLiteral("师%1").arg(c)) << i;
    EXPECT_EQ(Text(ws, row + 1 + i, 4), QString::number(c + 1)) << i;
    EXPECT_EQ(ws->ValueAt(row + 1 + i, 2), platform::CellValue(1)) << i;
  }
}

TEST_F(SummarySheetsTest, GradeBlocksShowWeekZeroLessonsOfOneTeacherOnly) {
  Build(5, 8, 2);
  Put(0, 0, 1, "语文", "张");     // second week only
  Put(0, 2, 0, "数学", "张 李");  // a combined lesson of two teachers
  Worksheet* ws = Sheet(&PrintKBClass::printAllKb);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 3, 3), Q("张"));
  EXPECT_EQ(ws->ValueAt(3, 2), platform::CellValue(0));
  EXPECT_EQ(Text(ws, 3, 5), QString());
  // 数学 of 李 (below 李's 语文): the shared cell names both, so neither.
  EXPECT_EQ(Text(ws, 5, 1), Q("数学"));
  EXPECT_EQ(Text(ws, 5, 3), Q("李"));
  EXPECT_EQ(ws->ValueAt(5, 2), platform::CellValue(0));
  EXPECT_EQ(Text(ws, 5, 2 * 8 + 5), QString());
}

// Runs a step at every pass of the event loop.
class PumpingFrontend : public FakeFrontend {
 public:
  std::function<void()> onEvents;
  void DoEvents() override {
    FakeFrontend::DoEvents();
    if (onEvents) onEvents();
  }
};

TEST_F(SummarySheetsTest, TeacherSheetRowsAndItsEventPasses) {
  PumpingFrontend pump;
  SetFrontend(&pump);
  Put(0, 0, 0, "语文", "张");
  Put(0, 5, 0, "数学", "李");  // day 0, period 1
  int passes = 0;
  bool guarded = true;
  pump.onEvents = [&] {
    ++passes;
    guarded = guarded && SchedulingRunInProgress();
  };
  Worksheet* ws = Sheet(&PrintKBClass::printAllTeaKb);
  SetFrontend(&ui);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(progress, QStringList({Q("请稍候，正在生成课表..."), Q("正在生成张的课表..."),
                                   Q("正在生成李的课表..."), Q("closed")}));
  // Once after the progress text, once per slot, once after the row.
  EXPECT_EQ(passes, 2 * (5 * 8 + 2));
  EXPECT_TRUE(guarded);
  EXPECT_FALSE(SchedulingRunInProgress());

  EXPECT_EQ(Text(ws, 1, 1), Q("全校教师总课程表"));
  EXPECT_EQ(Text(ws, 2, 1), Q("教师姓名"));
  EXPECT_EQ(MergeOf(ws, 2, 1), Q("A2:A3"));
  EXPECT_EQ(Text(ws, 2, 2), Q("星期日"));
  EXPECT_EQ(MergeOf(ws, 2, 2), Q("B2:I2"));
  EXPECT_EQ(Text(ws, 2, 10), Q("星期一"));
  EXPECT_EQ(Text(ws, 3, 2), Q("第1节"));
  EXPECT_EQ(Text(ws, 3, 10), Q("第1节"));
  EXPECT_EQ(Text(ws, 3, 41), Q("第8节"));
  EXPECT_EQ(Text(ws, 4, 1), Q("张"));
  EXPECT_EQ(Text(ws, 4, 2), Q("语文\n初一1班"));
  EXPECT_EQ(Text(ws, 5, 1), Q("李"));
  EXPECT_EQ(Text(ws, 5, 3), Q("数学\n初一1班"));
  EXPECT_EQ(Text(ws, 5, 2), QString());
  EXPECT_TRUE(Ruled(ws, 2, 1));
  EXPECT_TRUE(Ruled(ws, 5, 41));
  EXPECT_FALSE(Ruled(ws, 5, 42));
  EXPECT_FALSE(ws->EffectiveFormat(6, 2).borders[platform::kLeft].IsSet());
  EXPECT_FALSE(Ruled(ws, 1, 1));
}

TEST_F(SummarySheetsTest, TeacherSheetSurvivesASchoolThatShrinksUnderIt) {
  PumpingFrontend pump;
  SetFrontend(&pump);
  Put(0, 0, 0, "语文", "张");
  Put(0, 1, 0, "数学", "李");
  pump.onEvents = [&] {
    // The user deletes the last teacher and a day while the rows fill.
    if (M.Teachers.size() == 2) {
      M.Teachers.removeLast();
      M.上课天数 = 4;
    }
  };
  Worksheet* ws = Sheet(&PrintKBClass::printAllTeaKb);
  SetFrontend(&ui);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(Text(ws, 4, 1), Q("张"));
  EXPECT_EQ(Text(ws, 5, 1), QString());
  EXPECT_EQ(Text(ws, 5, 3), QString());
  EXPECT_EQ(ws->UsedArea().row2, 5);
}

TEST_F(SummarySheetsTest, TeacherSheetOfASchoolWithoutTeachers) {
  ResetSchool(5, 2, 1);
  Worksheet* ws = Sheet(&PrintKBClass::printAllTeaKb);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->UsedArea().row2, 4);
  EXPECT_EQ(Text(ws, 4, 1), QString());
  EXPECT_TRUE(Ruled(ws, 4, 11));
}

// Renders the summaries, the hours report and the template for a look:
// PRINT_PDF_DIR=/some/dir.
TEST_F(SummarySheetsTest, RenderForALook) {
  const QByteArray dir = qgetenv("PRINT_PDF_DIR");
  if (dir.isEmpty()) GTEST_SKIP();
  LockTemplate();
  M.Classes[1].科目[0].教师 = Q("张");
  AddTinySubject(1, Q("数学"), Q("李"), 5);
  for (int slot = 0; slot + 1 < 40; slot += 3) {
    Put(0, slot, 0, slot % 2 ? "数学" : "语文", slot % 2 ? "李" : "张");
    Put(1, slot + 1, 0, slot % 2 ? "语文" : "数学", slot % 2 ? "张" : "李");
  }
  M.课性质[0] = 1;
  const auto save = [&](const char* name) {
    ASSERT_FALSE(handed.handed.empty());
    ASSERT_TRUE(platform::SaveWorksheetPdf(*handed.Last()->ActiveSheet(),
                                           QString::fromUtf8(dir) + u'/' + Q(name)));
  };
  PrintKBClass().printAllKb();
  save("gaoji.pdf");
  PrintKBClass().printAllTeaKb();
  save("teachers.pdf");
  PrintKBClass().KsReport(QString());
  save("hours.pdf");
  PrintKBClass().ResetPrintXLS();
  handed.Last()->Activate(handed.Last()->Sheet(1));
  save("template.pdf");
  QFile::remove(PrintTemplatePath());
}

}  // namespace
}  // namespace zu::test
