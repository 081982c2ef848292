#include "platform/XlsxParts.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::xlsx {

// ---- zip access, bounded ----

QString PartTooLarge(const QString& name) { return QStringLiteral("文件中的“%1”过大").arg(name); }
QString PartDamaged(const QString& name) {
  return QStringLiteral("文件已损坏，无法读出“%1”").arg(name);
}

qint64 Part::Read(char* to, qint64 max) {
  if (!error_.isEmpty()) return -1;
  const zip_int64_t got = zip_fread(f_, to, zip_uint64_t(max));
  if (got < 0) {
    error_ = PartDamaged(name_);
    return -1;
  }
  if (read_ + got > limits_.maxPartBytes || *total_ + got > limits_.maxTotalBytes) {
    error_ = PartTooLarge(name_);
    return -1;
  }
  if (!meter_.Charge(ReadLimit::Content, got)) {
    error_ = meter_.Refusal();
    return -1;
  }
  read_ += got;
  *total_ += got;
  return got;
}

Package::Package(const QByteArray& data, const WorkbookReadLimits& limits, ReadMeter& meter)
    : limits_(limits), meter_(meter) {
  zip_error_t err;
  zip_error_init(&err);
  OpenSource(zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &err), &err);
  zip_error_fini(&err);
}

Package::Package(int fd, qint64 bytes, const WorkbookReadLimits& limits, ReadMeter& meter)
    : limits_(limits), meter_(meter) {
  zip_error_t err;
  zip_error_init(&err);
  const int own = fd < 0 ? -1 : dup(fd);
  FILE* f = own < 0 ? nullptr : fdopen(own, "rb");
  if (!f && own >= 0) close(own);
  // The source closes the file when it goes; nothing read is kept beside
  // the file, which is read anew each time.
  if (f) {
    setvbuf(f, nullptr, _IONBF, 0);
    zip_source_t* src = zip_source_filep_create(f, 0, zip_int64_t(bytes), &err);
    if (!src) fclose(f);
    OpenSource(src, &err);
  }
  zip_error_fini(&err);
}

void Package::OpenSource(zip_source_t* src, zip_error_t* err) {
  if (!src) return;
  zip_ = zip_open_from_source(src, ZIP_RDONLY, err);
  if (!zip_) zip_source_free(src);
}

Package::~Package() {
  if (zip_) zip_discard(zip_);
}

std::unique_ptr<Part> Package::Open(const QString& name, QString* error, ReadMeter* meter,
                                    qint64* total) {
  error->clear();
  ReadMeter& charged = meter ? *meter : meter_;
  if (charged.Spent()) {
    *error = charged.Refusal();
    return nullptr;
  }
  QString n = name;
  if (n.startsWith(u'/')) n.remove(0, 1);
  const QByteArray utf8 = n.toUtf8();
  const zip_int64_t idx = zip_name_locate(zip_, utf8.constData(), ZIP_FL_NOCASE);
  if (idx < 0) return nullptr;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_, zip_uint64_t(idx), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
      st.size > zip_uint64_t(limits_.maxPartBytes)) {
    *error = PartTooLarge(n);
    return nullptr;
  }
  zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(idx), 0);
  if (!f) {
    *error = PartDamaged(n);
    return nullptr;
  }
  const qint64 declared = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
  return std::make_unique<Part>(f, n, total ? total : &total_, limits_, charged, declared);
}

// The parser of a part. Texts are kept up to several times the longest
// cell text, so what is cut never reaches a cell.
XmlPull PartXml(Part& part) {
  XmlPull x([&part](char* to, qint64 max) { return part.Read(to, max); },
            qsizetype(8) * kMaxCellTextLength);
  x.SetCharge([&part](qint64 cost) { return part.Meter().Charge(ReadLimit::Content, cost); });
  return x;
}

QString Failure(const XmlPull& x, const Part& part, const QString& damaged) {
  if (part.Meter().Spent()) return part.Meter().Refusal();
  if (x.Last() == XmlPull::SourceFailed && !part.Error().isEmpty()) return part.Error();
  if (x.Last() == XmlPull::TooLarge) return PartTooLarge(part.Name());
  return damaged;
}

// Reads up to the document element's Start; false when there is none.
bool ToRoot(XmlPull& x) {
  for (;;) {
    const XmlPull::Token t = x.Next();
    if (t == XmlPull::Start) return true;
    if (x.Ended()) return false;
  }
}

// Reads through the rest of the document once the document element has
// been handled: what follows it is checked, not used.
bool ToEnd(XmlPull& x) {
  for (;;) {
    x.Next();
    if (x.Last() == XmlPull::Done) return true;
    if (x.Ended()) return false;
  }
}

// ---- small elements, held whole ----

const Element& NoElement() {
  static const Element none;
  return none;
}

