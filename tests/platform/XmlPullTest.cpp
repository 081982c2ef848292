// The pull parser reads a document the same whatever the size of the pieces
// it is given in.
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/XmlPull.h"

using namespace platform;

namespace {

// Every token, with the attributes of each start, as one line of text.
// A parser of `doc`, given in pieces of `piece` bytes at most.
XmlPull Parser(const QByteArray& doc, qint64 piece = qint64(1) << 40, qsizetype maxTag = 4 << 20) {
  return XmlPull(
      [&doc, piece, at = qint64(0)](char* to, qint64 max) mutable {
        const qint64 n = std::min({max, piece, qint64(doc.size()) - at});
        std::memcpy(to, doc.constData() + at, size_t(n));
        at += n;
        return n;
      },
      1 << 20, maxTag);
}

std::string Tokens(const QByteArray& doc, qint64 piece, qsizetype maxTag = 4 << 20) {
  XmlPull x = Parser(doc, piece, maxTag);
  std::string out;
  for (;;) {
    switch (x.Next()) {
      case XmlPull::Start:
        out += '<' + x.Name().toByteArray().toStdString();
        for (const char* name : {"a", "b", "c"})
          if (const char* v = x.Attributes().Find(name)) out += std::string(" ") + name + "=" + v;
        out += '>';
        break;
      case XmlPull::End:
        out += "</" + x.Name().toByteArray().toStdString() + '>';
        break;
      case XmlPull::Text:
        out += '[' + x.TextValue().toStdString() + ']';
        break;
      case XmlPull::Done:
        return out + "#done";
      case XmlPull::Broken:
        return out + "#broken";
      case XmlPull::TooLarge:
        return out + "#too large";
      case XmlPull::SourceFailed:
        return out + "#failed";
    }
  }
}

}  // namespace

TEST(XmlPull, EveryPieceSizeReadsTheSame) {
  // Three CDATA sections whose CR LF falls where a piece of 64 KB leaves
  // its last three bytes (the first 512 bytes are read apart).
  const auto crlfAtEnd = [](qsizetype end) {
    QByteArray d = "<r><![CDATA[";
    d += QByteArray(end - 3 - d.size() - 2, 'x');
    return d + "ab\r\nab]]></r>";
  };
  const QByteArray pad(66048 - 3 - 12 - 2, 'x');
  // Values and tags longer than a piece, their escapes, line ends and
  // white space falling on every side of where pieces meet.
  const QByteArray unit = "abc&amp;\r\n\t&#25991;d'";
  const QByteArray longValue = "<r a=\"" + unit.repeated(9000) + "\" b='1'/>";
  const std::string longValueRead =
      "<r a=" + QByteArray("abc&  文d'").repeated(9000).toStdString() + " b=1></r>#done";
  QByteArray manyAttributes = "<r";
  for (int i = 0; i < 30000; ++i) manyAttributes += i % 2 ? " c='&lt;'" : "\r\n\tb=\"2\"";
  manyAttributes += " a='z'/>";
  const struct {
    QByteArray doc;
    std::string tokens;
  } cases[] = {
      {"<r>ab\r\ncd\rx\r\r\n</r>", "<r>[ab\ncd\nx\n\n]</r>#done"},
      {"<r><![CDATA[ab\r\nab]]></r>", "<r>[ab\nab]</r>#done"},
      {"<r><![CDATA[a]]b]]]></r>", "<r>[a]]b]]</r>#done"},
      {crlfAtEnd(66048), "<r>[" + pad.toStdString() + "ab\nab]</r>#done"},
      {"<r a='x\r\ny\tz' b=\"&lt;&#x4E2D;&#25991;&amp;\" c='&bad;'/>",
       "<r a=x y z b=<中文& c=&bad;></r>#done"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- a -- b\r\n --><r>&amp;&#10;&gt;</r>",
       "<r>[&\n>]</r>#done"},
      {"<!DOCTYPE r [<!ENTITY e 'v>'> <!-- ]> -->]><r><?pi a?>t<x:s/></r>",
       "<r>[t]<s></s></r>#done"},
      {"<r> <a> </a> <b>x</b>\r\n</r>", "<r><a>[ ]</a><b>[x]</b></r>#done"},
      {"<r><![CDATA[ab", "<r>#broken"},
      {"<r><!-- ab -", "<r>#broken"},
      // A NUL ends the input, also inside what is passed over.
      {QByteArray("<?xml version=\"1.0\"\0?><r/>", 26), "#broken"},
      {QByteArray("<r><!-- a\0 --></r>", 18), "<r>#broken"},
      {QByteArray("<r><?pi \0?></r>", 15), "<r>#broken"},
      {QByteArray("<!DOCTYPE r [<!ENTITY e 'a\0'>]><r/>", 35), "#broken"},
      {QByteArray("<r>a\0b</r>", 10), "<r>[a]#broken"},
      {longValue, longValueRead},
      {manyAttributes, "<r a=z b=2 c=<></r>#done"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tokens(c.doc, c.doc.size() + 1), c.tokens) << c.doc.left(80).toStdString();
    for (const qint64 piece : {1, 2, 3, 7, 65536})
      EXPECT_EQ(Tokens(c.doc, piece), c.tokens)
          << c.doc.left(80).toStdString() << " in pieces of " << piece;
  }
}

