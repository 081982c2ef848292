/*
 * Stacks a room or group timetable above a text box in a splitter. ReWrite turns the key into a
 * record number, hands it to the grid and keeps the target, from which a click on a cell later
 * fills the box.
 */
#include "views/GPKB.h"

#include <QPlainTextEdit>

#include "model/Lookups.h"
#include "views/GpKBGrid.h"
#include "widgets/Resizer.h"

namespace zu {

GPKB::GPKB(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GPKB"));
  Resizer1_ = new Resizer(this);
  Resizer1_->setObjectName(QStringLiteral("Resizer1"));
  Resizer1_->SetOrientation(0);
  GpKBGrid1_ = new GpKBGrid;
  GpKBGrid1_->setGeometry(0, 0, 400, 1815 / 15);
  Text1_ = new QPlainTextEdit;
  Text1_->setObjectName(QStringLiteral("Text1"));
  Text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1_->setGeometry(0, 1815 / 15, 400, 1395 / 15);
  Resizer1_->AddControl(GpKBGrid1_);
  Resizer1_->AddControl(Text1_);
  connect(GpKBGrid1_, &GpKBGrid::KBClick, this, &GPKB::GpKBGrid1_KBClick);
}

void GPKB::ReWrite() {
  GpKBGrid1_->SetHost(Host());
  // The name follows a prefix of three characters.
  const QString name = czStr_.mid(3);
  switch (KindOfKey(czStr_)) {
    case KeyKind::Room:
      GpKBGrid1_->Gpxz = 1;
      GpKBGrid1_->GpNo = FindRoom(name);
      shown_ = gpkb::TargetOf(1, GpKBGrid1_->GpNo);
      break;
    case KeyKind::Group:
      GpKBGrid1_->Gpxz = 0;
      GpKBGrid1_->GpNo = FindGroup(name);
      shown_ = gpkb::TargetOf(0, GpKBGrid1_->GpNo);
      break;
    default:
      return;
  }
  GpKBGrid1_->ReWrite();
}

void GPKB::GpKBGrid1_KBClick(qint16 js, qint16) {
  QString text = gpkb::DetailText(shown_, js);
  // Plain line feeds, so that each break counts once in the box.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Text1_->setPlainText(text);
}

void GPKB::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Resizer1_->setGeometry(0, 0, width(), height());
  // The grid takes most of the pane at first; the box keeps a few lines.
  if (!sized_ && height() > 0) {
    sized_ = true;
    // Sizes are in twips here, 15 to a pixel: a pane 600 pixels high gives the box 600 * 15 * 3 /
    // 10 = 2700 twips, or 180 pixels.
    Resizer1_->SetControl2Size(qMax(1395, height() * 15 * 3 / 10));
  }
}

}  // namespace zu
