/*
 * Draws the waiting window and installs the factory through which print jobs open it. The
 * constructor shows the form at once, and each SetText replaces the label's line.
 */
#include "printing/PrintKBForm.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "platform/PlatformFacts.h"

namespace zu {
namespace {
const QColor kBack(55, 231, 154);
using platform::TwipsToPixels;
}  // namespace

PrintKBForm::PrintKBForm(QWidget* owner, const QString& ShowTxt)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("课表打印设置"));
  setFixedSize(TwipsToPixels(6450), TwipsToPixels(2115));
  label1_ = new QLabel(ShowTxt, this);
  label1_->setGeometry(TwipsToPixels(2760), TwipsToPixels(1680), TwipsToPixels(3735),
                       TwipsToPixels(255) + 2);
  if (owner) move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  show();
  // repaint() draws immediately, whereas update() would wait for the event loop, which a busy job
  // may not reach for a while.
  repaint();
}

void PrintKBForm::SetText(const QString& text) {
  label1_->setText(text);
  repaint();
}

void PrintKBForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The whole area is filled first, as the banner has a fixed pixel size of its own.
  p.fillRect(rect(), kBack);
  // The banner: a figure at the left, the two lines beside it.
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRect(0, 0, 386, 141), QColor(40, 190, 120));
  p.setBrush(QColor(20, 110, 70));
  p.setPen(Qt::NoPen);
  p.drawEllipse(40, 18, 36, 36);
  p.drawRoundedRect(28, 58, 60, 54, 14, 14);
  QFont big(QStringLiteral("黑体"));
  big.setPixelSize(26);
  big.setBold(true);
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QRect(130, 16, 250, 40), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("正在处理中"));
  big.setPixelSize(18);
  // The painter holds its own copy of the font, so the new size counts only once it is set again.
  p.setFont(big);
  p.drawText(QRect(150, 60, 230, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("请稍等一会儿"));
}

void InstallPrintKBForm(QWidget* owner) {
  // If the owner is gone, the pointer reads null and the form opens without a parent, uncentred.
  // Otherwise the form is the owner's child yet held by a unique_ptr, so the job must drop it
  // before the owner is destroyed.
  QPointer<QWidget> o(owner);
  SetPrintProgressFactory([o](const QString& ShowTxt) -> std::unique_ptr<PrintProgress> {
    return std::make_unique<PrintKBForm>(o.data(), ShowTxt);
  });
}

}  // namespace zu
