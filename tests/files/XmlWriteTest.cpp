// The document the writer builds: order, text forms, the golden school.

#include <sys/stat.h>

#include <QFile>
#include <pugixml.hpp>

#include "FilesFixture.h"
#include "files/FilePassword.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "support/FileLimits.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// Checks the text that TimetableDocument builds from the model M, and the files that saving leaves
// on disk. Tests set fields of M, build the document with written and cut single elements out of
// it with elementText, which returns raw markup, so escapes such as &lt; stay visible. The
// remembered path is written by CheckMenuFile and read back from the user settings. The golden
// file compared at the end is also the one the reading tests open, so a changed text form touches
// both sides.
QString written() { return QString::fromUtf8(TimetableDocument()); }

// The text of the first element `name` after `after` in the document.
QString elementText(const QString& doc, const QString& name, const QString& after = QString()) {
  // Names such as 课时 and 特殊 occur in several sections; the anchor moves the start of the search to
  // the section that is meant.
  const qsizetype from = after.isEmpty() ? 0 : doc.indexOf(after);
  if (from < 0) return QStringLiteral("<no anchor>");
  const QString open = QLatin1Char('<') + name + QLatin1Char('>');
  // The closing bracket is part of the search, so 课时 does not hit 课时名.
  const qsizetype a = doc.indexOf(open, from);
  if (a < 0) {
    const QString empty = QLatin1Char('<') + name + QStringLiteral("/>");
    // An empty element is looked for only when no filled one of that name follows the anchor. It
    // gives an empty text, which callers can tell from <missing>.
    return doc.indexOf(empty, from) >= 0 ? QString() : QStringLiteral("<missing>");
  }
  const qsizetype b = doc.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), a);
  return doc.mid(a + open.size(), b - a - open.size());
}

TEST_F(FilesTest, DocumentHasNoDeclarationNoIndentationAndTheSectionsInOrder) {
  const QString doc = written();
  EXPECT_TRUE(doc.startsWith(QStringLiteral("<课表信息><系统><版本>V6.0</版本><学校名")));
  EXPECT_FALSE(doc.contains(u'\n'));
  EXPECT_FALSE(doc.contains(QStringLiteral("<?xml")));
  QStringList order;
  // Most names are left open at the end so that they match both a filled and an empty element.
  // Pairs such as <课时><课时> find a list by its first entry, and </系统><特殊课程> also shows that the
  // settings end right there.
  for (const char* s : {"<学校名",
                        "<课表名",
                        "<密码",
                        "<所有课性质",
                        "<课时名",
                        "<科目性质",
                        "<课表简化",
                        "<日课时",
                        "<日期名称",
                        "<周数",
                        "<上课天数",
                        "<极简",
                        "<有效天数",
                        "<正课节数",
                        "<学校ID",
                        "<极限参数",
                        "<排课选项",
                        "<排课方式",
                        "<自动帮助",
                        "<打印选项",
                        "<课表页眉",
                        "<课表页脚",
                        "<每排课表",
                        "<最值全部计算",
                        "<开启ID",
                        "<批量命令",
                        "<最值>",
                        "<预设课表",
                        "<课性质",
                        "<课时><课时>",
                        "<科目组><科目组>",
                        "</系统><特殊课程>",
                        "<年级><年级>",
                        "<教室><教室>",
                        "<班><班>",
                        "<教师><教师>"})
    order << QString::fromUtf8(s);
  qsizetype at = 0;
  for (const QString& s : order) {
    const qsizetype next = doc.indexOf(s, at);
    // Each search starts at the hit before, so an element that is missing or comes too early gives
    // -1 and fails; qMax then keeps the position for the names that follow.
    EXPECT_GE(next, at) << s.toStdString();
    at = qMax(at, next);
  }
  EXPECT_EQ(doc.count(QStringLiteral("<最大课时>")), 41);
}

