/*
 * Turns a path or a byte array into a loaded workbook, or into sheets read on demand, picking the
 * reader by the leading bytes. The public loaders run an inner function under withinMemory, so a
 * failed allocation comes back as null with a message. Inside, the size is held to maxFileBytes
 * before anything is parsed, and the other limits are scaled to that size by ForFile before a
 * reader gets them. For .xlsx, XlsxSheets keeps the package open between calls and shares one
 * failure among all its sheets; an .xls is read whole at once.
 */
#include "platform/WorkbookFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <new>

#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/XlsReader.h"
#include "platform/XlsxParts.h"
#include "platform/XlsxReader.h"

namespace platform {

// Content shorter than a signature matches neither and is Unknown, so empty input needs no check
// of its own. Callers pass 8 bytes, the length of the longer signature.
WorkbookFileKind SniffWorkbook(const QByteArray& head) {
  if (head.startsWith(QByteArray("PK\x03\x04", 4))) return WorkbookFileKind::Xlsx;
  if (head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
    return WorkbookFileKind::Xls;
  return WorkbookFileKind::Unknown;
}

QString ReadLimitReached(ReadLimit limit) {
  // Indexed by the value of ReadLimit, so the texts must stay in the order of the enumerators.
  static const char16_t* const what[kReadLimitCount] = {u"解压出的内容",
                                                        u"单元格",
                                                        u"文字",
                                                        u"单元格格式（字体、填充、边框、数字格式）",
                                                        u"行高、列宽和行列格式",
                                                        u"合并单元格",
                                                        u"名称（打印标题等）",
                                                        u"工作表"};
  return QStringLiteral("文件过大：其中的%1超出了一次读取所能承担的限度，无法读出这个文件")
      .arg(QString::fromUtf16(what[int(limit)]));
}

QString TooLargeToRead() {
  return QStringLiteral("文件过大：读出其中的内容超出了一次读取所能承担的限度，无法读出这个文件");
}

WorkbookReadLimits WorkbookReadLimits::ForFile(qint64 fileBytes) const {
  WorkbookReadLimits grown = *this;
  // Both maxima keep the arithmetic valid whatever the caller set: the floor never divides by
  // zero, and the upper bound of the clamp is never below the lower. With the defaults a 5,000,000
  // byte file gets 2.5 times each bound, so 2,500,000 cells; one of 12,000,000 bytes is clamped to
  // 8,000,000 and gets 4,000,000.
  const qint64 floor = std::max<qint64>(1, floorBytes);
  const qint64 bytes = std::clamp(fileBytes, floor, floor * std::max<qint64>(1, maxGrowth));
  if (bytes == floor) return grown;
  // Each bound in proportion, rounded down.
  const auto grow = [&](qint64 bound) { return qint64((__int128(bound) * bytes) / floor); };
  // The product is formed in 128 bits, so a large bound does not overflow before the division.
  // Bounds not listed here, such as maxSheets and maxMerges, stay the same for every size.
  grown.maxCells = grow(maxCells);
  grown.maxTextChars = grow(maxTextChars);
  grown.maxPartBytes = grow(maxPartBytes);
  grown.maxTotalBytes = grow(maxTotalBytes);
  grown.budget = grow(budget);
  for (qint64& share : grown.shares) share = grow(share);
  return grown;
}

namespace {

QString NotAWorkbook() { return QStringLiteral("这个文件不是工作簿"); }

QString OutOfMemory() { return QStringLiteral("内存不足，工作簿过大，无法读出。"); }

// A workbook too large for the memory left is refused like any other that
// cannot be read.
template <class Read>
auto withinMemory(QString* error, Read read) -> decltype(read()) {
  // Only a failed allocation is caught. The empty result must mean failure to the caller: it is
  // null for the functions returning pointers and false for Cells.
  try {
    return read();
  } catch (const std::bad_alloc&) {
    if (error) *error = OutOfMemory();
    return {};
  }
}

// The file opened: its kind; Unknown with a message when it cannot be
// read.
WorkbookFileKind openWorkbookFile(const QString& path, const WorkbookReadLimits& limits,
                                  QFileInfo* fi, QFile* f, QString* error) {
  // Sets the message along with Unknown, so callers can return on Unknown without adding one.
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return WorkbookFileKind::Unknown;
  };
  *fi = QFileInfo(path);
  if (!fi->exists() || !fi->isFile()) return fail(QStringLiteral("没有找到文件“%1”").arg(path));
  if (fi->size() > limits.maxFileBytes) return fail(QStringLiteral("文件过大"));
  f->setFileName(path);
  if (!f->open(QIODevice::ReadOnly)) return fail(QStringLiteral("无法打开文件“%1”").arg(path));
  // Peeking leaves the position at the start, so a later read still gets the signature too.
  const WorkbookFileKind kind = SniffWorkbook(f->peek(8));
  if (kind == WorkbookFileKind::Unknown) return fail(NotAWorkbook());
  return kind;
}

// What the open file holds, within the bound, also when it grew meanwhile.
bool readWithin(QFile& f, const WorkbookReadLimits& limits, QByteArray* data, QString* error) {
  *data = f.read(qMin(f.size(), limits.maxFileBytes));
  // Reads at most one byte past the bound, which is enough to tell that the file is too large.
  // With a bound of 100 and 100 bytes already read, the next request is for 1 byte, and a size of
  // 101 then fails below.
  while (!f.atEnd() && data->size() <= limits.maxFileBytes) {
    const QByteArray more = f.read(qMin<qint64>(1 << 20, limits.maxFileBytes + 1 - data->size()));
    // A read that brings nothing ends the loop, which would otherwise spin when the end is never
    // reported.
    if (more.isEmpty()) break;
    *data += more;
  }
  if (data->size() <= limits.maxFileBytes) return true;
  if (error) *error = QStringLiteral("文件过大");
  return false;
}

std::shared_ptr<Workbook> loadWorkbook(const QString& path, QString* error,
                                       const WorkbookReadLimits& limits) {
  QFileInfo fi;
  QFile f;
  QByteArray data;
  std::shared_ptr<Workbook> book;
  switch (openWorkbookFile(path, limits, &fi, &f, error)) {
    case WorkbookFileKind::Xlsx:
      if (!readWithin(f, limits, &data, error)) return {};
      f.close();
      // Scaled by the bytes really read, which can differ from the size seen when the file was
      // looked up.
      book = ReadXlsx(data, error, limits.ForFile(data.size()));
      break;
    case WorkbookFileKind::Xls:
      book = ReadXls(path, error, limits.ForFile(fi.size()));
      break;
    case WorkbookFileKind::Unknown:
      return {};
  }
  if (book) book->FullName = fi.absoluteFilePath();
  return book;
}

// The sheets of an .xlsx file, each read from the file when asked for.
// Once a read fails, every later one fails alike.
class XlsxSheets : public WorkbookSheets {
 public:
  XlsxSheets(int fd, qint64 bytes, const WorkbookReadLimits& limits)
      : file_(fd, bytes, limits, true), names_(0) {}
  // Has to succeed before sheets are asked for, as it fills names_ and sizes read_. Both follow
  // the order of file_.Sheets(), so the sheet with Index() 3 is at position 2 in the file.
  bool Open(QString* error) {
    if (!file_.Open(error)) return false;
    // Named as a loaded workbook names them.
    for (const xlsx::SheetEntry& e : file_.Sheets()) names_.Insert(names_.Count(), e.name);
    read_.assign(file_.Sheets().size(), false);
    return true;
  }
  QStringList SheetNames() const override { return names_.SheetNames(); }
  std::unique_ptr<SheetValues> Values(const QString& name, QString* error) override {
    // Unlike the loaders, this needs a non-null error. Null with an empty message means there is
    // no sheet of that name; a failed read leaves a message.
    error->clear();
    const Worksheet* sheet = names_.Sheet(name);
    if (!sheet) return nullptr;
    return withinMemory(error, [&] { return Read(size_t(sheet->Index() - 1), error); });
  }
  bool Cells(const QString& name, SheetCells& to, QString* error) override {
    error->clear();
    const Worksheet* sheet = names_.Sheet(name);
    if (!sheet) return false;
    const size_t i = size_t(sheet->Index() - 1);
    return withinMemory(error, [&] {
      // Read does not read again in this state; it only supplies the fitting message and returns
      // null.
      if (!failure_.isEmpty() || read_[i]) return bool(Read(i, error));
      read_[i] = true;
      QString why;
      switch (file_.StreamSheetAt(i, &why, to)) {
        case xlsx::Book::Streaming::Streamed:
          return true;
        case xlsx::Book::Streaming::Failed:
          failure_ = why.isEmpty() ? TooLargeToRead() : why;
          *error = failure_;
          return false;
        case xlsx::Book::Streaming::Held:
          break;
      }
      // Read and held as Values reads it, then handed on.
      read_[i] = false;
      const std::unique_ptr<SheetValues> values = Read(i, error);
      if (!values) return false;
      values->ForEach(to);
      return true;
    });
  }
  // Reads the sheets not yet asked for and drops their values, which shows whether the rest of the
  // file can be read. An earlier failure still gives false when no unread sheet is left.
  bool ReadRest(QString* error) override {
    for (size_t i = 0; i < read_.size(); ++i)
      if (!read_[i] && !withinMemory(error, [&] { return Read(i, error); })) return false;
    return failure_.isEmpty();
  }

 private:
  std::unique_ptr<SheetValues> Read(size_t i, QString* error) {
    if (failure_.isEmpty() && !read_[i]) {
      read_[i] = true;
      // The reader needs a worksheet to work on; this one goes away with the call, and only the
      // values are returned.
      Workbook scratch(0);
      Worksheet* ws = scratch.Insert(0, file_.Sheets()[i].name);
      auto values = std::make_unique<SheetValues>(file_.Strings());
      QString why;
      if (file_.ReadSheetAt(i, ws, &why, values.get())) {
        values->Hold();
        return values;
      }
      failure_ = why.isEmpty() ? TooLargeToRead() : why;
    }
    // A sheet is read once.
    *error = failure_.isEmpty()
                 ? QStringLiteral("工作表“%1”已读出").arg(names_.Sheet(int(i) + 1)->Name())
                 : failure_;
    return nullptr;
  }
  xlsx::Book file_;
  Workbook names_;
  std::vector<bool> read_;
  // Empty means that no read has failed, so a failure without a reason is stored as
  // TooLargeToRead() and never as an empty text.
  QString failure_;
};

std::unique_ptr<WorkbookSheets> openWorkbookSheets(const QString& path, QString* error,
                                                   const WorkbookReadLimits& limits) {
  QFileInfo fi;
  QFile f;
  std::unique_ptr<WorkbookSheets> sheets;
  switch (openWorkbookFile(path, limits, &fi, &f, error)) {
    case WorkbookFileKind::Xlsx: {
      // The file as it is now, within the bound; what it grows by later is
      // not read.
      const qint64 bytes = f.size();
      // Checked again on the open file, since it may have grown after its size was first looked
      // up.
      if (bytes > limits.maxFileBytes) {
        if (error) *error = QStringLiteral("文件过大");
        return {};
      }
      // The handle belongs to f, which is closed on the next line, so it must not be used after
      // the constructor returns.
      auto xlsx = std::make_unique<XlsxSheets>(f.handle(), bytes, limits.ForFile(bytes));
      f.close();
      if (!xlsx->Open(error)) return {};
      sheets = std::move(xlsx);
      break;
    }
    case WorkbookFileKind::Xls: {
      // Read whole, as only its values are.
      f.close();
      std::shared_ptr<Workbook> book = ReadXls(path, error, limits.ForFile(fi.size()));
      if (!book) return {};
      book->FullName = fi.absoluteFilePath();
      sheets = SheetsOfWorkbook(book);
      break;
    }
    case WorkbookFileKind::Unknown:
      return {};
  }
  sheets->FullName = fi.absoluteFilePath();
  return sheets;
}

}  // namespace

std::unique_ptr<WorkbookSheets> OpenWorkbookSheets(const QString& path, QString* error,
                                                   const WorkbookReadLimits& limits) {
  return withinMemory(error, [&] { return openWorkbookSheets(path, error, limits); });
}

namespace {

std::shared_ptr<Workbook> loadWorkbookData(const QByteArray& data, QString* error,
                                           const WorkbookReadLimits& limits) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return std::shared_ptr<Workbook>();
  };
  if (data.size() > limits.maxFileBytes) return fail(QStringLiteral("文件过大"));
  const WorkbookReadLimits grown = limits.ForFile(data.size());
  switch (SniffWorkbook(data.left(8))) {
    case WorkbookFileKind::Xlsx:
      return ReadXlsx(data, error, grown);
    case WorkbookFileKind::Xls: {
      // The binary reader works on files only.
      QTemporaryFile tmp;
      // The flush matters because the reader opens the file by name and would miss bytes still
      // buffered here. The temporary file is removed when tmp goes out of scope, after the reader
      // has returned.
      if (!tmp.open() || tmp.write(data) != data.size() || !tmp.flush())
        return fail(QStringLiteral("无法写入临时文件"));
      return ReadXls(tmp.fileName(), error, grown);
    }
    case WorkbookFileKind::Unknown:
      break;
  }
  return fail(NotAWorkbook());
}

}  // namespace

std::shared_ptr<Workbook> LoadWorkbook(const QString& path, QString* error,
                                       const WorkbookReadLimits& limits) {
  return withinMemory(error, [&] { return loadWorkbook(path, error, limits); });
}

std::shared_ptr<Workbook> LoadWorkbookData(const QByteArray& data, QString* error,
                                           const WorkbookReadLimits& limits) {
  return withinMemory(error, [&] { return loadWorkbookData(data, error, limits); });
}

}  // namespace platform
