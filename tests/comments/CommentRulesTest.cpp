// The text rules, the reading of replies and files, and the server address.
#include <QFile>

#include "VelmoTestSupport.h"
#include "comments/CommentLibrary.h"
#include "comments/CommentServer.h"
#include "comments/CommentText.h"
#include "comments/ServerReply.h"
#include "comments/StudentFile.h"
#include "platform/TextConv.h"

namespace velmo::test {
namespace {

// Spaces at the ends go, ASCII punctuation becomes full-width, and a text without a closing mark
// gets a full stop. The rules are blunt: the point in 3.5 is converted too, and a full stop is
// added even after a comma or a line end. Tabs are not trimmed, and a text of spaces alone gets no
// full stop.
TEST(CommentText, TidyTable) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  好好学习, 天天向上.  ", "好好学习， 天天向上。"},
      {"真的吗?", "真的吗？"},
      {"太好了!", "太好了！"},
      {"得了3.5分", "得了3。5分。"},
      {"未完，", "未完，。"},
      {"换行\r\n", "换行\r\n。"},
      {"已经结束。", "已经结束。"},
      {"   ", ""},
      {"\t好\t", "\t好\t。"},
  };
  // The input is printed on failure, to tell which row broke.
  for (const auto& c : cases)
    EXPECT_EQ(TidyCommentText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Both commas, the bar and CR LF separate names. ASCII spaces around a name are trimmed, but one
// inside it and the ideographic space U+3000 stay. Empty pieces are dropped, while repeated names
// are kept, since two pupils may share one.
TEST(CommentText, NameSplittingTable) {
  const struct {
    const char* in;
    QStringList out;
  } cases[] = {
      {"甲，乙,丙|丁\r\n戊", {"甲", "乙", "丙", "丁", "戊"}},
      {"  张 三  ,\u3000李四", {"张 三", "\u3000李四"}},
      {" , ，| \r\n ", {}},
      {"", {}},
      {"王五,王五", {"王五", "王五"}},
      {"赵六\n钱七", {"赵六\n钱七"}},  // only CR LF separates
  };
  for (const auto& c : cases) EXPECT_EQ(SplitNames(QString::fromUtf8(c.in)), c.out) << c.in;
}

// The two directions are not exact inverses: LinesToBr takes CR LF or a lone LF as one break,
// while BrToLines writes CR LF, so a lone LF comes back as CR LF.
TEST(CommentText, SignatureLineBreaks) {
  EXPECT_EQ(BrToLines(QStringLiteral("教师[BR]2026/1/2[BR]")), "教师\r\n2026/1/2\r\n");
  EXPECT_EQ(LinesToBr(QStringLiteral("甲\r\n乙\n")), "甲[BR]乙[BR]");
}

TEST(ServerReplies, Bytes2BstrTable) {
  EXPECT_EQ(bytes2BSTR("123"), "123");
  EXPECT_EQ(bytes2BSTR("Err"), "Err");
  // The two bytes B0 A1 form one character, U+554A.
  EXPECT_EQ(bytes2BSTR(QByteArray("\xB0\xA1")), QString(QChar(0x554A)));
  EXPECT_EQ(bytes2BSTR(QByteArray()), QString());
  EXPECT_EQ(bytes2BSTR(QByteArray("1\xB0")), "1");  // a lone first byte at the end
  // A one-byte letter between two-byte characters checks that the reader steps 2, 1 and 2 bytes
  // without losing its place.
  EXPECT_EQ(bytes2BSTR(Gb(QStringLiteral("好a中"))), QStringLiteral("好a中"));
}

// The reply's own declaration decides how its bytes are read, with double or single quotes around
// the encoding name.
TEST(ServerReplies, DeclaredEncodingsAreConverted) {
  pugi::xml_document doc;
  QString error;
  ASSERT_TRUE(ParseServerXml(
      Gb(QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?><user><username>张老师"
                        "</username></user>")),
      doc, &error));
  EXPECT_EQ(*ReadUserReply(doc).username, QStringLiteral("张老师"));
  ASSERT_TRUE(ParseServerXml(QStringLiteral("<?xml version='1.0' encoding='utf-8'?><user>"
                                            "<username>李</username></user>")
                                 .toUtf8(),
                             doc, &error));
  EXPECT_EQ(*ReadUserReply(doc).username, QStringLiteral("李"));
  // An HTML error page with unclosed elements is refused instead of being read as an empty reply.
  EXPECT_FALSE(ParseServerXml("<html><body>500", doc, &error));
  // The markup is well formed here; the unknown encoding name alone causes the refusal.
  EXPECT_FALSE(ParseServerXml("<?xml version=\"1.0\" encoding=\"no-such\"?><a/>", doc, &error));
}

// The reply has message and ver but no bannerurl. Reading stops at that gap, so the two later
// fields stay unset although they are present.
TEST(ServerReplies, UserFieldsStopAtTheFirstMissing) {
  pugi::xml_document doc;
  ASSERT_TRUE(
      doc.load_string("<user><username>a</username><userid>3</userid>"
                      "<message>m</message><ver>Ver1.0</ver></user>"));
  const UserReply r = ReadUserReply(doc);
  EXPECT_EQ(*r.userid, "3");
  EXPECT_FALSE(r.bannerurl);
  EXPECT_FALSE(r.message);
  EXPECT_FALSE(r.ver);
}

TEST_F(VelmoTest, ServerAddressIsASettingAndQueriesAreEncoded) {
  const struct {
    const char* base;
    bool usable;
  } bases[] = {{"http://h/pingyu/system/", true},
               {"https://h.example:8443/pingyu/system/", true},
               {"", false},
               {"ftp://h/pingyu/system/", false},
               {"file:///tmp/pingyu/system/", false},
               {"h/pingyu/system/", false}};
  // ServerPage must agree with ServerConfigured: an address that is not http or https, or has no
  // scheme, gives an invalid URL.
  for (const auto& b : bases) {
    State().Settings.ServerBaseUrl = QString::fromUtf8(b.base);
    EXPECT_EQ(ServerConfigured(), b.usable) << b.base;
    EXPECT_EQ(ServerPage("xml.asp").isValid(), b.usable) << b.base;
  }
  State().Settings.ServerBaseUrl = QStringLiteral("https://h.example/pingyu/system/");
  // The value holds characters with a meaning in a query. Unencoded, & would start a second
  // parameter and # would cut the rest off as a fragment.
  EXPECT_EQ(ServerPage("getpy.asp", "id", QStringLiteral(" 1&x=2#")).toEncoded(),
            "https://h.example/pingyu/system/getpy.asp?id=%201%26x%3D2%23");
  // The ready-made query text goes in front of the id parameter.
  EXPECT_EQ(ServerPage("user.asp", "id", "5", "act=login").toEncoded(),
            "https://h.example/pingyu/system/user.asp?act=login&id=5");
  // A base without its final slash gets one; plain URL resolution would replace the last folder,
  // system, with the page name.
  State().Settings.ServerBaseUrl = QStringLiteral("http://h/pingyu/system");
  EXPECT_EQ(ServerPage("xml.asp").toEncoded(), "http://h/pingyu/system/xml.asp");
}

// The reminder begins once the new count passes 10: 9 becomes 10 without it, 10 becomes 11 with
// it. A count that is not a number starts again at 1, and 32767 stays put instead of overflowing.
// In systemset the first character sets click and the second autoChange, and a missing second one
// reads as off, so "1" gives true and false.
TEST_F(VelmoTest, StartCounterAndFlags) {
  const struct {
    const char* used;
    const char* set;
    const char* usedAfter;
    bool remind, click, autoChange;
    const char* setAfter;
  } cases[] = {
      {"", "", "1", false, false, false, "00"},
      {"9", "11", "10", false, true, true, "11"},
      {"10", "1", "11", true, true, false, "1"},
      {"x", "01", "1", false, false, true, "01"},
      {"32767", "00", "32767", true, false, false, "00"},
  };
  for (const auto& c : cases) {
    // Each row starts from a fresh template, so no counter carries over.
    LoadStudents(kStudentTemplate);
    SetSysText("usedtimes", QString::fromUtf8(c.used));
    SetSysText("systemset", QString::fromUtf8(c.set));
    // Both start as true, so a false result shows that CountStart wrote it.
    bool click = true, autoChange = true;
    EXPECT_EQ(CountStart(&click, &autoChange), c.remind) << c.used;
    EXPECT_EQ(SysText("usedtimes"), QString::fromUtf8(c.usedAfter)) << c.used;
    EXPECT_EQ(click, c.click) << c.set;
    EXPECT_EQ(autoChange, c.autoChange) << c.set;
    EXPECT_EQ(SysText("systemset"), QString::fromUtf8(c.setAfter));
  }
}

// A file lacking systemset is completed, not refused, and the settings it has keep their values. A
// different root element or an unclosed one is refused.
TEST(StudentFileFormat, MissingSettingsAreAddedAndOtherFilesRefused) {
  pugi::xml_document doc;
  QString error;
  ASSERT_TRUE(ReadStudentFile(
      "<system><sysinfo><schoolxz>初中</schoolxz><userid>3</userid><username>u</username>"
      "<usedtimes>2</usedtimes><teacherinfo>t</teacherinfo></sysinfo><students/></system>",
      doc, &error));
  pugi::xml_node sys = doc.child("system").child("sysinfo");
  // The added element goes after the existing ones.
  EXPECT_STREQ(sys.last_child().name(), "systemset");
  EXPECT_STREQ(sys.child_value("schoolxz"), "初中");
  EXPECT_FALSE(ReadStudentFile("<allpy/>", doc, &error));
  EXPECT_FALSE(ReadStudentFile("<system>", doc, &error));
  EXPECT_FALSE(ReadStudentFile("", doc, &error));
}

// What the student file can hold comes back exactly.
TEST(StudentFileFormat, TextsComeBackAsTheyWereSaved) {
  // These are texts XML handling tends to change: a standard reader turns CR and CR LF into LF,
  // and many drop text made only of blanks. The last one needs its markup characters escaped.
  const QString texts[] = {QStringLiteral("a\rb"),   QStringLiteral("\r"),
                           QStringLiteral("   "),    QStringLiteral("\t"),
                           QStringLiteral("a\r\nb"), QStringLiteral(" 王 "),
                           QStringLiteral("x\n\ny"), QStringLiteral("<&>\"")};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    pugi::xml_document doc;
    doc.load_string(kStudentTemplate);
    pugi::xml_node st = doc.child("system").child("students").append_child("student");
    // The same text goes into a name, a comment and the teacher information, so each place is
    // checked.
    SetText(st.append_child("name"), text);
    SetText(st.append_child("pingyu"), text);
    SetText(doc.child("system").child("sysinfo").child("teacherinfo"), text);
    pugi::xml_document back;
    QString error;
    // The comparison goes through the saved bytes and a second document, which covers writer and
    // reader together.
    ASSERT_TRUE(ReadStudentFile(DocumentBytes(doc), back, &error)) << error.toStdString();
    const pugi::xml_node again = back.child("system").child("students").child("student");
    EXPECT_EQ(TextOf(again.child("name")), text);
    EXPECT_EQ(TextOf(again.child("pingyu")), text);
    EXPECT_EQ(TextOf(back.child("system").child("sysinfo").child("teacherinfo")), text);
  }
}

