/*
 * Turns the bytes of an old binary workbook into a flat stream: a magic head, tagged entries, then
 * 'Z' when the whole book was read or 'E' with a message when not. WriteXlsValues reads the file
 * within its size limit, WriteXlsValuesOf gets the workbook stream out of it, and BiffReader walks
 * that stream's records and hands the values to XlsOut. The workbook-wide records must come first,
 * since code page, date system, formats and shared texts decide how cells are written. Entries
 * already written stay in the output when a later failure adds the 'E'.
 */
#include "platform/XlsValues.h"

#include <iconv.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/WorkbookTypes.h"
#include "platform/XlsValuesStorage.h"

namespace platform {

namespace {

// Record types read.
enum : quint16 {
  kFormula = 0x0006,
  kEof = 0x000A,
  kDateMode = 0x0022,
  kFilePass = 0x002F,
  kContinue = 0x003C,
  kCodePage = 0x0042,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  // Blank cells write nothing; kMulBlank and kBlank are known here only because they end the wait
  // for a formula's text.
  kMulBlank = 0x00BE,
  kRString = 0x00D6,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kBlank = 0x0201,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kRk = 0x027E,
  kFormat = 0x041E,
  kBof = 0x0809,
};

// What the reader gives back when its output failed (never shown).
const QString kOutFailed = QStringLiteral("-");

QString XlsDamaged() { return QStringLiteral("文件已损坏，不是有效的工作簿"); }

// Gathers entries and passes them on in blocks of about 64 KB, so that the output is not held in
// memory whole. Numbers go out low byte first on any machine. The device is borrowed and must
// outlive this object.
class XlsOut {
 public:
  explicit XlsOut(QIODevice& out) : out_(out) {}
  void Tag(char t) { buf_.append(t); }
  // The head of a cell entry is 7 bytes: tag, 4-byte row, 2-byte column. The value needs its own
  // call right after this one.
  void Cell(char t, quint32 r, quint16 c) {
    Tag(t);
    U32(r);
    U16(c);
  }
  void U8(quint8 v) { buf_.append(char(v)); }
  void U32(quint32 v) { Raw(qToLittleEndian(v)); }
  void U16(quint16 v) { Raw(qToLittleEndian(v)); }
  void F64(double d) {
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    Raw(qToLittleEndian(bits));
  }
  // The length counts UTF-8 bytes, not characters: two Chinese characters of 3 bytes each go out
  // as 6 and then the 6 bytes.
  void Text(const QByteArray& s) {
    U32(quint32(s.size()));
    buf_.append(s);
  }
  // A short write is a failure, and ok_ is never set back, so one failed block makes every later
  // Flush return false.
  bool Flush() {
    if (!buf_.isEmpty() && out_.write(buf_) != buf_.size()) ok_ = false;
    buf_.clear();
    return ok_;
  }
  // Below 65536 bytes this returns true without looking at ok_, so callers have to stop at the
  // first false, and the last entries need a Flush.
  bool FlushIfFull() { return buf_.size() < (1 << 16) || Flush(); }

 private:
  template <class T>
  void Raw(T v) {
    buf_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  QIODevice& out_;
  QByteArray buf_;
  bool ok_ = true;
};

// The body points into the walked stream and holds only while that stream lives unchanged.
struct XlsRecord {
  quint16 id = 0;
  QByteArrayView body;
};

// The records of the stream from a given place; a record whose length runs
// past the end ends them.
class RecordWalk {
 public:
  RecordWalk(const QByteArray& s, qsizetype at) : s_(s), pos_(at) {}
  bool Next(XlsRecord* r) {
    // The place may come straight from the file. Subtracting it from the size turns a place past
    // the end into a negative rest, which fails the test.
    if (pos_ < 0 || s_.size() - pos_ < 4) return false;
    const quint16 id = qFromLittleEndian<quint16>(s_.constData() + pos_);
    const quint16 len = qFromLittleEndian<quint16>(s_.constData() + pos_ + 2);
    if (s_.size() - pos_ - 4 < len) return false;
    *r = {id, QByteArrayView(s_.constData() + pos_ + 4, len)};
    pos_ += 4 + len;
    return true;
  }
  // The next record's type, 0 when there is none.
  quint16 PeekId() const {
    if (pos_ < 0 || s_.size() - pos_ < 4) return 0;
    return qFromLittleEndian<quint16>(s_.constData() + pos_);
  }
  qsizetype Pos() const { return pos_; }

