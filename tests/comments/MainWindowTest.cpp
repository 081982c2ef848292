// The main window: filters, picking, editing, students, and the close.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "VelmoTestSupport.h"
#include "comments/CommentLibrary.h"
#include "comments/Form1.h"
#include "comments/Form2.h"
#include "comments/Form5.h"
#include "comments/StudentFile.h"

namespace velmo::test {
namespace {

// Written exactly as the program saves it, without declaration or indentation and with empty
// elements self-closed, because the close test compares the saved file with these bytes.
const char* const kTwoStudents =
    "<system><sysinfo><schoolxz>普通</schoolxz><userid/><username/><usedtimes>1</usedtimes>"
    "<teacherinfo/><systemset>00</systemset></sysinfo><students>"
    "<student><name>李明</name><pingyu>乙。</pingyu></student>"
    "<student><name>王红</name><pingyu/></student></students></system>";

// Each test starts with 李明 selected and the two 普通 comments of the first category listed. The
// documents are loaded before the window is built, since it fills its student list from them. The
// tests drive the widgets and then compare the window with the student document.
class MainWindowTest : public VelmoTest {
 protected:
  void SetUp() override {
    VelmoTest::SetUp();
    LoadStudents(kTwoStudents);
    LoadLibrary(kLibraryXml);
    w = std::make_unique<Form1>();
    w->Combo1->setEditText(QStringLiteral("普通"));
    w->FillCategories(CategoryNames(State().PyLibDoc));
    w->show();
    w->SelectCategory(0);
    w->List2_Click();
  }
  void TearDown() override {
    w.reset();
    VelmoTest::TearDown();
  }
  QStringList Shown() const {
    QStringList out;
    for (int i = 0; i < w->List3->count(); ++i) out << w->List3->item(i)->text();
    return out;
  }
  // Steps over sibling nodes of whatever kind, so the index matches the list row only while the
  // students node holds nothing but students. Past the end pugixml gives a null node instead of
  // failing.
  QString Pingyu(int i) const {
    pugi::xml_node st = StudentsNode().first_child();
    while (i-- > 0) st = st.next_sibling();
    return TextOf(st.child("pingyu"));
  }
  // Item views take mouse events on their viewport, and visualItemRect is in the same coordinates.
  // Unlike setCurrentRow this is a real click, which is what selects or picks.
  void ClickEntry(int k) {
    const QRect r = w->List3->visualItemRect(w->List3->item(k));
    QTest::mouseClick(w->List3->viewport(), Qt::LeftButton, {}, r.center());
  }
  std::unique_ptr<Form1> w;
};

// Grade and level narrow the list together: the category also holds a 小学 comment, hidden while the
// level is 普通.
TEST_F(MainWindowTest, GradeAndLevelFilters) {
  EXPECT_EQ(w->List1->currentRow(), 0);
  EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("    乙。"));
  EXPECT_EQ(Shown(), QStringList({"好 上课认真。", "差 作业马虎。"}));
  EXPECT_EQ(w->ShownPyIds(), std::vector<qint16>({11, 12}));
  QTest::mouseClick(w->COMMHH[3], Qt::LeftButton);
  EXPECT_EQ(w->ActiveGrade(), 3);
  EXPECT_EQ(Shown(), QStringList({"差 作业马虎。"}));
  QTest::mouseClick(w->COMMHH[0], Qt::LeftButton);
  // Choosing a level stores it; a typed one filters without being stored.
  w->Combo1->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so the test
  // sends it.
  emit w->Combo1->activated(1);
  EXPECT_EQ(Shown(), QStringList({"中 成绩中等。"}));
  EXPECT_EQ(SysText("schoolxz"), QStringLiteral("小学"));
  w->Combo1->setEditText(QStringLiteral("大学"));
  w->RefreshPyList();
  EXPECT_TRUE(Shown().isEmpty());
  EXPECT_EQ(SysText("schoolxz"), QStringLiteral("小学"));
}

TEST_F(MainWindowTest, SelectingAndPickingComments) {
  ClickEntry(0);
  EXPECT_EQ(w->Label3->text(), QStringLiteral("上课认真。"));
  EXPECT_EQ(w->DQPYID, 11);
  EXPECT_TRUE(w->Command8->isEnabled());
  EXPECT_TRUE(w->Label3->styleSheet().contains("#ff0000"));
  EXPECT_EQ(Pingyu(0), QStringLiteral("乙。"));  // a single click only selects
  // The pick is appended to the stored text with no separator, and a later repeat is appended
  // again.
  QTest::mouseDClick(w->List3->viewport(), Qt::LeftButton, {},
                     w->List3->visualItemRect(w->List3->item(0)).center());
  EXPECT_EQ(Pingyu(0), QStringLiteral("乙。上课认真。"));
  QTest::mouseClick(w->Label3, Qt::LeftButton);
  EXPECT_EQ(Pingyu(0), QStringLiteral("乙。上课认真。上课认真。"));
  EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("    乙。上课认真。上课认真。"));
  ClickEntry(1);
  EXPECT_TRUE(w->Label3->styleSheet().contains("#808080"));
  // Refreshing the category drops the selection: the id returns to 0 and Command8 is disabled.
  w->List2_Click();
  EXPECT_EQ(w->DQPYID, 0);
  EXPECT_FALSE(w->Command8->isEnabled());
}

