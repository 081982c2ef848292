// The default print template in both variants, its saving, and a print-out
// through it.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "PrintFixture.h"
#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "platform/PlatformFacts.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "printing/PrintCellTexts.h"
#include "printing/PrintKBClass.h"
#include "support/FileLimits.h"
#include "support/Utf8.h"
#include "support/XlsFile.h"

namespace zu::test {
namespace {

using platform::BorderWeight;
using platform::LineStyle;
using platform::Worksheet;
class PrintTemplateTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    LockTemplate();
    QFile::remove(PrintTemplatePath());
  }
  void TearDown() override {
    QFile::remove(PrintTemplatePath());
    PrintFixture::TearDown();
  }
  // Builds the template in the given variant; gives the sheet handed over.
  Worksheet* Reset(bool vertical) {
    M.打印选项[12] = vertical ? u'1' : u'0';
    PrintKBClass().ResetPrintXLS();
    if (handed.handed.empty()) return nullptr;
    EXPECT_EQ(handed.handed.back().mode, platform::HandOverMode::Show);
    return handed.Last()->Sheet(QString::fromUtf16(kTemplateSheet));
  }
  // Prints class 0, `times` over in one job, through the template beside
  // the program.
  void PrintThroughTemplate(int times = 1) {
    M.打印选项[14] = u'1';
    PrintKBClass job;
    for (int i = 0; i < times; ++i) job.Add(0, 0, 0);
    job.PrintKB();
  }
  static QString Text(Worksheet* ws, const char* a) {
    return ws->Range(QString::fromLatin1(a)).Text();
  }
  static QString MergeOf(Worksheet* ws, const char* a) {
    const platform::Range r = ws->Range(QString::fromLatin1(a));
    return r.MergeCells() ? r.MergeArea().Address() : QString();
  }
  static platform::BorderLine Edge(Worksheet* ws, int row, int col, platform::Edge e) {
    return ws->EffectiveFormat(row, col).borders[e];
  }
};

