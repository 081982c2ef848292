/*
 * Converts between text and numbers or logicals, cuts and searches strings by positions counted
 * from 1, and checks text for characters XML cannot carry. Val is lenient and reads a numeric
 * prefix, while ToInt16 and ToBool go through wholeNumber, which wants the entire text to be a
 * number. Int16OfText and Int32OfText start from ValZero and clamp instead of failing. The XML
 * functions share IsBadXmlChar as their one rule.
 */
#include "platform/TextConv.h"

#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace conv {
namespace {

bool isSkipped(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Text with the skipped characters removed, as Val sees it.
QString squeezed(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!isSkipped(c)) out.append(c);
  return out;
}

// Stops at the first character that is no digit of the radix: "&O79" gives 7. Summing in a double
// means long input loses precision instead of overflowing.
double radixValue(const QString& s, qsizetype from, int radix) {
  double v = 0;
  for (qsizetype i = from; i < s.size(); ++i) {
    int d = -1;
    const QChar c = s[i];
    if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
    else if (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
      d = c.toUpper().unicode() - u'A' + 10;
    if (d < 0 || d >= radix) break;
    v = v * radix + d;
  }
  return v;
}

// Longest numeric prefix of s (no blanks inside); sets `end` past it.
double decimalPrefix(const QString& s, qsizetype& end) {
  qsizetype i = 0;
  QString num;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) num.append(s[i++]);
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c >= u'0' && c <= u'9') {
      num.append(c);
      digits = true;
    } else if (c == u'.' && !point) {
      num.append(c);
      point = true;
    } else {
      break;
    }
  }
  // A sign or point without a digit is no number; end = 0 tells the caller nothing was taken.
  if (!digits) {
    end = 0;
    return 0;
  }
  end = i;
  // D is accepted as an exponent letter and passed on as e: "3D2" gives 300.
  if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
    qsizetype j = i + 1;
    QString ex = QStringLiteral("e");
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ex.append(s[j++]);
    qsizetype k = j;
    while (k < s.size() && s[k] >= u'0' && s[k] <= u'9') ex.append(s[k++]);
    // An exponent letter without digits is left outside the number, so "1e" gives 1 with `end` at
    // 1.
    if (k > j) {
      num += ex;
      end = k;
    }
  }
  bool ok = false;
  const double v = num.toDouble(&ok);
  return ok ? v : 0;
}

// "Whole" means the entire text, not an integer: "12.5" is accepted and "12.5kg" is not. "&H1F"
// gives 31.
std::optional<double> wholeNumber(const QString& text) {
  const QString s = text.trimmed();
  if (s.isEmpty()) return std::nullopt;
  if (s.size() > 2 && s[0] == u'&') {
    const QChar k = s[1].toUpper();
    const int radix = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
    if (!radix) return std::nullopt;
    bool ok = false;
    const qlonglong v = s.mid(2).toLongLong(&ok, radix);
    if (!ok) return std::nullopt;
    return double(v);
  }
  qsizetype end = 0;
  const double v = decimalPrefix(s, end);
  // Text without digits fails here too, because `end` is then 0 and s is not empty.
  if (end != s.size()) return std::nullopt;
  return v;
}

}  // namespace

// Blanks are dropped even between digits, so "1 2 3" gives 123. Text with no numeric start gives
// 0.
double Val(const QString& text) {
  const QString s = squeezed(text);
  if (s.size() >= 2 && s[0] == u'&') {
    const QChar k = s[1].toUpper();
    if (k == u'H') return radixValue(s, 2, 16);
    if (k == u'O') return radixValue(s, 2, 8);
    return 0;
  }
  qsizetype end = 0;
  return decimalPrefix(s, end);
}

// The leading zero changes what counts as a prefix: ".5" gives 0.5, but "-5" becomes "0-5" and
// "&H10" becomes "0&H10", and both give 0.
double ValZero(const QString& text) { return Val(QStringLiteral("0") + text); }

std::optional<qint16> ToInt16(double value) {
  if (std::isnan(value)) return std::nullopt;
  // Rounded before the range check: 2.5 gives 2 and 3.5 gives 4, while 32767.5 becomes 32768 and
  // is refused. Checking before the cast matters, as casting a double out of range is undefined.
  const double r = std::nearbyint(value);  // default mode: half to even
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return qint16(r);
}

std::optional<qint16> ToInt16(const QString& text) {
  const auto v = wholeNumber(text);
  if (!v) return std::nullopt;
  return ToInt16(*v);
}

// Too large a number gives the limit: "40000" becomes 32767.
qint16 Int16OfText(const QString& text) {
  const double v = ValZero(text);
  if (const auto r = ToInt16(v)) return *r;
  return v < 0 ? std::numeric_limits<qint16>::min()
               : std::numeric_limits<qint16>::max();
}

qint32 Int32OfText(const QString& text) {
  const double r = std::nearbyint(ValZero(text));
  if (r < double(std::numeric_limits<qint32>::min()))
    return std::numeric_limits<qint32>::min();
  if (r > double(std::numeric_limits<qint32>::max()))
    return std::numeric_limits<qint32>::max();
  return qint32(r);
}