TEST_F(FilesTest, SettingsAndRecordsAreWrittenInTheirTextForms) {
  ResetSchool(5, 7, 1);
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习"), QStringLiteral("晚自习")};
  M.课表页眉 = QStringLiteral("A\r\nB");
  M.自动帮助 = 0;
  M.极限参数 = {6, 0, 4, 0, 0, 0, 0, 0};  // 6 lessons, 4 regular ones a day
  M.Grades[0].简称 = QStringLiteral("初．一．");
  M.Periods[0].上课时间 = 480;
  M.Periods[0].下课时间 = 525;
  M.Classes[0].班主任 = QStringLiteral("张\x01三\x1f\t<&>");
  M.Classes[0].课表 = QList<CellRecord>(35);
  M.Classes[0].课表[0].锁定 = -1;
  ClassSubjectRecord& s = M.Classes[0].科目[0];
  s.特殊 = QList<qint16>(35, 0);
  s.特殊[0] = 1;
  s.特殊[3] = 9;
  s.TypeSettings = QList<LessonTypeSettings>(3);
  s.TypeSettings[0].课时 = 5;
  s.TypeSettings[1].课时 = 1;
  s.TypeSettings[1].尽量排 = -1;
  for (auto& t : s.TypeSettings) t.折算 = 100;
  const QString doc = written();

  EXPECT_EQ(elementText(doc, QStringLiteral("课表页眉")), QStringLiteral("AVBCRLFB"));
  EXPECT_EQ(elementText(doc, QStringLiteral("自动帮助")), QStringLiteral("否"));
  // Slots 0 and 2 of the array are written first, so 6 and 4 stand side by side in the text; the
  // reader puts them back the same way.
  EXPECT_EQ(elementText(doc, QStringLiteral("极限参数")), QStringLiteral("6|4|0|0|0|0|0|0"));
  EXPECT_EQ(elementText(doc, QStringLiteral("简称")), QStringLiteral("初.一."));
  EXPECT_EQ(elementText(doc, QStringLiteral("上课时间")), QStringLiteral("480"));
  EXPECT_EQ(elementText(doc, QStringLiteral("下课时间")), QStringLiteral("525"));
  // No password gives an empty element, not the hash of an empty text.
  EXPECT_EQ(elementText(doc, QStringLiteral("密码")), QString());
  // Characters XML cannot hold are left out; tab and markup survive.
  EXPECT_EQ(elementText(doc, QStringLiteral("班主任")), QStringLiteral("张三\t&lt;&amp;&gt;"));

  const QString subject = QStringLiteral("<班><班>");
  // Zeros are written as nothing here, unlike in the comma lists below: 35 codes need 34 bars, 3
  // in 1|||9 and 31 after it. Cells have a 特殊 of their own, so this finds the subject's only
  // because subjects come before cells in a class.
  EXPECT_EQ(elementText(doc, QStringLiteral("特殊"), subject),
            QStringLiteral("1|||9") + QString(31, u'|'));
  EXPECT_EQ(elementText(doc, QStringLiteral("课时"), subject), QStringLiteral("5,1,0"));
  EXPECT_EQ(elementText(doc, QStringLiteral("尽量排"), subject), QStringLiteral("0,-1,0"));
  EXPECT_EQ(elementText(doc, QStringLiteral("折算"), subject), QStringLiteral("100,100,100"));
  EXPECT_EQ(elementText(doc, QStringLiteral("分组"), subject), QStringLiteral(",,"));
  EXPECT_EQ(elementText(doc, QStringLiteral("课时分布"), subject), QStringLiteral(",,"));
  // A blank cell has all seven children; a locked one says -1.
  EXPECT_TRUE(
      doc.contains(QStringLiteral("<课表><课表><课程/><预设/><教室/><连堂>0</连堂><教师/><特殊>0</"
                                  "特殊><锁定>-1</锁定></课表>")));
  // A template without per-lesson-type entries gives empty entries.
  const QString group = QStringLiteral("<科目组><科目组>");
  EXPECT_EQ(elementText(doc, QStringLiteral("课时"), group), QStringLiteral(",,"));
  EXPECT_EQ(elementText(doc, QStringLiteral("主科"), group), QStringLiteral("0"));
  EXPECT_EQ(elementText(doc, QStringLiteral("特殊情况科目"), group), QString());
}

TEST_F(FilesTest, PasswordIsStoredAsSaltedHash) {
  M.密码 = QStringLiteral("abc");
  const QString a = elementText(written(), QStringLiteral("密码"));
  const QString b = elementText(written(), QStringLiteral("密码"));
  EXPECT_TRUE(IsPasswordHash(a));
  EXPECT_NE(a, b);  // a fresh salt every time
  EXPECT_TRUE(PasswordMatches(a, QStringLiteral("abc")));
  EXPECT_FALSE(PasswordMatches(a, QStringLiteral("abd")));
  EXPECT_FALSE(PasswordMatches(a, QStringLiteral("ABC")));
}

TEST_F(FilesTest, RememberedPathKeepsEveryCharacter) {
  // A path with one character changed names another file. pugixml, like other XML readers, turns a
  // raw \r into \n, so the carriage returns must be written in escaped form.
  const QString path = QStringLiteral("/课表/a\rb\r\nc\td\x01e/ 空格 .ykb");
  ASSERT_TRUE(CheckMenuFile(path));
  // Read as an XML reader reads it.
  const QByteArray bytes = UserSet();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
  EXPECT_EQ(QString::fromUtf8(doc.child("用户设置").child("课表文件").child("文件").text().get()),
            path);
}

