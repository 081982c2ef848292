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
std::string Tokens(const QByteArray& doc, qint64 piece) {
  qint64 at = 0;
  XmlPull x([&](char* to, qint64 max) {
    const qint64 n = std::min({max, piece, qint64(doc.size()) - at});
    std::memcpy(to, doc.constData() + at, size_t(n));
    at += n;
    return n;
  });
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
  qint64 at = 0;
  XmlPull x([&](char* to, qint64 max) {
    const qint64 n = std::min(max, qint64(doc.size()) - at);
    std::memcpy(to, doc.constData() + at, size_t(n));
    at += n;
    return n;
  });
  ASSERT_EQ(x.Next(), XmlPull::Start);
  EXPECT_EQ(x.Attributes().Count(), 100000);
  ASSERT_EQ(x.Next(), XmlPull::Start);
  EXPECT_EQ(x.Attributes().Count(), 1);
  const XmlAttrs copy = x.Attributes();
  EXPECT_STREQ(copy.Find("b"), "1");
  EXPECT_EQ(x.Next(), XmlPull::End);
  EXPECT_EQ(x.Attributes().Count(), 0);
}
