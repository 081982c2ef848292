#include "platform/XlsxReader.h"

#include <zip.h>

#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <vector>

#include "platform/Workbook.h"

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

  // The entry's bytes; false when missing, too large or damaged.
  bool Read(const QString& name, QByteArray* out, QString* error) {
    QString n = name;
    if (n.startsWith(u'/')) n.remove(0, 1);
    const QByteArray utf8 = n.toUtf8();
    const zip_int64_t idx = zip_name_locate(zip_, utf8.constData(), ZIP_FL_NOCASE);
    if (idx < 0) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, zip_uint64_t(idx), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > zip_uint64_t(limits_.maxPartBytes)) {
      *error = QStringLiteral("文件中的“%1”过大").arg(n);
      return false;
    }
    zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(idx), 0);
    if (!f) {
      *error = QStringLiteral("文件已损坏，无法读出“%1”").arg(n);
      return false;
    }
    out->clear();
    char buf[65536];
    bool ok = true;
    for (;;) {
      const zip_int64_t got = zip_fread(f, buf, sizeof buf);
      if (got < 0) {
        ok = false;
        *error = QStringLiteral("文件已损坏，无法读出“%1”").arg(n);
        break;
      }
      if (got == 0) break;
      if (out->size() + got > limits_.maxPartBytes || total_ + got > limits_.maxTotalBytes) {
        ok = false;
        *error = QStringLiteral("文件中的“%1”过大").arg(n);
        break;
      }
      out->append(buf, qsizetype(got));
      total_ += got;
    }
    zip_fclose(f);
    return ok;
  }

 private:
  zip_t* zip_ = nullptr;
  const WorkbookReadLimits& limits_;
  qint64 total_ = 0;
};

// ---- XML helpers: names compared without namespace prefixes ----

const char* Local(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool Is(const pugi::xml_node& n, const char* local) {
  return std::strcmp(Local(n.name()), local) == 0;
}

pugi::xml_node Child(const pugi::xml_node& n, const char* local) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && Is(c, local)) return c;
  return pugi::xml_node();
}

pugi::xml_attribute Attr(const pugi::xml_node& n, const char* local) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (std::strcmp(Local(a.name()), local) == 0) return a;
  return pugi::xml_attribute();
}

QString AttrText(const pugi::xml_node& n, const char* local) {
  return QString::fromUtf8(Attr(n, local).value());
}

bool AttrBool(const pugi::xml_node& n, const char* local, bool absent = false) {
  const pugi::xml_attribute a = Attr(n, local);
  if (!a) return absent;
  const char* v = a.value();
  return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0 || std::strcmp(v, "on") == 0;
}

double AttrDouble(const pugi::xml_node& n, const char* local, double absent) {
  const pugi::xml_attribute a = Attr(n, local);
  if (!a) return absent;
  bool ok = false;
  const double d = QString::fromUtf8(a.value()).toDouble(&ok);
  return ok && std::isfinite(d) ? d : absent;
}

int AttrInt(const pugi::xml_node& n, const char* local, int absent) {
  const pugi::xml_attribute a = Attr(n, local);
  if (!a) return absent;
  bool ok = false;
  const int v = QString::fromUtf8(a.value()).toInt(&ok);
  return ok ? v : absent;
}

bool Parse(pugi::xml_document& doc, const QByteArray& bytes) {
  return doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                         pugi::parse_default | pugi::parse_ws_pcdata_single);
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

// Text of a string item: <t>, or the runs' <t> (phonetic runs left out).
QString StringItem(const pugi::xml_node& si) {
  QString out;
  for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "t"))
      out += DecodeText(c.child_value());
    else if (Is(c, "r"))
      out += DecodeText(Child(c, "t").child_value());
  }
  return out;
}

// ---- colours ----

constexpr std::array<Rgb, 12> kTheme = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                                        0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

