#include "platform/PdfTextMap.h"

#include <QChar>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QtEndian>
#include <map>

namespace platform {

namespace {

using Units = QList<uint>;  // the UTF-16 units a glyph stands for
using GlyphTexts = std::map<uint, Units>;

// The ideograph of a radical; the code itself for anything else.
uint Ideograph(uint code) {
  if (code < 0x2E80 || code > 0x2FDF) return code;
  const QChar c{char16_t(code)};
  const QString d = c.decomposition();
  return c.decompositionTag() == QChar::Compat && d.size() == 1 ? uint(d[0].unicode()) : code;
}

QByteArray Hex(uint v) { return QByteArray::number(v, 16).rightJustified(4, '0').toUpper(); }

// The glyph-to-text entries of a character map, or false when it holds
// what this reading does not follow.
bool ReadMap(const QByteArray& cmap, GlyphTexts* out) {
  static const QRegularExpression section(QStringLiteral("beginbf(char|range)(.*?)endbf\\1"),
                                          QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
  const QString text = QString::fromLatin1(cmap);
  const auto units = [](const QString& h) {
    Units u;
    for (qsizetype i = 0; i + 4 <= h.size(); i += 4) u << h.mid(i, 4).toUInt(nullptr, 16);
    return u;
  };
  for (auto m = section.globalMatch(text); m.hasNext();) {
    const QRegularExpressionMatch s = m.next();
    const bool range = s.captured(1) == u"range";
    QStringList tokens;
    for (auto t = hex.globalMatch(s.captured(2)); t.hasNext();) {
      const QRegularExpressionMatch one = t.next();
      tokens << (one.captured(0).startsWith(u'<') ? one.captured(1) : one.captured(0));
    }
    for (qsizetype i = 0; i < tokens.size();) {
      if (!range) {
        if (i + 1 >= tokens.size()) return false;
        (*out)[tokens[i].toUInt(nullptr, 16)] = units(tokens[i + 1]);
        i += 2;
        continue;
      }
      if (i + 2 >= tokens.size()) return false;
      const uint a = tokens[i].toUInt(nullptr, 16), b = tokens[i + 1].toUInt(nullptr, 16);
      if (b < a || b - a > 0xFFFF) return false;
      if (tokens[i + 2] == u"[") {
        qsizetype k = i + 3;
        for (uint g = a; g <= b; ++g, ++k) {
          if (k >= tokens.size() || tokens[k] == u"]") return false;
          (*out)[g] = units(tokens[k]);
        }
        if (k >= tokens.size() || tokens[k] != u"]") return false;
        i = k + 1;
      } else {
        Units base = units(tokens[i + 2]);
        if (base.isEmpty()) return false;
        for (uint g = a; g <= b; ++g) {
          (*out)[g] = base;
          ++base.last();
        }
        i += 3;
      }
    }
  }
  return true;
}

// The character map with `entries` in place of its own; empty when its
// layout is not followed.
QByteArray WriteMap(const QByteArray& cmap, const GlyphTexts& entries) {
  qsizetype head = cmap.indexOf("beginbf"), tail = 0;
  if (head >= 0) {
    head = cmap.lastIndexOf('\n', head) + 1;
    const qsizetype last = std::max(cmap.lastIndexOf("endbfrange"), cmap.lastIndexOf("endbfchar"));
    tail = last < 0 ? -1 : cmap.indexOf('\n', last);
    if (tail >= 0) ++tail;
  } else {
    head = cmap.indexOf("endcmap");
    if (head >= 0) head = cmap.lastIndexOf('\n', head) + 1;
    tail = head;
  }
  if (head <= 0 || tail < head) return {};
  QByteArray out = cmap.left(head);
  auto it = entries.begin();
  while (it != entries.end()) {
    QByteArray block;
    int n = 0;
    for (; it != entries.end() && n < 100; ++it, ++n) {
      block += '<' + Hex(it->first) + "> <";
      for (uint u : it->second) block += Hex(u);
      block += ">\n";
    }
    out += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
  }
  out += cmap.mid(tail);
  return out;
}

bool Space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || !c; }
bool Delimiter(char c) { return QByteArrayView("()<>[]{}/%").contains(c); }

// The word at `*at` after white space, moving past it.
QByteArray Word(const QByteArray& data, qsizetype* at) {
  qsizetype i = *at;
  while (i < data.size() && Space(data[i])) ++i;
  const qsizetype start = i;
  while (i < data.size() && !Space(data[i])) ++i;
  *at = i;
  return data.mid(start, i - start);
}

// The objects of a PDF by its cross-reference tables (the latest version
// of each) and its latest trailer.
class PdfObjects {
 public:
  explicit PdfObjects(const QByteArray& pdf) : pdf_(pdf) {
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0) return;
    qsizetype at = start + 9;
    qsizetype section = Word(pdf, &at).toLongLong();
    lastXref_ = section;
    QSet<qsizetype> seen;
    while (section > 0 && section < pdf.size() && !seen.contains(section)) {
      seen.insert(section);
      at = section;
      if (Word(pdf, &at) != "xref") return;
      for (;;) {
        const QByteArray word = Word(pdf, &at);
        if (word == "trailer") break;
        bool ok1 = false, ok2 = false;
        const int first = word.toInt(&ok1);
        const qsizetype count = Word(pdf, &at).toLongLong(&ok2);
        if (!ok1 || !ok2 || first < 0 || count < 0 || count > (pdf.size() - at) / 18) return;
        for (qsizetype k = 0; k < count; ++k) {
          const qsizetype offset = Word(pdf, &at).toLongLong();
          Word(pdf, &at);
          if (Word(pdf, &at) == "n" && !at_.contains(int(first + k))) at_[int(first + k)] = offset;
        }
      }
      const qsizetype end = pdf.indexOf("startxref", at);
      const QByteArray trailer = pdf.mid(at, end < 0 ? -1 : end - at);
      if (seen.size() == 1) trailer_ = trailer;
      section = Number(trailer, "/Prev");
    }
  }

