// The windows opened from the main window: comment editor, library refresh,
// export, settings, adding students and the about box.
#include <zip.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "VelmoTestSupport.h"
#include "comments/CommentLibrary.h"
#include "comments/CommentText.h"
#include "comments/Form1.h"
#include "comments/Form2.h"
#include "comments/Form3.h"
#include "comments/Form4.h"
#include "comments/Form5.h"
#include "comments/Form6.h"
#include "comments/StudentFile.h"
#include "comments/frmAbout.h"
#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"

namespace velmo::test {
namespace {

// Two students, one with a comment and one without, so tests can tell filled from empty. Several
// tests start from these values: usedtimes 12 drops to 0 once a post is taken, teacherinfo holds
// its lines apart with [BR], and systemset keeps one character per check box.
const char* const kStudents =
    "<system><sysinfo><schoolxz>普通</schoolxz><userid>5</userid><username>张老师</username>"
    "<usedtimes>12</usedtimes><teacherinfo>教师姓名[BR]2026/1/2</teacherinfo>"
    "<systemset>10</systemset></sysinfo><students>"
    "<student><name>李明</name><pingyu>上课认真。</pingyu></student>"
    "<student><name>王红</name><pingyu/></student></students></system>";

// Every test starts with a signed-in user, a loaded library and a visible main window whose first
// category is selected. Answers are set in server.pages and prompts.files beforehand; what the
// program sent or showed is read back from server.requests, server.posts and prompts.messages.
class DialogsTest : public VelmoTest {
 protected:
  void SetUp() override {
    VelmoTest::SetUp();
    // Both documents are loaded before the window is built, because FillCategories below takes its
    // names from State().PyLibDoc.
    LoadStudents(kStudents);
    LoadLibrary(kLibraryXml);
    State().UserName = QStringLiteral("张老师");
    State().UserID = 5;
    w = std::make_unique<Form1>();
    w->Combo1->setEditText(QStringLiteral("普通"));
    w->FillCategories(CategoryNames(State().PyLibDoc));
    w->show();
    w->SelectCategory(0);
    w->List2_Click();
  }
  void TearDown() override {
    // Reset by hand: left alone, the member would live until the fixture's destructor, which runs
    // after VelmoTest::TearDown.
    w.reset();
    VelmoTest::TearDown();
  }
  // Finds a dialog that a click has just opened, as a direct child of the main window, or returns
  // null if there is none; callers assert on it first. With several dialogs of one type open it
  // gives just one of them, so tests call it for the first dialog only.
  template <class T>
  T* Opened() {
    return w->findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
  }
  std::unique_ptr<Form1> w;
};

TEST_F(DialogsTest, NewLibraryCommentIsTidiedPostedAndAdded) {
  // The answer to a new comment is its id, which the library entry must then carry.
  server.pages["editpy.asp"] = {"31"};
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  // A QPointer turns null if the dialog deletes itself, so the last check of this test can accept
  // a dialog that is either gone or merely hidden.
  QPointer<Form2> f = Opened<Form2>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("在评语库新增一条评语"));
  EXPECT_EQ(f->Label1->text(), QStringLiteral("ID:张老师"));
  EXPECT_EQ(f->Combo2->currentText(), QStringLiteral("学习"));
  EXPECT_EQ(f->Combo3->currentText(), QStringLiteral("好"));  // "全" is active
  // Outer blanks go, and the half-width comma and full stop become full-width ones. The blank
  // after the comma is inside the text and stays.
  f->Text1->setPlainText(QStringLiteral("  好好学习, 天天向上.  "));
  QTest::mouseClick(f->Command1, Qt::LeftButton);

