// Start-up against a comment server on 127.0.0.1: the requests of a first
// and a later start, and what a refusing or silent server leaves behind.
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "VelmoTestSupport.h"
#include "comments/CommentLibrary.h"
#include "comments/Form1.h"
#include "comments/Form2.h"
#include "comments/StudentFile.h"
#include "comments/WellCome.h"

namespace velmo::test {
namespace {

// A user of an earlier session: the id 5 makes the next start sign in instead of registering,
// usedtimes goes on from 10 to 11, and systemset 10 is read as ClickSelect on and AutoChange off.
const char* const kStoredStudents =
    "<system><sysinfo><schoolxz>普通</schoolxz><userid>5</userid><username>张老师</username>"
    "<usedtimes>10</usedtimes><teacherinfo>王老师</teacherinfo><systemset>10</systemset>"
    "</sysinfo><students><student><name>李明</name><pingyu>好。</pingyu></student></students>"
    "</system>";

// The tests look at what was asked of the server, what the user was told and what is on disk.
// Files, pages and settings have to be in place before Start(), because InitUserData does its
// requests and file reading before it returns.
class StartUpTest : public VelmoTest {
 protected:
  // Runs the start-up; the main window is closed (and so the files written)
  // by the test or at the end.
  Form1* Start() {
    start = std::make_unique<WellCome>(false);
    start->InitUserData();
    return start->MainWindow();
  }
  void TearDown() override {
    // The window is deleted ahead of the WellCome that handed it out. start itself is null if a
    // test ended before creating it.
    if (start && start->MainWindow()) delete start->MainWindow();
    start.reset();
    VelmoTest::TearDown();
  }
  std::unique_ptr<WellCome> start;
};

// With no student file the start registers: the user page comes first, then the category list,
// then one request for each category. The user in the reply goes into the student file.
TEST_F(StartUpTest, FirstStartRegistersDownloadsAndKeepsTheStudentFile) {
  // The address list is split at the bars. Of its six parts two are empty, one is ftp and one is
  // file; the http address and the https one, trimmed of its spaces, are left to be opened.
  server.pages["user.asp?act=addnew"] = {
      UserPage(QStringLiteral("张老师"), QStringLiteral("5"),
               QStringLiteral("http://a.example/x||ftp://b.example/|file:///etc/passwd| "
                              "https://c.example/ |"),
               QStringLiteral("欢迎使用"))};
  AddLibraryPages(server);

  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(server.requests, QStringList({"GET user.asp?act=addnew", "GET xml.asp",
                                          "GET getpy.asp?id=1", "GET getpy.asp?id=2"}));
  EXPECT_EQ(SysText("systemset"), "00");
  EXPECT_EQ(SysText("usedtimes"), "1");
  EXPECT_EQ(SysText("userid"), "5");
  EXPECT_EQ(SysText("username"), QStringLiteral("张老师"));
  EXPECT_TRUE(SysText("teacherinfo").startsWith(QStringLiteral("教师姓名[BR]")));
  // The prefix 教师姓名[BR] is 8 characters long, so a size above 8 means that more text follows it.
  EXPECT_GT(SysText("teacherinfo").size(), 8);
  EXPECT_EQ(SysText("schoolxz"), QStringLiteral("普通"));
  EXPECT_EQ(State().UserID, 5);
  EXPECT_EQ(State().UserName, QStringLiteral("张老师"));
  // Only web addresses are opened; the server's message follows.
  EXPECT_EQ(prompts.urls, QStringList({"http://a.example/x", "https://c.example/"}));
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("欢迎使用")}));
  EXPECT_TRUE(start->Reminder->text().isEmpty());

  ASSERT_EQ(main->List2->count(), 2);
  EXPECT_EQ(main->List2->currentRow(), 0);
  ASSERT_EQ(main->List3->count(), 1);
  EXPECT_EQ(main->List3->item(0)->text(), QStringLiteral("好 上课认真。"));
  // The GB2312 page arrived as text.
  ASSERT_EQ(CommentsOf(State().PyLibDoc, 1).size(), 1u);
  EXPECT_EQ(CommentsOf(State().PyLibDoc, 1)[0].content, QStringLiteral("尊敬师长。"));

  // The student file follows its changes at once; the library waits for the
  // close.
  EXPECT_TRUE(ReadFile("student.xml").contains("<userid>5</userid>"));
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("评语库.xml"))));
  main->close();
  const QByteArray students = ReadFile("student.xml");
  EXPECT_TRUE(students.startsWith("<system><sysinfo><schoolxz>"));
  EXPECT_TRUE(students.contains("<userid>5</userid>"));
  const QByteArray lib = ReadFile(QStringLiteral("评语库.xml"));
  EXPECT_TRUE(lib.startsWith("<allpy><pyku><pys><py><id>11</id>"));
  EXPECT_TRUE(lib.contains(QStringLiteral("</pyku><alltypes><type><a>1</a><b>学习</b>").toUtf8()));
}

