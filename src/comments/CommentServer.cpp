/*
 * Talks to the comment server one request at a time and turns its answers into account data and
 * library changes. ServerPage builds an address, HttpGet or HttpPost sends the request, and
 * `finish` runs a local event loop until the reply ends, so callers simply get an HttpResult back.
 * LoadServerXml adds the parsing and shows failures to the user, while PostNewPy reports them only
 * by its return value. The account steps fill UserID and UserName in the shared state, and since
 * posts carry UserID, they belong before any post.
 */
#include "comments/CommentServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "comments/CommentLibrary.h"
#include "comments/ServerReply.h"
#include "comments/StudentFile.h"
#include "comments/VelmoState.h"
#include "platform/TextConv.h"

namespace velmo {

QString ServerNotSetText(const QString& consequence) {
  return QStringLiteral(
             "没有设置评语服务器的地址（在 %1 的 server/baseUrl 中设置，http 或 https "
             "地址）。")
             .arg(SettingsFilePath()) +
         consequence;
}

namespace {

// An address without a port gets the default of its scheme, so https with no port and https with
// port 443 count as one origin in sameOrigin.
int defaultPort(const QUrl& u) { return u.port(u.scheme() == u"https" ? 443 : 80); }

bool sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         defaultPort(a) == defaultPort(b);
}

QNetworkRequest request(const QUrl& url) {
  QNetworkRequest req(url);
  // Each redirect is checked: only to the same scheme, host and port.
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::UserVerifiedRedirectPolicy);
  // Ends a chain of redirects that stays within one origin but does not come to an end.
  req.setMaximumRedirectsAllowed(5);
  return req;
}

// Waits for the reply within the time, taking at most `maxBytes` of body.
HttpResult finish(QNetworkReply* reply, int timeoutMs, qint64 maxBytes) {
  constexpr qint64 kChunk = 64 * 1024;
  // With a bounded buffer Qt holds back further data until some is read, so an oversized body is
  // not collected in memory before its size is checked.
  reply->setReadBufferSize(kChunk);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QByteArray body;
  QString refusal;
  int refusalCode = int(QNetworkReply::OperationCanceledError);
  // Ends the request with a reason of our own. Only the first reason is kept, because abort() can
  // raise further signals, and it takes precedence below over the reply's own error, which would
  // merely say that the operation was cancelled.
  auto refuse = [&](const QString& why,
                    QNetworkReply::NetworkError code = QNetworkReply::OperationCanceledError) {
    if (refusal.isEmpty()) {
      refusal = why;
      refusalCode = int(code);
    }
    // abort() makes the reply emit finished, and that is what leaves the event loop.
    reply->abort();
  };
  const QString tooBig =
      QStringLiteral("服务器的回答超过 %1 MB").arg(double(maxBytes) / (1 << 20), 0, 'g', 3);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    refuse(QStringLiteral("服务器在 %1 秒内没有回答").arg(timeoutMs / 1000.0),
           QNetworkReply::TimeoutError);
  });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
    // The announced length allows a refusal before the body is read. It may be absent, so the size
    // is also checked as data arrives.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maxBytes) refuse(tooBig);
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    // The refusal is tested on each round because refuse() aborts the reply from inside this loop.
    while (refusal.isEmpty() && reply->bytesAvailable() > 0) {
      body += reply->read(kChunk);
      if (body.size() > maxBytes) refuse(tooBig);
    }
  });
  QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& to) {
    // A relative target has no scheme or host to compare until it is resolved against the current
    // address. Qt follows the redirect only after redirectAllowed is emitted.
    if (sameOrigin(reply->request().url(), reply->url().resolved(to)))
      emit reply->redirectAllowed();
    else
      refuse(QStringLiteral("服务器转向了别的地址：%1").arg(to.toString()));
  });
  timer.start(timeoutMs);
  // A reply that is already finished would not emit finished again, and the loop would wait for
  // nothing but the timer. User input is held back so that a click cannot start another request
  // while this one is waiting.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  timer.stop();
  if (refusal.isEmpty() && reply->bytesAvailable() > 0) {
    // Takes at most one byte more than allowed, which is enough to notice an excess: with a limit
    // of 100 and 90 bytes in hand, up to 11 are read.
    body += reply->read(maxBytes + 1 - body.size());
    if (body.size() > maxBytes) refusal = tooBig;
  }

  HttpResult r;
  r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (!refusal.isEmpty()) {
    r.code = refusalCode;
    r.reason = refusal;
  } else if (reply->error() != QNetworkReply::NoError && r.httpStatus == 0) {
    r.code = int(reply->error());
    r.reason = reply->errorString();
  } else {
    // A status such as 404 also sets an error on the reply, yet the server did answer. With a
    // status present the result counts as ok, and judging the status is left to the caller.
    r.ok = true;
    r.body = body;
  }
  reply->deleteLater();
  return r;
}

}  // namespace

