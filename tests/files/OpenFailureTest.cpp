// Files that do not open: every failure leaves the school as it was, with
// the message of its kind; passwords, encodings, failed saves, dispatch.

#include <QFile>
#include <QStringEncoder>

#include "FilesFixture.h"
#include "files/FilePassword.h"
#include "files/FileWindow.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// Opens and saves broken, locked, oddly encoded or misnamed timetable files, checking both the
// returned result and the state left behind. Fingerprint gives the school as bytes, so taking it
// before and after a call shows whether anything changed. Messages and tips are read from the fake
// front end ui, which some loops replace so that each case starts with an empty record. Answers to
// message boxes must be queued before the call that shows them.
struct Malformed {
  const char* name;
  QByteArray bytes;
  XmlOpenResult result;
  bool clearsCurrentFile;
};

// Gives an empty array when the file cannot be read, so the caller must check for that; otherwise
// the truncated case would quietly become a second empty file.
QByteArray goldenBytes() {
  QFile f(GoldenPath());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes text rather than numbers, so that a case can pass a negative, overflowing or non-numeric
// value.
QByteArray shape(const char* days, const char* periods, const char* weeks) {
  return Doc(
      QStringLiteral("<上课天数>%1</上课天数><日课时>%2</日课时><周数>%3</周数>")
          .arg(QString::fromUtf8(days), QString::fromUtf8(periods), QString::fromUtf8(weeks)));
}

// Each empty inner element is one class. At 7 days, 16 periods and 4 weeks a class needs 448
// cells, so 5000 classes ask for 2240000 cells from a small file.
QByteArray manyClasses(int n) {
  return Doc(
      QStringLiteral("<上课天数>7</上课天数><日课时>16</日课时><周数>4</周数>"),
      QStringLiteral("<班>") + QStringLiteral("<班/>").repeated(n) + QStringLiteral("</班>"));
}

// A class whose text would hold more than 32768 of the smallest cells, with
// one cell.
QByteArray oneLongCell() {
  // An empty 课表 element takes nine bytes in UTF-8, so this text has room for 33333 of them. The
  // file must still open, which means that the limit has to go by the cells present and not by the
  // length of the text.
  return Doc(QString(), QStringLiteral("<班><班><课表><课表><课程>") +
                            QStringLiteral("x").repeated(300000) +
                            QStringLiteral("</课程></课表></课表></班></班>"));
}

class OpenFailureTest : public FilesTest {};

TEST_F(OpenFailureTest, BadFilesLeaveTheSchoolAsItWas) {
  const QByteArray golden = goldenBytes();
  ASSERT_FALSE(golden.isEmpty());
  // The size cases sit just past or far past a limit: 200 days of 200 periods make 40000 cells,
  // more than a qint16 can index, and 32769 cells are one more than the indexes 0 to 32767 cover.
  // A number that cannot be read, such as 99999999999, is no error; the school's present value
  // stands.
  const Malformed cases[] = {
      {"empty file", QByteArray(), XmlOpenResult::NotTimetable, true},
      {"not xml", "hello, world", XmlOpenResult::NotTimetable, true},
      {"binary", QByteArray("\xFF\xFE\x00\xD8\x01\x02", 6), XmlOpenResult::NotTimetable, true},
      {"truncated", golden.left(golden.size() / 2), XmlOpenResult::NotTimetable, true},
      {"wrong root", "<其他><系统><版本>V6.0</版本></系统></其他>", XmlOpenResult::NotTimetable,
       true},
      {"no version", "<课表信息><系统><上课天数>5</上课天数></系统></课表信息>",
       XmlOpenResult::NotTimetable, true},
      {"version in lower case", Doc(QString(), QString(), QStringLiteral("v6.0")),
       XmlOpenResult::WrongVersion, false},
      {"other version", Doc(QString(), QString(), QStringLiteral("V5.0")),
       XmlOpenResult::WrongVersion, false},
      {"version with a blank", Doc(QString(), QString(), QStringLiteral("V6.0 ")),
       XmlOpenResult::WrongVersion, false},
      {"no days", shape("0", "4", "1"), XmlOpenResult::NotTimetable, true},
      {"negative periods", shape("5", "-4", "1"), XmlOpenResult::NotTimetable, true},
      {"no weeks", shape("5", "4", "0"), XmlOpenResult::NotTimetable, true},
      {"five weeks", shape("5", "4", "5"), XmlOpenResult::NotTimetable, true},
      {"cells beyond 16 bits", shape("200", "200", "1"), XmlOpenResult::NotTimetable, true},
      {"huge number", shape("99999999999", "x", ""), XmlOpenResult::Opened, false},
      {"too many class cells", manyClasses(5000), XmlOpenResult::NotTimetable, true},
      {"one class of more cells than 16 bits index",
       Doc(QString(), QStringLiteral("<班><班><课表>") + QStringLiteral("<课表/>").repeated(32769) +
                          QStringLiteral("</课表></班></班>")),
       XmlOpenResult::NotTimetable, true},
      {"a long class of few cells", oneLongCell(), XmlOpenResult::Opened, false},
      {"no lesson types", Doc(QStringLiteral("<所有课性质/>")), XmlOpenResult::NotTimetable, true},
      {"too many teachers",
       Doc(QStringLiteral("<上课天数>7</上课天数><日课时>16</日课时><周数>4</周数>"),
           QStringLiteral("<教师>") + QStringLiteral("<教师/>").repeated(30000) +
               QStringLiteral("</教师>")),
       XmlOpenResult::NotTimetable, true},
      {"non-numbers keep the model's shape", shape("abc", "", "x"), XmlOpenResult::Opened, false},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    // The old front end is destroyed before the new one is built; a plain assignment would have
    // both alive for a moment.
    ui.reset();
    ui = std::make_unique<FakeFrontend>();
    BuildTwoWeekSchool();
    // An earlier case that opened may have left this file, which would spoil the check that a
    // failed open records nothing.
    QFile::remove(Path(QStringLiteral("userset.xml")));
    M.CurrentFile = QStringLiteral("old.ykb");
    const QByteArray before = Fingerprint();
    const QString path = Write(QStringLiteral("bad.ykb"), c.bytes);
    EXPECT_EQ(OpenXML(path), c.result);
    // These files give no readable shape, so the 5 days and 2 weeks of the school built above
    // remain. The rest of the school is replaced, so the fingerprint is not compared.
    if (c.result == XmlOpenResult::Opened) {
      EXPECT_EQ(M.上课天数, 5);
      EXPECT_EQ(M.周数, 2);
      continue;
    }
    EXPECT_EQ(Fingerprint(), before);
    // A file that is no timetable also empties the current file name, while one of another version
    // leaves it alone.
    EXPECT_EQ(M.CurrentFile, c.clearsCurrentFile ? QString() : QStringLiteral("old.ykb"));
    const QStringList tips = ui->CallsOf(QStringLiteral("ShowTip"));
    ASSERT_EQ(tips.size(), 1);
    if (c.result == XmlOpenResult::WrongVersion)
      EXPECT_EQ(tips[0],
                QStringLiteral("40|课表文件的版本不对，不能打开。请下载最新版的软件试试。"));
    else
      EXPECT_TRUE(
          tips[0].startsWith(QStringLiteral("-1|打开文件") + path + QStringLiteral("失败！ ")));
    EXPECT_TRUE(ui->CallsOf(QStringLiteral("WriteTreeview1")).isEmpty());
    EXPECT_TRUE(UserSet().isEmpty());
  }
}

TEST_F(OpenFailureTest, TimedBubbleOnlyWhileTipsAreOn) {
  const QString wrong = Write(QStringLiteral("v5.ykb"), Doc(QString(), QString(), "V5.0"));
  const QString notTimetable = Write(QStringLiteral("text.ykb"), "hello");
  // Zero turns the tips off and -1 turns them on. The result is returned either way; only the
  // bubble for a wrong version is held back.
  M.自动帮助 = 0;
  EXPECT_EQ(OpenXML(wrong), XmlOpenResult::WrongVersion);
  EXPECT_TRUE(ui->CallsOf(QStringLiteral("ShowTip")).isEmpty());
  // Shown until closed, whatever the setting.
  EXPECT_EQ(OpenXML(notTimetable), XmlOpenResult::NotTimetable);
  EXPECT_EQ(ui->CallsOf(QStringLiteral("ShowTip")).size(), 1);
  M.自动帮助 = -1;
  EXPECT_EQ(OpenXML(wrong), XmlOpenResult::WrongVersion);
  EXPECT_EQ(ui->CallsOf(QStringLiteral("ShowTip")).size(), 2);
}

TEST_F(OpenFailureTest, AHashBeyondOursIsNoHashAndCostsNothing) {
  // A file naming a huge count and a long hash gets the prompt at once: its
  // text is taken for a plain password.
  const QString hostile = QStringLiteral("pbkdf2-sha256$1000000$c2FsdHNhbHRzYWx0c2FsdA==$") +
                          QString::fromLatin1(QByteArray(64, 'h').toBase64());
  const QString path = Write(QStringLiteral("hostile.ykb"),
                             Doc(QStringLiteral("<密码>") + hostile + QStringLiteral("</密码>")));
  // Were this text accepted as a hash, checking a typed password against it would take a million
  // rounds.
  EXPECT_FALSE(IsPasswordHash(hostile));
  EXPECT_EQ(OpenXML(path), XmlOpenResult::PasswordAsked);
}

TEST_F(OpenFailureTest, MissingOrHiddenFileSaysSoAndEmptiesTheCurrentFile) {
  // The second file has valid contents, so its leading dot alone makes it count as missing.
  for (const QString& path :
       {Path(QStringLiteral("none.ykb")), Write(QStringLiteral(".hidden.ykb"), goldenBytes())}) {
    ui.reset();
    ui = std::make_unique<FakeFrontend>();
    ui->answers.push_back(MsgAnswer::Ok);
    M.CurrentFile = QStringLiteral("old.ykb");
    EXPECT_EQ(OpenXML(path), XmlOpenResult::Missing);
    EXPECT_EQ(ui->Messages(),
              QStringList({QStringLiteral("Ok|(") + path +
                           QStringLiteral(
                               ")没有找到这个文件,请单击文件－打开，在其它地方找到这个文件！")}));
    EXPECT_EQ(M.CurrentFile, QString());
  }
}

TEST_F(OpenFailureTest, PasswordPromptUntilTheRightPassword) {
  BuildTwoWeekSchool();
  // Taken before the password is set, yet it still matches after the opens below, because
  // Fingerprint writes an empty password element whatever M.密码 holds. The replacement in plainDoc
  // relies on the same thing.
  const QByteArray school = Fingerprint();
  M.密码 = QStringLiteral("abc");
  const QString hashed = Path(QStringLiteral("hashed.ykb"));
  ASSERT_TRUE(CloseXML(hashed));
  // An older file holds the password itself.
  QByteArray plainDoc = Fingerprint();
  // The blanks around the stored value are not part of the password: typing abc alone opens the
  // file.
  plainDoc.replace("<密码/>", "<密码> abc </密码>");
  const QString plain = Write(QStringLiteral("plain.ykb"), plainDoc);

  for (const QString& path : {hashed, plain}) {
    SCOPED_TRACE(path.toStdString());
    // A school of another shape and name makes even a partly loaded file show up in the
    // fingerprint.
    ResetSchool(5, 4, 1);
    M.学校名 = QStringLiteral("别的学校");  // the file brings its own
    M.CurrentFile = QStringLiteral("old.ykb");
    const QByteArray before = Fingerprint();
    // Empty, wrong case and one letter off. Each refusal keeps the path in OpenPath, so the prompt
    // can try the same file again.
    for (const char* wrong : {"", "ABC", "abd"}) {
      FileValues().TypedPassword = QString::fromUtf8(wrong);
      EXPECT_EQ(OpenXML(path), XmlOpenResult::PasswordAsked);
      EXPECT_EQ(Fingerprint(), before);
      EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));
      EXPECT_EQ(FileValues().OpenPath, path);
    }
    FileValues().TypedPassword = QStringLiteral("abc");
    EXPECT_EQ(OpenXML(path), XmlOpenResult::Opened);
    // The school holds the typed password afterwards, not the hash that the file stores.
    EXPECT_EQ(M.密码, QStringLiteral("abc"));
    EXPECT_EQ(Fingerprint(), school);
  }
  // The password never reaches a message, a tip or the file in plain text.
  QFile f(hashed);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(f.readAll().contains("<密码>abc</密码>"));
  // The front end is not replaced in this test, so the record covers every attempt on both files.
  EXPECT_FALSE(ui->calls.join(u'\n').contains(QStringLiteral("abc")));
}

