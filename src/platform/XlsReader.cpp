/*
 * Runs a separate program on a workbook file and builds a Workbook from the records it writes to
 * its standard output. ReadXls feeds the output piece by piece to a ValuesBuilder, which checks
 * the leading magic, takes whole records, keeps the start of an unfinished one for the next piece
 * and counts everything against the read limits. Finish gives the workbook out once the end record
 * has come with nothing left over; WorkbookFromXlsValues takes the same path for a stream already
 * in memory. The program's path and time-out are one setting for the whole process.
 */
#include "platform/XlsReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "platform/ReadMeter.h"
#include "platform/Workbook.h"
#include "platform/XlsValues.h"

namespace platform {

namespace {

constexpr int kDefaultTimeoutMs = 60'000;

struct ReaderSetup {
  QString program;
  int timeoutMs = 0;
};

ReaderSetup& setup() {
  static ReaderSetup s;
  return s;
}

QString CannotRead() { return QStringLiteral("无法读出这个文件，文件已损坏或不是有效的工作簿"); }

// Reads records from the part of the stream received so far; a read that
// runs out of bytes says so (Short), so that the record waits for more.
class Reader {
 public:
  // Refers to the caller's bytes, which must not change while it reads: Feed removes what was
  // taken after its loop.
  explicit Reader(const QByteArray& s) : s_(s) {}
  bool AtEnd() const { return pos_ >= s_.size(); }
  bool Short() const { return short_; }
  qsizetype Pos() const { return pos_; }
  bool Tag(char* t) {
    if (!Have(1)) return false;
    *t = s_[pos_++];
    return true;
  }
  // Moves on when the whole number is there and otherwise leaves the position alone.
  template <class T>
  bool Num(T* v) {
    if (!Have(qsizetype(sizeof(T)))) return false;
    *v = qFromLittleEndian<T>(s_.constData() + pos_);
    pos_ += sizeof(T);
    return true;
  }
  bool F64(double* d) {
    quint64 bits;
    if (!Num(&bits)) return false;
    std::memcpy(d, &bits, sizeof bits);
    return true;
  }
  bool Text(QString* out, quint32 maxBytes) {
    quint32 n;
    // The length is checked before the bytes are asked for. One over the maximum fails without
    // Short and so counts as damage; a length of 5 with 3 bytes there sets Short and waits.
    if (!Num(&n) || n > maxBytes || !Have(qsizetype(n))) return false;
    *out = QString::fromUtf8(s_.constData() + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  bool Have(qsizetype n) {
    if (s_.size() - pos_ >= n) return true;
    short_ = true;
    return false;
  }
  const QByteArray& s_;
  qsizetype pos_ = 0;
  bool short_ = false;
};

QString StreamTooLarge(const WorkbookReadLimits& limits) {
  return XlsTooLarge(QStringLiteral("其中的内容多于 %1 MB").arg(limits.maxTotalBytes >> 20));
}

// UTF-8 of the longest cell text the workbook keeps, and a little more.
constexpr quint32 kMaxTextBytes = 4 * kMaxCellTextLength;

// The workbook built from the stream as it comes: what has been taken is
// let go, so that only the workbook grows.
class ValuesBuilder {
 public:
  ValuesBuilder(const WorkbookReadLimits& limits, qint64 fileBytes)
      : limits_(limits), meter_(limits, fileBytes), book_(std::make_shared<Workbook>(0)) {}

  // False once the stream is past a limit (Error() says which). A damaged
  // stream is taken to its end unread, counted against the limit.
  bool Feed(const QByteArray& more) {
    if (stopped_) return false;
    // Counted before the bytes are kept, so bytes dropped after damage count too.
    if ((received_ += more.size()) > limits_.maxTotalBytes) return Stop(StreamTooLarge(limits_));
    if (!error_.isEmpty()) return true;
    pending_ += more;
    if (!magicSeen_) {
      const qsizetype magic = qsizetype(std::strlen(kXlsValuesMagic));
      // The magic may itself arrive in pieces, so as much of it as is there is compared, and a
      // wrong first byte is noticed at once.
      const QByteArrayView head(pending_.constData(), qMin(magic, pending_.size()));
      if (!QByteArrayView(kXlsValuesMagic, head.size()).startsWith(head)) return Damaged();
      if (pending_.size() < magic) return true;
      pending_.remove(0, magic);
      magicSeen_ = true;
    }
    Reader in(pending_);
    qsizetype taken = 0;
    while (!in.AtEnd()) {
      if (ended_) return Damaged();  // bytes after the end
      if (!One(in)) {
        // A record fails in three ways: with an error set, short of bytes, or neither, which is an
        // overlong text and becomes damage here.
        if (error_.isEmpty() && !in.Short()) Fail(CannotRead());
        break;  // else the record waits for the rest of its bytes
      }
      taken = in.Pos();
    }
    if (error_.isEmpty())
      pending_.remove(0, taken);
    else
      pending_.clear();
    return !stopped_;
  }

  std::shared_ptr<Workbook> Finish(QString* error) {
    // An error found earlier keeps its own message; a stream without its end record or without a
    // sheet is refused as well.
    if (error_.isEmpty() && (!ended_ || !pending_.isEmpty() || book_->Count() == 0))
      error_ = CannotRead();
    if (!error_.isEmpty()) {
      if (error) *error = error_;
      return nullptr;
    }
    book_->Activate(book_->Sheet(1));
    book_->Saved = true;
    book_->ValuesOnly = true;
    return book_;
  }

  const QString& Error() const { return error_; }

 private:
  bool Fail(const QString& m) {
    error_ = m;
    return false;
  }
  // What Feed does with a damaged stream: drops it, and takes the rest.
  bool Damaged() {
    Fail(CannotRead());
    pending_.clear();
    return true;
  }
  // A limit reached: the read ends at once.
  bool Stop(const QString& m) {
    stopped_ = true;
    return Fail(m);
  }

  // One record; false when it is damaged, past a limit (error set) or not
  // all there yet (the reader short).
  bool One(Reader& in) {
    char tag;
    if (!in.Tag(&tag)) return false;
    if (tag == 'Z') return ended_ = true;
    if (tag == 'E') {
      QString m;
      if (!in.Text(&m, kMaxTextBytes)) return false;
      return Fail(m.isEmpty() ? CannotRead() : m);
    }
    // A shared text, which later 'L' records name by its place in the list. Empty ones are
    // appended too, or the places after them would shift.
    if (tag == 'P') {
      QString t;
      if (!in.Text(&t, kMaxTextBytes)) return false;
      // Cut before counting, so that the limits are charged for what is kept.
      t.truncate(kMaxCellTextLength);
      if ((chars_ += t.size()) > limits_.maxTextChars)
        return Stop(TooMuchText(limits_.maxTextChars));
      if (!meter_.Charge(kMapNodeCost + kCharCost * t.size())) return Stop(TooLargeToRead());
      shared_.append(t);
      return true;
    }
    if (tag == 'S') {
      QString name;
      if (!in.Text(&name, kMaxTextBytes)) return false;
      if (book_->Count() >= limits_.maxSheets) return Fail(CannotRead());
      if (!meter_.Charge(kSheetCost + kCharCost * name.size())) return Stop(TooLargeToRead());
      ws_ = book_->Insert(book_->Count(), name);
      return true;
    }
    // The remaining tags are cells, each starting with a row and a column counted from 0. A sheet
    // record must have come first.
    quint32 r;
    quint16 c;
    if (!in.Num(&r) || !in.Num(&c)) return false;
    if (!ws_ || r >= quint32(kMaxRows) || c >= kMaxColumns) return Fail(CannotRead());
    CellValue value;
    if (tag == 'I') {
      qint64 i;
      if (!in.Num(&i)) return false;
      value = CellValue(i);
    } else if (tag == 'D') {
      double d;
      if (!in.F64(&d)) return false;
      // Whole numbers below 2^53 in size become integers: 3.0 is stored as 3, while 2.5 stays a
      // number. Below that bound the conversion is exact, and the first test keeps infinities and
      // NaN away from it.
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
        value = CellValue(qint64(d));
      else
        value = CellValue(d);
    } else if (tag == 'T') {
      QString t;
      if (!in.Text(&t, kMaxTextBytes)) return false;
      if (!t.isEmpty()) value = t.left(kMaxCellTextLength);
      if ((chars_ += value.TextValue().size()) > limits_.maxTextChars)
        return Stop(TooMuchText(limits_.maxTextChars));
    } else if (tag == 'L') {
      quint32 i;
      if (!in.Num(&i)) return false;
      // A text can be named once it has been received, not before.
      if (i >= quint32(shared_.size())) return Fail(CannotRead());
      if (!shared_[i].isEmpty()) value = shared_[i];
    } else if (tag == 'B') {
      quint8 b;
      if (!in.Num(&b)) return false;
      if (b > 1) return Fail(CannotRead());
      value = CellValue(b == 1);
    } else if (tag == 'R') {
      quint8 code;
      if (!in.Num(&code)) return false;
      if (!XlsErrorText(code)) return Fail(CannotRead());
      value = CellValue::Error(QString::fromLatin1(XlsErrorText(code)));
    } else {
      return Fail(CannotRead());
    }
    // Empty cells count as well, though they are not stored, so a stream of nothing else still
    // reaches the limit.
    if (++cells_ > limits_.maxCells) return Stop(TooManyCells(limits_.maxCells));
    // A shared text is charged here for each cell that shows it, whereas chars_ counts it once.
    if (!meter_.Charge(kMapNodeCost + qint64(sizeof(Cell)) + kCharCost * value.TextValue().size()))
      return Stop(TooLargeToRead());
    if (!value.IsEmpty()) ws_->CellAt(int(r) + 1, int(c) + 1).value = value;
    return true;
  }

  // A reference, so the limits must outlive the builder.
  const WorkbookReadLimits& limits_;
  ReadMeter meter_;
  std::shared_ptr<Workbook> book_;
  Worksheet* ws_ = nullptr;
  QByteArray pending_;
  qint64 received_ = 0;
  bool magicSeen_ = false;
  bool ended_ = false;
  bool stopped_ = false;
  qint64 cells_ = 0;
  qint64 chars_ = 0;  // of the texts kept: the shared ones once
  QStringList shared_;
  QString error_;
};

}  // namespace

std::shared_ptr<Workbook> WorkbookFromXlsValues(const QByteArray& stream, QString* error,
                                                const WorkbookReadLimits& limits,
                                                qint64 fileBytes) {
  ValuesBuilder builder(limits, fileBytes < 0 ? stream.size() : fileBytes);
  // The result can be ignored, since Finish reports any error Feed has met.
  builder.Feed(stream);
  return builder.Finish(error);
}

// A program that was set comes first, then an executable beside the application, then the path
// fixed at build time.
QString XlsReaderProgram() {
  if (!setup().program.isEmpty()) return setup().program;
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/zu-xlsread");
  if (QFileInfo(beside).isExecutable()) return beside;
  return QStringLiteral(ZU_XLS_READER_BUILD_PATH);
}

void SetXlsReaderProgram(const QString& program, int timeoutMs) {
  // An empty program or a time of 0 brings back the default for that part.
  setup() = ReaderSetup{program, timeoutMs};
}

std::shared_ptr<Workbook> ReadXls(const QString& path, QString* error,
                                  const WorkbookReadLimits& limits) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return std::shared_ptr<Workbook>();
  };
  const QString program = XlsReaderProgram();
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // With no input to wait for, the child cannot hang on a read. Its error output goes to this
  // process's own, apart from the records.
  child.setStandardInputFile(QProcess::nullDevice());
  // The arguments go over as a list without a shell, so spaces in the path need no quoting.
  child.start(program, {path, QString::number(limits.maxSheets), QString::number(limits.maxCells)},
              QIODevice::ReadOnly);
  if (!child.waitForStarted())
    return fail(QStringLiteral("无法启动读取程序“%1”，无法读出这个文件").arg(program));