// A stored id means a sign-in, and a local library means no download. The library pages are served
// all the same, so a needless download would show in the request list.
TEST_F(StartUpTest, LaterStartSignsInAndReadsTheLocalLibrary) {
  WriteFile("student.xml", kStoredStudents);
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  server.pages["user.asp?act=login&id=5"] = {UserPage(QStringLiteral("张老师"), "5")};
  AddLibraryPages(server);

  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(server.requests, QStringList({"GET user.asp?act=login&id=5"}));
  EXPECT_EQ(State().UserName, QStringLiteral("张老师"));
  EXPECT_EQ(SysText("usedtimes"), "11");
  EXPECT_FALSE(start->Reminder->text().isEmpty());
  EXPECT_TRUE(main->ClickSelect);
  EXPECT_FALSE(main->AutoChange);
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
  EXPECT_EQ(main->List1->count(), 1);
  EXPECT_EQ(main->List2->count(), 2);
}

// An id of 0 in the reply is a refusal. The name sent with it reaches neither the state nor the
// file, which keeps the user it had.
TEST_F(StartUpTest, RefusedSignInIsNotSignedIn) {
  WriteFile("student.xml", kStoredStudents);
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  server.pages["user.asp?act=login&id=5"] = {UserPage(QStringLiteral("别人"), "0")};

  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(prompts.messages,
            QStringList({QStringLiteral("登录失败，用户不存在或者已经被锁定！")}));
  EXPECT_TRUE(State().UserName.isEmpty());
  EXPECT_EQ(SysText("userid"), "5");
  EXPECT_EQ(SysText("username"), QStringLiteral("张老师"));
  prompts.messages.clear();
  QTest::mouseClick(main->Command5, Qt::LeftButton);
  EXPECT_EQ(prompts.messages,
            QStringList({QStringLiteral("你的网络有问题或者你无权更新评语库！")}));
}

// An empty id is not treated like the 0 of a refusal: it gives no message, but the user name stays
// empty as well.
TEST_F(StartUpTest, SignInReplyWithoutIdEndsSilently) {
  WriteFile("student.xml", kStoredStudents);
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  server.pages["user.asp?act=login&id=5"] = {UserPage(QStringLiteral("张老师"), "")};
  Start();
  EXPECT_TRUE(prompts.messages.isEmpty());
  EXPECT_TRUE(State().UserName.isEmpty());
}

// An id that is not a number gives nothing to sign in with, and the start does not register a new
// user in its place: no request goes out.
TEST_F(StartUpTest, StoredIdOfNoNumberSkipsTheSignIn) {
  QByteArray s(kStoredStudents);
  s.replace("<userid>5</userid>", "<userid>abc</userid>");
  WriteFile("student.xml", s);
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  Start();
  EXPECT_TRUE(server.requests.isEmpty());
  EXPECT_TRUE(State().UserName.isEmpty());
}