HttpResult HttpGet(const QUrl& url, int timeoutMs, qint64 maxBytes) {
  FlushStudentFile();  // edits are on disk before anything can go wrong
  QNetworkAccessManager nam;
  return finish(nam.get(request(url)), timeoutMs, maxBytes);
}

HttpResult HttpPost(const QUrl& url, const QByteArray& body, int timeoutMs, qint64 maxBytes) {
  FlushStudentFile();
  QNetworkAccessManager nam;
  QNetworkRequest req = request(url);
  req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
  return finish(nam.post(req, body), timeoutMs, maxBytes);
}

void NetworkMessage(int code, const QString& reason) {
  Message(
      QStringLiteral("您的网络连接可能有问题，具体错误原因是：\r\n%1-%2").arg(code).arg(reason));
}

bool ServerConfigured() {
  const QUrl base(State().Settings.ServerBaseUrl, QUrl::StrictMode);
  return base.isValid() && !base.host().isEmpty() &&
         (base.scheme() == u"http" || base.scheme() == u"https");
}

// The fixed part comes first in the query: page user.asp with key id, value 7 and fixed part
// act=login ends in user.asp?act=login&id=7. The slash after the base address is added only when
// it is lacking.
QUrl ServerPage(const QString& page, const QString& key, const QString& value,
                const QString& fixedQuery) {
  if (!ServerConfigured()) return {};
  QByteArray s = QUrl(State().Settings.ServerBaseUrl).toEncoded();
  if (!s.endsWith('/')) s += '/';
  s += page.toUtf8();
  QByteArray query = fixedQuery.toUtf8();
  if (!key.isEmpty()) {
    if (!query.isEmpty()) query += '&';
    // Only the value is percent-encoded, so a & inside it becomes %26 and cannot start another
    // query item.
    query += key.toUtf8() + '=' + QUrl::toPercentEncoding(value);
  }
  if (!query.isEmpty()) s += '?' + query;
  return QUrl::fromEncoded(s, QUrl::StrictMode);
}

bool LoadServerXml(const QUrl& url, pugi::xml_document& doc, int timeoutMs) {
  // Cleared first, so that a request that fails leaves no earlier page in `doc`.
  doc.reset();
  if (!url.isValid() || url.isEmpty()) return false;
  const VelmoSettings& settings = State().Settings;
  const HttpResult r =
      HttpGet(url, timeoutMs > 0 ? std::min(timeoutMs, settings.TimeoutMs) : settings.TimeoutMs,
              settings.MaxReplyBytes);
  int code = r.code;
  QString reason = r.reason;
  // The body of an error answer is not parsed; its status becomes the code shown. A body that does
  // not parse is reported with code -1.
  if (r.ok && r.httpStatus >= 400) {
    code = r.httpStatus;
    reason = QStringLiteral("HTTP %1").arg(r.httpStatus);
  } else if (r.ok) {
    QString parseError;
    if (ParseServerXml(r.body, doc, &parseError)) return true;
    code = -1;
    reason = parseError;
  }
  NetworkMessage(code, reason);
  return false;
}

