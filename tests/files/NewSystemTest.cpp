// The new-timetable wizard: list splitting, class counts, prefill, build,
// save link, and the form driven headless.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "FilesFixture.h"
#include "files/NewSystem.h"
#include "files/NewSystemForm.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// Exercises the new-timetable wizard from its text helpers up to the clicked form. The tests share
// the school M and the fake front end ui: file names and answers are put into ui before a call,
// and what was shown is read back from its recorded calls. Order within a test matters, because
// the recorded calls add up and M.CurrentFile carries over from one save to the next.
class NewSystemTest : public FilesTest {};

TEST_F(NewSystemTest, SplittingTheLists) {
  struct Case {
    const char* text;
    QStringList names;
  };
  // Both comma widths, tabs and either line-break character separate names. Ordinary blanks go
  // even from inside a name, and pieces left empty are dropped, so "  张 三 ,   , 李四  " gives two
  // names, not three.
  const Case cases[] = {
      {"语文，数学\r\n英语", {"语文", "数学", "英语"}},
      {"  张 三 ,   , 李四  ", {"张三", "李四"}},
      {"a\tb", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},  // however the box gives its line breaks
      {"操场,微机室", {"操场", "微机室"}},
      {"，,\r\n\r\n", {}},
      {"", {}},
      {"    ", {}},
      {"王　五", {"王　五"}},  // a full-width blank stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitNameList(QString::fromUtf8(c.text)), c.names);
  }
}

TEST_F(NewSystemTest, ClassCounts) {
  struct Case {
    const char* text;
    std::optional<qint16> count;
  };
  // An empty box counts as zero, while unreadable text gives no count. Halves round to the even
  // neighbour: 2.5 gives 2 but 3.5 gives 4. 32767 is the largest qint16, so 99999 is refused
  // rather than wrapped.
  const Case cases[] = {
      {"", 0},
      {"3", 3},
      {" 3 ", 3},
      {"2.5", 2},
      {"3.5", 4},
      {"abc", std::nullopt},
      {"3 4", std::nullopt},
      {"-3", std::nullopt},
      {"99999", std::nullopt},
      {"32767", 32767},
      {"3班", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ClassCountOf(QString::fromUtf8(c.text)), c.count);
  }
}

TEST_F(NewSystemTest, BuildMakesTheNewSchool) {
  BuildTwoWeekSchool();
  M.CurrentFile = QStringLiteral("old.ykb");
  NewSystemTexts t;
  t.Text1 = QStringLiteral(" 新课表 ");
  t.Text5 = QStringLiteral("语文，数学\r\n英语");
  // Once the inner blank is gone the first and last names are equal, so the four pieces leave two
  // teachers.
  t.Text4 = QStringLiteral("张 三,   ,李四,张三");
  t.Text12 = QStringLiteral("操场,微机室");
  // A missing 级 is appended after blanks are removed, so the fifth entry repeats the first and is
  // dropped, and the empty third makes no grade.
  t.Text2 = {QStringLiteral("初一"), QStringLiteral(" 初 二级"), QString(), QStringLiteral("初三"),
             QStringLiteral("初一级")};
  // Counts pair with grades by index. The 5 belongs to the unnamed grade and the 2 to the repeated
  // one, so both are lost; the empty and the unreadable count give no classes. Only the 3 of 初一级
  // remains.
  t.Text3 = {QStringLiteral("3"), QString(), QStringLiteral("5"), QStringLiteral("很多"),
             QStringLiteral("2")};
  BuildNewSystem(t);

  EXPECT_TRUE(M.CurrentFile.isEmpty());
  // Unlike the list entries, the title keeps its outer blanks.
  EXPECT_EQ(M.课表名, QStringLiteral(" 新课表 "));
  EXPECT_EQ(M.周数, 1);
  EXPECT_EQ(M.上课天数, 7);
  QStringList groups, teachers, rooms, grades, classes;
  for (const GroupRecord& g : M.Groups) {
    groups.append(g.名称);
    EXPECT_EQ(g.是否科目, -1);
    EXPECT_EQ(g.Template.TypeSettings.value(0).课时, 2);
    EXPECT_GT(g.Template.TypeSettings.value(0).日最大课时, 0);
  }
  for (const TeacherRecord& r : M.Teachers) teachers.append(r.姓名);
  for (const RoomRecord& r : M.Rooms) rooms.append(r.名称);
  for (const GradeRecord& r : M.Grades) grades.append(r.名称);
  for (const ClassRecord& c : M.Classes) classes.append(c.Key());
  EXPECT_EQ(groups, QStringList({"语文", "数学", "英语"}));
  EXPECT_EQ(teachers, QStringList({"张三", "李四"}));
  EXPECT_EQ(rooms, QStringList({"操场", "微机室"}));
  EXPECT_EQ(grades, QStringList({"初一级", "初二级", "初三级"}));
  EXPECT_EQ(classes, QStringList({"初一级1班", "初一级2班", "初一级3班"}));
  EXPECT_EQ(ui->CallsOf(QStringLiteral("WriteTreeview1")).size(), 2);
}

