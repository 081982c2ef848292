#include "platform/XlsxReader.h"

#include <zip.h>

#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/Workbook.h"
#include "platform/XmlPull.h"

namespace platform {

// Widths are kept in the file as characters plus padding, in 1/256ths, for
// a standard font whose digits are 7 pixels wide.
namespace {
constexpr double kDigit = 7.0, kPadding = 5.0;
}

double ColumnWidthFromFile(double stored) {
  if (!(stored > 0)) return 0;
  const double px = std::trunc(((256 * stored + std::trunc(128 / kDigit)) / 256) * kDigit);
  const double chars =
      px <= kDigit + kPadding ? px / (kDigit + kPadding) : (px - kPadding) / kDigit;
  return std::round(chars * 100) / 100;
}

double ColumnWidthToFile(double characters) {
  if (!(characters > 0)) return 0;
  const double px = characters < 1 ? std::trunc(characters * (kDigit + kPadding) + 0.5)
                                   : std::trunc(characters * kDigit + 0.5) + kPadding;
  return std::trunc(px / kDigit * 256) / 256;
}

namespace {

// ---- zip access, bounded ----

QString PartTooLarge(const QString& name) { return QStringLiteral("文件中的“%1”过大").arg(name); }
QString PartDamaged(const QString& name) {
  return QStringLiteral("文件已损坏，无法读出“%1”").arg(name);
}

class Package;

// One entry, read piece by piece within the limits.
class Part {
 public:
  Part(zip_file_t* f, QString name, qint64* total, const WorkbookReadLimits& limits)
      : f_(f), name_(std::move(name)), total_(total), limits_(limits) {}
  ~Part() { zip_fclose(f_); }
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

  qint64 Read(char* to, qint64 max) {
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
    read_ += got;
    *total_ += got;
    return got;
  }
  const QString& Name() const { return name_; }
  const QString& Error() const { return error_; }

 private:
  zip_file_t* f_;
  QString name_;
  qint64* total_;
  const WorkbookReadLimits& limits_;
  qint64 read_ = 0;
  QString error_;
};

class Package {
 public:
  Package(const QByteArray& data, const WorkbookReadLimits& limits) : limits_(limits) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src =
        zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &err);
    if (src) {
      zip_ = zip_open_from_source(src, ZIP_RDONLY, &err);
      if (!zip_) zip_source_free(src);
    }
    zip_error_fini(&err);
  }
  ~Package() {
    if (zip_) zip_discard(zip_);
  }
  bool Ok() const { return zip_ != nullptr; }
  qint64 Entries() const { return zip_ ? zip_get_num_entries(zip_, 0) : 0; }

  // The entry, to be read piece by piece; null when missing (error left
  // empty), too large or damaged.
  std::unique_ptr<Part> Open(const QString& name, QString* error) {
    error->clear();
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
    return std::make_unique<Part>(f, n, &total_, limits_);
  }

 private:
  zip_t* zip_ = nullptr;
  const WorkbookReadLimits& limits_;
  qint64 total_ = 0;
};

// The parser of a part. Texts are kept up to several times the longest
// cell text, so what is cut never reaches a cell.
XmlPull PartXml(Part& part) {
  return XmlPull([&part](char* to, qint64 max) { return part.Read(to, max); },
                 qsizetype(8) * kMaxCellTextLength);
}