TEST_F(FilesTest, RememberingTheSameFileAgainLeavesTheRecordAlone) {
  // A new file put in place of the old one has another inode, so an equal number means the record
  // was not replaced; 0 stands for no file.
  auto inode = [] {
    struct stat st {};
    return ::stat(UserSetPath().toLocal8Bit().constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  auto remembered = [this] {
    pugi::xml_document doc;
    const QByteArray bytes = UserSet();
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    return QString::fromUtf8(doc.child("用户设置").child("课表文件").child("文件").text().get());
  };
  ASSERT_TRUE(CheckMenuFile(QStringLiteral("/课表/a.ykb")));
  const ino_t first = inode();
  // Without a file both calls would give 0 and the comparison below would pass for nothing.
  ASSERT_NE(first, ino_t(0));
  ASSERT_TRUE(CheckMenuFile(QStringLiteral("/课表/a.ykb")));
  EXPECT_EQ(inode(), first);  // not written again
  // Another name of the same length, a longer and a shorter one replace it.
  for (const QString& name : {QStringLiteral("/课表/b.ykb"), QStringLiteral("/课表/bb.ykb"),
                              QStringLiteral("/课表/c.ykb")}) {
    ASSERT_TRUE(CheckMenuFile(name));
    EXPECT_EQ(remembered(), name);
  }
  // So does a record that says the same in other bytes.
  QFile file(UserSetPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QByteArray bytes =
      "<用户设置><课表文件><文件>/课表/c.ykb</文件></课表文件><联系人></联系人></用户设置>";
  file.write(bytes);
  file.close();
  ASSERT_TRUE(CheckMenuFile(QStringLiteral("/课表/c.ykb")));
  // The path is the same but the bytes are not, so the record has to be written afresh.
  EXPECT_NE(UserSet(), bytes);
  EXPECT_EQ(remembered(), QStringLiteral("/课表/c.ykb"));
}

// On a full disk the timetable file and the remembered path stay as they
// were, and the save says it failed.
TEST_F(FilesTest, AFullDiskKeepsTheOldFiles) {
  BuildTwoWeekSchool();
  const QString path = Write(QStringLiteral("课表.ykb"), "old timetable");
  ASSERT_TRUE(CheckMenuFile(QStringLiteral("/课表/a.ykb")));
  const QByteArray remembered = UserSet();
  ui->answers = {MsgAnswer::Ok};
  {
    // The limit lasts for this block; the files are read again after it has ended.
    const FileSizeLimit fullDisk(64);
    EXPECT_FALSE(CloseXML(path));
    EXPECT_FALSE(CheckMenuFile(QStringLiteral("/课表/另一个很长的名字.ykb")));
  }
  // Two calls failed, yet exactly one message is shown.
  EXPECT_EQ(ui->Messages(), QStringList({QStringLiteral("Ok|未知原因导致操作失败!")}));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old timetable"));
  EXPECT_EQ(UserSet(), remembered);
}

TEST_F(FilesTest, TeacherOccupancyText) {
  ResetSchool(5, 7, 1);
  AddTinyTeacher(QStringLiteral("张三"));
  M.Teachers[0].课表 = {3, -1, 0};
  // With an empty text the function returns the list as text; with any other text it reads that
  // into the list and returns an empty text.
  EXPECT_EQ(TeacherKBText(0, QString()), QStringLiteral("3,-1,0"));
  M.Teachers[0].课表.clear();
  EXPECT_EQ(TeacherKBText(0, QString()), QString());

  struct Case {
    const char* text;
    QList<qint16> head;  // the first entries; the rest are 0
  } cases[] = {
      {"1,2,,4", {1, 2, 0, 0}},
      {"5,x,6", {5, 0, 0}},
      {"-1,70000,2", {-1, 0, 0}},
      {" 7 ,2.5", {7, 2}},
  };
  // Reading ends at the first piece that is empty, a word or too large for 16 bits: 1,2,,4 loses
  // the 4, and -1,70000,2 loses the 2. The rest is set to 0, so nothing of the case before
  // remains. 2.5 reads as 2, as halves go to the even number.
  for (const Case& c : cases) {
    EXPECT_EQ(TeacherKBText(0, QString::fromUtf8(c.text)), QString());
    const QList<qint16>& list = M.Teachers[0].课表;
    ASSERT_EQ(list.size(), 35) << c.text;
    EXPECT_EQ(list.mid(0, c.head.size()), c.head) << c.text;
    EXPECT_EQ(list.mid(c.head.size()).count(0), 35 - c.head.size()) << c.text;
  }
  QStringList forty;
  for (int i = 0; i < 40; ++i) forty << QString::number(i);
  TeacherKBText(0, forty.join(u','));
  EXPECT_EQ(M.Teachers[0].课表.size(), 35);
  EXPECT_EQ(M.Teachers[0].课表.last(), 34);
}

TEST_F(FilesTest, GoldenSchoolIsWhatTheWriterWrites) {
  BuildTwoWeekSchool();
  const QByteArray doc = Fingerprint();
  // With this variable set, the current output becomes the golden file and the comparison below
  // passes by itself. The block closes the file, and so flushes it, before it is read.
  if (qEnvironmentVariableIsSet("ZU_WRITE_GOLDEN")) {
    QFile out(GoldenPath());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(doc);
  }
  QFile golden(GoldenPath());
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(doc), QString::fromUtf8(golden.readAll()));
}

}  // namespace
}  // namespace zu::test
