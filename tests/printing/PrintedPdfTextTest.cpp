// The print-outs saved as PDF and read back by poppler: every text a PDF
// reader finds lies in the page's printable area and is drawn there, whole,
// every text of the sheet is found on some page, and every cell shows the
// start of its text.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <vector>

#include "PrintFixture.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "platform/WorkbookPages.h"
#include "printing/PrintKBClass.h"
#include "support/PdfReadBack.h"
#include "support/Utf8.h"

namespace zu::test {
namespace {

using platform::Worksheet;
class PrintedPdfTextTest : public PrintFixture {
 protected:
  // A school whose whole-school print-outs run over several pages.
  void BuildLargeSchool() {
    Build(7, 9, 1);
    M.Grades.append(GradeRecord{Q("初二"), {}, 0});
    M.Grades.append(GradeRecord{Q("初三"), {}, 0});
    for (const char* grade : {"初一", "初二", "初三"})
      for (int c = 3; c <= 8; ++c) {
        const qint16 ban = AddTinyClass(Q(grade), Q("%1班").arg(c));
        AddTinySubject(ban, Q("语文"), Q("张"), 5);
        AddTinySubject(ban, Q("数学"), Q("李"), 5);
      }
    for (qint16 ban = 0; ban < M.Classes.size(); ++ban)
      for (int slot = 0; slot < 7 * 9; slot += 2)
        Put(ban, slot, 0, (slot / 2 + ban) % 3 ? Q("语文") : Q("数学"),
            (slot / 2 + ban) % 3 ? Q("张") : Q("李"));
    // One teacher with every class of 初二, all at one slot: a class list
    // and a slot text longer than their cells.
    AddTinyTeacher(Q("王老师"));
    for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
      if (M.Classes[ban].年级名 != Q("初二")) continue;
      M.Classes[ban].班名简 = Q("(%1)").arg(ban + 18);
      AddTinySubject(ban, Q("信息"), Q("王老师"), 1);
      Put(ban, 1, 0, Q("信息"), Q("王老师"));
    }
  }

  Worksheet* Printed(const std::function<void(PrintKBClass&)>& job) {
    handed.handed.clear();
    PrintKBClass k;
    job(k);
    return handed.handed.empty() ? nullptr : handed.Last()->ActiveSheet();
  }

  struct PrintOut {
    const char* name;
    bool vertical;
    std::function<void(PrintKBClass&)> job;
  };
  // The whole-school print-outs, the grades', the summaries and every
  // class's timetable; with `teachers`, every teacher's too.
  static std::vector<PrintOut> PrintOuts(bool teachers) {
    const auto grades = [](PrintKBClass& k) {
      for (int g = 0; g < M.Grades.size(); ++g) k.Add(2, qint16(g), 0);
    };
    const auto classes = [](PrintKBClass& k) {
      for (int c = 0; c < M.Classes.size(); ++c) k.Add(0, qint16(c), 0);
    };
    std::vector<PrintOut> out = {
        {"全校总课表", false, [](PrintKBClass& k) { k.Add(2, 9999, 0); }},
        {"全校总课表 vertical", true, [](PrintKBClass& k) { k.Add(2, 9999, 0); }},
        {"所有年级课表", false, grades},
        {"所有年级课表 vertical", true, grades},
        {"高级总课表", false, [](PrintKBClass& k) { k.printAllKb(); }},
        {"教师总课表", false, [](PrintKBClass& k) { k.printAllTeaKb(); }},
        {"班级课表", false, classes},
        {"班级课表 vertical", true, classes},
    };
    if (teachers)
      out.push_back({"教师课表", false, [](PrintKBClass& k) {
                       for (int t = 0; t < M.Teachers.size(); ++t) k.Add(1, qint16(t), 0);
                     }});
    return out;
  }

  // Each print-out of the school saved as PDF and read back: no word
  // misplaced, no line missing, and the first characters of every cell's
  // text drawn.
  void ExpectEveryTextReadBack(const std::vector<PrintOut>& printOuts, const char* school) {
    for (const PrintOut& p : printOuts) {
      SCOPED_TRACE(p.name);
      // A file may hold fewer options, or none: the missing ones are off.
      M.打印选项 = M.打印选项.leftJustified(13, u'0');
      M.打印选项[12] = p.vertical ? u'1' : u'0';
      Worksheet* ws = Printed([&](PrintKBClass& k) {
        p.job(k);
        if (!k.Items().empty() && k.Items()[0].BJ >= 0) k.PrintKB();
      });
      ASSERT_NE(ws, nullptr);
      const PdfTextFaults faults = ReadBackFaults(*ws);
      std::printf(
          "%s %s: %d pages, %d misplaced words, %d lines missing, %d cells without their "
          "start\n",
          school, p.name, platform::WorkbookPages(*ws).PageCount(), int(faults.misplaced.size()),
          int(faults.missing.count(u' ')), int(faults.unstarted.size()));
      EXPECT_TRUE(faults.misplaced.isEmpty()) << faults.misplaced.join(u'\n').toStdString();
      EXPECT_TRUE(faults.missing.isEmpty()) << faults.missing.toStdString();
      EXPECT_TRUE(faults.unstarted.isEmpty()) << faults.unstarted.join(u'\n').toStdString();
    }
  }
};

TEST_F(PrintedPdfTextTest, EveryTextReadIsDrawnOnItsPage) {
  BuildLargeSchool();
  ExpectEveryTextReadBack(PrintOuts(false), "school");
}

// The same over timetable files named in ZU_PRINTED_SCHOOLS (paths parted
// by ":"), every teacher's timetable included; skipped without it.
TEST_F(PrintedPdfTextTest, SchoolFilesNamedInTheEnvironment) {
  const QStringList files =
      qEnvironmentVariable("ZU_PRINTED_SCHOOLS").split(u':', Qt::SkipEmptyParts);
  if (files.isEmpty()) GTEST_SKIP() << "ZU_PRINTED_SCHOOLS names no timetable file";
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    ASSERT_EQ(OpenXML(file), XmlOpenResult::Opened);
    ExpectEveryTextReadBack(PrintOuts(true), qPrintable(QFileInfo(file).completeBaseName()));
  }
}

}  // namespace
}  // namespace zu::test