 private:
  const QByteArray& s_;
  qsizetype pos_;
};

// A record's body and its CONTINUE records read as one, where a text that
// runs into the next piece starts it with a new flags byte.
class Pieces {
 public:
  // Pieces are views, not copies of the bytes, so the stream must outlive them.
  void Add(QByteArrayView v) { parts_.push_back(v); }
  // Used-up and empty pieces are passed first, so an end exactly on a border counts as the end.
  bool AtEnd() {
    Settle();
    return part_ >= parts_.size();
  }
  bool U8(quint8* v) {
    char c;
    if (!Bytes(&c, 1)) return false;
    *v = quint8(c);
    return true;
  }
  bool U16(quint16* v) {
    char b[2];
    if (!Bytes(b, 2)) return false;
    *v = qFromLittleEndian<quint16>(b);
    return true;
  }
  bool U32(quint32* v) {
    char b[4];
    if (!Bytes(b, 4)) return false;
    *v = qFromLittleEndian<quint32>(b);
    return true;
  }
  // Crosses borders without expecting a flags byte, since only characters are announced anew
  // there.
  bool Skip(quint64 n) {
    while (n > 0) {
      if (AtEnd()) return false;
      const quint64 step = qMin<quint64>(n, quint64(parts_[part_].size() - at_));
      at_ += qsizetype(step);
      n -= step;
    }
    return true;
  }
  // `count` characters, one or two bytes each as `wide` says, and as the
  // flags byte that starts each further piece says from there on.
  bool Chars(quint32 count, bool wide, QString* out) {
    out->clear();
    while (count > 0) {
      // The border is handled here because Settle would cross it silently and the flags byte would
      // be read as a character. This also covers a text whose head fills its piece, with all
      // characters in the next one.
      if (part_ < parts_.size() && at_ >= parts_[part_].size()) {
        ++part_;
        at_ = 0;
        quint8 flags;
        if (part_ >= parts_.size() || !U8(&flags)) return false;
        wide = flags & 1;
      }
      if (part_ >= parts_.size()) return false;
      const qsizetype width = wide ? 2 : 1;
      // Takes the whole characters this piece still holds. With 10 wide ones to read and 12 bytes
      // left, n is 6; if the next piece starts with flags 0, the 4 bytes after that give the rest.
      const quint32 n = quint32(qMin<qsizetype>((parts_[part_].size() - at_) / width, count));
      if (n == 0) return false;  // half a character
      const char* p = parts_[part_].data() + at_;
      // The one-byte form keeps just the low byte of each UTF-16 unit, which Latin-1 decoding
      // restores; the code page plays no part.
      if (wide) {
        QString piece(n, Qt::Uninitialized);  // the bytes may lie anywhere
        std::memcpy(piece.data(), p, size_t(n) * 2);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
          for (QChar& c : piece) c = QChar(qFromLittleEndian(c.unicode()));
        out->append(piece);
      } else
        out->append(QString::fromLatin1(p, n));
      at_ += n * width;
      count -= n;
    }
    return true;
  }