// ClickSelect turns one click into a pick, and AutoChange then moves on to the next category:
// List2 goes from row 0 to 1 and List3 is refilled, so the ClickEntry(0) that follows means
// another comment. Choosing another student starts over at the first category.
TEST_F(MainWindowTest, ClickSelectAndAutoChange) {
  w->ClickSelect = true;
  w->AutoChange = true;
  ClickEntry(1);
  EXPECT_EQ(Pingyu(0), QStringLiteral("乙。作业马虎。"));
  EXPECT_EQ(w->List2->currentRow(), 1);
  EXPECT_EQ(Shown(), QStringList({"中 尊敬师长。"}));
  ClickEntry(0);  // the last category: the selection stays
  EXPECT_EQ(w->List2->currentRow(), 1);
  EXPECT_EQ(Pingyu(0), QStringLiteral("乙。作业马虎。尊敬师长。"));
  w->List1->setCurrentRow(1);
  EXPECT_EQ(w->List2->currentRow(), 0);
}

// Only a click (or a key in the library list) picks or selects a library
// comment; refreshing the list and giving it the focus do not.
TEST_F(MainWindowTest, RefreshesPickAndSelectNothing) {
  w->activateWindow();
  // Without an active window focusWidget() returns null, and the focus checks below would fail for
  // the wrong reason.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
  server.pages["editpy.asp"] = {"31"};
  AddLibraryPages(server);
  State().UserName = QStringLiteral("张老师");
  // Each entry refills the library list by a different route. They run in order on the same
  // window, twice over, so later ones meet the grade filter and the library left by earlier ones.
  const std::pair<const char*, std::function<void()>> refreshes[] = {
      {"grade button", [&] { QTest::mouseClick(w->COMMHH[1], Qt::LeftButton); }},
      {"arrow key in the categories",
       [&] {
         w->List2->setFocus();
         QTest::keyClick(w->List2, Qt::Key_Down);
       }},
      {"new library comment",
       [&] {
         auto* f = new Form2(w.get(), QStringLiteral("add"));
         f->Text1->setPlainText(QStringLiteral("新的"));
         f->Submit();
       }},
      {"download", [&] { (new Form5(w.get()))->Run(); }},
      {"refresh", [&] { w->List2_Click(); }},
  };
  for (const bool clickSelect : {true, false}) {
    w->ClickSelect = clickSelect;
    for (const auto& [what, refresh] : refreshes) {
      SCOPED_TRACE(std::string(what) + (clickSelect ? " with ClickSelect" : ""));
      refresh();
      // The refresh hands the focus to the list. In Qt that alone can make a row current, which
      // must not count as a choice.
      EXPECT_EQ(QApplication::focusWidget(), w->List3);
      EXPECT_EQ(Pingyu(0), QStringLiteral("乙。"));
      EXPECT_TRUE(w->Label3->text().isEmpty());
      EXPECT_FALSE(w->Command8->isEnabled());
      EXPECT_EQ(w->DQPYID, 0);
    }
  }
  // A key in the library list itself selects (and, with ClickSelect, picks).
  w->ClickSelect = true;
  // The loop has changed the library and left grade 1 pressed. Loading afresh and lifting the
  // filter gives Key_Down a second row to move to.
  LoadLibrary(kLibraryXml);
  w->FillCategories(CategoryNames(State().PyLibDoc));
  w->SelectCategory(0);
  QTest::mouseClick(w->COMMHH[0], Qt::LeftButton);
  ASSERT_GT(w->List3->count(), 1);
  QTest::keyClick(w->List3, Qt::Key_Down);
  EXPECT_FALSE(w->Label3->text().isEmpty());
  EXPECT_NE(Pingyu(0), QStringLiteral("乙。"));
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

// A list with no row chosen asks for a choice, an empty one points to the + button. A library
// entry is made current first, so that the missing student is what stops the pick.
TEST_F(MainWindowTest, PickingNeedsAStudent) {
  w->List1->setCurrentRow(-1);
  w->List3->setCurrentRow(0);
  w->SelectOnePy();
  EXPECT_EQ(prompts.messages.value(0),
            QStringLiteral("您必须首先在左边选择一名同学，然后才可以编辑他（她）的评语。"));
  w->List1->clear();
  w->SelectOnePy();
  EXPECT_TRUE(
      prompts.messages.value(1).startsWith(QStringLiteral("您必须先单击左边中间的\"+\"号")));
}

TEST_F(MainWindowTest, EveryEditIsStoredTrimmed) {
  w->Text1->selectAll();
  // selectAll covers the four spaces of indent too, so the typing replaces the whole text.
  QTest::keyClicks(w->Text1, QStringLiteral("  ab "));
  EXPECT_EQ(Pingyu(0), QStringLiteral("ab"));
  // Paste and input method change the text without a key release.
  w->Text1->moveCursor(QTextCursor::End);
  w->Text1->insertPlainText(QStringLiteral("贴上\n第二行"));
  // Trimming works on the stored copy alone: the space typed after ab is still in the editor and
  // becomes an inner one once text follows. The line break is stored as CR LF.
  EXPECT_EQ(Pingyu(0), QStringLiteral("ab 贴上\r\n第二行"));
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("输入法"));
  QApplication::sendEvent(w->Text1, &commit);
  EXPECT_EQ(Pingyu(0), QStringLiteral("ab 贴上\r\n第二行输入法"));
  // Changing the student must not write the newly shown text into the one just left.
  w->List1->setCurrentRow(1);
  EXPECT_EQ(Pingyu(0), QStringLiteral("ab 贴上\r\n第二行输入法"));
  EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("    "));
}