  bool Valid() const { return !at_.isEmpty() && !trailer_.isEmpty(); }
  // Every object listed is where the table says.
  bool AllFound() const {
    for (auto it = at_.begin(); it != at_.end(); ++it)
      if (Body(it.key()).isEmpty()) return false;
    return true;
  }
  const QByteArray& Trailer() const { return trailer_; }
  qsizetype LastXref() const { return lastXref_; }

  // What object n holds up to its stream or end; empty when there is none.
  QByteArray Body(int n, qsizetype* streamAt = nullptr) const {
    const qsizetype offset = at_.value(n, -1);
    if (offset < 0 || offset >= pdf_.size()) return {};
    qsizetype at = offset;
    if (Word(pdf_, &at).toInt() != n) return {};
    Word(pdf_, &at);
    if (Word(pdf_, &at) != "obj") return {};
    const qsizetype end = pdf_.indexOf("endobj", at);
    const qsizetype stream = pdf_.indexOf("stream", at);
    if (end < 0) return {};
    const bool isStream = stream >= 0 && stream < end;
    if (streamAt) *streamAt = isStream ? stream + 6 : -1;
    return pdf_.mid(at, (isStream ? stream : end) - at);
  }

  // The data of stream object n, decoded; false when it cannot be read.
  bool Stream(int n, QByteArray* data) const {
    qsizetype start = -1;
    const QByteArray dict = Body(n, &start);
    if (start < 0) return false;
    qsizetype length = -1;
    static const QRegularExpression key(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    const QRegularExpressionMatch m = key.match(QString::fromLatin1(dict));
    if (!m.hasMatch()) return false;
    length = m.captured(2).isEmpty() ? m.captured(1).toLongLong()
                                     : Body(m.captured(1).toInt()).trimmed().toLongLong();
    if (pdf_.mid(start, 2) == "\r\n")
      start += 2;
    else if (start < pdf_.size() && pdf_[start] == '\n')
      start += 1;
    if (length <= 0 || start + length > pdf_.size()) return false;
    *data = pdf_.mid(start, length);
    if (dict.contains("/DecodeParms")) return false;
    if (dict.contains("/FlateDecode")) {
      QByteArray sized(4, 0);
      qToBigEndian(quint32(std::min<qsizetype>(length * 8 + 1024, 1 << 24)), sized.data());
      *data = qUncompress(sized + *data);
      return !data->isEmpty();
    }
    return !dict.contains("/Filter");
  }

  // The object `key` of a dictionary refers to; 0 when it refers to none.
  static int Ref(const QByteArray& dict, const char* key) {
    const qsizetype at = KeyAt(dict, key);
    if (at < 0) return 0;
    static const QRegularExpression ref(QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+R"));
    const QRegularExpressionMatch m = ref.match(QString::fromLatin1(dict.mid(at, 40)));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
  }

  // The number after `key`; 0 when there is none.
  static qsizetype Number(const QByteArray& dict, const char* key) {
    qsizetype at = KeyAt(dict, key);
    return at < 0 ? 0 : Word(dict, &at).toLongLong();
  }

  // The text of what `key` holds when it is a dictionary or an array, inline
  // or referred to (nothing nested of its own kind); empty for anything else.
  QByteArray Value(const QByteArray& dict, const char* key) const {
    const qsizetype at = KeyAt(dict, key);
    if (at < 0) return {};
    if (const int n = Ref(dict, key)) return Body(n).trimmed();
    qsizetype i = at;
    while (i < dict.size() && Space(dict[i])) ++i;
    const char* close = dict.mid(i, 2) == "<<" ? ">>" : dict.mid(i, 1) == "[" ? "]" : nullptr;
    if (!close) return {};
    const qsizetype end = dict.indexOf(close, i + 1);
    return end < 0 ? QByteArray() : dict.mid(i, end + qsizetype(strlen(close)) - i);
  }

 private:
  // Where the value of `key` starts; -1 when the dictionary has no such key.
  static qsizetype KeyAt(const QByteArray& dict, const char* key) {
    const QByteArray k(key);
    for (qsizetype at = dict.indexOf(k); at >= 0; at = dict.indexOf(k, at + 1)) {
      const qsizetype end = at + k.size();
      if (end >= dict.size() || Space(dict[end]) || Delimiter(dict[end])) return end;
    }
    return -1;
  }

  const QByteArray& pdf_;
  QHash<int, qsizetype> at_;
  QByteArray trailer_;
  qsizetype lastXref_ = 0;
};

// The glyphs of one text object of a page and the font they are drawn in.
struct TextRun {
  QByteArray font;
  QList<uint> glyphs;
};

// The text objects of a content stream that show glyphs, in order; false
// when the stream holds what this reading does not follow.
bool ReadTextRuns(const QByteArray& content, QList<TextRun>* runs) {
  QByteArray font, name;
  QList<QByteArray> strings;  // the hex strings since the last operator
  bool literal = false;       // a literal string since the last operator
  TextRun run;
  bool inText = false;
  for (qsizetype i = 0, n = content.size(); i < n;) {
    const char c = content[i];
    if (Space(c) || c == '[' || c == ']') {
      ++i;
    } else if (c == '%') {
      while (i < n && content[i] != '\n' && content[i] != '\r') ++i;
    } else if (c == '<' && i + 1 < n && content[i + 1] == '<') {
      i += 2;
    } else if (c == '>' && i + 1 < n && content[i + 1] == '>') {
      i += 2;
    } else if (c == '<') {
      const qsizetype end = content.indexOf('>', i);
      if (end < 0) return false;
      strings << QByteArray::fromHex(content.mid(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '(') {
      int depth = 0;
      for (; i < n; ++i) {
        if (content[i] == '\\')
          ++i;
        else if (content[i] == '(')
          ++depth;
        else if (content[i] == ')' && --depth == 0)
          break;
      }
      ++i;
      literal = true;
    } else if (c == '/') {
      const qsizetype start = ++i;
      while (i < n && !Space(content[i]) && !Delimiter(content[i])) ++i;
      name = content.mid(start, i - start);
    } else {
      const qsizetype start = i;
      while (i < n && !Space(content[i]) && !Delimiter(content[i])) ++i;
      if (i == start) return false;  // a stray delimiter
      const QByteArray op = content.mid(start, i - start);
      if (QByteArrayView("+-.0123456789").contains(op[0])) continue;  // an operand
      if (op == "BT") {
        inText = true;
        run = TextRun{font, {}};
      } else if (op == "ET") {
        if (!run.glyphs.isEmpty()) runs->append(run);
        inText = false;
      } else if (op == "Tf") {
        if (inText && !run.glyphs.isEmpty() && name != run.font) return false;
        font = run.font = name;
      } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
        if (!inText || literal) return false;
        for (const QByteArray& s : strings) {
          if (s.size() % 2) return false;
          for (qsizetype k = 0; k < s.size(); k += 2)
            run.glyphs << (uint(uchar(s[k])) << 8 | uchar(s[k + 1]));
        }
      } else if (op == "ID" || op == "BI") {
        return false;  // inline images are not followed
      }
      strings.clear();
      literal = false;
    }
  }
  return true;
}

// The characters of a text item, one to a glyph in order; empty when its
// glyphs may not follow them so (marks, right-to-left text).
QList<uint> OneToOne(const QString& item) {
  QList<uint> out;
  for (const char32_t u : item.toUcs4()) {
    switch (QChar::direction(u)) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
        return {};
      default:
        break;
    }
    if (QChar::isMark(u)) return {};
    out << uint(u);
  }
  return out;
}

Units UnitsOf(uint code) {
  if (code < 0x10000) return {code};
  return {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
}

// The page objects of a page tree in order.
void CollectPages(const PdfObjects& objects, int node, int depth, QList<int>* pages) {
  const QByteArray dict = objects.Body(node);
  if (depth > 32 || dict.isEmpty()) return;
  if (!dict.contains("/Kids")) {
    pages->append(node);
    return;
  }
  static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
  const QString kids = QString::fromLatin1(objects.Value(dict, "/Kids"));
  for (auto m = ref.globalMatch(kids); m.hasNext();)
    CollectPages(objects, m.next().captured(1).toInt(), depth + 1, pages);
}

}  // namespace

bool WholePdf(const QByteArray& pdf) {
  if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF")) return false;
  const PdfObjects objects(pdf);
  return objects.Valid() && objects.AllFound();
}

QByteArray MendPdfTextMaps(const QByteArray& pdf, const DrawnTexts& drawn) {
  const PdfObjects objects(pdf);
  if (!objects.Valid()) return pdf;
  QList<int> pages;
  CollectPages(objects,
               PdfObjects::Ref(objects.Body(PdfObjects::Ref(objects.Trailer(), "/Root")), "/Pages"),
               0, &pages);

  // The fonts of the pages by resource name, each with its character map.
  static const QRegularExpression named(
      QStringLiteral("/([^\\s/<>\\[\\]()]+)\\s+(\\d+)\\s+\\d+\\s+R"));
  std::map<int, GlyphTexts> texts;  // drawn, by character map
  QList<int> maps;
  for (qsizetype p = 0; p < pages.size(); ++p) {
    const QByteArray page = objects.Body(pages[p]);
    const QByteArray resources = objects.Value(page, "/Resources");
    QHash<QByteArray, int> mapOf;
    const QString fonts = QString::fromLatin1(objects.Value(resources, "/Font"));
    for (auto m = named.globalMatch(fonts); m.hasNext();) {
      const QRegularExpressionMatch f = m.next();
      const int map = PdfObjects::Ref(objects.Body(f.captured(2).toInt()), "/ToUnicode");
      if (!map) continue;
      mapOf[f.captured(1).toLatin1()] = map;
      if (!maps.contains(map)) maps << map;
    }

    // Each text object stands for the text item drawn in its place.
    if (p >= drawn.size()) continue;
    QByteArray content;
    QList<TextRun> runs;
    if (const int c = PdfObjects::Ref(page, "/Contents");
        !c || !objects.Stream(c, &content) || !ReadTextRuns(content, &runs))
      continue;
    const QStringList& items = drawn[p];
    if (runs.size() != items.size()) continue;
    for (qsizetype k = 0; k < runs.size(); ++k) {
      const QList<uint> chars = OneToOne(items[k]);
      const int map = mapOf.value(runs[k].font);
      if (!map || chars.size() != runs[k].glyphs.size()) continue;
      GlyphTexts& t = texts[map];
      for (qsizetype g = 0; g < chars.size(); ++g)
        t.try_emplace(runs[k].glyphs[g], UnitsOf(chars[g]));
    }
  }

  QByteArray update;
  QList<std::pair<int, qsizetype>> offsets;
  for (int n : maps) {
    QByteArray data;
    if (!objects.Stream(n, &data)) continue;
    GlyphTexts old, entries;
    if (!ReadMap(data, &old)) old.clear();
    for (const auto& [glyph, units] : old) {
      Units& u = entries[glyph];
      for (uint one : units) u << Ideograph(one);
    }
    for (const auto& [glyph, units] : texts[n]) entries[glyph] = units;
    if (entries == old) continue;
    const QByteArray mended = WriteMap(data, entries);
    if (mended.isEmpty()) continue;
    offsets.push_back({n, pdf.size() + update.size()});
    update += QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(mended.size()) +
              " >>\nstream\n" + mended + "\nendstream\nendobj\n";
  }
  if (offsets.isEmpty()) return pdf;

  // The last trailer gives the size, the root and the information.
  const QByteArray& trailer = objects.Trailer();
  const qsizetype size = PdfObjects::Number(trailer, "/Size");
  const int root = PdfObjects::Ref(trailer, "/Root"), info = PdfObjects::Ref(trailer, "/Info");
  if (size <= 0 || !root) return pdf;

  QByteArray out = pdf;
  if (!out.endsWith('\n')) out += '\n';
  const qsizetype shift = out.size() - pdf.size();
  out += update;
  const qsizetype xref = out.size();
  out += "xref\n";
  for (const auto& [n, offset] : offsets)
    out += QByteArray::number(n) + " 1\n" +
           QByteArray::number(offset + shift).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(size) + " /Root " + QByteArray::number(root) +
         " 0 R";
  if (info) out += " /Info " + QByteArray::number(info) + " 0 R";
  out += " /Prev " + QByteArray::number(objects.LastXref()) + " >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace platform