  EXPECT_EQ(server.requests, QStringList({"POST editpy.asp"}));
  ASSERT_EQ(server.posts.size(), 1);
  // A pyid of 0 marks a comment the server does not know yet; a correction sends the real id
  // instead.
  EXPECT_EQ(QString::fromUtf8(server.posts[0]),
            QStringLiteral("<newpy><userid>5</userid><pyxz>普通</pyxz><pylr>学习</pylr>"
                           "<pyhh>好</pyhh><pycontent>好好学习， 天天向上。</pycontent>"
                           "<pyid>0</pyid></newpy>"));
  EXPECT_TRUE(prompts.messages.isEmpty());
  // The category starts with three comments, so the new one is the fourth, at index 3.
  const auto comments = CommentsOf(State().PyLibDoc, 0);
  ASSERT_EQ(comments.size(), 4u);
  EXPECT_EQ(comments[3].id, 31);
  EXPECT_EQ(comments[3].content, QStringLiteral("好好学习， 天天向上。"));
  // The main window's list shows the new comment without another click on the category, as grade,
  // blank, text.
  EXPECT_EQ(w->List3->item(w->List3->count() - 1)->text(),
            QStringLiteral("好 好好学习， 天天向上。"));
  // A post the server takes sets the count of 12 back to 0.
  EXPECT_EQ(SysText("usedtimes"), "0");
  EXPECT_TRUE(!f || !f->isVisible());
}

// Unlike a new comment, a correction already has an id, so it can be stored here even when the
// server answers Err; the user still gets the message.
TEST_F(DialogsTest, CorrectionRefusedByServerIsStillAppliedLocally) {
  server.pages["editpy.asp"] = {"Err"};
  w->List3->setCurrentRow(1);  // 差 作业马虎。, id 12
  QTest::mouseClick(w->Command8, Qt::LeftButton);
  Form2* f = Opened<Form2>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("修改评语库中的评语（ID=12）"));
  EXPECT_EQ(f->Combo3->currentText(), QStringLiteral("差"));
  EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("作业马虎。"));
  f->Text1->setPlainText(QStringLiteral("作业不够认真"));
  f->Submit();
  // value(0) gives an empty array when nothing was posted, so the check fails instead of reading
  // past the list.
  EXPECT_TRUE(server.posts.value(0).contains("<pyid>12</pyid>"));
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("服务器修改失败！")}));
  // The typed text had no closing mark; one is added when it is tidied.
  EXPECT_EQ(CommentsOf(State().PyLibDoc, 0)[1].content, QStringLiteral("作业不够认真。"));
}

// Three ways to get no id: a refusal, a page that is not a number, and silence. Each must leave
// the three library comments as they were, because a new comment has no id until the server gives
// one.
TEST_F(DialogsTest, RefusedOrUnansweredNewCommentIsNotAdded) {
  server.pages["editpy.asp"] = {"Err"};
  auto* f = new Form2(w.get(), QStringLiteral("add"));
  f->Text1->setPlainText(QStringLiteral("新的"));
  f->Submit();
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("服务器修改失败！")}));
  EXPECT_EQ(CommentsOf(State().PyLibDoc, 0).size(), 3u);

  // An answer that is no id is no success either.
  server.pages["editpy.asp"] = {"<html>busy</html>"};
  // Cleared before each round, since the whole message list is compared.
  prompts.messages.clear();
  f = new Form2(w.get(), QStringLiteral("add"));
  f->Text1->setPlainText(QStringLiteral("新的"));
  f->Submit();
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("服务器修改失败！")}));
  EXPECT_EQ(CommentsOf(State().PyLibDoc, 0).size(), 3u);

  server.silent = true;
  // Keeps the wait short, as the silent server would hold the dialog for the full timeout. Silence
  // gives the network message, not the one for a refusal.
  State().Settings.TimeoutMs = 300;
  prompts.messages.clear();
  f = new Form2(w.get(), QStringLiteral("add"));
  f->Text1->setPlainText(QStringLiteral("新的"));
  f->Submit();
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("网络连接失败！")}));
  EXPECT_EQ(CommentsOf(State().PyLibDoc, 0).size(), 3u);
}

