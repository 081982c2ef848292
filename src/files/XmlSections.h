#pragma once
// The timetable file read a piece at a time: its text as UTF-8, and the cut
// of that text into the records of the class and teacher sections and the
// rest (the skeleton), each of which parses alone as it would within the
// whole document. Internal to src/files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <optional>

namespace zu::xmlfile {

// How the bytes of a timetable file become UTF-8: a UTF-8 BOM is dropped,
// UTF-16 with a BOM and documents declaring GB2312, GBK or GB18030 are
// converted, anything else is taken as it stands.
enum class TextForm { Utf8, Utf8Bom, Utf16LE, Utf16BE, Gb18030 };

// The form of a text from its first bytes `head`; nullopt when the
// declaration does not end within them and `whole` is false.
std::optional<TextForm> TextFormOf(const QByteArray& head, bool whole);

// UTF-8 of the bytes of one form, given in pieces of any size: the pieces'
// results joined are the result of the bytes at once.
class Utf8Converter {
 public:
  explicit Utf8Converter(TextForm form);
  // Appends the UTF-8 of `bytes` to `out`.
  void Feed(QByteArrayView bytes, QByteArray& out);
  // Appends what is held back for the next piece; the last call.
  void Finish(QByteArray& out);

 private:
  TextForm form_;
  qsizetype skip_ = 0;  // bytes of the BOM still to drop
  std::optional<QStringDecoder> decode_;
  QString held_;  // a high surrogate waiting for its pair
};

// The decoded text of a file, a piece at a time.
class TextPieces {
 public:
  enum class Opened { Ok, Failed, Unsure };
  // Unsure: a declaration that runs on past the first bytes.
  Opened Open(const QString& path, qsizetype pieceBytes);
  // Appends the next piece to `out`; false at the end of the file (after
  // the last bytes were appended) or when the file cannot be read.
  bool Next(QByteArray& out);
  bool Failed() const { return failed_; }
  qsizetype RawBytesHeld() const { return raw_.capacity() + head_.capacity(); }

 private:
  QFile file_;
  qsizetype piece_ = 0;
  std::optional<Utf8Converter> convert_;
  QByteArray raw_;
  QByteArray head_;  // first bytes, read to learn the form
  qsizetype headAt_ = 0;
  bool done_ = false, failed_ = false;
};

// Cuts a timetable text into the skeleton and the records: each element
// child of a root child named 班 or 教师. Everything else, with the
// sections themselves left empty, is the skeleton, which parses alone as
// the whole text less the records would. The text is taken as given to
// Text(); events come in the text's order.
class SectionCutter {
 public:
  enum class Kind { Class = 0, Teacher = 1 };
  enum class Event {
    More,    // give more text, or End() at the end
    System,  // the first 系统 of the root ended: SystemText() holds it
    Record,  // RecordData() holds one record
    Unsure,  // a construct outside what is cut with certainty
  };
  Event Next();
  // Where the text is appended; Compact() first.
  QByteArray& Text() { return buf_; }
  // Lets go of the text scanned; call before appending to Text().
  void Compact();
  // At the end of the text: what remains is the skeleton's.
  void End();

  QByteArray SystemText() const { return skeleton_.mid(sysFrom_, sysTo_ - sysFrom_); }
  // The record of the last Record event, to be parsed in place before the
  // next call of Next().
  char* RecordData() { return buf_.data() + recordFrom_; }
  qsizetype RecordSize() const { return recordTo_ - recordFrom_; }
  Kind RecordKind() const { return recordKind_; }
  // In the first section of its name; the others are not read.
  bool RecordInFirstSection() const { return recordFirst_; }
  QByteArray& Skeleton() { return skeleton_; }
  qsizetype BytesHeld() const { return buf_.capacity() + skeleton_.capacity(); }

 private:
  enum class Where { Start, Prolog, Root, Epilog };
  enum class Token { Done, More, Unsure };
  Token tagEnd(qsizetype from, qsizetype& end);
  Token findText(qsizetype from, const char* what, qsizetype& at);
  void keepSkeletonTo(qsizetype at);
  Event afterEnd();
  Event startTag(qsizetype at, qsizetype end);

  QByteArray buf_, skeleton_;
  Where where_ = Where::Start;
  qsizetype pos_ = 0;   // the next byte of buf_ to scan
  qsizetype keep_ = 0;  // the first byte of buf_ not in the skeleton yet
  qsizetype resume_ = 0;
  char quote_ = 0;    // within a tag scanned in parts: the open quote
  int depth_ = 0;     // open elements
  int section_ = -1;  // the Kind of the section open at depth 2
  bool sectionFirst_ = false;
  bool seen_[2] = {false, false};
  int sys_ = 0;  // first 系统 of the root: 0 not yet, 1 open, 2 ended
  qsizetype sysFrom_ = 0, sysTo_ = 0;
  bool inRecord_ = false;
  qsizetype recordFrom_ = 0, recordTo_ = 0;
  Kind recordKind_ = Kind::Class;
  bool recordFirst_ = false;
};

}  // namespace zu::xmlfile
