#pragma once
// Workbook content for the fuzz targets: a package as it stands ("PK..."),
// or its parts as "name\ncontent" blocks joined by "\n\x01\n", stored
// uncompressed in a package made here, so that changes reach the parts'
// XML rather than breaking their compression and checksums.
#include <zip.h>

#include <QByteArray>
#include <QList>

namespace fuzz {

inline QByteArray Package(const QByteArray& blocks) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_error_fini(&err);
  if (!out) return {};
  zip_source_keep(out);
  zip_error_init(&err);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  zip_error_fini(&err);
  QByteArray package;
  if (za) {
    // The package reads the parts when it is closed.
    const QList<QByteArray> parts = blocks.split('\x01');
    QList<QByteArray> bodies;
    bodies.reserve(parts.size());
    for (const QByteArray& part : parts) {
      const qsizetype nl = part.indexOf('\n', 1);
      if (nl < 0) continue;
      const QByteArray name = part.mid(part.startsWith('\n') ? 1 : 0, nl).trimmed();
      if (name.isEmpty()) continue;
      const QByteArray& body = bodies.emplace_back(part.mid(nl + 1));
      zip_source_t* s = zip_source_buffer(za, body.constData(), zip_uint64_t(body.size()), 0);
      const zip_int64_t i =
          s ? zip_file_add(za, name.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
      if (i < 0) {
        if (s) zip_source_free(s);
        continue;
      }
      zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    if (zip_close(za) != 0) zip_discard(za);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(out, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(out) == 0) {
      package.resize(qsizetype(st.size));
      if (zip_source_read(out, package.data(), st.size) != zip_int64_t(st.size)) package.clear();
      zip_source_close(out);
    }
  }
  zip_source_free(out);
  return package;
}

// The package of fuzz input `bytes`.
inline QByteArray WorkbookBytes(const QByteArray& bytes) {
  return bytes.startsWith("PK") ? bytes : Package(bytes);
}

}  // namespace fuzz
