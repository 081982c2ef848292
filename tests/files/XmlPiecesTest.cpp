// The timetable file read a piece at a time against its whole text read as
// one document: the same outcome, school, messages and recent files, for
// every piece size, on files well made, damaged and cut short.

#include <QFile>
#include <QStringEncoder>
#include <functional>
#include <vector>

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so callers check
// the source files for emptiness before using them.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString handWrittenPath() {
  return QStringLiteral(ZU_TEST_DATA) + QStringLiteral("/files/hand_written.ykb");
}

// The byte order mark is written because these texts carry no declaration that would name their
// encoding.
QByteArray encoded(const QByteArray& utf8, QStringConverter::Encoding e) {
  QStringEncoder enc(e, QStringConverter::Flag::WriteBom);
  return QByteArray(enc(QString::fromUtf8(utf8)));
}

// No mark is written here; the encoding is named by the declaration the callers put in front of
// the text.
QByteArray gb18030(const QByteArray& utf8) {
  QStringEncoder enc("GB18030");
  return QByteArray(enc(QString::fromUtf8(utf8)));
}

// `bytes` with the first `what` replaced by `with`.
QByteArray replaced(QByteArray bytes, const QByteArray& what, const QByteArray& with) {
  const qsizetype at = bytes.indexOf(what);
  // A pattern that isn't found fails the test, as the case would otherwise run on the unchanged
  // file and prove nothing.
  EXPECT_GE(at, 0) << what.toStdString();
  return at < 0 ? bytes : bytes.replace(at, what.size(), with);
}

// `bytes` up to the `n`th `what` (n from 1), plus `more` bytes.
QByteArray cutAt(const QByteArray& bytes, const QByteArray& what, int n, qsizetype more = 0) {
  qsizetype at = -1;
  // Starting from -1 makes the first search begin at 0, and each later one begins just past the
  // previous hit.
  for (int i = 0; i < n; ++i) at = bytes.indexOf(what, at + 1);
  EXPECT_GE(at, 0) << what.toStdString();
  // The match itself is left out unless more asks for part of it. With "<课程>" and more = 3 the
  // text ends after the bracket and two of the three UTF-8 bytes of 课, so the cut also splits a
  // character.
  return bytes.left(at + more);
}

// What one opening leaves behind. The fields down to userSet must agree between the two ways of
// reading; inPieces and held tell how the reading went and are checked separately.
struct Seen {
  XmlOpenResult result = XmlOpenResult::Missing;
  QByteArray school;
  QString password, currentFile;
  QStringList calls;
  QByteArray userSet;
  bool inPieces = false;
  qint64 held = 0;
};

class XmlPiecesTest : public FilesTest {
 protected:
  void TearDown() override {
    // The probe is shared by all openings in the process, so it is put back to its defaults before
    // the next test.
    TimetableReading() = TimetableReadProbe();
    FilesTest::TearDown();
  }

  // Opens `path` over a school of every kind of record (its first records
  // keep what the file leaves out) or, unless `full`, a small one.
  Seen open(const QString& path, bool whole, qsizetype piece, const QString& typed, bool full) {
    // A new frontend for each opening keeps the recorded calls of the previous one out of the
    // comparison.
    ui = std::make_unique<FakeFrontend>();
    // Both ways of reading must start from the same school, since records and values the file
    // leaves out can survive into the result.
    if (full)
      BuildTwoWeekSchool();
    else
      ResetSchool(5, 4, 2);
    // The previous opening may have written this file; without removing it the second reading
    // would start from another list of recent files.
    QFile::remove(Path(QStringLiteral("userset.xml")));
    // A known name beforehand shows whether an opening replaced the current file or left it alone.
    M.CurrentFile = QStringLiteral("old.ykb");
    FileValues() = FileWindowValues{};
    FileValues().TypedPassword = typed;
    // Both settings have to be in place before OpenXML, and the probe's results are read after it.
    TimetableReading().whole = whole;
    TimetableReading().pieceBytes = piece;
    Seen s;
    s.result = OpenXML(path);
    s.school = Fingerprint();
    s.password = M.密码;
    s.currentFile = M.CurrentFile;
    s.calls = ui->calls;
    s.userSet = UserSet();
    s.inPieces = TimetableReading().inPieces;
    s.held = TimetableReading().heldBytes;
    return s;
  }