TEST_F(OpenFailureTest, FileWithoutPasswordLeavesItEmpty) {
  // Both an old password and a typed one are in place, to show that neither survives opening a
  // file that has none.
  M.密码 = QStringLiteral("old");
  FileValues().TypedPassword = QStringLiteral("typed");
  const QString path = Write(QStringLiteral("t.ykb"), Doc(QStringLiteral("<密码/>")));
  EXPECT_EQ(OpenXML(path), XmlOpenResult::Opened);
  EXPECT_EQ(M.密码, QString());
}

TEST_F(OpenFailureTest, EncodingsOfTheInput) {
  const QString text = QStringLiteral(
      "<课表信息><系统><版本>V6.0</版本><课表名>秋季课表</课表名>"
      "</系统></课表信息>");
  // The text has no XML declaration, so for UTF-16 the byte order mark is what tells the reader
  // the encoding.
  auto encoded = [&](QStringConverter::Encoding e, bool bom) {
    QStringEncoder enc(e, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return QByteArray(enc(text));
  };
  // GB18030 extends both GBK and GB2312, so one encoder can produce the bytes for either
  // declaration.
  QStringEncoder gbk("GB18030");
  const QByteArray gbkBytes =
      QByteArray(gbk(QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>") + text));
  ASSERT_NE(gbkBytes, text.toUtf8());
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"utf-8", text.toUtf8()},
      {"utf-8 with bom", encoded(QStringConverter::Utf8, true)},
      {"utf-16le with bom", encoded(QStringConverter::Utf16LE, true)},
      {"utf-16be with bom", encoded(QStringConverter::Utf16BE, true)},
      {"declared gb2312", gbkBytes},
      {"declared gbk",
       QByteArray(gbk(QStringLiteral("<?xml version='1.0' encoding='gbk'?>") + text))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a case that failed to read the name would pass on the name left by the case
    // before.
    M.课表名.clear();
    EXPECT_EQ(OpenXML(Write(QStringLiteral("e.ykb"), c.bytes)), XmlOpenResult::Opened);
    EXPECT_EQ(M.课表名, QStringLiteral("秋季课表"));
  }
}

TEST_F(OpenFailureTest, FailedSaveSaysSoAndChangesNothing) {
  M.CurrentFile = QStringLiteral("old.ykb");
  ui->answers.push_back(MsgAnswer::Ok);
  EXPECT_FALSE(CloseXML(Path(QStringLiteral("no/such/folder/t.ykb"))));
  EXPECT_EQ(ui->Messages(), QStringList({QStringLiteral("Ok|未知原因导致操作失败!")}));
  // The current file name moves only with a successful write, so a later save does not aim at a
  // path that never existed.
  EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));
  EXPECT_TRUE(UserSet().isEmpty());
}

