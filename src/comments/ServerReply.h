#pragma once
// Reading the comment server's replies: XML pages (UTF-8, or declared in
// another encoding such as GB2312) and the plain-text answer to a post.

#include <QByteArray>
#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace velmo {

// Parses one reply page. A declared encoding other than UTF-8 is converted
// first; false with a reason when the page is no well-formed XML.
bool ParseServerXml(const QByteArray& body, pugi::xml_document& doc, QString* error);

// The text of a post's answer: bytes below 128 stand for themselves, a byte
// of 128 or more starts a double-byte character of the GB code page. A lone
// first byte at the end is dropped.
QString bytes2BSTR(const QByteArray& vIn);

// The fields of a user page, in the order they are taken; reading stops at
// the first missing element and leaves the rest unset. A field longer than
// any sound value stops the reading too, with the reason in `problem`.
struct UserReply {
  std::optional<QString> username, userid, bannerurl, message, ver;
  QString problem;
};
UserReply ReadUserReply(const pugi::xml_document& doc);

}  // namespace velmo