// One element of very many attributes: they go once read, and what is
// kept of an element copies only what it holds.
TEST(XmlPull, AttributesOfOneElementAreNotKept) {
  QByteArray doc = "<r";
  for (int i = 0; i < 100000; ++i) doc += " a=\"\"";
  doc += "><x b='1'/></r>";
  XmlPull x = Parser(doc);
  ASSERT_EQ(x.Next(), XmlPull::Start);
  EXPECT_EQ(x.Attributes().Count(), 100000);
  ASSERT_EQ(x.Next(), XmlPull::Start);
  EXPECT_EQ(x.Attributes().Count(), 1);
  const XmlAttrs copy = x.Attributes();
  EXPECT_STREQ(copy.Find("b"), "1");
  EXPECT_EQ(x.Next(), XmlPull::End);
  EXPECT_EQ(x.Attributes().Count(), 0);
}

// What a tag may take counts from its beginning, however much of it has
// gone by.
TEST(XmlPull, TheTagLimitCountsFromItsBeginning) {
  constexpr qsizetype kMax = 140003;
  const auto value = [](qsizetype n) { return "<r a=\"" + QByteArray(n, 'x') + "\"/>"; };
  const auto attributes = [](qsizetype n) { return "<r" + QByteArray(" a=''").repeated(n) + "/>"; };
  const struct {
    QByteArray doc;
    std::string tokens;
  } cases[] = {
      {value(kMax - 8), "<r a=" + std::string(kMax - 8, 'x') + "></r>#done"},
      {value(kMax - 7), "#too large"},
      {attributes(28000), "<r a=></r>#done"},
      {attributes(28001), "#too large"},
  };
  for (const auto& c : cases)
    for (const qint64 piece : {qint64(7), qint64(4096), qint64(65536), qint64(c.doc.size())})
      EXPECT_EQ(Tokens(c.doc, piece, kMax), c.tokens)
          << c.doc.size() << " bytes in pieces of " << piece;
}

// A long value is held once: its bytes go from the input as they are
// read, and it changes hands instead of being copied.
TEST(XmlPull, ALongValueIsHeldOnce) {
  const QByteArray unit = QByteArray(999, 'x') + "&amp;";
  const QByteArray doc = "<d><r a=\"" + unit.repeated(3000) + "\"/><s c='2'/></d>";
  XmlPull x = Parser(doc);
  ASSERT_EQ(x.Next(), XmlPull::Start);
  ASSERT_EQ(x.Next(), XmlPull::Start);
  const QByteArray want = (QByteArray(999, 'x') + '&').repeated(3000);
  EXPECT_EQ(QByteArrayView(x.Attributes().Find("a")), want);
  EXPECT_LT(x.InputHeld(), 4 << 16);
  const XmlAttrs taken = x.TakeAttributes();
  EXPECT_EQ(QByteArrayView(taken.Find("a")), want);
  EXPECT_EQ(x.Attributes().Count(), 0);
  ASSERT_EQ(x.Next(), XmlPull::End);
  // Few bytes are copied: the parser keeps them.
  ASSERT_EQ(x.Next(), XmlPull::Start);
  const XmlAttrs small = x.TakeAttributes();
  EXPECT_STREQ(small.Find("c"), "2");
  EXPECT_STREQ(x.Attributes().Find("c"), "2");
}
