// Old binary workbooks written record by record: every kind of cell reads
// as written, memory follows the cells a sheet holds, and damaged compound
// files and records give a message.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "support/Utf8.h"
#include "support/XlsFile.h"

using namespace platform;

namespace {

// Gives the type number along with the text for failure messages: the number 1 and the text "1"
// would look alike by their text alone.
QString XlsCellText(const CellValue& v) {
  return QStringLiteral("%1:%2").arg(int(v.Type())).arg(v.ToText());
}

// A format record and a cell format naming each format, from XF 0 on.
QByteArray FormatsAndXfs(const std::vector<std::pair<quint16, QString>>& custom,
                         const std::vector<quint16>& xfFormats) {
  // A cell names its XF by position, counted from 0 in the order of xfFormats, while an XF names
  // its format by id. In EveryKindReadsAsWritten, position 17 holds id 164, so a cell written with
  // XF 17 gets the custom date format.
  QByteArray out;
  // The length is a count of 16-bit units, as code.size() gives it, and must agree with the UTF-16
  // text written after the flag byte.
  for (const auto& [id, code] : custom)
    out += xlsfile::Record(0x041E,
                           xlsfile::Bytes().U16(id).U16(quint16(code.size())).U8(1).Utf16(code));
  // Only the format id is filled in; the rest of the 2 + 2 + 16 = 20 bytes stays zero.
  for (quint16 f : xfFormats)
    out += xlsfile::Record(0x00E0, xlsfile::Bytes().U16(0).U16(f).Raw(QByteArray(16, '\0')));
  return out;
}

// All the cases share one sheet and are looked up after the whole book is read, so a record that
// disturbs its neighbours shows up too. A number becomes a date or time only through its XF: 45000
// under XF 16 reads as 2023-03-15, and 45000.5 under XF 20 adds 12:00:00 for the half day. XF 19
// is a custom format with nothing but a unit, so 95 stays a number.
TEST(XlsCellKinds, EveryKindReadsAsWritten) {
  using namespace xlsfile;
  // XF 16 on: built-in date 14, custom date, custom time, a number with a
  // unit, built-in date and time 22, built-in time 20.
  const QByteArray globals = FormatsAndXfs(
      {{164, Q("yyyy\"年\"m\"月\"d\"日\"")}, {165, Q("hh:mm")}, {166, Q("0.0\" 分\"")}},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 164, 165, 166, 22, 20});
  // A record body holds at most 8,224 bytes, so neither 9,001 characters at one byte each nor
  // 5,001 at two bytes (10,002) fit in one. The last character differs from the rest so that a
  // lost or repeated tail cannot pass.
  const QString longLatin = QString(9000, u'x') + u'!';  // runs into a CONTINUE record
  const QString longWide = QString(5000, QChar(0x6C49)) + u'末';
  // LabelSst picks a text by its position here, from 0. The short text comes last to show that the
  // reader finds its place again after two texts split across records.
  const QStringList shared{Q("姓名"), longLatin, longWide, Q("short")};
  const struct {
    QByteArray records;
    int row, col;  // 0-based, as in the records
    CellValue want;
  } cases[] = {
      {Number(0, 0, 2.5), 0, 0, CellValue(2.5)},
      {Number(0, 1, 42), 0, 1, CellValue(qint64(42))},
      {Number(0, 2, -1e300), 0, 2, CellValue(-1e300)},
      {Rk(1, 0, RkInt(-7)), 1, 0, CellValue(qint64(-7))},
      {Rk(1, 1, RkInt(1234, true)), 1, 1, CellValue(12.34)},
      {Rk(1, 2, RkDouble(2.5)), 1, 2, CellValue(2.5)},
      {Rk(1, 3, RkDouble(150.0, true)), 1, 3, CellValue(1.5)},
      {MulRk(2, 0, {RkInt(1), RkInt(2), RkDouble(0.5)}), 2, 2, CellValue(0.5)},
      {{}, 2, 0, CellValue(qint64(1))},
      {{}, 2, 1, CellValue(qint64(2))},
      {LabelSst(3, 0, 0), 3, 0, CellValue(Q("姓名"))},
      {LabelSst(3, 1, 1), 3, 1, CellValue(longLatin)},
      {LabelSst(3, 2, 2), 3, 2, CellValue(longWide)},
      {LabelSst(3, 3, 3), 3, 3, CellValue(Q("short"))},
      {Label(4, 0, Q("自有文字")), 4, 0, CellValue(Q("自有文字"))},
      {Bool(5, 0, true), 5, 0, CellValue(true)},
      {Bool(5, 1, false), 5, 1, CellValue(false)},
      {Error(6, 0, 0x00), 6, 0, CellValue::Error(Q("#NULL!"))},
      {Error(6, 1, 0x07), 6, 1, CellValue::Error(Q("#DIV/0!"))},
      {Error(6, 2, 0x0F), 6, 2, CellValue::Error(Q("#VALUE!"))},
      {Error(6, 3, 0x17), 6, 3, CellValue::Error(Q("#REF!"))},
      {Error(6, 4, 0x1D), 6, 4, CellValue::Error(Q("#NAME?"))},
      {Error(6, 5, 0x24), 6, 5, CellValue::Error(Q("#NUM!"))},
      {Error(6, 6, 0x2A), 6, 6, CellValue::Error(Q("#N/A"))},
      {Error(6, 7, 0x99), 6, 7, CellValue()},  // no such error
      {Formula(7, 0, NumberResult(3)), 7, 0, CellValue(qint64(3))},
      {Formula(7, 1, SpecialResult(0)) + String(Q("公式的文字")), 7, 1, CellValue(Q("公式的文字"))},
      // A shared formula's record between the formula and its text.
      {Formula(7, 2, SpecialResult(0)) + Record(kRecShrFmla, QByteArray(10, '\0')) +
           String(Q("共享")),
       7, 2, CellValue(Q("共享"))},
      {Formula(7, 3, SpecialResult(1, 1)), 7, 3, CellValue(true)},
      {Formula(7, 4, SpecialResult(1, 0)), 7, 4, CellValue(false)},
      {Formula(7, 5, SpecialResult(2, 0x2A)), 7, 5, CellValue::Error(Q("#N/A"))},
      {Formula(7, 6, SpecialResult(3)), 7, 6, CellValue()},
      // A text record with no formula before it belongs to no cell.
      {Formula(7, 7, SpecialResult(0)) + Number(7, 8, 1) + String(Q("迷路")), 7, 7, CellValue()},
      {Number(8, 0, 45000, 16), 8, 0, CellValue(Q("2023-03-15"))},
      {Number(8, 1, 45000, 17), 8, 1, CellValue(Q("2023-03-15"))},
      {Number(8, 2, 0.75, 18), 8, 2, CellValue(Q("18:00:00"))},
      {Number(8, 3, 95, 19), 8, 3, CellValue(qint64(95))},
      {Number(8, 4, 45000.5, 20), 8, 4, CellValue(Q("2023-03-15 12:00:00"))},
      {Rk(8, 5, RkInt(1), 21), 8, 5, CellValue(Q("00:00:00"))},
      {Rk(8, 6, RkInt(45000), 16), 8, 6, CellValue(Q("2023-03-15"))},
      {Formula(8, 7, NumberResult(45000), 16), 8, 7, CellValue(Q("2023-03-15"))},
      {Record(kRecBlank, CellHead(9, 0)), 9, 0, CellValue()},
  };
  // The order of the cases is the order of the records, and some depend on it: a formula's text
  // follows its formula, and the one MulRk record fills columns 0 to 2, of which the two entries
  // without records check the first two.
  QByteArray records;
  for (const auto& c : cases) records += c.records;
  QString err;
  const auto book =
      LoadWorkbookData(File({{Q("表一"), Dimensions(10, 9) + records}}, shared, globals), &err);
  ASSERT_TRUE(book) << qPrintable(err);
  ASSERT_EQ(book->SheetNames(), QStringList{Q("表一")});
  const Worksheet* ws = book->Sheet(1);
  for (const auto& c : cases) {
    // Records count rows and columns from 0 and ValueAt from 1, so the date and time at row 8,
    // column 4 is read at (9, 5).
    const CellValue got = ws->ValueAt(c.row + 1, c.col + 1);
    EXPECT_EQ(got, c.want) << c.row << "," << c.col << " " << qPrintable(XlsCellText(got));
  }
  EXPECT_TRUE(book->ValuesOnly);
}

