/*
 * Turns a stream of XML bytes into a sequence of tokens, holding only a sliding window of the
 * input. Next looks at the first byte of the window and hands over to the text, CDATA or tag
 * reader; these look ahead through At, which calls Fill when the window runs short, and Fill draws
 * on ReadSource, which converts when Encoding has chosen a decoder. Positions are kept as offsets
 * from pos_, because Fill may move or reallocate the window and leave earlier pointers and views
 * stale. A stack of open elements checks end tags, gives depths and decides which white space
 * counts. Once an ending token is given, Next only repeats it.
 */
#include "platform/XmlPull.h"

#include <QString>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// Besides being the read size, this is the size of a stack array in ReadSource, so raising it
// raises stack use too.
constexpr qint64 kChunk = 1 << 16;
// What one element's attributes may leave held for the next.
constexpr qsizetype kKeepAttrs = 1 << 14;
// What an attribute costs besides its bytes: its entry, and the lookups
// that go through the entries.
constexpr qint64 kAttributeCost = qint64(3 * sizeof(qsizetype));
// What an element costs besides its bytes: the work of its start and end,
// which a short tag does not pay for in bytes.
constexpr qint64 kElementCost = qint64(sizeof(qsizetype));

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Bytes from 0x80 up are accepted as they are, so names in UTF-8 pass without being decoded or
// checked.
bool StartSymbol(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':';
}
bool Symbol(char c) { return StartSymbol(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The document reader's UTF-8 writer, out-of-range code points included.
void PutCode(QByteArray* out, quint32 ch) {
  if (ch < 0x80) {
    out->append(char(ch));
  } else if (ch < 0x800) {
    out->append(char(0xC0 | (ch >> 6)));
    out->append(char(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    // For example, 0x4E2D gives E4 B8 AD: the top 4 bits, then two groups of 6.
    out->append(char(0xE0 | (ch >> 12)));
    out->append(char(0x80 | ((ch >> 6) & 0x3F)));
    out->append(char(0x80 | (ch & 0x3F)));
  } else {
    out->append(char(0xF0 | (ch >> 18)));
    out->append(char(0x80 | ((ch >> 12) & 0x3F)));
    out->append(char(0x80 | ((ch >> 6) & 0x3F)));
    out->append(char(0x80 | (ch & 0x3F)));
  }
}

}  // namespace

// The result is a view into the same bytes as `name` and lives no longer than they do. The last
// colon counts: "a:b:c" gives "c".
QByteArrayView LocalName(QByteArrayView name) {
  const qsizetype colon = name.lastIndexOf(':');
  return colon < 0 ? name : name.sliced(colon + 1);
}

// Built from pointer and size to force a block of its own; a plain QByteArray copy would share the
// old block with all its spare room.
XmlAttrs::XmlAttrs(const XmlAttrs& o)
    : bytes_(o.bytes_.constData(), o.bytes_.size()), entries_(o.entries_) {}

XmlAttrs& XmlAttrs::operator=(const XmlAttrs& o) {
  if (this != &o) *this = XmlAttrs(o);
  return *this;
}

// A scan in file order, so the first of two equal names wins. The pointer leads into bytes_ and is
// good only until the attributes are cleared or added to; the NUL put there by EndValue ends the
// string.
const char* XmlAttrs::Find(const char* local) const {
  const QByteArrayView want(local);
  for (const Entry& e : entries_)
    if (QByteArrayView(bytes_.constData() + e.name, e.nameSize) == want)
      return bytes_.constData() + e.value;
  return nullptr;
}

// Capacity is measured, not size, since the memory held is what matters even when little of it is
// in use.
bool XmlAttrs::Large() const {
  return bytes_.capacity() > kKeepAttrs || entries_.capacity() > size_t(kKeepAttrs) / sizeof(Entry);
}

void XmlAttrs::Release() {
  // What one element of many attributes took is not kept for the next.
  if (Large()) *this = XmlAttrs();
  // resize(0) keeps the block for the next element, where clear() would free it.
  bytes_.resize(0);
  entries_.clear();
}

// Entries are offsets, as bytes_ may move while it grows. With 10 bytes held, "r:id" gives name
// 12, nameSize 2 and value 15, just past the NUL. The value's bytes must therefore be added next,
// before another name.
void XmlAttrs::AddName(QByteArrayView name) {
  const qsizetype at = bytes_.size();
  bytes_.append(name);
  bytes_.append('\0');
  const qsizetype local = name.size() - LocalName(name).size();
  entries_.push_back({at + local, name.size() - local, bytes_.size()});
}

void XmlAttrs::AddValue(const char* bytes, qsizetype n) {
  // Grown in place: an append would copy all of a long value each time the
  // buffer doubles.
  const qsizetype at = bytes_.size();
  bytes_.resize(at + n);
  std::memcpy(bytes_.data() + at, bytes, size_t(n));
}

XmlPull::XmlPull(Source source, qsizetype maxText, qsizetype maxTag, int maxDepth)
    : source_(std::move(source)),
      maxText_(maxText),
      maxTag_(maxTag),
      tagRoom_(maxTag),
      maxDepth_(maxDepth) {}

// Small sets are copied so that attrs_ keeps its block for the next tag; only a large one, which
// would be let go of anyway, is moved out.
XmlAttrs XmlPull::TakeAttributes() {
  if (!attrs_.Large()) return attrs_;
  return std::exchange(attrs_, XmlAttrs());
}

// Copied, because `name` usually points into the window, which the next Fill may move. For "x:row"
// local_ becomes 2.
void XmlPull::SetName(QByteArrayView name) {
  name_.assign(name.data(), size_t(name.size()));
  local_ = name.size();
  while (local_ > 0 && name[local_ - 1] != ':') --local_;
}

// The depth is taken before the pop, so an End reports the same depth as its Start; SkipTo and
// Value rely on that. At least one element must be open.
void XmlPull::Close() {
  depth_ = int(open_.size());
  openNames_.resize(open_.back());
  open_.pop_back();
  hasChild_.pop_back();
}

qint64 XmlPull::ReadSource(char* to, qint64 max) {
  if (!decoder_) return source_(to, max);
  // A loop, since a piece may decode to nothing, for instance when it holds only part of a
  // character, and returning 0 then would look like the end of the input. Converted text can be
  // longer than `max`; the remainder waits in converted_.
  while (convertedPos_ >= converted_.size()) {
    char raw[kChunk];
    const qint64 got = source_(raw, kChunk);
    if (got <= 0) return got;
    converted_ = QString(decoder_->decode(QByteArrayView(raw, got))).toUtf8();
    convertedPos_ = 0;
  }
  const qint64 n = std::min<qint64>(max, converted_.size() - convertedPos_);
  std::memcpy(to, converted_.constData() + convertedPos_, size_t(n));
  convertedPos_ += n;
  return n;
}

// The encoding from the first bytes, as the document reader guesses it.
void XmlPull::Encoding() {
  QByteArray head;
  // The source may give fewer bytes than asked for, so the head is gathered until it is full or
  // the input ends.
  while (head.size() < 512) {
    char raw[512];
    const qint64 got = source_(raw, 512 - head.size());
    if (got < 0) failed_ = true;
    if (got <= 0) break;
    head.append(raw, qsizetype(got));
  }
  const auto b = [&](int i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 1; };
  std::optional<QStringConverter::Encoding> enc;
  if (head.size() >= 4) {
    // The four-byte patterns are tried before the two-byte ones: FF FE 00 00 also begins with the
    // UTF-16 mark FF FE, and 3C 00 00 00 with 3C 00.
    const unsigned d0 = b(0), d1 = b(1), d2 = b(2), d3 = b(3);
    if ((d0 == 0 && d1 == 0 && d2 == 0xFE && d3 == 0xFF) ||
        (d0 == 0 && d1 == 0 && d2 == 0 && d3 == 0x3C))
      enc = QStringConverter::Utf32BE;
    else if ((d0 == 0xFF && d1 == 0xFE && d2 == 0 && d3 == 0) ||
             (d0 == 0x3C && d1 == 0 && d2 == 0 && d3 == 0))
      enc = QStringConverter::Utf32LE;
    else if ((d0 == 0xFE && d1 == 0xFF) || (d0 == 0 && d1 == 0x3C))
      enc = QStringConverter::Utf16BE;
    else if ((d0 == 0xFF && d1 == 0xFE) || (d0 == 0x3C && d1 == 0))
      enc = QStringConverter::Utf16LE;
    else if (d0 == 0xEF && d1 == 0xBB && d2 == 0xBF)
      head.remove(0, 3);
    else if (head.startsWith("<?xm")) {
      // encoding="latin1" or "ISO-8859-1" in the declaration
      const qsizetype end = head.indexOf("?>");
      const QByteArray decl = head.left(end < 0 ? head.size() : end);
      const qsizetype at = decl.indexOf("encoding");
      if (at >= 0) {
        qsizetype i = at + 8;
        while (i < decl.size() && IsSpace(decl[i])) ++i;
        if (i < decl.size() && decl[i] == '=') {
          ++i;
          while (i < decl.size() && IsSpace(decl[i])) ++i;
          if (i < decl.size() && (decl[i] == '"' || decl[i] == '\'')) {
            const qsizetype close = decl.indexOf(decl[i], i + 1);
            if (close > i) {
              const QByteArray v = decl.mid(i + 1, close - i - 1);
              if (v.compare("iso-8859-1", Qt::CaseInsensitive) == 0 ||
                  v.compare("latin1", Qt::CaseInsensitive) == 0)
                enc = QStringConverter::Latin1;
            }
          }
        }
      }
    }
  }
  if (enc) {
    decoder_ = std::make_unique<QStringDecoder>(*enc);
    // The head goes through the same decoder that ReadSource uses later, so a character split at
    // the end of the head is completed by the next piece.
    buf_ = QString(decoder_->decode(head)).toUtf8();
  } else {
    buf_ = head;
  }
  if (failed_) eof_ = true;
}

// Makes at least `need` bytes available from pos_, or gives false when the input ends first; the
// bytes that did arrive stay readable.
bool XmlPull::Fill(qsizetype need) {
  if (!started_) {
    started_ = true;
    Encoding();
  }
  while (buf_.size() - pos_ < need && !eof_) {
    // Moving waits until a whole chunk has been consumed, so small steps forward do not each cost
    // a move of the remainder.
    if (pos_ >= kChunk) {
      // Moved to the front of the same block: dropping the front would
      // leave the block short at its end, and its growth take a new one.
      const qsizetype rest = buf_.size() - pos_;
      std::memmove(buf_.data(), buf_.constData() + pos_, size_t(rest));
      buf_.resize(rest);
      pos_ = 0;
    }
    const qsizetype old = buf_.size();
    buf_.resize(old + kChunk);
    const qint64 got = ReadSource(buf_.data() + old, kChunk);
    buf_.resize(old + (got > 0 ? qsizetype(got) : 0));
    if (got <= 0) {
      eof_ = true;
      failed_ = got < 0;
    }
  }
  return buf_.size() - pos_ >= need;
}

// Reached when byte i is beyond the window or beyond the tag's room. Both the end of the input and
// a tag too long give 0, so callers test tooLarge_ to tell them apart; nothing resets that flag.
char XmlPull::AtFar(qsizetype i) {
  if (i > tagRoom_) {
    tooLarge_ = true;
    return 0;
  }
  return Fill(i + 1) ? buf_[pos_ + i] : char(0);
}

void XmlPull::Append(QByteArrayView bytes) {
  // What does not fit is dropped while the reading goes on: with maxText_ 10 and 8 bytes held, 5
  // more bring in only their first 2.
  const qsizetype room = maxText_ - text_.size();
  if (room > 0) text_.append(bytes.first(std::min(room, bytes.size())));
}

// An escape at byte i (an ampersand): the bytes taken, with the decoded
// character in `out`; 0 when it is no escape (the ampersand stands).
qsizetype XmlPull::Escape(qsizetype i, QByteArray* out) {
  // Matches what follows the ampersand and counts the ampersand in the result: "lt;" gives 4 for
  // "&lt;". Nothing is appended on a mismatch, so the caller can let the ampersand stand.
  const auto word = [&](const char* rest, char ch) -> qsizetype {
    const qsizetype n = qsizetype(std::strlen(rest));
    for (qsizetype k = 0; k < n; ++k)
      if (At(i + 1 + k) != rest[k]) return 0;
    out->append(ch);
    return n + 1;
  };
  switch (At(i + 1)) {
    case '#': {
      quint32 code = 0;
      qsizetype k = i + 2;
      const bool hex = At(k) == 'x';
      if (hex) ++k;
      // "&#;" and "&#x;" have no digits and are no escapes.
      if (At(k) == ';') return 0;
      for (;; ++k) {
        const char ch = At(k);
        if (ch >= '0' && ch <= '9')
          code = (hex ? 16 : 10) * code + quint32(ch - '0');
        else if (hex && (ch | ' ') >= 'a' && (ch | ' ') <= 'f')
          code = 16 * code + quint32((ch | ' ') - 'a' + 10);
        else if (ch == ';')
          break;
        else
          return 0;
      }
      // Written only once the semicolon is found. "&#x41;" gives 16 * 4 + 1 = 65, an "A", with 6
      // bytes taken. The unsigned sum wraps on very long digit runs.
      PutCode(out, code);
      return k + 1 - i;
    }
    case 'a':
      if (At(i + 2) == 'm') return word("amp;", '&');
      return word("apos;", '\'');
    case 'g':
      return word("gt;", '>');
    case 'l':
      return word("lt;", '<');
    case 'q':
      return word("quot;", '"');
    default:
      return 0;
  }
}

// Text up to the next markup. `keep` tells whether it makes a node.
bool XmlPull::ReadText(bool* keep) {
  text_.resize(0);
  bool onlySpace = true;
  QByteArray decoded;
  for (;;) {
    if (!Fill(1)) break;
    const char* p = buf_.constData() + pos_;
    const qsizetype n = buf_.size() - pos_;
    qsizetype i = 0;
    for (; i < n; ++i) {
      const char c = p[i];
      if (c == '<' || c == '&' || c == '\r' || c == 0) break;
      if (onlySpace && !IsSpace(c)) onlySpace = false;
    }
    Append(QByteArrayView(p, i));
    pos_ += i;
    // The whole window was plain text, so the next round fills it again and carries on with the
    // same text.
    if (i == n) continue;
    const char c = p[i];
    if (c == '<' || c == 0) break;
    if (c == '\r') {
      ++pos_;
      // At refills when needed, so a CR and LF that arrive in different pieces still make one line
      // end.
      if (At(0) == '\n') ++pos_;
      Append("\n");
      continue;
    }
    // An escape counts as content even when it decodes to a space, so "&#32;" alone makes a node.
    onlySpace = false;
    decoded.clear();
    const qsizetype taken = Escape(0, &decoded);
    if (tooLarge_) return false;
    if (taken == 0) {
      Append("&");
      ++pos_;
    } else {
      Append(decoded);
      pos_ += taken;
    }
  }
  // Text outside the document element is dropped. White space is kept only when it is all its
  // element holds: "<t> </t>" keeps it, while "<a> <b/> </a>" drops both spaces, the first because
  // no end tag follows, the second because hasChild_ is set.
  if (depth_ == 0 || open_.empty()) {
    *keep = false;
  } else if (onlySpace) {
    *keep = At(0) == '<' && At(1) == '/' && !hasChild_.back();
  } else {
    *keep = true;
  }
  return true;
}

// Past the next `end`; false when the input ends first (a NUL ends it).
bool XmlPull::SkipPast(QByteArrayView end) {
  for (;;) {
    const bool enough = Fill(end.size());
    const QByteArrayView rest = QByteArrayView(buf_).sliced(pos_);
    const qsizetype at = rest.indexOf(end);
    // Only the bytes before the found end are searched; a NUL after it belongs to what comes next.
    // The position is left on the NUL, where reading stops.
    const qsizetype nul = rest.first(at >= 0 ? at : rest.size()).indexOf('\0');
    if (nul >= 0) {
      pos_ += nul;
      return false;
    }
    if (at >= 0) {
      pos_ += at + end.size();
      return true;
    }
    if (!enough || eof_) return false;
    // Keeps one byte less than `end` has, as those may begin it: 2 bytes for "-->". That also
    // makes the next Fill read more, so the loop moves on.
    pos_ = std::max(pos_, buf_.size() - end.size() + 1);
  }
}

XmlPull::Token XmlPull::ReadCData() {
  pos_ += 9;  // <![CDATA[
  text_.resize(0);
  for (;;) {
    const bool enough = Fill(3);
    const QByteArrayView rest = QByteArrayView(buf_).sliced(pos_);
    const qsizetype at = rest.indexOf("]]>");
    // Without the end in sight, the last two bytes wait for the next piece:
    // they may begin it, or be a CR before its LF.
    const qsizetype take = at >= 0 ? at : std::max<qsizetype>(0, rest.size() - 2);
    qsizetype k = 0;
    while (k < take) {
      qsizetype run = k;
      while (run < take && rest[run] != '\r' && rest[run] != 0) ++run;
      Append(rest.sliced(k, run - k));
      k = run;
      if (k == take) break;
      if (rest[k] == 0) return Give(Broken);
      Append("\n");
      // rest[k + 1] is in view for a CR inside the section, because `take` stops two bytes before
      // the window's end or at the "]]>".
      k += k + 1 < rest.size() && rest[k + 1] == '\n' ? 2 : 1;
    }
    if (at >= 0) {
      pos_ += at + 3;
      break;
    }
    pos_ += k;
    if (!enough || eof_) return Give(failed_ ? SourceFailed : Broken);
  }
  if (open_.empty()) return Next();
  // Unlike plain text, a section makes a node even when it is empty or only white space.
  hasChild_.back() = true;
  depth_ = int(open_.size());
  return Give(Text);
}

bool XmlPull::SkipDoctype() {
  pos_ += 9;  // <!DOCTYPE
  int group = 0;
  for (;;) {
    const char c = At(0);
    if (c == 0) return false;
    // Quoted strings are passed over whole, so a ">" or bracket inside one is not counted.
    if (c == '"' || c == '\'') {
      ++pos_;
      if (!SkipPast(QByteArrayView(&c, 1))) return false;
      continue;
    }
    if (c == '<' && At(1) == '!' && At(2) == '-' && At(3) == '-') {
      pos_ += 4;
      if (!SkipPast("-->")) return false;
      continue;
    }
    ++pos_;
    if (c == '[') ++group;
    if (c == ']') --group;
    // In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the first ">" comes with `group` at 1 and is passed;
    // the last comes at 0 and ends it.
    if (c == '>' && group <= 0) return true;
  }
}

XmlPull::Token XmlPull::ReadStartTag() {
  qsizetype i = 1;
  while (Symbol(At(i))) ++i;
  if (tooLarge_) return Give(TooLarge);
  SetName(QByteArrayView(buf_).sliced(pos_ + 1, i - 1));
  attrs_.Clear();
  // The bytes read are held in the name and the attributes: at the end of
  // the input read, they go, so a long tag is not held twice. What the tag
  // may take still counts from its beginning.
  const auto letGo = [&] {
    // Acts only when every byte held has been used, since the offset i restarts at 0. With a room
    // of 100 and i at 40, 60 is left, so the sum over the tag stays maxTag_.
    if (pos_ + i < buf_.size()) return;
    pos_ += i;
    tagRoom_ -= i;
    i = 0;
  };
  bool selfClose = false;
  for (;;) {
    const char c = At(i);
    if (tooLarge_) return Give(TooLarge);
    if (c == '>') {
      ++i;
      break;
    }
    if (c == '/') {
      if (At(i + 1) != '>') return Give(tooLarge_ ? TooLarge : Broken);
      i += 2;
      selfClose = true;
      break;
    }
    if (!IsSpace(c)) return Give(Broken);
    while (IsSpace(At(i))) ++i;
    letGo();
    // No name follows the white space, so the top of the loop decides whether this is the tag's
    // end or an error.
    if (!StartSymbol(At(i))) continue;
    const qsizetype nameStart = i;
    while (Symbol(At(i))) ++i;
    attrs_.AddName(QByteArrayView(buf_).sliced(pos_ + nameStart, i - nameStart));
    QByteArray& value = attrs_.bytes_;
    while (IsSpace(At(i))) ++i;
    if (At(i) != '=') return Give(tooLarge_ ? TooLarge : Broken);
    ++i;
    while (IsSpace(At(i))) ++i;
    const char quote = At(i);
    if (quote != '"' && quote != '\'') return Give(tooLarge_ ? TooLarge : Broken);
    ++i;
    for (;;) {
      // A run of plain bytes, taken at once.
      if (pos_ + i >= buf_.size()) {
        letGo();
        At(i);
      }
      const char* p = buf_.constData() + pos_;
      // At still allows the byte at tagRoom_ itself, hence the + 1. A run stopped by this limit
      // makes the next At set tooLarge_, which ends the tag as TooLarge.
      const qsizetype end = std::min(buf_.size() - pos_, tagRoom_ + 1);
      qsizetype j = i;
      while (j < end && p[j] != quote && p[j] != '&' && p[j] != 0 && !IsSpace(p[j])) ++j;
      if (j > i) {
        attrs_.AddValue(p + i, j - i);
        i = j;
        continue;
      }
      const char v = At(i);
      if (v == quote) {
        ++i;
        break;
      }
      if (v == 0) return Give(tooLarge_ ? TooLarge : Broken);
      if (v == '\r') {
        value.append(' ');
        ++i;
        if (At(i) == '\n') ++i;
      } else if (IsSpace(v)) {
        value.append(' ');
        ++i;
      } else if (v == '&') {
        const qsizetype taken = Escape(i, &value);
        if (taken == 0) value.append('&');
        i += taken == 0 ? 1 : taken;
      } else {
        value.append(v);
        ++i;
      }
    }
    attrs_.EndValue();
    if (charge_ && !charge_(kAttributeCost)) return Give(TooLarge);
    // Attributes need white space between them: a="1"b="2" is Broken.
    if (StartSymbol(At(i))) return Give(Broken);
  }
  pos_ += i;
  tagRoom_ = maxTag_;
  if (charge_ && !charge_(kElementCost)) return Give(TooLarge);
  if (!open_.empty()) hasChild_.back() = true;
  if (int(open_.size()) >= maxDepth_) return Give(TooLarge);
  // Names lie end to end: after "<a><bc>" openNames_ is "abc" and open_ is 0, 1. The innermost
  // name therefore runs from open_.back() to the end, which is what ReadEndTag compares.
  open_.push_back(openNames_.size());
  openNames_.append(name_);
  hasChild_.push_back(false);
  depth_ = int(open_.size());
  sawRoot_ = true;
  // A self-closing tag gives Start now and End at the next call, so callers treat "<a/>" like
  // "<a></a>".
  pendingEnd_ = selfClose;
  return Give(Start);
}

XmlPull::Token XmlPull::ReadEndTag() {
  qsizetype i = 2;
  while (Symbol(At(i))) ++i;
  if (tooLarge_) return Give(TooLarge);
  const QByteArrayView name = QByteArrayView(buf_).sliced(pos_ + 2, i - 2);
  // The full name is compared, prefix included, so "<x:a></y:a>" is Broken although the local
  // parts agree.
  if (open_.empty() || name != QByteArrayView(openNames_.data(), qsizetype(openNames_.size()))
                                   .sliced(qsizetype(open_.back())))
    return Give(Broken);
  SetName(name);
  while (IsSpace(At(i))) ++i;
  if (At(i) != '>') return Give(tooLarge_ ? TooLarge : Broken);
  pos_ += i + 1;
  Close();
  return Give(End);
}

XmlPull::Token XmlPull::Next() {
  if (Ended()) return last_;
  attrs_.Clear();
  // name_ is unchanged since the Start, so this End carries the right name without setting it
  // again.
  if (pendingEnd_) {
    pendingEnd_ = false;
    Close();
    return Give(End);
  }
  for (;;) {
    if ((pos_ >= buf_.size() && !Fill(1)) || buf_[pos_] == 0) {
      if (failed_) return Give(SourceFailed);
      // Done needs a document element that was seen and closed; empty input or an element still
      // open is Broken.
      return Give(open_.empty() && sawRoot_ ? Done : Broken);
    }
    if (buf_[pos_] != '<') {
      bool keep = false;
      if (!ReadText(&keep)) return Give(TooLarge);
      if (!keep) continue;
      hasChild_.back() = true;
      depth_ = int(open_.size());
      return Give(Text);
    }
    const char c = At(1);
    if (c == '/') return ReadEndTag();
    if (c == '?') {
      if (!StartSymbol(At(2))) return Give(Broken);
      if (!SkipPast("?>")) return Give(failed_ ? SourceFailed : Broken);
      continue;
    }
    if (c == '!') {
      if (At(2) == '-' && At(3) == '-') {
        // Steps past the whole opening first, so the dashes in "<!-->" cannot serve as the
        // comment's end as well.
        pos_ += 4;
        if (!SkipPast("-->")) return Give(failed_ ? SourceFailed : Broken);
        continue;
      }
      if (At(2) == '[' && Fill(9) && QByteArrayView(buf_).sliced(pos_).startsWith("<![CDATA["))
        return ReadCData();
      if (Fill(9) && QByteArrayView(buf_).sliced(pos_).startsWith("<!DOCTYPE") && open_.empty()) {
        if (!SkipDoctype()) return Give(failed_ ? SourceFailed : Broken);
        continue;
      }
      return Give(Broken);
    }
    if (!StartSymbol(c)) return Give(Broken);
    return ReadStartTag();
  }
}

// The element at `depth` must still be open; otherwise the End of a later element at that depth
// would be taken for it.
bool XmlPull::SkipTo(int depth) {
  for (;;) {
    const Token t = Next();
    if (t == End && depth_ == depth) return true;
    if (Ended()) return false;
  }
}

bool XmlPull::Value(QByteArray* out) {
  const int depth = depth_;
  out->clear();
  bool got = false;
  for (;;) {
    const Token t = Next();
    // Only the first text counts: "a<b/>c" gives "a", and so does "a" followed by a comment and
    // more text, since that makes two tokens. Texts of inner elements have a greater depth and are
    // passed over. Without a text, `out` stays empty and the result is still true.
    if (t == Text && depth_ == depth && !got) {
      // A copy of its own: the text buffer serves the next text.
      *out = QByteArray(text_.constData(), text_.size());
      got = true;
    } else if (t == End && depth_ == depth) {
      return true;
    } else if (Ended()) {
      return false;
    }
  }
}

}  // namespace platform
