/*
 * Drives the class-division window as a user would and checks what it shows, says and hands over.
 * Command1 opens the file named in Text1 and lists its sheets in Combo2. Command2 (确定) fixes the
 * chosen sheet and fills the Combo1 pickers from the title row given in Combo3. Command3 divides
 * that sheet into the number of classes in Combo4. Messages, file dialogs and web addresses end in
 * the fake front end, and finished workbooks in the hand-over recorder, so the tests need no real
 * desktop. The steps depend on this order, and several tests break it on purpose.
 */
#include "division/FBMain.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "division/FakeDivvoFrontend.h"
#include "division/StudentSheets.h"
#include "platform/PlatformFacts.h"
#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"

namespace {

using divvo::FBMain;
using platform::CellValue;
using platform::Workbook;
using platform::Worksheet;

using divvo::test::Rows;

QStringList Items(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// Column A of the sheet below its heading.
QStringList ClassColumn(Worksheet* ws) {
  QStringList out;
  // Starting below the heading makes the length of this list the number of rows divided, which
  // several tests use as a count of students.
  for (int r = 2; r <= ws->UsedArea().row2; ++r) out << ws->ValueAt(r, 1).ToText();
  return out;
}

// Gives each test its own window, fake front end and temporary folder, with helpers for the steps
// that most tests share.
class FBMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w = std::make_unique<FBMain>(&fe);
    w->show();
  }

  // Saves a workbook of named sheets, each list written from A1.
  QString WriteBook(const QString& name, const QList<std::pair<QString, Rows>>& sheets) {
    Workbook wb(int(sheets.size()));
    for (int i = 0; i < sheets.size(); ++i) {
      Worksheet* ws = wb.Sheet(i + 1);
      ws->SetName(sheets[i].first);
      divvo::test::Fill(ws, 1, 1, sheets[i].second);
    }
    const QString path = dir.path() + u'/' + name;
    // An ASSERT cannot stand here, because GoogleTest's fatal checks return without a value and
    // this function returns the path.
    EXPECT_TRUE(wb.SaveAs(path));
    return path;
  }

  void Click(QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); }
  void Open(const QString& path) {
    w->Text1->setText(path);
    Click(w->Command1);
  }
  // Opens the file and fixes the named sheet.
  void OpenAndChoose(const QString& path, const QString& sheet) {
    Open(path);
    // Typing the text instead of selecting an item lets a test name a sheet that is not in the
    // list. It has to follow the opening, which puts the first sheet's name into the box.
    w->Combo2->setEditText(sheet);
    Click(w->Command2);
  }

  QTemporaryDir dir;
  divvo::test::FakeDivvoFrontend fe;
  platform::WorkbookHandOverRecorder handed;
  // Declared after fe and therefore destroyed before it: the window is built with a pointer to fe
  // and must not outlive it.
  std::unique_ptr<FBMain> w;
};

TEST(DivvoFBMain, ShowsTheApplicationTitle) {
  // Built without a front end, unlike the window of the fixture.
  divvo::FBMain w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Divvo系统"));
}

TEST_F(FBMainTest, StartsReadyForStepOne) {
  EXPECT_EQ(w->windowTitle(), Q("Divvo系统"));
  EXPECT_EQ(w->Combo3->currentText(), Q("1"));
  EXPECT_EQ(Items(w->Combo3).size(), 20);
  EXPECT_EQ(Items(w->Combo3).last(), Q("20"));
  EXPECT_EQ(w->Combo4->currentText(), Q("3"));
  QTest::keyClick(w->Combo4, Qt::Key_Down);
  EXPECT_EQ(w->Combo4->currentText(), Q("4"));
  EXPECT_EQ(Items(w->Combo4).size(), 80);
  EXPECT_EQ(Items(w->Combo4).first(), Q("1"));
  EXPECT_TRUE(w->Combo1[0]->isHidden());
  // Before the first 确定 just one picker exists, and it is hidden; the other two are made later.
  // The focus order below therefore lists Combo1[0] alone.
  EXPECT_EQ(w->Combo1[1], nullptr);
  EXPECT_TRUE(w->Combo2->currentText().isEmpty());
  // Focus order of the form.
  const QList<QWidget*> order = {w->Text1,  w->Command1, w->Command2, w->Combo1[0], w->Command3,
                                 w->Combo2, w->Combo3,   w->Combo4,   w->Command4};
  for (int i = 0; i + 1 < order.size(); ++i) {
    // Qt's focus chain also contains widgets that enclose the current one or lie inside it. The
    // loops step over both kinds, so that the next control proper is compared.
    QWidget* next = order[i]->nextInFocusChain();
    while (next && next->isAncestorOf(order[i])) next = next->nextInFocusChain();
    // An editable combo box hands focus through its line edit.
    while (next && order[i]->isAncestorOf(next)) next = next->nextInFocusChain();
    EXPECT_EQ(next, order[i + 1]) << "after " << i;
  }
}