// Follows one comment through its life: refused while empty, stored under a local id when written
// offline, edited in place, and finally given a server id when edited after signing in.
TEST_F(DialogsTest, EditorRefusesEmptyTextAndUnsignedUsers) {
  auto* f = new Form2(w.get(), QStringLiteral("add"));
  f->show();
  // Blanks alone count as empty. The dialog stays open so the user can go on writing.
  f->Text1->setPlainText(QStringLiteral("   "));
  f->Submit();
  EXPECT_EQ(prompts.messages,
            QStringList({QStringLiteral("您还没有写新评语呢，写好了再提交吧 ：）")}));
  EXPECT_TRUE(f->isVisible());
  f->close();

  // An empty name alone means not signed in; UserID is still 5 here.
  State().UserName.clear();
  prompts.messages.clear();
  // The warning comes from opening the dialog, before anything is submitted.
  f = new Form2(w.get(), QStringLiteral("add"));
  // Not signed in: said so, and the comment stays on this computer only.
  EXPECT_EQ(prompts.messages,
            QStringList({QStringLiteral("你的网络或者用户名有问题，不能更新！"
                                        "这里写的评语只保存在本机的评语库中。")}));
  f->Text1->setPlainText(QStringLiteral("好"));
  f->Submit();
  EXPECT_TRUE(server.requests.isEmpty());
  auto comments = CommentsOf(State().PyLibDoc, 0);
  ASSERT_EQ(comments.size(), 4u);
  // An id of its own below every other, so that it is edited as itself.
  const qint16 local = comments[3].id;
  EXPECT_LT(local, 0);
  for (size_t i = 0; i < 3; ++i) EXPECT_GT(comments[i].id, local);
  EXPECT_EQ(comments[3].content, QStringLiteral("好。"));
  EXPECT_EQ(SysText("usedtimes"), "12");  // nothing was posted

  f = new Form2(w.get(), QStringLiteral("add"));
  f->Text1->setPlainText(QStringLiteral("又一条"));
  f->Submit();
  comments = CommentsOf(State().PyLibDoc, 0);
  ASSERT_EQ(comments.size(), 5u);
  // Each new local id lies below the one before, so two offline comments can be told apart.
  EXPECT_LT(comments[4].id, local);

  // Edited offline, it changes in place.
  w->DQPYID = local;
  f = new Form2(w.get(), QStringLiteral("edit"));
  f->Text1->setPlainText(QStringLiteral("改好"));
  f->Submit();
  comments = CommentsOf(State().PyLibDoc, 0);
  ASSERT_EQ(comments.size(), 5u);
  EXPECT_EQ(comments[3].id, local);
  EXPECT_EQ(comments[3].content, QStringLiteral("改好。"));

  // Edited when signed in, it goes to the server as a new comment and takes
  // the id the server gives.
  State().UserName = QStringLiteral("张老师");
  server.pages["editpy.asp"] = {"31"};
  w->DQPYID = local;
  f = new Form2(w.get(), QStringLiteral("edit"));
  f->Text1->setPlainText(QStringLiteral("再改"));
  f->Submit();
  comments = CommentsOf(State().PyLibDoc, 0);
  ASSERT_EQ(comments.size(), 5u);
  // The server's id replaces the local one at the same place in the list, and the count stays at
  // five.
  EXPECT_EQ(comments[3].id, 31);
  EXPECT_EQ(comments[3].content, QStringLiteral("再改。"));
  ASSERT_FALSE(server.posts.isEmpty());
  // The negative id means nothing to the server, so 0 is sent and the comment is treated as new.
  EXPECT_TRUE(server.posts.last().contains("<pyid>0</pyid>")) << server.posts.last().toStdString();
}

TEST_F(DialogsTest, LibraryRefreshReplacesOnlyWhenWhole) {
  // The category id goes into the query as the library holds it, encoded.
  server.pages["xml.asp"] = {QStringLiteral("<alltypes><type><a> 7</a><b>新类</b></type>"
                                            "</alltypes>")
                                 .toUtf8()};
  server.pages["getpy.asp?id=%207"] = {
      QStringLiteral("<pys><py><id>70</id><content>新。</content><hh>好</hh><xx>普通</xx></py>"
                     "</pys>")
          .toUtf8()};
  (new Form5(w.get()))->Run();
  // The category list comes first, because its ids form the queries for the comments. The blank in
  // " 7" is kept and becomes %20.
  EXPECT_EQ(server.requests, QStringList({"GET xml.asp", "GET getpy.asp?id=%207"}));
  EXPECT_EQ(CategoryNames(State().PyLibDoc), QStringList({"新类"}));
  EXPECT_EQ(w->List2->count(), 1);
  EXPECT_EQ(w->List3->item(0)->text(), QStringLiteral("好 新。"));

  // The whole document is compared as bytes, so even a partly replaced library would show.
  const QByteArray before = DocumentBytes(State().PyLibDoc);
  // The category list still downloads well and only the comments page is broken, so the failure
  // comes halfway through the refresh.
  server.pages["getpy.asp?id=%207"] = {"<html>", 200};
  (new Form5(w.get()))->Run();
  EXPECT_EQ(prompts.messages.size(), 1);
  EXPECT_EQ(DocumentBytes(State().PyLibDoc), before);
  EXPECT_EQ(w->List2->count(), 1);
}

