/*
 * Turns the raw bytes of a server reply into XML or text that the rest of the program can use.
 * ParseServerXml brings a page to UTF-8 by its byte order mark or its declared encoding, checks
 * the bytes, and only then hands them to ParseDocument. ReadUserReply takes the account fields
 * from a document parsed that way. bytes2BSTR is a separate path for plain-text answers and
 * involves no XML. No state is kept between calls.
 */
#include "comments/ServerReply.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "comments/VelmoState.h"
#include "platform/TextConv.h"

namespace velmo {
namespace {

// The GB code pages all decode as their superset.
QByteArray decoderName(const QString& declared) {
  const QString n = declared.trimmed().toLower();
  if (n == u"gb2312" || n == u"gbk" || n == u"cp936" || n == u"gb18030" || n == u"x-gbk")
    return QByteArrayLiteral("GB18030");
  return declared.trimmed().toLatin1();
}

}  // namespace

bool ParseServerXml(const QByteArray& body, pugi::xml_document& doc, QString* error) {
  QByteArray data = body;
  // A page in a 16-bit encoding is read as UTF-8, so that it is checked as
  // every other.
  const bool le = data.startsWith("\xFF\xFE"), wide = le || data.startsWith("\xFE\xFF");
  if (wide) {
    QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString text = dec(data.mid(2));
    if (dec.hasError()) {
      if (error) *error = QStringLiteral("内容不是有效的 UTF-16 编码");
      doc.reset();
      return false;
    }
    data = text.toUtf8();
  }
  // Its declaration then names an encoding the text no longer has.
  if (!wide && data.startsWith("<?xml")) {
    // A declaration that never closes is left for the parser to judge.
    const qsizetype end = data.indexOf("?>");
    if (end > 0) {
      const QString decl = QString::fromLatin1(data.left(end));
      static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
      const QRegularExpressionMatch m = re.match(decl);
      const QString enc = m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
      if (!enc.isEmpty() && enc != u"utf-8" && enc != u"utf8") {
        QStringDecoder dec(decoderName(enc).constData());
        if (!dec.isValid()) {
          if (error) *error = QStringLiteral("不支持的编码 %1").arg(enc);
          doc.reset();
          return false;
        }
        // Decoding starts after "?>", so the old declaration is dropped and cannot contradict the
        // UTF-8 text that follows.
        const QString text = dec(data.mid(end + 2));
        if (dec.hasError()) {
          if (error) *error = QStringLiteral("内容不是有效的 %1 编码").arg(enc);
          doc.reset();
          return false;
        }
        data = text.toUtf8();
      }
    }
  }
  if (!conv::XmlBytesClean(data)) {
    if (error) *error = QStringLiteral("回答不是有效的 UTF-8 文本，或含有控制字符");
    doc.reset();
    return false;
  }
  return ParseDocument(data, doc, error);
}

QString bytes2BSTR(const QByteArray& vIn) {
  QString out;
  const qsizetype n = vIn.size();
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(vIn.at(i));
    if (b < 128) {
      out += QChar(b);
      continue;
    }
    if (i + 1 >= n) break;
    // A fresh stateless decoder for each pair keeps a bad pair from disturbing the next one. Bytes
    // 41 C4 E3 give "A", then one character from C4 E3.
    QStringDecoder dec("GB18030", QStringDecoder::Flag::Stateless);
    const QString c = dec(vIn.mid(i, 2));
    out += (c.size() == 1 && !dec.hasError()) ? c : QString(QChar::ReplacementCharacter);
    // The second byte is used up even when the pair was bad and became a replacement character.
    ++i;
  }
  return out;
}

UserReply ReadUserReply(const pugi::xml_document& doc) {
  UserReply r;
  const pugi::xml_node user = doc.child("user");
  // The three arrays run in parallel and share the index of the loop, so a new field needs an
  // entry in each and a higher loop bound. Lengths count UTF-16 units: a username of 64 is taken,
  // one of 65 ends the reading.
  std::optional<QString>* fields[] = {&r.username, &r.userid, &r.bannerurl, &r.message, &r.ver};
  const char* names[] = {"username", "userid", "bannerurl", "message", "ver"};
  const qsizetype longest[] = {64, 16, 4096, 4096, 64};
  for (int i = 0; i < 5; ++i) {
    const pugi::xml_node n = user.child(names[i]);
    // A missing element leaves its field unset, while an empty one sets it to an empty string.
    if (!n) break;
    const QString text = TextOf(n);
    if (text.size() > longest[i]) {
      r.problem = QStringLiteral("服务器回答的 %1 太长").arg(QString::fromLatin1(names[i]));
      // The account is taken whole or not at all; a banner or message too
      // long is left empty and the rest is read.
      if (i < 2) break;
      *fields[i] = QString();
      continue;
    }
    *fields[i] = text;
  }
  return r;
}

}  // namespace velmo
