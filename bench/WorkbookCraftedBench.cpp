// Crafted workbooks against every reader of workbooks from outside: each
// kind blows one structure up (column runs, row heights, merged areas that
// overlap, long numbers, long attributes, many number formats or font
// names, long texts, empty elements, sheets sharing one part, deep
// nesting). Every file is read by each reader in a child process of its
// own: its CPU seconds come from the system's accounting of the child, its
// peak resident size from the child itself.
//
//   workbook_crafted_bench [--out=DIR] [--only=WORD] [file.xlsx ...]
//
// Without files it reads what it makes, the fixtures of /work/shared/fixtures,
// honest workbooks as schools make them (attendance, score grids, bordered
// blanks, long lists, a sheet per class; at the readers' bound of
// 1,000,000 cells and at sizes schools keep) and what the program writes
// for large schools (`--schools=CLASSES:DAYS:PERIODS:WEEKS,...`): the
// workbook timetable, the settings workbook in its three styles, the print
// template, the print-outs of every class, of the whole school and of all
// teachers, the exam plan export and the timetable file (.ykb); besides,
// the class division of 3,000 pupils and Velmo's export of 2,000 comments.
// The timetable reader writes the school it read again and counts the
// cells that differ from the file's; a .ykb is opened and saved again.
// The timetable reader, the .ykb open and the settings import tell what the
// school holds once the read has let go of its memory: the resident size,
// and the school's heap blocks by structure (cell records, cell texts and
// how many blocks hold them, class subjects, teacher lists, the rest).
//
//   workbook_crafted_bench --honest-only | --crafted-only ...
//
// `--matrix` takes what the program writes alone, for the largest school
// and one of 2,300 classes unless `--schools` says otherwise (with Divvo's
// division of 3,000 pupils and Velmo's export), and reads each file by
// every reader that takes it: CPU, peak, whether it was within 2 s a MB
// (a MB at least) and 300 MB, and whether it was read or refused and why.
//
// `--readers=LIST` reads by those readers alone (names as in the table).
// `--honest-cells=N` adds the honest kinds at N cells, past the readers'
// floor of 1,000,000. `--crafted-megabytes=N` makes the crafted files near N MB instead of 1:
// past the size up to which every file gets the same bounds, what they may
// cost grows with them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <malloc.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "LargeSchool.h"
#include "comments/CommentExport.h"
#include "comments/StudentFile.h"
#include "comments/VelmoState.h"
#include "division/ClassDivision.h"
#include "exams/ExamAssign.h"
#include "exams/ExamExport.h"
#include "exams/ExamProgress.h"
#include "files/UserSet.h"
#include "files/WorkbookTimetable.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "platform/SheetFile.h"
#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "platform/WorkbookHandOver.h"
#include "printing/PrintKBClass.h"
#include "printing/SettingsWorkbook.h"
#include "support/HonestWorkbooks.h"
#include "support/SchoolMemory.h"

using namespace platform;

namespace {

// ---- the crafted files ----

// A part made as it is packed: head, `count` units, tail. Unit i is written
// by `unit`; a part of a gigabyte is never held whole.
struct PartText {
  QByteArray name, head;
  std::function<void(qint64 i, QByteArray* out)> unit;
  qint64 count = 0;
  QByteArray tail;
  // What is given so far.
  int stage = 0;
  qint64 next = 0;
  QByteArray piece;
  qsizetype at = 0;

