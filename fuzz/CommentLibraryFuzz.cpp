// Fuzzes the reader of 评语库.xml and the lookups the windows make in it.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comments/CommentLibrary.h"

// Looks up the categories of a library that parsed and writes their comments back with their own
// values, then appends a comment at index 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  pugi::xml_document lib;
  QString error;
  if (!velmo::ReadCommentLibrary(bytes, lib, &error)) return 0;
  const QStringList names = velmo::CategoryNames(lib);
  // Runs one past the last index, so the lookups also meet a category that isn't there.
  for (int i = 0; i <= names.size(); ++i) {
    (void)velmo::CategoryId(lib, i);
    for (const velmo::LibraryComment& c : velmo::CommentsOf(lib, i))
      velmo::UpdateComment(lib, i, c.id, c.content, c.hh, c.xx);
  }
  if (!names.isEmpty()) {
    (void)velmo::CategoryIndex(lib, names.back());
    velmo::AppendComment(lib, 0,
                         {1, QStringLiteral("x"), QStringLiteral("好"), QStringLiteral("普通")});
  }
  return 0;
}