TEST_F(PrintTemplateTest, NormalVariantCellByCell) {
  Worksheet* ws = Reset(false);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(handed.Last()->SheetNames(), QStringList({Q("课表模板"), Q("Sheet1")}));
  EXPECT_TRUE(handed.Last()->Saved);
  EXPECT_EQ(ws->UsedArea(), (platform::CellRange{1, 1, 11, 7}));
  EXPECT_EQ(Text(ws, "A1"), Q("实验中学[KBNAME]"));
  EXPECT_EQ(MergeOf(ws, "A1"), Q("A1:G1"));
  EXPECT_EQ(Text(ws, "A2"), Q("[BAN-TEA]的课表"));
  EXPECT_EQ(MergeOf(ws, "A2"), Q("A2:G2"));
  EXPECT_EQ(MergeOf(ws, "A3"), Q("A3:B3"));
  EXPECT_EQ(Edge(ws, 3, 1, platform::kDiagDown).style, LineStyle::Continuous);
  EXPECT_EQ(Edge(ws, 3, 1, platform::kDiagUp).style, LineStyle::None);
  EXPECT_EQ(Text(ws, "C3"), Q("星期日"));
  EXPECT_EQ(Text(ws, "G3"), Q("星期四"));
  EXPECT_EQ(Text(ws, "B4"), Q("第1节"));
  EXPECT_EQ(Text(ws, "B11"), Q("第8节"));
  EXPECT_EQ(Text(ws, "C4"), Q("[J0W0]"));
  EXPECT_EQ(Text(ws, "D5"), Q("[J1W1]"));
  EXPECT_EQ(Text(ws, "G11"), Q("[J7W4]"));
  EXPECT_EQ(Text(ws, "A4"), Q("上午"));
  EXPECT_EQ(MergeOf(ws, "A4"), Q("A4:A7"));
  EXPECT_TRUE(ws->Cells(4, 1).Format().Stacked());
  EXPECT_EQ(Text(ws, "A8"), Q("下午"));
  EXPECT_EQ(MergeOf(ws, "A8"), Q("A8:A11"));
  EXPECT_TRUE(ws->Cells(8, 1).Format().Stacked());
  EXPECT_EQ(ws->ColumnWidth(1), 3.5);
  EXPECT_FALSE(ws->HasColumnWidth(2));
  for (int r : {1, 2}) EXPECT_EQ(ws->RowHeight(r), 22) << r;
  for (int r = 3; r <= 11; ++r) EXPECT_EQ(ws->RowHeight(r), 42) << r;
  EXPECT_FALSE(ws->HasRowHeight(12));
  // Bold rows 1 to 3 only; everything centred.
  EXPECT_TRUE(ws->Cells(1, 1).Font().Bold());
  EXPECT_TRUE(ws->Cells(3, 7).Font().Bold());
  EXPECT_FALSE(ws->Cells(4, 3).Font().Bold());
  EXPECT_FALSE(ws->Cells(4, 2).Font().Bold());
  EXPECT_EQ(ws->Cells(11, 7).HorizontalAlignment(), platform::HAlign::Center);
  EXPECT_EQ(ws->Cells(1, 1).VerticalAlignment(), platform::VAlign::Center);
  // Thin grid inside A3:G11, medium outline around it, nothing above.
  EXPECT_EQ(Edge(ws, 5, 4, platform::kLeft).weight, BorderWeight::Thin);
  EXPECT_EQ(Edge(ws, 5, 4, platform::kBottom).style, LineStyle::Continuous);
  EXPECT_EQ(Edge(ws, 3, 3, platform::kTop).weight, BorderWeight::Medium);
  EXPECT_EQ(Edge(ws, 11, 7, platform::kRight).weight, BorderWeight::Medium);
  EXPECT_EQ(Edge(ws, 11, 7, platform::kBottom).weight, BorderWeight::Medium);
  EXPECT_EQ(Edge(ws, 6, 1, platform::kLeft).weight, BorderWeight::Medium);
  EXPECT_EQ(Edge(ws, 2, 3, platform::kLeft).style, LineStyle::None);
  EXPECT_EQ(Edge(ws, 12, 3, platform::kLeft).style, LineStyle::None);
}

TEST_F(PrintTemplateTest, VerticalVariantCellByCell) {
  Worksheet* ws = Reset(true);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->UsedArea(), (platform::CellRange{1, 1, 9, 9}));
  EXPECT_EQ(MergeOf(ws, "A1"), Q("A1:I1"));
  EXPECT_EQ(Text(ws, "A1"), Q("实验中学[KBNAME]"));
  EXPECT_EQ(MergeOf(ws, "A2"), Q("A2:I2"));
  EXPECT_EQ(MergeOf(ws, "A3"), Q("A3:A4"));
  EXPECT_EQ(Edge(ws, 3, 1, platform::kDiagDown).style, LineStyle::Continuous);
  EXPECT_EQ(Text(ws, "B3"), Q("上午"));
  EXPECT_EQ(MergeOf(ws, "B3"), Q("B3:E3"));
  EXPECT_EQ(Text(ws, "F3"), Q("下午"));
  EXPECT_EQ(MergeOf(ws, "F3"), Q("F3:I3"));
  EXPECT_FALSE(ws->Cells(3, 2).Format().Stacked());
  EXPECT_EQ(Text(ws, "B4"), Q("第1节"));
  EXPECT_EQ(Text(ws, "I4"), Q("第8节"));
  EXPECT_EQ(Text(ws, "A5"), Q("星期日"));
  EXPECT_EQ(Text(ws, "A9"), Q("星期四"));
  EXPECT_EQ(Text(ws, "B5"), Q("[J0W0]"));
  EXPECT_EQ(Text(ws, "C6"), Q("[J1W1]"));
  EXPECT_EQ(Text(ws, "I9"), Q("[J7W4]"));
  for (int r = 3; r <= 9; ++r) EXPECT_EQ(ws->RowHeight(r), 42) << r;
  EXPECT_FALSE(ws->HasRowHeight(10));
  EXPECT_FALSE(ws->HasColumnWidth(1));
  EXPECT_TRUE(ws->Cells(2, 1).Font().Bold());
  EXPECT_FALSE(ws->Cells(3, 2).Font().Bold());
  EXPECT_EQ(Edge(ws, 9, 9, platform::kBottom).weight, BorderWeight::Medium);
  EXPECT_EQ(Edge(ws, 6, 5, platform::kTop).weight, BorderWeight::Thin);
  EXPECT_EQ(Edge(ws, 10, 9, platform::kLeft).style, LineStyle::None);
}