TEST_F(OpenFailureTest, SaveReplacesTheOldFileWhole) {
  // Writing over a longer file in place without cutting it off would leave a tail of x bytes,
  // which the comparison of the whole contents would catch.
  const QString path = Write(QStringLiteral("t.ykb"), QByteArray(100000, 'x'));
  ASSERT_TRUE(CloseXML(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), Fingerprint());
}

TEST_F(OpenFailureTest, DispatchByTheNameAsPassed) {
  // A blank or null name is refused silently, before either reader can show a message.
  EXPECT_FALSE(OpenSystem(QStringLiteral("   ")));
  EXPECT_FALSE(OpenSystem(QString()));
  EXPECT_TRUE(ui->calls.isEmpty());

  // The extension is matched without regard to case, and the current file keeps the spelling that
  // was passed in.
  const QString golden = Path(QStringLiteral("s.YKB"));
  QFile::copy(GoldenPath(), golden);
  EXPECT_TRUE(OpenSystem(golden));
  EXPECT_EQ(M.CurrentFile, golden);
  EXPECT_TRUE(SaveSystem(Path(QStringLiteral("copy.Xml"))));

  // The name is not trimmed, so "a.ykb " does not count as XML. Whatever is not XML goes to the
  // workbook reader, even a name with no extension.
  for (const char* name : {"a.ykb ", "a.lkb", "a.xls", "a"}) {
    ui.reset();
    ui = std::make_unique<FakeFrontend>();
    ui->answers.push_back(MsgAnswer::Ok);
    EXPECT_FALSE(IsXmlTimetableName(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(OpenSystem(Path(QString::fromUtf8(name))));
    // The workbook reader: the file does not exist.
    EXPECT_EQ(ui->Messages(), QStringList({QStringLiteral("Ok|没有找到指定文件！")}));
  }
}

}  // namespace
}  // namespace zu::test
