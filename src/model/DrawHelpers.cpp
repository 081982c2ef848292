/*
 * Draws single-line text in twip rectangles converted to pixels, and sets list and combo row
 * heights through the item view's style sheet.
 */
#include "model/DrawHelpers.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <cmath>

#include "platform/PlatformFacts.h"

namespace zu {
namespace {

int toPixels(qint32 twips) {
  // Ties go to the even pixel in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
  return int(std::nearbyint(double(twips) / platform::kTwipsPerPixel));
}

// Lists and combo boxes here draw their items through the view's item size.
void setItemHeight(QAbstractItemView* view, int height) {
  if (!view) return;
  // This replaces any style sheet set earlier on the view itself.
  view->setStyleSheet(QStringLiteral("QAbstractItemView::item { height: %1px; }").arg(height));
  view->update();
}

}  // namespace

void DrawTextInRect(QPainter& painter, const QString& text, qint32 left, qint32 top,
                    qint32 right, qint32 bottom, qint32 alignment) {
  // QRect includes both corner points, hence the - 1: edges at pixels 10 and 50 cover 10 to 49.
  const QRect r(QPoint(toPixels(left), toPixels(top)),
                QPoint(toPixels(right) - 1, toPixels(bottom) - 1));
  Qt::Alignment a = Qt::AlignVCenter;
  a |= alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
  painter.drawText(r, int(a) | Qt::TextSingleLine, text);
}

void SetListItemHeight(QWidget* control, qint16 height) {
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    setItemHeight(list, height);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    setItemHeight(combo->view(), height);
  }
}

}  // namespace zu
