#pragma once
// The comment server client: one synchronous request at a time (with a
// timeout), the account steps of start-up, the library download and the
// post of a library comment.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <pugixml.hpp>

namespace velmo {

struct HttpResult {
  bool ok = false;  // an answer came (any status)
  int httpStatus = 0;
  QByteArray body;
  int code = 0;  // why not, when !ok
  QString reason;
};

// One request within the time; a body beyond `maxBytes` and a redirect to
// another scheme, host or port end it as a failure.
HttpResult HttpGet(const QUrl& url, int timeoutMs, qint64 maxBytes);
HttpResult HttpPost(const QUrl& url, const QByteArray& body, int timeoutMs, qint64 maxBytes);
// "您的网络连接可能有问题…" with the code and the reason.
void NetworkMessage(int code, const QString& reason);

// The base address is set and is an http or https address.
bool ServerConfigured();
// "No server is set, and where to set it", then what follows from it.
QString ServerNotSetText(const QString& consequence);
// A page under the base address with one query value (percent-encoded);
// invalid when the server is not set.
QUrl ServerPage(const QString& page, const QString& key = {}, const QString& value = {},
                const QString& fixedQuery = {});

// Fetches and parses one page; shows the network message and gives false
// when that fails. An invalid address gives false without a message. A
// positive `timeoutMs` shortens the request's time limit.
bool LoadServerXml(const QUrl& url, pugi::xml_document& doc, int timeoutMs = 0);

// What the user page tells the start-up window.
struct StartUpNews {
  QString ServerVer = QStringLiteral("Ver1.0");
  QString BannerUrl;
  QString ServerMessage;
};
void NewServerUser(StartUpNews& news);
void LoginServerUser(StartUpNews& news);

// Downloads the whole library. PyLibDoc is replaced only when every page
// came, and its unsent comments are kept in the new one; false otherwise
// (the old library stays). `progress` gets the category names as they load.
bool DownloadPyLibrary(const std::function<void(const QString&)>& progress);

struct NewPy {
  qint16 userid = 0;
  QString pyxz, pylr, pyhh, pycontent;
  qint16 pyid = 0;
};
QByteArray NewPyDocument(const NewPy& py);
// Posts the document to editpy.asp; false when no answer came (the body
// decoded as text otherwise).
bool PostNewPy(const NewPy& py, QString* answer);
// Posts every unsent comment of PyLibDoc; one the server takes is sent (a
// new one takes the id it gave). Stops at a post that gets no answer. Gives
// how many stay unsent.
int PostUnsentComments(const std::function<void(const QString&)>& progress);

}  // namespace velmo
