// Old binary workbooks (.xls) against the reader: honest sheets as schools
// keep them (attendance, score grids, long lists, many sheets, formulas)
// up to the cell cap, crafted ones, and the fixtures. Each file is read in a
// child process of its own (which runs the reading program in turn); its
// CPU seconds and peak resident sizes, its own and the reading program's,
// come from the system's accounting.
//
//   xls_bench [--out=DIR] [--reader=PROGRAM] [--only=WORD] [file.xls ...]
//
// --reader reads with another reading program (an older build, say).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "platform/XlsReader.h"
#include "support/XlsFile.h"

using namespace xlsfile;

namespace {

// Builds .xls files record by record, then times the reading of each. The builders return the
// bytes of a whole workbook; where cells name a shared text by its index, the text list has to
// grow in step with the records. main writes the made files, adds the fixtures unless files were
// named, and passes the paths one by one to Measure. Measure forks a child that loads the file and
// sends its result through a pipe, while the parent takes the CPU time and prints one line.
QString Name(int i) { return QStringLiteral("学生%1").arg(i); }

// 2,000 pupils × 100 days of 1, as runs of RK numbers; names shared.
QByteArray Attendance(int pupils) {
  // The heading takes index 0, so pupil p's name lands at index p. Attendance(2000) makes 2,001
  // rows of 101 cells, 202,101 in all.
  QStringList shared{QStringLiteral("姓名")};
  QByteArray rec = LabelSst(0, 0, 0);
  std::vector<quint32> days;
  for (int d = 0; d < 100; ++d) days.push_back(RkInt(d + 1));
  rec += MulRk(0, 1, days);
  const std::vector<quint32> ones(100, RkInt(1));
  for (int p = 1; p <= pupils; ++p) {
    shared << Name(p);
    rec += LabelSst(p, 0, quint32(p)) + MulRk(p, 1, ones);
  }
  return File({{QStringLiteral("考勤"), Dimensions(pupils + 1, 101) + rec}}, shared);
}

// 3,500 pupils × 60 subjects of scores with halves, as NUMBER records.
QByteArray ScoreGrid(int pupils, int subjects) {
  QStringList shared{QStringLiteral("姓名")};
  QByteArray rec = LabelSst(0, 0, 0);
  for (int s = 1; s <= subjects; ++s) {
    shared << QStringLiteral("科目%1").arg(s);
    rec += LabelSst(0, s, quint32(shared.size() - 1));
  }
  // Index of the first pupil's name, after the corner heading and the subjects: with 60 subjects,
  // pupil 1 names text 61.
  const int base = int(shared.size());
  for (int p = 1; p <= pupils; ++p) {
    shared << Name(p);
    rec += LabelSst(p, 0, quint32(base + p - 1));
    for (int s = 1; s <= subjects; ++s) rec += Number(p, s, 60 + (p * 7 + s * 3) % 40 + 0.5);
  }
  return File({{QStringLiteral("成绩"), Dimensions(pupils + 1, subjects + 1) + rec}}, shared);
}

// A long list over `sheets` sheets of `rows` × 10: names, numbers, dates,
// flags, own texts, formulas.
QByteArray LongList(int sheets, int rows) {
  // Formats 0 to 16, of which only the last holds 14; the date column below names index 16, so the
  // list needs all 17.
  const QByteArray xfs = [] {
    QByteArray out;
    for (int i = 0; i < 17; ++i)
      out += Record(0x00E0, Bytes().U16(0).U16(i == 16 ? 14 : 0).Raw(QByteArray(16, '\0')));
    return out;
  }();
  QStringList shared;
  std::vector<Sheet> all;
  for (int s = 0; s < sheets; ++s) {
    QByteArray rec = Dimensions(rows, 10);
    for (int r = 0; r < rows; ++r) {
      // Taken before the two texts are added, so i is the name and i + 1 the address. The list
      // runs on across sheets: with 50,000 rows, the second sheet starts at 100,000.
      const quint32 i = quint32(shared.size());
      shared << Name(s * rows + r) << QStringLiteral("地址%1号").arg(r);
      rec += LabelSst(r, 0, i) + LabelSst(r, 1, i + 1);
      rec += Rk(r, 2, RkInt(r)) + Number(r, 3, r * 0.25) + Number(r, 4, 40000 + r % 3000, 16);
      rec += Bool(r, 5, r % 2) + Label(r, 6, QStringLiteral("备注")) + Rk(r, 7, RkInt(r % 100));
      rec += Formula(r, 8, NumberResult(r + 1)) + Formula(r, 9, SpecialResult(1, r % 2));
    }
    all.push_back({QStringLiteral("名单%1").arg(s + 1), rec});
  }
  return File(all, shared, xfs);
}

// `sheets` sheets of 20 × 20 numbers and texts.
QByteArray ManySheets(int sheets) {
  std::vector<Sheet> all;
  for (int s = 0; s < sheets; ++s) {
    QByteArray rec;
    for (int r = 0; r < 20; ++r) {
      rec += Label(r, 0, QStringLiteral("第%1行").arg(r));
      std::vector<quint32> v;
      for (int c = 1; c < 20; ++c) v.push_back(RkInt(r * c));
      rec += MulRk(r, 1, v);
    }
    all.push_back({QStringLiteral("表%1").arg(s + 1), Dimensions(20, 20) + rec});
  }
  return File(all);
}

// Formula results of every kind.
QByteArray Formulas(int rows) {
  QByteArray rec;
  for (int r = 0; r < rows; ++r) {
    // A text result is not in the formula record itself: the String record after it carries the
    // text, so the two must stay in this order.
    rec += Formula(r, 0, NumberResult(r)) + Formula(r, 1, SpecialResult(0)) +
           String(QStringLiteral("结果%1").arg(r)) + Formula(r, 2, SpecialResult(1, 1)) +
           Formula(r, 3, SpecialResult(2, 0x07));
  }
  return File({{QStringLiteral("公式"), rec}});
}

// Nine sheets declaring 65,536 × 256 cells, holding a few.
QByteArray DeclaredGrid() {
  std::vector<Sheet> all;
  for (int s = 0; s < 9; ++s) {
    QByteArray rec = Dimensions(65536, 256);
    // Rows go up to 59,000, inside the declared 65,536. The nine sheets declare 150,994,944 cells
    // and hold 540, so a reader that allocates by the declared size shows in the peak.
    for (int i = 0; i < 60; ++i) rec += Label(i * 1000, i % 256, QStringLiteral("格%1").arg(i));
    all.push_back({QStringLiteral("S%1").arg(s + 1), rec});
  }
  return File(all);
}

// One long shared text named by 60,000 cells.
QByteArray RepeatedLongText() {
  QByteArray rec;
  // Copied out for each cell, the text would take 60,000 × 32,767 characters, nearly 2 billion.
  for (int i = 0; i < 60000; ++i) rec += LabelSst(i % 65536, i / 65536, 0);
  return File({{QStringLiteral("表"), rec}}, {QString(32767, u'长')});
}

// One cell past the cap.
QByteArray PastTheCap() {
  QByteArray rec;
  const std::vector<quint32> row(200, RkInt(1));
  for (int r = 0; r < 5001; ++r) rec += MulRk(r, 0, row);
  return File({{QStringLiteral("表"), rec}});
}

// The maker is a function so that a file already there, or not picked, is never built.
struct Made {
  const char* name;
  std::function<QByteArray()> make;
};

void Measure(const QString& path, const QString& reader) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (!reader.isEmpty()) platform::SetXlsReaderProgram(reader);
    QString err;
    const auto book = platform::LoadWorkbook(path, &err);
    qint64 cells = 0;
    if (book)
      for (int i = 1; i <= book->Count(); ++i) cells += qint64(book->Sheet(i)->CellMap().size());
    // Taken after the load, as RUSAGE_CHILDREN counts only children already waited for. ru_maxrss
    // is in kilobytes on Linux, hence the division by 1024.
    rusage self{}, kids{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &kids);
    const QByteArray line =
        QByteArray::number(self.ru_maxrss / 1024) + ' ' +
        QByteArray::number(kids.ru_maxrss / 1024) + ' ' +
        (book ? QStringLiteral("read %1 sheets, %2 cells").arg(book->Count()).arg(cells)
              : QStringLiteral("refused: ") + err)
            .toUtf8();
    (void)!write(fds[1], line.constData(), size_t(line.size()));
    // _exit leaves stdio buffers inherited from the parent unflushed, so no text is printed twice.
    _exit(0);
  }
  // With its own write end open, the parent would never see the end of the pipe and the loop below
  // would hang.
  close(fds[1]);
  QByteArray out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(fds[0]);
  int status = 0;
  rusage ru{};
  // The usage covers the child and the descendants it waited for, so the reading program's CPU
  // time is included.
  wait4(pid, &status, 0, &ru);
  const double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                     double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  // Splits at the first two spaces only, as the message has its own: "85 40 read 1 sheets, 9
  // cells" gives s1 = 2 and s2 = 5. With no output both are -1 and the line says crashed.
  const qsizetype s1 = out.indexOf(' '), s2 = out.indexOf(' ', s1 + 1);
  const double mb = double(QFileInfo(path).size()) / (1 << 20);
  // The floor of 1 KB keeps an empty file from dividing by zero.
  std::printf("%-32s %8.2f MB %7.2f s CPU %6.2f s/MB  peak %4s MB, reader %4s MB  %s\n",
              qPrintable(QFileInfo(path).fileName()), mb, cpu, cpu / qMax(mb, 1.0 / 1024),
              s2 > 0 ? out.left(s1).constData() : "?",
              s2 > 0 ? out.mid(s1 + 1, s2 - s1 - 1).constData() : "?",
              s2 > 0 ? out.mid(s2 + 1).constData() : "(crashed)");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString out, reader, only;
  QStringList files;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a.startsWith(QStringLiteral("--out=")))
      out = a.mid(6);
    else if (a.startsWith(QStringLiteral("--reader=")))
      reader = a.mid(9);
    else if (a.startsWith(QStringLiteral("--only=")))
      only = a.mid(7);
    else
      files << a;
  }
  // Lives to the end of main, so files made in it outlast the measuring and then go; a folder
  // given by --out stays.
  QTemporaryDir tmp;
  if (out.isEmpty()) out = tmp.path();
  QDir().mkpath(out);
  if (files.isEmpty()) {
    const std::vector<Made> made = {
        {"honest-attendance-2000.xls", [] { return Attendance(2000); }},
        {"honest-attendance-3000.xls", [] { return Attendance(3000); }},
        {"honest-score-grid-3500x61.xls", [] { return ScoreGrid(3500, 60); }},
        {"honest-long-list-10000.xls", [] { return LongList(1, 10000); }},
        {"honest-long-list-2x50000.xls", [] { return LongList(2, 50000); }},
        {"honest-many-sheets-1000.xls", [] { return ManySheets(1000); }},
        {"honest-formulas-50000.xls", [] { return Formulas(50000); }},
        {"crafted-declared-grid.xls", DeclaredGrid},
        {"crafted-repeated-long-text.xls", RepeatedLongText},
        {"crafted-past-the-cap.xls", PastTheCap},
    };
    for (const Made& m : made) {
      const QString path = out + u'/' + QString::fromLatin1(m.name);
      if (!only.isEmpty() && !path.contains(only)) continue;
      // A kept file is reused, so after a builder changes, its old file in --out has to be deleted
      // to be made anew.
      if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(m.make()) < 0) return 1;
      }
      files << path;
    }
    for (const QString& name : QDir(QStringLiteral("/work/shared/fixtures"))
                                   .entryList({QStringLiteral("*.xls")}, QDir::Files))
      if (only.isEmpty() || name.contains(only))
        files << QStringLiteral("/work/shared/fixtures/") + name;
  }
  for (const QString& f : files) Measure(f, reader);
  return 0;
}