std::optional<bool> ToBool(const QString& text) {
  const QString s = text.trimmed();
  if (s.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (s.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  // Any number but zero is true, so "-1" gives true and "&H0" false.
  if (const auto v = wholeNumber(s)) return *v != 0;
  return std::nullopt;
}

QString LTrim(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  return text.mid(i);
}

QString RTrim(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == u' ') --n;
  return text.left(n);
}

QString Trim(const QString& text) { return LTrim(RTrim(text)); }

QStringList Split(const QString& text, const QString& sep) {
  // QString::split would give a list of one empty string here. In other text empty parts are kept:
  // "a,,b" gives three items.
  if (text.isEmpty()) return {};
  return text.split(sep, Qt::KeepEmptyParts);
}

QString Join(const QStringList& items, const QString& sep) {
  return items.join(sep);
}

QString Left(const QString& text, qsizetype n) {
  // The test is needed because QString::left returns the entire string for a negative count.
  return n <= 0 ? QString() : text.left(n);
}

QString Right(const QString& text, qsizetype n) {
  return n <= 0 ? QString() : text.right(n);
}

// From position 2, length 3 of "abcdef" is "bcd"; a negative length takes the rest.
QString Mid(const QString& text, qsizetype start, qsizetype length) {
  if (start < 1) start = 1;
  if (start > text.size()) return QString();
  return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

qsizetype InStr(qsizetype start, const QString& text, const QString& needle) {
  if (start < 1) start = 1;
  // One past the end is still allowed, so an empty needle can be found there.
  if (start > text.size() + 1) return 0;
  if (needle.isEmpty()) return start;
  // Back to counting from 0 for the search, then from 1 for the result: "an" in "banana" from 3
  // gives 4, and 0 means not found.
  const qsizetype i = text.indexOf(needle, start - 1);
  return i < 0 ? 0 : i + 1;
}

QString NumberText(double value) {
  // Whole values below 1e15 fit qlonglong and print without an exponent. Others get 15 significant
  // digits, so 0.1 + 0.2 prints as 0.3.
  if (std::isfinite(value) && value == std::floor(value) &&
      std::fabs(value) < 1e15)
    return QString::number(qlonglong(value));
  return QString::number(value, 'g', 15);
}

// `i` must be a valid index. A surrogate is judged by its neighbour, so both halves of a pair pass
// and a lone half fails.
bool IsBadXmlChar(QStringView text, qsizetype i) {
  const char16_t c = text[i].unicode();
  if (c < 0x20) return c != '\t' && c != '\n' && c != '\r';
  if (c == 0xFFFE || c == 0xFFFF) return true;
  if (c >= 0xD800 && c <= 0xDBFF) return !(i + 1 < text.size() && text[i + 1].isLowSurrogate());
  if (c >= 0xDC00 && c <= 0xDFFF) return !(i > 0 && text[i - 1].isHighSurrogate());
  return false;
}

bool XmlCanHold(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (IsBadXmlChar(text, i)) return false;
  return true;
}

QString WithoutBadXmlChars(QStringView text) {
  QString kept;
  kept.reserve(text.size());
  // Tested against the original text, not `kept`, so a removal cannot alter the verdict on a
  // neighbour.
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!IsBadXmlChar(text, i)) kept.append(text[i]);
  return kept;
}

bool XmlBytesClean(const QByteArray& utf8) {
  // Stateless, so a sequence cut off at the end of the bytes counts as an error instead of waiting
  // for more.
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = dec(utf8);
  if (dec.hasError() || !XmlCanHold(text)) return false;
  // Character references: "&#" digits ";" or "&#x" hex digits ";".
  for (qsizetype at = text.indexOf(u"&#"); at >= 0; at = text.indexOf(u"&#", at + 2)) {
    qsizetype i = at + 2;
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex) ++i;
    char32_t code = 0;
    bool digits = false;
    for (; i < text.size() && text[i] != u';'; ++i) {
      const char16_t c = text[i].unicode();
      const int v = c >= u'0' && c <= u'9'          ? c - u'0'
                    : hex && c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                    : -1;
      if (v < 0) break;
      digits = true;
      code = code * (hex ? 16 : 10) + char32_t(v);
      // Checked after every digit, which also keeps `code` from overflowing: 0x10FFFF * 16 + 15
      // still fits 32 bits.
      if (code > 0x10FFFF) return false;
    }
    // Not a finished reference, as in "&#12" with no semicolon: the search goes on behind it.
    if (!digits || i >= text.size() || text[i] != u';') continue;
    // A reference names one full character, so a pair spelled as two references is refused as
    // well.
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    if (code > 0xFFFF) continue;
    // The same rule as for plain characters: "&#9;" passes and "&#0;" does not.
    const char16_t c = char16_t(code);
    if (IsBadXmlChar(QStringView(&c, 1), 0)) return false;
  }
  return true;
}

QString FewNames(const QStringList& names, const QString& unit) {
  constexpr qsizetype kShown = 5;
  if (names.size() <= kShown) return names.join(u'、');
  // The number is the total, not the remainder: seven names show five, then 等7 and the unit.
  return names.mid(0, kShown).join(u'、') + u'等' + QString::number(names.size()) + unit;
}

}  // namespace conv