  // The whole text as one document, and in pieces of the sizes given.
  void expectAlike(const QByteArray& bytes, const std::vector<qsizetype>& pieces, int readInPieces,
                   const QString& typed = QString(), bool full = true) {
    // The file is written once and opened under one path by both readings, because the current
    // file and the user settings are compared too.
    const QString path = Write(QStringLiteral("t.ykb"), bytes);
    const Seen whole = open(path, true, 0, typed, full);
    EXPECT_FALSE(whole.inPieces);
    for (qsizetype piece : pieces) {
      SCOPED_TRACE(piece);
      const Seen p = open(path, false, piece, typed, full);
      // A negative value skips this check, for texts where the way of reading depends on the piece
      // size.
      if (readInPieces >= 0) {
        EXPECT_EQ(p.inPieces, readInPieces == 1);
      }
      EXPECT_EQ(p.result, whole.result);
      EXPECT_EQ(p.school, whole.school);
      EXPECT_EQ(p.password, whole.password);
      EXPECT_EQ(p.currentFile, whole.currentFile);
      EXPECT_EQ(p.calls, whole.calls);
      EXPECT_EQ(p.userSet, whole.userSet);
    }
  }
};

TEST_F(XmlPiecesTest, EveryFileReadsInPiecesAsWhole) {
  const QByteArray golden = fileBytes(GoldenPath());
  const QByteArray hand = fileBytes(handWrittenPath());
  ASSERT_FALSE(golden.isEmpty());
  ASSERT_FALSE(hand.isEmpty());
  const QByteArray head = "<?xml version=\"1.0\" encoding=\"GB18030\"?>\n";
  // The settings element with both its tags. The 9 is the length of "</系统>" in UTF-8: three ASCII
  // bytes and two characters of three bytes each.
  const QByteArray sys = golden.mid(golden.indexOf("<系统>"),
                                    golden.indexOf("</系统>") + 9 - golden.indexOf("<系统>"));
  // The golden text without its settings, so that a case can put them back after the classes.
  const QByteArray noSys = replaced(golden, sys, QByteArray());
  // The blanks around abc are deliberate: the cases type the password without them, and both
  // readings must treat that alike.
  const QByteArray passworded = replaced(golden, "<密码/>", "<密码> abc </密码>");
  // 7 days of 16 lessons over 4 weeks are 448 slots for one class or teacher, so a short text of
  // empty records asks for a great many cells: 5000 classes make 2,240,000.
  const QByteArray shape7x16x4 = "<上课天数>7</上课天数><日课时>16</日课时><周数>4</周数>";
  // The cases that say true or false convert to 1 and 0 in inPieces. Texts with a zero byte give
  // their length explicitly, since a QByteArray made from a plain literal stops at the first zero.
  const struct {
    const char* name;
    QByteArray bytes;
    int inPieces;  // read in pieces (1), whole (0), or either by the piece size (-1)
    const char* typed = "";
  } cases[] = {
      {"the golden file", golden, 1},
      {"indented, written by hand", hand, 1},
      {"utf-8 with a bom", "\xEF\xBB\xBF" + golden, 1},
      {"two boms", "\xEF\xBB\xBF\xEF\xBB\xBF" + golden, 1},
      {"utf-16le", encoded(golden, QStringConverter::Utf16LE), 1},
      {"utf-16be", encoded(hand, QStringConverter::Utf16BE), 1},
      {"declared gb18030", gb18030(head + golden), 1},
      {"declared gbk, a comment before the root",
       gb18030("<?xml version='1.0' encoding='gbk'?>\n<!-- 课表 -- 文件 -->\n" + hand), true},
      {"a declaration of no end", "<?xml version='1.0' encoding='gbk'" + golden, -1},
      {"a question mark quoted in the declaration", "<?xml version=\"1?>\"?>" + golden, 0},
      {"quoted brackets and slashes in tags",
       replaced(replaced(golden, "<班><班>", "<班 a=\"x>y/\"><班 b='it\"s/>' c = \"1\">"), "<姓名>",
                "<姓名 d='>'>"),
       true},
      {"blanks between the records", QByteArray(golden).replace("</班><班>", "</班>\n\t<班>"), 1},
      {"a comment in a class", replaced(golden, "<班名>", "<!-- x --><班名>"), 0},
      {"a comment between the sections", replaced(golden, "<班>", "<!--x--><班>"), 0},
      {"cdata in a cell", replaced(golden, "<课程>", "<课程><![CDATA[语]]>"), 0},
      {"a processing instruction in a teacher", replaced(golden, "<姓名>", "<?pi x?><姓名>"), 0},
      {"a doctype", "<!DOCTYPE 课表信息>" + golden, 0},
      {"the settings after the classes", replaced(noSys, "</课表信息>", sys + "</课表信息>"),
       false},
      {"the settings after empty sections", "<课表信息><班/><教师>\n</教师>" + sys + "</课表信息>",
       true},
      {"a second class section",
       replaced(golden, "</课表信息>", "<班><班><班名>多余</班名></班></班></课表信息>"), true},
      // The school before is the golden one: sections read in place of
      // others would show on another school only.
      {"an empty class section first", replaced(hand, "</系统>", "</系统><班/>"), 1},
      {"an empty teacher section first", replaced(hand, "</系统>", "</系统>\n<教师></教师>"), 1},
      {"a second teacher section", replaced(hand, "</课表信息>", "<教师><教师/></教师></课表信息>"),
       1},
      {"other elements among the records",
       replaced(replaced(golden, "<班><班>", "<班><其他><班名>x</班名></其他><班>"), "<教师><教师>",
                "<教师><其他/>\n<教师>"),
       true},
      {"a class section deeper down",
       replaced(golden, "</系统>", "</系统><其他><班><班/></班></其他>"), true},
      {"cut short in a class", cutAt(golden, "<班名>", 2), 1},
      {"cut short in a cell's tag", cutAt(golden, "<课程>", 5, 3), 1},
      {"cut short in a teacher", cutAt(golden, "</姓名>", 2, 1), 1},
      {"cut short in the settings", cutAt(golden, "<课时名>", 1), 1},
      {"cut short before the root ends", golden.left(golden.size() - 3), 1},
      {"a lone bracket after the root", golden + "<", 1},
      {"a nul and anything after the root", golden + QByteArray("\0<<", 3), 0},
      {"a nul for the bracket of a class's end",
       replaced(golden, "</班><班>", QByteArray("</班\0<班>", 11)), 0},
      {"another root after the root", golden + "<课表信息><系统/></课表信息>", 1},
      {"a nul in a class", replaced(golden, "<班名>", QByteArray("<班名>\0", 10)), 0},
      {"a nul in the settings", replaced(golden, "<课表名>", QByteArray("<课表名>\0", 12)), 0},
      {"end tags crossed in a teacher", replaced(golden, "</姓名>", "</名>"), 1},
      {"end tags crossed in a section", replaced(golden, "</班></班>", "</班></教师>"), 1},
      {"a quote left open in a class", replaced(golden, "<班名>", "<班名 a=\"x>"), 1},
      {"a lone bracket in a text", replaced(golden, "<班名>", "<班名>1 < 2"), 1},
      {"an ampersand and unknown escapes", replaced(golden, "<班名>", "<班名>&amp;&x;&#20013;"),
       true},
      {"another version", replaced(golden, "V6.0", "V5.0"), 1},
      {"another version, cut short", cutAt(replaced(golden, "V6.0", "V5.0"), "<课程>", 3), 1},
      {"no version", replaced(golden, "<版本>V6.0</版本>", ""), 1},
      {"an empty settings element", replaced(golden, sys, "<系统/>"), 1},
      {"version 3", replaced(golden, "V6.0", "V3.0"), 1},
      {"the root under another name",
       replaced(replaced(golden, "<课表信息>", "<其他>"), "</课表信息>", "</其他>"), false},
      {"the password typed", passworded, true, "abc"},
      {"a wrong password typed", passworded, true, "abd"},
      {"a wrong password, cut short", cutAt(passworded, "<课程>", 3), true, "abd"},
      {"too many class cells",
       Doc(QString::fromUtf8(shape7x16x4), QStringLiteral("<班>") +
                                               QStringLiteral("<班/>").repeated(5000) +
                                               QStringLiteral("</班>")),
       true},
      {"a class of too many cells",
       Doc(QString(), QStringLiteral("<班><班><课表>") + QStringLiteral("<课表/>").repeated(32769) +
                          QStringLiteral("</课表></班></班>")),
       true},
      {"too many teachers",
       Doc(QString::fromUtf8(shape7x16x4), QStringLiteral("<教师>") +
                                               QStringLiteral("<教师/>").repeated(30000) +
                                               QStringLiteral("</教师>")),
       true},
      {"an empty file", QByteArray(), 1},
      {"a bom alone", "\xEF\xBB\xBF", 1},
      {"utf-16 of one odd byte", QByteArray("\xFF\xFE<", 3), 1},
      {"not xml", "hello, world", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 7 bytes splits most tags and many characters, while 1 MiB takes a small file in one go.
    std::vector<qsizetype> pieces = {7, 4096, qsizetype(1) << 20};
    // Pieces of 1 to 3 bytes split every Chinese character of UTF-8, but need a huge number of
    // steps, so larger texts go without them. 5000 times "<班/>" is about 30,000 bytes and gets
    // them; 30,000 times "<教师/>" is about 270,000 and doesn't.
    if (c.bytes.size() < 100000) pieces.insert(pieces.begin(), {1, 2, 3});
    expectAlike(c.bytes, pieces, c.inPieces, QString::fromUtf8(c.typed));
  }
}

// Every cut of a small file, and every byte of it changed into one that
// matters to the cut: the same outcome and school as the whole text.
TEST_F(XmlPiecesTest, EveryCutAndChangedByteReadsAsWhole) {
  // Small on purpose, as the file is opened twice for each cut and each changed byte. It still has
  // an attribute, nested elements of the same name, empty elements and both sections.
  const QByteArray file =
      Doc(QStringLiteral("<上课天数>2</上课天数><日课时>2</日课时><周数>1</周数>"),
          QStringLiteral("<班><班 a='1'><班名>1班</班名><科目><科目><名称>语文</名称></科目></科目>"
                         "<课表><课表><课程>语文</课程></课表><课表/></课表></班><班/></班>"
                         "<教师><教师><姓名>张三</姓名><课表>1,0</课表></教师></教师>"));
  int opened = 0;
  // Gives back a bool instead of expecting, so the loop can gather all differing places and report
  // them together.
  auto alike = [&](const QByteArray& bytes) {
    const QString path = Write(QStringLiteral("t.ykb"), bytes);
    const Seen whole = open(path, true, 0, QString(), false);
    // Pieces of 5 bytes are shorter than a tag such as "<班名>" with its 8, so that tag always spans
    // at least two pieces.
    const Seen p = open(path, false, 5, QString(), false);
    // Counts the texts the whole reading accepts; the check at the end uses it.
    opened += whole.result == XmlOpenResult::Opened;
    return p.result == whole.result && p.school == whole.school && p.calls == whole.calls;
  };
  QStringList differ;
  // The range includes file.size(), so the last cut is the undamaged file; the loop then breaks,
  // as there is no byte at that index to change.
  for (qsizetype i = 0; i <= file.size(); ++i) {
    if (!alike(file.left(i))) differ << QStringLiteral("cut at %1").arg(i);
    if (i == file.size()) break;
    // A change can also hit the middle of a three-byte character, which leaves text that is no
    // longer valid UTF-8.
    for (char c : {'<', '>', '/', '"', '\'', '\0', '!', '?', '-', '[', '=', ' '}) {
      QByteArray changed = file;
      changed[i] = c;
      // Where the byte already was c nothing changed, and the text needn't be opened again.
      if (changed != file && !alike(changed))
        differ << QStringLiteral("byte %1 as %2").arg(i).arg(int(c));
    }
  }
  // Comparing with an empty list makes a failure print each differing cut or byte.
  EXPECT_EQ(differ, QStringList());
  // If nearly all changed texts were refused, both readings would agree without having read much,
  // so a fair number must open.
  EXPECT_GT(opened, 100);  // the changes that leave a document are many
}

// The text is read a piece at a time and a record at a time: what is held
// follows the piece and the largest record, not the file.
TEST_F(XmlPiecesTest, WhatIsHeldDoesNotGrowWithTheFile) {
  QString classes, teachers;
  for (int k = 0; k < 400; ++k) {
    classes += QStringLiteral("<班><班名>%1班</班名><年级名>初一级</年级名><课表>").arg(k);
    // 40 cells fill a class exactly: 5 days of 8 lessons in 1 week.
    for (int c = 0; c < 40; ++c)
      classes +=
          QStringLiteral("<课表><课程>语文</课程><教师>张%1</教师><连堂>0</连堂></课表>").arg(k);
    classes += QStringLiteral("</课表></班>");
    teachers += QStringLiteral("<教师><姓名>张%1</姓名></教师>").arg(k);
  }
  const QByteArray bytes =
      Doc(QStringLiteral("<上课天数>5</上课天数><日课时>8</日课时><周数>1</周数>"),
          QStringLiteral("<班>") + classes + QStringLiteral("</班><教师>") + teachers +
              QStringLiteral("</教师>"));
  // A cell takes about 80 bytes and there are 400 × 40 = 16,000 of them, some 1.3 million bytes.
  // The size must stay far above the limit on held bytes below, or that limit would show nothing.
  ASSERT_GT(bytes.size(), 1'000'000);
  const QString path = Write(QStringLiteral("large.ykb"), bytes);
  const Seen whole = open(path, true, 0, QString(), false);
  // One class is a little over 3 KB here, so a piece is larger than any record and the piece size
  // governs what is held.
  const qsizetype piece = 16 * 1024;
  const Seen pieces = open(path, false, piece, QString(), false);
  ASSERT_EQ(pieces.result, XmlOpenResult::Opened);
  EXPECT_TRUE(pieces.inPieces);
  EXPECT_EQ(pieces.school, whole.school);
  // M still holds the school of the last opening, the one in pieces, so this also proves the
  // records were really read and not merely equal to another failed reading.
  EXPECT_EQ(M.Classes.size(), 400);
  // The whole reading holds the entire text, which shows that the probe measures what the next
  // check relies on.
  EXPECT_EQ(whole.held, bytes.size());
  // The limit is 8 × 16,384 = 131,072 bytes, less than a seventh of the file, with room for
  // several pieces and a record at once.
  EXPECT_LT(pieces.held, 8 * piece);
}

}  // namespace
}  // namespace zu::test