 private:
  void Settle() {
    while (part_ < parts_.size() && at_ >= parts_[part_].size()) {
      ++part_;
      at_ = 0;
    }
  }
  // Goes byte by byte so that a number cut by a border is put together from both pieces.
  bool Bytes(char* to, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
      Settle();
      if (part_ >= parts_.size()) return false;
      to[i] = parts_[part_][at_++];
    }
    return true;
  }
  std::vector<QByteArrayView> parts_;
  size_t part_ = 0;
  qsizetype at_ = 0;
};

// Texts of the older format, in the file's code page.
class CodePage {
 public:
  ~CodePage() {
    if (cd_ != iconv_t(-1)) iconv_close(cd_);
  }
  // May be called again, as the former converter is closed first. A page iconv does not know falls
  // back to CP1252; if that fails too, cd_ stays -1 and Decode uses Latin-1.
  void Set(quint16 page) {
    if (cd_ != iconv_t(-1)) iconv_close(cd_);
    QByteArray name;
    switch (page) {
      case 367:
        name = "ASCII";
        break;
      case 1200:
        name = "UTF-16LE";
        break;
      case 10000:
        name = "MACINTOSH";
        break;
      case 32768:
        name = "MACINTOSH";
        break;
      case 32769:
        name = "CP1252";
        break;
      default:
        name = "CP" + QByteArray::number(page);
        break;
    }
    cd_ = iconv_open("UTF-8", name.constData());
    if (cd_ == iconv_t(-1)) cd_ = iconv_open("UTF-8", "CP1252");
  }
  QString Decode(QByteArrayView bytes) {
    if (cd_ == iconv_t(-1)) Set(1252);
    if (cd_ == iconv_t(-1)) return QString::fromLatin1(bytes);
    // Puts the converter back to its starting state, so nothing left over from the previous text
    // affects this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Room for a 4-byte UTF-8 character from every input byte; toLeft tells below how much stayed
    // unused.
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* to = out.data();
    size_t toLeft = size_t(out.size());
    while (inLeft > 0) {
      // iconv moves `in` and `to` as it goes, so after a skipped byte the work resumes behind what
      // is already converted. Errors other than a bad or cut-off sequence end the text with what
      // it has so far.
      if (iconv(cd_, &in, &inLeft, &to, &toLeft) != size_t(-1)) break;
      if (errno != EILSEQ && errno != EINVAL) break;
      // A byte the code page does not know is skipped.
      ++in;
      --inLeft;
    }
    out.truncate(out.size() - qsizetype(toLeft));
    return QString::fromUtf8(out);
  }