// What was written while not signed in goes to the server before the next
// download; what the server does not take is kept across the download.
TEST_F(DialogsTest, DownloadPostsWhatWasWrittenOfflineAndKeepsTheRest) {
  State().UserName.clear();
  // Leaves two unsent changes: a new comment and a correction of id 12. The category is selected
  // again in between so that row 1 is the comment meant.
  auto writeOffline = [&] {
    auto* f = new Form2(w.get(), QStringLiteral("add"));
    f->Text1->setPlainText(QStringLiteral("离线新写"));
    f->Submit();
    w->SelectCategory(0);
    w->List2_Click();
    w->List3->setCurrentRow(1);  // 差 作业马虎。, id 12
    f = new Form2(w.get(), QStringLiteral("edit"));
    f->Text1->setPlainText(QStringLiteral("离线改过"));
    f->Submit();
  };
  writeOffline();
  // Three comments plus the new one; the correction changes its comment in place.
  ASSERT_EQ(CommentsOf(State().PyLibDoc, 0).size(), 4u);
  prompts.messages.clear();
  State().UserName = QStringLiteral("张老师");
  AddLibraryPages(server);

  // Refused: both stay, in their category of the downloaded library.
  server.pages["editpy.asp"] = {"Err"};
  (new Form5(w.get()))->Run();
  // Both posts go out before the first download, which would otherwise replace the library that
  // holds them.
  EXPECT_EQ(server.requests, QStringList({"POST editpy.asp", "POST editpy.asp", "GET xml.asp",
                                          "GET getpy.asp?id=1", "GET getpy.asp?id=2"}));
  ASSERT_EQ(server.posts.size(), 2);
  // The correction is posted first although it was written second: posts follow the order of the
  // library, where id 12 stands before the added comment.
  EXPECT_EQ(QString::fromUtf8(server.posts[0]),
            QStringLiteral("<newpy><userid>5</userid><pyxz>普通</pyxz><pylr>学习</pylr>"
                           "<pyhh>差</pyhh><pycontent>离线改过。</pycontent><pyid>12</pyid>"
                           "</newpy>"));
  EXPECT_TRUE(server.posts[1].contains("<pyid>0</pyid>")) << server.posts[1].toStdString();
  EXPECT_TRUE(server.posts[1].contains(QStringLiteral("离线新写。").toUtf8()));
  // One message gives the number of comments left over, rather than one message for each refusal.
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("2 条评语")))
      << prompts.messages[0].toStdString();
  EXPECT_EQ(CategoryNames(State().PyLibDoc), QStringList({"学习", "品德"}));
  QStringList texts;
  for (const LibraryComment& c : CommentsOf(State().PyLibDoc, 0)) texts << c.content;
  // The download has a single comment in this category, and the two refused ones are put after it.
  EXPECT_EQ(texts, QStringList({"上课认真。", "离线改过。", "离线新写。"}));
  EXPECT_EQ(SysText("usedtimes"), "12");

  // Taken: posted once more, then the download holds what the server has.
  server.requests.clear();
  server.posts.clear();
  prompts.messages.clear();
  // Both posts get the same id. That does no harm here, as the download then replaces the library
  // and brings the category down to its one comment.
  server.pages["editpy.asp"] = {"31"};
  (new Form5(w.get()))->Run();
  EXPECT_EQ(server.requests.mid(0, 3),
            QStringList({"POST editpy.asp", "POST editpy.asp", "GET xml.asp"}));
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
  EXPECT_EQ(CommentsOf(State().PyLibDoc, 0).size(), 1u);
  EXPECT_EQ(SysText("usedtimes"), "0");

  // Nothing left to post: the download alone.
  server.requests.clear();
  (new Form5(w.get()))->Run();
  // Comments the server has taken are no longer marked as unsent, so a second run does not post
  // them twice.
  EXPECT_EQ(server.requests.value(0), "GET xml.asp");
}

// The paragraphs of a written document: alignment, text, page break.
struct DocPara {
  std::string align, text;
  bool pageBreak;
  // Lets EXPECT_EQ compare whole lists of paragraphs at once.
  bool operator==(const DocPara&) const = default;
};
// GoogleTest finds this by its name and argument type and uses it to print a mismatch, for example
// as left|王红：|break.
void PrintTo(const DocPara& p, std::ostream* os) {
  *os << p.align << "|" << p.text << "|" << (p.pageBreak ? "break" : "");
}
// Reads the exported file as a zip package and takes its paragraphs from word/document.xml, even
// though the tests name the file .doc. If the archive or that entry cannot be opened the list is
// empty, so the comparison in the test fails.
std::vector<DocPara> ReadDocx(const QString& path) {
  std::vector<DocPara> out;
  int err = 0;
  zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
  if (!z) return out;
  zip_stat_t st;
  zip_file_t* f = zip_stat(z, "word/document.xml", 0, &st) == 0
                      ? zip_fopen(z, "word/document.xml", 0)
                      : nullptr;
  // st is filled only if zip_stat succeeded, and f is null otherwise, so the size is read only
  // when it is valid.
  std::string xml(f ? st.size : 0, '\0');
  if (f) {
    zip_fread(f, xml.data(), st.size);
    zip_fclose(f);
  }
  zip_close(z);
  pugi::xml_document doc;
  // By default pugixml drops text made only of white space. The comment line of a student without
  // a comment is four blanks and would read back as empty.
  doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
  // pugixml knows no namespaces, so the prefix w: is simply part of each name.
  for (pugi::xml_node p : doc.child("w:document").child("w:body").children("w:p")) {
    DocPara d{p.child("w:pPr").child("w:jc").attribute("w:val").value(), "", false};
    for (pugi::xml_node r : p.children("w:r")) {
      d.text += r.child_value("w:t");
      // A break in any run marks the whole paragraph; where in the paragraph it stands is not
      // recorded.
      if (std::string(r.child("w:br").attribute("w:type").value()) == "page") d.pageBreak = true;
    }
    out.push_back(d);
  }
  return out;
}

