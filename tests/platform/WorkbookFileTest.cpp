/*
 * Saves workbooks into temporary folders, loads them back and compares the two, then gives the
 * loader binary, damaged, oversized and foreign data. SampleBook builds the richly formatted
 * workbook used by the round trip and file name tests, and SavedBytes turns a small workbook into
 * bytes that the damage and limit tests alter or read under tight bounds. A failed load yields a
 * null pointer and a message in err, so the tests assert the pointer before they look inside. Each
 * fixture test has a folder of its own, removed with the fixture, so no file passes from one test
 * to another.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "support/Utf8.h"

using namespace platform;

namespace {

// ZU_TEST_DATA has to be a string literal, since it is joined to the next one at compile time.
QString DataFile(const char* name) {
  return QStringLiteral(ZU_TEST_DATA "/workbook/") + QString::fromUtf8(name);
}

// A small timetable-like workbook touching every kind of value and format.
std::unique_ptr<Workbook> SampleBook() {
  auto wb = std::make_unique<Workbook>();
  Worksheet* ws = wb->Add();
  EXPECT_TRUE(ws->SetName(Q("真实课程表")));
  ws->Cells(1, 1).SetValue(Q("初一1班"));
  ws->Range(Q("B1:C1")).SetValues(ValueTable{{Q("星期一"), Q("星期二")}});
  // Formats the whole row rather than its filled cells. The round trip looks for this fill at
  // column 200, far outside the values.
  ws->Rows(1).Interior().SetColorIndex(15);
  ws->Range(Q("A2:C3"))
      .SetValues(ValueTable{{Q("第1节"), Q("语文\r\n数学"), 5}, {Q("第2节"), 2.25, true}});
  ws->Cells(4, 1).SetValue(CellValue(qint64(-32768)));
  ws->Cells(4, 2).SetValue(false);
  // Blanks at both ends must come back too; the cell by cell comparison covers this one.
  ws->Cells(4, 3).SetValue(Q("  前后空格  "));
  ws->Range(Q("A1:C4")).Borders().SetLineStyle(1);
  // Comes after the line style of the whole block, so that the outer edges end up heavier than the
  // inner lines. The round trip expects a medium top edge on B1.
  ws->Range(Q("A1:C4")).BorderAround(1, -4138);
  ws->Cells(1, 1).Borders(BorderIndex::DiagonalDown).SetLineStyle(1);
  ws->Range(Q("A2:C2")).Borders(BorderIndex::EdgeBottom).SetColorIndex(3);
  ws->Range(Q("A6:C6")).Merge();
  ws->Cells(6, 1).SetValue(Q("学校 初一1班 课表"));
  ws->Range(Q("A6:C6")).Font().SetName(Q("黑体"));
  ws->Range(Q("A6:C6")).Font().SetSize(12);
  ws->Range(Q("A6:C6")).Font().SetBold(true);
  ws->Cells(6, 1).Font().SetItalic(true);
  ws->Cells(6, 1).Font().SetColor(255);
  ws->Range(Q("A2:A3")).SetOrientation(-4166);
  ws->Range(Q("A1:C4")).SetHorizontalAlignment(-4108);
  ws->Range(Q("A1:C4")).SetVerticalAlignment(-4108);
  ws->Cells(4, 3).SetHorizontalAlignment(-4152);
  ws->Cells(4, 3).SetWrapText(false);
  ws->Cells(3, 2).SetNumberFormat(Q("0.00"));
  ws->Rows(6).SetRowHeight(21.75);
  ws->Rows(2, 3).SetRowHeight(42);
  // This width and the next needn't fall on whole pixels, which is why widths are later compared
  // with a tolerance and not for equality.
  ws->Columns(1).SetColumnWidth(3.5);
  ws->Columns(Q("B:C")).SetColumnWidth(9.7);
  // A column with a font but no width and no values. It must keep its font down to row 900 without
  // gaining a width on the way.
  ws->Columns(5).Font().SetColorIndex(5);
  ws->AddHPageBreak(6);
  ws->AddVPageBreak(4);
  PageSetup& p = ws->PageSetup();
  p.Orientation = PageOrientation::Landscape;
  p.CenterHorizontally = true;
  p.PrintGridlines = true;
  p.Zoom = 85;
  p.LeftMargin = 36;
  p.TopMargin = 72;
  p.HeaderMargin = 18;
  p.CenterHeader = Q("课表");
  p.RightFooter = Q("第&P页");
  p.PrintTitleRows = Q("$1:$1");
  Worksheet* second = wb->Add();
  EXPECT_TRUE(second->SetName(Q("系统设置")));
  second->Cells(1, 1).SetValue(Q("课表专用文件"));
  // A format for the entire sheet. It must not enlarge the used area, which stays at the single
  // filled cell A1.
  second->Cells().Borders().SetColorIndex(15);
  // Makes the sheet added first the active one, so the file has to record which sheet is active.
  wb->Activate(ws);
  return wb;
}

// The folder is created before each test body and deleted after it, together with whatever the
// test saved there.
class WorkbookFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const char* name) const { return dir.path() + u'/' + QString::fromUtf8(name); }
};

TEST_F(WorkbookFileTest, RoundTripKeepsValuesFormatsAndLayout) {
  auto wb = SampleBook();
  QString err;
  ASSERT_TRUE(wb->SaveAs(Path("课表.xlsx"), &err)) << qPrintable(err);
  auto back = LoadWorkbook(Path("课表.xlsx"), &err);
  ASSERT_TRUE(back) << qPrintable(err);

  EXPECT_EQ(back->SheetNames(), wb->SheetNames());
  EXPECT_EQ(back->ActiveSheet()->Name(), Q("真实课程表"));
  const Worksheet* a = wb->Sheet(Q("真实课程表"));
  const Worksheet* b = back->Sheet(Q("真实课程表"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->UsedArea(), a->UsedArea());
  // Goes one row past the last filled row and out to the column that has a format alone, so empty
  // cells are compared as well.
  for (int r = 1; r <= 7; ++r) {
    for (int c = 1; c <= 5; ++c) {
      EXPECT_EQ(b->ValueAt(r, c), a->ValueAt(r, c)) << r << "," << c;
      EXPECT_EQ(b->EffectiveFormat(r, c), a->EffectiveFormat(r, c)) << r << "," << c;
    }
  }
  EXPECT_EQ(b->ValueAt(2, 2).ToText(), Q("语文\r\n数学"));
  EXPECT_EQ(b->EffectiveFormat(1, 1).borders[kDiagDown].style, LineStyle::Continuous);
  EXPECT_EQ(b->EffectiveFormat(1, 2).borders[kTop].weight, BorderWeight::Medium);
  EXPECT_EQ(b->EffectiveFormat(2, 2).borders[kBottom].color, OptRgb(0xFF0000));
  EXPECT_EQ(b->EffectiveFormat(1, 200).fill, OptRgb(0xC0C0C0));        // the whole row
  EXPECT_EQ(b->EffectiveFormat(900, 5).font.color, OptRgb(0x0000FF));  // the whole column
  ASSERT_EQ(b->MergedAreas().size(), 1u);
  EXPECT_EQ(b->MergedAreas()[0].Address(), Q("A6:C6"));
  EXPECT_EQ(b->RowHeights(), a->RowHeights());
  // Row 1 has a fill but was given no height, and the file must not bring one back.
  EXPECT_FALSE(b->HasRowHeight(1));
  // Widths come back on whole pixels, as the spreadsheet keeps them.
  for (const auto& [first, run] : a->ColumnWidths().Runs())
    for (int c = run.first; c <= run.last; ++c)
      EXPECT_NEAR(b->ColumnWidth(c), run.value, 1.0 / 7) << c;
  // The reverse check: each column with a width after loading had one before, so the loader cannot
  // invent widths for columns that carry just a format.
  for (const auto& [first, run] : b->ColumnWidths().Runs())
    for (int c = run.first; c <= run.last; ++c) EXPECT_TRUE(a->HasColumnWidth(c)) << c;
  EXPECT_FALSE(b->HasColumnWidth(4));
  EXPECT_EQ(b->HPageBreaks(), a->HPageBreaks());
  EXPECT_EQ(b->VPageBreaks(), a->VPageBreaks());
  PageSetup expected = a->PageSetup();
  EXPECT_EQ(b->PageSetup(), expected);

  const Worksheet* s = back->Sheet(Q("系统设置"));
  EXPECT_EQ(s->EffectiveFormat(777, 333).borders[kRight].color, OptRgb(0xC0C0C0));
  EXPECT_EQ(s->UsedArea(), (CellRange{1, 1, 1, 1}));
  // SampleBook never touches this sheet; it is there because a new workbook starts with sheets,
  // and an empty one must survive saving too.
  EXPECT_TRUE(back->Sheet(Q("Sheet3"))->IsEmpty());
}

// Every alignment a cell can take is read back as it was written.
TEST_F(WorkbookFileTest, EveryAlignmentSurvivesARoundTrip) {
  const HAlign hs[] = {HAlign::General, HAlign::Left,         HAlign::Center,
                       HAlign::Right,   HAlign::Fill,         HAlign::Justify,
                       HAlign::CenterAcross, HAlign::Distributed};
  const VAlign vs[] = {VAlign::Top, VAlign::Center, VAlign::Bottom, VAlign::Justify,
                       VAlign::Distributed};
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  // Each alignment gets a cell of its own, horizontal ones along row 1 and vertical ones along row
  // 2, so the index printed on failure names the value that was lost.
  for (int i = 0; i < int(std::size(hs)); ++i) {
    ws->Cells(1, i + 1).SetValue(Q("课"));
    ws->Cells(1, i + 1).SetHorizontalAlignment(hs[i]);
  }
  for (int i = 0; i < int(std::size(vs)); ++i) {
    ws->Cells(2, i + 1).SetValue(Q("课"));
    ws->Cells(2, i + 1).SetVerticalAlignment(vs[i]);
  }
  QString err;
  ASSERT_TRUE(wb.SaveAs(Path("对齐.xlsx"), &err)) << qPrintable(err);
  auto back = LoadWorkbook(Path("对齐.xlsx"), &err);
  ASSERT_TRUE(back) << qPrintable(err);
  Worksheet* got = back->ActiveSheet();
  for (int i = 0; i < int(std::size(hs)); ++i)
    EXPECT_EQ(got->Cells(1, i + 1).HorizontalAlignment(), hs[i]) << i;
  for (int i = 0; i < int(std::size(vs)); ++i)
    EXPECT_EQ(got->Cells(2, i + 1).VerticalAlignment(), vs[i]) << i;
}

TEST_F(WorkbookFileTest, NamesEndingInXlsOrLkbHoldXlsxContent) {
  auto wb = SampleBook();
  // An extension of the old format, one in capitals and none at all: the saved content is the same
  // kind in each case.
  for (const char* name : {"旧课表.xls", "旧课表.LKB", "无扩展名"}) {
    QString err;
    ASSERT_TRUE(wb->SaveAs(Path(name), &err)) << qPrintable(err);
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The kind is judged from the first eight bytes alone, without the name.
    EXPECT_EQ(SniffWorkbook(f.read(8)), WorkbookFileKind::Xlsx) << name;
    auto back = LoadWorkbook(Path(name), &err);
    ASSERT_TRUE(back) << name << qPrintable(err);
    EXPECT_EQ(back->Sheet(Q("系统设置"))->ValueAt(1, 1).ToText(), Q("课表专用文件"));
    // Loading records the absolute path in FullName.
    EXPECT_EQ(back->FullName, QFileInfo(Path(name)).absoluteFilePath());
  }
}

TEST_F(WorkbookFileTest, SavingReplacesTheOldFileAndLeavesNoTemporary) {
  Workbook first;
  first.ActiveSheet()->Cells(1, 1).SetValue(Q("旧"));
  ASSERT_TRUE(first.SaveAs(Path("a.xlsx")));
  Workbook second;
  second.ActiveSheet()->Cells(1, 1).SetValue(Q("新"));
  ASSERT_TRUE(second.SaveAs(Path("a.xlsx")));
  auto back = LoadWorkbook(Path("a.xlsx"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Sheet(1)->ValueAt(1, 1).ToText(), Q("新"));
  // Hidden files are listed as well, so a leftover temporary with a leading dot would show up
  // here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{Q("a.xlsx")});
}

TEST_F(WorkbookFileTest, SavingKeepsPermissionsAndReplacesALinksTarget) {
  Workbook wb;
  wb.ActiveSheet()->Cells(1, 1).SetValue(Q("新"));
  const QString target = Path("target.xlsx"), link = Path("link.xlsx");
  ASSERT_TRUE(wb.SaveAs(target));
  // Mode 0644 on disk. Qt reports the rights of the running user next to those of the owner, so
  // both sets of flags are needed for the comparison after the save to hold.
  const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                     QFile::ReadGroup | QFile::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(target, perms));
  ASSERT_TRUE(QFile::link(target, link));
  wb.ActiveSheet()->Cells(1, 1).SetValue(Q("更新"));
  // Saving through the link must write to its target. Renaming a new file onto the link's own path
  // would turn the link into a plain file and leave the target old.
  ASSERT_TRUE(wb.SaveAs(link));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QFile::permissions(target), perms);
  auto back = LoadWorkbook(target);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Sheet(1)->ValueAt(1, 1).ToText(), Q("更新"));
}

// The workbook is filled before the fork, so the child's time goes into saving its 180,000 cells.
// The child inherits the folder's path and the parent inspects that folder after killing it.
TEST_F(WorkbookFileTest, ASaveKilledMidwayLeavesNothingBehind) {
  Workbook wb;
  Worksheet* ws = wb.ActiveSheet();
  for (int r = 1; r <= 3000; ++r)
    for (int c = 1; c <= 60; ++c) ws->PutValue(r, c, CellValue(Q("格%1").arg(r * c)));
  // The child sends one byte through this pipe just before it saves. The parent blocks on the
  // read, so its delay starts when the save is about to begin, not at the fork.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    (void)!write(ready[1], "x", 1);
    wb.SaveAs(Path("big.xlsx"));
    // Leaves without running destructors or the rest of the test program; a normal return would
    // let the child delete the folder the parent still needs.
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  usleep(150 * 1000);
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so that nothing can change the folder while it is
  // listed.
  waitpid(child, &status, 0);
  const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  // Both outcomes are correct, depending on the machine's speed: killed before the end, there is
  // no file; finished in time, there is just the complete one. A partial or temporary file under
  // another name fails.
  EXPECT_TRUE(left.isEmpty() || left == QStringList{Q("big.xlsx")})
      << left.join(u' ').toStdString();
  close(ready[0]);
  close(ready[1]);
}

TEST_F(WorkbookFileTest, LoadingReadsWhatTheFileHolds) {
  Workbook wb;
  wb.ActiveSheet()->Cells(1, 1).SetValue(Q("小"));
  ASSERT_TRUE(wb.SaveAs(Path("small.xlsx")));
  // A bound far beyond any memory is only a bound.
  WorkbookReadLimits roomy;
  // The cast comes first because shifting a plain int by 50 bits is undefined.
  roomy.maxFileBytes = qint64(1) << 50;
  QString err;
  auto back = LoadWorkbook(Path("small.xlsx"), &err, roomy);
  ASSERT_TRUE(back) << err.toStdString();
  EXPECT_EQ(back->Sheet(1)->ValueAt(1, 1).ToText(), Q("小"));
  WorkbookReadLimits tight;
  // One byte less than the file has, the tightest bound that must still refuse it.
  tight.maxFileBytes = QFileInfo(Path("small.xlsx")).size() - 1;
  EXPECT_FALSE(LoadWorkbook(Path("small.xlsx"), &err, tight));
}

TEST_F(WorkbookFileTest, AFailedSaveReportsAndKeepsNothing) {
  Workbook wb;
  QString err;
  EXPECT_FALSE(wb.SaveAs(Path("没有的文件夹/a.xlsx"), &err));
  EXPECT_FALSE(err.isEmpty());
  // A workbook takes on a path only when the save succeeds, so after this failure it still has
  // none.
  EXPECT_TRUE(wb.FullName.isEmpty());
}

TEST(WorkbookXls, ValuesOfABinaryWorkbook) {
  QString err;
  auto wb = LoadWorkbook(DataFile("values.xls"), &err);
  ASSERT_TRUE(wb) << qPrintable(err);
  EXPECT_EQ(wb->SheetNames(), (QStringList{Q("系统设置"), Q("学生")}));
  const Worksheet* ws = wb->Sheet(1);
  EXPECT_EQ(ws->ValueAt(1, 1).ToText(),
            Q("课表专用文件,请别去乱修改，否则可能系统无法读出这个文件。"));
  EXPECT_EQ(ws->ValueAt(2, 1).ToText(), Q("V2.0"));
  // Whole numbers come back as integers and fractions as doubles, as 2.5 below shows.
  EXPECT_EQ(ws->ValueAt(3, 1), CellValue(qint64(42)));
  EXPECT_EQ(ws->ValueAt(3, 2), CellValue(qint64(-7)));
  EXPECT_EQ(ws->ValueAt(4, 1), CellValue(2.5));
  EXPECT_EQ(ws->ValueAt(4, 2).ToNumber(), 1);  // TRUE
  // A date cell arrives as text in year-month-day order, not as a serial number.
  EXPECT_EQ(ws->ValueAt(5, 1).ToText(), Q("2024-09-01"));
  EXPECT_EQ(ws->ValueAt(6, 3).ToText(), Q("两行\n文本"));
  EXPECT_TRUE(ws->ValueAt(6, 1).IsEmpty());
  EXPECT_EQ(ws->UsedArea(), (CellRange{1, 1, 10, 4}));
  const Worksheet* students = wb->Sheet(Q("学生"));
  EXPECT_EQ(students->ValueAt(1, 2).ToText(), Q("姓名"));
  EXPECT_EQ(students->ValueAt(3, 2).ToText(), Q("李四"));
  EXPECT_EQ(students->ValueAt(3, 4), CellValue(88.5));
  EXPECT_EQ(students->ValueAt(4, 4), CellValue(qint64(72)));
}

// The binary file is copied under an .xlsx name. Picking the reader by extension would hand it to
// the package reader and fail.
TEST(WorkbookXls, ContentNotNameChoosesTheReader) {
  QTemporaryDir dir;
  const QString asXlsx = dir.path() + Q("/其实是xls.xlsx");
  ASSERT_TRUE(QFile::copy(DataFile("values.xls"), asXlsx));
  auto wb = LoadWorkbook(asXlsx);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->Sheet(2)->Name(), Q("学生"));
}

// Goes through a real file in a folder that is gone on return, so the bytes are read out first. An
// empty result means that the save failed. The const_cast is needed because SaveAs isn't const,
// and is valid as long as callers pass workbooks not declared const, as they do here.
QByteArray SavedBytes(const Workbook& wb) {
  QTemporaryDir dir;
  const QString path = dir.path() + Q("/x.xlsx");
  if (!const_cast<Workbook&>(wb).SaveAs(path)) return {};
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

TEST(WorkbookDamaged, EveryBrokenFileGivesAMessage) {
  Workbook small;
  small.ActiveSheet()->Cells(1, 1).SetValue(Q("值"));
  const QByteArray good = SavedBytes(small);
  ASSERT_FALSE(good.isEmpty());
  QFile xls(DataFile("values.xls"));
  ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
  const QByteArray goodXls = xls.readAll();

  QByteArray flipped = good;
  // Changes every seventh byte but leaves 100 at each end. The signature at the start and the
  // zip's end record stay readable, so the loader gets past recognition and meets the damage
  // inside.
  for (qsizetype i = 100; i < flipped.size() - 100; i += 7) flipped[i] = char(flipped[i] ^ 0x5A);
  QByteArray xlsFlipped = goodXls;
  // Starts after the 512-byte header, so the file is still recognised as a compound file while its
  // sectors are spoiled.
  for (qsizetype i = 512; i < xlsFlipped.size(); i += 3) xlsFlipped[i] = char(0xFF);

  // The cases go from no data and plain text to files whose first bytes promise a known format
  // that the rest doesn't deliver. Half a zip lacks the directory at its end, and 700 bytes of the
  // binary file hold the header and 188 bytes more.
  const struct {
    const char* what;
    QByteArray data;
  } cases[] = {
      {"empty", QByteArray()},
      {"text", QByteArray("姓名,评语\n张三,好\n")},
      {"zip magic only", QByteArray("PK\x03\x04", 4)},
      {"truncated zip", good.left(good.size() / 2)},
      {"scrambled zip", flipped},
      {"ole magic only", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)},
      {"truncated xls", goodXls.left(700)},
      {"scrambled xls", xlsFlipped},
  };
  for (const auto& c : cases) {
    QString err;
    auto wb = LoadWorkbookData(c.data, &err);
    EXPECT_FALSE(wb) << c.what;
    EXPECT_FALSE(err.isEmpty()) << c.what;
  }
}

TEST(WorkbookDamaged, LimitsAreEnforced) {
  Workbook wb;
  wb.ActiveSheet()->Range(Q("A1:J10")).SetValue(Q("格"));
  const QByteArray data = SavedBytes(wb);
  QString err;
  WorkbookReadLimits few;
  // The range above fills 10 * 10 = 100 cells, twice what is allowed here.
  few.maxCells = 50;
  EXPECT_FALSE(LoadWorkbookData(data, &err, few));
  EXPECT_FALSE(err.isEmpty());
  WorkbookReadLimits tinyParts;
  tinyParts.maxPartBytes = 64;
  EXPECT_FALSE(LoadWorkbookData(data, &err, tinyParts));
  WorkbookReadLimits tinyFile;
  tinyFile.maxFileBytes = 100;
  EXPECT_FALSE(LoadWorkbookData(data, &err, tinyFile));
  // The same bytes load under the usual limits, which shows that the refusals above came from the
  // limits and not from the data.
  EXPECT_TRUE(LoadWorkbookData(data, &err));
}

// Far cells of crafted files: a format alone does not widen the block that
// holds the values, and a block too large to walk is refused with a message
// (copying it asked for gigabytes before).
TEST(WorkbookDamaged, FarCellsBoundTheValueBlock) {
  // In the first file the values cover 11 * 3 = 33 cells although a format lies at row 20000. In
  // the second a value sits in the far corner, so its block spans 32767 * 16384 cells, over 536
  // million, and is refused.
  const struct {
    const char* file;
    CellRange used, values;
    bool fits;
  } cases[] = {
      {"divvo-far-format.xlsx", {1, 1, 20000, kMaxColumns}, {1, 1, 11, 3}, true},
      {"settings-far-cell.xlsx", {1, 1, 32767, kMaxColumns}, {1, 1, 32767, kMaxColumns}, false},
  };
  for (const auto& c : cases) {
    QString err;
    const std::shared_ptr<Workbook> wb = LoadWorkbook(DataFile(c.file), &err);
    ASSERT_TRUE(wb) << c.file << err.toStdString();
    Worksheet* ws = wb->Sheet(1);
    EXPECT_EQ(ws->UsedArea(), c.used) << c.file;
    EXPECT_EQ(ws->ValueArea(), c.values) << c.file;
    EXPECT_EQ(BlockFits(*ws, ws->ValueArea(), &err), c.fits) << c.file;
    if (!c.fits) {
      // The message must name the sheet and the block, so that a user can find the stray cell.
      EXPECT_TRUE(err.contains(ws->Name())) << err.toStdString();
      EXPECT_TRUE(err.contains(Q("A1:XFD32767"))) << err.toStdString();
    }
    // The whole used block is refused by the copy; nothing lands.
    Workbook out;
    EXPECT_FALSE(ws->UsedRange().CopyTo(out.ActiveSheet()->Cells(1, 1))) << c.file;
    EXPECT_TRUE(out.ActiveSheet()->IsEmpty()) << c.file;
    if (c.fits) {
      // Copying just the value block works even where the used block was refused, and the far
      // format isn't carried along.
      const CellRange v = ws->ValueArea();
      EXPECT_TRUE(ws->Range(v.row1, v.col1, v.row2, v.col2).CopyTo(out.ActiveSheet()->Cells(1, 1)));
      EXPECT_EQ(out.ActiveSheet()->UsedArea(), c.values);
      EXPECT_EQ(out.ActiveSheet()->ValueAt(11, 3), CellValue(77));
    }
  }
  Workbook empty;
  // Integer division gives the most rows of 100 cells that stay within the limit, and one row more
  // exceeds it whatever the constant is. With a limit of 1050, 10 rows make 1000 and fit, while 11
  // make 1100 and don't.
  const int rows = int(kMaxBlockCells / 100);
  EXPECT_TRUE(BlockFits(*empty.ActiveSheet(), {1, 1, rows, 100}));
  EXPECT_FALSE(BlockFits(*empty.ActiveSheet(), {1, 1, rows + 1, 100}));
  // A sheet without values still reports A1 rather than an empty range.
  EXPECT_EQ(empty.ActiveSheet()->ValueArea().Address(), Q("A1"));
  // A format alone moves the used area to E5, which starts at the first used cell and not at A1,
  // and leaves the value area where it was.
  empty.ActiveSheet()->Cells(5, 5).Font().SetBold(true);
  EXPECT_EQ(empty.ActiveSheet()->ValueArea().Address(), Q("A1"));
  EXPECT_EQ(empty.ActiveSheet()->UsedArea().Address(), Q("E5"));
}

TEST(WorkbookDamaged, MissingFileAndNotAWorkbook) {
  QString err;
  EXPECT_FALSE(LoadWorkbook(Q("/没有/这个.xls"), &err));
  // A missing file gets its own message, apart from the one for content that cannot be read.
  EXPECT_TRUE(err.contains(Q("没有找到")));
  QTemporaryDir dir;
  QFile f(dir.path() + Q("/评语.xls"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<html>not a workbook</html>");
  // Closing writes out the buffered text, so the loader sees the whole file and not an empty one.
  f.close();
  EXPECT_FALSE(LoadWorkbook(f.fileName(), &err));
  EXPECT_FALSE(err.isEmpty());
}

}  // namespace