 private:
  // Owned here. The value iconv_open gives on failure also stands for "none open", so it is tested
  // before each close.
  iconv_t cd_ = iconv_t(-1);
};

enum class NumberKind : quint8 { Plain, Date, Time, DateTime };

// What a number format shows: a date, a time, both, or a plain number.
// Texts in quotes, escaped characters and the bracketed parts (but for
// elapsed hours, minutes and seconds) say nothing.
NumberKind KindOfFormat(const QString& f) {
  bool date = false, time = false, month = false;
  for (qsizetype i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == u'"') {
      const qsizetype end = f.indexOf(u'"', i + 1);
      // A quote that is never closed hides the rest of the format.
      i = end < 0 ? f.size() : end;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
    } else if (c == u'[') {
      const qsizetype end = f.indexOf(u']', i + 1);
      const QString inner = f.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
      // Only one letter repeated counts: [h] and [mm] show elapsed time, while [Red] does not.
      if (!inner.isEmpty() && inner.count(inner[0]) == inner.size() &&
          (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's'))
        time = true;
      i = end < 0 ? f.size() : end;
    } else if (c == u';') {
      // Later sections are for other numbers, such as negative ones; the first decides.
      break;
    } else {
      const char16_t l = c.toLower().unicode();
      if (l == u'y' || l == u'd') date = true;
      if (l == u'h' || l == u's') time = true;
      if (l == u'm') month = true;
    }
  }
  // An m beside hours or seconds means minutes, otherwise a month: "h:mm" stays a time, "mmm"
  // becomes a date, and "d h:mm" is both because of its d.
  if (month && !time) date = true;
  if (date && time) return NumberKind::DateTime;
  if (date) return NumberKind::Date;
  if (time) return NumberKind::Time;
  return NumberKind::Plain;
}

// The built-in formats that show dates and times.
NumberKind KindOfBuiltIn(quint16 id) {
  // Asked only for ids the file gives no readable format of its own.
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
    return NumberKind::Date;
  if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
    return NumberKind::Time;
  if (id == 22) return NumberKind::DateTime;
  return NumberKind::Plain;
}

// A serial date as its text; empty for numbers no date has.
QString DateText(double v, NumberKind kind, bool from1904) {
  // Negated so that NaN fails as well. In the 1900 system 2958465 is 9999-12-31, so the bound is
  // the first number past it.
  if (!(v >= 0 && v < 2958466)) return {};
  qint64 days = qint64(std::floor(v));
  qint64 secs = std::llround((v - double(days)) * 86400);
  // Rounding can reach a full day: 1.999999 leaves 86399.9 seconds, rounded to 86400, which would
  // read 24:00:00. It becomes day 2 at 00:00:00.
  if (secs >= 86400) {
    ++days;
    secs -= 86400;
  }
  QString dayText;
  if (from1904) {
    dayText = QDate(1904, 1, 1).addDays(days).toString(u"yyyy-MM-dd");
  } else if (days == 60) {
    dayText = QStringLiteral("1900-02-29");  // the day the old calendar counts
  } else {
    // The base moves back a day after the false leap day: 59 is 1899-12-31 plus 59 days,
    // 1900-02-28, and 61 is 1899-12-30 plus 61 days, 1900-03-01.
    dayText = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days).toString(u"yyyy-MM-dd");
  }
  const QString timeText = QStringLiteral("%1:%2:%3")
                               .arg(secs / 3600, 2, 10, QChar(u'0'))
                               .arg(secs / 60 % 60, 2, 10, QChar(u'0'))
                               .arg(secs % 60, 2, 10, QChar(u'0'));
  switch (kind) {
    case NumberKind::Date:
      return dayText;
    case NumberKind::Time:
      return timeText;
    case NumberKind::DateTime:
      return dayText + u' ' + timeText;
    case NumberKind::Plain:
      break;
  }
  return {};
}

// Reads 8 bytes without a check of its own, so callers test the body's length first.
double F64At(QByteArrayView b, qsizetype at) {
  const quint64 bits = qFromLittleEndian<quint64>(b.data() + at);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// A number packed in 32 bits. Bit 1 set means a signed integer in the upper 30 bits, else those
// bits are the top of a double whose rest is zero; bit 0 set divides by 100. 0x134B has both set:
// 4939 >> 2 is 1234, giving 12.34. 0x3FF00000 gives 1.0.
double RkNumber(quint32 rk) {
  double d;
  if (rk & 2) {
    d = double(qint32(rk) >> 2);
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&d, &bits, sizeof d);
  }
  return (rk & 1) ? d / 100 : d;
}

// Serves one workbook: formats, counts and the failure build up from record to record and are
// never reset. Stream, limits and output are borrowed and must outlive it.
class BiffReader {
 public:
  BiffReader(const QByteArray& s, const WorkbookReadLimits& limits, XlsOut& w)
      : s_(s), limits_(limits), w_(w) {}

