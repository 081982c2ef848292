// Crafted workbooks against every reader of workbooks from outside: each
// kind blows one structure up (column runs, row heights, merged areas that
// overlap, long numbers, long attributes, many number formats or font
// names, long texts, empty elements, sheets sharing one part, deep
// nesting). Every file is read by each reader in a child process of its
// own, whose CPU seconds and peak resident size are taken from the
// system's accounting of the child.
//
//   workbook_crafted_bench [--out=DIR] [--only=WORD] [file.xlsx ...]
//
// Without files it reads what it makes, the fixtures of /work/shared/fixtures
// and a settings workbook of the 480-class school written by the export.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

#include "comments/CommentExport.h"
#include "division/ClassDivision.h"
#include "files/WorkbookTimetable.h"
#include "files/XmlTimetable.h"
#include "operations/DefaultSchool.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "platform/WorkbookHandOver.h"
#include "printing/PrintKBClass.h"
#include "printing/SettingsWorkbook.h"

using namespace platform;

namespace {

// ---- the crafted files ----

struct PartText {
  QByteArray name, body;
};

// A deflated package of the parts.
bool WritePackage(const QString& path, const std::vector<PartText>& parts) {
  int err = 0;
  QFile::remove(path);
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const PartText& p : parts) {
    zip_source_t* s = zip_source_buffer(z, p.body.constData(), zip_uint64_t(p.body.size()), 0);
    const zip_int64_t i = s ? zip_file_add(z, p.name.constData(), s, ZIP_FL_OVERWRITE) : -1;
    if (i < 0) {
      zip_discard(z);
      return false;
    }
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
  }
  return zip_close(z) == 0;
}

QByteArray Repeat(const QByteArray& unit, qint64 n) {
  QByteArray out;
  out.reserve(qsizetype(unit.size() * n));
  for (qint64 i = 0; i < n; ++i) out += unit;
  return out;
}

const QByteArray kRelsHead = "<Relationships>";
QByteArray Rel(int id, const QByteArray& target) {
  return "<Relationship Id=\"rId" + QByteArray::number(id) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"" +
         target + "\"/>";
}

// A workbook of `sheets` sheets, all of whose relations name the one part
// `sheet`; styles and shared strings as given.
std::vector<PartText> Book(const QByteArray& sheet, int sheets = 1, const QByteArray& styles = {},
                           const QByteArray& strings = {}) {
  QByteArray wb = "<workbook><sheets>", rels = kRelsHead;
  for (int i = 1; i <= sheets; ++i) {
    wb += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i) +
          "\" r:id=\"rId" + QByteArray::number(i) + "\"/>";
    rels += Rel(i, "worksheets/sheet1.xml");
  }
  wb += "</sheets></workbook>";
  rels += "</Relationships>";
  std::vector<PartText> parts = {{"xl/workbook.xml", wb},
                                 {"xl/_rels/workbook.xml.rels", rels},
                                 {"xl/worksheets/sheet1.xml", sheet}};
  if (!styles.isEmpty()) parts.push_back({"xl/styles.xml", styles});
  if (!strings.isEmpty()) parts.push_back({"xl/sharedStrings.xml", strings});
  return parts;
}

const QByteArray kOneStyle =
    "<styleSheet><fonts><font><name val=\"宋体\"/></font></fonts><cellXfs><xf/><xf "
    "fontId=\"0\"/></cellXfs></styleSheet>";

QByteArray Sheet(const QByteArray& inside) { return "<worksheet>" + inside + "</worksheet>"; }

struct Crafted {
  const char* name;
  std::function<std::vector<PartText>()> make;
};

