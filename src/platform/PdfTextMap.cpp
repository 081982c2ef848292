#include "platform/PdfTextMap.h"

#include <QChar>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>
#include <map>

namespace platform {

namespace {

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
bool ReadMap(const QByteArray& cmap, std::map<uint, QList<uint>>* out) {
  static const QRegularExpression section(QStringLiteral("beginbf(char|range)(.*?)endbf\\1"),
                                          QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
  const QString text = QString::fromLatin1(cmap);
  const auto units = [](const QString& h) {
    QList<uint> u;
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
        QList<uint> base = units(tokens[i + 2]);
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

// The character map with the radicals' entries mended; empty when nothing
// is to be mended.
QByteArray MendMap(const QByteArray& cmap) {
  std::map<uint, QList<uint>> entries;
  if (!ReadMap(cmap, &entries)) return {};
  bool changed = false;
  for (auto& [glyph, text] : entries)
    for (uint& u : text) {
      const uint to = Ideograph(u);
      changed = changed || to != u;
      u = to;
    }
  if (!changed) return {};
  const qsizetype first = cmap.indexOf("beginbf");
  const qsizetype last = std::max(cmap.lastIndexOf("endbfrange"), cmap.lastIndexOf("endbfchar"));
  const qsizetype head = cmap.lastIndexOf('\n', first) + 1;
  const qsizetype tail = cmap.indexOf('\n', last);
  if (first < 0 || last < 0 || tail < 0) return {};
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
  out += cmap.mid(tail + 1);
  return out;
}

// The dictionary and stream of object `number`, last version; false when
// it cannot be found.
bool StreamObject(const QByteArray& pdf, int number, QByteArray* dict, QByteArray* data) {
  const QByteArray head = '\n' + QByteArray::number(number) + " 0 obj";
  const qsizetype at = pdf.lastIndexOf(head);
  if (at < 0) return false;
  const qsizetype open = pdf.indexOf("<<", at);
  const qsizetype stream = pdf.indexOf("stream", at);
  if (open < 0 || stream < 0 || open > stream) return false;
  *dict = pdf.mid(open, stream - open);
  static const QRegularExpression length(QStringLiteral("/Length (\\d+)(?! \\d+ R)"));
  const QRegularExpressionMatch m = length.match(QString::fromLatin1(*dict));
  if (!m.hasMatch()) return false;
  qsizetype start = stream + 6;
  if (pdf.mid(start, 2) == "\r\n")
    start += 2;
  else if (start < pdf.size() && pdf[start] == '\n')
    start += 1;
  const qsizetype n = m.captured(1).toLongLong();
  if (n < 0 || start + n > pdf.size()) return false;
  *data = pdf.mid(start, n);
  if (dict->contains("/FlateDecode")) {
    QByteArray sized(4, 0);
    qToBigEndian(quint32(std::min<qsizetype>(n * 8 + 1024, 1 << 24)), sized.data());
    *data = qUncompress(sized + *data);
    if (data->isEmpty()) return false;
  } else if (dict->contains("/Filter")) {
    return false;
  }
  return true;
}

}  // namespace

QByteArray MendPdfTextMaps(const QByteArray& pdf) {
  static const QRegularExpression refs(QStringLiteral("/ToUnicode (\\d+) 0 R"));
  QList<int> numbers;
  for (auto m = refs.globalMatch(QString::fromLatin1(pdf)); m.hasNext();) {
    const int n = m.next().captured(1).toInt();
    if (!numbers.contains(n)) numbers << n;
  }
  QByteArray update;
  QList<std::pair<int, qsizetype>> offsets;
  for (int n : numbers) {
    QByteArray dict, data;
    if (!StreamObject(pdf, n, &dict, &data)) continue;
    const QByteArray mended = MendMap(data);
    if (mended.isEmpty()) continue;
    offsets.push_back({n, pdf.size() + update.size()});
    update += QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(mended.size()) +
              " >>\nstream\n" + mended + "\nendstream\nendobj\n";
  }
  if (offsets.isEmpty()) return pdf;

  // The last trailer gives the size, the root and the information.
  const qsizetype trailer = pdf.lastIndexOf("trailer");
  const qsizetype startxref = pdf.lastIndexOf("startxref");
  if (trailer < 0 || startxref < trailer) return pdf;
  const QString t = QString::fromLatin1(pdf.mid(trailer, startxref - trailer));
  static const QRegularExpression size(QStringLiteral("/Size (\\d+)"));
  static const QRegularExpression root(QStringLiteral("/Root (\\d+ \\d+ R)"));
  static const QRegularExpression info(QStringLiteral("/Info (\\d+ \\d+ R)"));
  const QRegularExpressionMatch s = size.match(t), r = root.match(t), i = info.match(t);
  const QByteArray prev = pdf.mid(startxref + 9).trimmed().split('\n').value(0).trimmed();
  if (!s.hasMatch() || !r.hasMatch() || prev.isEmpty()) return pdf;

  QByteArray out = pdf;
  if (!out.endsWith('\n')) out += '\n';
  const qsizetype shift = out.size() - pdf.size();
  out += update;
  const qsizetype xref = out.size();
  out += "xref\n";
  for (const auto& [n, offset] : offsets)
    out += QByteArray::number(n) + " 1\n" +
           QByteArray::number(offset + shift).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + s.captured(1).toLatin1() + " /Root " + r.captured(1).toLatin1();
  if (i.hasMatch()) out += " /Info " + i.captured(1).toLatin1();
  out += " /Prev " + prev + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace platform
