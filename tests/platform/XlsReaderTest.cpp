/*
 * Checks how .xls files are read through a separate program, from starting it to turning its
 * output into a workbook. The fixture tests name a program with SetXlsReaderProgram, load a file
 * or its bytes, and expect either a workbook or a message that fits the way the program ended. The
 * XlsValueStream tests start no program: they put together a value stream with the Stream builder
 * and hand it straight to WorkbookFromXlsValues. The choice of program outlives a single load, so
 * the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "platform/XlsReader.h"
#include "support/Utf8.h"

using namespace platform;

namespace {

QString DataFile(const QString& name) { return QStringLiteral(ZU_TEST_DATA "/") + name; }

// The signature that opens a compound file. The tests append a word such as "crash" or "whole",
// and the fake reader behaves according to it.
const QByteArray kOle("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

class XlsReaderTest : public ::testing::Test {
 protected:
  // Without this, a fake or missing reader set by one test would still be in use in the next.
  void TearDown() override { SetXlsReaderProgram(QString()); }
  // The file is closed when f goes out of scope, so its bytes are on disk before the caller loads
  // the returned path. Writing to the same name again replaces the content, which the loop over
  // the cases relies on.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  QTemporaryDir dir;
};

TEST_F(XlsReaderTest, AReaderThatFailsGivesAMessageAndNoWorkbook) {
  WorkbookReadLimits limits;
  // 1,048,576 bytes, the limit the "flood" case has to pass; the other cases fail before size
  // matters.
  limits.maxTotalBytes = 1 << 20;
  // Only the reader that hangs waits for the timeout; the others get a
  // minute, far more than a loaded machine needs to start and end one.
  const struct {
    const char* does;
    const char* message;
    int timeoutMs;
  } cases[] = {
      {"crash", "无法读出这个文件", 60'000},    // killed after half a stream
      {"exit1", "无法读出这个文件", 60'000},    // a whole stream, but no success
      {"garbage", "无法读出这个文件", 60'000},  // an unknown record
      {"silent", "无法读出这个文件", 60'000},   // nothing at all
      {"hang", "读取文件超时", 200},
      {"flood", "文件过大", 60'000},  // past the limit with its first write
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.does);
    SetXlsReaderProgram(QStringLiteral(ZU_FAKE_XLS_READER), c.timeoutMs);
    const QString path = WriteFile(QStringLiteral("评语.xls"), kOle + c.does);
    QString err;
    EXPECT_FALSE(LoadWorkbook(path, &err, limits));
    EXPECT_TRUE(err.contains(Q(c.message))) << qPrintable(err);
    // The same bytes given from memory must end the same way as from a file.
    EXPECT_FALSE(LoadWorkbookData(kOle + c.does, &err, limits));
    EXPECT_TRUE(err.contains(Q(c.message))) << qPrintable(err);
  }
  // The same program gives a workbook when it ends well.
  SetXlsReaderProgram(QStringLiteral(ZU_FAKE_XLS_READER), 60'000);
  // Shows that the failures above come from how the program ended and not from the way it is set
  // up or started.
  QString err;
  const auto book = LoadWorkbook(WriteFile(QStringLiteral("好.xls"), kOle + "whole"), &err);
  ASSERT_TRUE(book) << qPrintable(err);
  EXPECT_EQ(book->SheetNames(), QStringList{Q("表")});
  EXPECT_EQ(book->Sheet(1)->ValueAt(1, 1).ToText(), Q("值"));
}

TEST_F(XlsReaderTest, NoReadingProgramGivesAMessage) {
  // The temporary folder is empty, so nothing can be started at this path. The workbook itself is
  // a good one, which FilesThatBrokeAReaderGiveAMessage loads with the usual reader.
  SetXlsReaderProgram(dir.filePath(QStringLiteral("zu-xlsread")));
  QString err;
  EXPECT_FALSE(LoadWorkbook(DataFile(QStringLiteral("workbook/values.xls")), &err));
  EXPECT_TRUE(err.contains(Q("无法启动读取程序"))) << qPrintable(err);
}

// Files that broke the binary reader or the readers around it; every one
// gives a message, and the next good file reads as before.
TEST_F(XlsReaderTest, FilesThatBrokeAReaderGiveAMessage) {
  QStringList files{QStringLiteral("workbook/xls-reader-overrun.xls")};
  for (const char* kind : {"xls", "xlsx"}) {
    const QString folder = QStringLiteral("fuzz/") + Q(kind);
    // Takes in whatever the folder holds, so a new file placed there is tested without a change
    // here; an empty folder adds no cases.
    for (const QString& name : QDir(DataFile(folder)).entryList(QDir::Files))
      files << folder + u'/' + name;
  }
  for (const QString& file : files) {
    SCOPED_TRACE(qPrintable(file));
    QString err;
    EXPECT_FALSE(LoadWorkbook(DataFile(file), &err));
    EXPECT_FALSE(err.isEmpty());
  }
  EXPECT_TRUE(LoadWorkbook(DataFile(QStringLiteral("workbook/values.xls"))));
}

// The value stream the reading program writes.
class Stream {
 public:
  // Begins with the six bytes of the magic. The builder checks nothing and adds no end record by
  // itself, so a test can write a stream that is cut, out of order or never ended.
  Stream() : s_("ZUXV1\n") {}
  Stream& Tag(char t) { return s_.append(t), *this; }
  Stream& Sheet(const char* name) { return Tag('S').Text(name); }
  // Writes only the head of a cell, the tag, a 4-byte row and a 2-byte column, both from 0; the
  // value has to follow. Cell('I', 2, 1) with Num(qint64(-7)) takes 1 + 4 + 2 + 8 = 15 bytes and
  // is read at ValueAt(3, 2).
  Stream& Cell(char tag, quint32 r, quint16 c) {
    Tag(tag);
    Num(r);
    return Num(c);
  }
  // The type of the argument sets how many bytes are written, so the casts at the calls are part
  // of the format: a plain int would write 4 bytes where a whole-number cell needs 8.
  template <class T>
  Stream& Num(T v) {
    v = qToLittleEndian(v);
    s_.append(reinterpret_cast<const char*>(&v), sizeof v);
    return *this;
  }
  // The length counts bytes, not characters: "共享" is written with length 6.
  Stream& Text(const char* t) {
    Num(quint32(qstrlen(t)));
    return s_.append(t), *this;
  }
  QByteArray Bytes() const { return s_; }

 private:
  QByteArray s_;
};

TEST(XlsValueStream, ValuesOfAWholeStream) {
  quint64 half;
  const double d = 2.5;
  // Copies the bits of the double into an integer, so that Num writes them low byte first without
  // converting the value.
  std::memcpy(&half, &d, sizeof d);
  // The shared text comes after the first cells but before the 'L' cell that names it by position
  // 0. The second sheet has no cells and must still appear in the book.
  const QByteArray s = Stream()
                           .Sheet("系统设置")
                           .Cell('T', 0, 0)
                           .Text("V2.0")
                           .Cell('I', 2, 1)
                           .Num(qint64(-7))
                           .Cell('D', 3, 0)
                           .Num(half)
                           .Tag('P')
                           .Text("共享")
                           .Cell('L', 4, 0)
                           .Num(quint32(0))
                           .Cell('B', 5, 0)
                           .Num(quint8(1))
                           .Cell('B', 5, 1)
                           .Num(quint8(0))
                           .Cell('R', 6, 0)
                           .Num(quint8(0x2A))
                           .Sheet("学生")
                           .Tag('Z')
                           .Bytes();
  QString err;
  const auto book = WorkbookFromXlsValues(s, &err, {});
  ASSERT_TRUE(book) << qPrintable(err);
  EXPECT_EQ(book->SheetNames(), (QStringList{Q("系统设置"), Q("学生")}));
  EXPECT_EQ(book->Sheet(1)->ValueAt(1, 1).ToText(), Q("V2.0"));
  EXPECT_EQ(book->Sheet(1)->ValueAt(3, 2), CellValue(qint64(-7)));
  EXPECT_EQ(book->Sheet(1)->ValueAt(4, 1), CellValue(2.5));
  EXPECT_EQ(book->Sheet(1)->ValueAt(5, 1), CellValue(Q("共享")));
  EXPECT_EQ(book->Sheet(1)->ValueAt(6, 1), CellValue(true));
  EXPECT_EQ(book->Sheet(1)->ValueAt(6, 2), CellValue(false));
  EXPECT_EQ(book->Sheet(1)->ValueAt(7, 1), CellValue::Error(Q("#N/A")));
}

// Numbers lie just past what is allowed: row 1048576 and column 16384 are the first ones out of
// range when counting from 0, and three sheets or three cells exceed limits of two. The wrong
// magic is given with its length of 12 because the text holds zero bytes.
TEST(XlsValueStream, DamagedStreamsGiveNoWorkbook) {
  WorkbookReadLimits limits;
  limits.maxSheets = 2;
  limits.maxCells = 2;
  const struct {
    const char* what;
    QByteArray data;
  } cases[] = {
      {"other magic", QByteArray("ZUXV2\nS\0\0\0\0Z", 12)},
      {"no end", Stream().Sheet("表").Bytes()},
      {"no sheet", Stream().Tag('Z').Bytes()},
      {"cell before a sheet", Stream().Cell('I', 0, 0).Num(qint64(1)).Tag('Z').Bytes()},
      {"row past the last", Stream().Sheet("表").Cell('I', 1048576, 0).Num(qint64(1)).Bytes()},
      {"column past the last", Stream().Sheet("表").Cell('I', 0, 16384).Num(qint64(1)).Bytes()},
      {"text past the end", Stream().Sheet("表").Cell('T', 0, 0).Num(quint32(9)).Tag('Z').Bytes()},
      {"huge text", Stream().Sheet("表").Cell('T', 0, 0).Num(quint32(0xFFFFFFFF)).Bytes()},
      {"short number", Stream().Sheet("表").Cell('D', 0, 0).Num(quint32(0)).Bytes()},
      {"unknown record", Stream().Sheet("表").Tag('Q').Tag('Z').Bytes()},
      {"shared text past the list",
       Stream().Tag('P').Text("一").Sheet("表").Cell('L', 0, 0).Num(quint32(1)).Tag('Z').Bytes()},
      {"logical value 2", Stream().Sheet("表").Cell('B', 0, 0).Num(quint8(2)).Tag('Z').Bytes()},
      {"no such error", Stream().Sheet("表").Cell('R', 0, 0).Num(quint8(0x99)).Tag('Z').Bytes()},
      {"shared text cut", Stream().Tag('P').Num(quint32(5)).Bytes()},
      {"bytes after the end", Stream().Sheet("表").Tag('Z').Tag('Z').Bytes()},
      {"too many sheets", Stream().Sheet("一").Sheet("二").Sheet("三").Tag('Z').Bytes()},
      {"too many cells", Stream()
                             .Sheet("表")
                             .Cell('I', 0, 0)
                             .Num(qint64(1))
                             .Cell('I', 0, 1)
                             .Num(qint64(1))
                             .Cell('I', 0, 2)
                             .Num(qint64(1))
                             .Tag('Z')
                             .Bytes()},
  };
  for (const auto& c : cases) {
    QString err;
    EXPECT_FALSE(WorkbookFromXlsValues(c.data, &err, limits)) << c.what;
    // Going past a limit gives this same message here, unlike the "文件过大" expected when the whole
    // program floods its output.
    EXPECT_TRUE(err.contains(Q("无法读出这个文件"))) << c.what;
  }
  // The reader's own message is passed on.
  QString err;
  // An 'E' record ends the reading with its text as the entire message, with nothing put around
  // it, and needs no sheet before it.
  EXPECT_FALSE(WorkbookFromXlsValues(Stream().Tag('E').Text("文件中没有工作表").Bytes(), &err, {}));
  EXPECT_EQ(err, Q("文件中没有工作表"));
}

}  // namespace
