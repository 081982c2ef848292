/*
 * Lets tests of the comment program run without real dialogs or a remote server: file dialogs
 * answer from a queue, and a loopback HTTP server answers from a table of pages. The fixture
 * points the shared State() at a temporary folder and at this server, installs the scripted
 * prompts, and undoes both afterwards. Requests, POST bodies and prompt calls are recorded for
 * later comparison. The server works through Qt signals on the test's own thread, so it answers
 * only while that thread processes events.
 */
#include "VelmoTestSupport.h"

#include <QFile>
#include <QStringEncoder>
#include <QTcpSocket>

namespace velmo::test {

QString ScriptedPrompts::OpenFileName(const QString& caption, const QString& folder,
                                      const QString& filter) {
  fileCalls << QStringLiteral("Open|%1|%2|%3").arg(caption, folder, filter);
  // With no answer left the result is a null string, as QFileDialog gives for a cancelled dialog.
  // Open and save dialogs draw on the same queue, so answers must be queued in the order of the
  // calls across both.
  if (files.empty()) return {};
  const QString f = files.front();
  files.pop_front();
  return f;
}

QString ScriptedPrompts::SaveFileName(const QString& caption, const QString& folder,
                                      const QString& filter) {
  fileCalls << QStringLiteral("Save|%1|%2|%3").arg(caption, folder, filter);
  if (files.empty()) return {};
  const QString f = files.front();
  files.pop_front();
  return f;
}

TestServer::TestServer() {
  // Port 0 lets the system pick a free port, so Base() has to ask the server for the number.
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
      connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
  });
}

QString TestServer::Base() const {
  return QStringLiteral("http://127.0.0.1:%1/pingyu/system/").arg(server_.serverPort());
}

void TestServer::serve(QTcpSocket* s) {
  // A request may arrive in pieces. The bytes so far are kept on the socket, and each readyRead
  // parses the whole again from the start.
  QByteArray buf = s->property("buf").toByteArray() + s->readAll();
  s->setProperty("buf", buf);
  const qsizetype headEnd = buf.indexOf("\r\n\r\n");
  if (headEnd < 0) return;
  const QList<QByteArray> lines = buf.left(headEnd).split('\n');
  qsizetype length = 0;
  for (const QByteArray& l : lines)
    if (l.toLower().startsWith("content-length:")) length = l.mid(15).trimmed().toLongLong();
  // The 4 is the blank line after the headers: with headEnd 100 and a length of 20, nothing
  // happens before 124 bytes are there.
  if (buf.size() < headEnd + 4 + length) return;
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  const QByteArray method = first.value(0);
  QByteArray target = first.value(1);
  const QByteArray prefix = "/pingyu/system/";
  if (target.startsWith(prefix)) target = target.mid(prefix.size());
  // Recorded before the silent and hold checks, so a test also sees requests that get no answer.
  requests << QString::fromLatin1(method + ' ' + target);
  if (method == "POST") posts << buf.mid(headEnd + 4, length);
  const Answer a = pages.value(target, Answer{"not found", 404});
  // The connection stays open, which leaves the client to its own timeout.
  if (silent || a.hold) return;
  QByteArray head =
      "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nConnection: close\r\n" + a.headers;
  if (a.endless) {
    // No length: the body runs on while the client takes it.
    s->write(head + "\r\n" + a.body);
    // Each write that drains triggers the next one. The limit of 1 MiB unsent keeps a slow client
    // from filling memory, and the state check ends the chain when the client hangs up.
    connect(s, &QTcpSocket::bytesWritten, s, [s, a] {
      if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < (1 << 20))
        s->write(a.body);
    });
    return;
  }
  s->write(head + "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body);
  // Qt sends what is still buffered before it closes the connection.
  s->disconnectFromHost();
}

QByteArray Gb(const QString& text) {
  // GB18030 contains GB2312, so the result also suits a page declared as gb2312.
  QStringEncoder enc("GB18030");
  return enc(text);
}

QByteArray UserPage(const QString& name, const QString& id, const QString& banner,
                    const QString& message, const QString& ver) {
  // The values go in unescaped, so markup in an argument becomes part of the page.
  return QStringLiteral(
             "<user><username>%1</username><userid>%2</userid><bannerurl>%3</bannerurl>"
             "<message>%4</message><ver>%5</ver></user>")
      .arg(name, id, banner, message, ver)
      .toUtf8();
}

void AddLibraryPages(TestServer& server) {
  server.pages["xml.asp"] = {QStringLiteral("<alltypes><type><a>1</a><b>学习</b></type>"
                                            "<type><a>2</a><b>品德</b></type></alltypes>")
                                 .toUtf8()};
  server.pages["getpy.asp?id=1"] = {
      QStringLiteral("<pys><py><id>11</id><content>上课认真。</content><hh>好</hh><xx>普通</xx>"
                     "</py></pys>")
          .toUtf8()};
  // Declared and sent in GB2312.
  server.pages["getpy.asp?id=2"] = {
      Gb(QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><pys><py><id>21</id>"
                        "<content>尊敬师长。</content><hh>中</hh><xx>小学</xx></py></pys>"))};
}

// Ids 11 and 21 also occur in AddLibraryPages, but there 21 carries 小学 instead of 普通.
const char* const kLibraryXml =
    "<allpy><pyku>"
    "<pys>"
    "<py><id>11</id><content>上课认真。</content><hh>好</hh><xx>普通</xx></py>"
    "<py><id>12</id><content>作业马虎。</content><hh>差</hh><xx>普通</xx></py>"
    "<py><id>13</id><content>成绩中等。</content><hh>中</hh><xx>小学</xx></py>"
    "</pys>"
    "<pys><py><id>21</id><content>尊敬师长。</content><hh>中</hh><xx>普通</xx></py></pys>"
    "</pyku>"
    "<alltypes><type><a>1</a><b>学习</b></type><type><a>2</a><b>品德</b></type></alltypes>"
    "</allpy>";

void VelmoTest::SetUp() {
  // Comes first, since it would otherwise wipe the folder and server settings made below.
  ResetState();
  ASSERT_TRUE(dir.isValid());
  State().FileFolder = dir.path();
  State().Settings.ServerBaseUrl = server.Base();
  State().Settings.TimeoutMs = 60000;  // a margin: only the silent server waits it out
  previous = SetPrompts(&prompts);
}

void VelmoTest::TearDown() {
  // The program must stop pointing at the fixture's prompts before they are destroyed.
  SetPrompts(previous);
  ResetState();
}

void VelmoTest::WriteFile(const QString& name, const QByteArray& data) const {
  QFile f(PathOf(name));
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

QByteArray VelmoTest::ReadFile(const QString& name) const {
  QFile f(PathOf(name));
  // A file that cannot be opened reads as empty, so test for existence separately where that
  // matters.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void VelmoTest::LoadStudents(const char* xml) {
  State().StudentDoc.reset();
  ASSERT_TRUE(State().StudentDoc.load_string(xml));
}

void VelmoTest::LoadLibrary(const char* xml) {
  State().PyLibDoc.reset();
  ASSERT_TRUE(State().PyLibDoc.load_string(xml));
  // Reached only when the text parsed, because the assertion above returns first.
  State().LibraryWhole = true;
}

}  // namespace velmo::test