  const int timeoutMs = setup().timeoutMs > 0 ? setup().timeoutMs : kDefaultTimeoutMs;
  QDeadlineTimer deadline(timeoutMs);
  ValuesBuilder builder(limits, QFileInfo(path).size());
  // Waits after the kill so that the child is gone before its QProcess is destroyed.
  auto stop = [&](const QString& m) {
    child.kill();
    child.waitForFinished(-1);
    return fail(m);
  };
  for (;;) {
    // Waits at most a second at a time and at least 1 ms: 250 ms left gives 250, and an expired
    // deadline gives 1.
    const int slice = int(qBound(qint64(1), deadline.remainingTime(), qint64(1000)));
    const bool more = child.waitForReadyRead(slice);
    if (!builder.Feed(child.readAllStandardOutput())) return stop(builder.Error());
    if (child.state() == QProcess::NotRunning) break;
    if (deadline.hasExpired()) return stop(QStringLiteral("读取文件超时，无法读出这个文件"));
    // The wait for output can fail at once when the child has closed its output but still runs;
    // this pause keeps the loop from spinning.
    if (!more) child.waitForFinished(qMin(slice, 100));
  }
  // Takes what arrived between the last read and the child's end. After that a crash or a non-zero
  // exit refuses even a complete stream.
  if (!builder.Feed(child.readAllStandardOutput())) return fail(builder.Error());
  if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
    return fail(CannotRead());
  return builder.Finish(error);
}

}  // namespace platform