// The reply's fields are applied in the order username, userid, bannerurl, message, ver. The first
// one that is absent, or a userid that is no 16-bit number, ends the step, and the fields of
// `news` not yet reached keep their values.
void NewServerUser(StartUpNews& news) {
  VelmoState& s = State();
  pugi::xml_document doc;
  if (!LoadServerXml(ServerPage(QStringLiteral("user.asp"), {}, {}, QStringLiteral("act=addnew")),
                     doc))
    return;
  const UserReply r = ReadUserReply(doc);
  if (!r.problem.isEmpty()) NetworkMessage(-1, r.problem);
  if (!r.username) return;
  SetSysText("username", *r.username);
  s.UserName = *r.username;
  if (!r.userid) return;
  SetSysText("userid", *r.userid);
  const auto id = conv::ToInt16(*r.userid);
  if (!id) return;
  s.UserID = *id;
  if (!r.bannerurl) return;
  news.BannerUrl = *r.bannerurl;
  if (!r.message) return;
  news.ServerMessage = *r.message;
  if (!r.ver) return;
  news.ServerVer = *r.ver;
}

void LoginServerUser(StartUpNews& news) {
  VelmoState& s = State();
  // An empty UserName means not signed in, so every early return from here on leaves the user
  // signed out.
  s.UserName.clear();
  const auto stored = conv::ToInt16(conv::Val(SysText("userid")));
  if (!stored) return;
  s.UserID = *stored;
  if (s.UserID <= 0) return;
  pugi::xml_document doc;
  if (!LoadServerXml(ServerPage(QStringLiteral("user.asp"), QStringLiteral("id"),
                                QString::number(s.UserID), QStringLiteral("act=login")),
                     doc))
    return;
  const UserReply r = ReadUserReply(doc);
  if (!r.problem.isEmpty()) NetworkMessage(-1, r.problem);
  if (!r.username) return;
  // Kept for `refuse`, since the stored username is overwritten before the id in the reply has
  // been checked.
  const QString oldName = SysText("username");
  s.UserName = *r.username;
  SetSysText("username", *r.username);
  // Signed in only when the server gives a valid account back.
  auto refuse = [&] {
    s.UserName.clear();
    SetSysText("username", oldName);
  };
  if (!r.userid) return refuse();
  const auto id = conv::ToInt16(*r.userid);
  if (!id) return refuse();
  s.UserID = *id;
  bool complete = false;
  if (r.bannerurl) {
    news.BannerUrl = *r.bannerurl;
    if (r.message) {
      news.ServerMessage = *r.message;
      if (r.ver) {
        news.ServerVer = *r.ver;
        complete = true;
      }
    }
  }
  // When bannerurl, message or ver is lacking, a positive id still keeps the sign-in, but userid
  // is not stored again and no failure message appears.
  if (!complete) {
    if (*id <= 0) refuse();
    return;
  }
  if (*id > 0) {
    SetSysText("userid", *r.userid);
  } else {
    refuse();
    Message(QStringLiteral("登录失败，用户不存在或者已经被锁定！"));
  }
}