// Reads a file from disk instead of bytes made by DocumentBytes, so the reader is checked apart
// from the writer.
TEST(StudentFileFormat, HandWrittenTextsAreKept) {
  QFile f(QStringLiteral(ZU_TEST_DATA "/comments/student_texts.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  pugi::xml_document doc;
  QString error;
  ASSERT_TRUE(ReadStudentFile(f.readAll(), doc, &error)) << error.toStdString();
  const pugi::xml_node system = doc.child("system");
  EXPECT_EQ(TextOf(system.child("sysinfo").child("teacherinfo")), QStringLiteral("  "));
  const pugi::xml_node first = system.child("students").child("student");
  EXPECT_EQ(TextOf(first.child("name")), QStringLiteral("   "));
  EXPECT_EQ(TextOf(first.child("pingyu")), QStringLiteral("一\r二"));
  // The second student's texts are a single tab and a single CR, which must not be taken for
  // layout.
  EXPECT_EQ(TextOf(first.next_sibling().child("name")), QStringLiteral("\t"));
  EXPECT_EQ(TextOf(first.next_sibling().child("pingyu")), QStringLiteral("\r"));
}

// Blanks and line ends between the elements are layout: the file is written
// as the reader will take it, so a second read and save changes nothing.
TEST(StudentFileFormat, LayoutBetweenElementsIsAFixedPoint) {
  // Blanks beside child elements are dropped, as with the tab before the student. Blanks in an
  // element without children are its text and stay, as in the name, the pingyu and even the
  // childless students list. Missing settings are filled in, which turns the line end inside
  // sysinfo into layout.
  const struct {
    const char* file;
    const char* saved;
  } cases[] = {
      {"<system>\r</system>",
       "<system><sysinfo><schoolxz/><userid/><username/><usedtimes/><teacherinfo/><systemset/>"
       "</sysinfo><students/></system>"},
      {"<system><sysinfo>\r\n</sysinfo>\r\n<students>\r</students></system>",
       "<system><sysinfo><schoolxz/><userid/><username/><usedtimes/><teacherinfo/><systemset/>"
       "</sysinfo><students>\r</students></system>"},
      {"<system> <sysinfo><schoolxz>\r</schoolxz><userid/><username/><usedtimes/>"
       "<teacherinfo/><systemset/></sysinfo><students>\t<student><name> </name><pingyu>\r"
       "</pingyu></student></students></system>",
       "<system><sysinfo><schoolxz>\r</schoolxz><userid/><username/><usedtimes/><teacherinfo/>"
       "<systemset/></sysinfo><students><student><name> </name><pingyu>\r</pingyu></student>"
       "</students></system>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    pugi::xml_document doc;
    QString error;
    ASSERT_TRUE(ReadStudentFile(c.file, doc, &error)) << error.toStdString();
    const QByteArray saved = DocumentBytes(doc);
    EXPECT_EQ(saved, QByteArray(c.saved));
    // Reading the saved bytes and saving again must give the same bytes.
    pugi::xml_document again;
    ASSERT_TRUE(ReadStudentFile(saved, again, &error));
    EXPECT_EQ(DocumentBytes(again), saved);
    // A student added to a list that held only layout.
    SetText(Child(again.child("system").child("students").append_child("student"), "name"), "甲");
    // The CR kept in an empty students list becomes layout once a student stands beside it. The
    // writer must leave it out, or the next read would drop it and the bytes would differ.
    const QByteArray added = DocumentBytes(again);
    ASSERT_TRUE(ReadStudentFile(added, doc, &error));
    EXPECT_EQ(DocumentBytes(doc), added);
  }
}

// A reply with characters the XML files cannot store is turned away on arrival, before its text
// can reach a saved file.
TEST(ServerReplies, TextsTheFilesCannotHoldAreRefused) {
  for (const char* name : {"reply_comments_control.xml", "reply_comments_nul_reference.xml",
                           "reply_comments_invalid_utf8.xml"}) {
    QFile f(QStringLiteral(ZU_TEST_DATA "/comments/") + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    pugi::xml_document doc;
    QString error;
    EXPECT_FALSE(ParseServerXml(f.readAll(), doc, &error)) << name;
    // A refused reply must leave the document empty, so no part of it can be used by mistake.
    EXPECT_FALSE(doc.first_child()) << name;
  }
  // In UTF-16 too: a whole page is read, one with a control character is not.
  const auto wide = [](const QString& text, bool bigEndian) {
    // Builds UTF-16 by hand, starting with the byte order mark: FE FF for big-endian, FF FE for
    // little-endian. The character U+5F20 then becomes 5F 20 or 20 5F.
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
      const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
      out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
  };
  for (bool bigEndian : {false, true}) {
    pugi::xml_document doc;
    QString error;
    EXPECT_TRUE(ParseServerXml(
        wide(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><user><username>张老师"
                            "</username></user>"),
             bigEndian),
        doc, &error))
        << qPrintable(error);
    EXPECT_EQ(ReadUserReply(doc).username.value_or(QString()), QStringLiteral("张老师"));
    // The control character comes first as a numeric reference and then as a raw character; both
    // spellings must be refused.
    EXPECT_FALSE(ParseServerXml(
        wide(QStringLiteral("<user><username>张&#1;</username></user>"), bigEndian), doc, &error));
    EXPECT_FALSE(ParseServerXml(
        wide(QString::fromUtf16(u"<user><username>张\x01</username></user>"), bigEndian), doc,
        &error));
    // The document held the accepted reply before, so this also shows that a refusal clears
    // earlier content.
    EXPECT_FALSE(doc.first_child());
  }
}

TEST(XmlText, CharactersTheFileCannotHold) {
  EXPECT_TRUE(conv::XmlCanHold(QStringLiteral("王五\t\r\n")));
  // The length is given because the text contains a NUL, where a reading without it would end.
  EXPECT_FALSE(conv::XmlCanHold(QString::fromUtf16(u"王\0五", 3)));
  EXPECT_FALSE(conv::XmlCanHold(QStringLiteral("a\x01")));
  // Half of a surrogate pair is not a character on its own.
  EXPECT_FALSE(conv::XmlCanHold(QString(QChar(0xD800))));
  EXPECT_EQ(conv::WithoutBadXmlChars(QString::fromUtf16(u"王\0五\x1F", 4)), QStringLiteral("王五"));
  // These checks work on undecoded bytes, so numeric references count by the character they name:
  // tab, A and CR pass, while 0, 1F and D800 do not. 1234567 lies above the highest code point,
  // 1114111, and C3 28 is broken UTF-8. "&#;" passes because it has no digits and so names no
  // character.
  const struct {
    const char* bytes;
    bool clean;
  } cases[] = {
      {"<a>王 &#9;&#x41;&#13;</a>", true}, {"<a>&#0;</a>", false}, {"<a>&#x1f;</a>", false},
      {"<a>&#xD800;</a>", false},          {"<a>\x02</a>", false}, {"<a>\xC3\x28</a>", false},
      {"<a>&#1234567;</a>", false},        {"<a>&#;</a>", true}};
  for (const auto& c : cases) EXPECT_EQ(conv::XmlBytesClean(c.bytes), c.clean) << c.bytes;
}

// Categories are addressed by position from 0, which differs from their stored ids: position 1 has
// id 2. An unknown name gives -1, and a position past the end gives an empty list.
TEST(LibraryFileFormat, CategoriesAndCommentsByPosition) {
  pugi::xml_document lib;
  QString error;
  ASSERT_TRUE(ReadCommentLibrary(kLibraryXml, lib, &error));
  EXPECT_EQ(CategoryNames(lib), QStringList({"学习", "品德"}));
  EXPECT_EQ(CategoryId(lib, 1), "2");
  EXPECT_EQ(CategoryIndex(lib, QStringLiteral("品德")), 1);
  EXPECT_EQ(CategoryIndex(lib, QStringLiteral("其它")), -1);
  ASSERT_EQ(CommentsOf(lib, 0).size(), 3u);
  EXPECT_EQ(CommentsOf(lib, 0)[1].id, 12);
  EXPECT_TRUE(CommentsOf(lib, 5).empty());

  EXPECT_TRUE(AppendComment(lib, 1, {30, QStringLiteral("新。"), "好", "高中"}));
  // Comments are found by id, here 12, within the category at the given position.
  EXPECT_EQ(UpdateComment(lib, 0, 12, QStringLiteral("改。"), "中", "初中"), 1);
  std::ostringstream out;
  // Prints the last category without formatting, which pins the order of the child elements as
  // well as their texts, and shows that the new comment goes after the existing one.
  lib.child("allpy").child("pyku").last_child().print(out, "", pugi::format_raw);
  EXPECT_EQ(out.str(),
            "<pys><py><id>21</id><content>尊敬师长。</content><hh>中</hh><xx>普通</xx></py>"
            "<py><id>30</id><content>新。</content><hh>好</hh><xx>高中</xx></py></pys>");
  EXPECT_EQ(CommentsOf(lib, 0)[1].content, QStringLiteral("改。"));
  // The right root element is not enough: a pyku with nothing in it is refused.
  EXPECT_FALSE(ReadCommentLibrary("<allpy><pyku/></allpy>", lib, &error));
}

}  // namespace
}  // namespace velmo::test