  // Empty when the whole workbook was written, else why not.
  QString Read() {
    struct Sheet {
      qsizetype at;
      QString name;
    };
    std::vector<Sheet> sheets;
    RecordWalk walk(s_, 0);
    XlsRecord r;
    if (!walk.Next(&r) || r.id != kBof || r.body.size() < 4) return XlsDamaged();
    // 0x0600 is BIFF8, whose texts are UTF-16; 0x0500 is the older format with texts in a code
    // page. Every text read later depends on this choice.
    const quint16 version = qFromLittleEndian<quint16>(r.body.data());
    if (version != 0x0600 && version != 0x0500) return XlsDamaged();
    wide_ = version == 0x0600;
    // Sheets are only noted here, and their cells wait until these records are through. A stream
    // that ends without kEof ends this part the same way.
    while (walk.Next(&r) && r.id != kEof) {
      switch (r.id) {
        case kFilePass:
          return QStringLiteral("工作簿有密码保护，无法读出");
        case kCodePage:
          if (r.body.size() >= 2) page_.Set(qFromLittleEndian<quint16>(r.body.data()));
          break;
        case kDateMode:
          if (r.body.size() >= 2) from1904_ = qFromLittleEndian<quint16>(r.body.data()) == 1;
          break;
        case kFormat:
          Format(Continued(r, walk));
          break;
        case kXf:
          // Cells name their entry by its position in this list with 16 bits, so entries past
          // 65536 could not be reached.
          if (r.body.size() >= 4 && xfFormats_.size() < 0x10000)
            xfFormats_.push_back(qFromLittleEndian<quint16>(r.body.data() + 2));
          break;
        case kSst:
          if (!Shared(Continued(r, walk))) return kOutFailed;
          break;
        case kBoundSheet: {
          // Six bytes of place, state and sheet type, then at least the count byte of the name.
          if (r.body.size() < 7) return XlsDamaged();
          // Worksheets only: no charts, macro sheets or modules.
          if (quint8(r.body[5]) != 0) break;
          if (sheets.size() >= size_t(limits_.maxSheets))
            return XlsTooLarge(QStringLiteral("其中的工作表多于 %1 个").arg(limits_.maxSheets));
          Pieces p;
          p.Add(r.body.sliced(6));
          QString name;
          // An older name is decoded at once, with the code page read so far.
          if (!ShortText(p, &name)) return XlsDamaged();
          sheets.push_back({qsizetype(qFromLittleEndian<quint32>(r.body.data())), name});
          break;
        }
        default:
          break;
      }
      if (!w_.FlushIfFull()) return kOutFailed;
    }
    if (sheets.empty()) return QStringLiteral("文件中没有工作表");
    qsizetype walked = 0;
    for (const Sheet& sh : sheets) {
      w_.Tag('S');
      w_.Text(sh.name.left(kMaxCellTextLength).toUtf8());
      const QString why = Cells(sh.at, sh.name, &walked);
      if (!why.isEmpty()) return why;
    }
    return QString();
  }

  bool OutOk() { return w_.Flush(); }

 private:
  // The record and the CONTINUE records after it.
  static Pieces Continued(const XlsRecord& r, RecordWalk& walk) {
    // Peeking leaves the first record that is not a CONTINUE for the caller's walk. At the end of
    // the stream PeekId gives 0, which stops the loop too.
    Pieces p;
    p.Add(r.body);
    XlsRecord c;
    while (walk.PeekId() == kContinue && walk.Next(&c)) p.Add(c.body);
    return p;
  }

  // A text's character count: 8-bit where `shortCount`, else 16-bit.
  bool TextCount(Pieces& p, bool shortCount, quint32* count) {
    if (shortCount) {
      quint8 n;
      if (!p.U8(&n)) return false;
      *count = n;
    } else {
      quint16 n;
      if (!p.U16(&n)) return false;
      *count = n;
    }
    return true;
  }

  // A text of the newer format: 16-bit count or 8-bit (`shortCount`), flags,
  // then what the flags announce around the characters.
  bool WideText(Pieces& p, bool shortCount, QString* out) {
    quint32 count;
    if (!TextCount(p, shortCount, &count)) return false;
    quint8 flags;
    if (!p.U8(&flags)) return false;
    // Both sizes stand before the characters, but what they measure follows them: 4 bytes a run,
    // then the extra block. Without skipping both exactly, the next shared text would start in the
    // wrong place.
    quint16 runs = 0;
    quint32 extra = 0;
    if ((flags & 0x08) && !p.U16(&runs)) return false;
    if ((flags & 0x04) && !p.U32(&extra)) return false;
    if (!p.Chars(count, flags & 1, out)) return false;
    return p.Skip(quint64(runs) * 4) && p.Skip(extra);
  }