  qint64 Give(char* to, qint64 max) {
    qint64 n = 0;
    while (n < max) {
      if (at == piece.size()) {
        at = 0;
        piece.clear();
        if (stage == 0) {
          piece = head;
          stage = 1;
        } else if (stage == 1 && next < count) {
          // Units in batches, so each call gives much.
          while (piece.size() < (1 << 16) && next < count) unit(next++, &piece);
        } else if (stage <= 1) {
          piece = tail;
          stage = 2;
        } else {
          break;
        }
        continue;
      }
      const qint64 k = std::min<qint64>(max - n, piece.size() - at);
      std::memcpy(to + n, piece.constData() + at, size_t(k));
      n += k;
      at += qsizetype(k);
    }
    return n;
  }
};

PartText Units(const QByteArray& name, const QByteArray& head,
               std::function<void(qint64, QByteArray*)> unit, qint64 count,
               const QByteArray& tail) {
  PartText p;
  p.name = name;
  p.head = head;
  p.unit = std::move(unit);
  p.count = count;
  p.tail = tail;
  return p;
}
PartText Whole(const QByteArray& name, const QByteArray& body) {
  return Units(name, body, {}, 0, {});
}
// The same unit `count` times.
PartText Same(const QByteArray& name, const QByteArray& head, const QByteArray& unit, qint64 count,
              const QByteArray& tail) {
  return Units(
      name, head, [unit](qint64, QByteArray* out) { *out += unit; }, count, tail);
}

zip_int64_t PartSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* p = static_cast<PartText*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      p->stage = 0;
      p->next = 0;
      p->piece.clear();
      p->at = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return p->Give(static_cast<char*>(data), qint64(len));
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return 2 * sizeof(int);
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

// A deflated package of the parts; its size, or -1.
qint64 WritePackage(const QString& path, std::vector<PartText>& parts) {
  int err = 0;
  QFile::remove(path);
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return -1;
  for (PartText& p : parts) {
    zip_source_t* s = zip_source_function(z, PartSource, &p);
    const zip_int64_t i = s ? zip_file_add(z, p.name.constData(), s, ZIP_FL_OVERWRITE) : -1;
    if (i < 0) {
      zip_discard(z);
      return -1;
    }
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
  }
  if (zip_close(z) != 0) return -1;
  return QFileInfo(path).size();
}

QByteArray Repeat(const QByteArray& unit, qint64 n) {
  QByteArray out;
  out.reserve(qsizetype(unit.size() * n));
  for (qint64 i = 0; i < n; ++i) out += unit;
  return out;
}

QByteArray N(qint64 i) { return QByteArray::number(i); }

// A workbook of `sheets` sheets over the sheet parts given (sheet i names
// part i modulo their number); styles and shared strings as given.
std::vector<PartText> Book(std::vector<PartText> sheetParts, int sheets,
                           const QByteArray& styles = {}, const QByteArray& strings = {}) {
  QByteArray wb = "<workbook><sheets>", rels = "<Relationships>";
  for (int i = 1; i <= sheets; ++i) {
    wb += "<sheet name=\"S" + N(i) + "\" sheetId=\"" + N(i) + "\" r:id=\"rId" + N(i) + "\"/>";
    rels += "<Relationship Id=\"rId" + N(i) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet" +
            N(1 + (i - 1) % qint64(sheetParts.size())) + ".xml\"/>";
  }
  wb += "</sheets></workbook>";
  rels += "</Relationships>";
  std::vector<PartText> parts;
  parts.push_back(Whole("xl/workbook.xml", wb));
  parts.push_back(Whole("xl/_rels/workbook.xml.rels", rels));
  for (size_t i = 0; i < sheetParts.size(); ++i) {
    sheetParts[i].name = "xl/worksheets/sheet" + N(qint64(i) + 1) + ".xml";
    parts.push_back(std::move(sheetParts[i]));
  }
  if (!styles.isEmpty()) parts.push_back(Whole("xl/styles.xml", styles));
  if (!strings.isEmpty()) parts.push_back(Whole("xl/sharedStrings.xml", strings));
  return parts;
}

const QByteArray kWs = "<worksheet>", kWsEnd = "</worksheet>";

// One sheet of 2,000 rows whose cells take the `n` cell formats of `styles`
// in turn.
std::vector<PartText> StyledRows(qint64 n, const QByteArray& styles) {
  return Book({Units(
                  {}, kWs + "<sheetData>",
                  [n](qint64 i, QByteArray* out) {
                    *out += "<row><c s=\"" + N(i % n) + "\"><v>1</v></c></row>";
                  },
                  2000, "</sheetData>" + kWsEnd)},
              1, styles);
}

// `copies` parts alike, made by `one`.
std::vector<PartText> Copies(qint64 copies, const std::function<PartText()>& one) {
  std::vector<PartText> out;
  for (qint64 i = 0; i < copies; ++i) out.push_back(one());
  return out;
}

// `n` units over parts of at most `perPart` units each, so no part is
// refused for its size before it is read.
std::vector<PartText> Chunked(qint64 n, qint64 perPart, const QByteArray& head,
                              const QByteArray& unit, const QByteArray& tail) {
  std::vector<PartText> out;
  for (qint64 done = 0; done < n; done += perPart)
    out.push_back(Same({}, head, unit, std::min(perPart, n - done), tail));
  return out;
}

const QByteArray kOneStyle =
    "<styleSheet><fonts><font><name val=\"宋体\"/></font></fonts><cellXfs><xf/><xf "
    "fontId=\"0\"/></cellXfs></styleSheet>";

// A kind of crafted workbook: `make(n)` grows with n, which is chosen so
// the package is just under 1 MB (or the size asked for).
struct Crafted {
  const char* name;
  std::function<std::vector<PartText>(qint64 n)> make;
  qint64 firstN;
  // The largest n whose parts the readers do not refuse for their size
  // alone, when that comes before 1 MB.
  qint64 maxN = 0;
};

// Sheet parts of column runs, one column each, with what each holds.
std::vector<PartText> ColumnRuns(qint64 parts, const QByteArray& what) {
  return Copies(parts, [&] {
    return Units(
        {}, kWs + "<cols>",
        [what](qint64 i, QByteArray* out) {
          *out += "<col min=\"" + N(i + 1) + "\" max=\"" + N(i + 1) + "\"" + what + "/>";
        },
        kMaxColumns - 1, "</cols><sheetData/>" + kWsEnd);
  });
}

std::vector<Crafted> CraftedKinds() {
  return {
      {"column-formats",
       [](qint64 n) { return Book(ColumnRuns(n, " style=\"1\""), 1024, kOneStyle); }, 2},
      {"column-widths",
       [](qint64 n) { return Book(ColumnRuns(n, " width=\"9\" customWidth=\"1\""), 1024); }, 2},
      {"row-heights",
       [](qint64 n) {
         return Book(Copies(n,
                            [] {
                              return Same({}, kWs + "<sheetData>",
                                          "<row ht=\"20\" customHeight=\"1\"/>", kMaxRows,
                                          "</sheetData>" + kWsEnd);
                            }),
                     1024);
       },
       2},
      {"row-formats",
       [](qint64 n) {
         return Book(Copies(n,
                            [] {
                              return Same({}, kWs + "<sheetData>",
                                          "<row s=\"1\" customFormat=\"1\"/>", kMaxRows,
                                          "</sheetData>" + kWsEnd);
                            }),
                     1024, kOneStyle);
       },
       2},
      {"overlapping-merges",
       [](qint64 n) {
         QByteArray small;
         for (int i = 0; i < 6400; ++i)
           small += "<mergeCell ref=\"" + CellAddress(1 + 2 * (i / 80), 4 + 2 * (i % 80)).toUtf8() +
                    ":" + CellAddress(2 + 2 * (i / 80), 5 + 2 * (i % 80)).toUtf8() + "\"/>";
         return Book(Copies(n,
                            [&] {
                              return Same({}, kWs + "<sheetData/><mergeCells>" + small,
                                          "<mergeCell ref=\"C1:C100000\"/>", 93'600,
                                          "</mergeCells>" + kWsEnd);
                            }),
                     1024);
       },
       2},
      {"long-numbers",
       [](qint64 n) {
         const QByteArray digits = Repeat("1234567890", 10'000);
         return Book(Chunked(n, 1200, kWs + "<sheetData>",
                             "<row><c><v>" + digits + "</v></c></row>", "</sheetData>" + kWsEnd),
                     1024);
       },
       100},
      {"long-attribute",
       [](qint64 n) {
         const QByteArray value = Repeat("a", (4 << 20) - 64);
         return Book(
             Chunked(n, 30, kWs + "<sheetData>", "<row><c x=\"" + value + "\"><v>1</v></c></row>",
                     "</sheetData>" + kWsEnd),
             1024);
       },
       10},
      {"many-attributes",
       [](qint64 n) {
         // Nearly as many as a tag may hold.
         const QByteArray attrs = Repeat(" a=\"\"", ((4 << 20) - 64) / 5);
         return Book(Chunked(n, 30, kWs + "<sheetData>", "<row><c" + attrs + "><v>1</v></c></row>",
                             "</sheetData>" + kWsEnd),
                     1024);
       },
       10},
      {"long-number-formats",
       [](qint64 n) {
         const QByteArray code = Repeat("0", 1 << 20);
         QByteArray s = "<styleSheet><numFmts>";
         for (qint64 i = 0; i < n; ++i)
           s += "<numFmt numFmtId=\"" + N(200 + i) + "\" formatCode=\"" + code + "\"/>";
         s += "</numFmts><cellXfs>";
         for (qint64 i = 0; i < n; ++i) s += "<xf numFmtId=\"" + N(200 + i) + "\"/>";
         s += "</cellXfs></styleSheet>";
         return StyledRows(n, s);
       },
       20, 120},
      {"long-font-names",
       [](qint64 n) {
         const QByteArray name = Repeat("宋", 1 << 18);
         QByteArray s = "<styleSheet><fonts>";
         for (qint64 i = 0; i < n; ++i) s += "<font><name val=\"" + name + "\"/></font>";
         s += "</fonts><cellXfs>";
         for (qint64 i = 0; i < n; ++i) s += "<xf fontId=\"" + N(i) + "\"/>";
         s += "</cellXfs></styleSheet>";
         return StyledRows(n, s);
       },
       20, 160},
      {"template-long-texts",
       [](qint64 n) {
         // Texts of distinct strings, so each is kept.
         QByteArray strings = "<sst>";
         for (qint64 i = 0; i < n; ++i)
           strings += "<si><t>[kbname]" + N(i) + Repeat("课", 33'000) + "[J0W0]</t></si>";
         strings += "</sst>";
         std::vector<PartText> p = Book({Units(
                                            {}, kWs + "<sheetData>",
                                            [n](qint64 i, QByteArray* out) {
                                              *out += "<row r=\"" + N(i + 1) + "\"><c t=\"s\"><v>" +
                                                      N(i % n) + "</v></c></row>";
                                            },
                                            1000, "</sheetData>" + kWsEnd)},
                                        1, {}, strings);
         p[0].head.replace("name=\"S1\"", "name=\"课表模板\"");
         return p;
       },
       10},
      {"inline-long-texts",
       [](qint64 n) {
         const QByteArray text = Repeat("课", 32'000);
         return Book(Chunked(n, 1300, kWs + "<sheetData>",
                             "<row><c t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>",
                             "</sheetData>" + kWsEnd),
                     1024);
       },
       100},
      {"empty-elements",
       [](qint64 n) {
         const QByteArray empty = Repeat("<x/>", 1024);
         std::vector<PartText> p =
             Book({Same({}, kWs, empty, n,
                        "<sheetData><row><c><v>1</v></c></row></sheetData>" + kWsEnd)},
                  1);
         p.push_back(Same("xl/styles.xml", "<styleSheet>", empty, n, "</styleSheet>"));
         p.push_back(Same("xl/sharedStrings.xml", "<sst>", empty, n, "</sst>"));
         p[0].head.replace("<workbook>", "<workbook>" + Repeat("<x/>", 8 << 20));
         return p;
       },
       1000, 31'000},
      {"shared-sheet-part",
       [](qint64 n) {
         const QByteArray row = "<row>" + Repeat("<c><v>7</v></c>", 100) + "</row>";
         return Book(Chunked(n, 70'000, kWs + "<sheetData>", row, "</sheetData>" + kWsEnd), 1024);
       },
       100},
      {"deep-nesting",
       [](qint64 n) {
         const QByteArray deep = Repeat("<x>", 250) + Repeat("</x>", 250);
         return Book(Chunked(n, 70'000, kWs, deep, "<sheetData/>" + kWsEnd), 1024);
       },
       10000},
      {"long-escapes",
       [](qint64 n) {
         const QByteArray esc = "&#" + Repeat("0", 3 << 20) + "65;";
         return Book(Chunked(n, 20, kWs + "<sheetData>",
                             "<row><c t=\"str\"><v>" + esc + "</v></c></row><row><c r=\"" + esc +
                                 "\"/></row>",
                             "</sheetData>" + kWsEnd),
                     1024);
       },
       10},
  };
}

// Writes the kind with the n that brings its package just under `megabytes`
// MB (or its largest, a gigabyte unpacked); the n chosen, or -1.
qint64 WriteNearMegabytes(const Crafted& c, const QString& path, int megabytes) {
  const qint64 kTarget = (qint64(megabytes) << 20) - (16 << 10);
  qint64 lo = 0, hi = -1, n = c.firstN;
  for (int round = 0; round < 12; ++round) {
    std::vector<PartText> parts = c.make(n);
    const qint64 size = WritePackage(path, parts);
    if (size < 0) return -1;
    if (size <= kTarget && size > kTarget - (48 << 10)) return n;
    if (size > kTarget) {
      hi = n;
    } else {
      lo = n;
    }
    // Sizes grow with n nearly in proportion: aim, within what is known.
    qint64 aim =
        qint64(double(n) * double(kTarget - (24 << 10)) / double(std::max<qint64>(size, 1)));
    if (hi >= 0) aim = std::min(aim, hi - 1);
    if (c.maxN > 0 && aim >= c.maxN) {
      if (n == c.maxN) return n;
      aim = c.maxN;
    }
    aim = std::max(aim, lo + 1);
    if (hi >= 0 && aim >= hi) break;
    n = aim;
  }
  if (n != lo && lo > 0) {
    std::vector<PartText> parts = c.make(lo);
    if (WritePackage(path, parts) < 0) return -1;
  }
  return lo;
}

// ---- the readers ----

const char* const kReaders[] = {"timetable", "settings", "template", "velmo", "divvo"};

// The cells whose values differ between the sheets of the same names, the
// first of them in `first`.
qint64 CellsDiffering(const Workbook& a, const Workbook& b, QString* first) {
  qint64 n = 0;
  const auto differ = [&](const Worksheet& ws, quint64 k, const QString& x, const QString& y) {
    if (n++ == 0)
      *first = QStringLiteral("%1!%2 “%3” then “%4”")
                   .arg(ws.Name(), CellAddress(Worksheet::RowOfKey(k), Worksheet::ColumnOfKey(k)),
                        x.left(20), y.left(20));
  };
  for (int i = 1; i <= a.Count(); ++i) {
    const Worksheet* x = a.Sheet(i);
    const Worksheet* y = b.Sheet(x->Name());
    if (!y) {
      n += qint64(x->CellMap().size());
      continue;
    }
    for (const auto& [k, cell] : x->CellMap()) {
      const QString there = y->ValueAt(Worksheet::RowOfKey(k), Worksheet::ColumnOfKey(k)).ToText();
      if (cell.value.ToText() != there) differ(*x, k, cell.value.ToText(), there);
    }
    for (const auto& [k, cell] : y->CellMap())
      if (!cell.value.ToText().isEmpty() &&
          !x->FindCell(Worksheet::RowOfKey(k), Worksheet::ColumnOfKey(k)))
        differ(*x, k, QString(), cell.value.ToText());
  }
  return n;
}

// A line of /proc/self/status in MB ("VmRSS:", "VmHWM:").
long StatusMiB(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLong() / 1024;
  return 0;
}

// What the school holds once what the read let go of is given back: the
// resident size, and the school's blocks by structure.
QString Held() {
  malloc_trim(0);
  const zu::test::SchoolMemory m = zu::test::MeasureSchool(zu::M);
  using zu::test::HeldPart;
  const auto mb = [](qint64 b) { return QString::number(double(b) / (1 << 20), 'f', 1); };
  QStringList parts;
  for (int p = 0; p < int(HeldPart::Count); ++p)
    parts << QStringLiteral("%1 %2").arg(QString::fromUtf8(HeldPartName(HeldPart(p))),
                                         mb(m.parts[size_t(p)].bytes));
  const zu::test::HeldCount& t = m[HeldPart::CellTexts];
  return QStringLiteral("%1 MB held (school %2 MB: %3; %4 cell texts in %5 blocks)")
      .arg(StatusMiB("VmRSS:"))
      .arg(mb(m.Bytes()), parts.join(QStringLiteral(", ")))
      .arg(t.values)
      .arg(t.blocks);
}

// Reads `path` as reader `which` would; one line of outcome.
QString Read(const QString& which, const QString& path) {
  QString error;
  if (which == u"ykb-open") {
    // The open alone, and what the loaded school holds once the memory
    // the read let go of is given back.
    QTemporaryDir dir;
    zu::SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
    if (zu::OpenXML(path) != zu::XmlOpenResult::Opened) return QStringLiteral("not opened");
    return QStringLiteral("opened, %1 classes; %2 after the open; text held %3 KB%4")
        .arg(zu::M.Classes.size())
        .arg(Held())
        .arg(zu::TimetableReading().heldBytes >> 10)
        .arg(zu::TimetableReading().inPieces ? QString() : QStringLiteral(", read whole"));
  }
  if (which == u"ykb") {
    // Opened and saved twice: the first save may complete what the file
    // left out (the day names of a school without them), the second must
    // give back the first.
    QTemporaryDir dir;
    zu::SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
    const auto bytes = [](const QString& p) {
      QFile f(p);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto firstDifference = [](const QByteArray& x, const QByteArray& y) {
      qsizetype at = 0;
      while (at < x.size() && at < y.size() && x[at] == y[at]) ++at;
      if (at == x.size() && at == y.size()) return QStringLiteral("the same");
      return QStringLiteral("differing at byte %1: “%2” then “%3”")
          .arg(at)
          .arg(QString::fromUtf8(x.mid(std::max<qsizetype>(0, at - 20), 50)),
               QString::fromUtf8(y.mid(std::max<qsizetype>(0, at - 20), 50)));
    };
    const QString once = dir.filePath(QStringLiteral("once.ykb"));
    const QString twice = dir.filePath(QStringLiteral("twice.ykb"));
    if (zu::OpenXML(path) != zu::XmlOpenResult::Opened) return QStringLiteral("not opened");
    const qsizetype classes = zu::M.Classes.size();
    QStringList peaks = {QString::number(StatusMiB("VmHWM:"))};
    if (!zu::CloseXML(once)) return QStringLiteral("opened, not saved again");
    peaks << QString::number(StatusMiB("VmHWM:"));
    if (zu::OpenXML(once) != zu::XmlOpenResult::Opened) return QStringLiteral("not opened again");
    peaks << QString::number(StatusMiB("VmHWM:"));
    if (!zu::CloseXML(twice)) return QStringLiteral("opened, saved, not saved again");
    peaks << QString::number(StatusMiB("VmHWM:"));
    // The peak reported for the whole run also holds the files compared here.
    return QStringLiteral("opened, %1 classes (peaks %4 MB); saved again %2; once more %3")
        .arg(classes)
        .arg(firstDifference(bytes(path), bytes(once)), firstDifference(bytes(once), bytes(twice)),
             peaks.join(u'/'));
  }
  if (which == u"settings") {
    zu::StartDefaultSchool();
    zu::InPutSet(path);
    // The import says nothing here when it fails: the counts show what it read.
    return QStringLiteral("done, %1 classes, %2 teachers, peak %3 MB; %4")
        .arg(zu::M.Classes.size())
        .arg(zu::M.Teachers.size())
        .arg(StatusMiB("VmHWM:"))
        .arg(Held());
  }
  WorkbookReadCost cost;
  WorkbookReadLimits limits;
  limits.cost = &cost;
  const auto printCost = [&] {
    std::printf("[spent %lld of %lld MB:", cost.charged >> 20, cost.allowance >> 20);
    static const char* const kinds[kReadLimitCount] = {"content", "cells",  "texts", "styles",
                                                       "layout",  "merges", "names", "sheets"};
    for (int k = 0; k < kReadLimitCount; ++k)
      if (cost.spent[size_t(k)] >= (1 << 20))
        std::printf(" %s %lld", kinds[k], cost.spent[size_t(k)] >> 20);
    std::printf("] ");
  };
  if (which == u"timetable") {
    // As the program opens it: one sheet at a time.
    zu::StartDefaultSchool();
    zu::WorkbookReadResult result = zu::WorkbookReadResult::NotTimetable;
    {
      std::unique_ptr<WorkbookSheets> sheets = OpenWorkbookSheets(path, &error, limits);
      if (sheets) result = zu::ReadTimetableWorkbook(*sheets, nullptr, &error);
    }
    printCost();
    if (!error.isEmpty()) return QStringLiteral("refused: ") + error;
    if (result != zu::WorkbookReadResult::Read)
      return QStringLiteral("read, not a timetable (%1)").arg(int(result));
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                       double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    const long peak = StatusMiB("VmHWM:");
    const qint64 peakCells = PeakReadCellsHeld();
    std::shared_ptr<Workbook> book = LoadWorkbook(path, &error, WorkbookReadLimits());
    QString first;
    const qint64 n = book ? CellsDiffering(*book, *zu::TimetableWorkbook(), &first) : -1;
    book.reset();
    return QStringLiteral(
               "read in %1 s, %2 MB, %6 sheet cells held at most, %3 cells differ written "
               "again %4; %5")
        .arg(cpu, 0, 'f', 2)
        .arg(peak)
        .arg(n)
        .arg(first, Held())
        .arg(peakCells);
  }
  if (which == u"template") {
    std::shared_ptr<Workbook> book = LoadWorkbook(path, &error, limits);
    printCost();
    if (!book) return QStringLiteral("refused: ") + error;
    const Worksheet* t = book->Sheet(QString::fromUtf16(zu::kTemplateSheet));
    if (!t) return QStringLiteral("read, no template sheet");
    return QStringLiteral("read, template block fits %1").arg(BlockFits(*t, t->ValueArea()));
  }
  if (which == u"velmo") {
    // As the program reads a list: one sheet at a time.
    QStringList names;
    switch (velmo::NamesOfWorkbookFile(path, &names, &error)) {
      case velmo::NamesRead::Found:
        return QStringLiteral("read, %1 names, %2 sheet cells held at most")
            .arg(names.size())
            .arg(PeakReadCellsHeld());
      case velmo::NamesRead::NoColumn:
        return QStringLiteral("read, no column of names, %1 sheet cells held at most")
            .arg(PeakReadCellsHeld());
      case velmo::NamesRead::Unread:
        break;
    }
    return QStringLiteral("refused: ") + error;
  }
  // As Divvo opens the file; then the first sheet chosen and divided, and
  // the sheet of the most cells chosen, the dearest choice the user has.
  std::vector<qint64> held;
  const std::unique_ptr<SheetFile> file =
      SheetFile::Open(path, &error, limits,
                      [&](int, const SheetValues& values) { held.push_back(values.Count()); });
  printCost();
  if (!file) return QStringLiteral("refused: ") + error;
  const QStringList sheets = file->SheetNames();
  const qsizetype most = std::max_element(held.begin(), held.end()) - held.begin();
  QStringList unfit;
  qint64 cells = 0;
  std::vector<qsizetype> chosen = {0};
  if (most > 0) chosen.push_back(most);
  for (const qsizetype i : chosen) {
    if (i >= sheets.size()) continue;
    if (!file->BlockFits(sheets[i], &error)) {
      unfit << sheets[i];
      continue;
    }
    const std::shared_ptr<Workbook> book = file->Sheet(sheets[i], &error);
    Worksheet* sheet = book ? book->Sheet(sheets[i]) : nullptr;
    if (!sheet) return QStringLiteral("refused at sheet %1: ").arg(sheets[i]) + error;
    cells += qint64(sheet->CellMap().size());
    const QStringList keys = divvo::TitleRowTexts(*sheet, 1).mid(0, 3);
    if (i == 0 && !divvo::DivideIntoClasses(*sheet, keys, 3, &error))
      unfit << sheets[i] + QStringLiteral(" (not divided)");
  }
  return QStringLiteral(
             "read, %1 sheets, the first and the largest chosen (%2 cells), %3 sheet "
             "cells held at most%4")
      .arg(sheets.size())
      .arg(cells)
      .arg(PeakReadCellsHeld())
      .arg(unfit.isEmpty() ? QString() : QStringLiteral("; not taken: ") + unfit.join(u','));
}

// The readers that take the file: the timetable reader its workbook, the
// settings import the settings workbook, the template reader the print
// template; Velmo's list reader and Divvo any workbook, since the user
// may give them any (Velmo looks for the column of names, Divvo takes any
// sheet).
QStringList Takers(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  if (name.endsWith(QStringLiteral(".ykb")))
    return {QStringLiteral("ykb-open"), QStringLiteral("ykb")};
  QStringList takers;
  if (name.contains(QStringLiteral("-timetable."))) takers << QStringLiteral("timetable");
  if (name.contains(QStringLiteral("-settings-"))) takers << QStringLiteral("settings");
  if (name.contains(QStringLiteral("-template."))) takers << QStringLiteral("template");
  return takers << QStringLiteral("velmo") << QStringLiteral("divvo");
}

struct Measure {
  double cpu = 0;
  long peakMiB = 0;
  QString outcome;
};

// The reading in a child of its own, limited to 60 s of CPU and 6 GB.
Measure InChild(const QString& self, const QString& which, const QString& path) {
  int fds[2];
  Measure m;
  if (pipe(fds) != 0) return m;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    rlimit cpu{60, 60};
    setrlimit(RLIMIT_CPU, &cpu);
    rlimit as{6UL << 30, 6UL << 30};
    setrlimit(RLIMIT_AS, &as);
    const QByteArray exe = QFile::encodeName(self), w = which.toUtf8(), p = QFile::encodeName(path);
    execl(exe.constData(), exe.constData(), "--read", w.constData(), p.constData(), nullptr);
    _exit(127);
  }
  close(fds[1]);
  QByteArray got;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, qsizetype(n));
  close(fds[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  m.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
          double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  m.peakMiB = ru.ru_maxrss / 1024;
  const qsizetype told = got.lastIndexOf("\n@peak ");
  if (told >= 0) {
    m.peakMiB = got.mid(told + 7).trimmed().toLong();
    got.truncate(told);
  }
  m.outcome = QString::fromUtf8(got).trimmed().replace(u'\n', u' ');
  if (WIFSIGNALED(status)) m.outcome = QStringLiteral("killed by signal %1").arg(WTERMSIG(status));
  return m;
}

// The settings workbook the export writes for the school of `ykb`.
bool WriteSettingsWorkbook(const QString& ykb, const QString& out) {
  if (zu::OpenXML(ykb) != zu::XmlOpenResult::Opened) return false;
  std::shared_ptr<Workbook> got;
  const WorkbookHandOverFn old =
      SetWorkbookHandOver([&](std::shared_ptr<Workbook> b, HandOverMode) { got = std::move(b); });
  zu::OutKbSet(out);
  SetWorkbookHandOver(old);
  return got && got->SaveAs(out);
}

// ---- the honest side ----

// Honest workbooks at the bound of cells and at sizes schools keep: 2,000
// and 3,000 pupils' attendance over 100 days, a bordered blank grid of
// 3,500 × 61.
QStringList WriteHonest(const QString& out, const QString& only, qint64 more) {
  using zu::test::HonestKind;
  struct Size {
    const char* name;
    HonestKind kind;
    qint64 cells;
  };
  std::vector<Size> sizes = {{"honest-attendance-2000", HonestKind::Attendance, 2002 * 102},
                             {"honest-attendance-3000", HonestKind::Attendance, 3002 * 102},
                             {"honest-bordered-blank-3500", HonestKind::BorderedBlank, 3501 * 61}};
  for (const auto& h : zu::test::HonestWorkbooks()) sizes.push_back({h.name, h.kind, 1'000'000});
  if (more > 0)
    for (const auto& h : zu::test::HonestWorkbooks()) sizes.push_back({h.name, h.kind, more});
  QStringList files;
  for (const Size& s : sizes) {
    const QString name = s.cells == 1'000'000 ? QStringLiteral("honest-%1-1m").arg(s.name)
                         : s.cells == more    ? QStringLiteral("honest-%1-%2").arg(s.name).arg(more)
                                              : QString::fromUtf8(s.name);
    if (!only.isEmpty() && !name.contains(only)) continue;
    const QString path = out + u'/' + name + QStringLiteral(".xlsx");
    if (!QFileInfo::exists(path)) {
      QFile f(path);
      qint64 held = 0;
      if (!f.open(QIODevice::WriteOnly) ||
          f.write(zu::test::MakeHonestWorkbook(s.kind, s.cells, &held)) < 0)
        continue;
      std::fprintf(stderr, "%s: %lld cells\n", qPrintable(name), held);
    }
    files << path;
  }
  // What the program writes from them: the class division of 3,000 pupils
  // over 20 classes, and Velmo's export of 2,000 pupils' comments.
  const QString division = out + QStringLiteral("/own-division-attendance-3000.xlsx");
  const QString attendance = out + QStringLiteral("/honest-attendance-3000.xlsx");
  if ((only.isEmpty() || division.contains(only)) && QFileInfo::exists(attendance)) {
    QString err;
    const std::shared_ptr<Workbook> source = LoadWorkbook(attendance, &err);
    Worksheet* sheet = source ? source->Sheet(1) : nullptr;
    const std::shared_ptr<Workbook> result =
        sheet
            ? divvo::DivideIntoClasses(*sheet, divvo::TitleRowTexts(*sheet, 1).mid(0, 3), 20, &err)
            : nullptr;
    if (result && result->SaveAs(division, &err))
      files << division;
    else
      std::fprintf(stderr, "%s: not written %s\n", qPrintable(division), qPrintable(err));
  }
  const QString comments = out + QStringLiteral("/own-velmo-export-2000.xlsx");
  if (only.isEmpty() || comments.contains(only)) {
    pugi::xml_document& doc = velmo::State().StudentDoc;
    doc.reset();
    pugi::xml_node students = doc.append_child("system").append_child("students");
    for (int i = 1; i <= 2000; ++i) {
      pugi::xml_node st = students.append_child("student");
      st.append_child("name").text().set(QStringLiteral("学生%1").arg(i).toUtf8().constData());
      st.append_child("pingyu").text().set(
          QStringLiteral("该生学习认真，积极参加集体活动，与同学相处融洽。希望继续努力。")
              .repeated(3)
              .toUtf8()
              .constData());
    }
    QString err;
    if (velmo::ExportToExcelFile(comments, &err))
      files << comments;
    else
      std::fprintf(stderr, "%s: not written %s\n", qPrintable(comments), qPrintable(err));
  }
  return files;
}

// The workbook the hand-over is given while `make` runs, saved at `path`.
bool SaveHandedOver(const QString& path, const std::function<void()>& make) {
  std::shared_ptr<Workbook> got;
  const WorkbookHandOverFn old =
      SetWorkbookHandOver([&](std::shared_ptr<Workbook> b, HandOverMode) { got = std::move(b); });
  make();
  SetWorkbookHandOver(old);
  QString err;
  if (got && got->SaveAs(path, &err)) return true;
  std::fprintf(stderr, "%s: not written %s\n", qPrintable(path), qPrintable(err));
  return false;
}

// What the program writes for a school of the shape "CLASSES:DAYS:PERIODS:WEEKS".
// With `make` false, only those already written.
QStringList WriteSchoolFiles(const QString& shape, const QString& out, const QString& only,
                             bool make = true) {
  const QStringList f = shape.split(u':');
  if (f.size() != 4) return {};
  const QString tag = QStringLiteral("school-%1c-%2x%3x%4").arg(f[0], f[1], f[2], f[3]);
  const std::vector<std::pair<QString, std::function<bool(const QString&)>>> writers = {
      {QStringLiteral("timetable"),
       [](const QString& p) { return zu::TimetableWorkbook()->SaveAs(p); }},
      {QStringLiteral("settings-1"),
       [](const QString& p) { return SaveHandedOver(p, [] { zu::OutKbSet2(QString()); }); }},
      {QStringLiteral("settings-2"),
       [](const QString& p) { return SaveHandedOver(p, [] { zu::OutKbSet(QString()); }); }},
      {QStringLiteral("settings-3"),
       [](const QString& p) { return SaveHandedOver(p, [] { zu::OutKbSet3(QString()); }); }},
      {QStringLiteral("template"),
       [](const QString& p) { return zu::BuildPrintTemplate()->SaveAs(p); }},
      {QStringLiteral("print-classes"),
       [](const QString& p) {
         return SaveHandedOver(p, [] {
           zu::PrintKBClass job;
           for (qsizetype i = 0; i < zu::M.Classes.size(); ++i) job.Add(0, qint16(i), 0);
           job.PrintKB();
         });
       }},
      {QStringLiteral("print-school"),
       [](const QString& p) { return SaveHandedOver(p, [] { zu::PrintKBClass().printAllKb(); }); }},
      {QStringLiteral("print-teachers"),
       [](const QString& p) {
         return SaveHandedOver(p, [] { zu::PrintKBClass().printAllTeaKb(); });
       }},
      {QStringLiteral("exam-plan"),
       [](const QString& p) {
         zu::ExamPlan plan;
         zu::ResetExamPlan(plan, QDate(2026, 9, 1));
         zu::ExamRandom random(7);
         zu::NoExamProgress none;
         zu::AssignInvigilators(plan, random, none);
         return zu::BuildExamPlanWorkbook(plan, none)->SaveAs(p);
       }},
      {QStringLiteral("timetable.ykb"), [](const QString& p) { return zu::CloseXML(p); }},
  };
  QStringList files;
  bool built = false;
  for (const auto& [what, write] : writers) {
    const QString path = out + u'/' + tag + u'-' + what +
                         (what.contains(u'.') ? QString() : QStringLiteral(".xlsx"));
    if (!only.isEmpty() && !path.contains(only)) continue;
    if (!QFileInfo::exists(path)) {
      if (!make) continue;
      if (!built) {
        zu::bench::BuildLargeSchool(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt());
        built = true;
      }
      if (!write(path)) continue;
    }
    files << path;
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == u"--read") {
    const QString outcome = Read(args[2], args[3]);
    // The high-water mark of this program alone: the accounting of a
    // child also counts what its parent held when it was forked.
    std::printf("%s\n@peak %ld\n", qPrintable(outcome), StatusMiB("VmHWM:"));
    return 0;
  }
  QString out, only;
  QStringList files, readers;
  QStringList schools = {QStringLiteral("480:7:12:2"), QStringLiteral("960:6:10:2"),
                         QStringLiteral("1500:7:12:2"), QStringLiteral("2300:7:12:4")};
  bool crafted = true, honest = true, matrix = false, schoolsGiven = false, writeOnly = false;
  int megabytes = 1;
  qint64 honestCells = 0;
  for (const QString& a : args.mid(1)) {
    if (a.startsWith(u"--out="))
      out = a.mid(6);
    else if (a.startsWith(u"--only="))
      only = a.mid(7);
    else if (a.startsWith(u"--schools=")) {
      schools = a.mid(10).split(u',', Qt::SkipEmptyParts);
      schoolsGiven = true;
    } else if (a == u"--matrix")
      matrix = true;
    else if (a == u"--write-only")
      writeOnly = true;
    else if (a.startsWith(u"--readers="))
      readers = a.mid(10).split(u',', Qt::SkipEmptyParts);
    else if (a.startsWith(u"--honest-cells="))
      honestCells = a.mid(15).toLongLong();
    else if (a.startsWith(u"--crafted-megabytes="))
      megabytes = std::max(1, a.mid(20).toInt());
    else if (a == u"--honest-only")
      crafted = false;
    else if (a == u"--crafted-only")
      honest = false;
    else
      files << a;
  }
  QTemporaryDir tmp;
  zu::SetUserSetPath(tmp.filePath(QStringLiteral("userset.xml")));
  if (out.isEmpty()) out = tmp.path();
  QDir().mkpath(out);
  const bool made = files.isEmpty();
  if (matrix) {
    // What the program writes, each file by every reader that takes it.
    if (!schoolsGiven) schools = {QStringLiteral("6241:7:12:4"), QStringLiteral("2300:7:12:4")};
    if (made && writeOnly) {
      for (const QString& shape : schools) WriteSchoolFiles(shape, out, only);
      WriteHonest(out, QStringLiteral("attendance-3000"), 0);
      WriteHonest(out, QStringLiteral("own-velmo"), 0);
      return 0;
    }
    if (made) {
      // Written by a process of its own: a child's peak counts the memory
      // its parent held when it was made, the school built among it.
      QProcess::execute(app.applicationFilePath(), args.mid(1) << QStringLiteral("--write-only"));
      for (const QString& shape : schools) files << WriteSchoolFiles(shape, out, only, false);
      for (const char* own : {"/own-division-attendance-3000.xlsx", "/own-velmo-export-2000.xlsx"})
        if (QFileInfo::exists(out + QString::fromUtf8(own))) files << out + QString::fromUtf8(own);
    }
    std::printf("%-40s %8s  %-9s %7s %8s %8s  %-4s %-7s  %s\n", "file", "KB", "reader", "cpu s",
                "s/MB", "peak MB", "goal", "read", "outcome");
    for (const QString& f : files) {
      const qint64 kb = QFileInfo(f).size() / 1024;
      for (const QString& r : Takers(f)) {
        Measure m = InChild(app.applicationFilePath(), r, f);
        const double mb = std::max(1.0, double(kb) / 1024);
        // The timetable reader's child goes on to load the file whole and
        // compare: the read's own figures are those it tells.
        const QRegularExpressionMatch own =
            QRegularExpression(QStringLiteral("read in ([0-9.]+) s, ([0-9]+) MB")).match(m.outcome);
        if (own.hasMatch()) {
          m.cpu = own.captured(1).toDouble();
          m.peakMiB = own.captured(2).toLong();
        }
        const bool refused = m.outcome.contains(QStringLiteral("refused")) ||
                             m.outcome.startsWith(QStringLiteral("not ")) ||
                             m.outcome.startsWith(QStringLiteral("killed"));
        // The round trip of a .ykb (open, save, open, save) is no one read.
        const char* goal = r == u"ykb" ? "-" : m.cpu <= 2 * mb && m.peakMiB <= 300 ? "ok" : "OVER";
        std::printf("%-40s %8lld  %-9s %7.2f %8.2f %8ld  %-4s %-7s  %s\n",
                    qPrintable(QFileInfo(f).fileName()), kb, qPrintable(r), m.cpu, m.cpu / mb,
                    m.peakMiB, goal, refused ? "refused" : "read", qPrintable(m.outcome.left(400)));
        std::fflush(stdout);
      }
    }
    return 0;
  }
  if (made && honest) {
    files << WriteHonest(out, only, honestCells);
    for (const QString& shape : schools) files << WriteSchoolFiles(shape, out, only);
  }
  if (made && crafted) {
    for (const Crafted& c : CraftedKinds()) {
      if (!only.isEmpty() && !QString::fromUtf8(c.name).contains(only)) continue;
      const QString path = out + u'/' + QString::fromUtf8(c.name) +
                           (megabytes > 1 ? QStringLiteral("-%1mb").arg(megabytes) : QString()) +
                           QStringLiteral(".xlsx");
      if (!QFileInfo::exists(path)) {
        const qint64 n = WriteNearMegabytes(c, path, megabytes);
        if (n < 0) std::fprintf(stderr, "%s: not written\n", c.name);
        std::fprintf(stderr, "%s: n = %lld\n", c.name, n);
      }
      files << path;
    }
    const QDir fixtures(QStringLiteral("/work/shared/fixtures"));
    for (const QString& f : fixtures.entryList({QStringLiteral("*.xlsx")}, QDir::Files))
      if (only.isEmpty() || f.contains(only)) files << fixtures.filePath(f);
    const QString settings = out + QStringLiteral("/settings-480-classes.xlsx");
    if ((only.isEmpty() || settings.contains(only)) &&
        (QFileInfo::exists(settings) ||
         WriteSettingsWorkbook(QStringLiteral("/work/shared/bench/hS480.ykb"), settings)))
      files << settings;
  }
  std::printf("%-40s %8s  %-9s %7s %8s %8s  %s\n", "file", "KB", "reader", "cpu s", "s/MB",
              "peak MB", "outcome");
  for (const QString& f : files) {
    const qint64 kb = QFileInfo(f).size() / 1024;
    static const char* const kYkbReaders[] = {"ykb-open", "ykb"};
    const bool ykb = f.endsWith(QStringLiteral(".ykb"));
    for (const char* r :
         ykb ? std::span<const char* const>(kYkbReaders) : std::span<const char* const>(kReaders)) {
      if (!readers.isEmpty() && !readers.contains(QString::fromUtf8(r))) continue;
      const Measure m = InChild(app.applicationFilePath(), QString::fromUtf8(r), f);
      std::printf("%-40s %8lld  %-9s %7.2f %8.2f %8ld  %s\n", qPrintable(QFileInfo(f).fileName()),
                  kb, r, m.cpu, m.cpu / std::max(1.0, double(kb) / 1024), m.peakMiB,
                  qPrintable(m.outcome.left(400)));
      std::fflush(stdout);
    }
  }
  return 0;
}