TEST_F(PrintTemplateTest, ShapesOfTheWeek) {
  // Seven days of six periods, days down: day rows 5 to 11.
  Build(7, 6, 1);
  Worksheet* ws = Reset(true);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->Range(QStringLiteral("A11")).Text(), Q("星期六"));
  EXPECT_EQ(ws->Range(QStringLiteral("G11")).Text(), Q("[J5W6]"));
  for (int r = 3; r <= 11; ++r) EXPECT_EQ(ws->RowHeight(r), 42) << r;
  EXPECT_EQ(MergeOf(ws, "F3"), Q("F3:G3"));

  // Every period in the morning, a short options text: one block only,
  // days across.
  for (PeriodRecord& p : M.Periods) p.类型 = 0;
  M.打印选项 = QStringLiteral("111");
  handed.handed.clear();
  PrintKBClass().ResetPrintXLS();
  ASSERT_FALSE(handed.handed.empty());
  ws = handed.Last()->Sheet(QString::fromUtf16(kTemplateSheet));
  EXPECT_EQ(MergeOf(ws, "A4"), Q("A4:A9"));
  EXPECT_EQ(ws->Range(QStringLiteral("C4")).Text(), Q("[J0W0]"));
  EXPECT_TRUE(ws->ValueAt(10, 1).IsEmpty());
  EXPECT_EQ(ws->UsedArea(), (platform::CellRange{1, 1, 9, 9}));
}

TEST_F(PrintTemplateTest, SavedTemplateDrivesThePrintOut) {
  Put(0, 0, 0, "语文", "张");
  ASSERT_NE(Reset(false), nullptr);
  EXPECT_EQ(progress, QStringList({Q("请稍候，正在生成默认打印模板..."), Q("closed")}));
  // The file holds the layout, under the name the readers look for.
  const auto saved = platform::LoadWorkbook(PrintTemplatePath());
  ASSERT_NE(saved, nullptr);
  Worksheet* t = saved->Sheet(QString::fromUtf16(kTemplateSheet));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ValueAt(11, 7).ToText(), Q("[J7W4]"));
  EXPECT_EQ(t->MergedAreaAt(4, 1)->Address(), Q("A4:A7"));

  handed.handed.clear();
  PrintThroughTemplate();
  ASSERT_FALSE(handed.handed.empty());
  Worksheet* ws = handed.Last()->ActiveSheet();
  // The block starts in row 2.
  EXPECT_EQ(ws->ValueAt(2, 1).ToText(), Q("实验中学秋季课表"));
  EXPECT_EQ(ws->ValueAt(3, 1).ToText(), Q("初一1班的课表"));
  EXPECT_EQ(ws->ValueAt(5, 3).ToText(), Q("语文\n张"));
  EXPECT_EQ(ws->ValueAt(5, 2).ToText(), Q("第1节"));
  EXPECT_EQ(ws->ValueAt(12, 7).ToText(), QString());
}