  // A text of the older format: a count, then bytes in the code page.
  bool NarrowText(Pieces& p, bool shortCount, QString* out) {
    quint32 count;
    if (!TextCount(p, shortCount, &count)) return false;
    // All bytes are gathered before decoding, so a multi-byte character cut by a border stays
    // whole.
    QByteArray bytes;
    for (quint32 i = 0; i < count; ++i) {
      quint8 b;
      if (!p.U8(&b)) return false;
      bytes.append(char(b));
    }
    *out = page_.Decode(bytes);
    return true;
  }

  bool ShortText(Pieces& p, QString* out) {
    return wide_ ? WideText(p, true, out) : NarrowText(p, true, out);
  }
  bool Text(Pieces& p, QString* out) {
    return wide_ ? WideText(p, false, out) : NarrowText(p, false, out);
  }

  void Format(Pieces p) {
    quint16 id;
    QString code;
    if (!p.U16(&id)) return;
    // Format codes have a 16-bit count in the newer format and an 8-bit one in the older, so
    // neither Text nor ShortText fits. An id given twice keeps its last format.
    if (wide_ ? WideText(p, false, &code) : NarrowText(p, true, &code))
      formatKinds_.insert(id, KindOfFormat(code));
  }

  NumberKind KindOfXf(quint16 xf) const {
    // An index past the list gives a plain number instead of an error, so the value is kept.
    if (xf >= xfFormats_.size()) return NumberKind::Plain;
    const quint16 f = xfFormats_[xf];
    const auto it = formatKinds_.constFind(f);
    return it != formatKinds_.constEnd() ? *it : KindOfBuiltIn(f);
  }

  // The shared texts, passed on one by one as they are read: a list that
  // ends early ends there, its cells naming what is past it are damaged.
  bool Shared(Pieces p) {
    // These 8 bytes hold the file's own text counts, which are not relied on; sharedCount_ counts
    // the texts really passed on and bounds the indexes in cells.
    if (!p.Skip(8)) return true;
    QString t;
    while (!p.AtEnd() && WideText(p, false, &t)) {
      w_.Tag('P');
      w_.Text(t.left(kMaxCellTextLength).toUtf8());
      ++sharedCount_;
      if (!w_.FlushIfFull()) return false;
    }
    return true;
  }

  // Called just before a cell is written, so records left out do not count. With a limit of 100
  // the 101st call fails and leaves the reason in failure_ for Cells to return.
  bool Count() {
    if (++cells_ <= limits_.maxCells) return true;
    failure_ = TooManyCells(limits_.maxCells);
    return false;
  }

  void Number(quint32 row, quint16 col, quint16 xf, double v) {
    const NumberKind kind = KindOfXf(xf);
    // A date format on a number no date has, such as -1, also gives an empty text; the raw number
    // is then written.
    const QString text = kind == NumberKind::Plain ? QString() : DateText(v, kind, from1904_);
    if (!text.isEmpty()) {
      w_.Cell('T', row, col);
      w_.Text(text.toUtf8());
    } else {
      w_.Cell('D', row, col);
      w_.F64(v);
    }
  }

  void OwnText(quint32 row, quint16 col, const QString& t) {
    w_.Cell('T', row, col);
    w_.Text(t.left(kMaxCellTextLength).toUtf8());
  }