TEST(XlsCellKinds, TheFileOfASpreadsheetProgram) {
  QString err;
  const auto book =
      LoadWorkbook(QStringLiteral(ZU_TEST_DATA "/workbook/xls-true-false-cells.xls"), &err);
  ASSERT_TRUE(book) << qPrintable(err);
  const Worksheet* ws = book->Sheet(1);
  EXPECT_EQ(ws->ValueAt(1, 1), CellValue(Q("flag")));
  EXPECT_EQ(ws->ValueAt(2, 1), CellValue(true));
  EXPECT_EQ(ws->ValueAt(3, 1), CellValue(false));
  // A number 1 next to a logical true: it must come back as a number and not take on its
  // neighbour's type.
  EXPECT_EQ(ws->ValueAt(2, 2), CellValue(qint64(1)));
  EXPECT_EQ(ws->ValueAt(3, 3), CellValue(Q("b")));
}

// Builds the stream by hand, since the sheet entry and the label here hold plain bytes with a
// length in bytes: 4 for the two characters. The text can only be read through the code page
// record in the head.
TEST(XlsCellKinds, TextsInTheOlderFormatsCodePage) {
  using namespace xlsfile;
  // BIFF5: 8-bit texts in code page 936, no shared texts.
  const QByteArray gbk("\xD6\xD0\xCE\xC4", 4);  // 中文
  const QByteArray bof = Record(0x0809, Bytes().U16(0x0500).U16(0x0005).U32(0));
  const QByteArray eof = Record(0x000A, {});
  const QByteArray sheet = Record(0x0809, Bytes().U16(0x0500).U16(0x0010).U32(0)) +
                           Record(kRecLabel, CellHead(0, 0).U16(4).Raw(gbk)) + Bool(1, 0, true) +
                           eof;
  // The entry takes the same number of bytes whatever position it holds, so it can be measured
  // with 0 before the real position is known.
  const auto entry = [&](quint32 at) {
    return Record(0x0085, Bytes().U32(at).U8(0).U8(0).U8(4).Raw(gbk));
  };
  const QByteArray head = bof + Record(0x0042, Bytes().U16(936));
  // The sheet starts right after the globals. Each record has a 4-byte header, so this is 12 + 6
  // for the head, 15 for the entry and 4 for the end record: 37.
  const quint32 at = quint32(head.size() + entry(0).size() + eof.size());
  QString err;
  const auto book = LoadWorkbookData(CompoundFile(head + entry(at) + eof + sheet, Q("Book")), &err);
  ASSERT_TRUE(book) << qPrintable(err);
  EXPECT_EQ(book->SheetNames(), QStringList{Q("中文")});
  EXPECT_EQ(book->Sheet(1)->ValueAt(1, 1), CellValue(Q("中文")));
  EXPECT_EQ(book->Sheet(1)->ValueAt(2, 1), CellValue(true));
}