TEST_F(FBMainTest, RefusesWhatCannotBeDoneYet) {
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* message;
  };
  // The cases share one window and run in this order, so a refused step that left sheets or
  // pickers behind would show up after it. A path of blanks counts as no path, and a folder as a
  // missing file although it exists.
  const Case cases[] = {
      {"divide before 确定", [&] { Click(w->Command3); }, "请先选择好标题行！"},
      {"open a blank path", [&] { Open(Q("   ")); },
       "请在左边的空白中填入学生原始数据电子表格的文件所在位置。"},
      {"open a missing file", [&] { Open(dir.path() + Q("/没有.xls")); }, "没有找到这个文件！"},
      {"open a folder", [&] { Open(dir.path()); }, "没有找到这个文件！"},
      {"确定 before opening", [&] { Click(w->Command2); },
       "请先单击上面的“打开”按钮打开一个现有的excel文件。"},
  };
  for (const Case& c : cases) {
    fe.messages.clear();
    c.act();
    EXPECT_EQ(fe.messages, QStringList{Q(c.message)}) << c.name;
    EXPECT_EQ(w->Combo2->count(), 0) << c.name;
    EXPECT_TRUE(w->Combo1[0]->isHidden()) << c.name;
  }
  EXPECT_TRUE(handed.handed.empty());
}

