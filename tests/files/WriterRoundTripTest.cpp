// Every workbook the program writes, saved as .xlsx and opened again, gives
// back what was written, for a small school of every kind of lesson.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "LargeSchool.h"
#include "division/ClassDivision.h"
#include "exams/ExamAssign.h"
#include "exams/ExamExport.h"
#include "exams/ExamPlan.h"
#include "exams/ExamProgress.h"
#include "files/WorkbookTimetable.h"
#include "model/School.h"
#include "platform/WorkbookFile.h"
#include "platform/WorkbookHandOver.h"
#include "printing/PrintKBClass.h"
#include "printing/SettingsWorkbook.h"
#include "support/WorkbookCompare.h"

namespace {

using platform::Workbook;

// The workbook handed over while `make` runs.
std::shared_ptr<Workbook> HandedOver(const std::function<void()>& make) {
  // The recorder has to exist before make runs: the writers called this way pass their book to the
  // hand-over, and it is picked up here from the recorder.
  platform::WorkbookHandOverRecorder recorder;
  make();
  return recorder.Last();
}

// Pupils with a name, a sex and a score, for the class division.
std::shared_ptr<Workbook> Pupils(int count) {
  auto book = std::make_shared<Workbook>(1);
  platform::Worksheet* ws = book->Sheet(1);
  ws->Cells(1, 1).SetValue(QStringLiteral("姓名"));
  ws->Cells(1, 2).SetValue(QStringLiteral("性别"));
  ws->Cells(1, 3).SetValue(QStringLiteral("成绩"));
  // Row 1 holds the headings, so pupil i goes to row i + 2.
  for (int i = 0; i < count; ++i) {
    ws->Cells(i + 2, 1).SetValue(QStringLiteral("学生%1").arg(i + 1));
    // A remainder of 0 gives 女, so with 90 pupils i = 0, 3, 6 and so on make 30 girls and 60 boys.
    ws->Cells(i + 2, 2).SetValue(i % 3 ? QStringLiteral("男") : QStringLiteral("女"));
    // 37 and 101 share no factor, so up to 101 pupils get scores that all differ, spread over 0 to
    // 100: 0, 37, 74, then 111 % 101 = 10.
    ws->Cells(i + 2, 3).SetValue((i * 37) % 101);
  }
  ws->Range(1, 1, 1, 3).Font().SetBold(true);
  return book;
}

TEST(WriterRoundTrip, EveryWrittenWorkbookReadsBackAsWritten) {
  // The school is built before any writer runs, because the writers work on global state such as
  // zu::M.
  zu::bench::BuildLargeSchool(12, 5, 6, 2);
  const std::shared_ptr<Workbook> pupils = Pupils(90);
  struct Writer {
    const char* name;
    std::function<std::shared_ptr<Workbook>()> make;
  };
  const Writer writers[] = {
      {"timetable", [] { return std::shared_ptr<Workbook>(zu::TimetableWorkbook()); }},
      {"settings-1", [] { return HandedOver([] { zu::OutKbSet2(QString()); }); }},
      {"settings-2", [] { return HandedOver([] { zu::OutKbSet(QString()); }); }},
      {"settings-3", [] { return HandedOver([] { zu::OutKbSet3(QString()); }); }},
      {"template", [] { return zu::BuildPrintTemplate(); }},
      {"print-classes",
       [] {
         return HandedOver([] {
           zu::PrintKBClass job;
           for (qsizetype i = 0; i < zu::M.Classes.size(); ++i) job.Add(0, qint16(i), 0);
           job.PrintKB();
         });
       }},
      {"print-school", [] { return HandedOver([] { zu::PrintKBClass().printAllKb(); }); }},
      {"print-teachers", [] { return HandedOver([] { zu::PrintKBClass().printAllTeaKb(); }); }},
      {"exam-plan",
       [] {
         // The date and the number given to ExamRandom are constants, so the plan doesn't depend
         // on the day of the run.
         zu::ExamPlan plan;
         zu::ResetExamPlan(plan, QDate(2026, 9, 1));
         zu::ExamRandom random(7);
         zu::NoExamProgress none;
         zu::AssignInvigilators(plan, random, none);
         return zu::BuildExamPlanWorkbook(plan, none);
       }},
      {"division",
       [&] {
         QString err;
         return divvo::DivideIntoClasses(*pupils->Sheet(1),
                                         {QStringLiteral("性别"), QStringLiteral("成绩")}, 4, &err);
       }},
  };
  QTemporaryDir dir;
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const std::shared_ptr<Workbook> written = w.make();
    ASSERT_TRUE(written);
    // The writer's name becomes the file name, so names must differ and be valid in a path.
    const QString path = dir.filePath(QString::fromUtf8(w.name) + QStringLiteral(".xlsx"));
    QString err;
    // A book that can't be made, saved or loaded ends the whole test, while a difference below is
    // noted and the next writer still runs.
    ASSERT_TRUE(written->SaveAs(path, &err)) << err.toStdString();
    const std::shared_ptr<Workbook> read = platform::LoadWorkbook(path, &err);
    ASSERT_TRUE(read) << err.toStdString();
    // Joining the differences lets a failure print them all; equal books give an empty text.
    EXPECT_EQ(zu::test::WorkbookDifferences(*written, *read).join(u'\n').toStdString(), "");
  }
}

}  // namespace
