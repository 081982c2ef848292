/*
 * Turns the text of pugixml nodes into Qt strings, 16 and 32 bit numbers, flags and number lists,
 * and writes strings back as nodes. Numbers are first tried with a plain digit scan; what that
 * cannot take goes to the slower conversions in conv. An empty optional means there was no usable
 * value, and the Set and Read functions then leave the field alone, so callers must put defaults
 * in place beforehand.
 */
#include "files/XmlCommon.h"

#include <cmath>
#include <cstring>

#include "platform/TextConv.h"

namespace zu::xmlfile {
namespace {

// Plain decimal integers ("-12", "0") are by far the most common texts; read
// them without building a QString. Anything else takes the general path.
template <class Char>
bool plainInteger(std::basic_string_view<Char> s, long& out) {
  size_t i = 0;
  const bool neg = !s.empty() && s[0] == '-';
  if (neg) ++i;
  // Turns down an empty text and a lone "-".
  if (i == s.size() || s[i] < '0' || s[i] > '9') return false;
  long v = 0;
  for (int digits = 0; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    // Nine digits stay below 1,000,000,000, which fits even where long has 32 bits. Longer texts,
    // leading zeros included, take the general path.
    if (++digits > 9) return false;
    v = v * 10 + (s[i] - '0');
  }
  if (i != s.size()) return false;
  out = neg ? -v : v;
  return true;
}

// Out of range gives no value instead of wrapping: 40000 is refused, not turned into -25536.
std::optional<qint16> int16In(long v) {
  if (v < -32768 || v > 32767) return std::nullopt;
  return qint16(v);
}

}  // namespace

// No value means the child is missing; a child that is there but empty gives an empty string.
std::optional<QString> ChildText(pugi::xml_node n, const char* name) {
  const pugi::xml_node c = n.child(name);
  if (!c) return std::nullopt;
  return NodeText(c);
}

QString NodeText(pugi::xml_node n) {
  const char* s = n.child_value();
  return *s ? QString::fromUtf8(s) : QString();
}

std::optional<qint16> Int16Of(const char* s) { return Int16OfPiece(s); }

std::optional<qint16> Int16Of(QStringView s) {
  long v = 0;
  // Once the scan has read a number its answer is final: "40000" ends here without a value and is
  // not offered to conv.
  if (plainInteger(std::u16string_view(s.utf16(), size_t(s.size())), v)) return int16In(v);
  if (s.isEmpty()) return std::nullopt;
  return conv::ToInt16(s.toString());
}

std::optional<qint16> Int16OfPiece(std::string_view s) {
  long v = 0;
  if (plainInteger(s, v)) return int16In(v);
  if (s.empty()) return std::nullopt;
  return conv::ToInt16(QString::fromUtf8(s.data(), qsizetype(s.size())));
}

std::optional<qint32> Int32Of(const char* s) {
  long v = 0;
  if (plainInteger(std::string_view(s), v)) return qint32(v);
  if (!*s) return std::nullopt;
  const QString text = QString::fromUtf8(s);
  // The 16 bit reading goes first, so whatever conv accepts means the same in both widths. Only
  // the rest is read as a double and rounded.
  if (const auto small = conv::ToInt16(text)) return *small;
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  if (!ok || std::isnan(d)) return std::nullopt;
  const double r = std::nearbyint(d);
  // Checked before the cast, because converting a double outside the range of qint32 is undefined.
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return qint32(r);
}

std::optional<bool> FlagOf(const char* s) {
  if (s[0] == '0' && !s[1]) return false;
  if (s[0] == '-' && s[1] == '1' && !s[2]) return true;
  if (!*s) return std::nullopt;
  return conv::ToBool(QString::fromUtf8(s));
}

ChildIndex::ChildIndex(pugi::xml_node e) : e_(e), next_(e.first_child()) {}

// Callers that ask in document order get each child from the cursor without a search. With
// children a, b, c, asking for a and then c meets b, and c is then found by name.
pugi::xml_node ChildIndex::operator()(const char* name) {
  if (inOrder_) {
    // Only elements have names: texts between them are passed over.
    const char* n = "";
    while (next_ && !*(n = next_.name())) next_ = next_.next_sibling();
    if (next_ && SameName(n, name)) {
      const pugi::xml_node found = next_;
      next_ = next_.next_sibling();
      return found;
    }
    // A single mismatch, also one caused by a missing child, ends the cursor's use for good; later
    // calls search from the first child.
    inOrder_ = false;
  }
  return e_.child(name);
}

// An empty element clears the field, unlike in the number and flag setters below, where empty text
// leaves the old value.
void SetText(pugi::xml_node c, QString& field) {
  if (c) field = NodeText(c);
}

void SetInt16(pugi::xml_node c, qint16& field) {
  if (!c) return;
  if (const auto v = Int16Of(c.child_value())) field = *v;
}

void SetInt32(pugi::xml_node c, qint32& field) {
  if (!c) return;
  if (const auto v = Int32Of(c.child_value())) field = *v;
}

void SetFlag(pugi::xml_node c, qint16& field) {
  if (!c) return;
  if (const auto v = FlagOf(c.child_value())) field = conv::Flag(*v);
}

void ReadText(pugi::xml_node n, const char* name, QString& field) { SetText(n.child(name), field); }
void ReadInt16(pugi::xml_node n, const char* name, qint16& field) {
  SetInt16(n.child(name), field);
}
void ReadInt32(pugi::xml_node n, const char* name, qint32& field) {
  SetInt32(n.child(name), field);
}
void ReadFlag(pugi::xml_node n, const char* name, qint16& field) { SetFlag(n.child(name), field); }

qsizetype CountChildren(pugi::xml_node n, const char* name) {
  qsizetype count = 0;
  for (pugi::xml_node c = n.child(name); c; c = c.next_sibling(name)) ++count;
  return count;
}

// The result has one entry per cell however short the text is, and reading stops at the first
// piece without a value. With 4 cells "-1,12" gives -1, 12, 0, 0, while "-1,,3" gives -1, 0, 0, 0.
QList<qint16> OccupancyOf(const char* text, qsizetype cells) {
  QList<qint16> list(qMax<qsizetype>(0, cells), 0);
  qint16* out = list.data();
  const char* s = text;
  for (qsizetype i = 0; i < list.size(); ++i) {
    // Short plain numbers ("-1", "12") are nearly all of them.
    const char* digits = s + (*s == '-');
    const char* end = digits;
    int small = 0;
    while (end - digits < 5 && *end >= '0' && *end <= '9') small = small * 10 + (*end++ - '0');
    // At most four digits, so the value fits qint16 unchecked. Five digits or other characters go
    // to Int16OfPiece, which tests the range.
    if (end != digits && end - digits < 5 && (*end == ',' || !*end)) {
      out[i] = qint16(*s == '-' ? -small : small);
      if (!*end) break;
      s = end + 1;
      continue;
    }
    while (*end && *end != ',') ++end;
    const std::optional<qint16> v = Int16OfPiece(std::string_view(s, size_t(end - s)));
    if (!v) break;
    out[i] = *v;
    if (!*end) break;
    s = end + 1;
  }
  return list;
}

// Stricter than OccupancyOf: one unreadable piece voids the whole list. Empty pieces count as 0,
// so "3||12" with 4 slots gives 3, 0, 12, 0; pieces beyond slotCount are not looked at.
std::optional<QList<qint16>> RequirementCodes(const char* text, qsizetype slotCount) {
  QList<qint16> codes(slotCount, 0);
  qint16* out = codes.data();
  std::string piece, number;
  const char* s = text;
  for (qsizetype i = 0; i < slotCount && *s; ++i) {
    const char* end = s;
    while (*end && *end != '|') ++end;
    const size_t n = size_t(end - s);
    // Mostly empty pieces and short codes.
    size_t digits = 0;
    int v = 0;
    while (digits < n && digits < 5 && s[digits] >= '0' && s[digits] <= '9')
      v = v * 10 + (s[digits++] - '0');
    if (digits == n && n < 5) {
      out[i] = qint16(v);
      if (!*end) break;
      s = end + 1;
      continue;
    }
    piece.assign(s, n);
    // Blanks at the ends go; the piece is read as "0" & piece.
    const size_t a = piece.find_first_not_of(' ');
    if (a != std::string::npos) {
      // " 7 " becomes "07" and reads as 7. A piece of blanks alone never gets here and keeps its
      // 0.
      number.assign(1, '0');
      number.append(piece, a, piece.find_last_not_of(' ') - a + 1);
      const auto code = Int16Of(number.c_str());
      if (!code) return std::nullopt;
      out[i] = *code;
    }
    if (!*end) break;
    s = end + 1;
  }
  return codes;
}

// Characters that XML does not allow are taken out before the conversion to UTF-8.
std::string XmlSafeUtf8(const QString& text) {
  const QByteArray u = conv::WithoutBadXmlChars(text).toUtf8();
  return std::string(u.constData(), size_t(u.size()));
}

pugi::xml_node AddText(pugi::xml_node parent, const char* name, const QString& text) {
  pugi::xml_node e = parent.append_child(name);
  const std::string u = XmlSafeUtf8(text);
  // Empty text adds no text node, and NodeText reads such an element back as an empty string.
  if (!u.empty()) e.append_child(pugi::node_pcdata).set_value(u.c_str());
  return e;
}

}  // namespace zu::xmlfile