TEST_F(DialogsTest, ExportPathAndOptions) {
  QTest::mouseClick(w->Command2, Qt::LeftButton);
  Form3* f = Opened<Form3>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Text1->text(), PathOf("Velmo.xls"));
  EXPECT_TRUE(f->Option1[0]->isChecked());
  // Choosing a format by hand changes the ending of the path in the box.
  QTest::mouseClick(f->Option1[1], Qt::LeftButton);
  EXPECT_EQ(f->Text1->text(), PathOf("Velmo.doc"));
  QTest::mouseClick(f->Option1[0], Qt::LeftButton);
  EXPECT_EQ(f->Text1->text(), PathOf("Velmo.xls"));

  // One answer for each ChoosePath call; the null string stands for a cancelled dialog.
  prompts.files = {PathOf("a.XLS"), PathOf("b.txt"), QString()};
  f->ChoosePath();
  EXPECT_TRUE(f->Option1[0]->isChecked());
  EXPECT_EQ(f->Text1->text(), PathOf("a.XLS"));
  f->ChoosePath();
  // A chosen file sets the format from its ending, in either letter case, but its path stays as
  // chosen: b.txt selects the document format without becoming b.doc.
  EXPECT_TRUE(f->Option1[1]->isChecked());
  EXPECT_EQ(f->Text1->text(), PathOf("b.txt"));
  f->ChoosePath();  // cancelled
  EXPECT_EQ(f->Text1->text(), PathOf("b.txt"));
  EXPECT_TRUE(prompts.fileCalls[0].startsWith(
      QStringLiteral("Save|保存文件的路径及文件名...|%1|电子表格文件 (*.xls);;WORD文件 (*.doc);;"
                     "所有文件 (*.*)")
          .arg(PathOf("Velmo.xls"))));
  // The ending of the path decides what is written, not the selected option, which is the document
  // format at this point.
  f->Confirm();  // neither xls nor doc: nothing
  EXPECT_FALSE(QFile::exists(PathOf("b.txt")));
  EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(DialogsTest, ExportToWorkbookReadsBack) {
  auto* f = new Form3(w.get());
  f->Text1->setText(PathOf("out.xls"));
  f->Confirm();
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("导出完毕")}));
  QString error;
  auto book = platform::LoadWorkbook(PathOf("out.xls"), &error);
  ASSERT_TRUE(book) << error.toStdString();
  // The table is on the sheet named Velmo, one of four in the book.
  EXPECT_EQ(book->Count(), 4);
  platform::Worksheet* ws = book->Sheet(QStringLiteral("Velmo"));
  ASSERT_TRUE(ws);
  // Read row by row: the headings, then one row per student, with an empty cell for 王红.
  const QStringList expected = {"姓名", "评语", "李明", "上课认真。", "王红", ""};
  QStringList got;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) got << ws->Cells(r, c).Text();
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(ws->Cells(4, 1).Text().isEmpty());

  f = new Form3(w.get());
  f->Text1->setText(PathOf("no/such/folder/out.xls"));
  prompts.messages.clear();
  f->Confirm();
  ASSERT_EQ(prompts.messages.size(), 1);
  // Only the start is compared, since the reason for the failure follows it.
  EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("导出失败：")));
}