std::vector<Crafted> CraftedKinds() {
  return {
      {"column-formats",
       [] {
         QByteArray cols = "<cols>";
         for (int i = 1; i < kMaxColumns; ++i)
           cols += "<col min=\"" + QByteArray::number(i) + "\" max=\"" + QByteArray::number(i) +
                   "\" style=\"1\"/>";
         return Book(Sheet(cols + "</cols><sheetData/>"), 1024, kOneStyle);
       }},
      {"column-widths",
       [] {
         QByteArray cols = "<cols>";
         for (int i = 1; i < kMaxColumns; ++i)
           cols += "<col min=\"" + QByteArray::number(i) + "\" max=\"" + QByteArray::number(i) +
                   "\" width=\"" + QByteArray::number(1 + i % 7) + "\" customWidth=\"1\"/>";
         return Book(Sheet(cols + "</cols><sheetData/>"), 1024);
       }},
      {"row-heights",
       [] {
         QByteArray rows = "<sheetData>";
         for (int i = 1; i <= 1'000'000; ++i)
           rows += "<row r=\"" + QByteArray::number(i) + "\" ht=\"20\" customHeight=\"1\"/>";
         return Book(Sheet(rows + "</sheetData>"), 15);
       }},
      {"row-formats",
       [] {
         QByteArray rows = "<sheetData>";
         for (int i = 1; i <= 1'000'000; ++i)
           rows += "<row r=\"" + QByteArray::number(i) + "\" s=\"1\" customFormat=\"1\"/>";
         return Book(Sheet(rows + "</sheetData>"), 15, kOneStyle);
       }},
      {"overlapping-merges",
       [] {
         QByteArray m = "<sheetData/><mergeCells>";
         for (int i = 0; i < 6400; ++i)
           m += "<mergeCell ref=\"" + CellAddress(1 + 2 * (i / 80), 4 + 2 * (i % 80)).toUtf8() +
                ":" + CellAddress(2 + 2 * (i / 80), 5 + 2 * (i % 80)).toUtf8() + "\"/>";
         m += Repeat("<mergeCell ref=\"C1:C100000\"/>", 93'600);
         return Book(Sheet(m + "</mergeCells>"), 70);
       }},
      {"long-numbers",
       [] {
         const QByteArray digits = Repeat("1234567890", 10'000);
         QByteArray rows = "<sheetData>";
         for (int i = 1; i <= 5000; ++i) rows += "<row><c><v>" + digits + "</v></c></row>";
         return Book(Sheet(rows + "</sheetData>"));
       }},
      {"long-attribute",
       [] {
         const QByteArray value = Repeat("a", 4 << 20);
         return Book(Sheet("<sheetData><row><c r=\"A1\" x=\"" + value + "\"><v>1</v></c></row>" +
                           "<row><c r=\"A2\" t=\"str\" y=\"" + value + "\"><v>2</v></c></row>" +
                           "</sheetData>"));
       }},
      {"many-attributes",
       [] {
         QByteArray attrs;
         for (int i = 0; i < 300'000; ++i) attrs += " a" + QByteArray::number(i) + "=\"\"";
         QByteArray rows = "<sheetData>";
         for (int i = 1; i <= 20; ++i) rows += "<row><c" + attrs + "><v>1</v></c></row>";
         return Book(Sheet(rows + "</sheetData>"));
       }},
      {"long-number-formats",
       [] {
         const QByteArray code = Repeat("0", 1 << 20);
         QByteArray s = "<styleSheet><numFmts>";
         for (int i = 0; i < 120; ++i)
           s += "<numFmt numFmtId=\"" + QByteArray::number(200 + i) + "\" formatCode=\"" + code +
                "\"/>";
         s += "</numFmts><cellXfs>";
         for (int i = 0; i < 120; ++i)
           s += "<xf numFmtId=\"" + QByteArray::number(200 + i) + "\"/>";
         s += "</cellXfs></styleSheet>";
         QByteArray rows = "<sheetData>";
         for (int i = 1; i <= 2000; ++i)
           rows += "<row><c s=\"" + QByteArray::number(i % 120) + "\"><v>1</v></c></row>";
         return Book(Sheet(rows + "</sheetData>"), 1, s);
       }},
      {"long-font-names",
       [] {
         const QByteArray name = Repeat("宋", 1 << 18);
         QByteArray s = "<styleSheet><fonts>";
         for (int i = 0; i < 100; ++i) s += "<font><name val=\"" + name + "\"/></font>";
         s += "</fonts><cellXfs>";
         for (int i = 0; i < 100; ++i) s += "<xf fontId=\"" + QByteArray::number(i) + "\"/>";
         s += "</cellXfs></styleSheet>";
         QByteArray rows = "<sheetData>";
         for (int i = 1; i <= 2000; ++i)
           rows += "<row><c s=\"" + QByteArray::number(i % 100) + "\"><v>1</v></c></row>";
         return Book(Sheet(rows + "</sheetData>"), 1, s);
       }},
      {"template-long-texts",
       [] {
         const QByteArray text = Repeat("课", 33'000);
         const QByteArray strings = "<sst><si><t>" + text + "</t></si></sst>";
         QByteArray rows = "<sheetData>";
         for (int i = 1; i <= 1000; ++i)
           rows += "<row r=\"" + QByteArray::number(i) + "\"><c t=\"s\"><v>0</v></c></row>";
         std::vector<PartText> p = Book(Sheet(rows + "</sheetData>"), 1, {}, strings);
         p[0].body.replace("name=\"S1\"", "name=\"课表模板\"");
         return p;
       }},
      {"inline-long-texts",
       [] {
         const QByteArray text = Repeat("课", 32'000);
         QByteArray rows = "<sheetData>";
         for (int i = 1; i <= 1000; ++i)
           rows += "<row><c t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
         return Book(Sheet(rows + "</sheetData>"));
       }},
      {"empty-elements",
       [] {
         const QByteArray empty = Repeat("<x/>", 32 << 20);
         std::vector<PartText> p =
             Book(Sheet(empty + "<sheetData><row><c><v>1</v></c></row></sheetData>"), 1,
                  "<styleSheet>" + empty + "</styleSheet>", "<sst>" + empty + "</sst>");
         p[0].body.replace("<workbook>", "<workbook>" + empty);
         return p;
       }},
      {"shared-sheet-part",
       [] {
         QByteArray rows = "<sheetData>";
         for (int r = 1; r <= 100; ++r) {
           rows += "<row>";
           for (int c = 1; c <= 100; ++c) rows += "<c><v>7</v></c>";
           rows += "</row>";
         }
         return Book(Sheet(rows + "</sheetData>"), 1024);
       }},
      {"deep-nesting",
       [] {
         const QByteArray deep = Repeat("<x>", 250) + Repeat("</x>", 250);
         return Book(Sheet(Repeat(deep, 200'000) + "<sheetData/>"));
       }},
      {"long-escapes",
       [] {
         const QByteArray esc = "&#" + Repeat("0", 3 << 20) + "65;";
         return Book(Sheet("<sheetData><row><c t=\"str\"><v>" + esc + "</v></c></row><row><c r=\"" +
                           esc + "\"/></row></sheetData>"));
       }},
  };
}

// ---- the readers ----

const char* const kReaders[] = {"timetable", "settings", "template", "velmo", "divvo"};

// Reads `path` as reader `which` would; one line of outcome.
QString Read(const QString& which, const QString& path) {
  QString error;
  if (which == u"settings") {
    zu::StartDefaultSchool();
    zu::InPutSet(path);
    return QStringLiteral("done");
  }
  const std::shared_ptr<Workbook> book = LoadWorkbook(path, &error);
  if (!book) return QStringLiteral("refused: ") + error;
  if (which == u"timetable") {
    zu::StartDefaultSchool();
    return QStringLiteral("read, result %1").arg(int(zu::ReadTimetableWorkbook(*book)));
  }
  if (which == u"template") {
    const Worksheet* t = book->Sheet(QString::fromUtf16(zu::kTemplateSheet));
    if (!t) return QStringLiteral("read, no template sheet");
    return QStringLiteral("read, template block fits %1").arg(BlockFits(*t, t->ValueArea()));
  }
  if (which == u"velmo") {
    QStringList names;
    return QStringLiteral("read, names %1").arg(velmo::NamesOfWorkbook(*book, &names));
  }
  Worksheet* sheet = book->Sheet(1);
  if (!sheet || !BlockFits(*sheet, sheet->ValueArea(), &error))
    return QStringLiteral("read, not divided: ") + error;
  const QStringList keys = divvo::TitleRowTexts(*sheet, 1).mid(0, 3);
  divvo::DivideIntoClasses(*sheet, keys, 3, &error);
  return QStringLiteral("read, divided");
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == u"--read") {
    const QString outcome = Read(args[2], args[3]);
    std::printf("%s\n", qPrintable(outcome));
    return 0;
  }
  QString out, only;
  QStringList files;
  for (const QString& a : args.mid(1)) {
    if (a.startsWith(u"--out="))
      out = a.mid(6);
    else if (a.startsWith(u"--only="))
      only = a.mid(7);
    else
      files << a;
  }
  QTemporaryDir tmp;
  if (out.isEmpty()) out = tmp.path();
  QDir().mkpath(out);
  if (files.isEmpty()) {
    for (const Crafted& c : CraftedKinds()) {
      if (!only.isEmpty() && !QString::fromUtf8(c.name).contains(only)) continue;
      const QString path = out + u'/' + QString::fromUtf8(c.name) + QStringLiteral(".xlsx");
      if (!QFileInfo::exists(path) && !WritePackage(path, c.make()))
        std::fprintf(stderr, "%s: not written\n", c.name);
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
  std::printf("%-34s %8s  %-9s %7s %8s  %s\n", "file", "KB", "reader", "cpu s", "peak MB",
              "outcome");
  for (const QString& f : files) {
    const qint64 kb = QFileInfo(f).size() / 1024;
    for (const char* r : kReaders) {
      const Measure m = InChild(app.applicationFilePath(), QString::fromUtf8(r), f);
      std::printf("%-34s %8lld  %-9s %7.2f %8ld  %s\n", qPrintable(QFileInfo(f).fileName()), kb, r,
                  m.cpu, m.peakMiB, qPrintable(m.outcome.left(60)));
      std::fflush(stdout);
    }
  }
  return 0;
}
