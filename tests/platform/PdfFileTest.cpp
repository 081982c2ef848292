// A PDF file, saved or printed into, is written to a temporary of no name
// and put over the target in one step: the old file stays whole when the
// write fails or the process dies, and the failure is said.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "platform/PdfTextMap.h"
#include "platform/WorkbookWindow.h"
#include "support/FileLimits.h"
#include "support/Utf8.h"

using namespace platform;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The PDF engine's own file is the PDF up to its first end; the text maps
// are mended by an update after it.
qsizetype UnmendedSize(const QByteArray& pdf) { return pdf.indexOf("%%EOF") + 6; }

using WriteFn = std::function<bool(const Worksheet&, const QString&, QString*)>;
const struct {
  const char* name;
  WriteFn write;
} kWriters[] = {
    {"save", [](const Worksheet& ws, const QString& path,
                QString* err) { return SaveWorksheetPdf(ws, path, err); }},
    {"print",
     [](const Worksheet& ws, const QString& path, QString* err) {
       QPrinter printer(QPrinter::HighResolution);
       printer.setOutputFormat(QPrinter::PdfFormat);
       printer.setOutputFileName(path);
       return PrintWorksheet(&printer, ws, QString(), err);
     }},
};

class PdfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Worksheet* ws = book.ActiveSheet();
    for (int r = 1; r <= 9; ++r)
      for (int c = 1; c <= 5; ++c) ws->Cells(r, c).SetValue(Q("语文"));
    ws->Range(ws->Cells(1, 1), ws->Cells(9, 5)).Borders().SetLineStyle(1);
    folder = dir.path() + Q("/打印");
    ASSERT_TRUE(QDir().mkpath(folder));
    target = folder + Q("/课表.pdf");
    WriteOld();
  }
  void WriteOld() const {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(kOld);
  }
  QStringList Left() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

  static constexpr const char* kOld = "%PDF-1.4 old\n%%EOF\n";
  Workbook book;
  QTemporaryDir dir;
  QString folder, target;
};

TEST_F(PdfFile, ReplacesTheTargetKeepingItsModeAndLinks) {
  for (const auto& w : kWriters) {
    SCOPED_TRACE(w.name);
    WriteOld();
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(target, mode));
    const QString link = dir.path() + Q("/link.pdf");
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(target, link));
    QString err;
    ASSERT_TRUE(w.write(*book.ActiveSheet(), link, &err)) << err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QByteArray now = ReadAll(target);
    EXPECT_TRUE(WholePdf(now));
    EXPECT_GT(UnmendedSize(now), 0);
    EXPECT_LT(UnmendedSize(now), now.size());  // mended
    EXPECT_EQ(QFile::permissions(target) & 0x7077, mode & 0x7077);
    EXPECT_EQ(Left(), QStringList{Q("课表.pdf")});
  }
}

TEST_F(PdfFile, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  for (const auto& w : kWriters) {
    SCOPED_TRACE(w.name);
    // What the engine writes, and the file mended.
    const QString scratch = dir.filePath(Q("scratch.pdf"));
    ASSERT_TRUE(w.write(*book.ActiveSheet(), scratch, nullptr));
    const QByteArray whole = ReadAll(scratch);
    const qsizetype unmended = UnmendedSize(whole);
    ASSERT_GT(whole.size(), unmended + 100);
    const struct {
      const char* name;
      std::function<bool(const QString& path, QString* err)> attempt;
    } cases[] = {
        {"full disk",
         [&](const QString& path, QString* err) {
           const zu::test::FileSizeLimit fullDisk(256);
           return w.write(*book.ActiveSheet(), path, err);
         }},
        {"room for the engine's file, not the mended one",
         [&](const QString& path, QString* err) {
           const zu::test::FileSizeLimit fullDisk(rlim_t(unmended + whole.size()) / 2);
           return w.write(*book.ActiveSheet(), path, err);
         }},
        {"read-only folder",
         [&](const QString& path, QString* err) {
           const zu::test::ReadOnlyFolder readOnly(folder);
           if (!readOnly.Holds()) ADD_FAILURE() << "the folder stayed writable";
           return w.write(*book.ActiveSheet(), path, err);
         }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      for (const QString& path : {target, folder + Q("/新.pdf")}) {
        QString err;
        EXPECT_FALSE(c.attempt(path, &err));
        EXPECT_TRUE(err.startsWith(Q("保存失败：") + path)) << err.toStdString();
        EXPECT_EQ(ReadAll(target), QByteArray(kOld));
        EXPECT_EQ(Left(), QStringList{Q("课表.pdf")});
      }
    }
    QString err;
    EXPECT_FALSE(w.write(*book.ActiveSheet(), dir.path() + Q("/无/a.pdf"), &err));
    EXPECT_TRUE(err.startsWith(Q("保存失败"))) << err.toStdString();
  }
}

// A process writing the file dies of SIGXFSZ when a file it writes grows
// past the size given: while the engine writes, and while the mended file
// is written.
TEST_F(PdfFile, AWriteKilledMidwayLeavesTheOldFileWhole) {
  const auto run = [&](const char* how, const QStringList& more) {
    QProcess child;
    child.start(Q(ZU_PDF_WRITE_CHILD), QStringList{Q(how), target} + more);
    EXPECT_TRUE(child.waitForFinished(-1));
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  };
  for (const char* how : {"save", "print"}) {
    SCOPED_TRACE(how);
    ASSERT_EQ(run(how, {}), 0);
    const QByteArray whole = ReadAll(target);
    ASSERT_TRUE(WholePdf(whole));
    const qsizetype unmended = UnmendedSize(whole);
    ASSERT_GT(whole.size(), unmended + 100);
    for (const qsizetype limit : {unmended / 2, (unmended + whole.size()) / 2}) {
      SCOPED_TRACE(limit);
      WriteOld();
      EXPECT_EQ(run(how, {QString::number(limit)}), -1);  // killed
      EXPECT_EQ(ReadAll(target), QByteArray(kOld));
      // Nothing of what it was writing is left over, however many die.
      EXPECT_EQ(Left(), QStringList{Q("课表.pdf")});
    }
  }
}

// The print preview paints through an engine of its own: a PDF printer's
// file is neither written nor said to have failed.
TEST_F(PdfFile, ThePrintPreviewWritesNoFile) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder + Q("/预览.pdf"));
  QPrintPreviewWidget preview(&printer);
  int painted = 0;
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* pr) {
    QString err;
    EXPECT_TRUE(PrintWorksheet(pr, *book.ActiveSheet(), QString(), &err)) << err.toStdString();
    ++painted;
  });
  preview.updatePreview();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(preview.pageCount(), 1);
  EXPECT_EQ(Left(), QStringList{Q("课表.pdf")});
}

}  // namespace
