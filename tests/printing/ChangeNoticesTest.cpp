// The change notices of classes and teachers since the file was opened.
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "printing/PrintKBClass.h"
#include "support/Utf8.h"

namespace zu::test {
namespace {

using platform::Worksheet;
class ChangeNoticesTest : public PrintFixture {
 protected:
  platform::Workbook* Notices() {
    PrintKBClass().PrintKBchange();
    if (handed.handed.empty()) return nullptr;
    EXPECT_EQ(handed.handed.back().mode, platform::HandOverMode::PrintPreview);
    EXPECT_TRUE(handed.Last()->Saved);
    return handed.Last().get();
  }
  static void Snapshot() {
    M.ClassSnapshot = M.Classes;
    M.TeacherSnapshot = M.Teachers;
  }
  // Rows `first`.. of columns A to C, each "A|B|C".
  static QStringList Rows(Worksheet* ws, int first, int last) {
    QStringList out;
    for (int r = first; r <= last; ++r)
      out << ws->ValueAt(r, 1).ToText() + u'|' + ws->ValueAt(r, 2).ToText() + u'|' +
                 ws->ValueAt(r, 3).ToText();
    return out;
  }
};

TEST_F(ChangeNoticesTest, NothingChangedGivesTwoEmptySheets) {
  Snapshot();
  platform::Workbook* book = Notices();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->SheetNames(),
            QStringList({Q("教师课表变动通知"), Q("班课表变动通知"), Q("Sheet1")}));
  EXPECT_EQ(book->ActiveSheet()->Name(), Q("教师课表变动通知"));
  EXPECT_TRUE(book->Sheet(1)->IsEmpty());
  EXPECT_TRUE(book->Sheet(2)->IsEmpty());
  EXPECT_TRUE(progress.isEmpty());
}

TEST_F(ChangeNoticesTest, BlocksOfClassesAndTeachers) {
  Put(0, 0, 0, "语文", "张");
  Put(0, 1, 0, "数学", "李");
  Snapshot();
  TeacherRecord& zhang = M.Teachers[0];
  TeacherRecord& li = M.Teachers[1];
  zhang.课表[0] = -1;
  li.课表[1] = -1;
  Put(0, 0, 0, "数学", "李");
  Put(0, 1, 0, "语文", "张");
  Put(1, 2, 0, "语文", "李");
  // 李 now also teaches combined course 1: its index is also that of class 1.
  SpecialCourseRecord pe;
  pe.课程 = Q("体育");
  pe.教师 = {Q("李")};
  pe.班级 = {Q("初一1班"), Q("初一2班")};
  pe.周 = -1;
  pe.课表 = QList<qint16>(40, 0);
  pe.课表[5] = 1;
  M.SpecialCourses.append(pe);
  li.课表[5] = 1;
  li.大课[5] = 1;

  platform::Workbook* book = Notices();
  ASSERT_NE(book, nullptr);
  Worksheet* classes = book->Sheet(Q("班课表变动通知"));
  EXPECT_EQ(Rows(classes, 1, 9), QStringList({
                                     Q("初一1班 有变动的课||"),
                                     Q("课时|原来的课|现在的课"),
                                     Q("星期日第1节|语文|数学"),
                                     Q("星期一第1节|数学|语文"),
                                     Q("||"),
                                     Q("初一2班 有变动的课||"),
                                     Q("课时|原来的课|现在的课"),
                                     Q("星期二第1节||语文"),
                                     Q("||"),
                                 }));
  EXPECT_EQ(classes->UsedArea().row2, 8);

  Worksheet* teachers = book->Sheet(Q("教师课表变动通知"));
  EXPECT_EQ(Rows(teachers, 1, 11), QStringList({
                                       Q("张 有变动的课||"),
                                       Q("课时|原来的课|现在的课"),
                                       Q("星期日第1节|初一1班 语文|"),
                                       Q("星期一第1节||初一1班 语文"),
                                       Q("||"),
                                       Q("李 有变动的课||"),
                                       Q("课时|原来的课|现在的课"),
                                       Q("星期日第1节||初一1班 数学"),
                                       Q("星期一第1节|初一1班 数学|"),
                                       Q("星期二第1节||初一2班 语文"),
                                       Q("星期日第2节||体育"),
                                   }));
  EXPECT_EQ(teachers->UsedArea().row2, 11);
}

TEST_F(ChangeNoticesTest, WeeksOfTheCycleThatDiffer) {
  Build(5, 8, 2);
  for (int w = 0; w < 2; ++w) {
    Put(0, 0, w, "语文", "张");
    Put(0, 1, w, "语文", "张");
  }
  Snapshot();
  for (int w = 0; w < 2; ++w) Put(0, 0, w, "数学", "李");
  Put(0, 1, 1, "数学", "李");
  Worksheet* classes = Notices()->Sheet(Q("班课表变动通知"));
  EXPECT_EQ(Rows(classes, 3, 6), QStringList({
                                     Q("星期日第1节|语文|数学"),
                                     Q("星期一第1节 第1周|语文|语文"),
                                     Q("星期一第1节 第2周|语文|数学"),
                                     Q("||"),
                                 }));
}

TEST_F(ChangeNoticesTest, EntriesWithoutACopyAreLeftOut) {
  // No file opened: empty snapshots.
  Put(0, 0, 0, "语文", "张");
  platform::Workbook* book = Notices();
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(book->Sheet(1)->IsEmpty());
  EXPECT_TRUE(book->Sheet(2)->IsEmpty());
}

}  // namespace
}  // namespace zu::test
