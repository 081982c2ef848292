#include "model/Pinyin.h"

#include <QStringEncoder>

namespace zu {
namespace {

struct Range {
  quint16 first;
  char letter;
};

// First GBK code of each initial, in pinyin order; the last range ends at F351.
constexpr Range kRanges[] = {
    {0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'},
    {0xB7A2, 'f'}, {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'},
    {0xC0AC, 'l'}, {0xC2E8, 'm'}, {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'},
    {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'}, {0xCBFA, 't'}, {0xCDDA, 'w'},
    {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'},
};
constexpr quint16 kLastCode = 0xF351;

// Two-byte GBK code of the character, high byte first; 0 when it has none.
quint16 gbkCode(QChar c) {
  if (c.unicode() < 0x80) return 0;
  static QStringEncoder enc("GBK");  // stateless for GBK, so one serves all
  const QByteArray b = enc.encode(QString(c));
  if (b.size() != 2) return 0;
  return quint16((quint8(b[0]) << 8) | quint8(b[1]));
}

}  // namespace

QString PinyinInitial(const QString& ch) {
  if (ch.size() != 1) return ch;
  const quint16 code = gbkCode(ch[0]);
  if (code < kRanges[0].first || code > kLastCode) return ch;
  char letter = kRanges[0].letter;
  for (const Range& r : kRanges)
    if (code >= r.first) letter = r.letter;
  return QString(QChar::fromLatin1(letter));
}

QString PinyinInitials(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) out += PinyinInitial(QString(c));
  return out;
}

}  // namespace zu
