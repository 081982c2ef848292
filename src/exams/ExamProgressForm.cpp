/*
 * Paints a small waiting window at once and again on each text change, using immediate repaints so
 * that it can appear while the calling code keeps the event loop from running. The banner and
 * figure are drawn by hand in the paint event, while the changing line is a child label on top.
 */
#include "exams/ExamProgressForm.h"

#include <QLabel>
#include <QPainter>

namespace zu {
namespace {
const QColor kBack(55, 231, 154);
}

ExamProgressForm::ExamProgressForm(QWidget* owner, const QString& ShowTxt)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setFixedSize(430, 141);
  label1_ = new QLabel(ShowTxt, this);
  label1_->setGeometry(2760 / 15, 1680 / 15, 3735 / 15, 255 / 15 + 2);
  // Centred on the owner's outer frame; without an owner the position is left to the window
  // system.
  if (owner) move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  show();
  // show() alone would leave the painting to a later event; this paints before the constructor
  // returns.
  repaint();
}

void ExamProgressForm::SetText(const QString& text) {
  label1_->setText(text);
  repaint();
}

QString ExamProgressForm::Text() const { return label1_->text(); }

void ExamProgressForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBack);
  QFont big(QStringLiteral("黑体"));
  big.setPixelSize(26);
  big.setBold(true);
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QRect(130, 18, 290, 40), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("正在处理中"));
  big.setPixelSize(18);
  p.setFont(big);
  p.drawText(QRect(150, 62, 270, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("请稍等一会儿"));
  // A figure at the desk.
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(30, 120, 80));
  p.setPen(Qt::NoPen);
  p.drawEllipse(40, 20, 36, 36);
  p.drawRoundedRect(28, 60, 60, 54, 14, 14);
}

}  // namespace zu