bool DownloadPyLibrary(const std::function<void(const QString&)>& progress) {
  pugi::xml_document lib;
  pugi::xml_node allpy = lib.append_child("allpy");
  pugi::xml_node pyku = allpy.append_child("pyku");
  // One time limit for the whole download, besides the one per request.
  const QDeadlineTimer deadline(State().Settings.DownloadTimeoutMs);
  // Shows the time-out message itself when nothing is left, so the loop over the categories can
  // simply return.
  auto timeLeft = [&deadline]() -> int {
    const qint64 left = deadline.remainingTime();
    if (left > 0) return int(left);
    NetworkMessage(int(QNetworkReply::TimeoutError),
                   QStringLiteral("评语库在 %1 秒内没有下载完")
                       .arg(State().Settings.DownloadTimeoutMs / 1000.0));
    return 0;
  };
  pugi::xml_document types;
  if (!LoadServerXml(ServerPage(QStringLiteral("xml.asp")), types, timeLeft())) return false;
  if (!types.child("alltypes")) {
    Message(QStringLiteral("评语库下载失败：服务器没有给出评语分类。"));
    return false;
  }
  // Must be in `lib` before the loop, because CategoryNames and CategoryId read the categories
  // from there.
  allpy.append_copy(types.child("alltypes"));
  const QStringList names = CategoryNames(lib);
  for (int i = 0; i < names.size(); ++i) {
    if (progress) progress(QStringLiteral("正在加载数据 ") + names[i] + QStringLiteral("..."));
    const int left = timeLeft();
    if (left <= 0) return false;
    pugi::xml_document page;
    if (!LoadServerXml(
            ServerPage(QStringLiteral("getpy.asp"), QStringLiteral("id"), CategoryId(lib, i)), page,
            left))
      return false;
    // A category without its pys ends the download; leaving it out would shift the later
    // categories onto the wrong comments.
    if (!page.child("pys")) {
      Message(QStringLiteral("评语库下载失败：“%1”的评语没有收到。").arg(names[i]));
      return false;
    }
    pyku.append_copy(page.child("pys"));
  }
  // Has to run before PyLibDoc is replaced, since the unsent comments come from the old library.
  // KeepUnsent looks categories up by name, so a changed order on the server does no harm.
  for (const UnsentComment& u : UnsentComments(State().PyLibDoc))
    KeepUnsent(lib, u.category, u.comment);
  State().PyLibDoc.reset(lib);
  State().LibraryWhole = true;
  return true;
}

QByteArray NewPyDocument(const NewPy& py) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("newpy");
  SetText(root.append_child("userid"), QString::number(py.userid));
  SetText(root.append_child("pyxz"), py.pyxz);
  SetText(root.append_child("pylr"), py.pylr);
  SetText(root.append_child("pyhh"), py.pyhh);
  SetText(root.append_child("pycontent"), py.pycontent);
  SetText(root.append_child("pyid"), QString::number(py.pyid));
  return DocumentBytes(doc);
}

bool PostNewPy(const NewPy& py, QString* answer) {
  const QUrl url = ServerPage(QStringLiteral("editpy.asp"));
  if (!url.isValid()) return false;
  const VelmoSettings& settings = State().Settings;
  const HttpResult r = HttpPost(url, NewPyDocument(py), settings.TimeoutMs, settings.MaxReplyBytes);
  if (!r.ok) return false;
  *answer = bytes2BSTR(r.body);
  return true;
}

int PostUnsentComments(const std::function<void(const QString&)>& progress) {
  VelmoState& s = State();
  pugi::xml_document& lib = s.PyLibDoc;
  // The entries are copies, so the loop can change ids and marks in `lib`. Their positions stay
  // valid because no pys is added or removed here.
  const std::vector<UnsentComment> unsent = UnsentComments(lib);
  int left = int(unsent.size());
  if (left > 0 && progress) progress(QStringLiteral("正在上传本机写的评语..."));
  bool posted = false;
  for (const UnsentComment& u : unsent) {
    const LibraryComment& c = u.comment;
    const bool isNew = c.id < 0;
    // A new comment goes out with pyid 0, as its negative id has a meaning only on this computer.
    const NewPy py{s.UserID, c.xx, u.category, c.hh, c.content, isNew ? qint16(0) : c.id};
    QString answer;
    if (!PostNewPy(py, &answer)) break;
    const auto id = conv::ToInt16(answer);
    // The server answered but did not take the comment, so it stays unsent and the next one is
    // tried. A new comment needs a 16-bit number in the answer, because that number replaces its
    // negative id.
    if (answer == u"Err" || (isNew && !id)) continue;
    if (isNew)
      RenumberComment(lib, u.position, c.id, *id);
    else
      SetUnsent(lib, u.position, c.id, false);
    --left;
    posted = true;
  }
  if (posted) {
    SetSysText("usedtimes", QStringLiteral("0"));
    StudentChanged();
  }
  return left;
}

}  // namespace velmo
