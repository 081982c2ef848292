/*
 * Shows teacher names as icons in a modal dialog and closes on the first click, leaving the
 * clicked name in OutTxt. ShowForm fills the list through Load before it runs the dialog, and a
 * click goes to chosen(), which stores the name and accepts.
 */
#include "exams/SelectTea2.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include "platform/TextConv.h"

namespace zu {
namespace {

// 15 twips make one pixel at 96 dpi: 7575 by 5220 becomes 505 by 348.
int tea2Px(int twips) { return twips / 15; }

// The picture beside every name: a small head and shoulders.
QIcon TeacherIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 100, 180));
  p.drawEllipse(10, 3, 12, 12);
  p.drawRoundedRect(5, 17, 22, 13, 6, 6);
  return QIcon(pm);
}

}  // namespace

SelectTea2::SelectTea2(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("请选择一名教师"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  list_ = new QListWidget(this);
  list_->setViewMode(QListView::IconMode);
  list_->setIconSize(QSize(32, 32));
  list_->setResizeMode(QListView::Adjust);
  list_->setMovement(QListView::Static);
  resize(tea2Px(7575), tea2Px(5220));
  connect(list_, &QListWidget::itemClicked, this, &SelectTea2::chosen);
}

void SelectTea2::Load(const QString& ListTxt, const QString& SelectTxt) {
  list_->clear();
  // Built on the first call and then shared by all items; a pixmap needs the running GUI
  // application, so it can't be a namespace-level constant.
  static const QIcon icon = TeacherIcon();
  for (const QString& part : ListTxt.split(u',')) {
    const QString name = conv::Trim(part);
    // Blank parts give no entry: "A, ,B" lists two names.
    if (name.isEmpty()) continue;
    // Passing the list as parent inserts the item and gives the list ownership; the selection
    // below works only on an inserted item.
    auto* item = new QListWidgetItem(icon, name, list_);
    item->setSelected(name == SelectTxt);
  }
  // Preset so that closing the dialog without a click hands back the name passed in.
  OutTxt = SelectTxt;
}

void SelectTea2::ShowForm(const QString& ListTxt, const QString& SelectTxt) {
  Load(ListTxt, SelectTxt);
  exec();
}

void SelectTea2::chosen() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  OutTxt = item->text();
  accept();
}

void SelectTea2::resizeEvent(QResizeEvent* e) {
  // The list fills the client area: the outer size less the frame.
  list_->setGeometry(0, 0, e->size().width(), e->size().height());
  QDialog::resizeEvent(e);
}

}  // namespace zu
