#include "views/BanKB.h"

#include <QResizeEvent>

#include "mainwindow/PaneHost.h"
#include "platform/PlatformFacts.h"
#include "views/KBGrid.h"
#include "views/KBTS.h"
#include "widgets/Resizer.h"

namespace zu {

ClassicPane::ClassicPane(PaneSlot slot, int gridHeight, int stripHeight)
    : slot_(slot), stripHeight_(stripHeight) {
  constexpr int kT = platform::kTwipsPerPixel;
  resize(4215 / kT, (gridHeight + 45 + stripHeight) / kT);
  Resizer1 = new Resizer(this);
  Resizer1->SetOrientation(0);
  Resizer1->SetBorderStyle(0);
  KBGrid1 = new KBGrid(Resizer1);
  KBGrid1->resize(4215 / kT, gridHeight / kT);
  KBTS1 = new KBTS(Resizer1);
  KBTS1->resize(4215 / kT, stripHeight / kT);
  Resizer1->AddControl(KBGrid1);
  Resizer1->AddControl(KBTS1);
  Resizer1->setGeometry(rect());
  Resizer1->SetControl1Size(gridHeight);

  connect(KBGrid1, &KBGrid::KBClick, this, [this](qint16 Ban, qint16 njs, bool, qint16) {
    passHost();
    KBTS1->SetBan(Ban);
    KBTS1->Setnjs(njs);
    KBTS1->ReWrite();
  });
  connect(KBGrid1, &KBGrid::KBmove, this, [this](qint16 Ban, qint16 njs, qint16 Zou) {
    if (KBmove) KBmove(Ban, njs, Zou, -1);
  });
  KBTS::SetClassicPane(slot_, this);
}

ClassicPane::~ClassicPane() {
  if (KBTS::ClassicPane(slot_) == this) KBTS::SetClassicPane(slot_, nullptr);
}

void ClassicPane::passHost() {
  KBGrid1->SetHost(Host());
  KBTS1->SetHost(Host());
}

void ClassicPane::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Resizer1->setGeometry(0, 0, width(), height());
  // Placed in the main window for the first time: the strip keeps its
  // designed height and the grid takes the rest; later the user's split holds.
  if (!sized_) sized_ = Resizer1->KeepControl2Size(stripHeight_, 1215);
}

BanKB::BanKB() : ClassicPane(PaneSlot::BanKB1, 1215, 3435) {}

qint16 BanKB::ClassOfczStr(const QString& key) { return ClassOfKey(key); }

void BanKB::ReWrite() {
  passHost();
  KBGrid1->Tea = -1;
  KBGrid1->Ban = ClassOfczStr(czStr());
  KBGrid1->ReWrite();
  // The strip starts at the class shown, in the slot it showed before.
  KBTS1->SetBan(KBGrid1->Ban);
  KBTS1->ReWrite();
}

}  // namespace zu