TEST_F(DialogsTest, ExportToDocumentReadsBack) {
  auto* f = new Form3(w.get());
  f->Text1->setText(PathOf("out.doc"));
  f->Confirm();
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("写入完成")}));
  // Five paragraphs per student: the name, the comment indented by four blanks, the two
  // teacherinfo lines on the right, and an empty one. With one more at the end that makes 11.
  const std::vector<DocPara> lines = {
      {"left", "李明：", false},    {"left", "    上课认真。", false},
      {"right", "教师姓名", false}, {"right", "2026/1/2", false},
      {"left", "", false},          {"left", "王红：", false},
      {"left", "    ", false},      {"right", "教师姓名", false},
      {"right", "2026/1/2", false}, {"left", "", false},
      {"left", "", false}};
  EXPECT_EQ(ReadDocx(PathOf("out.doc")), lines);

  f = new Form3(w.get());
  f->Check1->setChecked(true);
  f->Text1->setText(PathOf("paged.doc"));
  f->Confirm();
  const std::vector<DocPara> paged = ReadDocx(PathOf("paged.doc"));
  // With paging the empty paragraph between students goes and the next paragraph carries the break
  // instead: twice four, plus a last empty one, makes 9.
  ASSERT_EQ(paged.size(), 9u);
  EXPECT_EQ(paged[4], (DocPara{"left", "王红：", true}));  // break, then the next block
  EXPECT_EQ(paged[8], (DocPara{"left", "", true}));
}

TEST_F(DialogsTest, SettingsDialog) {
  QTest::mouseClick(w->Command3, Qt::LeftButton);
  Form4* f = Opened<Form4>();
  ASSERT_TRUE(f);
  // The stored [BR] is shown as a line break, and turned back when saved.
  EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("教师姓名\n2026/1/2"));
  EXPECT_TRUE(f->Check1->isChecked());
  EXPECT_FALSE(f->Check2->isChecked());
  f->Text1->setPlainText(QStringLiteral("甲\n乙\n"));
  f->Check1->setChecked(false);
  f->Check2->setChecked(true);
  f->close();  // the close box stores nothing
  EXPECT_EQ(SysText("systemset"), "10");
  EXPECT_EQ(SysText("teacherinfo"), QStringLiteral("教师姓名[BR]2026/1/2"));

  SetSysText("systemset", "1");
  f = new Form4(w.get());
  EXPECT_TRUE(f->Check1->isChecked());
  EXPECT_TRUE(f->Check2->isChecked());  // a missing character shows ticked
  f->Text1->setPlainText(QStringLiteral("甲\n乙\n"));
  f->Check1->setChecked(false);
  QTest::mouseClick(f->Command1, Qt::LeftButton);
  EXPECT_EQ(SysText("teacherinfo"), QStringLiteral("甲[BR]乙[BR]"));
  // Both characters are written, first Check1 and then Check2, even though only one was stored
  // before.
  EXPECT_EQ(SysText("systemset"), "01");
  // Confirming also changes the open main window at once: ClickSelect follows the first character
  // and AutoChange the second.
  EXPECT_FALSE(w->ClickSelect);
  EXPECT_TRUE(w->AutoChange);
}

TEST_F(DialogsTest, AddingTypedNames) {
  QTest::mouseClick(w->Command4, Qt::LeftButton);
  Form6* f = Opened<Form6>();
  ASSERT_TRUE(f);
  // Both commas, the bar and the line break separate names, and blanks around a name are dropped.
  // 王红 is already a student and 甲 comes twice, so four names are added to the two present.
  f->Text1->setPlainText(QStringLiteral("甲，乙,王红| 丁 \n戊,甲"));
  f->Confirm();
  QStringList names;
  for (int i = 0; i < w->List1->count(); ++i) names << w->List1->item(i)->text();
  EXPECT_EQ(names, QStringList({"李明", "王红", "甲", "乙", "丁", "戊"}));
  // The first name added is selected, not the last.
  EXPECT_EQ(w->List1->currentItem()->text(), QStringLiteral("甲"));
}