const Element& Child(const Element& e, const char* local) {
  for (const Element& c : e.children)
    if (LocalName(c.name) == QByteArrayView(local)) return c;
  return NoElement();
}

// After a Start: the element, with `levels` levels of the children named in
// `keep`.
bool Capture(XmlPull& x, Element* e, int levels, std::initializer_list<const char*> keep) {
  e->name = x.Name().toByteArray();
  if (e->name.isEmpty()) e->name = "?";
  e->attrs = x.TakeAttributes();
  e->value.clear();
  e->children.clear();
  const int depth = x.Depth();
  bool gotValue = false;
  for (;;) {
    const XmlPull::Token t = x.Next();
    if (t == XmlPull::End && x.Depth() == depth) return true;
    if (x.Ended()) return false;
    if (t == XmlPull::Text && x.Depth() == depth && !gotValue) {
      e->value = QByteArray(x.TextValue().constData(), x.TextValue().size());
      gotValue = true;
    } else if (t == XmlPull::Start && x.Depth() == depth + 1) {
      const bool wanted =
          levels > 0 && !Child(*e, x.Name().toByteArray().constData()) &&
          std::any_of(keep.begin(), keep.end(), [&](const char* k) { return x.Is(k); });
      if (wanted) {
        e->children.emplace_back();
        if (!Capture(x, &e->children.back(), levels - 1, keep)) return false;
      } else if (!x.Skip()) {
        return false;
      }
    }
  }
}

// ---- attributes ----

QString AttrText(const XmlAttrs& a, const char* local) {
  const char* v = a.Find(local);
  return v ? QString::fromUtf8(v) : QString();
}

QString AttrTextUpTo(const XmlAttrs& a, const char* local, qsizetype maxLength, bool* tooLong) {
  *tooLong = false;
  const char* v = a.Find(local);
  if (!v) return {};
  // A character takes three bytes at most.
  const size_t bytes = std::strlen(v);
  QString s = bytes <= size_t(3 * maxLength) ? QString::fromUtf8(v, qsizetype(bytes)) : QString();
  *tooLong = bytes > size_t(3 * maxLength) || s.size() > maxLength;
  return *tooLong ? QString() : s;
}

bool AttrBool(const XmlAttrs& a, const char* local, bool absent) {
  const char* s = a.Find(local);
  if (!s) return absent;
  return std::strcmp(s, "1") == 0 || std::strcmp(s, "true") == 0 || std::strcmp(s, "on") == 0;
}

// Longer values are no numbers a workbook holds; converting them would
// cost more than their bytes.
constexpr size_t kMaxNumberBytes = 400;

double AttrDouble(const XmlAttrs& a, const char* local, double absent) {
  const char* v = a.Find(local);
  if (!v || std::strlen(v) > kMaxNumberBytes) return absent;
  bool ok = false;
  const double d = QString::fromUtf8(v).toDouble(&ok);
  return ok && std::isfinite(d) ? d : absent;
}

bool PlainInt(const char* v, int* out) {
  const char* p = v + (*v == '-');
  int digits = 0;
  qint64 n = 0;
  for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) n = 10 * n + (*p - '0');
  if (*p || digits == 0 || digits == 10) return false;
  *out = int(*v == '-' ? -n : n);
  return true;
}

int AttrInt(const XmlAttrs& a, const char* local, int absent) {
  const char* v = a.Find(local);
  if (!v) return absent;
  if (int i = 0; PlainInt(v, &i)) return i;
  if (std::strlen(v) > kMaxNumberBytes) return absent;
  bool ok = false;
  const int i = QString::fromUtf8(v).toInt(&ok);
  return ok ? i : absent;
}

// Characters the XML cannot hold stand as "_xHHHH_" in cell texts.
QString DecodeText(const char* utf8) {
  QString s = QString::fromUtf8(utf8);
  if (!s.contains(QStringLiteral("_x"))) return s;
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
      bool ok = false;
      const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
      if (ok) {
        out += QChar(char16_t(code));
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// After the Start of a string item: its text, <t> or the runs' <t>
// (phonetic runs left out), no longer than a cell keeps.
bool StringItem(XmlPull& x, QString* out) {
  out->clear();
  QByteArray v;
  const auto add = [&] {
    if (!x.Value(&v)) return false;
    if (out->size() <= kMaxCellTextLength) *out += DecodeText(v.constData());
    return true;
  };
  const bool read = Children(x, [&] {
    if (x.Is("t")) return add();
    if (!x.Is("r")) return false;
    bool gotText = false;
    Children(x, [&] {
      if (gotText || !x.Is("t")) return false;
      gotText = true;
      return add();
    });
    return true;
  });
  if (out->size() > kMaxCellTextLength) out->truncate(kMaxCellTextLength);
  return read;
}

}  // namespace platform::xlsx