// Nine sheets each declaring 65,536 × 256 cells and holding three: what is
// kept and charged follows the three.
TEST(XlsSheetSize, MemoryFollowsTheCellsHeldNotTheDeclaredOnes) {
  using namespace xlsfile;
  std::vector<Sheet> sheets;
  for (int i = 0; i < 9; ++i)
    sheets.push_back({QStringLiteral("S%1").arg(i), Dimensions(65536, 256) + Number(0, 0, i) +
                                                        Bool(65535, 255, true) +
                                                        Label(100, 3, Q("中"))});
  WorkbookReadCost cost;
  WorkbookReadLimits limits;
  // The reader adds to cost through this pointer, so cost has to outlive the load.
  limits.cost = &cost;
  QString err;
  const auto book = LoadWorkbookData(File(sheets), &err, limits);
  ASSERT_TRUE(book) << qPrintable(err);
  ASSERT_EQ(book->Count(), 9);
  EXPECT_EQ(book->Sheet(9)->ValueAt(1, 1), CellValue(qint64(8)));
  // The logical value sits in the very last declared cell, row 65535 and column 255 from 0, so the
  // sheet's full extent is reachable although almost none of it is held.
  EXPECT_EQ(book->Sheet(9)->ValueAt(65536, 256), CellValue(true));
  EXPECT_EQ(book->Sheet(9)->CellMap().size(), 3u);
  // An allowance of 8,192 for each sheet and 256 for each of the 27 cells, 80,640 in all. Charging
  // even one unit per declared cell would come to over 16 million for a single sheet.
  EXPECT_LT(cost.charged, 9 * 8192 + 27 * 256);
}

