// The .docx writer: paragraphs, alignment, page breaks, the package, and a
// save that never leaves half a file.
#include "platform/DocxWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FileLimits.h"

namespace platform {
namespace {

// Reads one part out of a package held in memory and gives an empty array if the package does not
// open or has no such part, so a contains() check on it then fails. The zip source reads from the
// caller's bytes without taking them over, so they must outlive the call.
QByteArray Entry(const QByteArray& package, const char* name) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src =
      zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &err);
  zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
  QByteArray out;
  zip_stat_t st;
  if (z && zip_stat(z, name, 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(z, name, 0)) {
      out.resize(qsizetype(st.size));
      zip_fread(f, out.data(), st.size);
      zip_fclose(f);
    }
  }
  // Once opened, the archive owns the source and discarding it releases both. If opening failed,
  // the source still belongs to this function and has to be freed here.
  if (z)
    zip_discard(z);
  else if (src)
    zip_source_free(src);
  zip_error_fini(&err);
  return out;
}

// Each of \r\n, \n and \r ends a paragraph, and blanks at the edges of a line are kept.
// SetAlignment acts on the paragraph being typed: after a line end that one is still empty, so the
// finished ones keep their alignment. The page break goes into that paragraph too, and 丙 follows
// it there.
TEST(DocxWriter, TypingBuildsParagraphsWithTheirAlignment) {
  DocxDocument doc;
  doc.TypeText(QStringLiteral("甲：\r\n  乙 \r\n"));
  doc.SetAlignment(ParagraphAlign::Right);
  doc.TypeText(QStringLiteral("签名\n日期\r"));
  doc.SetAlignment(ParagraphAlign::Left);
  doc.InsertPageBreak();
  doc.TypeText(QStringLiteral("丙"));
  EXPECT_EQ(
      QString::fromUtf8(doc.DocumentXml()),
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
          "main\"><w:body>"
          "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:t xml:space=\"preserve\">甲："
          "</w:t></w:r></w:p>"
          "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:t xml:space=\"preserve\">  乙 "
          "</w:t></w:r></w:p>"
          "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t xml:space=\"preserve\">签名"
          "</w:t></w:r></w:p>"
          "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t xml:space=\"preserve\">日期"
          "</w:t></w:r></w:p>"
          "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:br w:type=\"page\"/></w:r>"
          "<w:r><w:t xml:space=\"preserve\">丙</w:t></w:r></w:p>"
          "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>"));
}

TEST(DocxWriter, PackageHoldsTheParts) {
  DocxDocument doc;
  doc.TypeText(QStringLiteral("<&>"));
  QString error;
  const QByteArray package = doc.ToDocx(&error);
  ASSERT_FALSE(package.isEmpty()) << error.toStdString();
  // These four bytes open the first entry of a zip file, which is what a .docx is.
  EXPECT_TRUE(package.startsWith("PK\x03\x04"));
  EXPECT_TRUE(Entry(package, "[Content_Types].xml").contains("/word/document.xml"));
  EXPECT_TRUE(Entry(package, "_rels/.rels").contains("Target=\"word/document.xml\""));
  // The typed characters have to be escaped, or the XML would not be well formed.
  EXPECT_TRUE(Entry(package, "word/document.xml").contains("&lt;&amp;&gt;"));
}

TEST(DocxWriter, SaveReplacesWholeOrLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.doc");
  DocxDocument first;
  first.TypeText(QStringLiteral("一"));
  ASSERT_TRUE(first.Save(path));
  DocxDocument second;
  second.TypeText(QStringLiteral("二"));
  ASSERT_TRUE(second.Save(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Entry(f.readAll(), "word/document.xml").contains("二"));
  f.close();

  QString error;
  // The folder does not exist, so there is nowhere to write, and the reason must come back in the
  // error text.
  EXPECT_FALSE(second.Save(dir.filePath("no/such/a.doc"), &error));
  EXPECT_FALSE(error.isEmpty());
  // A folder in the way: the save fails and nothing is left behind.
  QDir(dir.path()).mkdir("b.doc");
  EXPECT_FALSE(second.Save(dir.filePath("b.doc"), &error));
  // Listing all files shows that no temporary file remains either.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.doc"}));

  // A full disk: the old file stays whole.
  const QByteArray before = [&] {
    QFile old(path);
    return old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
  }();
  // Still filled from the failed saves above, so it is emptied to show that the next failure sets
  // it.
  error.clear();
  {
    // The limit of 64 bytes is smaller than the package, so writing has to fail. The braces end
    // the limit before the results are read.
    const zu::test::FileSizeLimit fullDisk(64);
    EXPECT_FALSE(first.Save(path, &error));
  }
  EXPECT_FALSE(error.isEmpty());
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.doc"}));
}

}  // namespace
}  // namespace platform
