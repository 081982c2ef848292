#include "comments/Form5.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "comments/CommentLibrary.h"
#include "comments/CommentServer.h"
#include "comments/Form1.h"
#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"

namespace velmo {

Form5::Form5(Form1* main) : QDialog(main), main_(main) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("更新评语库"));
  auto* lay = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("请稍侯："), this);
  Label2 = new QLabel(this);
  Label2->setTextFormat(Qt::PlainText);  // category names come from the server
  Label3 = new QLabel(QStringLiteral("为了让这个系统更完美，请经常上传您的新评语，谢谢！"), this);
  Label3->setStyleSheet(QStringLiteral("color: red"));
  lay->addWidget(Label1);
  lay->addWidget(Label2);
  lay->addWidget(Label3);
  setFixedSize(360, 120);
  CentreOn(this, main);
}

void Form5::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!started_) QTimer::singleShot(0, this, [this] { Run(); });
}

void Form5::Run() {
  if (started_) return;
  started_ = true;
  repaint();
  const auto progress = [this](const QString& text) {
    Label2->setText(text);
    Label2->repaint();
  };
  // What was written here goes to the server first; what it does not take
  // stays in the library.
  const int unsent = PostUnsentComments(progress);
  const bool whole = DownloadPyLibrary(progress);
  // A failed download keeps the library as it was.
  if (whole) main_->FillCategories(CategoryNames(State().PyLibDoc));
  main_->SelectCategory(0);
  main_->List2_Click();
  if (unsent > 0)
    Message(QStringLiteral(
                "有 %1 条评语没有上传到服务器，仍保存在本机的评语库中，下次下载评语时再上传。")
                .arg(unsent));
  close();
}

}  // namespace velmo