// Why the reading of a part stopped short: the part's own failure, a size
// beyond the bounds, or `damaged`.
QString Failure(const XmlPull& x, const Part& part, const QString& damaged) {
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

// What a walk over children does with the child at hand: passes over it,
// has read it (through its End), or stops the whole walk.
constexpr int kPass = 0, kRead = 1, kStop = 2;

// Walks the children of the element started last: `each` is called at the
// Start of every child element. Gives false when the walk was stopped or
// the reading ended first.
template <class Each>
bool Children(XmlPull& x, Each each) {
  const int depth = x.Depth();
  for (;;) {
    const XmlPull::Token t = x.Next();
    if (t == XmlPull::End && x.Depth() == depth) return true;
    if (x.Ended()) return false;
    if (t == XmlPull::Start && x.Depth() == depth + 1) {
      const int step = int(each());
      if (step == kStop || x.Ended()) return false;
      if (step == kPass && !x.Skip()) return false;
    }
  }
}

// ---- small elements, held whole ----

// An element with its attributes, its value (first text) and the first
// child element of each name asked for; enough for the lookups of the
// readers, and bounded whatever the file holds.
struct Element {
  QByteArray name;
  XmlAttrs attrs;
  QByteArray value;
  std::vector<Element> children;
  explicit operator bool() const { return !name.isEmpty(); }
  const char* Value() const { return value.constData(); }
};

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
  e->attrs = x.Attributes();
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

bool AttrBool(const XmlAttrs& a, const char* local, bool absent = false) {
  const char* s = a.Find(local);
  if (!s) return absent;
  return std::strcmp(s, "1") == 0 || std::strcmp(s, "true") == 0 || std::strcmp(s, "on") == 0;
}

double AttrDouble(const XmlAttrs& a, const char* local, double absent) {
  const char* v = a.Find(local);
  if (!v) return absent;
  bool ok = false;
  const double d = QString::fromUtf8(v).toDouble(&ok);
  return ok && std::isfinite(d) ? d : absent;
}

int AttrInt(const XmlAttrs& a, const char* local, int absent) {
  const char* v = a.Find(local);
  if (!v) return absent;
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

// ---- colours ----

constexpr std::array<Rgb, 12> kTheme = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                                        0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

OptRgb ReadColor(const Element& c) {
  if (!c) return std::nullopt;
  if (AttrBool(c.attrs, "auto")) return std::nullopt;
  OptRgb rgb;
  if (c.attrs.Find("rgb")) {
    bool ok = false;
    const uint v = AttrText(c.attrs, "rgb").toUInt(&ok, 16);
    if (ok) rgb = v & 0xFFFFFF;
  } else if (c.attrs.Find("indexed")) {
    const int i = AttrInt(c.attrs, "indexed", -1);
    static constexpr Rgb basic[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                     0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    if (i >= 0 && i < 8)
      rgb = basic[i];
    else if (i >= 8 && i < 64)
      rgb = PaletteColor(i - 7);
  } else if (c.attrs.Find("theme")) {
    const int t = AttrInt(c.attrs, "theme", -1);
    if (t >= 0 && t < int(kTheme.size())) rgb = kTheme[size_t(t)];
  }
  if (rgb) {
    const double tint = AttrDouble(c.attrs, "tint", 0);
    if (tint != 0 && tint >= -1 && tint <= 1) {
      auto ch = [tint](int v) {
        const double x = tint < 0 ? v * (1 + tint) : v + (255 - v) * tint;
        return int(std::lround(std::clamp(x, 0.0, 255.0)));
      };
      const Rgb v = *rgb;
      rgb = Rgb(ch(int(v >> 16) & 0xFF) << 16 | ch(int(v >> 8) & 0xFF) << 8 | ch(int(v) & 0xFF));
    }
  }
  return rgb;
}

// ---- styles ----

BorderLine ReadBorderLine(const Element& n) {
  BorderLine b;
  if (!n) return b;
  const QString s = AttrText(n.attrs, "style");
  struct Map {
    const char16_t* name;
    LineStyle style;
    BorderWeight weight;
  };
  static const Map maps[] = {
      {u"thin", LineStyle::Continuous, BorderWeight::Thin},
      {u"medium", LineStyle::Continuous, BorderWeight::Medium},
      {u"thick", LineStyle::Continuous, BorderWeight::Thick},
      {u"hair", LineStyle::Continuous, BorderWeight::Hairline},
      {u"dashed", LineStyle::Dash, BorderWeight::Thin},
      {u"mediumDashed", LineStyle::Dash, BorderWeight::Medium},
      {u"dotted", LineStyle::Dot, BorderWeight::Thin},
      {u"double", LineStyle::Double, BorderWeight::Thick},
      {u"dashDot", LineStyle::DashDot, BorderWeight::Thin},
      {u"mediumDashDot", LineStyle::DashDot, BorderWeight::Medium},
      {u"dashDotDot", LineStyle::DashDotDot, BorderWeight::Thin},
      {u"mediumDashDotDot", LineStyle::DashDotDot, BorderWeight::Medium},
      {u"slantDashDot", LineStyle::SlantDashDot, BorderWeight::Medium},
  };
  for (const Map& m : maps)
    if (s == QStringView(m.name)) {
      b.style = m.style;
      b.weight = m.weight;
      b.color = ReadColor(Child(n, "color"));
    }
  return b;
}

QString BuiltinNumberFormat(int id) {
  switch (id) {
    case 0:
      return QStringLiteral("General");
    case 1:
      return QStringLiteral("0");
    case 2:
      return QStringLiteral("0.00");
    case 3:
      return QStringLiteral("#,##0");
    case 4:
      return QStringLiteral("#,##0.00");
    case 9:
      return QStringLiteral("0%");
    case 10:
      return QStringLiteral("0.00%");
    case 11:
      return QStringLiteral("0.00E+00");
    case 14:
      return QStringLiteral("yyyy/m/d");
    case 20:
      return QStringLiteral("h:mm");
    case 22:
      return QStringLiteral("yyyy/m/d h:mm");
    case 49:
      return QStringLiteral("@");
    default:
      return QStringLiteral("General");
  }
}

// More style records of one kind than this are no workbook's (the
// spreadsheet programs allow some 64 000 cell formats).
constexpr size_t kMaxStyleRecords = 1 << 17;

// A cell format as the file names it, its alignment read at once.
struct XfRecord {
  int font = 0, fill = 0, border = 0, numFmt = 0;
  bool aligned = false;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrap = false;
  int rotation = 0;
};

void ReadAlignment(const Element& a, XfRecord* r) {
  if (!a) return;
  r->aligned = true;
  const QString h = AttrText(a.attrs, "horizontal"), v = AttrText(a.attrs, "vertical");
  if (h == u"left")
    r->hAlign = HAlign::Left;
  else if (h == u"center")
    r->hAlign = HAlign::Center;
  else if (h == u"right")
    r->hAlign = HAlign::Right;
  else if (h == u"fill")
    r->hAlign = HAlign::Fill;
  else if (h == u"justify")
    r->hAlign = HAlign::Justify;
  else if (h == u"centerContinuous")
    r->hAlign = HAlign::CenterAcross;
  else if (h == u"distributed")
    r->hAlign = HAlign::Distributed;
  if (v == u"top")
    r->vAlign = VAlign::Top;
  else if (v == u"center")
    r->vAlign = VAlign::Center;
  else if (v == u"justify")
    r->vAlign = VAlign::Justify;
  else if (v == u"distributed")
    r->vAlign = VAlign::Distributed;
  r->wrap = AttrBool(a.attrs, "wrapText");
  const int rot = AttrInt(a.attrs, "textRotation", 0);
  if ((rot >= 0 && rot <= 180) || rot == kStackedText) r->rotation = rot;
}

// The cell formats of the styles part; none when it is damaged. False with
// a message when it is too large to read.
bool ReadStyles(Part* part, std::vector<CellFormat>* xfs, QString* error) {
  xfs->clear();
  if (!part) return true;
  XmlPull x = PartXml(*part);
  QHash<int, QString> numFmts;
  std::vector<FontSpec> fonts;
  std::vector<OptRgb> fills;
  std::vector<std::array<BorderLine, kEdgeCount>> borders;
  std::vector<XfRecord> records;
  bool seen[5] = {};
  bool tooMany = false;
  Element e;
  const auto record = [&](auto* list, const char* name, int levels,
                          std::initializer_list<const char*> keep, auto take) {
    return Children(x, [&, list, name, levels, keep] {
      if (!x.Is(name)) return false;
      if (list->size() >= kMaxStyleRecords) {
        tooMany = true;
        return false;
      }
      if (!Capture(x, &e, levels, keep)) return true;
      take(e);
      return true;
    });
  };
  const bool read =
      ToRoot(x) &&
      Children(
          x,
          [&]() -> int {
            static constexpr QByteArrayView sections[] = {"numFmts", "fonts", "fills", "borders",
                                                          "cellXfs"};
            int which = -1;
            for (int i = 0; i < 5; ++i)
              if (x.Is(sections[i])) which = i;
            if (which < 0 || seen[which]) return false;
            seen[which] = true;
            switch (which) {
              case 0: {
                int count = 0;
                return Children(x, [&] {
                  if (!x.Is("numFmt")) return false;
                  if (++count > int(kMaxStyleRecords)) {
                    tooMany = true;
                    return false;
                  }
                  numFmts.insert(AttrInt(x.Attributes(), "numFmtId", -1),
                                 AttrText(x.Attributes(), "formatCode"));
                  return false;
                });
              }
              case 1:
                return record(&fonts, "font", 1, {"name", "sz", "b", "i", "u", "color"},
                              [&](const Element& n) {
                                FontSpec f;
                                if (auto& v = Child(n, "name")) f.name = AttrText(v.attrs, "val");
                                if (auto& v = Child(n, "sz"))
                                  f.size = std::clamp(AttrDouble(v.attrs, "val", 11), 1.0, 409.0);
                                if (auto& v = Child(n, "b"))
                                  f.bold = AttrBool(v.attrs, "val", true);
                                if (auto& v = Child(n, "i"))
                                  f.italic = AttrBool(v.attrs, "val", true);
                                if (auto& v = Child(n, "u"))
                                  f.underline = AttrText(v.attrs, "val") != u"none";
                                f.color = ReadColor(Child(n, "color"));
                                if (f.color == Rgb(0) && Child(n, "color").attrs.Find("theme"))
                                  f.color.reset();
                                fonts.push_back(f);
                              });
              case 2:
                return record(&fills, "fill", 2, {"patternFill", "fgColor", "bgColor"},
                              [&](const Element& n) {
                                const Element& p = Child(n, "patternFill");
                                const QString type = AttrText(p.attrs, "patternType");
                                if (!p || type.isEmpty() || type == u"none" || type == u"gray125") {
                                  fills.push_back(std::nullopt);
                                } else {
                                  OptRgb c = ReadColor(Child(p, "fgColor"));
                                  if (!c) c = ReadColor(Child(p, "bgColor"));
                                  fills.push_back(c ? c : OptRgb(0));
                                }
                              });
              case 3:
                return record(
                    &borders, "border", 2,
                    {"left", "right", "top", "bottom", "diagonal", "start", "end", "color"},
                    [&](const Element& n) {
                      std::array<BorderLine, kEdgeCount> b;
                      b[kLeft] =
                          ReadBorderLine(Child(n, "left") ? Child(n, "left") : Child(n, "start"));
                      b[kRight] =
                          ReadBorderLine(Child(n, "right") ? Child(n, "right") : Child(n, "end"));
                      b[kTop] = ReadBorderLine(Child(n, "top"));
                      b[kBottom] = ReadBorderLine(Child(n, "bottom"));
                      const BorderLine d = ReadBorderLine(Child(n, "diagonal"));
                      if (AttrBool(n.attrs, "diagonalDown")) b[kDiagDown] = d;
                      if (AttrBool(n.attrs, "diagonalUp")) b[kDiagUp] = d;
                      borders.push_back(b);
                    });
              default:
                return record(&records, "xf", 1, {"alignment"}, [&](const Element& n) {
                  XfRecord r;
                  r.font = AttrInt(n.attrs, "fontId", 0);
                  r.fill = AttrInt(n.attrs, "fillId", 0);
                  r.border = AttrInt(n.attrs, "borderId", 0);
                  r.numFmt = AttrInt(n.attrs, "numFmtId", 0);
                  ReadAlignment(Child(n, "alignment"), &r);
                  records.push_back(r);
                });
            }
          }) &&
      ToEnd(x);
  if (tooMany || x.Last() == XmlPull::TooLarge ||
      (x.Last() == XmlPull::SourceFailed && !part->Error().isEmpty())) {
    *error = tooMany ? PartTooLarge(part->Name()) : Failure(x, *part, QString());
    return false;
  }
  if (!read) return true;  // a damaged styles part gives no formats
  for (const XfRecord& n : records) {
    CellFormat f;
    const size_t font = size_t(n.font), fill = size_t(n.fill), border = size_t(n.border);
    if (font < fonts.size()) f.font = fonts[font];
    if (fill < fills.size()) f.fill = fills[fill];
    if (border < borders.size()) f.borders = borders[border];
    f.numberFormat =
        numFmts.contains(n.numFmt) ? numFmts.value(n.numFmt) : BuiltinNumberFormat(n.numFmt);
    if (n.aligned) {
      f.hAlign = n.hAlign;
      f.vAlign = n.vAlign;
      f.wrap = n.wrap;
      f.rotation = n.rotation;
    }
    xfs->push_back(f);
  }
  return true;
}

// ---- sheets ----

struct SheetEntry {
  QString name;
  QString path;
};

QString ResolveTarget(const QString& base, const QString& target) {
  if (target.startsWith(u'/')) return target.mid(1);
  QStringList parts = base.split(u'/', Qt::SkipEmptyParts);
  for (const QString& p : target.split(u'/', Qt::SkipEmptyParts)) {
    if (p == u"..") {
      if (!parts.isEmpty()) parts.removeLast();
    } else if (p != u".") {
      parts.append(p);
    }
  }
  return parts.join(u'/');
}

// Header or footer sections from "&L..&C..&R..".
void SplitHeader(const QString& s, QString* l, QString* c, QString* r) {
  QString* cur = c;
  l->clear();
  c->clear();
  r->clear();
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) {
      const QChar k = s[i + 1];
      if (k == u'L' || k == u'C' || k == u'R') {
        cur = k == u'L' ? l : (k == u'C' ? c : r);
        ++i;
        continue;
      }
      cur->append(s[i]);
      cur->append(k);
      ++i;
      continue;
    }
    cur->append(s[i]);
  }
}

class SheetReader {
 public:
  SheetReader(Worksheet* ws, const std::vector<CellFormat>& xfs, const QStringList& strings,
              const WorkbookReadLimits& limits, qint64* cells, qint64* chars)
      : ws_(ws), xfs_(xfs), strings_(strings), limits_(limits), cells_(cells), chars_(chars) {}

  bool Read(Part& part, QString* error) {
    XmlPull x = PartXml(part);
    bool seen[11] = {};
    std::vector<CellRange> merges;
    const bool read =
        ToRoot(x) &&
        Children(x,
                 [&]() -> int {
                   static constexpr QByteArrayView sections[] = {
                       "sheetFormatPr", "cols",         "sheetData", "mergeCells",
                       "pageMargins",   "printOptions", "pageSetup", "sheetPr",
                       "headerFooter",  "rowBreaks",    "colBreaks"};
                   int which = -1;
                   for (int i = 0; i < 11; ++i)
                     if (x.Is(sections[i])) which = i;
                   if (which < 0 || seen[which]) return false;
                   seen[which] = true;
                   const XmlAttrs& a = x.Attributes();
                   PageSetup& p = ws_->PageSetup();
                   switch (which) {
                     case 0: {
                       // 15 without the custom mark is the writer's own default, not a choice.
                       const double h = AttrDouble(a, "defaultRowHeight", -1);
                       if (h > 0 && (h != 15 || AttrBool(a, "customHeight")))
                         ws_->SetStandardHeight(h);
                       const double w = AttrDouble(a, "defaultColWidth", -1);
                       if (w > 0) ws_->SetStandardWidth(ColumnWidthFromFile(w));
                       return false;
                     }
                     case 1:
                       return Children(x,
                                       [&] {
                                         if (x.Is("col")) Column(x.Attributes());
                                         return false;
                                       }) &&
                              ColumnsAfterCells();
                     case 2:
                       return Rows(x, error) ? kRead : kStop;
                     case 3: {
                       int count = 0;
                       return Children(x, [&] {
                         if (!x.Is("mergeCell")) return false;
                         if (++count <= limits_.maxMerges)
                           if (const auto r = ParseRangeAddress(AttrText(x.Attributes(), "ref")))
                             merges.push_back(*r);
                         return false;
                       });
                     }
                     case 4: {
                       auto pt = [&](const char* n, double d) {
                         const double v = AttrDouble(a, n, -1);
                         return v >= 0 && v < 50 ? std::round(v * 72 * 1000) / 1000 : d;
                       };
                       p.LeftMargin = pt("left", p.LeftMargin);
                       p.RightMargin = pt("right", p.RightMargin);
                       p.TopMargin = pt("top", p.TopMargin);
                       p.BottomMargin = pt("bottom", p.BottomMargin);
                       p.HeaderMargin = pt("header", p.HeaderMargin);
                       p.FooterMargin = pt("footer", p.FooterMargin);
                       return false;
                     }
                     case 5:
                       p.CenterHorizontally = AttrBool(a, "horizontalCentered");
                       p.CenterVertically = AttrBool(a, "verticalCentered");
                       p.PrintGridlines = AttrBool(a, "gridLines");
                       return false;
                     case 6: {
                       p.PaperSize = AttrInt(a, "paperSize", 9);
                       p.Orientation = AttrText(a, "orientation") == u"landscape"
                                           ? PageOrientation::Landscape
                                           : PageOrientation::Portrait;
                       const int scale = AttrInt(a, "scale", 100);
                       if (scale >= 10 && scale <= 400) p.Zoom = scale;
                       p.FitToPagesWide = std::clamp(AttrInt(a, "fitToWidth", 1), 0, 32767);
                       p.FitToPagesTall = std::clamp(AttrInt(a, "fitToHeight", 1), 0, 32767);
                       if (AttrBool(a, "useFirstPageNumber"))
                         p.FirstPageNumber = std::clamp(AttrInt(a, "firstPageNumber", 1), 1, 32767);
                       return false;
                     }
                     case 7: {
                       Element e;
                       if (!Capture(x, &e, 1, {"pageSetUpPr"})) return true;
                       if (const Element& pr = Child(e, "pageSetUpPr"))
                         p.FitToPage = AttrBool(pr.attrs, "fitToPage");
                       return true;
                     }
                     case 8: {
                       Element e;
                       if (!Capture(x, &e, 1, {"oddHeader", "oddFooter"})) return true;
                       SplitHeader(QString::fromUtf8(Child(e, "oddHeader").Value()), &p.LeftHeader,
                                   &p.CenterHeader, &p.RightHeader);
                       SplitHeader(QString::fromUtf8(Child(e, "oddFooter").Value()), &p.LeftFooter,
                                   &p.CenterFooter, &p.RightFooter);
                       return true;
                     }
                     default: {
                       const bool rows = which == 9;
                       int breaks = 0;
                       return Children(x, [&] {
                         if (x.Is("brk") && ++breaks <= 1026) {
                           const int at = AttrInt(x.Attributes(), "id", -1) + 1;
                           rows ? ws_->AddHPageBreak(at) : ws_->AddVPageBreak(at);
                         }
                         return false;
                       });
                     }
                   }
                 }) &&
        ToEnd(x);
    if (!error->isEmpty()) return false;
    if (!read) {
      *error = Failure(x, part, QStringLiteral("工作表“%1”已损坏").arg(ws_->Name()));
      return false;
    }
    // Merged areas, after the values they clear; the cells they make count.
    for (const CellRange& a : merges) {
      if (a.IsSingleCell() || a.AllRows() || a.AllColumns()) continue;
      if (qint64(a.Rows()) * a.Columns() > 100000) continue;
      if (!ws_->MergedAreasTouching(a).empty()) continue;
      *cells_ += qint64(a.Rows()) * a.Columns();
      if (*cells_ > limits_.maxCells) {
        *error = TooManyCells(limits_.maxCells);
        return false;
      }
      ws_->AddMerge(a);
    }
    return true;
  }

 private:
  const CellFormat* Xf(int s) const {
    if (s < 0 || size_t(s) >= xfs_.size()) return nullptr;
    return &xfs_[size_t(s)];
  }

  void Column(const XmlAttrs& col) {
    const int min = AttrInt(col, "min", 0), max = AttrInt(col, "max", 0);
    if (min < 1 || max < min || max > kMaxColumns) return;
    const int s = AttrInt(col, "style", -1);
    const CellFormat* fmt = Xf(s);
    if (fmt && max == kMaxColumns) ws_->SetSheetFormat(*fmt);
    const bool customWidth = AttrBool(col, "customWidth");
    const double w = AttrDouble(col, "width", -1);
    const int last = max == kMaxColumns ? min : max;  // a run to the end is the sheet's
    if (customWidth && w >= 0) ws_->SetColumnWidths(min, last, ColumnWidthFromFile(w));
    if (fmt && max != kMaxColumns) ws_->SetColumnFormats(min, max, *fmt);
  }

  // Column formats read after the cells: the cells that took the format of
  // where they stand, for want of their own, take it as it now is.
  bool ColumnsAfterCells() {
    for (const quint64 k : unstyled_) {
      const int r = Worksheet::RowOfKey(k), c = Worksheet::ColumnOfKey(k);
      Cell* cell = const_cast<Cell*>(ws_->FindCell(r, c));
      if (!cell) continue;
      const auto row = ws_->RowFormats().find(r);
      const CellFormat* col = ws_->ColumnFormats().Find(c);
      cell->format = row != ws_->RowFormats().end() ? row->second : col ? *col : ws_->SheetFormat();
    }
    unstyled_.clear();
    columnsRead_ = true;
    return true;
  }

  bool Rows(XmlPull& x, QString* error) {
    int rowNo = 0;
    return Children(x, [&]() -> int {
      if (!x.Is("row")) return kPass;
      const XmlAttrs& a = x.Attributes();
      rowNo = AttrInt(a, "r", rowNo + 1);
      if (rowNo < 1 || rowNo > kMaxRows) return kPass;
      if (AttrBool(a, "customHeight")) {
        const double h = AttrDouble(a, "ht", -1);
        if (h >= 0) ws_->SetRowHeight(rowNo, h);
      }
      if (AttrBool(a, "customFormat"))
        if (const CellFormat* f = Xf(AttrInt(a, "s", -1))) {
          // A row's format weighs as much as a cell.
          if (!ws_->RowFormats().count(rowNo) && ++*cells_ > limits_.maxCells) {
            *error = TooManyCells(limits_.maxCells);
            return kStop;
          }
          ws_->SetRowFormat(rowNo, *f);
        }
      int colNo = 0;
      const bool read = Children(x, [&]() -> int {
        if (!x.Is("c")) return kPass;
        const XmlAttrs& c = x.Attributes();
        int r = rowNo, col = colNo + 1;
        if (const char* ref = c.Find("r")) {
          const auto at = ParseRangeAddress(QString::fromUtf8(ref));
          if (!at || !at->IsSingleCell()) return kPass;
          r = at->row1;
          col = at->col1;
        }
        colNo = col;
        if (col < 1 || col > kMaxColumns) return kPass;
        if (++*cells_ > limits_.maxCells) {
          *error = TooManyCells(limits_.maxCells);
          return kStop;
        }
        if (!ReadCell(x, r, col)) {
          *error = TooMuchText(limits_.maxTextChars);
          return kStop;
        }
        return kRead;
      });
      return read ? kRead : kStop;
    });
  }

  // After the Start of a cell: reads it through its End. False when its
  // text is more than the texts kept may grow by.
  bool ReadCell(XmlPull& x, int r, int col) {
    const QString t = AttrText(x.Attributes(), "t");
    const int s = AttrInt(x.Attributes(), "s", 0);
    QByteArray v;
    QString inlineText;
    bool gotV = false, gotIs = false;
    Children(x, [&] {
      if (x.Is("v") && !gotV) {
        gotV = true;
        return x.Value(&v);
      }
      if (x.Is("is") && !gotIs) {
        gotIs = true;
        return StringItem(x, &inlineText);
      }
      return false;
    });
    if (x.Ended()) return true;
    CellValue value;
    if (t == u"s") {
      bool ok = false;
      const int i = QString::fromUtf8(v.constData()).toInt(&ok);
      if (ok && i >= 0 && i < strings_.size()) value = strings_[i];
    } else if (t == u"str") {
      value = DecodeText(v.constData());
    } else if (t == u"inlineStr") {
      value = inlineText;
    } else if (t == u"b") {
      value = CellValue(std::strcmp(v.constData(), "1") == 0 ||
                        std::strcmp(v.constData(), "true") == 0);
    } else if (t == u"e") {
      value = CellValue::Error(QString::fromUtf8(v.constData()));
    } else if (t == u"d") {
      value = QString::fromUtf8(v.constData());
    } else if (*v.constData()) {
      bool ok = false;
      const double d = QString::fromUtf8(v.constData()).trimmed().toDouble(&ok);
      if (ok) {
        if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
          value = CellValue(qint64(d));
        else
          value = CellValue(d);
      }
    }
    if (value.IsText() && value.TextValue().isEmpty()) value = CellValue();
    if (value.IsText() && value.TextValue().size() > kMaxCellTextLength)
      value = CellValue(value.TextValue().left(kMaxCellTextLength));
    // Shared strings are counted once, in the table.
    if (t != u"s" && (*chars_ += value.TextValue().size()) > limits_.maxTextChars) return false;
    Cell& cell = ws_->CellAt(r, col);
    if (const CellFormat* f = Xf(s))
      cell.format = *f;
    else if (!columnsRead_)
      unstyled_.push_back(Worksheet::Key(r, col));
    cell.value = value;
    return true;
  }

  Worksheet* ws_;
  const std::vector<CellFormat>& xfs_;
  const QStringList& strings_;
  const WorkbookReadLimits& limits_;
  qint64* cells_;
  qint64* chars_;  // of the texts kept
  bool columnsRead_ = false;
  std::vector<quint64> unstyled_;  // cells that took the format of where they stand
};

}  // namespace

