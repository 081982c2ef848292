/*
 * Builds the about box, a fixed-size dialog laid out in twips and filled once from the model `M`.
 * The constructor makes the labels and buttons children of the dialog, so Qt deletes them with it,
 * and writes the texts that depend on the school last. A left click on the address label opens the
 * address that MakerAddress gives, and the OK button closes the box through accept. The paint
 * handler draws the dividing rule below the file path.
 */
#include "mainwindow/AboutForm.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "mainwindow/Icons.h"
#include "mainwindow/KbMain.h"
#include "mainwindow/ShellOpen.h"
#include "model/School.h"
#include "platform/PlatformFacts.h"

namespace zu {
namespace {

using platform::TwipsToPixels;

QRect Twips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

// The address label: opens the maker's page when clicked.
class AddressLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) OpenWebAddress(MakerAddress());
  }
};

}  // namespace

// Forwards to the start panel's address, so the label's text and the page its click opens change
// together with that one.
QString MakerAddress() { return StartPanelAddress(); }

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setFixedSize(TwipsToPixels(5730), TwipsToPixels(3555));

  picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  QPixmap icon = QApplication::windowIcon().pixmap(TwipsToPixels(540));
  // An application without a window icon yields a null pixmap here; the tree image then fills the
  // same 540-twip square.
  if (icon.isNull()) icon = TreeImage(2).scaled(TwipsToPixels(540), TwipsToPixels(540));
  picIcon->setPixmap(icon);
  picIcon->setGeometry(Twips(240, 240, 540, 540));

  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lblTitle->setGeometry(Twips(1050, 240, 4485, 480));
  lblTitle->setStyleSheet(QStringLiteral("color: black;"));

  Label2 = new AddressLabel(QStringLiteral("网址:") + MakerAddress(), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  QFont link(QStringLiteral("宋体"));
  link.setPointSize(9);
  link.setUnderline(true);
  Label2->setFont(link);
  Label2->setStyleSheet(QStringLiteral("color: blue;"));
  Label2->setCursor(Qt::PointingHandCursor);
  // As wide as the address needs, within the box.
  QRect r2 = Twips(1080, 1080, 2055, 255);
  // The font must be set before this, as sizeHint measures with it. The design width is the
  // minimum and 8 pixels stay free at the right. At 15 twips to a pixel the box is 382 wide and
  // the label starts at 72: a hint of 100 gives 137, 200 gives 200 and 400 gives 302.
  r2.setWidth(qMin(width() - r2.left() - 8, qMax(r2.width(), Label2->sizeHint().width())));
  Label2->setGeometry(r2);

  // The file's path; opening it in another program is left out.
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(Twips(360, 2040, 5175, 375));

  lblDisclaimer = new QLabel(this);
  lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
  lblDisclaimer->setGeometry(Twips(255, 2625, 3630, 825));
  lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblDisclaimer->setWordWrap(true);
  lblDisclaimer->setStyleSheet(QStringLiteral("color: black;"));

  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(Twips(4125, 2625, 1500, 345));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  // No system-information program to start here.
  cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  cmdSysInfo->setGeometry(Twips(4140, 3075, 1485, 345));
  // An explicit hide holds when the dialog is shown; without it the button would appear with its
  // siblings.
  cmdSysInfo->hide();

  // Loading.
  const QString title = ApplicationTitle();
  setWindowTitle(QStringLiteral("关于 ") + title + u'V' + M.VersionText);
  lblTitle->setText(title + QStringLiteral(" 版本 ") + M.VersionText);
  Label1->setText(M.CurrentFile);
  // The label does not wrap, so a long path is cut off at its edge; the tip still gives it whole.
  Label1->setToolTip(M.CurrentFile);
  lblDisclaimer->setText(QStringLiteral("  学校名：") + M.学校名 + u'\n');
}

void frmAbout::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  // The etched rule.
  QPainter p(this);
  // The rule's height lies in the gap between the path label, which ends at 2040 + 375 = 2415
  // twips, and the school label, which starts at 2625.
  const int y = TwipsToPixels(2445);
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.drawLine(TwipsToPixels(90), y, TwipsToPixels(5654), y);
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(TwipsToPixels(105), y + 1, TwipsToPixels(5654), y + 1);
}

}  // namespace zu
