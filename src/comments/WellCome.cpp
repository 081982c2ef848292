/*
 * Runs the start-up behind a splash window and hands over to Form1. InitUserData loads the student
 * file, counts the start, deals with the server account, fills defaults and saves, in that order,
 * since each step works on the student document the earlier ones left. The server's version then
 * decides whether the start goes on. If it does, the comment library is loaded or downloaded, the
 * main window is filled and shown, and the splash closes.
 */
#include "comments/WellCome.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "comments/CommentLibrary.h"
#include "comments/CommentServer.h"
#include "comments/Form1.h"
#include "comments/StudentFile.h"
#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"
#include "platform/TextConv.h"

namespace velmo {

WellCome::WellCome(bool runOnShow) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  // With runOnShow false the start counts as already made, so showing the window triggers nothing
  // and the caller runs InitUserData itself.
  started_ = !runOnShow;
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  setPalette(pal);
  auto* lay = new QVBoxLayout(this);
  Title = new QLabel(QStringLiteral("欢迎使用LumoVelmo管理系统"), this);
  QFont f = Title->font();
  f.setPointSize(12);
  f.setBold(true);
  Title->setFont(f);
  Title->setStyleSheet(QStringLiteral("color: blue"));
  Picture = new QLabel(this);
  Picture->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(64, 64));
  Picture->setAlignment(Qt::AlignCenter);
  Status = new QLabel(QStringLiteral("正在连接网络，请暂侯......"), this);
  Status->setStyleSheet(QStringLiteral("color: gray"));
  Status->setTextFormat(Qt::PlainText);  // category names come from the server
  Reminder = new QLabel(this);
  Reminder->setWordWrap(true);
  Reminder->setStyleSheet(QStringLiteral("color: white"));
  for (QWidget* w : std::initializer_list<QWidget*>{Title, Picture, Status, Reminder})
    lay->addWidget(w);
  setFixedSize(420, 240);
  CentreOn(this, nullptr);
}

WellCome::~WellCome() = default;

void WellCome::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!started_) {
    started_ = true;
    // The zero timer lets the show event finish before the long sequence begins in the event loop.
    QTimer::singleShot(0, this, [this] { InitUserData(); });
  }
}

void WellCome::InitUserData() {
  // A second call would build another main window. The pointer turns null by itself when Form1 is
  // deleted on close.
  if (main_) return;
  // Painted at once, because the steps below keep the event loop from doing it.
  repaint();
  const StudentLoad load = LoadStudentFile();
  if (load.kind == StudentLoad::Broken) {
    Message(QStringLiteral("学生评语文件无法读取（%1）。").arg(load.reason) +
            (load.keptAs.isEmpty() ? QStringLiteral("这次运行不会覆盖它。")
                                   : QStringLiteral("原文件已改名保存为：") + load.keptAs));
  }
  main_ = new Form1();
  main_->setAttribute(Qt::WA_DeleteOnClose);
  bool clickSelect = false, autoChange = false;
  if (CountStart(&clickSelect, &autoChange)) {
    Reminder->setText(QStringLiteral(
        "   "
        "您肯定也有更好的评语，请单击“增加评语”添加进来吧，让我们大家都发扬我为人人、人人为我的网络"
        "共享精神吧。"));
    Reminder->repaint();
  }
  main_->ClickSelect = clickSelect;
  main_->AutoChange = autoChange;

  StartUpNews news;
  // Without a server no account step is made. A stored userid logs in, an empty one asks for a new
  // account.
  if (!ServerConfigured())
    Message(ServerNotSetText(QStringLiteral("程序只使用本机的文件。")));
  else if (!SysText("userid").isEmpty())
    LoginServerUser(news);
  else
    NewServerUser(news);

  FillDefaults(QDate::currentDate());
  main_->Combo1->setEditText(SysText("schoolxz"));
  // Writes the start counter and the defaults, which until here were changed only in memory. It
  // comes before the version check, so a refused start is counted too.
  StudentChanged();

  // The text may stand anywhere in ServerVer, and an empty ServerVer is refused.
  if (!news.ServerVer.contains(QStringLiteral("Ver1.0"))) {
    const QString home = State().Settings.HomePageUrl;
    Message(home.isEmpty() ? QStringLiteral("您目前的版本太低，请下载最新版本。")
                           : QStringLiteral("您目前的版本太低，请到") + home +
                                 QStringLiteral("上下载最新版本。"));
    close();
    main_->Unload();
    main_->close();
    emit stopped();
    return;
  }

  // The library: the local file, else a download.
  QString error;
  if (!LoadLibraryFile(&error)) {
    // An empty reason means there is nothing to report, and the download follows without a
    // message.
    if (!error.isEmpty())
      Message(QStringLiteral("评语库文件无法读取（%1），将重新下载。").arg(error));
    State().PyLibDoc.reset();
    // Gives the library its empty frame, so that the categories can be read even when no download
    // takes place.
    State().PyLibDoc.load_string("<allpy><pyku/><alltypes/></allpy>");
    State().LibraryWhole = false;
    if (ServerConfigured())
      DownloadPyLibrary([this](const QString& text) {
        Status->setText(text);
        Status->repaint();
      });
  }
  main_->FillCategories(CategoryNames(State().PyLibDoc));

  main_->show();
  main_->SelectCategory(0);
  main_->List2_Click();

  if (!news.BannerUrl.isEmpty()) {
    // BannerUrl may hold several addresses parted by "|". Each is trimmed and checked alone, so a
    // bad entry does not stop the others.
    for (const QString& entry : news.BannerUrl.split(u'|')) {
      const QString url = conv::Trim(entry);
      if (!url.isEmpty() && IsWebAddress(url)) CurrentPrompts().OpenUrl(url);
    }
  }
  if (!news.ServerMessage.isEmpty()) Message(news.ServerMessage);

  main_->repaint();
  main_->activateWindow();
  main_->setFocus();
  close();
}

}  // namespace velmo