TEST(XlsSheetSize, PastALimitIsTooLargeAndNamesTheLimit) {
  using namespace xlsfile;
  QByteArray many;
  // Eleven cells, one more than maxCells allows. The second case puts the same number into a
  // single MulRk record, so the limit has to hold inside a record as well as between records.
  for (int c = 0; c < 11; ++c) many += Rk(0, c, RkInt(c));
  const struct {
    const char* what;
    QByteArray file;
    const char* limit;
  } cases[] = {
      {"cells", File({{Q("表"), many}}), "10"},
      {"cells of one record", File({{Q("表"), MulRk(0, 0, std::vector<quint32>(11, RkInt(1)))}}),
       "10"},
      {"sheets", File({{Q("一"), {}}, {Q("二"), {}}, {Q("三"), {}}}), "2"},
  };
  WorkbookReadLimits limits;
  limits.maxCells = 10;
  limits.maxSheets = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString err;
    EXPECT_FALSE(LoadWorkbookData(c.file, &err, limits));
    EXPECT_TRUE(err.startsWith(Q("文件过大："))) << qPrintable(err);
    // The message must state the limit itself, 10 cells or 2 sheets, and not only that the file is
    // too large.
    EXPECT_TRUE(err.contains(Q(c.limit))) << qPrintable(err);
  }
}

// Byte offsets in a small file of the writer: the FAT in sector 0, the
// directory in sector 1, the stream from sector 2.
constexpr int kFat = 512, kDir = 1024, kStream = 1536;
// Where the first sheet's entry says where the sheet starts (after the
// workbook's BOF and code page records).
constexpr int kFirstSheetAt = kStream + 20 + 6 + 4;

// Takes the file by value, so the caller's copy stays as it was and one good file can serve many
// cases. It writes four bytes, low byte first, which must lie inside the file. At 0x1E the value
// 10 means sectors of 2^10 = 1,024 bytes, and its upper half also zeroes the two bytes after that
// field.
QByteArray Patched(QByteArray file, int at, quint32 v) {
  qToLittleEndian(v, file.data() + at);
  return file;
}

// Most cases change one field of a file that reads well. FAT entries take 4 bytes, so kFat + 4 is
// the entry of sector 1, the directory, and the value 1 there makes it its own successor; kFat + 8
// is the first sector of the stream. Directory entries take 128 bytes, so kDir + 128 is the second
// one, which describes the stream.
TEST(XlsHostileFiles, DamagedFilesGiveAMessage) {
  using namespace xlsfile;
  const QByteArray good = File({{Q("表"), Number(0, 0, 1)}}, {Q("一")});
  const QByteArray stream = xlsfile::Stream({{Q("表"), Number(0, 0, 1)}});
  const QByteArray eof = Record(0x000A, {});
  // The second sheet's entry names the first sheet's records.
  const QByteArray twoSheets = File({{Q("一"), Number(0, 0, 1).repeated(170)}, {Q("二"), {}}});
  // Where the first sheet starts, read back from its own entry. An entry with a name of one wide
  // character takes 14 bytes, so the same field of the second sheet lies at kFirstSheetAt + 14,
  // and writing this value there makes both sheets start at the same records.
  const quint32 sharedAt = qFromLittleEndian<quint32>(twoSheets.constData() + kFirstSheetAt);
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"directory chained to itself", Patched(good, kFat + 4, 1)},
      {"stream sector past the end", Patched(good, kFat + 8, 0x00FFFFFF)},
      {"stream larger than the file", Patched(good, kDir + 128 + 0x78, 0x7FFFFFFF)},
      {"sector size of 1 KB", Patched(good, 0x1E, 10)},
      {"FAT sector past the end", Patched(good, 0x4C, 0x10000)},
      {"cut in the directory", good.first(kDir + 64)},
      {"no workbook stream", CompoundFile(stream, Q("Other"))},
      {"not a workbook stream", CompoundFile(QByteArray(5000, 'x'))},
      {"sheet past the end", Patched(File({{Q("表"), {}}}), kFirstSheetAt, 0x7FFFFF)},
      {"sheets sharing their records", Patched(twoSheets, kFirstSheetAt + 14, sharedAt)},
      {"shared text past the list", File({{Q("表"), LabelSst(0, 0, 1)}}, {Q("一")})},
      {"text longer than its record",
       File({{Q("表"), Record(kRecLabel, CellHead(0, 0).U16(1000).U8(1).Utf16(Q("短")))}})},
      {"sheet without an end", CompoundFile(stream.first(stream.size() - eof.size()))},
      {"password", File({{Q("表"), {}}}, {}, Record(0x002F, QByteArray(6, '\0')))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString err;
    EXPECT_FALSE(LoadWorkbookData(c.file, &err));
    EXPECT_FALSE(err.isEmpty());
  }
  QString err;
  // The unpatched file must still load; otherwise the patched ones could be failing for a reason
  // they all share.
  EXPECT_TRUE(LoadWorkbookData(good, &err)) << qPrintable(err);
}

}  // namespace