TEST_F(FBMainTest, ADamagedWorkbookIsReportedAndLeavesNoSheets) {
  // A good file comes first so that the failed opening has a sheet list to clear.
  Open(WriteBook(Q("好.xlsx"), {{Q("学生"), divvo::test::SixStudents()}}));
  ASSERT_EQ(Items(w->Combo2), QStringList{Q("学生")});
  QFile bad(dir.path() + Q("/坏.xlsx"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The first four bytes are the signature that starts a ZIP file, and therefore an .xlsx; the
  // filler after them is no archive. The file exists and begins plausibly, so the failure comes
  // from reading it.
  bad.write(QByteArray("PK\x03\x04", 4) + QByteArray(300, 'x'));
  bad.close();
  Open(bad.fileName());
  ASSERT_EQ(fe.messages.size(), 1);
  EXPECT_TRUE(fe.messages[0].startsWith(Q("打开文件错误！\n"))) << qPrintable(fe.messages[0]);
  EXPECT_GT(fe.messages[0].size(), Q("打开文件错误！\n").size());
  EXPECT_EQ(w->Combo2->count(), 0);
  Click(w->Command2);
  EXPECT_EQ(fe.messages.last(), Q("请先单击上面的“打开”按钮打开一个现有的excel文件。"));
  EXPECT_TRUE(w->Combo1[0]->isHidden());
}

// The 2.9 KB list whose only far cell is a format at XFD20000 ended the
// program; it divides as the three columns it holds.
TEST_F(FBMainTest, AFarFormatDividesTheListItHolds) {
  Open(QStringLiteral(ZU_TEST_DATA "/workbook/divvo-far-format.xlsx"));
  ASSERT_EQ(w->Combo2->count(), 1);
  Click(w->Command2);
  // The entry 无 and the three headings; columns out to XFD would have added thousands.
  EXPECT_EQ(w->Combo1[0]->count(), 4);
  Click(w->Command3);
  EXPECT_TRUE(fe.messages.isEmpty()) << qPrintable(fe.messages.join(u'\n'));
  ASSERT_EQ(handed.handed.size(), 1u);
  EXPECT_EQ(ClassColumn(handed.Last()->Sheet(1)).size(), 10);

  // A value that far out makes a sheet too large to read: 确定 says so and
  // keeps the sheet fixed before.
  Workbook wb(1);
  divvo::test::Fill(wb.Sheet(1), 1, 1, divvo::test::SixStudents());
  wb.Sheet(1)->Cells(20000, 16384).SetValue(Q("远"));
  const QString far = dir.path() + Q("/远.xlsx");
  ASSERT_TRUE(wb.SaveAs(far));
  // Kept to compare identity: after the refusal the window must still hold this very sheet, though
  // another file has been opened since.
  platform::Worksheet* before = w->SourceSheet();
  Open(far);
  Click(w->Command2);
  ASSERT_EQ(fe.messages.size(), 1);
  EXPECT_TRUE(fe.messages[0].contains(Q("A1:XFD20000"))) << qPrintable(fe.messages[0]);
  EXPECT_EQ(w->SourceSheet(), before);
}

TEST_F(FBMainTest, BrowseFillsThePathAndOpensNothing) {
  const QString chosen = dir.path() + Q("/学生.xls");
  // One answer for each click below: a path followed by a null character and more text, a
  // cancelled dialog and a failing one. The text from the null character on must not reach Text1.
  fe.files = {chosen + QChar(0) + Q("rest"), QString(), std::nullopt};
  Click(w->Command4);
  EXPECT_EQ(w->Text1->text(), chosen);
  EXPECT_EQ(fe.dialogCaption, Q("打开文件的路径及文件名..."));
  EXPECT_EQ(fe.dialogFolder, platform::ProgramFolder());
  ASSERT_EQ(fe.dialogFilters.size(), 2);
  EXPECT_TRUE(fe.dialogFilters[0].startsWith(Q("EXCEL文件 (*.xls")));
  EXPECT_EQ(fe.dialogFilters[1], Q("所有文件 (*.*)"));
  EXPECT_EQ(w->Combo2->count(), 0);
  Click(w->Command4);  // cancelled
  EXPECT_EQ(w->Text1->text(), chosen);
  EXPECT_TRUE(fe.messages.isEmpty());
  Click(w->Command4);  // the dialog fails
  EXPECT_EQ(fe.messages, QStringList{Q("未知原因导致操作失败!")});
  EXPECT_EQ(w->Text1->text(), chosen);
}

TEST_F(FBMainTest, DividesTheChosenSheetIntoANewWorkbook) {
  const QString path = WriteBook(
      Q("名单.xlsx"), {{Q("说明"), {{Q("新生名单")}}}, {Q("学生"), divvo::test::SixStudents()}});
  Open(path);
  EXPECT_EQ(Items(w->Combo2), (QStringList{Q("说明"), Q("学生")}));
  EXPECT_EQ(w->Combo2->currentText(), Q("说明"));
  w->Combo2->setCurrentIndex(1);
  Click(w->Command2);
  Click(w->Command2);  // a second 确定 makes no further pickers
  // Three pickers plus Combo2, Combo3 and Combo4. Pickers made again by the second click would
  // raise the count.
  EXPECT_EQ(w->findChildren<QComboBox*>().size(), 6);
  const QStringList headings = {Q("无"), Q("姓名"), Q("性别"), Q("成绩")};
  const int lefts[] = {24, 98, 171};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(w->Combo1[i], nullptr);
    EXPECT_FALSE(w->Combo1[i]->isHidden()) << i;
    EXPECT_EQ(Items(w->Combo1[i]), headings) << i;
    // Picker i starts on heading i + 1, since entry 0 is 无: 姓名, 性别 and 成绩 for the three.
    EXPECT_EQ(w->Combo1[i]->currentText(), headings[i + 1]) << i;
    EXPECT_EQ(w->Combo1[i]->geometry(), QRect(lefts[i], 192, 73, 20)) << i;
  }
  w->Combo1[0]->setCurrentIndex(2);  // 性别
  w->Combo1[1]->setCurrentIndex(3);  // 成绩
  w->Combo1[2]->setCurrentIndex(0);  // 无
  w->Combo4->setEditText(Q("2"));
  Click(w->Command3);
  EXPECT_TRUE(fe.messages.isEmpty()) << qPrintable(fe.messages.join(u'\n'));
  ASSERT_EQ(handed.handed.size(), 1u);
  EXPECT_EQ(handed.handed[0].mode, platform::HandOverMode::Show);
  Worksheet* out = handed.Last()->Sheet(1);
  EXPECT_EQ(out->ValueAt(1, 1).ToText(), Q("新班"));
  EXPECT_EQ(out->ValueAt(1, 2).ToText(), Q("姓名"));
  // Sorted by 性别 and 成绩 the order is 丙 戊 甲 己 乙 丁, dealt 1 2 2 1 1 2. Class 1 fills rows 2 to 4 and
  // class 2 starts at row 5.
  EXPECT_EQ(ClassColumn(out), (QStringList{Q("1"), Q("1"), Q("1"), Q("2"), Q("2"), Q("2")}));
  // 丙 己 乙 | 戊 甲 丁: each class has boys and girls and high and low marks.
  EXPECT_EQ(out->ValueAt(2, 2).ToText(), Q("丙"));
  EXPECT_EQ(out->ValueAt(5, 2).ToText(), Q("戊"));
}

TEST_F(FBMainTest, TheSheetStaysUntilTheNext确定) {
  OpenAndChoose(WriteBook(Q("一.xlsx"), {{Q("学生"), divvo::test::SixStudents()}}), Q("学生"));
  // Opening a second file replaces the list in Combo2 but not the fixed sheet, so Command3 still
  // divides the six students of the first file.
  Open(WriteBook(Q("二.xlsx"), {{Q("别的"), {{Q("代号")}, {Q("X")}}}}));
  EXPECT_EQ(Items(w->Combo2), QStringList{Q("别的")});
  Click(w->Command3);
  ASSERT_EQ(handed.handed.size(), 1u);
  EXPECT_EQ(handed.Last()->Sheet(1)->ValueAt(1, 2).ToText(), Q("姓名"));
  EXPECT_EQ(ClassColumn(handed.Last()->Sheet(1)).size(), 6);
}

// Opening reads each sheet for its values and lets it go; 确定 reads the
// chosen sheet alone, from the file as it was opened, also when another
// file is saved over its name meanwhile. A whole load held every sheet.
TEST_F(FBMainTest, OnlyTheChosenSheetIsReadAndHeld) {
  Rows many = {{Q("编号"), Q("分数")}};
  // 149 rows of two values plus the two headings give 300 cells. With the 21 cells of the student
  // list between two such sheets, the file holds 621.
  for (int i = 1; i < 150; ++i) many.append({i, i % 7});  // 300 cells
  const QString path =
      WriteBook(Q("三表.xlsx"),
                {{Q("大"), many}, {Q("学生"), divvo::test::SixStudents()}, {Q("也大"), many}});
  // The counters are not tied to one workbook, so the checks measure the difference from this
  // value.
  const qint64 before = platform::ReadCellsHeld();
  platform::ResetPeakReadCellsHeld();
  Open(path);
  EXPECT_EQ(Items(w->Combo2), (QStringList{Q("大"), Q("学生"), Q("也大")}));
  // A peak of 300 means the large sheet was gone before the next was read; holding the student
  // list beside it would already make 321.
  EXPECT_LE(platform::PeakReadCellsHeld() - before, 300);
  EXPECT_EQ(platform::ReadCellsHeld(), before);

  // Same path and same sheet name, but other content. Had 确定 gone back to the file on disk, the
  // pickers would offer 别的 instead of the three headings.
  WriteBook(Q("三表.xlsx"), {{Q("学生"), {{Q("别的")}, {Q("X")}}}});
  w->Combo2->setEditText(Q("学生"));
  Click(w->Command2);
  EXPECT_TRUE(fe.messages.isEmpty()) << qPrintable(fe.messages.join(u'\n'));
  EXPECT_LE(platform::PeakReadCellsHeld() - before, 300);  // a whole load holds 621
  // Seven rows of three cells: the chosen sheet stays in memory after 确定, the other two do not.
  EXPECT_EQ(platform::ReadCellsHeld() - before, 21);
  EXPECT_EQ(Items(w->Combo1[0]), (QStringList{Q("无"), Q("姓名"), Q("性别"), Q("成绩")}));
  Click(w->Command3);
  ASSERT_EQ(handed.handed.size(), 1u);
  EXPECT_EQ(ClassColumn(handed.Last()->Sheet(1)).size(), 6);

  // A block too large is refused from what the opening read found, before
  // the sheet is read.
  Workbook far(1);
  divvo::test::Fill(far.Sheet(1), 1, 1, divvo::test::SixStudents());
  far.Sheet(1)->Cells(20000, 16384).SetValue(Q("远"));
  ASSERT_TRUE(far.SaveAs(dir.path() + Q("/远.xlsx")));
  Open(dir.path() + Q("/远.xlsx"));
  // Taken after the opening, with the peak restarted from here. If the peak still equals this
  // value after the click, 确定 was refused without reading a cell.
  const qint64 held = platform::ReadCellsHeld();
  platform::ResetPeakReadCellsHeld();
  Click(w->Command2);
  ASSERT_EQ(fe.messages.size(), 1);
  EXPECT_TRUE(fe.messages[0].contains(Q("A1:XFD20000"))) << qPrintable(fe.messages[0]);
  EXPECT_TRUE(fe.messages[0].contains(Q("500000"))) << qPrintable(fe.messages[0]);
  EXPECT_EQ(platform::PeakReadCellsHeld(), held);
}

TEST_F(FBMainTest, TheTitleRowChoosesWhatThePickersOffer) {
  const QString path = WriteBook(
      Q("标题.xlsx"), {{Q("学生"), divvo::test::SixStudents()},
                       {Q("缺标题"), {{Q("姓名"), {}, Q("成绩")}, {Q("甲"), Q("男"), 90}}}});
  // Set before the sheet is fixed, because the pickers are filled at that moment. Row 2 is the
  // first student, so his values appear as headings.
  w->Combo3->setEditText(Q("2"));
  OpenAndChoose(path, Q("学生"));
  EXPECT_EQ(Items(w->Combo1[0]), (QStringList{Q("无"), Q("甲"), Q("男"), Q("90")}));
  EXPECT_EQ(w->Combo1[2]->currentText(), Q("90"));

  w->Combo3->setEditText(Q("1"));
  w->Combo2->setEditText(Q("缺标题"));
  Click(w->Command2);
  EXPECT_EQ(Items(w->Combo1[1]), (QStringList{Q("无"), Q("姓名"), Q(""), Q("成绩")}));
  EXPECT_EQ(w->Combo1[0]->currentText(), Q("姓名"));
  // The second picker would start on the second heading, but that one is empty, so it falls back
  // to 无. The empty entry stays in the list and keeps the entries in step with the columns.
  EXPECT_EQ(w->Combo1[1]->currentText(), Q("无"));
  EXPECT_EQ(w->Combo1[2]->currentText(), Q("成绩"));
}

TEST_F(FBMainTest, TypedTextsThatCannotWorkGiveAMessage) {
  const QString path = WriteBook(Q("名单.xlsx"), {{Q("学生"), divvo::test::SixStudents()}});
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* message;
  };
  // One window serves all the cases, so those that spoil Combo3 or Combo4 put a valid number back.
  // Otherwise the next case would stop at that earlier mistake and show the wrong message.
  const Case cases[] = {
      {"title row not a number",
       [&] {
         w->Combo3->setEditText(Q("第一"));
         OpenAndChoose(path, Q("学生"));
         w->Combo3->setEditText(Q("1"));
       },
       "标题所在行必须是大于0的整数！"},
      {"no such sheet", [&] { OpenAndChoose(path, Q("没有这张")); },
       "工作簿中没有名为“没有这张”的表！"},
      {"class count zero",
       [&] {
         OpenAndChoose(path, Q("学生"));
         w->Combo4->setEditText(Q("0"));
         Click(w->Command3);
         w->Combo4->setEditText(Q("3"));
       },
       "准备分成的班数必须是大于0的整数！"},
      {"typed key that names no column",
       [&] {
         OpenAndChoose(path, Q("学生"));
         // Typed over the preselected heading. The window does not swallow an unknown key; the
         // refusal reaches the user in the same words that DivideIntoClasses gives.
         w->Combo1[0]->setEditText(Q("班级"));
         Click(w->Command3);
       },
       "标题行中没有“班级”这一列，请重新选择需要平均分配的列。"},
  };
  for (const Case& c : cases) {
    fe.messages.clear();
    c.act();
    EXPECT_EQ(fe.messages, QStringList{Q(c.message)}) << c.name;
  }
  EXPECT_TRUE(handed.handed.empty());
}

TEST_F(FBMainTest, TheLinkOpensTheHomePage) {
  // Unset: no link line.
  EXPECT_FALSE(w->Label6->isVisible());
  EXPECT_FALSE(w->Label7->isVisible());
  // Called directly, since the hidden label offers nothing to click; without an address it must do
  // nothing.
  w->Label6_Click();
  EXPECT_TRUE(fe.addresses.isEmpty());

  divvo::SetHomePageAddress(QStringLiteral("https://home.example/divvo"));
  // The address belongs to no single window, so a fresh one is built after setting it.
  w = std::make_unique<FBMain>(&fe);
  w->show();
  EXPECT_TRUE(w->Label6->isVisible());
  EXPECT_EQ(w->Label6->text(), QStringLiteral("欢迎访问 https://home.example/divvo"));
  Click(w->Label6);
  EXPECT_EQ(fe.addresses, QStringList{QStringLiteral("https://home.example/divvo")});
  // The address would outlast this test, and later windows in the same run would show the link
  // line.
  divvo::SetHomePageAddress({});
}

}  // namespace