std::shared_ptr<Workbook> ReadXlsx(const QByteArray& data, QString* error,
                                   const WorkbookReadLimits& limits) {
  QString err;
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return std::shared_ptr<Workbook>();
  };
  Package pkg(data, limits);
  if (!pkg.Ok()) return fail(QStringLiteral("文件已损坏，不是有效的工作簿"));
  if (pkg.Entries() > limits.maxEntries) return fail(QStringLiteral("文件中的部件过多"));

  // The worksheets' parts by relation id; none when the relations are
  // damaged.
  QHash<QString, QString> rels;
  if (const std::unique_ptr<Part> part =
          pkg.Open(QStringLiteral("xl/_rels/workbook.xml.rels"), &err)) {
    XmlPull x = PartXml(*part);
    bool tooMany = false;
    const bool read = ToRoot(x) &&
                      Children(x,
                               [&] {
                                 if (x.Is("Relationship") &&
                                     AttrText(x.Attributes(), "Type").endsWith(u"/worksheet")) {
                                   if (rels.size() >= limits.maxEntries) tooMany = true;
                                   if (!tooMany)
                                     rels.insert(AttrText(x.Attributes(), "Id"),
                                                 ResolveTarget(QStringLiteral("xl"),
                                                               AttrText(x.Attributes(), "Target")));
                                 }
                                 return tooMany ? kStop : kPass;
                               }) &&
                      ToEnd(x);
    if (tooMany) return fail(QStringLiteral("文件中的部件过多"));
    if (!read) {
      const QString why = Failure(x, *part, QString());
      if (!why.isEmpty()) return fail(why);
      rels.clear();
    }
  } else if (!err.isEmpty()) {
    return fail(err);
  }

  std::vector<SheetEntry> sheets;
  int active = 0;
  QHash<int, QString> titles;  // print title rows by sheet
  {
    const std::unique_ptr<Part> part = pkg.Open(QStringLiteral("xl/workbook.xml"), &err);
    if (!part) return fail(err.isEmpty() ? QStringLiteral("文件中没有工作簿") : err);
    XmlPull x = PartXml(*part);
    bool seen[3] = {}, tooMany = false;
    int n = 0;
    const bool read =
        ToRoot(x) &&
        Children(x,
                 [&]() -> int {
                   const int which = x.Is("sheets")         ? 0
                                     : x.Is("bookViews")    ? 1
                                     : x.Is("definedNames") ? 2
                                                            : -1;
                   if (which < 0 || seen[which]) return kPass;
                   seen[which] = true;
                   if (which == 1) {
                     Element e;
                     if (!Capture(x, &e, 1, {"workbookView"})) return kRead;
                     active = AttrInt(Child(e, "workbookView").attrs, "activeTab", 0);
                     return kRead;
                   }
                   if (which == 2)
                     return Children(x, [&] {
                       if (!x.Is("definedName") ||
                           AttrText(x.Attributes(), "name") != u"_xlnm.Print_Titles")
                         return false;
                       const int sheet = AttrInt(x.Attributes(), "localSheetId", -1);
                       QByteArray v;
                       if (!x.Value(&v)) return true;
                       if (sheet < 0 || sheet >= limits.maxSheets) return true;
                       for (QString part : QString::fromUtf8(v.constData()).split(u',')) {
                         part = part.mid(part.lastIndexOf(u'!') + 1);
                         const auto r = ParseRangeAddress(QString(part).remove(u'$'));
                         if (r && r->AllColumns()) titles.insert(sheet, part);
                       }
                       return true;
                     });
                   return Children(x, [&] {
                     if (!x.Is("sheet")) return kPass;
                     ++n;
                     const QString id = AttrText(x.Attributes(), "id");
                     QString path = rels.value(id);
                     if (path.isEmpty()) {
                       if (!rels.isEmpty()) return kPass;  // not a worksheet (a chart sheet)
                       path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
                     }
                     sheets.push_back({AttrText(x.Attributes(), "name"), path});
                     tooMany = int(sheets.size()) > limits.maxSheets;
                     return tooMany ? kStop : kPass;
                   });
                 }) &&
        ToEnd(x);
    if (tooMany) return fail(QStringLiteral("文件中的工作表过多"));
    if (!read) return fail(Failure(x, *part, QStringLiteral("工作簿已损坏")));
  }
  if (sheets.empty()) return fail(QStringLiteral("文件中没有工作表"));

  QStringList strings;
  qint64 chars = 0;
  if (const std::unique_ptr<Part> part = pkg.Open(QStringLiteral("xl/sharedStrings.xml"), &err)) {
    XmlPull x = PartXml(*part);
    bool tooMany = false, tooMuch = false;
    QString s;
    const bool read = ToRoot(x) &&
                      Children(x,
                               [&] {
                                 if (!x.Is("si")) return kPass;
                                 // More strings than cells cannot all be used.
                                 if (strings.size() >= limits.maxCells) {
                                   tooMany = true;
                                   return kStop;
                                 }
                                 if (!StringItem(x, &s)) return kRead;
                                 if ((chars += s.size()) > limits.maxTextChars) {
                                   tooMuch = true;
                                   return kStop;
                                 }
                                 strings.append(s);
                                 return kRead;
                               }) &&
                      ToEnd(x);
    if (tooMany) return fail(TooManyCells(limits.maxCells));
    if (tooMuch) return fail(TooMuchText(limits.maxTextChars));
    if (!read) return fail(Failure(x, *part, QStringLiteral("工作簿的字符串表已损坏")));
  } else if (!err.isEmpty()) {
    return fail(err);
  }

  std::vector<CellFormat> xfs;
  {
    const std::unique_ptr<Part> part = pkg.Open(QStringLiteral("xl/styles.xml"), &err);
    if (!part && !err.isEmpty()) return fail(err);
    if (!ReadStyles(part.get(), &xfs, &err)) return fail(err);
  }

  auto book = std::make_shared<Workbook>(0);
  qint64 cells = 0;
  std::vector<Worksheet*> made;
  for (const SheetEntry& e : sheets) {
    Worksheet* ws = book->Insert(book->Count(), e.name);
    made.push_back(ws);
    const std::unique_ptr<Part> part = pkg.Open(e.path, &err);
    if (!part)
      return fail(err.isEmpty() ? QStringLiteral("文件中缺少工作表“%1”").arg(e.name) : err);
    err.clear();
    SheetReader reader(ws, xfs, strings, limits, &cells, &chars);
    if (!reader.Read(*part, &err)) return fail(err);
  }

  // Active sheet and print titles.
  if (active >= 0 && active < int(made.size())) book->Activate(made[size_t(active)]);
  for (auto it = titles.cbegin(); it != titles.cend(); ++it)
    if (it.key() < int(made.size()))
      made[size_t(it.key())]->PageSetup().PrintTitleRows = it.value();
  book->Saved = true;
  return book;
}

}  // namespace platform