  // The cells of the sheet whose first record is at `at`; `walked` counts
  // the bytes of all sheets read, which never pass the stream's.
  // Empty when read, else why not.
  QString Cells(qsizetype at, const QString& name, qsizetype* walked) {
    const QString damaged = QStringLiteral("文件已损坏，无法读出工作表“%1”").arg(name);
    RecordWalk walk(s_, at);
    XlsRecord r;
    if (at < 0 || !walk.Next(&r) || r.id != kBof) return damaged;
    int depth = 1;  // charts inside the sheet come in records of their own
    bool formulaText = false;
    quint32 textRow = 0;
    quint16 textCol = 0;
    while (depth > 0) {
      // Running out of records before the sheet's own kEof is damage, unlike in the workbook part.
      if (!walk.Next(&r)) return damaged;
      if (r.id == kBof) ++depth;
      if (r.id == kEof) --depth;
      // An inner kBof has already raised depth and the sheet's kEof has brought it to 0, so both
      // are passed over here along with everything inside a chart.
      if (depth != 1) continue;
      const QByteArrayView b = r.body;
      const auto u16 = [&](qsizetype i) { return qFromLittleEndian<quint16>(b.data() + i); };
      // A formula's text comes before any other cell.
      if (r.id == kNumber || r.id == kRk || r.id == kMulRk || r.id == kLabelSst || r.id == kLabel ||
          r.id == kRString || r.id == kBoolErr || r.id == kFormula || r.id == kBlank ||
          r.id == kMulBlank)
        formulaText = false;
      // A record too short for its fields is left out and the sheet goes on; a bad shared index or
      // a text that breaks off ends the reading.
      switch (r.id) {
        case kNumber:
          if (b.size() < 14 || !Count()) break;
          Number(u16(0), u16(2), u16(4), F64At(b, 6));
          break;
        case kRk:
          if (b.size() < 10 || !Count()) break;
          Number(u16(0), u16(2), u16(4), RkNumber(qFromLittleEndian<quint32>(b.data() + 6)));
          break;
        case kMulRk: {
          if (b.size() < 6) break;
          // The body is row, first column, 6 bytes for each cell, last column. With 24 bytes n is
          // 3; for i = 2 the format index is at 16 and the number at 18.
          const qsizetype n = (b.size() - 6) / 6;
          for (qsizetype i = 0; i < n && Count(); ++i) {
            const qsizetype o = 4 + 6 * i;
            Number(u16(0), quint16(u16(2) + i), u16(o),
                   RkNumber(qFromLittleEndian<quint32>(b.data() + o + 2)));
          }
          break;
        }
        case kLabelSst: {
          if (b.size() < 10) break;
          const quint32 i = qFromLittleEndian<quint32>(b.data() + 6);
          // Keeps the rule that an 'L' entry names a text already sent as a 'P' entry.
          if (i >= sharedCount_) return damaged;
          if (!Count()) break;
          w_.Cell('L', u16(0), u16(2));
          w_.U32(i);
          break;
        }
        case kLabel:
        case kRString: {
          if (b.size() < 8) break;
          Pieces p;
          p.Add(b.sliced(6));
          QString t;
          if (!Text(p, &t)) return damaged;
          if (!t.isEmpty() && Count()) OwnText(u16(0), u16(2), t);
          break;
        }
        case kBoolErr: {
          if (b.size() < 8) break;
          const quint8 v = quint8(b[6]);
          // Byte 7 is 0 for a logical value, else byte 6 is an error code. A code without a text
          // is neither written nor counted, as that test comes before Count.
          if (b[7] == 0) {
            if (!Count()) break;
            w_.Cell('B', u16(0), u16(2));
            w_.U8(v ? 1 : 0);
          } else if (XlsErrorText(v) && Count()) {
            w_.Cell('R', u16(0), u16(2));
            w_.U8(v);
          }
          break;
        }
        case kFormula: {
          if (b.size() < 14) break;
          const quint16 row = u16(0), col = u16(2);
          // The 8 result bytes are a double unless the last two are 0xFFFF; then byte 6 is the
          // kind and byte 8 the value. Kinds other than 0, 1 and 2 write nothing.
          if (u16(12) != 0xFFFF) {
            if (!Count()) break;
            Number(row, col, u16(4), F64At(b, 6));
            break;
          }
          const quint8 type = quint8(b[6]), v = quint8(b[8]);
          if (type == 0) {
            // The text follows in a record of its own.
            formulaText = true;
            textRow = row;
            textCol = col;
          } else if (type == 1) {
            if (!Count()) break;
            w_.Cell('B', row, col);
            w_.U8(v ? 1 : 0);
          } else if (type == 2 && XlsErrorText(v) && Count()) {
            w_.Cell('R', row, col);
            w_.U8(v);
          }
          break;
        }
        case kString: {
          // Only cell records clear the flag, so records of other types may stand between a
          // formula and its text. A text no formula waits for is ignored.
          if (!formulaText) break;
          formulaText = false;
          Pieces p = Continued(r, walk);
          QString t;
          if (!Text(p, &t)) return damaged;
          if (!t.isEmpty() && Count()) OwnText(textRow, textCol, t);
          break;
        }
        default:
          break;
      }
      // Tested here because a break inside a case leaves the switch, not the loop.
      if (!failure_.isEmpty()) return failure_;
      if (!w_.FlushIfFull()) return kOutFailed;
    }
    *walked += walk.Pos() - at;
    // Sheets that share their records would cost their bytes again.
    if (*walked > s_.size()) return damaged;
    return QString();
  }

