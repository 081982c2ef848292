/*
 * Builds the about box from the application title and the link settings in State(). The link
 * helper makes labels whose clicks go through CurrentPrompts, so the installed prompts decide what
 * is opened. The settings are read once during construction, so later changes show only in a new
 * box.
 */
#include "comments/frmAbout.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"

namespace velmo {
namespace {

QLabel* link(QWidget* parent, const QString& text, const QString& url) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::RichText);
  // Both values are filled in by one arg call. With chained calls, a "%20" inside the address
  // would be taken for a place marker. Escaping keeps quotes and "&" from breaking the markup.
  l->setText(QStringLiteral("<a href=\"%1\" style=\"color:blue\">%2</a>")
                 .arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
  l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  QObject::connect(l, &QLabel::linkActivated, l,
                   [](const QString& href) { CurrentPrompts().OpenUrl(href); });
  return l;
}

}  // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
  // The dialog deletes itself on close, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  const VelmoSettings& s = State().Settings;
  setWindowTitle(QStringLiteral("关于 ") + ApplicationTitle());
  auto* grid = new QGridLayout(this);
  lblTitle = new QLabel(ApplicationTitle(), this);
  QFont big = lblTitle->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  lblTitle->setFont(big);
  lblVersion = new QLabel(QStringLiteral("版本 1.0.0"), this);
  picIcon = new QLabel(this);
  picIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Label1 = link(this, s.HomePageUrl, s.HomePageUrl);
  Label2 = link(this, s.ContactText, s.ContactUrl);
  // An unset address shows no link.
  Label1->setVisible(!s.HomePageUrl.isEmpty());
  // Depends on the address and not on the text, because ContactText has a default even when no
  // address is set.
  Label2->setVisible(!s.ContactUrl.isEmpty());
  Label3 = new QLabel(QStringLiteral("本软件免费使用，更多软件请访问我们的主页。"), this);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  lblDisclaimer = new QLabel(QStringLiteral("   "), this);
  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
  // Hidden and left out of the grid, so it takes no space.
  cmdSysInfo->hide();
  grid->addWidget(lblTitle, 0, 0);
  grid->addWidget(picIcon, 0, 1, Qt::AlignRight | Qt::AlignTop);
  grid->addWidget(lblVersion, 1, 0, 1, 2);
  grid->addWidget(Label3, 2, 0, 1, 2);
  grid->addWidget(Label1, 3, 0, 1, 2);
  grid->addWidget(Label2, 4, 0, 1, 2);
  grid->addWidget(line, 5, 0, 1, 2);
  grid->addWidget(lblDisclaimer, 6, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  grid->addLayout(buttons, 6, 1);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  // Measured after the grid is filled. The larger value wins in each direction: a hint of 300 by
  // 250 gives 380 by 250. The size must be fixed before CentreOn uses it.
  setFixedSize(sizeHint().expandedTo(QSize(380, 200)));
  CentreOn(this, owner);
}

}  // namespace velmo