TEST_F(MainWindowTest, AddingAndRemovingStudents) {
  EXPECT_EQ(w->Addnewstudent(QStringLiteral("赵六")), QStringLiteral("赵六"));
  EXPECT_EQ(w->List1->count(), 3);
  EXPECT_EQ(w->List1->currentRow(), 0);  // added, not selected
  std::ostringstream out;
  StudentsNode().last_child().print(out, "", pugi::format_raw);
  EXPECT_EQ(out.str(), "<student><name>赵六</name><pingyu/></student>");
  // A name already in the list is selected, not added twice.
  w->Addnewstudent(QStringLiteral("王红"));
  EXPECT_EQ(w->List1->count(), 3);
  EXPECT_EQ(w->List1->currentRow(), 1);
  w->Addnewstudent(QStringLiteral("王紅"));  // another name
  EXPECT_EQ(w->List1->count(), 4);

  QTest::mouseClick(w->Command6, Qt::LeftButton);  // removes 王红
  EXPECT_EQ(w->List1->count(), 3);
  EXPECT_EQ(w->List1->currentRow(), 0);
  EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("    乙。"));
  for (int i = 0; i < 3; ++i) QTest::mouseClick(w->Command6, Qt::LeftButton);
  EXPECT_EQ(w->List1->count(), 0);
  EXPECT_TRUE(w->Text1->toPlainText().isEmpty());
  EXPECT_FALSE(StudentsNode().first_child());
  QTest::keyClicks(w->Text1, QStringLiteral("x"));  // no student: nothing stored
  EXPECT_FALSE(StudentsNode().first_child());
}

// Rows count student elements, not child nodes. The text x and the note come first here, so row 1
// has to reach 丙; taken as a child index it would hit the note.
TEST_F(MainWindowTest, StrayContentKeepsListAndStudentsInStep) {
  w.reset();
  LoadStudents(
      "<system><sysinfo/><students>x<note>甲</note><student><name>乙</name><pingyu/></student>"
      "<student><name>丙</name><pingyu/></student></students></system>");
  w = std::make_unique<Form1>();
  ASSERT_EQ(w->List1->count(), 2);
  EXPECT_EQ(w->List1->item(0)->text(), QStringLiteral("乙"));
  w->List1->setCurrentRow(1);
  w->Text1->setPlainText(QStringLiteral("改"));
  EXPECT_STREQ(StudentsNode().last_child().child_value("pingyu"), "改");
}

TEST_F(MainWindowTest, CloseWritesBothFiles) {
  w->close();
  const QByteArray students = ReadFile("student.xml");
  EXPECT_EQ(students, QByteArray(kTwoStudents));
  EXPECT_TRUE(ReadFile(QStringLiteral("评语库.xml")).startsWith("<allpy><pyku>"));
  EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(MainWindowTest, WriteFailuresAtCloseAreReported) {
  // A folder where a file should be makes both writes fail.
  QDir(dir.path()).mkdir("student.xml");
  QDir(dir.path()).mkdir(QStringLiteral("评语库.xml"));
  w->close();
  // A failed student file does not keep the library from being tried, and each failure has its own
  // message, students first.
  ASSERT_EQ(prompts.messages.size(), 2);
  EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("学生评语文件")));
  EXPECT_TRUE(prompts.messages[1].startsWith(QStringLiteral("评语库文件")));
}

}  // namespace
}  // namespace velmo::test
