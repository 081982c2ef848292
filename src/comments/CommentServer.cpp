#include "comments/CommentServer.h"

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

const char* const kServerNotSet = "没有设置评语服务器的地址，程序只使用本机的文件。";

namespace {

HttpResult finish(QNetworkReply* reply, int timeoutMs) {
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  timer.start(timeoutMs);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  timer.stop();

  HttpResult r;
  r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (timedOut) {
    r.code = int(QNetworkReply::TimeoutError);
    r.reason = QStringLiteral("服务器在 %1 秒内没有回答").arg(timeoutMs / 1000.0);
  } else if (reply->error() != QNetworkReply::NoError && r.httpStatus == 0) {
    r.code = int(reply->error());
    r.reason = reply->errorString();
  } else {
    r.ok = true;
    r.body = reply->readAll();
  }
  reply->deleteLater();
  return r;
}

}  // namespace

HttpResult HttpGet(const QUrl& url, int timeoutMs) {
  QNetworkAccessManager nam;
  return finish(nam.get(QNetworkRequest(url)), timeoutMs);
}

HttpResult HttpPost(const QUrl& url, const QByteArray& body, int timeoutMs) {
  QNetworkAccessManager nam;
  QNetworkRequest req(url);
  req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
  return finish(nam.post(req, body), timeoutMs);
}

bool ServerConfigured() {
  const QUrl base(State().Settings.ServerBaseUrl, QUrl::StrictMode);
  return base.isValid() && !base.host().isEmpty() &&
         (base.scheme() == u"http" || base.scheme() == u"https");
}

QUrl ServerPage(const QString& page, const QString& key, const QString& value,
                const QString& fixedQuery) {
  if (!ServerConfigured()) return {};
  QByteArray s = QUrl(State().Settings.ServerBaseUrl).toEncoded();
  if (!s.endsWith('/')) s += '/';
  s += page.toUtf8();
  QByteArray query = fixedQuery.toUtf8();
  if (!key.isEmpty()) {
    if (!query.isEmpty()) query += '&';
    query += key.toUtf8() + '=' + QUrl::toPercentEncoding(value);
  }
  if (!query.isEmpty()) s += '?' + query;
  return QUrl::fromEncoded(s, QUrl::StrictMode);
}

bool LoadServerXml(const QUrl& url, pugi::xml_document& doc) {
  doc.reset();
  if (!url.isValid() || url.isEmpty()) return false;
  const HttpResult r = HttpGet(url, State().Settings.TimeoutMs);
  int code = r.code;
  QString reason = r.reason;
  if (r.ok && r.httpStatus >= 400) {
    code = r.httpStatus;
    reason = QStringLiteral("HTTP %1").arg(r.httpStatus);
  } else if (r.ok) {
    QString parseError;
    if (ParseServerXml(r.body, doc, &parseError)) return true;
    code = -1;
    reason = parseError;
  }
  Message(
      QStringLiteral("您的网络连接可能有问题，具体错误原因是：\r\n%1-%2").arg(code).arg(reason));
  return false;
}

void NewServerUser(StartUpNews& news) {
  VelmoState& s = State();
  pugi::xml_document doc;
  if (!LoadServerXml(ServerPage(QStringLiteral("user.asp"), {}, {}, QStringLiteral("act=addnew")),
                     doc))
    return;
  const UserReply r = ReadUserReply(doc);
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
  if (!r.username) return;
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
  pugi::xml_document types;
  if (!LoadServerXml(ServerPage(QStringLiteral("xml.asp")), types)) return false;
  if (!types.child("alltypes")) {
    Message(QStringLiteral("评语库下载失败：服务器没有给出评语分类。"));
    return false;
  }
  allpy.append_copy(types.child("alltypes"));
  const QStringList names = CategoryNames(lib);
  for (int i = 0; i < names.size(); ++i) {
    if (progress) progress(QStringLiteral("正在加载数据 ") + names[i] + QStringLiteral("..."));
    pugi::xml_document page;
    if (!LoadServerXml(
            ServerPage(QStringLiteral("getpy.asp"), QStringLiteral("id"), CategoryId(lib, i)),
            page))
      return false;
    if (!page.child("pys")) {
      Message(QStringLiteral("评语库下载失败：“%1”的评语没有收到。").arg(names[i]));
      return false;
    }
    pyku.append_copy(page.child("pys"));
  }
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
  const HttpResult r = HttpPost(url, NewPyDocument(py), State().Settings.TimeoutMs);
  if (!r.ok) return false;
  *answer = bytes2BSTR(r.body);
  return true;
}

}  // namespace velmo
