// Files whose teachers share a name: each later one comes in under a name of
// its own, with the lessons its bookings hold, and the opening says so once.

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "files/WorkbookTimetable.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

using platform::CellValue;

class NamesakeFilesTest : public FilesTest {
 protected:
  // The school of the hand-written file: 张三 teaches 一年级1班 语文 in cell
  // 0, another 张三 二年级1班 英语 in cell 1 and is 李四's partner in slot 0.
  void ExpectSchoolApart() {
    ASSERT_EQ(M.Teachers.size(), 3);
    EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("张三"));
    EXPECT_EQ(M.Teachers[1].姓名, QStringLiteral("张三(2)"));
    EXPECT_EQ(M.Teachers[2].姓名, QStringLiteral("李四"));
    const qint16 a = FindClass(QStringLiteral("一年级1班"));
    const qint16 b = FindClass(QStringLiteral("二年级1班"));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(M.Classes[a].课表[0].课程, QStringLiteral("语文"));
    EXPECT_EQ(M.Classes[a].课表[0].教师, QStringLiteral("张三"));
    EXPECT_EQ(M.Classes[a].科目[0].教师, QStringLiteral("张三"));
    EXPECT_EQ(M.Classes[b].课表[1].课程, QStringLiteral("英语"));
    EXPECT_EQ(M.Classes[b].课表[1].教师, QStringLiteral("张三(2)"));
    EXPECT_EQ(M.Classes[b].科目[0].教师, QStringLiteral("张三(2)"));
    EXPECT_EQ(M.Teachers[0].课表, QList<qint16>({a, -1}));
    EXPECT_EQ(M.Teachers[1].课表, QList<qint16>({-1, b}));
    // The snapshots hold the school as it came in: a restore brings back no
    // namesakes.
    EXPECT_EQ(M.TeacherSnapshot[1].姓名, QStringLiteral("张三(2)"));
    EXPECT_EQ(M.ClassSnapshot[b].课表[1].教师, QStringLiteral("张三(2)"));
  }
};

TEST_F(NamesakeFilesTest, AHandWrittenFileComesInWithEachLessonWhereItWas) {
  ASSERT_TRUE(OpenSystem(QStringLiteral(ZU_TEST_DATA "/files/namesakes.ykb")));
  ExpectSchoolApart();
  if (HasFailure()) return;
  EXPECT_EQ(M.Teachers[1].ID, 2);
  EXPECT_EQ(M.Teachers[1].特殊情况.split(u'|').value(0), QStringLiteral("李四"));
  EXPECT_EQ(M.Teachers[2].特殊情况.split(u'|').value(0), QStringLiteral("张三(2)"));
  ASSERT_EQ(ui->Messages().size(), 1);
  EXPECT_TRUE(ui->Messages()[0].contains(QStringLiteral("张三(2)")))
      << ui->Messages()[0].toStdString();
  EXPECT_TRUE(ui->Tree().Contains(QStringLiteral("Ste张三(2)")));

  // Saved and opened again, nothing is lost and nothing more is said.
  const QString path = Path(QStringLiteral("again.ykb"));
  ASSERT_TRUE(SaveSystem(path));
  ResetSchool();
  ui->calls.clear();
  ASSERT_TRUE(OpenSystem(path));
  ExpectSchoolApart();
  EXPECT_TRUE(ui->Messages().isEmpty());
}

TEST_F(NamesakeFilesTest, AWorkbookComesInWithEachLessonWhereItWas) {
  // Written with 李四 as the second teacher, then his cells edited to 张三.
  ResetSchool(1, 2, 1);
  const qint16 a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
  const qint16 b = AddTinyClass(QStringLiteral("二年级"), QStringLiteral("1班"));
  AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 1);
  AddTinySubject(b, QStringLiteral("英语"), QStringLiteral("王五"), 1);
  AddTinyTeacher(QStringLiteral("李四"));
  PutLesson(a, 0, QStringLiteral("语文"));
  PutLesson(b, 1, QStringLiteral("英语"));
  ASSERT_EQ(M.Teachers[1].姓名, QStringLiteral("王五"));
  const auto book = TimetableWorkbook();
  int edited = 0;
  for (const char* name : {"教师表", "教师课程表"}) {
    platform::Worksheet* ws = book->Sheet(QString::fromUtf8(name));
    ASSERT_TRUE(ws);
    for (int r = 1; r <= ws->UsedArea().row2; ++r)
      for (int c = 1; c <= ws->UsedArea().col2; ++c)
        if (ws->ValueAt(r, c) == CellValue("王五")) {
          ws->PutValue(r, c, CellValue("张三"));
          ++edited;
        }
  }
  ASSERT_EQ(edited, 3);  // the teacher row, the course row, the grid cell
  const QString path = Path(QStringLiteral("namesakes.lkb"));
  ASSERT_TRUE(book->SaveAs(path));

  ResetSchool();
  ui->calls.clear();
  ASSERT_TRUE(OpenSystem(path));
  ExpectSchoolApart();
  if (HasFailure()) return;
  EXPECT_EQ(FindClass(QStringLiteral("一年级1班")), a);
  EXPECT_EQ(FindClass(QStringLiteral("二年级1班")), b);
  ASSERT_EQ(ui->Messages().size(), 1);
  EXPECT_TRUE(ui->Messages()[0].contains(QStringLiteral("张三(2)")));
}

TEST_F(NamesakeFilesTest, ThousandsRenamedAreToldInAFewNamesAndTheCount) {
  constexpr int kNames = 8000;
  QString teachers;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kNames; ++i)
      teachers += QStringLiteral("<教师><姓名>教师%1</姓名></教师>").arg(i);
  const QString path =
      Write(QStringLiteral("many.ykb"),
            Doc(QStringLiteral("<日课时>1</日课时><上课天数>1</上课天数><周数>1</周数>"),
                QStringLiteral("<教师>") + teachers + QStringLiteral("</教师>")));
  ASSERT_TRUE(OpenSystem(path));
  ASSERT_EQ(M.Teachers.size(), 2 * kNames);
  EXPECT_EQ(M.Teachers[kNames].姓名, QStringLiteral("教师0(2)"));
  ASSERT_EQ(ui->Messages().size(), 1);
  const QString text = ui->Messages()[0];
  EXPECT_TRUE(text.contains(QStringLiteral("8000"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("教师0(2)")));
  EXPECT_LT(text.count(QStringLiteral("(2)")), 10);
  EXPECT_LT(text.size(), 200);
}

TEST_F(NamesakeFilesTest, AFileWithoutNamesakesOpensWithoutAWord) {
  ResetSchool(5, 4, 1);
  AddTinyTeacher(QStringLiteral("张三"));
  AddTinyTeacher(QStringLiteral("张三(2)"));
  for (const char* name : {"plain.ykb", "plain.lkb"}) {
    SCOPED_TRACE(name);
    const QString plain = Path(QString::fromUtf8(name));
    ASSERT_TRUE(SaveSystem(plain));
    ui->calls.clear();
    ASSERT_TRUE(OpenSystem(plain));
    EXPECT_TRUE(ui->Messages().isEmpty());
    EXPECT_EQ(M.Teachers[1].姓名, QStringLiteral("张三(2)"));
  }
}

}  // namespace
}  // namespace zu::test
