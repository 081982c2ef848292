// The print-outs saved as PDF and read back by poppler: every text a PDF
// reader finds lies in the page's printable area and is drawn there, whole,
// and every text of the sheet is found on some page.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <functional>

#include "PrintFixture.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "platform/WorkbookPages.h"
#include "platform/WorkbookWindow.h"
#include "printing/PrintKBClass.h"

namespace zu::test {
namespace {

using platform::Worksheet;
QString Q(const char* s) { return QString::fromUtf8(s); }

constexpr double kDpi = 144;  // of the rendered pages

struct PdfWord {
  int page = 0;
  QRectF box;  // points from the page's top-left
  QString text;
};

struct ReadPdf {
  QList<QSizeF> pages;  // points
  QList<PdfWord> words;
  QList<QImage> images;  // at kDpi, grey
};

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The words poppler finds on each page with their boxes, and the pages as
// poppler draws them.
ReadPdf ReadBack(const QString& pdf, const QString& scratch) {
  ReadPdf out;
  const QString html = Run(Q("pdftotext"), {Q("-bbox"), pdf, Q("-")});
  static const QRegularExpression tag(QStringLiteral(
      "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)"
      "\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
  for (auto m = tag.globalMatch(html); m.hasNext();) {
    const QRegularExpressionMatch t = m.next();
    if (!t.captured(1).isEmpty()) {
      out.pages << QSizeF(t.captured(1).toDouble(), t.captured(2).toDouble());
      continue;
    }
    const QPointF a(t.captured(3).toDouble(), t.captured(4).toDouble());
    const QPointF b(t.captured(5).toDouble(), t.captured(6).toDouble());
    out.words << PdfWord{int(out.pages.size()) - 1, QRectF(a, b),
                         QTextDocumentFragment::fromHtml(t.captured(7)).toPlainText()};
  }
  const QString prefix = scratch + Q("/page");
  Run(Q("pdftoppm"), {Q("-r"), QString::number(kDpi), Q("-gray"), Q("-png"), pdf, prefix});
  QStringList files = QDir(scratch).entryList({Q("page-*.png")}, QDir::Files, QDir::Name);
  std::sort(files.begin(), files.end(), [](const QString& x, const QString& y) {
    return x.size() != y.size() ? x.size() < y.size() : x < y;
  });
  for (const QString& f : files) out.images << QImage(scratch + u'/' + f);
  return out;
}

bool Dark(const QImage& img, int x, int y) {
  return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 160;
}

// What is wrong with a word as drawn: outside `area`, nothing of it drawn,
// or cut off by a straight edge (of a cell or a page) running through its
// middle with nothing of it on the far side.
QString Fault(const PdfWord& w, const QImage& img, const QRectF& area) {
  // The box runs from the font's ascent to its descent: the glyphs keep
  // well inside.
  const double inset = w.box.height() * 0.15, tol = 0.5;
  if (!area.adjusted(-tol, -tol, tol, tol).contains(w.box.adjusted(0, inset, 0, -inset)))
    return Q("outside the printable area");
  const double k = kDpi / 72;
  const QRect px(QPoint(int(std::ceil(w.box.left() * k)), int(std::ceil(w.box.top() * k))),
                 QPoint(int(std::floor(w.box.right() * k)), int(std::floor(w.box.bottom() * k))));
  // A line that runs on beyond the word on both sides is no part of it.
  const int beyond = int(2 * k);
  std::vector<bool> across(size_t(px.height()) + 1), down(size_t(px.width()) + 1);
  for (int y = px.top(); y <= px.bottom(); ++y) {
    bool all = true;
    for (int x = px.left() - beyond; all && x <= px.right() + beyond; ++x) all = Dark(img, x, y);
    across[size_t(y - px.top())] = all;
  }
  for (int x = px.left(); x <= px.right(); ++x) {
    bool all = true;
    for (int y = px.top() - beyond; all && y <= px.bottom() + beyond; ++y) all = Dark(img, x, y);
    down[size_t(x - px.left())] = all;
  }
  QRect ink;
  for (int y = px.top(); y <= px.bottom(); ++y)
    for (int x = px.left(); x <= px.right(); ++x)
      if (!across[size_t(y - px.top())] && !down[size_t(x - px.left())] && Dark(img, x, y))
        ink |= QRect(x, y, 1, 1);
  if (ink.isEmpty()) return Q("not drawn");
  const auto middle = [](int at, int from, int size) {
    const double f = double(at - from) / std::max(1, size);
    return f > 0.25 && f < 0.75;
  };
  for (int y = px.top(); y <= px.bottom(); ++y)
    if (across[size_t(y - px.top())] && middle(y, px.top(), px.height()) &&
        (ink.bottom() < y || ink.top() > y))
      return Q("cut by an edge across it");
  for (int x = px.left(); x <= px.right(); ++x)
    if (down[size_t(x - px.left())] && middle(x, px.left(), px.width()) &&
        (ink.right() < x || ink.left() > x))
      return Q("cut by an edge down it");
  return {};
}

class PrintedPdfTextTest : public PrintFixture {
 protected:
  // A school whose whole-school print-outs run over several pages.
  void BuildLargeSchool() {
    Build(7, 9, 1);
    M.Grades.append(GradeRecord{Q("初二"), {}, 0});
    M.Grades.append(GradeRecord{Q("初三"), {}, 0});
    for (const char* grade : {"初一", "初二", "初三"})
      for (int c = 3; c <= 8; ++c) {
        const qint16 ban = AddTinyClass(Q(grade), Q("%1班").arg(c));
        AddTinySubject(ban, Q("语文"), Q("张"), 5);
        AddTinySubject(ban, Q("数学"), Q("李"), 5);
      }
    for (qint16 ban = 0; ban < M.Classes.size(); ++ban)
      for (int slot = 0; slot < 7 * 9; slot += 2)
        Put(ban, slot, 0, (slot / 2 + ban) % 3 ? Q("语文") : Q("数学"),
            (slot / 2 + ban) % 3 ? Q("张") : Q("李"));
  }

  Worksheet* Printed(const std::function<void(PrintKBClass&)>& job) {
    handed.handed.clear();
    PrintKBClass k;
    job(k);
    return handed.handed.empty() ? nullptr : handed.Last()->ActiveSheet();
  }

  // The words of the sheet saved as PDF that are misplaced, one line each.
  QStringList Misplaced(const Worksheet& ws, QString* missing) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(Q("表.pdf"));
    QString err;
    if (!platform::SaveWorksheetPdf(ws, pdf, &err)) return {err};
    const ReadPdf read = ReadBack(pdf, dir.path());
    if (read.pages.isEmpty() || read.images.size() != read.pages.size()) return {Q("unread")};
    const platform::PageSetup& ps = ws.PageSetup();
    QStringList out;
    QString found;
    for (const PdfWord& w : read.words) {
      const QSizeF paper = read.pages[w.page];
      const QRectF area(QPointF(ps.LeftMargin, ps.TopMargin),
                        QPointF(paper.width() - ps.RightMargin, paper.height() - ps.BottomMargin));
      const QString fault = Fault(w, read.images[w.page], area);
      found += w.text;
      if (!fault.isEmpty())
        out << Q("page %1 \"%2\" at (%3,%4)-(%5,%6): %7")
                   .arg(w.page + 1)
                   .arg(w.text)
                   .arg(w.box.left())
                   .arg(w.box.top())
                   .arg(w.box.right())
                   .arg(w.box.bottom())
                   .arg(fault);
    }
    // Every text of the sheet, line by line, is found whole on some page.
    static const QRegularExpression blank(QStringLiteral("\\s"));
    for (const auto& [key, cell] : ws.CellMap()) {
      // Stacked letters are words of their own.
      const QString text = cell.value.ToText();
      const QStringList lines = cell.format.Stacked() ? text.split(QString()) : text.split(u'\n');
      for (QString line : lines) {
        line.remove(blank);
        if (!line.isEmpty() && !found.contains(line)) *missing += line + u' ';
      }
    }
    return out;
  }
};

TEST_F(PrintedPdfTextTest, EveryTextReadIsDrawnOnItsPage) {
  BuildLargeSchool();
  const struct {
    const char* name;
    bool vertical;
    std::function<void(PrintKBClass&)> job;
  } printOuts[] = {
      {"全校总课表", false, [](PrintKBClass& k) { k.Add(2, 9999, 0); }},
      {"全校总课表 vertical", true, [](PrintKBClass& k) { k.Add(2, 9999, 0); }},
      {"所有年级课表", false,
       [](PrintKBClass& k) {
         for (int g = 0; g < M.Grades.size(); ++g) k.Add(2, qint16(g), 0);
       }},
      {"所有年级课表 vertical", true,
       [](PrintKBClass& k) {
         for (int g = 0; g < M.Grades.size(); ++g) k.Add(2, qint16(g), 0);
       }},
      {"高级总课表", false, [](PrintKBClass& k) { k.printAllKb(); }},
      {"教师总课表", false, [](PrintKBClass& k) { k.printAllTeaKb(); }},
      {"班级课表", false,
       [](PrintKBClass& k) {
         for (int c = 0; c < M.Classes.size(); ++c) k.Add(0, qint16(c), 0);
       }},
      {"班级课表 vertical", true,
       [](PrintKBClass& k) {
         for (int c = 0; c < M.Classes.size(); ++c) k.Add(0, qint16(c), 0);
       }},
  };
  for (const auto& p : printOuts) {
    SCOPED_TRACE(p.name);
    M.打印选项[12] = p.vertical ? u'1' : u'0';
    Worksheet* ws = Printed([&](PrintKBClass& k) {
      p.job(k);
      if (!k.Items().empty() && k.Items()[0].BJ >= 0) k.PrintKB();
    });
    ASSERT_NE(ws, nullptr);
    QString missing;
    const QStringList bad = Misplaced(*ws, &missing);
    std::printf("%s: %d pages, %d misplaced words\n", p.name,
                platform::WorkbookPages(*ws).PageCount(), int(bad.size()));
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
  }
}

}  // namespace
}  // namespace zu::test
