// Fuzzes the reading of the comment server's replies: XML pages in any
// declared encoding, the user page's fields and the text answer to a post.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comments/CommentLibrary.h"
#include "comments/ServerReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)velmo::bytes2BSTR(bytes);
  pugi::xml_document doc;
  QString error;
  if (!velmo::ParseServerXml(bytes, doc, &error)) return 0;
  (void)velmo::ReadUserReply(doc);
  // A category list or one category's comments, placed as in the library.
  pugi::xml_document lib;
  pugi::xml_node allpy = lib.append_child("allpy");
  allpy.append_child("pyku").append_copy(doc.child("pys"));
  allpy.append_copy(doc.child("alltypes"));
  (void)velmo::CategoryNames(lib);
  (void)velmo::CategoryId(lib, 0);
  (void)velmo::CommentsOf(lib, 0);
  return 0;
}
