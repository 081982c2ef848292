/*
 * Decodes a timetable file to UTF-8 piece by piece and splits the growing text into records and
 * skeleton. TextPieces picks the form from the first bytes and passes raw bytes through a
 * Utf8Converter; SectionCutter scans whatever has been appended to its buffer. The cutter's
 * positions are offsets into that buffer, so a token broken off at its end is taken up again once
 * more text arrives. The cycle is Next() until More, then Compact(), append and Next() again, with
 * End() after the last text.
 */
#include "files/XmlSections.h"

#include <cstring>
#include <string_view>

namespace zu::xmlfile {
namespace {

// The least of the first bytes read to learn the form of a text.
constexpr qsizetype kHeadBytes = 4096;

// The blanks of XML.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The name of the tag whose '<' is at `at` and whose '>' at `end`.
std::string_view tagName(const char* b, qsizetype at, qsizetype end) {
  qsizetype i = at + 1;
  while (i < end && !isSpace(b[i]) && b[i] != '/' && b[i] != '>') ++i;
  return std::string_view(b + at + 1, size_t(i - at - 1));
}

}  // namespace

// A BOM outranks the declaration. An unfinished declaration in a whole text counts as having no
// encoding, which gives Utf8.
std::optional<TextForm> TextFormOf(const QByteArray& head, bool whole) {
  if (head.startsWith("\xEF\xBB\xBF")) return TextForm::Utf8Bom;
  if (head.startsWith("\xFF\xFE")) return TextForm::Utf16LE;
  if (head.startsWith("\xFE\xFF")) return TextForm::Utf16BE;
  if (head.startsWith("<?xml")) {
    const qsizetype end = head.indexOf("?>");
    if (end < 0 && !whole) return std::nullopt;
    const QByteArray decl = head.left(end < 0 ? 0 : end).toLower();
    const qsizetype at = decl.indexOf("encoding");
    if (at >= 0) {
      QByteArray name = decl.mid(at + 8);
      // Without '=' indexOf gives -1, so mid(0) keeps everything. From ="GBK" the lowered rest is
      // "gbk" with its quotes; the closing one is at 4, and mid(1, 3) leaves gbk.
      name = name.mid(name.indexOf('=') + 1).trimmed();
      if (!name.isEmpty() && (name[0] == '"' || name[0] == '\'')) {
        const qsizetype close = name.indexOf(name[0], 1);
        name = name.mid(1, close < 0 ? -1 : close - 1).trimmed();
      }
      if (name == "gb2312" || name == "gbk" || name == "gb18030" || name == "cp936")
        return TextForm::Gb18030;
    }
  }
  return TextForm::Utf8;
}

Utf8Converter::Utf8Converter(TextForm form) : form_(form) {
  switch (form) {
    case TextForm::Utf8:
      break;
    case TextForm::Utf8Bom:
      skip_ = 3;
      break;
    case TextForm::Utf16LE:
    case TextForm::Utf16BE:
      skip_ = 2;
      decode_.emplace(form == TextForm::Utf16LE ? QStringConverter::Utf16LE
                                                : QStringConverter::Utf16BE);
      break;
    case TextForm::Gb18030:
      // Without the converter the bytes stand as they are.
      decode_.emplace("GB18030");
      if (!decode_->isValid()) decode_.reset();
      break;
  }
}

void Utf8Converter::Feed(QByteArrayView bytes, QByteArray& out) {
  // The BOM may be spread over several pieces: with one-byte pieces skip_ goes 3, 2, 1, 0 and
  // nothing is appended meanwhile.
  if (skip_) {
    const qsizetype n = qMin(skip_, bytes.size());
    bytes = bytes.sliced(n);
    skip_ -= n;
  }
  if (!decode_) {
    out.append(bytes);
    return;
  }
  // The decoder itself remembers a character whose bytes are split between pieces; held_ does the
  // same for a surrogate pair, whose halves toUtf8() could not convert separately.
  QString text = held_ + QString(decode_->decode(bytes));
  held_.clear();
  // A pair is converted whole.
  if (!text.isEmpty() && text.back().isHighSurrogate()) {
    held_ = text.back();
    text.chop(1);
  }
  out.append(text.toUtf8());
}

void Utf8Converter::Finish(QByteArray& out) {
  out.append(held_.toUtf8());
  held_.clear();
}

TextPieces::Opened TextPieces::Open(const QString& path, qsizetype pieceBytes) {
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadOnly)) return Opened::Failed;
  piece_ = qMax<qsizetype>(1, pieceBytes);
  // At least kHeadBytes are read even for small pieces, to give the declaration room. With pieces
  // of 100 bytes, a head of 4096 is then fed by Next() in 41 steps.
  head_ = file_.read(qMax(piece_, kHeadBytes));
  const auto form = TextFormOf(head_, file_.atEnd());
  if (!form) return Opened::Unsure;
  convert_.emplace(*form);
  return Opened::Ok;
}