OptRgb ReadColor(const pugi::xml_node& c) {
  if (!c) return std::nullopt;
  if (AttrBool(c, "auto")) return std::nullopt;
  OptRgb rgb;
  if (Attr(c, "rgb")) {
    bool ok = false;
    const uint v = AttrText(c, "rgb").toUInt(&ok, 16);
    if (ok) rgb = v & 0xFFFFFF;
  } else if (Attr(c, "indexed")) {
    const int i = AttrInt(c, "indexed", -1);
    static constexpr Rgb basic[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                     0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    if (i >= 0 && i < 8)
      rgb = basic[i];
    else if (i >= 8 && i < 64)
      rgb = PaletteColor(i - 7);
  } else if (Attr(c, "theme")) {
    const int t = AttrInt(c, "theme", -1);
    if (t >= 0 && t < int(kTheme.size())) rgb = kTheme[size_t(t)];
  }
  if (rgb) {
    const double tint = AttrDouble(c, "tint", 0);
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

BorderLine ReadBorderLine(const pugi::xml_node& n) {
  BorderLine b;
  if (!n) return b;
  const QString s = AttrText(n, "style");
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

std::vector<CellFormat> ReadStyles(const QByteArray& bytes) {
  std::vector<CellFormat> xfs;
  pugi::xml_document doc;
  if (bytes.isEmpty() || !Parse(doc, bytes)) return xfs;
  const pugi::xml_node root = doc.document_element();
  QHash<int, QString> numFmts;
  for (pugi::xml_node n : Child(root, "numFmts").children())
    if (Is(n, "numFmt")) numFmts.insert(AttrInt(n, "numFmtId", -1), AttrText(n, "formatCode"));
  std::vector<FontSpec> fonts;
  for (pugi::xml_node n : Child(root, "fonts").children()) {
    if (!Is(n, "font")) continue;
    FontSpec f;
    if (auto v = Child(n, "name")) f.name = AttrText(v, "val");
    if (auto v = Child(n, "sz")) f.size = std::clamp(AttrDouble(v, "val", 11), 1.0, 409.0);
    if (auto v = Child(n, "b")) f.bold = AttrBool(v, "val", true);
    if (auto v = Child(n, "i")) f.italic = AttrBool(v, "val", true);
    if (auto v = Child(n, "u")) f.underline = AttrText(v, "val") != u"none";
    f.color = ReadColor(Child(n, "color"));
    if (f.color == Rgb(0) && Attr(Child(n, "color"), "theme")) f.color.reset();
    fonts.push_back(f);
  }
  std::vector<OptRgb> fills;
  for (pugi::xml_node n : Child(root, "fills").children()) {
    if (!Is(n, "fill")) continue;
    const pugi::xml_node p = Child(n, "patternFill");
    const QString type = AttrText(p, "patternType");
    if (!p || type.isEmpty() || type == u"none" || type == u"gray125")
      fills.push_back(std::nullopt);
    else {
      OptRgb c = ReadColor(Child(p, "fgColor"));
      if (!c) c = ReadColor(Child(p, "bgColor"));
      fills.push_back(c ? c : OptRgb(0));
    }
  }
  std::vector<std::array<BorderLine, kEdgeCount>> borders;
  for (pugi::xml_node n : Child(root, "borders").children()) {
    if (!Is(n, "border")) continue;
    std::array<BorderLine, kEdgeCount> b;
    b[kLeft] = ReadBorderLine(Child(n, "left") ? Child(n, "left") : Child(n, "start"));
    b[kRight] = ReadBorderLine(Child(n, "right") ? Child(n, "right") : Child(n, "end"));
    b[kTop] = ReadBorderLine(Child(n, "top"));
    b[kBottom] = ReadBorderLine(Child(n, "bottom"));
    const BorderLine d = ReadBorderLine(Child(n, "diagonal"));
    if (AttrBool(n, "diagonalDown")) b[kDiagDown] = d;
    if (AttrBool(n, "diagonalUp")) b[kDiagUp] = d;
    borders.push_back(b);
  }
  for (pugi::xml_node n : Child(root, "cellXfs").children()) {
    if (!Is(n, "xf")) continue;
    CellFormat f;
    const size_t font = size_t(AttrInt(n, "fontId", 0)), fill = size_t(AttrInt(n, "fillId", 0)),
                 border = size_t(AttrInt(n, "borderId", 0));
    if (font < fonts.size()) f.font = fonts[font];
    if (fill < fills.size()) f.fill = fills[fill];
    if (border < borders.size()) f.borders = borders[border];
    const int nf = AttrInt(n, "numFmtId", 0);
    f.numberFormat = numFmts.contains(nf) ? numFmts.value(nf) : BuiltinNumberFormat(nf);
    if (const pugi::xml_node a = Child(n, "alignment")) {
      const QString h = AttrText(a, "horizontal"), v = AttrText(a, "vertical");
      if (h == u"left")
        f.hAlign = HAlign::Left;
      else if (h == u"center")
        f.hAlign = HAlign::Center;
      else if (h == u"right")
        f.hAlign = HAlign::Right;
      else if (h == u"fill")
        f.hAlign = HAlign::Fill;
      else if (h == u"justify")
        f.hAlign = HAlign::Justify;
      else if (h == u"centerContinuous")
        f.hAlign = HAlign::CenterAcross;
      else if (h == u"distributed")
        f.hAlign = HAlign::Distributed;
      if (v == u"top")
        f.vAlign = VAlign::Top;
      else if (v == u"center")
        f.vAlign = VAlign::Center;
      else if (v == u"justify")
        f.vAlign = VAlign::Justify;
      else if (v == u"distributed")
        f.vAlign = VAlign::Distributed;
      f.wrap = AttrBool(a, "wrapText");
      const int rot = AttrInt(a, "textRotation", 0);
      if ((rot >= 0 && rot <= 180) || rot == kStackedText) f.rotation = rot;
    }
    xfs.push_back(f);
  }
  return xfs;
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
              const WorkbookReadLimits& limits, qint64* cells)
      : ws_(ws), xfs_(xfs), strings_(strings), limits_(limits), cells_(cells) {}

  bool Read(const QByteArray& bytes, QString* error) {
    pugi::xml_document doc;
    if (!Parse(doc, bytes)) {
      *error = QStringLiteral("工作表“%1”已损坏").arg(ws_->Name());
      return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (const pugi::xml_node fp = Child(root, "sheetFormatPr")) {
      // 15 without the custom mark is the writer's own default, not a choice.
      const double h = AttrDouble(fp, "defaultRowHeight", -1);
      if (h > 0 && (h != 15 || AttrBool(fp, "customHeight"))) ws_->SetStandardHeight(h);
      const double w = AttrDouble(fp, "defaultColWidth", -1);
      if (w > 0) ws_->SetStandardWidth(ColumnWidthFromFile(w));
    }
    for (pugi::xml_node col : Child(root, "cols").children()) {
      if (!Is(col, "col")) continue;
      const int min = AttrInt(col, "min", 0), max = AttrInt(col, "max", 0);
      if (min < 1 || max < min || max > kMaxColumns) continue;
      const int s = AttrInt(col, "style", -1);
      const CellFormat* fmt = Xf(s);
      if (fmt && max == kMaxColumns) ws_->SetSheetFormat(*fmt);
      const bool customWidth = AttrBool(col, "customWidth");
      const double w = AttrDouble(col, "width", -1);
      const int last = max == kMaxColumns ? min : max;  // a run to the end is the sheet's
      for (int c = min; c <= last && c - min < 16384; ++c) {
        if (customWidth && w >= 0) ws_->SetColumnWidth(c, ColumnWidthFromFile(w));
        if (fmt && max != kMaxColumns) ws_->SetColumnFormat(c, *fmt);
      }
    }
    int rowNo = 0;
    for (pugi::xml_node row : Child(root, "sheetData").children()) {
      if (!Is(row, "row")) continue;
      rowNo = AttrInt(row, "r", rowNo + 1);
      if (rowNo < 1 || rowNo > kMaxRows) continue;
      if (AttrBool(row, "customHeight")) {
        const double h = AttrDouble(row, "ht", -1);
        if (h >= 0) ws_->SetRowHeight(rowNo, h);
      }
      if (AttrBool(row, "customFormat"))
        if (const CellFormat* f = Xf(AttrInt(row, "s", -1))) ws_->SetRowFormat(rowNo, *f);
      int colNo = 0;
      for (pugi::xml_node c : row.children()) {
        if (!Is(c, "c")) continue;
        int r = rowNo, col = colNo + 1;
        if (const pugi::xml_attribute ref = Attr(c, "r")) {
          const auto a = ParseRangeAddress(QString::fromUtf8(ref.value()));
          if (!a || !a->IsSingleCell()) continue;
          r = a->row1;
          col = a->col1;
        }
        colNo = col;
        if (col < 1 || col > kMaxColumns) continue;
        if (++*cells_ > limits_.maxCells) {
          *error = QStringLiteral("文件中的单元格过多");
          return false;
        }
        ReadCell(c, r, col);
      }
    }
    int merges = 0;
    for (pugi::xml_node m : Child(root, "mergeCells").children()) {
      if (!Is(m, "mergeCell")) continue;
      if (++merges > limits_.maxMerges) break;
      const auto a = ParseRangeAddress(AttrText(m, "ref"));
      if (!a || a->IsSingleCell() || a->AllRows() || a->AllColumns()) continue;
      if (qint64(a->Rows()) * a->Columns() > 100000) continue;
      if (ws_->MergedAreaAt(a->row1, a->col1)) continue;
      bool overlaps = false;
      for (const CellRange& x : ws_->MergedAreas()) overlaps = overlaps || x.Intersects(*a);
      if (!overlaps) ws_->AddMerge(*a);
    }
    PageSetup& p = ws_->PageSetup();
    if (const pugi::xml_node m = Child(root, "pageMargins")) {
      auto pt = [&](const char* n, double d) {
        const double v = AttrDouble(m, n, -1);
        return v >= 0 && v < 50 ? std::round(v * 72 * 1000) / 1000 : d;
      };
      p.LeftMargin = pt("left", p.LeftMargin);
      p.RightMargin = pt("right", p.RightMargin);
      p.TopMargin = pt("top", p.TopMargin);
      p.BottomMargin = pt("bottom", p.BottomMargin);
      p.HeaderMargin = pt("header", p.HeaderMargin);
      p.FooterMargin = pt("footer", p.FooterMargin);
    }
    if (const pugi::xml_node o = Child(root, "printOptions")) {
      p.CenterHorizontally = AttrBool(o, "horizontalCentered");
      p.CenterVertically = AttrBool(o, "verticalCentered");
      p.PrintGridlines = AttrBool(o, "gridLines");
    }
    if (const pugi::xml_node s = Child(root, "pageSetup")) {
      p.PaperSize = AttrInt(s, "paperSize", 9);
      p.Orientation = AttrText(s, "orientation") == u"landscape" ? PageOrientation::Landscape
                                                                 : PageOrientation::Portrait;
      const int scale = AttrInt(s, "scale", 100);
      if (scale >= 10 && scale <= 400) p.Zoom = scale;
      p.FitToPagesWide = std::clamp(AttrInt(s, "fitToWidth", 1), 0, 32767);
      p.FitToPagesTall = std::clamp(AttrInt(s, "fitToHeight", 1), 0, 32767);
      if (AttrBool(s, "useFirstPageNumber"))
        p.FirstPageNumber = std::clamp(AttrInt(s, "firstPageNumber", 1), 1, 32767);
    }
    if (const pugi::xml_node pr = Child(Child(root, "sheetPr"), "pageSetUpPr"))
      p.FitToPage = AttrBool(pr, "fitToPage");
    if (const pugi::xml_node hf = Child(root, "headerFooter")) {
      SplitHeader(QString::fromUtf8(Child(hf, "oddHeader").child_value()), &p.LeftHeader,
                  &p.CenterHeader, &p.RightHeader);
      SplitHeader(QString::fromUtf8(Child(hf, "oddFooter").child_value()), &p.LeftFooter,
                  &p.CenterFooter, &p.RightFooter);
    }
    int breaks = 0;
    for (pugi::xml_node b : Child(root, "rowBreaks").children())
      if (Is(b, "brk") && ++breaks <= 1026) ws_->AddHPageBreak(AttrInt(b, "id", -1) + 1);
    breaks = 0;
    for (pugi::xml_node b : Child(root, "colBreaks").children())
      if (Is(b, "brk") && ++breaks <= 1026) ws_->AddVPageBreak(AttrInt(b, "id", -1) + 1);
    return true;
  }

 private:
  const CellFormat* Xf(int s) const {
    if (s < 0 || size_t(s) >= xfs_.size()) return nullptr;
    return &xfs_[size_t(s)];
  }

  void ReadCell(const pugi::xml_node& c, int r, int col) {
    const QString t = AttrText(c, "t");
    const char* v = Child(c, "v").child_value();
    CellValue value;
    if (t == u"s") {
      bool ok = false;
      const int i = QString::fromUtf8(v).toInt(&ok);
      if (ok && i >= 0 && i < strings_.size()) value = strings_[i];
    } else if (t == u"str") {
      value = DecodeText(v);
    } else if (t == u"inlineStr") {
      value = StringItem(Child(c, "is"));
    } else if (t == u"b") {
      value = CellValue(std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0);
    } else if (t == u"e") {
      value = CellValue::Error(QString::fromUtf8(v));
    } else if (t == u"d") {
      value = QString::fromUtf8(v);
    } else if (*v) {
      bool ok = false;
      const double d = QString::fromUtf8(v).trimmed().toDouble(&ok);
      if (ok) {
        if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
          value = CellValue(qint64(d));
        else
          value = CellValue(d);
      }
    }
    if (value.IsText() && value.TextValue().isEmpty()) value = CellValue();
    const int s = AttrInt(c, "s", 0);
    Cell& cell = ws_->CellAt(r, col);
    if (const CellFormat* f = Xf(s)) cell.format = *f;
    cell.value = value.IsText() && value.TextValue().size() > kMaxCellTextLength
                     ? CellValue(value.TextValue().left(kMaxCellTextLength))
                     : value;
  }

  Worksheet* ws_;
  const std::vector<CellFormat>& xfs_;
  const QStringList& strings_;
  const WorkbookReadLimits& limits_;
  qint64* cells_;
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

  QByteArray bytes;
  if (!pkg.Read(QStringLiteral("xl/workbook.xml"), &bytes, &err))
    return fail(err.isEmpty() ? QStringLiteral("文件中没有工作簿") : err);
  pugi::xml_document wbDoc;
  if (!Parse(wbDoc, bytes)) return fail(QStringLiteral("工作簿已损坏"));
  const pugi::xml_node wbRoot = wbDoc.document_element();

  QHash<QString, QString> rels;
  if (pkg.Read(QStringLiteral("xl/_rels/workbook.xml.rels"), &bytes, &err)) {
    pugi::xml_document relDoc;
    if (Parse(relDoc, bytes))
      for (pugi::xml_node r : relDoc.document_element().children())
        if (Is(r, "Relationship") && AttrText(r, "Type").endsWith(u"/worksheet"))
          rels.insert(AttrText(r, "Id"),
                      ResolveTarget(QStringLiteral("xl"), AttrText(r, "Target")));
  } else if (!err.isEmpty()) {
    return fail(err);
  }

  std::vector<SheetEntry> sheets;
  int n = 0;
  for (pugi::xml_node s : Child(wbRoot, "sheets").children()) {
    if (!Is(s, "sheet")) continue;
    ++n;
    const QString id = AttrText(s, "id");
    QString path = rels.value(id);
    if (path.isEmpty()) {
      if (!rels.isEmpty()) continue;  // not a worksheet (a chart sheet)
      path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
    }
    sheets.push_back({AttrText(s, "name"), path});
    if (int(sheets.size()) > limits.maxSheets) return fail(QStringLiteral("文件中的工作表过多"));
  }
  if (sheets.empty()) return fail(QStringLiteral("文件中没有工作表"));

  QStringList strings;
  if (pkg.Read(QStringLiteral("xl/sharedStrings.xml"), &bytes, &err)) {
    pugi::xml_document sst;
    if (!Parse(sst, bytes)) return fail(QStringLiteral("工作簿的字符串表已损坏"));
    for (pugi::xml_node si : sst.document_element().children())
      if (Is(si, "si")) strings.append(StringItem(si));
  } else if (!err.isEmpty()) {
    return fail(err);
  }

  std::vector<CellFormat> xfs;
  if (pkg.Read(QStringLiteral("xl/styles.xml"), &bytes, &err))
    xfs = ReadStyles(bytes);
  else if (!err.isEmpty())
    return fail(err);

  auto book = std::make_shared<Workbook>(0);
  qint64 cells = 0;
  std::vector<Worksheet*> made;
  for (const SheetEntry& e : sheets) {
    Worksheet* ws = book->Insert(book->Count(), e.name);
    made.push_back(ws);
    if (!pkg.Read(e.path, &bytes, &err))
      return fail(err.isEmpty() ? QStringLiteral("文件中缺少工作表“%1”").arg(e.name) : err);
    SheetReader reader(ws, xfs, strings, limits, &cells);
    if (!reader.Read(bytes, &err)) return fail(err);
  }

  // Active sheet and print titles.
  const int active = AttrInt(Child(Child(wbRoot, "bookViews"), "workbookView"), "activeTab", 0);
  if (active >= 0 && active < int(made.size())) book->Activate(made[size_t(active)]);
  for (pugi::xml_node d : Child(wbRoot, "definedNames").children()) {
    if (!Is(d, "definedName") || AttrText(d, "name") != u"_xlnm.Print_Titles") continue;
    const int sheet = AttrInt(d, "localSheetId", -1);
    if (sheet < 0 || sheet >= int(made.size())) continue;
    for (QString part : QString::fromUtf8(d.child_value()).split(u',')) {
      part = part.mid(part.lastIndexOf(u'!') + 1);
      const auto r = ParseRangeAddress(QString(part).remove(u'$'));
      if (r && r->AllColumns()) made[size_t(sheet)]->PageSetup().PrintTitleRows = part;
    }
  }
  book->Saved = true;
  return book;
}

}  // namespace platform