// The template beside the program was made for another week (as the one
// shipped is, for a new school): the print-out still shows every lesson.
TEST_F(PrintTemplateTest, ATemplateOfAnotherWeekLeavesNoLessonOut) {
  Put(0, 7 * 5 + 4, 0, "数学", "李");  // the last period of the last day
  M.日课时 = 7;
  ASSERT_TRUE(WritePrintTemplate(PrintTemplateWritePath()));
  M.日课时 = 8;
  PrintThroughTemplate();
  EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
  ASSERT_FALSE(handed.handed.empty());
  Worksheet* ws = handed.Last()->ActiveSheet();
  EXPECT_EQ(ws->ValueAt(12, 7).ToText(), Q("数学\n李"));
  EXPECT_TRUE(progress.contains(Q("打印模板与本校的作息不符，正在按本校的作息生成打印模板...")));
  // The file itself is left as it was.
  const auto kept = platform::LoadWorkbook(PrintTemplatePath());
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->Sheet(QString::fromUtf16(kTemplateSheet))->ValueAt(11, 7).IsEmpty());
}

// A template with one far formatted cell (wrapping at AW10000): the
// print-out copies the block that holds its texts, not the used range the
// format widens (copied once per class, it took minutes and gigabytes).
TEST_F(PrintTemplateTest, AFarFormattedCellIsNotCopied) {
  Put(0, 0, 0, "语文", "张");
  ASSERT_TRUE(WritePrintTemplate(PrintTemplateWritePath()));
  auto book = platform::LoadWorkbook(PrintTemplatePath());
  ASSERT_NE(book, nullptr);
  Worksheet* t = book->Sheet(QString::fromUtf16(kTemplateSheet));
  ASSERT_NE(t, nullptr);
  const platform::CellRange texts = t->ValueArea();
  t->Range(Q("AW10000")).SetWrapText(true);
  ASSERT_TRUE(book->SaveAs(PrintTemplateWritePath()));
  PrintThroughTemplate(2);
  EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
  ASSERT_FALSE(handed.handed.empty());
  Worksheet* ws = handed.Last()->ActiveSheet();
  const platform::CellRange used = ws->UsedArea();
  EXPECT_LE(used.col2, texts.col2);
  EXPECT_LE(used.row2, 1 + 2 * texts.row2);
  EXPECT_EQ(ws->ValueAt(5, 3).ToText(), Q("语文\n张"));
  EXPECT_EQ(ws->ValueAt(5 + texts.row2, 3).ToText(), Q("语文\n张"));
}

// The template re-saved as .xls by a spreadsheet program: its texts drive
// the print-out, and the user hears once that its layout was not read.
TEST_F(PrintTemplateTest, ATemplateFromAnOldBinaryWorkbookSaysItsLayoutWasNotRead) {
  Put(0, 0, 0, "语文", "张");
  ASSERT_TRUE(WritePrintTemplate(PrintTemplateWritePath()));
  const auto xlsx = platform::LoadWorkbook(PrintTemplatePath());
  ASSERT_NE(xlsx, nullptr);
  {
    QFile f(PrintTemplateWritePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xlsfile::FromWorkbook(*xlsx));
  }
  ui.calls.clear();
  ui.answers = {MsgAnswer::Ok};
  PrintThroughTemplate(2);
  ASSERT_EQ(ui.Messages().size(), 1) << ui.Messages().join(u'\n').toStdString();
  EXPECT_TRUE(ui.Messages()[0].contains(Q("没有读出它的格式"))) << ui.Messages()[0].toStdString();
  EXPECT_TRUE(ui.Messages()[0].contains(Q("另存为 Excel 工作簿（.xlsx）")));
  ASSERT_FALSE(handed.handed.empty());
  EXPECT_EQ(handed.Last()->ActiveSheet()->ValueAt(5, 3).ToText(), Q("语文\n张"));
}