// The version in the reply turns this start away after the registration has been stored: id 7 is
// in the student file, no library request follows, and the local library stays.
TEST_F(StartUpTest, RefusedVersionStopsButDeletesNothing) {
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  State().Settings.HomePageUrl = QStringLiteral("http://home.example/");
  server.pages["user.asp?act=addnew"] = {
      UserPage(QStringLiteral("张老师"), "7", {}, {}, QStringLiteral("ver1.0"))};
  start = std::make_unique<WellCome>(false);
  // Start() is not used here because the spy has to be connected between the construction and
  // InitUserData, during which stopped is emitted.
  QSignalSpy stopped(start.get(), &WellCome::stopped);
  start->InitUserData();
  EXPECT_EQ(stopped.count(), 1);
  EXPECT_EQ(
      prompts.messages,
      QStringList({QStringLiteral("您目前的版本太低，请到http://home.example/上下载最新版本。")}));
  EXPECT_EQ(server.requests, QStringList({"GET user.asp?act=addnew"}));
  EXPECT_TRUE(ReadFile("student.xml").contains("<userid>7</userid>"));
  EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("评语库.xml"))));

  // Without a home page the message names no address.
  State().Settings.HomePageUrl.clear();
  // With the file gone the second start registers again and gets the same reply. With id 7 stored
  // it would ask for a login page that the server has not been given.
  QFile::remove(PathOf("student.xml"));
  prompts.messages.clear();
  start = std::make_unique<WellCome>(false);
  start->InitUserData();
  EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("您目前的版本太低，请下载最新版本。")}));
}

// With the server stopped the sign-in fails, and the start goes on with the files on disk after a
// single message.
TEST_F(StartUpTest, WithoutNetworkOneMessageAndTheLocalFiles) {
  WriteFile("student.xml", kStoredStudents);
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  server.Stop();
  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].startsWith(
      QStringLiteral("您的网络连接可能有问题，具体错误原因是：\r\n")));
  EXPECT_TRUE(State().UserName.isEmpty());
  EXPECT_EQ(main->List2->count(), 2);
  EXPECT_TRUE(prompts.urls.isEmpty());
}

// Here the time limit ends the request, set to 300 ms to keep the test short. The user sees the
// same message as for other network faults.
TEST_F(StartUpTest, SilentServerTimesOut) {
  WriteFile("student.xml", kStoredStudents);
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  server.silent = true;
  State().Settings.TimeoutMs = 300;
  ASSERT_NE(Start(), nullptr);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("您的网络连接可能有问题")));
}

// An empty address is a setting, not a network fault, so it has its own message and no request is
// tried. The main window still opens with the two local categories.
TEST_F(StartUpTest, WithoutServerAddressWorksOnLocalFiles) {
  State().Settings.ServerBaseUrl.clear();
  WriteFile("student.xml", kStoredStudents);
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(server.requests.isEmpty());
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("没有设置评语服务器")));
  EXPECT_EQ(main->List2->count(), 2);
}

// Without a server address every message that would blame the network says
// that no server is set and where to set it.
TEST_F(StartUpTest, WithoutServerAddressTheMessagesSayWhereToSetIt) {
  State().Settings.ServerBaseUrl.clear();
  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  QTest::mouseClick(main->Command1, Qt::LeftButton);
  QTest::mouseClick(main->Command5, Qt::LeftButton);
  ASSERT_EQ(prompts.messages.size(), 3);
  // In the order of the actions above: the start-up, the button for a new comment, the button for
  // the download. The messages share their beginning and differ in what the missing server means
  // for that action.
  const QString tails[] = {QStringLiteral("程序只使用本机的文件。"),
                           QStringLiteral("这里写的评语只保存在本机的评语库中。"),
                           QStringLiteral("不能下载评语库。")};
  for (int i = 0; i < 3; ++i) {
    const QString& m = prompts.messages[i];
    EXPECT_TRUE(m.startsWith(QStringLiteral("没有设置评语服务器的地址"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Lumo/Velmo.ini 的 server/baseUrl"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(tails[i])) << m.toStdString();
  }
  EXPECT_TRUE(server.requests.isEmpty());
}

// The first category arrives and the second answers 500. The download counts as a whole, so
// nothing of it is written, while the student file is.
TEST_F(StartUpTest, FailedFirstDownloadLeavesNoLibraryFile) {
  server.pages["user.asp?act=addnew"] = {UserPage(QStringLiteral("张老师"), "5")};
  AddLibraryPages(server);
  server.pages["getpy.asp?id=2"] = {"oops", 500};
  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].contains("500"));
  main->close();
  EXPECT_TRUE(QFile::exists(PathOf("student.xml")));
  // An incomplete library would stop every later start from downloading.
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("评语库.xml"))));
}

