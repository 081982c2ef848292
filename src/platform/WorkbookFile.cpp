#include "platform/WorkbookFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <new>

#include "platform/Workbook.h"
#include "platform/XlsReader.h"
#include "platform/XlsxReader.h"

namespace platform {

WorkbookFileKind SniffWorkbook(const QByteArray& head) {
  if (head.startsWith(QByteArray("PK\x03\x04", 4))) return WorkbookFileKind::Xlsx;
  if (head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
    return WorkbookFileKind::Xls;
  return WorkbookFileKind::Unknown;
}

QString ReadLimitReached(ReadLimit limit) {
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
  const qint64 floor = std::max<qint64>(1, floorBytes);
  const qint64 bytes = std::clamp(fileBytes, floor, floor * std::max<qint64>(1, maxGrowth));
  if (bytes == floor) return grown;
  // Each bound in proportion, rounded down.
  const auto grow = [&](qint64 bound) { return qint64((__int128(bound) * bytes) / floor); };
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

// A workbook too large for the memory left is refused like any other that
// cannot be read.
template <class Read>
std::shared_ptr<Workbook> withinMemory(QString* error, Read read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    if (error) *error = QStringLiteral("内存不足，工作簿过大，无法读出。");
    return {};
  }
}

std::shared_ptr<Workbook> loadWorkbook(const QString& path, QString* error,
                                       const WorkbookReadLimits& limits) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return std::shared_ptr<Workbook>();
  };
  const QFileInfo fi(path);
  if (!fi.exists() || !fi.isFile()) return fail(QStringLiteral("没有找到文件“%1”").arg(path));
  if (fi.size() > limits.maxFileBytes) return fail(QStringLiteral("文件过大"));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("无法打开文件“%1”").arg(path));
  const QByteArray head = f.peek(8);
  std::shared_ptr<Workbook> book;
  switch (SniffWorkbook(head)) {
    case WorkbookFileKind::Xlsx: {
      // What the file holds, within the bound, also when it grew meanwhile.
      QByteArray data = f.read(qMin(f.size(), limits.maxFileBytes));
      while (!f.atEnd() && data.size() <= limits.maxFileBytes) {
        const QByteArray more =
            f.read(qMin<qint64>(1 << 20, limits.maxFileBytes + 1 - data.size()));
        if (more.isEmpty()) break;
        data += more;
      }
      if (data.size() > limits.maxFileBytes) return fail(QStringLiteral("文件过大"));
      const WorkbookReadLimits grown = limits.ForFile(data.size());
      book = ReadXlsx(data, error, grown);
      break;
    }
    case WorkbookFileKind::Xls: {
      const WorkbookReadLimits grown = limits.ForFile(fi.size());
      book = ReadXls(path, error, grown);
      break;
    }
    case WorkbookFileKind::Unknown:
      return fail(NotAWorkbook());
  }
  if (book) book->FullName = fi.absoluteFilePath();
  return book;
}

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