// A template that cannot be used is refused with its own reason: what the
// reader found, the sheet it lacks, or texts too long to go through for
// every print-out.
TEST_F(PrintTemplateTest, AnUnusableTemplateIsRefusedWithItsReason) {
  platform::Workbook noSheet(1);
  noSheet.Sheet(1)->Cells(1, 1).SetValue(Q("[kbname]"));
  platform::Workbook longTexts(0);
  Worksheet* t = longTexts.Insert(0, QString::fromUtf16(kTemplateSheet));
  for (int r = 1; r <= 10; ++r) t->Cells(r, 1).SetValue(QString(30000, u'课'));
  const struct {
    const char* what;
    platform::Workbook* book;  // else the file holds `bytes`
    QByteArray bytes;
    const char* reason;
  } cases[] = {
      {"no workbook", nullptr, "不是工作簿", "这个文件不是工作簿"},
      {"no template sheet", &noSheet, {}, "需要其中的工作表“课表模板”"},
      {"long texts", &longTexts, {}, "其中的文字多于 200000 个字"},
  };
  for (const auto& c : cases) {
    if (c.book) {
      ASSERT_TRUE(c.book->SaveAs(PrintTemplateWritePath())) << c.what;
    } else {
      QFile f(PrintTemplateWritePath());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    ui.calls.clear();
    handed.handed.clear();
    PrintThroughTemplate();
    EXPECT_TRUE(handed.handed.empty()) << c.what;
    ASSERT_EQ(ui.Messages().size(), 1) << c.what;
    EXPECT_TRUE(ui.Messages()[0].contains(Q(c.reason)))
        << c.what << " " << ui.Messages()[0].toStdString();
  }
}

// Each text of the template is filled in one pass: what fills a
// placeholder (a school or timetable name holding brackets) is not filled
// again; placeholders are found in any letter case.
TEST_F(PrintTemplateTest, WhatFillsAPlaceholderIsNotFilledAgain) {
  Put(0, 0, 0, "语文", "张");
  platform::Workbook book(0);
  Worksheet* t = book.Insert(0, QString::fromUtf16(kTemplateSheet));
  t->Cells(1, 1).SetValue(Q("[SchoolName]/[kbname]/[[j0w0]"));
  t->Cells(1, 2).SetValue(Q("[j0w0]"));
  t->Cells(1, 3).SetValue(Q("[J1W1]"));  // not a whole week: the template is used as it is
  ASSERT_TRUE(book.SaveAs(PrintTemplateWritePath()));
  M.学校名 = Q("[J0W0]中学");
  M.课表名 = Q("[KBNAME]");
  PrintThroughTemplate();
  EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
  ASSERT_FALSE(handed.handed.empty());
  QStringList texts;
  for (const auto& [key, cell] : handed.Last()->ActiveSheet()->CellMap())
    if (cell.value.IsText()) texts << cell.value.TextValue();
  EXPECT_TRUE(texts.contains(Q("[J0W0]中学/[KBNAME]/[语文\n张"))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(Q("语文\n张"))) << texts.join(u'|').toStdString();
}

TEST_F(PrintTemplateTest, OldTemplateKeptWhenTheNewOneCannotBeWritten) {
  const QString path = PrintTemplateWritePath();
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  ui.answers.push_back(MsgAnswer::Ok);
  {
    const FileSizeLimit limit(64);
    PrintKBClass().ResetPrintXLS();
  }
  EXPECT_EQ(ui.Messages(),
            QStringList({Q("Ok|无法删除原来的模板文件，请关闭原来的模板文件再试试。")}));
  EXPECT_TRUE(handed.handed.empty());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
  f.close();

  // Written whole, the new one replaces it.
  PrintKBClass().ResetPrintXLS();
  const auto saved = platform::LoadWorkbook(path);
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(saved->Sheet(QString::fromUtf16(kTemplateSheet)), nullptr);
}

// An installation whose program folder and settings folder are new empty
// folders of their own.
class FreshInstallTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ASSERT_TRUE(root.isValid());
    program = root.filePath(Q("程序"));
    data = root.filePath(Q("数据"));
    ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(data));
    oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    platform::SetProgramFolder(program);
    // The school a new user starts with: every print option on.
    ResetModel();
    BuildDefaultSchool(1, QDate(2025, 9, 1));
    ASSERT_TRUE(PrintOption(15));
  }
  void TearDown() override {
    platform::SetProgramFolder(QString());
    if (oldData.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", oldData);
    PrintFixture::TearDown();
  }
  // Prints class 0; gives the handed-over sheet.
  Worksheet* PrintClass() {
    handed.handed.clear();
    PrintKBClass job;
    job.Add(0, 0, 0);
    job.PrintKB();
    if (handed.handed.empty()) return nullptr;
    EXPECT_EQ(handed.handed.back().mode, platform::HandOverMode::PrintPreview);
    return handed.Last()->ActiveSheet();
  }

  QTemporaryDir root;
  QString program, data;
  QByteArray oldData;
};