// The truncated file cannot be parsed, so it is kept under another name and the start goes on with
// a new one. The bytes kept have to be the old ones unchanged.
TEST_F(StartUpTest, UnreadableStudentFileIsKeptAside) {
  WriteFile("student.xml", "<system><sysinfo>");
  WriteFile(QStringLiteral("评语库.xml"), kLibraryXml);
  State().Settings.ServerBaseUrl.clear();
  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_GE(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("学生评语文件无法读取")));
  main->close();
  const QStringList aside = QDir(dir.path()).entryList({"student.xml.*.bad"});
  ASSERT_EQ(aside.size(), 1);
  QFile kept(dir.filePath(aside[0]));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("<system><sysinfo>"));
  EXPECT_TRUE(ReadFile("student.xml").startsWith("<system>"));
}

// Without a server a comment written in the editor stays on this computer:
// in its category, in the library file, over a restart.
TEST_F(StartUpTest, CommentWrittenOfflineIsKeptInItsCategory) {
  State().Settings.ServerBaseUrl.clear();
  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  main->Addnewstudent(QStringLiteral("李明"));
  EXPECT_EQ(main->List2->count(), 0);
  prompts.messages.clear();
  QTest::mouseClick(main->Command1, Qt::LeftButton);
  // Command1 opens the editor as a direct child of the main window. The QPointer turns null if the
  // dialog is deleted after the submit; the check further down accepts it gone or merely hidden.
  QPointer<Form2> f = main->findChild<Form2*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(f);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].endsWith(QStringLiteral("这里写的评语只保存在本机的评语库中。")));
  prompts.messages.clear();
  // The library is still empty, so this category has to be created along with the comment.
  f->Combo2->setEditText(QStringLiteral("学习"));
  f->Combo3->setEditText(QStringLiteral("好"));
  f->Text1->setPlainText(QStringLiteral("上课专心听讲，作业认真。"));
  QTest::mouseClick(f->Command1, Qt::LeftButton);
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
  EXPECT_TRUE(!f || !f->isVisible());
  ASSERT_EQ(main->List2->count(), 1);
  EXPECT_EQ(main->List2->item(0)->text(), QStringLiteral("学习"));
  ASSERT_EQ(main->List3->count(), 1);
  EXPECT_EQ(main->List3->item(0)->text(), QStringLiteral("好 上课专心听讲，作业认真。"));
  EXPECT_TRUE(server.requests.isEmpty());
  main->close();
  EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("评语库.xml"))));

  // The next start reads it back from the file.
  delete main;
  // Clearing the state leaves the files as the source for the second start. The folder has to be
  // set again so that the start finds them.
  ResetState();
  State().FileFolder = dir.path();
  prompts.messages.clear();
  main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->List2->count(), 1);
  EXPECT_EQ(main->List2->item(0)->text(), QStringLiteral("学习"));
  ASSERT_EQ(main->List3->count(), 1);
  EXPECT_EQ(main->List3->item(0)->text(), QStringLiteral("好 上课专心听讲，作业认真。"));
  const auto comments = CommentsOf(State().PyLibDoc, 0);
  ASSERT_EQ(comments.size(), 1u);
  // The negative id keeps a local comment apart from those of the server, whose ids here are
  // positive, such as 11.
  EXPECT_LT(comments[0].id, 0);  // not on a server yet
}

// A library file that could not be read is not replaced by one comment:
// the editor says so and keeps the text in the dialog.
TEST_F(StartUpTest, CommentWrittenOverAnUnreadableLibraryIsRefused) {
  State().Settings.ServerBaseUrl.clear();
  WriteFile(QStringLiteral("评语库.xml"), "<allpy><pyku>");
  Form1* main = Start();
  ASSERT_NE(main, nullptr);
  auto* f = new Form2(main, QStringLiteral("add"));
  f->show();
  prompts.messages.clear();
  f->Combo2->setEditText(QStringLiteral("学习"));
  f->Text1->setPlainText(QStringLiteral("上课专心听讲。"));
  f->Submit();
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("不能保存")))
      << prompts.messages[0].toStdString();
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("上课专心听讲。"));
  // The close must not write an empty library over the broken file. Its bytes stay in place,
  // whereas an unreadable student file is set aside and replaced.
  main->close();
  EXPECT_EQ(ReadFile(QStringLiteral("评语库.xml")), QByteArray("<allpy><pyku>"));
}

}  // namespace
}  // namespace velmo::test
