// Small files that name huge contents: the readers' memory stays with what
// they keep, and their work with what the read's meter was charged. Each
// reading runs in a child process whose peak resident size is measured
// against its size when it started.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/SanitizerBuild.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"

using namespace platform;

namespace {

// A zip part made as it is compressed: head, `count` times `unit`, tail.
struct Generated {
  QByteArray head, unit, tail;
  qint64 count = 0;
  qint64 at = 0;  // bytes given so far
  qint64 Size() const { return head.size() + unit.size() * count + tail.size(); }
  qint64 Give(char* to, qint64 max) {
    qint64 n = 0;
    while (n < max && at < Size()) {
      const qint64 bodyEnd = head.size() + unit.size() * count;
      char c;
      if (at < head.size())
        c = head[at];
      else if (at < bodyEnd)
        c = unit[(at - head.size()) % unit.size()];
      else
        c = tail[at - bodyEnd];
      to[n++] = c;
      ++at;
    }
    return n;
  }
};

zip_int64_t GeneratedSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* g = static_cast<Generated*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      g->at = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return g->Give(static_cast<char*>(data), qint64(len));
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = zip_uint64_t(g->Size());
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return 2 * sizeof(int);
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

// A package of the given parts, written to a file and read back.
QByteArray Package(std::vector<std::pair<const char*, Generated>>& parts) {
  char name[] = "/tmp/zu-huge-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  int err = 0;
  zip_t* z = zip_open(name, ZIP_TRUNCATE, &err);
  if (!z) return {};
  for (auto& [path, g] : parts) {
    zip_source_t* src = zip_source_function(z, GeneratedSource, &g);
    if (!src || zip_file_add(z, path, src, ZIP_FL_OVERWRITE) < 0) return {};
  }
  if (zip_close(z) != 0) return {};
  QFile f(QString::fromUtf8(name));
  QByteArray data;
  if (f.open(QIODevice::ReadOnly)) data = f.readAll();
  f.remove();
  return data;
}

Generated Plain(const char* text) { return {QByteArray(text), QByteArray(" "), QByteArray(), 0}; }

const char* const kWorkbook =
    "<workbook><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
const char* const kRels =
    "<Relationships><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/></Relationships>";

struct Reading {
  bool read = false;
  QString error;
  long peakMiB = 0;  // growth of the resident size while reading
  WorkbookReadCost cost;
  QString summary;  // of the workbook read
};

long StatmKiB(int field) {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > field ? fields[field].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}
long ResidentKiB() { return StatmKiB(1); }

using Summary = std::function<QString(const Workbook&)>;

// With `budget`, the read's allowance is that.
Reading ReadInChild(const QByteArray& data, const Summary& summary = {}, qint64 budget = 0) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
#ifndef ZU_ASAN_BUILD
    // A reading that would take gigabytes fails here instead.
    rlimit as{};
    as.rlim_cur = as.rlim_max = rlim_t(StatmKiB(0) + (2L << 20)) * 1024;
    setrlimit(RLIMIT_AS, &as);
#endif
    const long before = ResidentKiB();
    QString error;
    WorkbookReadCost cost;
    WorkbookReadLimits limits;
    limits.cost = &cost;
    if (budget > 0) limits.budget = budget;
    const std::shared_ptr<Workbook> book = LoadWorkbookData(data, &error, limits);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const QString told = book && summary ? summary(*book) : QString();
    const QByteArray out = QByteArray::number(book ? 1 : 0) + ' ' +
                           QByteArray::number((ru.ru_maxrss - before) / 1024) + ' ' +
                           QByteArray::number(cost.charged) + ' ' +
                           QByteArray::number(cost.allowance) + ' ' + told.toUtf8() + '\n' +
                           error.toUtf8();
    if (write(fds[1], out.constData(), size_t(out.size())) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  QByteArray got;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, qsizetype(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Reading r;
  const qsizetype line = got.indexOf('\n');
  if (line < 0) return r;
  const QList<QByteArray> f = got.left(line).split(' ');
  if (f.size() < 5) return r;
  r.read = f[0] == "1";
  r.peakMiB = f[1].toLong();
  r.cost.charged = f[2].toLongLong();
  r.cost.allowance = f[3].toLongLong();
  r.summary = QString::fromUtf8(
      got.left(line).mid(f[0].size() + f[1].size() + f[2].size() + f[3].size() + 4));
  r.error = QString::fromUtf8(got.mid(line + 1));
  return r;
}

// The sanitizer keeps freed memory in quarantine and adds its shadow.
#ifdef ZU_ASAN_BUILD
constexpr long kSanitizerMiB = 1024;
#else
constexpr long kSanitizerMiB = 0;
#endif

// A read charged past its allowance stops within the piece it unpacks then.
constexpr qint64 kPiece = 1 << 16;

// What a read may spend, whatever the size of the file.
qint64 Allowance() { return WorkbookReadLimits().budget; }

}  // namespace

// Millions of empty elements in one or in four parts: passed over as they
// are read, nothing of them kept (a tree of them took 17 bytes a byte), and
// no more of them unpacked than the allowance: with one of 96 MB the four
// parts of 12 MB, charged for their elements besides, are not all read.
TEST(WorkbookMemory, EmptyElementsAreReadInLittleMemory) {
  constexpr qint64 kElements = 3'000'000;  // 12 MB of "<x/>" a part
  const auto filled = [&](const char* head, const char* tail) {
    return Generated{QByteArray(head), QByteArray("<x/>"), QByteArray(tail), kElements};
  };
  std::vector<std::pair<const char*, Generated>> one = {
      {"xl/workbook.xml", Plain(kWorkbook)},
      {"xl/_rels/workbook.xml.rels", Plain(kRels)},
      {"xl/worksheets/sheet1.xml", filled("<worksheet><sheetData/>", "</worksheet>")},
  };
  one[0].second.tail = "</workbook>";
  std::vector<std::pair<const char*, Generated>> four = {
      {"xl/workbook.xml", filled(kWorkbook, "</workbook>")},
      {"xl/_rels/workbook.xml.rels", Plain(kRels)},
      {"xl/sharedStrings.xml", filled("<sst>", "</sst>")},
      {"xl/styles.xml", filled("<styleSheet>", "</styleSheet>")},
      {"xl/worksheets/sheet1.xml",
       filled("<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>值</t></is></c></row>",
              "</sheetData></worksheet>")},
  };
  constexpr qint64 kSmall = 96LL << 20;
  for (auto* parts : {&one, &four}) {
    const QByteArray data = Package(*parts);
    ASSERT_FALSE(data.isEmpty());
    EXPECT_LT(data.size(), 1 << 20);
    for (const qint64 budget : {Allowance(), kSmall}) {
      const Reading r = ReadInChild(data, {}, budget);
      EXPECT_EQ(r.read, parts == &one || budget == Allowance()) << r.error.toStdString();
      if (!r.read) {
        EXPECT_EQ(r.error, ReadLimitReached(ReadLimit::Content)) << r.error.toStdString();
      }
      EXPECT_LT(r.peakMiB, 40 + kSanitizerMiB) << parts->size() << " parts";
      // Every byte unpacked is charged, each element besides (a short tag
      // costs more work than its bytes), and no more is unpacked once the
      // allowance is spent.
      EXPECT_EQ(r.cost.allowance, budget);
      EXPECT_GE(r.cost.charged, (4 + 8) * kElements) << parts->size() << " parts";
      EXPECT_LE(r.cost.charged, r.cost.allowance + kPiece) << parts->size() << " parts";
    }
  }
}

// 2450 rows of 2000 cells of "7": refused as too large once more cells
// than a workbook may hold have been read, not after gigabytes.
TEST(WorkbookMemory, TooManyCellsAreRefusedEarly) {
  QByteArray row = "<row>";
  for (int c = 0; c < 2000; ++c) row += "<c><v>7</v></c>";
  row += "</row>";
  std::vector<std::pair<const char*, Generated>> parts = {
      {"xl/workbook.xml", Plain(kWorkbook)},
      {"xl/_rels/workbook.xml.rels", Plain(kRels)},
      {"xl/worksheets/sheet1.xml", Generated{QByteArray("<worksheet><sheetData>"), row,
                                             QByteArray("</sheetData></worksheet>"), 2450}},
  };
  parts[0].second.tail = "</workbook>";
  const QByteArray data = Package(parts);
  ASSERT_FALSE(data.isEmpty());
  EXPECT_LT(data.size(), 1 << 20);
  const Reading r = ReadInChild(data);
  EXPECT_FALSE(r.read);
  EXPECT_TRUE(r.error.contains(QStringLiteral("过大"))) << r.error.toStdString();
  EXPECT_LT(r.peakMiB, 400 + kSanitizerMiB);
}

// Small crafted workbooks whose counts stay within the bounds: what is read
// of them is charged as the bytes read and the values kept. One element
// of 700 000 attributes before 200 formats; 2000 column runs over every
// column; 100 000 merged areas; texts of 32 767 characters in four sheets,
// refused for their length.
TEST(WorkbookMemory, SmallWorkbooksAreReadOrRefusedWithinWhatTheirSizeAllows) {
  const Summary cells = [](const Workbook& b) {
    const Worksheet* ws = b.Sheet(1);
    return ws->ValueAt(1, 1).ToText() + u' ' + QString::number(ws->CellMap().size());
  };
  const Summary widths = [](const Workbook& b) {
    const Worksheet* ws = b.Sheet(1);
    return QString::number(ws->ColumnWidth(1)) + u' ' + QString::number(ws->ColumnWidth(16383)) +
           u' ' + QString::number(ws->HasColumnWidth(16384)) + u' ' +
           QString::number(ws->ColumnWidths().Runs().size());
  };
  // With the tiles and areas the lookups looked at while reading, per area.
  const Summary merges = [](const Workbook& b) {
    const Worksheet* ws = b.Sheet(1);
    const CellRange* last = ws->MergedAreaAt(100000, 2);
    const qint64 work = ws->MergeWork() / qint64(ws->MergedAreas().size());
    return QString::number(ws->MergedAreas().size()) + u' ' + (last ? last->Address() : QString()) +
           u' ' + QString::number(ws->CellMap().size()) + (work <= 64 ? " few" : " many");
  };
  const struct {
    const char* file;
    bool read;
    Summary summary;
    const char* told;  // the summary, or what the refusal says
  } cases[] = {
      {"workbook-wide-style-tag.xlsx", true, cells, "x 1"},
      {"workbook-column-runs.xlsx", true, widths, "8.29 8.29 0 1"},
      {"workbook-many-merges.xlsx", true, merges, "100000 A100000:B100000 1 few"},
      {"workbook-inline-texts.xlsx", false, {}, "文件过大"},
  };
  for (const auto& c : cases) {
    QFile f(QStringLiteral(ZU_TEST_DATA "/workbook/") + QString::fromUtf8(c.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
    const QByteArray data = f.readAll();
    ASSERT_LT(data.size(), 1 << 20) << c.file;
    const Reading r = ReadInChild(data, c.summary);
    EXPECT_EQ(r.read, c.read) << c.file << " " << r.error.toStdString();
    if (c.read)
      EXPECT_EQ(r.summary, QString::fromUtf8(c.told)) << c.file;
    else
      EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.told))) << c.file << r.error.toStdString();
    EXPECT_LT(r.peakMiB, 300 + kSanitizerMiB) << c.file;
    // The work of the read stays within what its size allows.
    EXPECT_EQ(r.cost.allowance, Allowance()) << c.file;
    EXPECT_GT(r.cost.charged, 0) << c.file;
    EXPECT_LE(r.cost.charged, r.cost.allowance + kPiece) << c.file;
  }
}