bool TextPieces::Next(QByteArray& out) {
  if (done_) return false;
  if (headAt_ < head_.size()) {
    const qsizetype n = qMin(piece_, head_.size() - headAt_);
    convert_->Feed(QByteArrayView(head_).sliced(headAt_, n), out);
    headAt_ += n;
    if (headAt_ == head_.size()) head_ = QByteArray();
    return true;
  }
  raw_.resize(piece_);
  const qint64 n = file_.read(raw_.data(), piece_);
  if (n <= 0) {
    // End of file and a read error both return false; Failed() tells them apart.
    failed_ = n < 0;
    convert_->Finish(out);
    done_ = true;
    raw_ = QByteArray();
    return false;
  }
  convert_->Feed(QByteArrayView(raw_.constData(), qsizetype(n)), out);
  return true;
}

// ---- the cut ---------------------------------------------------------------

SectionCutter::Token SectionCutter::tagEnd(qsizetype from, qsizetype& end) {
  // Finds the '>' outside quotes. In <a b="x>y"> the one at 7 is passed over and end is 10. If the
  // text stops after x, resume_ = 7 and the open quote are kept, and the caller must leave pos_
  // alone so that the next call continues the same tag.
  const char* b = buf_.constData();
  const qsizetype n = buf_.size();
  qsizetype i = resume_ > from ? resume_ : from + 1;
  char q = quote_;
  while (i < n) {
    if (q) {
      const void* p = std::memchr(b + i, q, size_t(n - i));
      if (!p) {
        i = n;
        break;
      }
      i = static_cast<const char*>(p) - b + 1;
      q = 0;
      continue;
    }
    const char c = b[i];
    if (c == '>') {
      end = i;
      resume_ = 0;
      quote_ = 0;
      return Token::Done;
    }
    if (c == '"' || c == '\'') q = c;
    ++i;
  }
  resume_ = n;
  quote_ = q;
  return Token::More;
}

SectionCutter::Token SectionCutter::findText(qsizetype from, const char* what, qsizetype& at) {
  const qsizetype len = qsizetype(std::strlen(what));
  const qsizetype start = resume_ > from ? resume_ : from;
  const qsizetype found = buf_.indexOf(QByteArrayView(what, len), start);
  if (found < 0) {
    // The last len - 1 bytes are searched again, as they may begin the match: for "-->" in 10
    // bytes the search resumes at 8.
    resume_ = qMax(from, buf_.size() - len + 1);
    return Token::More;
  }
  at = found;
  resume_ = 0;
  return Token::Done;
}

void SectionCutter::keepSkeletonTo(qsizetype at) {
  // Copies each byte at most once, since keep_ never moves back.
  if (at > keep_) skeleton_.append(buf_.constData() + keep_, at - keep_);
  keep_ = qMax(keep_, at);
}