// Typed texts the student file cannot hold are refused, not cut.
TEST_F(DialogsTest, ControlCharactersAreRefusedWhereTyped) {
  auto* names = new Form6(w.get());
  // The length of 10 is given because the text holds a zero character, which would otherwise end
  // it after 王.
  names->Text1->setPlainText(QString::fromUtf16(u"王\0五，赵\x01六，钱七", 10));
  names->Confirm();
  EXPECT_EQ(w->List1->count(), 3);
  EXPECT_EQ(w->List1->item(2)->text(), QStringLiteral("钱七"));
  EXPECT_EQ(prompts.messages,
            QStringList({QStringLiteral("这些姓名中有不能保存的控制字符，没有加入：王五、赵六")}));
  // Thousands refused are told in a few names and the count.
  prompts.messages.clear();
  QString many;
  // All 3000 names are refused; the message lists the first five and then the total.
  for (int i = 0; i < 3000; ++i) many += QStringLiteral("学生%1\x01，").arg(i);
  auto* more = new Form6(w.get());
  more->Text1->setPlainText(many);
  more->Confirm();
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_EQ(prompts.messages[0],
            QStringLiteral("这些姓名中有不能保存的控制字符，没有加入：学生0、学生1、学生2、学生3、"
                           "学生4等3000个"));

  prompts.messages.clear();
  auto* editor = new Form2(w.get(), QStringLiteral("add"));
  editor->show();
  editor->Text1->setPlainText(QStringLiteral("好\x02"));
  editor->Submit();
  EXPECT_TRUE(server.requests.isEmpty());
  EXPECT_TRUE(editor->isVisible());
  editor->close();

  auto* settings = new Form4(w.get());
  settings->show();
  settings->Text1->setPlainText(QStringLiteral("王\x1B老师"));
  settings->Confirm();
  EXPECT_TRUE(settings->isVisible());
  EXPECT_EQ(SysText("teacherinfo"), QStringLiteral("教师姓名[BR]2026/1/2"));
  settings->close();

  // Pasted into the comment box: stored without them, and said so.
  prompts.messages.clear();
  // The main window's comment box stores on every change of text, with nothing to confirm. The
  // selected student is still 钱七, added above.
  w->Text1->setPlainText(QStringLiteral("好\x03学"));
  EXPECT_EQ(TextOf(StudentsNode().last_child().child("pingyu")), QStringLiteral("好学"));  // 钱七
  EXPECT_EQ(prompts.messages, QStringList({QString::fromUtf8(kBadCharsInComment)}));
}

TEST_F(DialogsTest, ImportingNamesFromAWorkbook) {
  platform::Workbook book(2);
  // Two near misses: a blank inside the heading, and a longer heading that contains it. Neither
  // counts, while the heading on the second sheet matches once its outer blanks are dropped.
  book.Sheet(1)->Cells(1, 1).SetValue(QStringLiteral("姓 名"));
  book.Sheet(1)->Cells(1, 2).SetValue(QStringLiteral("学生姓名"));
  platform::Worksheet* ws = book.Sheet(2);
  ws->Cells(1, 3).SetValue(QStringLiteral(" 姓名 "));
  ws->Cells(2, 3).SetValue(QStringLiteral(" 李四 "));
  ws->Cells(4, 3).SetValue(QStringLiteral("王五"));
  // Row 350 is the last one read. The empty row 3 is skipped rather than ending the list.
  ws->Cells(350, 3).SetValue(QStringLiteral("末行"));
  ws->Cells(351, 3).SetValue(QStringLiteral("不读"));
  ASSERT_TRUE(book.SaveAs(PathOf("names.xls")));
  platform::Workbook none(1);
  // The heading stands in row 2, and only row 1 is searched for it.
  none.Sheet(1)->Cells(2, 1).SetValue(QStringLiteral("姓名"));
  ASSERT_TRUE(none.SaveAs(PathOf("none.xls")));
  // Starts with the signature of a zip file, so it looks like a workbook until its contents are
  // read.
  WriteFile("broken.xls", "PK\x03\x04 broken");

  auto* f = new Form6(w.get());
  f->Text1->setPlainText(QStringLiteral("张三"));
  prompts.files = {PathOf("names.xls"), PathOf("none.xls"), PathOf("broken.xls"),
                   QStringLiteral(ZU_TEST_DATA "/workbook/too-many-cells.xlsx"),
                   PathOf("missing.xls")};
  f->ChooseWorkbook();
  // Imported names are appended straight after the text in the box. 张三 had no line break after it,
  // so it forms one name with 李四, and confirming adds three names, not four.
  EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("张三李四\n王五\n末行\n"));
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("导入完毕！")}));
  EXPECT_EQ(prompts.fileCalls[0].section(u'|', 1, 1), QStringLiteral("打开文件的路径及文件名..."));
  f->ChooseWorkbook();
  EXPECT_EQ(prompts.messages.value(1),
            QStringLiteral("没有找到“姓名”这一列，请保证你的电子表格文件中有一列是姓名！"));
  EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("张三李四\n王五\n末行\n"));
  f->ChooseWorkbook();
  EXPECT_TRUE(prompts.messages.value(2).startsWith(QStringLiteral("未知原因导致操作失败!")));
  f->ChooseWorkbook();  // too large to read: says so
  EXPECT_TRUE(prompts.messages.value(3).startsWith(QStringLiteral("未知原因导致操作失败!\n")));
  EXPECT_TRUE(prompts.messages.value(3).contains(QStringLiteral("文件过大")));
  EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("张三李四\n王五\n末行\n"));
  f->ChooseWorkbook();  // no such file: nothing
  EXPECT_EQ(prompts.messages.size(), 4);
  EXPECT_EQ(w->List1->count(), 2);  // nothing added before confirming
  f->Confirm();
  EXPECT_EQ(w->List1->count(), 5);
  EXPECT_EQ(w->List1->item(2)->text(), QStringLiteral("张三李四"));
}

