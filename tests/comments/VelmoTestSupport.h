#pragma once
// Test helpers of the comment program: scripted prompts, a small comment
// server on 127.0.0.1 and a fixture with its own file folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <deque>

#include "comments/VelmoState.h"

namespace velmo::test {

class ScriptedPrompts : public Prompts {
 public:
  QStringList messages;
  std::deque<QString> files;  // answers of the file dialogs, in order
  QStringList fileCalls;      // "Open|caption|folder|filter"
  QStringList urls;

  void Message(const QString& text) override { messages << text; }
  QString OpenFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  void OpenUrl(const QString& url) override { urls << url; }
};

// Speaks just enough HTTP/1.1 for the client: one request per connection.
class TestServer : public QObject {
 public:
  struct Answer {
    QByteArray body;
    int status = 200;
    QByteArray headers = {};  // further header lines, each ending in CR LF
    bool endless = false;     // the body repeats without end, as fast as it is taken
    bool hold = false;        // never answered
  };
  TestServer();
  // Page and query below the base path, e.g. "user.asp?act=addnew".
  QMap<QByteArray, Answer> pages;
  QStringList requests;     // "GET user.asp?act=addnew"
  QList<QByteArray> posts;  // bodies of POST requests
  bool silent = false;      // accept connections and never answer
  QString Base() const;     // http://127.0.0.1:port/pingyu/system/
  quint16 Port() const { return server_.serverPort(); }
  void Stop() { server_.close(); }

 private:
  void serve(class QTcpSocket* socket);
  QTcpServer server_;
};

// Library pages of a server with the two categories 学习 (id 1) and 品德 (id 2).
void AddLibraryPages(TestServer& server);
QByteArray UserPage(const QString& name, const QString& id, const QString& banner = {},
                    const QString& message = {}, const QString& ver = QStringLiteral("Ver1.0"));
// Text in the GB code page.
QByteArray Gb(const QString& text);

class VelmoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString PathOf(const QString& name) const { return dir.filePath(name); }
  void WriteFile(const QString& name, const QByteArray& data) const;
  QByteArray ReadFile(const QString& name) const;
  // StudentDoc from the text.
  void LoadStudents(const char* xml);
  void LoadLibrary(const char* xml);

  QTemporaryDir dir;
  ScriptedPrompts prompts;
  TestServer server;
  Prompts* previous = nullptr;
};

// A small library: 学习 with three comments, 品德 with one.
extern const char* const kLibraryXml;

}  // namespace velmo::test