SectionCutter::Event SectionCutter::Next() {
  for (;;) {
    const char* b = buf_.constData();
    const qsizetype n = buf_.size();
    switch (where_) {
      case Where::Epilog:
        pos_ = n;
        return Event::More;
      case Where::Start:
        // Three bytes settle whether there is a BOM. A shorter text stays at More and goes to the
        // skeleton in End().
        if (n < 3) return Event::More;
        // The parser passes over a BOM at the start.
        if (std::memcmp(b, "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
        where_ = Where::Prolog;
        continue;
      case Where::Prolog: {
        while (pos_ < n && isSpace(b[pos_])) ++pos_;
        if (pos_ + 4 > n) return Event::More;
        if (b[pos_] != '<') return Event::Unsure;
        qsizetype end = 0;
        if (b[pos_ + 1] == '?') {
          if (findText(pos_ + 2, "?>", end) == Token::More) return Event::More;
          // The end is the same whether quotes count or not.
          char q = 0;
          for (qsizetype i = pos_ + 2; i < end; ++i)
            if (q ? b[i] == q : (b[i] == '"' || b[i] == '\'')) q = q ? 0 : b[i];
          if (q) return Event::Unsure;
          pos_ = end + 2;
          continue;
        }
        if (b[pos_ + 1] == '!') {
          if (std::memcmp(b + pos_, "<!--", 4) != 0) return Event::Unsure;
          if (findText(pos_ + 4, "-->", end) == Token::More) return Event::More;
          pos_ = end + 3;
          continue;
        }
        if (tagEnd(pos_, end) == Token::More) return Event::More;
        if (tagName(b, pos_, end) != "课表信息" || b[end - 1] == '/') return Event::Unsure;
        pos_ = end + 1;
        // From here depth_ is 1 inside the root, 2 inside a section and 3 or more inside a record.
        depth_ = 1;
        where_ = Where::Root;
        continue;
      }
      case Where::Root:
        break;
    }

    if (pos_ >= n) return Event::More;
    if (b[pos_] != '<') {
      const void* p = std::memchr(b + pos_, '<', size_t(n - pos_));
      pos_ = p ? static_cast<const char*>(p) - b : n;
      continue;
    }
    if (pos_ + 1 >= n) return Event::More;
    const char c = b[pos_ + 1];
    // Comments, CDATA and instructions may hold '<' and '>' that are not tags, which would upset
    // the depth count.
    if (c == '!' || c == '?') return Event::Unsure;
    qsizetype end = 0;
    if (c == '/') {
      if (findText(pos_ + 2, ">", end) == Token::More) return Event::More;
      pos_ = end + 1;
      --depth_;
      // Back at depth 2 the record's own end tag has been read; inner end tags leave a greater
      // depth. Moving keep_ without copying leaves the record out of the skeleton.
      if (inRecord_ && depth_ == 2) {
        inRecord_ = false;
        recordTo_ = pos_;
        keep_ = pos_;
        return Event::Record;
      }
      if (depth_ == 1) {
        section_ = -1;
        if (sys_ == 1) {
          sys_ = 2;
          // The skeleton must reach this point first, because sysFrom_ and sysTo_ are offsets into
          // it, not into buf_, and so outlast Compact().
          keepSkeletonTo(pos_);
          sysTo_ = skeleton_.size();
          return Event::System;
        }
      }
      if (depth_ == 0) where_ = Where::Epilog;
      continue;
    }
    if (tagEnd(pos_, end) == Token::More) return Event::More;
    const qsizetype at = pos_;
    const bool empty = b[end - 1] == '/' && end - 1 > at;
    pos_ = end + 1;
    if (depth_ == 1) {
      const std::string_view name = tagName(b, at, end);
      if (name == "系统" && sys_ == 0) {
        keepSkeletonTo(at);
        sysFrom_ = skeleton_.size();
        sys_ = 1;
        if (empty) {
          sys_ = 2;
          keepSkeletonTo(pos_);
          sysTo_ = skeleton_.size();
          return Event::System;
        }
      }
      const int k = name == "班" ? 0 : name == "教师" ? 1 : -1;
      if (k >= 0) {
        // An empty section also counts as the first: after <班/> the records of a later <班> have
        // RecordInFirstSection() false.
        sectionFirst_ = !seen_[k];
        seen_[k] = true;
        if (!empty) section_ = k;
      }
    } else if (depth_ == 2 && section_ >= 0 && !inRecord_) {
      // What lies before the record goes to the skeleton, so <班><a/><b/></班> leaves <班></班> there.
      keepSkeletonTo(at);
      recordFrom_ = at;
      recordKind_ = Kind(section_);
      recordFirst_ = sectionFirst_;
      if (empty) {
        recordTo_ = pos_;
        keep_ = pos_;
        return Event::Record;
      }
      inRecord_ = true;
    }
    if (!empty) ++depth_;
  }
}

void SectionCutter::Compact() {
  // Within a record keep_ equals recordFrom_, so the unfinished record stays whole and moves to
  // offset 0: with keep_ 100 and pos_ 150, pos_ becomes 50. The bytes of a finished record are
  // dropped, so it must be used before this call.
  if (!inRecord_) keepSkeletonTo(pos_);
  const qsizetype drop = keep_;
  if (drop == 0) return;
  buf_.remove(0, drop);
  pos_ -= drop;
  // Zero means no scan is pending; a pending one lies beyond pos_, so it cannot become zero here.
  if (resume_) resume_ -= drop;
  if (inRecord_) recordFrom_ -= drop;
  keep_ = 0;
}

void SectionCutter::End() {
  // A record still open at the end goes to the skeleton too, so the broken text is not lost.
  skeleton_.append(buf_.constData() + keep_, buf_.size() - keep_);
  buf_ = QByteArray();
  pos_ = keep_ = resume_ = 0;
  inRecord_ = false;
}

}  // namespace zu::xmlfile