// The sheets of a list are read one at a time, each let go before the
// next: the cells held at once are one sheet's, not the book's. A sheet
// past the one with the names is still read, so a file a load refuses is
// refused.
TEST_F(DialogsTest, NamesAreReadOneSheetAtATime) {
  platform::Workbook book(3);
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 5; ++c) book.Sheet(1)->Cells(r, c).SetValue(r * c);  // 200 cells
  book.Sheet(2)->Cells(1, 2).SetValue(QStringLiteral("姓名"));
  for (int r = 2; r <= 60; ++r) book.Sheet(2)->Cells(r, 2).SetValue(QStringLiteral("生%1").arg(r));
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 6; ++c) book.Sheet(3)->Cells(r, c).SetValue(QStringLiteral("x"));  // 300
  ASSERT_TRUE(book.SaveAs(PathOf("three.xlsx")));

  auto* f = new Form6(w.get());
  platform::ResetPeakReadCellsHeld();
  // Cells already held are taken off below, so that only those of the import count.
  const qint64 before = platform::ReadCellsHeld();
  f->ImportNamesFromExcel(PathOf("three.xlsx"));
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("导入完毕！")}));
  EXPECT_EQ(f->Text1->toPlainText().count(u'\n'), 59);
  // The sheets hold 200, 60 and 300 cells, so the largest one sets the limit.
  EXPECT_LE(platform::PeakReadCellsHeld() - before, 300);  // a whole load holds 560
  EXPECT_EQ(platform::ReadCellsHeld(), before);

  // The last sheet damaged: refused, as a load refuses it.
  int err = 0;
  zip_t* z = zip_open(PathOf("three.xlsx").toUtf8().constData(), 0, &err);
  ASSERT_TRUE(z);
  // Ends in the middle of a tag. It is static because libzip reads the buffer only at zip_close,
  // and sizeof minus 1 leaves out the closing zero.
  static const char kCut[] = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"";
  zip_source_t* cut = zip_source_buffer(z, kCut, sizeof kCut - 1, 0);
  // Checked before the cast below, which would turn a result of -1 into a huge index.
  ASSERT_GE(zip_name_locate(z, "xl/worksheets/sheet3.xml", 0), 0);
  ASSERT_EQ(
      zip_file_replace(z, zip_uint64_t(zip_name_locate(z, "xl/worksheets/sheet3.xml", 0)), cut, 0),
      0);
  ASSERT_EQ(zip_close(z), 0);
  QString why;
  // Gives the reason a full load reports, which the import has to repeat word for word.
  ASSERT_FALSE(platform::LoadWorkbook(PathOf("three.xlsx"), &why));
  f->Text1->setPlainText(QStringLiteral("甲"));
  f->ImportNamesFromExcel(PathOf("three.xlsx"));
  EXPECT_EQ(prompts.messages.value(1), QStringLiteral("未知原因导致操作失败!\n") + why);
  // The names on the second sheet are intact, yet none reach the box: the text changes only after
  // all sheets have been read.
  EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("甲"));
}

TEST_F(DialogsTest, AboutBox) {
  // Set before the box opens, which shows the link only for an address that is set.
  State().Settings.HomePageUrl = QStringLiteral("https://home.example/");
  QTest::mouseClick(w->Command7, Qt::LeftButton);
  frmAbout* f = Opened<frmAbout>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("关于 LumoVelmo管理系统"));
  EXPECT_EQ(f->lblVersion->text(), QStringLiteral("版本 1.0.0"));
  EXPECT_FALSE(f->cmdSysInfo->isVisible());
  EXPECT_TRUE(f->Label1->isVisible());
  EXPECT_FALSE(f->Label2->isVisible());  // no contact address set
  // The signal is sent directly, so the test need not know where the link is drawn. The address is
  // recorded in prompts.urls.
  emit f->Label1->linkActivated(QStringLiteral("https://home.example/"));
  EXPECT_EQ(prompts.urls, QStringList({"https://home.example/"}));
}

}  // namespace
}  // namespace velmo::test
