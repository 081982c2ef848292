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

class Reader {
 public:
  explicit Reader(const QByteArray& s) : s_(s) {}
  bool AtEnd() const { return pos_ >= s_.size(); }
  bool Tag(char* t) {
    if (AtEnd()) return false;
    *t = s_[pos_++];
    return true;
  }
  template <class T>
  bool Num(T* v) {
    if (s_.size() - pos_ < qsizetype(sizeof(T))) return false;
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
    if (!Num(&n) || n > maxBytes || s_.size() - pos_ < qsizetype(n)) return false;
    *out = QString::fromUtf8(s_.constData() + pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(qsizetype n) {
    if (s_.size() - pos_ < n) return false;
    pos_ += n;
    return true;
  }

 private:
  const QByteArray& s_;
  qsizetype pos_ = 0;
};

QString StreamTooLarge(const WorkbookReadLimits& limits) {
  return XlsTooLarge(QStringLiteral("其中的内容多于 %1 MB").arg(limits.maxTotalBytes >> 20));
}

// UTF-8 of the longest cell text the workbook keeps, and a little more.
constexpr quint32 kMaxTextBytes = 4 * kMaxCellTextLength;

}  // namespace

std::shared_ptr<Workbook> WorkbookFromXlsValues(const QByteArray& stream, QString* error,
                                                const WorkbookReadLimits& limits,
                                                qint64 fileBytes) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return std::shared_ptr<Workbook>();
  };
  const qsizetype magic = qsizetype(std::strlen(kXlsValuesMagic));
  if (!stream.startsWith(QByteArray::fromRawData(kXlsValuesMagic, magic)))
    return fail(CannotRead());
  ReadMeter meter(limits, fileBytes < 0 ? stream.size() : fileBytes);
  Reader in(stream);
  in.Skip(magic);
  auto book = std::make_shared<Workbook>(0);
  Worksheet* ws = nullptr;
  qint64 cells = 0;
  qint64 chars = 0;  // of the texts kept: the shared ones once
  QStringList shared;
  for (;;) {
    char tag;
    if (!in.Tag(&tag)) return fail(CannotRead());
    if (tag == 'Z') break;
    if (tag == 'P') {
      QString t;
      if (!in.Text(&t, kMaxTextBytes)) return fail(CannotRead());
      t.truncate(kMaxCellTextLength);
      if ((chars += t.size()) > limits.maxTextChars) return fail(TooMuchText(limits.maxTextChars));
      if (!meter.Charge(kMapNodeCost + kCharCost * t.size())) return fail(TooLargeToRead());
      shared.append(t);
      continue;
    }
    if (tag == 'E') {
      QString m;
      if (!in.Text(&m, kMaxTextBytes) || m.isEmpty()) return fail(CannotRead());
      return fail(m);
    }
    if (tag == 'S') {
      QString name;
      if (!in.Text(&name, kMaxTextBytes) || book->Count() >= limits.maxSheets)
        return fail(CannotRead());
      if (!meter.Charge(kSheetCost + kCharCost * name.size())) return fail(TooLargeToRead());
      ws = book->Insert(book->Count(), name);
      continue;
    }
    quint32 r;
    quint16 c;
    if (!ws || !in.Num(&r) || !in.Num(&c) || r >= quint32(kMaxRows) || c >= kMaxColumns)
      return fail(CannotRead());
    if (++cells > limits.maxCells) return fail(TooManyCells(limits.maxCells));
    CellValue value;
    if (tag == 'I') {
      qint64 i;
      if (!in.Num(&i)) return fail(CannotRead());
      value = CellValue(i);
    } else if (tag == 'D') {
      double d;
      if (!in.F64(&d)) return fail(CannotRead());
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
        value = CellValue(qint64(d));
      else
        value = CellValue(d);
    } else if (tag == 'T') {
      QString t;
      if (!in.Text(&t, kMaxTextBytes)) return fail(CannotRead());
      if (!t.isEmpty()) value = t.left(kMaxCellTextLength);
      if ((chars += value.TextValue().size()) > limits.maxTextChars)
        return fail(TooMuchText(limits.maxTextChars));
    } else if (tag == 'L') {
      quint32 i;
      if (!in.Num(&i) || i >= quint32(shared.size())) return fail(CannotRead());
      if (!shared[i].isEmpty()) value = shared[i];
    } else if (tag == 'B') {
      quint8 b;
      if (!in.Num(&b) || b > 1) return fail(CannotRead());
      value = CellValue(b == 1);
    } else if (tag == 'R') {
      quint8 code;
      if (!in.Num(&code) || !XlsErrorText(code)) return fail(CannotRead());
      value = CellValue::Error(QString::fromLatin1(XlsErrorText(code)));
    } else {
      return fail(CannotRead());
    }
    if (!meter.Charge(kMapNodeCost + qint64(sizeof(Cell)) + kCharCost * value.TextValue().size()))
      return fail(TooLargeToRead());
    if (!value.IsEmpty()) ws->CellAt(int(r) + 1, int(c) + 1).value = value;
  }
  if (!in.AtEnd() || book->Count() == 0) return fail(CannotRead());
  book->Activate(book->Sheet(1));
  book->Saved = true;
  book->ValuesOnly = true;
  return book;
}

QString XlsReaderProgram() {
  if (!setup().program.isEmpty()) return setup().program;
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/zu-xlsread");
  if (QFileInfo(beside).isExecutable()) return beside;
  return QStringLiteral(ZU_XLS_READER_BUILD_PATH);
}

void SetXlsReaderProgram(const QString& program, int timeoutMs) {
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
  child.setStandardInputFile(QProcess::nullDevice());
  child.start(program, {path, QString::number(limits.maxSheets), QString::number(limits.maxCells)},
              QIODevice::ReadOnly);
  if (!child.waitForStarted())
    return fail(QStringLiteral("无法启动读取程序“%1”，无法读出这个文件").arg(program));

  const int timeoutMs = setup().timeoutMs > 0 ? setup().timeoutMs : kDefaultTimeoutMs;
  QDeadlineTimer deadline(timeoutMs);
  QByteArray stream;
  auto stop = [&](const QString& m) {
    child.kill();
    child.waitForFinished(-1);
    return fail(m);
  };
  for (;;) {
    const int slice = int(qBound(qint64(1), deadline.remainingTime(), qint64(1000)));
    const bool more = child.waitForReadyRead(slice);
    stream += child.readAllStandardOutput();
    if (stream.size() > limits.maxTotalBytes) return stop(StreamTooLarge(limits));
    if (child.state() == QProcess::NotRunning) break;
    if (deadline.hasExpired()) return stop(QStringLiteral("读取文件超时，无法读出这个文件"));
    if (!more) child.waitForFinished(qMin(slice, 100));
  }
  stream += child.readAllStandardOutput();
  if (stream.size() > limits.maxTotalBytes) return fail(StreamTooLarge(limits));
  if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
    return fail(CannotRead());
  return WorkbookFromXlsValues(stream, error, limits, QFileInfo(path).size());
}

}  // namespace platform