TEST_F(FreshInstallTest, TheFirstPrintOutBuildsTheTemplateAndPrints) {
  Worksheet* ws = PrintClass();
  ASSERT_NE(ws, nullptr);
  EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
  EXPECT_TRUE(progress.contains(Q("请稍候，正在生成默认打印模板...")));
  // Through the template: its title rows, the class and its lessons.
  EXPECT_EQ(ws->ValueAt(3, 1).ToText(), Q("2025级1班的课表"));
  EXPECT_EQ(ws->ValueAt(6, 1).ToText(), M.日期名称.value(0));
  // Kept beside the program for the next print-outs and for editing.
  const QString beside = program + Q("/打印模板.xls");
  EXPECT_EQ(PrintTemplatePath(), beside);
  const auto saved = platform::LoadWorkbook(beside);
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(saved->Sheet(QString::fromUtf16(kTemplateSheet)), nullptr);
  // The next print-out reads it as it stands.
  progress.clear();
  ASSERT_NE(PrintClass(), nullptr);
  EXPECT_FALSE(progress.contains(Q("请稍候，正在生成默认打印模板...")));
}

TEST_F(FreshInstallTest, AReadOnlyProgramFolderKeepsTheTemplateInTheSettingsFolder) {
  zu::test::ReadOnlyFolder::OpenToAll(data);
  QString kept;
  {
    const ReadOnlyFolder readOnly(program);
    ASSERT_TRUE(readOnly.Holds());
    Worksheet* ws = PrintClass();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->ValueAt(3, 1).ToText(), Q("2025级1班的课表"));
    kept = PrintTemplatePath();
    // Printed again, it is found there.
    progress.clear();
    ASSERT_NE(PrintClass(), nullptr);
    EXPECT_FALSE(progress.contains(Q("请稍候，正在生成默认打印模板...")));
  }
  EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
  EXPECT_TRUE(kept.startsWith(data + u'/')) << kept.toStdString();
  EXPECT_TRUE(QFileInfo::exists(kept));
  EXPECT_FALSE(QFileInfo::exists(program + Q("/打印模板.xls")));
}

TEST_F(FreshInstallTest, NoPlaceForTheTemplateStillPrints) {
  {
    const ReadOnlyFolder noProgram(program);
    const ReadOnlyFolder noData(data);
    ASSERT_TRUE(noProgram.Holds());
    Worksheet* ws = PrintClass();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->ValueAt(3, 1).ToText(), Q("2025级1班的课表"));
  }
  EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
}

// The build step's tool writes the template of a new school and keeps a
// file already there.
TEST(PrintTemplateTool, WritesTheTemplateOnceBesideTheProgram) {
  QTemporaryDir dir;
  const QString path = dir.filePath(Q("打印模板.xls"));
  QProcess tool;
  tool.start(QStringLiteral(ZU_PRINT_TEMPLATE_TOOL), {path});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  auto book = platform::LoadWorkbook(path);
  ASSERT_NE(book, nullptr);
  Worksheet* ws = book->Sheet(QString::fromUtf16(kTemplateSheet));
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->ValueAt(2, 1).ToText(), Q("[BAN-TEA]的课表"));
  // A new school's week: seven periods across, seven days down.
  EXPECT_EQ(ws->ValueAt(5, 2).ToText(), Q("[J0W0]"));
  EXPECT_EQ(ws->ValueAt(11, 8).ToText(), Q("[J6W6]"));

  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("edited");
  }
  tool.start(QStringLiteral(ZU_PRINT_TEMPLATE_TOOL), {path});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("edited"));
}

}  // namespace
}  // namespace zu::test
