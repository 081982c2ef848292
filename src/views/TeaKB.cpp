#include "views/TeaKB.h"

#include "mainwindow/PaneHost.h"
#include "views/KBGrid.h"

namespace zu {

TeaKB::TeaKB() : ClassicPane(PaneSlot::TeaKB1, 975, 2955) {}

// A name that contains "_" stays whole in a link key.
qint16 TeaKB::TeacherOfczStr(const QString& key) { return TeacherIndexOfKey(key); }

void TeaKB::ReWrite() {
  passHost();
  KBGrid1->Tea = TeacherOfczStr(czStr());
  KBGrid1->Ban = -1;
  KBGrid1->ReWrite();
}

}  // namespace zu
