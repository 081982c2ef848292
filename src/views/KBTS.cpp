/*
 * Shows one slot of one class as rows of labels, one row per week, and turns clicks on the heading
 * and the teacher names into opened timetables. The setters store an index and go to ReWrite,
 * which empties the strip, takes fresh content from MakeKBTSContent, adds rows as needed and fills
 * them. Mouse releases come through eventFilter to the two MouseUp handlers. These read the target
 * back from the label texts, so what a link opens follows what is on screen.
 */
#include "views/KBTS.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include "dialogs/DialogKit.h"
#include "mainwindow/TimetablePane.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "platform/PlatformFacts.h"
#include "views/Background.h"
#include "views/KBTSRows.h"

namespace zu {

namespace {

constexpr int kTwips = platform::kTwipsPerPixel;
const QString kTeaTip = QStringLiteral("可以在这里击左键或者右键打开课表窗口。");
constexpr int kRowTop = 480, kRowHeight = 375;

using dialogkit::Twips;

QFont songFont(bool bold, bool underline) {
  QFont f(QStringLiteral("宋体"));
  f.setPointSize(9);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

void setFore(QLabel* l, const char* color) {
  l->setStyleSheet(QStringLiteral("color: %1; background: white;").arg(QLatin1String(color)));
}

// The guarded pointer turns null when the pane's widget is destroyed. The plain pointer beside it
// does not, so ClassicPane hands it out only while its g_panes partner is still set.
QPointer<QWidget> g_panes[2];
TimetablePane* g_paneOf[2] = {};

// Slots other than these two give -1, which makes registering do nothing and looking up return
// null.
int paneIndex(PaneSlot slot) {
  return slot == PaneSlot::BanKB1 ? 0 : slot == PaneSlot::TeaKB1 ? 1 : -1;
}

}  // namespace

void KBTS::SetClassicPane(PaneSlot slot, TimetablePane* pane) {
  const int i = paneIndex(slot);
  if (i < 0) return;
  g_paneOf[i] = pane;
  g_panes[i] = pane ? pane->Widget() : nullptr;
}

TimetablePane* KBTS::ClassicPane(PaneSlot slot) {
  const int i = paneIndex(slot);
  if (i < 0 || !g_panes[i]) return nullptr;
  return g_paneOf[i];
}

KBTS::KBTS(QWidget* parent) : QWidget(parent) {
  FillBackground(this, Qt::white);
  resize(9210 / kTwips, 1800 / kTwips);

  Label1 = new QLabel(QStringLiteral("星期三第13节"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(Twips(0, 120, 2655, 255));
  Label1->setFont(songFont(true, true));
  setFore(Label1, "#0000ff");
  Label1->setToolTip(QStringLiteral("可以在这里击左键或者右键"));
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->installEventFilter(this);

  const struct {
    const char* text;
    int x, w;
  } heads[4] = {
      {"性质", 6480, 855}, {"教师", 2760, 1215}, {"教室", 4200, 975}, {"预设", 5400, 855}};
  for (int i = 0; i < 4; ++i) {
    Labhead[i] = new QLabel(QString::fromUtf8(heads[i].text), this);
    Labhead[i]->setGeometry(Twips(heads[i].x, 120, heads[i].w, 255));
    Labhead[i]->setFont(songFont(true, false));
    setFore(Labhead[i], "black");
  }

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(Twips(120, 1080, 7335, 1575));
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFore(Label2, "#808080");
  Label2->hide();

  loadRow();
}

// The new row's index is the present length of LabKM, so the seven lists must grow together, one
// label each. Row 2 starts at 480 + 2 * 375 = 1230 twips.
void KBTS::loadRow() {
  const int w = int(LabKM.size());
  const int top = kRowTop + w * kRowHeight;
  auto make = [&](QList<QLabel*>& list, int x, int width) {
    auto* l = new QLabel(this);
    l->setGeometry(Twips(x, top, width, kRowHeight));
    setFore(l, "black");
    l->show();
    list.append(l);
    return l;
  };
  make(LabLock, 120, 375);
  make(LabZou, 720, 615);
  make(LabKM, 1560, 975);
  QLabel* tea = make(LabTea, 2760, 1215);
  tea->setFont(songFont(false, true));
  setFore(tea, "#0000ff");
  // LabTea_MouseUp reads this property to decide whether a click counts; ReWrite sets it again for
  // each row it fills.
  tea->setProperty("link", true);
  tea->installEventFilter(this);
  make(LabRoom, 4200, 975);
  make(LabSet, 5400, 855);
  make(LabXZ, 6480, 855);
}

// An unchanged index does not redraw. A caller whose class data changed under the same index has
// to call ReWrite itself.
void KBTS::SetBan(qint16 v) {
  if (v == ban_) return;
  ban_ = v;
  ReWrite();
}

void KBTS::Setnjs(qint16 v) {
  if (v == njs_) return;
  njs_ = v;
  ReWrite();
}

void KBTS::ReWrite() {
  for (QList<QLabel*>* list : {&LabLock, &LabZou, &LabKM, &LabTea, &LabRoom, &LabSet, &LabXZ}) {
    for (QLabel* l : *list) l->clear();
  }
  Label2->hide();
  Label2->clear();

  // Remembers which class is on show, so that RecordsRenumbered can find it again after its index
  // changes.
  shown_ = ShownRecord(RecordKind::Class, ban_);
  const KBTSContent c = MakeKBTSContent(ban_, njs_);
  // Without a heading the label keeps its text; RecordsRenumbered therefore clears it before it
  // comes here with a negative index.
  if (ban_ >= 0 && !c.heading.isEmpty()) Label1->setText(c.heading);
  while (LabKM.size() < c.rows.size()) loadRow();
  // The week names appear even when there is no class, so an empty strip still shows its rows.
  for (qsizetype w = 0; w < c.rows.size(); ++w) {
    LabZou[w]->setText(c.rows[w].Zou);
    for (QList<QLabel*>* list : {&LabLock, &LabZou, &LabKM, &LabTea, &LabRoom, &LabSet, &LabXZ})
      (*list)[w]->show();
  }
  if (ban_ < 0 || !At(M.Classes, ban_)) return;
  for (qsizetype w = 0; w < c.rows.size(); ++w) {
    const KBTSRow& r = c.rows[w];
    LabKM[w]->setText(r.KM);
    LabTea[w]->setText(r.Tea);
    LabRoom[w]->setText(r.Room);
    LabSet[w]->setText(r.Set);
    LabXZ[w]->setText(r.XZ);
    LabLock[w]->setText(r.Lock);
    QLabel* tea = LabTea[w];
    // A combined lesson's teacher text is plain black and takes no clicks. Labels are reused
    // between slots, so the link look is set both ways here.
    tea->setProperty("link", !r.combined);
    tea->setFont(songFont(false, !r.combined));
    setFore(tea, r.combined ? "black" : "#0000ff");
    tea->setCursor(r.combined ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (!r.combined && !r.Tea.isEmpty()) tea->setToolTip(kTeaTip);
  }
  if (c.showCombined) {
    QString text = c.combinedText;
    // The text ends with a line break, which would show as an empty last line.
    if (text.endsWith(u'\n')) text.chop(1);
    Label2->setText(text);
    // The content has at least one row even when the school has no weeks set, so this index is not
    // negative. The text goes below the last row in use, which may lie above rows left from a
    // longer cycle.
    const int last = int(c.rows.size()) - 1;
    Label2->move(Label2->x(), LabKM[last]->y() + LabKM[0]->height() + 20 / kTwips);
    Label2->show();
  }
}

// Calls ReWrite directly and not SetBan, because the index can stay the same while the records
// around it change.
void KBTS::RecordsRenumbered() {
  ban_ = shown_.Find();
  if (ban_ < 0) Label1->clear();
  ReWrite();
}

bool KBTS::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* e = static_cast<QMouseEvent*>(event);
    const qint16 button = e->button() == Qt::LeftButton    ? 1
                          : e->button() == Qt::RightButton ? 2
                                                           : 4;
    if (watched == Label1) {
      Label1_MouseUp(button);
      return true;
    }
    // The cast pointer is only compared with the list entries and not dereferenced, so another
    // kind of object just gives -1.
    const int i = int(LabTea.indexOf(static_cast<QLabel*>(watched)));
    if (i >= 0) {
      LabTea_MouseUp(i, button);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The host clears its screen and selects the tree entry before the pane is filled and shown. With
// no host the pane still opens; with no registered pane only the host's part happens.
void KBTS::openPane(PaneSlot slot, const QString& kind, const QString& name) {
  if (host_) {
    host_->CleaScr();
    host_->TreeView1Select(name, kind);
  }
  TimetablePane* pane = ClassicPane(slot);
  if (!pane) return;
  try {
    // The key has to be set before ReWrite. It is the kind followed by the name, such as "Sba" and
    // the class key.
    pane->SetczStr(kind + name);
    pane->ReWrite();
  } catch (...) {
    // A pane that fails to fill stays hidden, as the main window keeps its views.
    pane->Widget()->setVisible(false);
    return;
  }
  pane->Widget()->setVisible(true);
}

// The left button opens the class named in the heading. Other buttons ask for a pop-up of the
// stored class, with teacher -1 to mean the class itself.
void KBTS::Label1_MouseUp(qint16 Button) {
  const qint16 b = ClassOfHeading(Label1->text());
  if (b < 0) return;
  if (Button != 1) {
    if (OpenPopup) OpenPopup(this, ban_, -1);
    return;
  }
  openPane(PaneSlot::BanKB1, QStringLiteral("Sba"), M.Classes[b].Key());
}

void KBTS::LabTea_MouseUp(int index, qint16 Button) {
  if (index < 0 || index >= LabTea.size()) return;
  QLabel* tea = LabTea[index];
  const QString name = tea->text();
  // Rows of combined lessons and rows without a teacher have nothing to open.
  if (!tea->property("link").toBool() || name.isEmpty()) return;
  if (Button != 1) {
    if (OpenPopup) OpenPopup(this, ban_, FindTeacher(name));
    return;
  }
  openPane(PaneSlot::TeaKB1, QStringLiteral("Ste"), name);
}

}  // namespace zu
