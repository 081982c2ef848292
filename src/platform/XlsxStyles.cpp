/*
 * Turns the styles part of a workbook into a list of cell formats, in the order of the file's xf
 * records. The part is pulled through once, collecting number formats, fonts, fills, borders and
 * xf records into separate containers. The ids in the xf records are resolved after the whole part
 * has been read, so the sections may come in any order. Fonts, fills and borders are referred to
 * by position, so an entry without content still takes its place. Storage is charged to the part's
 * meter on the way; a spent meter or too many records fails the read, while damaged markup just
 * yields no formats.
 */
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/XlsxParts.h"

namespace platform::xlsx {

namespace {

// ---- colours ----

constexpr std::array<Rgb, 12> kTheme = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                                        0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

// Tries rgb, then indexed, then theme, and stops at the first attribute present: a malformed rgb
// gives no colour even if a theme stands beside it. A missing element, auto or a number out of
// range gives none too, which is not the same as black (0).
OptRgb ReadColor(const Element& c) {
  if (!c) return std::nullopt;
  if (AttrBool(c.attrs, "auto")) return std::nullopt;
  OptRgb rgb;
  if (c.attrs.Find("rgb")) {
    bool ok = false;
    const uint v = AttrText(c.attrs, "rgb").toUInt(&ok, 16);
    // Eight digits carry alpha in front, which the mask drops: FF1F497D becomes 0x1F497D.
    if (ok) rgb = v & 0xFFFFFF;
  } else if (c.attrs.Find("indexed")) {
    const int i = AttrInt(c.attrs, "indexed", -1);
    static constexpr Rgb basic[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                     0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    // Indexes 0 to 7 are the fixed colours above; 8 to 63 shift down to palette entries 1 to 56.
    // Higher ones leave the colour empty.
    if (i >= 0 && i < 8)
      rgb = basic[i];
    else if (i >= 8 && i < 64)
      rgb = PaletteColor(i - 7);
  } else if (c.attrs.Find("theme")) {
    // The index goes into the fixed kTheme table, whatever theme the workbook brings: 4 gives
    // 0x4F81BD.
    const int t = AttrInt(c.attrs, "theme", -1);
    if (t >= 0 && t < int(kTheme.size())) rgb = kTheme[size_t(t)];
  }
  if (rgb) {
    const double tint = AttrDouble(c.attrs, "tint", 0);
    // A tint outside -1 to 1 is ignored and the colour kept as it is.
    if (tint != 0 && tint >= -1 && tint <= 1) {
      auto ch = [tint](int v) {
        // Negative tints scale towards black, positive ones move towards white. With 0.5, 0x4F81BD
        // becomes 0xA7C0DE: its red of 79 gives 79 + 176 * 0.5 = 167.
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
  // An absent edge, or a style name missing from the table such as none, returns this default
  // line; the colour is read just for a known style.
  BorderLine b;
  if (!n) return b;
  const QString s = AttrText(n.attrs, "style");
  struct Map {
    const char16_t* name;
    LineStyle style;
    BorderWeight weight;
  };
  // The file has one name for what the program keeps as style and weight: mediumDashed is Dash
  // with Medium. LxwBorder in the writer joins the two again, so a change here needs its
  // counterpart there.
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

// Asked when the file's own numFmts has no entry for the id. An id in neither place ends as
// General.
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
// A longer code drops its whole numFmt entry, so cells using that id fall back to
// BuiltinNumberFormat.
constexpr qsizetype kMaxNumberFormatLength = 255;
// A longer name is ignored and the font keeps FontSpec's default name, along with whatever else
// the record sets.
constexpr qsizetype kMaxFontNameLength = 31;

// A cell format as the file names it, its alignment read at once.
struct XfRecord {
  // The first three are positions in the lists read from the same part. numFmt is a key into a map
  // instead, as number format ids need not be contiguous.
  int font = 0, fill = 0, border = 0, numFmt = 0;
  // Tells a record without an alignment element from one with default values; without it
  // CellFormat keeps its own defaults.
  bool aligned = false;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrap = false;
  // Kept in the file's terms, 0 to 180 or kStackedText; the writer converts it.
  int rotation = 0;
};

// A horizontal or vertical name that is not in the tables leaves the record at General or Bottom.
void ReadAlignment(const Element& a, XfRecord* r) {
  if (!a) return;
  r->aligned = true;
  const QString h = AttrText(a.attrs, "horizontal"), v = AttrText(a.attrs, "vertical");
  static constexpr std::pair<const char16_t*, HAlign> kHAligns[] = {
      {u"left", HAlign::Left},
      {u"center", HAlign::Center},
      {u"right", HAlign::Right},
      {u"fill", HAlign::Fill},
      {u"justify", HAlign::Justify},
      {u"centerContinuous", HAlign::CenterAcross},
      {u"distributed", HAlign::Distributed}};
  static constexpr std::pair<const char16_t*, VAlign> kVAligns[] = {
      {u"top", VAlign::Top},
      {u"center", VAlign::Center},
      {u"justify", VAlign::Justify},
      {u"distributed", VAlign::Distributed}};
  for (const auto& [name, align] : kHAligns)
    if (h == QStringView(name)) r->hAlign = align;
  for (const auto& [name, align] : kVAligns)
    if (v == QStringView(name)) r->vAlign = align;
  r->wrap = AttrBool(a.attrs, "wrapText");
  // Other values, such as 200, are dropped and the rotation stays 0, so later code need not check
  // the range again.
  const int rot = AttrInt(a.attrs, "textRotation", 0);
  if ((rot >= 0 && rot <= 180) || rot == kStackedText) r->rotation = rot;
}

}  // namespace

// The cell formats of the styles part; none when it is damaged. False with
// a message when it is too large to read.
bool ReadStyles(Part* part, std::vector<CellFormat>* xfs, QString* error) {
  // Cleared before the first return, so formats from an earlier call cannot remain when there is
  // no part or it is damaged.
  xfs->clear();
  if (!part) return true;
  XmlPull x = PartXml(*part);
  QHash<int, QString> numFmts;
  std::vector<FontSpec> fonts;
  std::vector<OptRgb> fills;
  std::vector<std::array<BorderLine, kEdgeCount>> borders;
  std::vector<XfRecord> records;
  // Marks sections already read. A repeated one must not append to the lists, since the ids count
  // from the start of the first.
  bool seen[5] = {};
  bool tooMany = false;
  ReadMeter& meter = part->Meter();
  Element e;
  // Reads the children called name into list through take. The element e is reused from record to
  // record, so take must copy out what it needs. Copying keep does not copy its array, which lives
  // until the end of the full expression calling record; the inner lambda must therefore not be
  // kept for later.
  const auto record = [&](auto* list, const char* name, int levels,
                          std::initializer_list<const char*> keep, auto take) {
    return Children(x, [&, list, name, levels, keep] {
      if (!x.Is(name)) return kPass;
      // The list stops growing here. The flag turns the whole read into an error further down,
      // rather than leaving a shortened list whose ids would miss.
      if (list->size() >= kMaxStyleRecords) {
        tooMany = true;
        return kPass;
      }
      if (!Capture(x, &e, levels, keep)) return kRead;
      take(e);
      // sizeof looks at the type alone and does not evaluate back(). The attribute bytes are added
      // as the variable part of the cost.
      if (!meter.Charge(ReadLimit::Styles, qint64(sizeof(list->back())) + e.attrs.Bytes()))
        return kStop;
      return kRead;
    });
  };
  // The steps must all succeed, ToEnd included: damage after the last section also discards what
  // was collected.
  const bool read =
      ToRoot(x) &&
      Children(
          x,
          [&]() -> int {
            // The order is tied to the case numbers below, with cellXfs taken by default. Another
            // section also needs a larger seen and loop bound.
            static constexpr QByteArrayView sections[] = {"numFmts", "fonts", "fills", "borders",
                                                          "cellXfs"};
            int which = -1;
            for (int i = 0; i < 5; ++i)
              if (x.Is(sections[i])) which = i;
            if (which < 0 || seen[which]) return false;
            seen[which] = true;
            switch (which) {
              case 0: {
                // Counts elements, not map entries, because repeated ids would leave the map small
                // however many elements there are.
                int count = 0;
                return Children(x, [&] {
                  if (!x.Is("numFmt")) return kPass;
                  if (++count > int(kMaxStyleRecords)) {
                    tooMany = true;
                    return kPass;
                  }
                  // No format code is longer; a longer one is none.
                  bool tooLong = false;
                  const QString code =
                      AttrTextUpTo(x.Attributes(), "formatCode", kMaxNumberFormatLength, &tooLong);
                  if (tooLong) return kPass;
                  if (!meter.Charge(ReadLimit::Styles, kMapNodeCost + kCharCost * code.size()))
                    return kStop;
                  // A repeated id replaces the earlier code.
                  numFmts.insert(AttrInt(x.Attributes(), "numFmtId", -1), code);
                  return kPass;
                });
              }
              case 1:
                return record(&fonts, "font", 1, {"name", "sz", "b", "i", "u", "color"},
                              [&](const Element& n) {
                                FontSpec f;
                                if (auto& v = Child(n, "name")) {
                                  // No font has a longer name.
                                  bool tooLong = false;
                                  const QString name =
                                      AttrTextUpTo(v.attrs, "val", kMaxFontNameLength, &tooLong);
                                  if (!tooLong) f.name = name;
                                }
                                // A size outside 1 to 409 points is pulled to the nearer end, so
                                // 500 becomes 409.
                                if (auto& v = Child(n, "sz"))
                                  f.size = std::clamp(AttrDouble(v.attrs, "val", 11), 1.0, 409.0);
                                // The bare element means on; it takes val="0" or the like to
                                // switch bold off.
                                if (auto& v = Child(n, "b"))
                                  f.bold = AttrBool(v.attrs, "val", true);
                                if (auto& v = Child(n, "i"))
                                  f.italic = AttrBool(v.attrs, "val", true);
                                // FontSpec has one kind of underline, so double and accounting
                                // underlines become plain ones.
                                if (auto& v = Child(n, "u"))
                                  f.underline = AttrText(v.attrs, "val") != u"none";
                                f.color = ReadColor(Child(n, "color"));
                                // Black from a theme is taken as the automatic text colour, that
                                // is, no colour. Black from rgb without a theme attribute stays an
                                // explicit 0.
                                if (f.color == Rgb(0) && Child(n, "color").attrs.Find("theme"))
                                  f.color.reset();
                                fonts.push_back(f);
                              });
              case 2:
                // Two levels are captured, because the colours sit inside patternFill rather than
                // directly in fill.
                return record(&fills, "fill", 2, {"patternFill", "fgColor", "bgColor"},
                              [&](const Element& n) {
                                const Element& p = Child(n, "patternFill");
                                const QString type = AttrText(p.attrs, "patternType");
                                // No fill still pushes an empty entry, or the fillId of later
                                // records would point one place off. The gray125 pattern counts as
                                // no fill.
                                if (!p || type.isEmpty() || type == u"none" || type == u"gray125") {
                                  fills.push_back(std::nullopt);
                                } else {
                                  // CellFormat holds a single colour, so patterns other than solid
                                  // are reduced to their foreground, or to the background if that
                                  // has none.
                                  OptRgb c = ReadColor(Child(p, "fgColor"));
                                  if (!c) c = ReadColor(Child(p, "bgColor"));
                                  // A pattern that names no readable colour is filled black, which
                                  // keeps it apart from an unfilled cell.
                                  fills.push_back(c ? c : OptRgb(0));
                                }
                              });
              case 3:
                return record(
                    &borders, "border", 2,
                    {"left", "right", "top", "bottom", "diagonal", "start", "end", "color"},
                    [&](const Element& n) {
                      std::array<BorderLine, kEdgeCount> b;
                      // Some files name these edges start and end instead of left and right; left
                      // and right win when both are there.
                      b[kLeft] =
                          ReadBorderLine(Child(n, "left") ? Child(n, "left") : Child(n, "start"));
                      b[kRight] =
                          ReadBorderLine(Child(n, "right") ? Child(n, "right") : Child(n, "end"));
                      b[kTop] = ReadBorderLine(Child(n, "top"));
                      b[kBottom] = ReadBorderLine(Child(n, "bottom"));
                      // The file gives one diagonal line and two flags for its directions. Both
                      // flags copy it twice; neither drops it.
                      const BorderLine d = ReadBorderLine(Child(n, "diagonal"));
                      if (AttrBool(n.attrs, "diagonalDown")) b[kDiagDown] = d;
                      if (AttrBool(n.attrs, "diagonalUp")) b[kDiagUp] = d;
                      borders.push_back(b);
                    });
              default:
                return record(&records, "xf", 1, {"alignment"}, [&](const Element& n) {
                  XfRecord r;
                  // A missing id means entry 0 of its list. Range checks wait until the lists are
                  // complete.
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
  // Must come before the test of read: stopping on a spent meter also makes read false and would
  // otherwise pass as a damaged part, with no message.
  if (meter.Spent()) {
    *error = meter.Refusal();
    return false;
  }
  if (tooMany || x.Last() == XmlPull::TooLarge ||
      (x.Last() == XmlPull::SourceFailed && !part->Error().isEmpty())) {
    *error = tooMany ? ReadLimitReached(ReadLimit::Styles) : Failure(x, *part, QString());
    return false;
  }
  if (!read) return true;  // a damaged styles part gives no formats
  for (const XfRecord& n : records) {
    CellFormat f;
    // A negative id turns into a huge size_t, so the one comparison below rejects it as well. A
    // rejected id leaves CellFormat's default for that property.
    const size_t font = size_t(n.font), fill = size_t(n.fill), border = size_t(n.border);
    if (font < fonts.size()) f.font = fonts[font];
    if (fill < fills.size()) f.fill = fills[fill];
    if (border < borders.size()) f.borders = borders[border];
    // A code from the file wins over the built-in one of the same id.
    f.numberFormat =
        numFmts.contains(n.numFmt) ? numFmts.value(n.numFmt) : BuiltinNumberFormat(n.numFmt);
    if (n.aligned) {
      f.hAlign = n.hAlign;
      f.vAlign = n.vAlign;
      f.wrap = n.wrap;
      f.rotation = n.rotation;
    }
    // Charged again, as each format here is a full copy of its font and borders. On failure xfs
    // keeps the formats added so far, so the caller must go by the result.
    if (!meter.Charge(ReadLimit::Styles, qint64(sizeof(CellFormat)))) {
      *error = meter.Refusal();
      return false;
    }
    xfs->push_back(f);
  }
  return true;
}

}  // namespace platform::xlsx
