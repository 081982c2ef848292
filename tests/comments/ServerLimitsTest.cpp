// What the client takes from the comment server: bounded replies, redirects
// only to the same place, time limits, refused texts, plain-text messages,
// and a student file that is on disk before any of that can go wrong.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "VelmoTestSupport.h"
#include "comments/CommentLibrary.h"
#include "comments/CommentServer.h"
#include "comments/Form1.h"
#include "comments/Form5.h"
#include "comments/StudentFile.h"
#include "comments/VelmoDialogs.h"

namespace velmo::test {
namespace {

const char* const kStudent =
    "<system><sysinfo><schoolxz>普通</schoolxz><userid/><username/><usedtimes>1</usedtimes>"
    "<teacherinfo/><systemset>00</systemset></sysinfo><students>"
    "<student><name>李明</name><pingyu>原来的评语。</pingyu></student></students></system>";

QByteArray Category(const QByteArray& comments) { return "<pys>" + comments + "</pys>"; }

class ServerLimitsTest : public VelmoTest {
 protected:
  void SetUp() override {
    VelmoTest::SetUp();
    LoadStudents(kStudent);
    LoadLibrary(kLibraryXml);
    server.pages["xml.asp"] = {"<alltypes><type><a>1</a><b>x</b></type></alltypes>"};
  }
  // A download through the 更新评语库 window of a main window.
  void Download() {
    State().UserName = QStringLiteral("张老师");
    Form1 w;
    w.Combo1->setEditText(QStringLiteral("普通"));
    w.FillCategories(CategoryNames(State().PyLibDoc));
    (new Form5(&w))->Run();
    w.Unload();
  }
  bool OneNetworkMessage(const QString& reason) const {
    return prompts.messages.size() == 1 &&
           prompts.messages[0].startsWith(QStringLiteral("您的网络连接可能有问题")) &&
           prompts.messages[0].contains(reason);
  }
};

// Replies the library download refuses: the old library stays whole.
TEST_F(ServerLimitsTest, UnsoundCategoryPagesAreRefused) {
  const struct {
    const char* what;
    TestServer::Answer page;
    const char* reason;
  } cases[] = {
      {"endless body", {"<pys>" + QByteArray(64 * 1024, 'x'), 200, {}, true}, "MB"},
      {"declared length beyond the limit",
       {"<pys/>", 200, "Content-Length: 999999999\r\n", false},
       "MB"},
      {"invalid UTF-8", {Category("<py><id>1</id><content>\xC3\x28</content></py>")}, "UTF-8"},
      {"raw control character",
       {Category("<py><id>1</id><content>a\x01</content></py>")},
       "控制字符"},
      {"control character reference",
       {Category("<py><id>1</id><content>a&#0;b</content></py>")},
       "控制字符"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompts.messages.clear();
    server.pages["getpy.asp?id=1"] = c.page;
    const QByteArray before = DocumentBytes(State().PyLibDoc);
    Download();
    EXPECT_TRUE(OneNetworkMessage(QString::fromUtf8(c.reason)))
        << prompts.messages.join('\n').toStdString();
    EXPECT_EQ(DocumentBytes(State().PyLibDoc), before);
    EXPECT_EQ(ReadFile(QStringLiteral("评语库.xml")), before);
  }
}

TEST_F(ServerLimitsTest, RedirectsOnlyToTheSameHostAndScheme) {
  TestServer other;
  other.pages["user.asp?act=addnew"] = {UserPage(QStringLiteral("别人"), "9")};
  server.pages["user.asp?act=addnew"] = {
      "", 302,
      "Location: http://localhost:" + QByteArray::number(other.Port()) +
          "/pingyu/system/user.asp?act=addnew\r\n"};
  StartUpNews news;
  NewServerUser(news);
  EXPECT_TRUE(other.requests.isEmpty());
  EXPECT_TRUE(OneNetworkMessage(QStringLiteral("别的地址")));
  EXPECT_TRUE(State().UserName.isEmpty());
  EXPECT_TRUE(SysText("username").isEmpty());

  // Within the same server a redirect is followed.
  prompts.messages.clear();
  server.pages["user.asp?act=addnew"] = {"", 302, "Location: /pingyu/system/new.asp\r\n"};
  server.pages["new.asp"] = {UserPage(QStringLiteral("张老师"), "5")};
  NewServerUser(news);
  EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
  EXPECT_EQ(SysText("userid"), "5");
}

TEST_F(ServerLimitsTest, OverlongUserFieldsAreNotTaken) {
  const QString longName(65, u'名');
  server.pages["user.asp?act=addnew"] = {UserPage(longName, "5")};
  StartUpNews news;
  NewServerUser(news);
  EXPECT_TRUE(OneNetworkMessage(QStringLiteral("username 太长")));
  EXPECT_TRUE(State().UserName.isEmpty());
  EXPECT_TRUE(SysText("username").isEmpty());

  prompts.messages.clear();
  server.pages["user.asp?act=addnew"] = {
      UserPage(QStringLiteral("张老师"), "5", {}, QString(5000, u'长'), QStringLiteral("Ver1.0"))};
  NewServerUser(news);
  EXPECT_TRUE(OneNetworkMessage(QStringLiteral("message 太长")));
  EXPECT_TRUE(news.ServerMessage.isEmpty());
  EXPECT_EQ(State().UserName, QStringLiteral("张老师"));
  // The version after it is still read: the program goes on.
  EXPECT_EQ(news.ServerVer, QStringLiteral("Ver1.0"));
}

TEST_F(ServerLimitsTest, RequestTimeLimit) {
  State().Settings.TimeoutMs = 300;
  server.pages["user.asp?act=addnew"] = {"", 200, {}, false, true};
  StartUpNews news;
  NewServerUser(news);
  EXPECT_TRUE(OneNetworkMessage(QStringLiteral("0.3 秒内没有回答")));
}

TEST_F(ServerLimitsTest, WholeDownloadTimeLimit) {
  // Each request could wait a minute; the download as a whole may not.
  State().Settings.TimeoutMs = 60000;
  State().Settings.DownloadTimeoutMs = 300;
  server.pages["getpy.asp?id=1"] = {"", 200, {}, false, true};
  const QByteArray before = DocumentBytes(State().PyLibDoc);
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(DownloadPyLibrary({}));
  EXPECT_LT(clock.elapsed(), 30000);
  EXPECT_TRUE(OneNetworkMessage(QStringLiteral("秒内没有")))
      << prompts.messages.join('\n').toStdString();
  EXPECT_EQ(DocumentBytes(State().PyLibDoc), before);
}

// A download that fails, however badly, finds the session's edits on disk.
TEST_F(ServerLimitsTest, EditsAreOnDiskBeforeADownload) {
  Form1 w;
  w.Combo1->setEditText(QStringLiteral("普通"));
  w.FillCategories(CategoryNames(State().PyLibDoc));
  w.show();
  w.SelectCategory(0);
  w.List2_Click();
  w.List3->setCurrentRow(0);
  w.SelectOnePy();
  EXPECT_TRUE(ReadFile("student.xml").contains(QStringLiteral("原来的评语。上课认真。").toUtf8()));
  w.Text1->moveCursor(QTextCursor::End);
  w.Text1->insertPlainText(QStringLiteral("好"));
  EXPECT_TRUE(StudentWritePending());
  server.pages["getpy.asp?id=1"] = {"<pys>" + QByteArray(64 * 1024, 'x'), 200, {}, true};
  (new Form5(&w))->Run();
  EXPECT_FALSE(StudentWritePending());
  EXPECT_TRUE(
      ReadFile("student.xml").contains(QStringLiteral("原来的评语。上课认真。好").toUtf8()));
  // Typing alone reaches the file after a short pause.
  w.Text1->insertPlainText(QStringLiteral("再"));
  ASSERT_TRUE(QTest::qWaitFor([] { return !StudentWritePending(); }, 30000));
  EXPECT_TRUE(
      ReadFile("student.xml").contains(QStringLiteral("原来的评语。上课认真。好再").toUtf8()));
}

// Server texts (the start-up message, network reasons) are shown as plain
// text: a link in them is no link.
TEST(VelmoMessages, ShownAsPlainText) {
  WidgetPrompts prompts;
  Qt::TextFormat format = Qt::RichText;
  bool richLabel = true;
  bool shown = false;
  // Looks until the box is up, so that a box shown late is still answered.
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll.stop();
    shown = true;
    format = box->textFormat();
    for (QLabel* l : box->findChildren<QLabel*>())
      if (l->text().contains(QStringLiteral("file:"))) richLabel = l->textFormat() != Qt::PlainText;
    box->accept();
  });
  poll.start();
  prompts.Message(QStringLiteral("<a href=\"file:///bin/sh\">点这里</a>"));
  poll.stop();
  EXPECT_TRUE(shown);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_FALSE(richLabel);
}

}  // namespace
}  // namespace velmo::test