  const QByteArray& s_;
  const WorkbookReadLimits& limits_;
  XlsOut& w_;
  bool wide_ = true;
  bool from1904_ = false;
  CodePage page_;
  std::vector<quint16> xfFormats_;
  QHash<quint16, NumberKind> formatKinds_;
  quint32 sharedCount_ = 0;
  qint64 cells_ = 0;
  QString failure_;
};

}  // namespace

// Returns whether the output took everything, not whether the workbook was good: a damaged one
// still gives true, with its message in an 'E' entry.
bool WriteXlsValuesOf(const QByteArray& file, const WorkbookReadLimits& limits, QIODevice& out) {
  const QByteArray head(kXlsValuesMagic);
  if (out.write(head) != head.size()) return false;
  XlsOut w(out);
  const auto fail = [&](const QString& m) {
    w.Tag('E');
    w.Text(m.toUtf8());
    return w.Flush();
  };
  QByteArray stream;
  QString error;
  if (!XlsWorkbookStream(file, &stream, &error)) return fail(error);
  BiffReader reader(stream, limits, w);
  const QString why = reader.Read();
  // Must come before the test of `why`: after a failed write that holds kOutFailed, which is no
  // message for the stream.
  if (!reader.OutOk()) return false;
  if (!why.isEmpty()) return fail(why);
  // Written only after every sheet was read, so a stream ending in neither 'Z' nor 'E' was cut
  // short.
  w.Tag('Z');
  return w.Flush();
}

bool WriteXlsValues(const QString& path, const WorkbookReadLimits& limits, QIODevice& out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    // XlsOut only buffers until Flush, so the head still goes out first; the order of the && below
    // ensures it.
    const QByteArray head(kXlsValuesMagic);
    XlsOut w(out);
    w.Tag('E');
    w.Text(QStringLiteral("无法打开这个文件").toUtf8());
    return out.write(head) == head.size() && w.Flush();
  }
  // One byte more than allowed is enough to tell that a file is too large, without reading the
  // rest.
  const QByteArray file = f.read(limits.maxFileBytes + 1);
  if (file.size() > limits.maxFileBytes) {
    const QByteArray head(kXlsValuesMagic);
    XlsOut w(out);
    w.Tag('E');
    w.Text(XlsTooLarge(QStringLiteral("文件大于 %1 MB").arg(limits.maxFileBytes >> 20)).toUtf8());
    return out.write(head) == head.size() && w.Flush();
  }
  return WriteXlsValuesOf(file, limits, out);
}

}  // namespace platform
