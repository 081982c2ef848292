// The print-outs saved as PDF and read back by poppler: every text a PDF
// reader finds lies in the page's printable area and is drawn there, whole,
// and every text of the sheet is found on some page.
#include <gtest/gtest.h>

#include <functional>

#include "PrintFixture.h"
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
  }

  Worksheet* Printed(const std::function<void(PrintKBClass&)>& job) {
    handed.handed.clear();
    PrintKBClass k;
    job(k);
    return handed.handed.empty() ? nullptr : handed.Last()->ActiveSheet();
  }
};

TEST_F(PrintedPdfTextTest, EveryTextReadIsDrawnOnItsPage) {
  BuildLargeSchool();
  const struct {
    const char* name;
    bool vertical;
    std::function<void(PrintKBClass&)> job;
  } printOuts[] = {
      {"全校总课表", false, [](PrintKBClass& k) { k.Add(2, 9999, 0); }},
      {"全校总课表 vertical", true, [](PrintKBClass& k) { k.Add(2, 9999, 0); }},
      {"所有年级课表", false,
       [](PrintKBClass& k) {
         for (int g = 0; g < M.Grades.size(); ++g) k.Add(2, qint16(g), 0);
       }},
      {"所有年级课表 vertical", true,
       [](PrintKBClass& k) {
         for (int g = 0; g < M.Grades.size(); ++g) k.Add(2, qint16(g), 0);
       }},
      {"高级总课表", false, [](PrintKBClass& k) { k.printAllKb(); }},
      {"教师总课表", false, [](PrintKBClass& k) { k.printAllTeaKb(); }},
      {"班级课表", false,
       [](PrintKBClass& k) {
         for (int c = 0; c < M.Classes.size(); ++c) k.Add(0, qint16(c), 0);
       }},
      {"班级课表 vertical", true,
       [](PrintKBClass& k) {
         for (int c = 0; c < M.Classes.size(); ++c) k.Add(0, qint16(c), 0);
       }},
  };
  for (const auto& p : printOuts) {
    SCOPED_TRACE(p.name);
    M.打印选项[12] = p.vertical ? u'1' : u'0';
    Worksheet* ws = Printed([&](PrintKBClass& k) {
      p.job(k);
      if (!k.Items().empty() && k.Items()[0].BJ >= 0) k.PrintKB();
    });
    ASSERT_NE(ws, nullptr);
    QString missing;
    const QStringList bad = MisplacedPdfWords(*ws, &missing);
    std::printf("%s: %d pages, %d misplaced words\n", p.name,
                platform::WorkbookPages(*ws).PageCount(), int(bad.size()));
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
  }
}

}  // namespace
}  // namespace zu::test