TEST_F(NewSystemTest, PrefillFromTheSchoolOrToday) {
  // The date is passed in, so the title and the year-based grade names do not depend on the clock.
  const QDate today(2024, 9, 1);
  ResetSchool();
  NewSystemTexts t = NewSystemPrefill(today);
  EXPECT_EQ(t.Text1, QStringLiteral("课表[") +
                         QLocale::system().toString(today, QLocale::ShortFormat) +
                         QStringLiteral("]"));
  EXPECT_EQ(t.Text5, QStringLiteral("语文，数学，英语"));
  EXPECT_EQ(t.Text4, QStringLiteral("老师一，老师二，老师三，老师四，老师五，老师六"));
  EXPECT_EQ(t.Text12, QStringLiteral("操场,微机室"));
  // The four array elements not listed are empty strings, so the comparison also proves that the
  // remaining grade boxes stay blank.
  EXPECT_EQ(t.Text2, (std::array<QString, 7>{"2024级", "2025级", "2026级"}));
  EXPECT_EQ(t.Text3, (std::array<QString, 7>{"2", "2", "1"}));

  BuildTwoWeekSchool();
  // With the school's own 初一级 this makes ten grades for seven boxes; G6 to G8 are left out.
  for (int g = 0; g < 9; ++g) {
    GradeRecord r;
    r.名称 = QStringLiteral("G%1").arg(g);
    M.Grades.append(r);
  }
  t = NewSystemPrefill(today);
  EXPECT_EQ(t.Text5, QStringLiteral("语文，数学，体育"));  // not the teaching group 语文组
  EXPECT_EQ(t.Text4, QStringLiteral("张三，李四，王五"));
  EXPECT_EQ(t.Text12, QStringLiteral("实验室"));
  EXPECT_EQ(t.Text2, (std::array<QString, 7>{"初一级", "G0", "G1", "G2", "G3", "G4", "G5"}));
  EXPECT_EQ(t.Text3, (std::array<QString, 7>{"2", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(NewSystemTest, SaveLinkAsksForANameOnce) {
  BuildNewSystem(NewSystemDesignTexts());
  QStringList saved;
  // The fake writer sets M.CurrentFile as a successful save does; without that the repeated save
  // below would ask for a name again.
  auto save = [&](const QString& p) {
    saved.append(p);
    M.CurrentFile = p;
    return true;
  };
  ui->files = {QString()};
  EXPECT_FALSE(NewSystemSave(save));  // cancelled
  EXPECT_TRUE(saved.isEmpty());

  const QString existing = Write(QStringLiteral("have.ykb"), "x");
  // The chosen name has no extension, yet the question appears, so ".ykb" is added before the
  // check for an existing file.
  ui->files = {Path(QStringLiteral("have"))};
  ui->answers = {MsgAnswer::No};
  EXPECT_FALSE(NewSystemSave(save));
  EXPECT_EQ(ui->Messages(), QStringList({QStringLiteral("YesNo|这个文件已经存在，是否要覆盖？")}));
  EXPECT_TRUE(saved.isEmpty());

  // The name ends at the null character, and ".XML" is accepted in capitals, so nothing is
  // appended to it.
  ui->files = {Path(QStringLiteral("new.XML")) + QChar(0) + QStringLiteral("junk")};
  EXPECT_TRUE(NewSystemSave(save));
  EXPECT_EQ(saved, QStringList({Path(QStringLiteral("new.XML"))}));
  // The file is current now: saved again without a question.
  EXPECT_TRUE(NewSystemSave(save));
  EXPECT_EQ(saved.size(), 2);
  // Three dialogs for four saves: the cancelled one, the refused overwrite and the new name. The
  // fourth save used the current file.
  EXPECT_EQ(ui->CallsOf(QStringLiteral("SaveFileName")).size(), 3);
  EXPECT_TRUE(ui->CallsOf(QStringLiteral("SaveFileName"))[0].startsWith(
      QStringLiteral("保存文件的路径及文件名...|")));

  // Through the real writer: ".ykb" appended, the file written.
  M.CurrentFile.clear();
  ui->files = {Path(QStringLiteral("plain"))};
  EXPECT_TRUE(NewSystemSave());
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("plain.ykb"))));
  EXPECT_EQ(M.CurrentFile, Path(QStringLiteral("plain.ykb")));
  // A failed save says so and leaves no current file.
  M.CurrentFile.clear();
  ui->files = {Path(QStringLiteral("no/such/dir/a"))};
  ui->answers = {MsgAnswer::Ok};
  EXPECT_FALSE(NewSystemSave());
  EXPECT_TRUE(M.CurrentFile.isEmpty());
  EXPECT_EQ(ui->Messages().last(), QStringLiteral("Ok|未知原因导致操作失败!"));
}

TEST_F(NewSystemTest, FormPagesAndButtons) {
  ResetSchool();
  NewSystemForm w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("新建一个系统"));
  EXPECT_EQ(w.Command2->text(), QStringLiteral("确定"));
  EXPECT_TRUE(w.Command3->isEnabled());
  EXPECT_FALSE(w.Picture1[0]->isHidden());
  EXPECT_TRUE(w.Picture1[1]->isHidden());
  EXPECT_TRUE(w.Text1->text().startsWith(QStringLiteral("课表[")));
  EXPECT_EQ(w.Label4->text(), QStringLiteral("所有科目(用\",\"号或者回车分开)"));

  QTest::mouseClick(w.Command8, Qt::LeftButton);
  ASSERT_EQ(ui->CallsOf(QStringLiteral("ShowTip")).size(), 1);
  EXPECT_EQ(ui->CallsOf(QStringLiteral("ShowTip"))[0],
            QStringLiteral("-1|") + NewSystemHelpText(1));

  w.Text5->setPlainText(QStringLiteral("语文，数学\n英语"));
  w.Text4->setPlainText(QStringLiteral("张三\n李四"));
  w.Text2[0]->setText(QStringLiteral("初一级"));
  w.Text3[0]->setText(QStringLiteral("2"));
  // The prefill for an empty school also fills later grade rows, whose classes would add to the
  // two expected from the first row.
  for (int i = 1; i < 7; ++i) w.Text2[size_t(i)]->clear();
  // The same button builds the school and turns to the second page, where its caption changes and
  // Command3 is disabled.
  QTest::mouseClick(w.Command2, Qt::LeftButton);
  EXPECT_EQ(M.Groups.size(), 3);
  EXPECT_EQ(M.Teachers.size(), 2);
  EXPECT_EQ(M.Classes.size(), 2);
  EXPECT_EQ(w.Command2->text(), QStringLiteral("完成"));
  EXPECT_FALSE(w.Command3->isEnabled());
  EXPECT_TRUE(w.Picture1[0]->isHidden());
  EXPECT_FALSE(w.Picture1[1]->isHidden());
  QTest::mouseClick(w.Command8, Qt::LeftButton);
  EXPECT_EQ(ui->CallsOf(QStringLiteral("ShowTip")).last(),
            QStringLiteral("-1|") + NewSystemHelpText(2));

  int opened = 0;
  NewSystemFormLinks().SetBan = [&] { ++opened; };
  QTest::mouseClick(w.Label9, Qt::LeftButton);
  QTest::mouseClick(w.Label8, Qt::LeftButton);  // no hook: nothing
  EXPECT_EQ(opened, 1);
  // The links outlive this test, and the lambda refers to the local counter, so leaving it set
  // would dangle.
  NewSystemFormLinks() = NewSystemLinks{};

  ui->files = {QString()};
  QTest::mouseClick(w.Label11, Qt::LeftButton);
  EXPECT_EQ(ui->CallsOf(QStringLiteral("SaveFileName")).size(), 1);
}

}  // namespace
}  // namespace zu::test
