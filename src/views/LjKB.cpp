/*
 * Stacks a grade grid above the slot strip in a splitter and passes clicks on the grid down to the
 * strip. The grid comes from an installed factory, tried in the constructor and again by ReWrite,
 * so the factory may be installed after the pane exists. A caller sets the key with SetczStr and
 * then calls ReWrite, which turns it into a grade index.
 */
#include "views/LjKB.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "model/Lookups.h"
#include "platform/PlatformFacts.h"
#include "views/KBTS.h"
#include "widgets/Resizer.h"

namespace zu {

namespace {

// The static is made on first use, so it is ready however early a factory is installed.
GradeGridFactory& factory() {
  static GradeGridFactory make;
  return make;
}

constexpr int kLjT = platform::kTwipsPerPixel;
constexpr int kStripHeight = 3195;

}  // namespace

void SetGradeGridFactory(GradeGridFactory make) { factory() = std::move(make); }

LjKB::LjKB() {
  resize(4695 / kLjT, (1455 + 45 + 3195) / kLjT);
  Resizer1 = new Resizer(this);
  Resizer1->SetOrientation(0);
  Resizer1->SetBorderStyle(0);
  Resizer1->setGeometry(rect());
  GridArea = new QWidget(Resizer1);
  GridArea->resize(4695 / kLjT, 1455 / kLjT);
  auto* layout = new QVBoxLayout(GridArea);
  layout->setContentsMargins(0, 0, 0, 0);
  KBTS1 = new KBTS(Resizer1);
  KBTS1->resize(4695 / kLjT, kStripHeight / kLjT);
  Resizer1->AddControl(GridArea);
  Resizer1->AddControl(KBTS1);
  Resizer1->SetControl1Size(1455);
  grid();
}

GradeGrid* LjKB::grid() {
  if (grid_ || !factory()) return grid_;
  QWidget* w = factory()(GridArea);
  auto* g = dynamic_cast<GradeGrid*>(w);
  // A widget that is not a GradeGrid is deleted and nothing is kept, so the next call asks the
  // factory again.
  if (!g) {
    delete w;
    return nullptr;
  }
  grid_ = g;
  LjKBGrid1 = w;
  GridArea->layout()->addWidget(w);
  w->show();
  g->KBClick = [this](qint16 Ban, qint16 njs, bool, qint16) {
    KBTS1->SetHost(Host());
    KBTS1->SetBan(Ban);
    KBTS1->Setnjs(njs);
    // The setters skip unchanged values, so this redraw is needed when the same cell is clicked
    // again after its lesson changed.
    KBTS1->ReWrite();
  };
  g->KBmove = [this](qint16 Ban, qint16 njs, qint16 Zou) {
    if (KBmove) KBmove(Ban, njs, Zou, -1);
  };
  return grid_;
}

qint16 LjKB::GradeOfczStr(const QString& key) {
  const QString name = key.mid(3);
  return name.isEmpty() ? qint16(-1) : FindGrade(name);
}

void LjKB::ReWrite() {
  KBTS1->SetHost(Host());
  GradeGrid* g = grid();
  if (!g) return;
  g->Setlj(GradeOfczStr(czStr_));
  g->SetStartL(0);
  g->ReWrite();
  KBTS1->ReWrite();
}

void LjKB::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!Resizer1) return;
  Resizer1->setGeometry(0, 0, width(), height());
  // Placed in the main window for the first time: the strip keeps its
  // designed height and the grid takes the rest; later the user's split holds.
  if (!sized_) sized_ = Resizer1->KeepControl2Size(kStripHeight, 1455);
}

}  // namespace zu
