#include "model/Pinyin.h"

#include <QStringEncoder>
#include <QVarLengthArray>
#include <atomic>

namespace zu {
namespace {

struct Range {
  quint16 first;
  char letter;
};

// First GBK code of each initial, in pinyin order; the last range ends at F351.
constexpr Range kRanges[] = {
    {0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'}, {0xB7A2, 'f'},
    {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'}, {0xC0AC, 'l'}, {0xC2E8, 'm'},
    {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'}, {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'},
    {0xCBFA, 't'}, {0xCDDA, 'w'}, {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'},
};
constexpr quint16 kLastCode = 0xF351;

// Two-byte GBK code of the character, high byte first; 0 when it has none.
quint16 gbkCode(QChar c) {
  if (c.unicode() < 0x80) return 0;
  static QStringEncoder enc("GBK");  // stateless for GBK, so one serves all
  QVarLengthArray<char, 16> b(enc.requiredSpace(1));
  const char* end = enc.appendToBuffer(b.data(), QStringView(&c, 1));
  if (end - b.data() != 2) return 0;
  return quint16((quint8(b[0]) << 8) | quint8(b[1]));
}

// The lower-case initial of the character, or 0 when it has none.
char initialByCode(QChar c) {
  const quint16 code = gbkCode(c);
  if (code < kRanges[0].first || code > kLastCode) return 0;
  char letter = kRanges[0].letter;
  for (const Range& r : kRanges)
    if (code >= r.first) letter = r.letter;
  return letter;
}

// The initials of the common ideographs, each found once: 0 not yet, 1 none.
constexpr char16_t kFirstIdeograph = 0x4E00, kLastIdeograph = 0x9FFF;
std::atomic<char> g_known[kLastIdeograph - kFirstIdeograph + 1];

char initialOf(QChar c) {
  const char16_t u = c.unicode();
  if (u < kFirstIdeograph || u > kLastIdeograph) return initialByCode(c);
  std::atomic<char>& known = g_known[u - kFirstIdeograph];
  const char k = known.load(std::memory_order_relaxed);
  if (k != 0) return k == 1 ? 0 : k;
  const char letter = initialByCode(c);
  known.store(letter ? letter : 1, std::memory_order_relaxed);
  return letter;
}

}  // namespace

QString PinyinInitial(const QString& ch) {
  if (ch.size() != 1) return ch;
  const char letter = initialOf(ch[0]);
  return letter ? QString(QChar::fromLatin1(letter)) : ch;
}

QString PinyinInitials(const QString& text) {
  QString out(text.size(), Qt::Uninitialized);
  QChar* o = out.data();
  for (QChar c : text) {
    const char letter = initialOf(c);
    *o++ = letter ? QChar::fromLatin1(letter) : c;
  }
  return out;
}

}  // namespace zu
