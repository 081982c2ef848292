#pragma once
// A pull parser for the XML parts of workbook packages, fed piece by piece:
// it holds one tag and one bounded text at a time, whatever the size of the
// part, so a reader keeps only what it takes out. Elements, attributes and
// texts read as the document reader (pugixml, default mode, single white
// space texts kept) reads them: escapes decoded, line ends made "\n", white
// space in attribute values made spaces, white space between elements
// dropped; comments, processing instructions and the document type passed
// over; a NUL ends the input; UTF-16, UTF-32 and Latin-1 parts converted to
// UTF-8. Badly formed documents are reported, not repaired.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Attributes of one element, in file order, in one buffer: a name and its
// value each end with a NUL. Cleared for the next element, and let go of
// when one element held many.
class XmlAttrs {
 public:
  XmlAttrs() = default;
  // A copy holds only what is in use.
  XmlAttrs(const XmlAttrs& o);
  XmlAttrs& operator=(const XmlAttrs& o);
  XmlAttrs(XmlAttrs&&) noexcept = default;
  XmlAttrs& operator=(XmlAttrs&&) noexcept = default;

  // The value of the first one with this name, prefixes ignored, as a C
  // string; null when none.
  const char* Find(const char* local) const;
  qsizetype Count() const { return qsizetype(entries_.size()); }
  // Bytes of the names and values.
  qsizetype Bytes() const { return bytes_.size(); }
  void Clear() {
    if (!entries_.empty()) Release();
  }

 private:
  friend class XmlPull;
  struct Entry {
    qsizetype name, nameSize, value;  // the name without its prefix
  };
  // Holds more than is kept for the next element.
  bool Large() const;
  void Release();
  void AddName(QByteArrayView name);
  void AddValue(const char* bytes, qsizetype n);
  void EndValue() { bytes_.append('\0'); }

  QByteArray bytes_;
  std::vector<Entry> entries_;
};

// The name without its namespace prefix.
QByteArrayView LocalName(QByteArrayView name);

class XmlPull {
 public:
  // Gives up to `max` bytes, 0 at the end, negative when the part cannot be
  // read.
  using Source = std::function<qint64(char* to, qint64 max)>;
  enum Token { Start, End, Text, Done, Broken, TooLarge, SourceFailed };

  // Texts longer than `maxText` bytes are cut there; a tag longer than
  // `maxTag` bytes, or elements nested deeper than `maxDepth`, end the
  // reading with TooLarge.
  explicit XmlPull(Source source, qsizetype maxText = 1 << 20, qsizetype maxTag = 4 << 20,
                   int maxDepth = 256);

  // Takes what the elements' attributes cost; when it gives false the
  // reading ends with TooLarge.
  void SetCharge(std::function<bool(qint64)> charge) { charge_ = std::move(charge); }

  Token Next();
  Token Last() const { return last_; }
  // The reading has ended: Done, or one of the failures.
  bool Ended() const { return last_ >= Done; }

  // The element started or ended, without prefix, and its depth (1 for the
  // document element); for a text, the depth of its element.
  QByteArrayView Name() const {
    return QByteArrayView(name_.data() + local_, qsizetype(name_.size()) - local_);
  }
  bool Is(QByteArrayView local) const { return Name() == local; }
  int Depth() const { return depth_; }
  const XmlAttrs& Attributes() const { return attrs_; }
  // The attributes, taken out: the next token has none to read anyway.
  // Those of many bytes change hands instead of being copied.
  XmlAttrs TakeAttributes();
  // The text of a Text token. A NUL written as an escape stays in it (the
  // document reader's C strings end there).
  const QByteArray& TextValue() const { return text_; }
  // The bytes of input it holds now.
  qsizetype InputHeld() const { return buf_.capacity(); }

  // After a Start: reads through its End; false when the reading ends
  // before.
  bool Skip() { return SkipTo(depth_); }
  // Reads through the End of the open element at `depth`.
  bool SkipTo(int depth);
  // After a Start: its value (the first text directly inside it), reading
  // through its End.
  bool Value(QByteArray* out);

 private:
  bool Fill(qsizetype need);
  // Byte i past the position; 0 past the end.
  char At(qsizetype i) {
    return pos_ + i < buf_.size() && i <= tagRoom_ ? buf_.constData()[pos_ + i] : AtFar(i);
  }
  char AtFar(qsizetype i);
  qint64 ReadSource(char* to, qint64 max);
  void Encoding();
  // Input cut short by its source is no broken document.
  Token Give(Token t) { return last_ = t == Broken && failed_ ? SourceFailed : t; }
  bool ReadText(bool* keep);
  Token ReadCData();
  Token ReadStartTag();
  Token ReadEndTag();
  bool SkipPast(QByteArrayView end);
  bool SkipDoctype();
  qsizetype Escape(qsizetype i, QByteArray* out);
  void Append(QByteArrayView bytes);
  void SetName(QByteArrayView name);
  void Close();  // the innermost open element

  Source source_;
  std::function<bool(qint64)> charge_;
  qsizetype maxText_, maxTag_;
  // How far past the position the tag being read may reach: less than
  // maxTag_ once a start tag's bytes read are let go of.
  qsizetype tagRoom_;
  int maxDepth_;
  QByteArray buf_;
  qsizetype pos_ = 0;
  bool started_ = false, eof_ = false, failed_ = false, sawRoot_ = false, pendingEnd_ = false;
  bool tooLarge_ = false;
  std::unique_ptr<QStringDecoder> decoder_;
  QByteArray converted_;
  qsizetype convertedPos_ = 0;

  Token last_ = Text;
  int depth_ = 0;
  std::string openNames_;       // names of the open elements, one after another
  std::vector<size_t> open_;    // where each begins in openNames_
  std::vector<char> hasChild_;  // whether each open element has a node yet
  std::string name_;
  qsizetype local_ = 0;  // where the name's local part begins
  XmlAttrs attrs_;
  QByteArray text_;
};

}  // namespace platform
