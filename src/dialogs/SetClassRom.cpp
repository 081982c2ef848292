/*
 * Shows one classroom at a time and writes its boxes back into M.Rooms. The index g_crom picks the
 * room. ShowRoom copies that record into the controls and remembers it in shownRoom_, shownName_
 * and loaded_, and later stores are checked against these. Because rooms can move, be renamed or
 * vanish while the dialog is open, storableRoom finds the shown room again before it is changed.
 * Actions that pick another room set g_crom first and then call ShowRoom.
 */
#include "dialogs/SetClassRom.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/DialogKit.h"
#include "dialogs/InstallClassDialogs.h"
#include "dialogs/SetClassRomValues.h"
#include "mainwindow/Registry.h"
#include "model/EditedFields.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

// Becomes null by itself when the dialog is closed, since Qt::WA_DeleteOnClose destroys it; the
// next ShowSetClassRom then builds a new one.
QPointer<SetClassRom> g_room;
// Index into M.Rooms, kept outside the dialog so that the room last shown comes back at the next
// opening. It can be out of date, so ShowRoom checks it before use.
qint16 g_crom = 0;

}  // namespace

qint16& SetClassRomRoom() { return g_crom; }
SetClassRom* OpenSetClassRom() { return g_room; }

SetClassRom::SetClassRom(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("设置教室"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* root = new QVBoxLayout(this);
  ListView1 = dialogkit::ReportList({QStringLiteral("科目"), QStringLiteral("教师")});
  // Sizes are twips at 15 to the pixel, here 401 by 97 pixels.
  ListView1->setMinimumSize(6015 / 15, 1455 / 15);
  // The class and subject need the room; the teacher's name is short.
  ListView1->horizontalHeader()->setStretchLastSection(false);
  ListView1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  ListView1->setColumnWidth(1, 1800 / 15);
  root->addWidget(ListView1);
  root->addWidget(dialogkit::EtchedLine());

  auto* grid = new QGridLayout;
  Text1 = new QLineEdit;
  Text1->setObjectName(QStringLiteral("Text1"));
  dialogkit::NameBox(Text1);
  Text2 = new QLineEdit;
  Text2->setObjectName(QStringLiteral("Text2"));
  Text3 = new QLineEdit;
  Text3->setObjectName(QStringLiteral("Text3"));
  // Typing is blocked; the text changes through the slot editor, which a left click opens by way
  // of eventFilter.
  Text3->setReadOnly(true);
  Text3->installEventFilter(this);
  QVBoxLayout* arrows = dialogkit::StepArrows(Up, Down);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("教室名：")));
  nameRow->addWidget(Text1);
  nameRow->addLayout(arrows);
  grid->addLayout(nameRow, 0, 0);
  auto* limits = new QGridLayout;
  limits->addWidget(new QLabel(QStringLiteral("能同时上课的班数(0表示不限制)：")), 0, 0);
  limits->addWidget(Text2, 0, 1);
  limits->addWidget(new QLabel(QStringLiteral("特殊情况：")), 1, 0, Qt::AlignRight);
  limits->addWidget(Text3, 1, 1);
  grid->addLayout(limits, 0, 1, 2, 1);
  auto* actions = new QHBoxLayout;
  const QList<QPushButton*> edits = dialogkit::AddButtons(
      actions, {QStringLiteral("新建"), QStringLiteral("删除"), QStringLiteral("改名")});
  New = edits[0];
  Delete = edits[1];
  Rename = edits[2];
  actions->addStretch();
  grid->addLayout(actions, 1, 0);
  root->addLayout(grid);

  const QList<QPushButton*> closing =
      dialogkit::EndWithButtons(root, {QStringLiteral("确定"), QStringLiteral("取消")});
  Ok = closing[0];
  Cancel = closing[1];

  connect(New, &QPushButton::clicked, this, &SetClassRom::New_Click);
  connect(Delete, &QPushButton::clicked, this, &SetClassRom::Delete_Click);
  connect(Rename, &QPushButton::clicked, this, &SetClassRom::Rename_Click);
  connect(Up, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(Down, &QPushButton::clicked, this, [this] { Step(1); });
  // A failed store keeps the dialog open, so the user sees the message and the state that led to
  // it.
  connect(Ok, &QPushButton::clicked, this, [this] {
    if (ApplyRoomEdits()) close();
  });
  connect(Cancel, &QPushButton::clicked, this, &SetClassRom::close);
  // Must come last: it uses the controls created above.
  ShowRoom();
}

bool SetClassRom::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the click before the box does, so the enabled test is needed here to keep the
  // editor shut when there is no room.
  if (watched == Text3 && event->type() == QEvent::MouseButtonRelease && Text3->isEnabled() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Special_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SetClassRom::ShowRoom() {
  // A first record without a name counts as having no rooms.
  const bool any = At(M.Rooms, 0) && !M.Rooms[0].名称.isEmpty();
  for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(any);
  // These stay usable with no rooms, so that the first one can be created or the dialog left.
  for (QWidget* w : {New, Ok, Cancel}) w->setEnabled(true);
  ListView1->setRowCount(0);
  Text1->clear();
  Text3->clear();
  Text2->setText(QStringLiteral("0"));
  // Cleared before the early return below: an empty name tells ApplyRoomEdits, Delete_Click and
  // Rename_Click that there is nothing to work on.
  shownName_.clear();
  shownRoom_ = ShownRecord(RecordKind::Room, g_crom);
  const RoomRecord* r = At(M.Rooms, g_crom);
  if (!r || r->名称.isEmpty()) return;
  Text1->setText(r->名称);
  Text3->setText(r->特殊情况);
  Text2->setText(QString::number(r->班数));
  shownName_ = r->名称;
  loaded_ = *r;
  // Courses refer to a room by name, not by index. A course 语文 of class 3班 in grade 高一 appears as
  // "高一3班 语文".
  for (const ClassRecord& c : M.Classes)
    for (const ClassSubjectRecord& s : c.科目)
      if (s.教室 == r->名称)
        dialogkit::AddReportRow(ListView1, {c.年级名 + c.班名 + u' ' + s.名称, s.教师});
}

// Gives the room's present index and brings g_crom and shownName_ up to date with it. During a
// scheduling run it returns -1 and leaves the boxes alone; when the room is gone, the reload
// discards what was typed.
qint16 SetClassRom::storableRoom() {
  if (RefuseEditDuringRun()) return -1;
  const qint16 r = shownRoom_.Find();
  if (r >= 0) {
    shownName_ = shownRoom_.Name();
    return g_crom = r;
  }
  UI().MessageBox(QStringLiteral("这个教室已被删除或者改名，刚才的修改没有保存。"), MsgButtons::Ok,
                  MsgIcon::Exclamation);
  if (g_crom > UBound(M.Rooms)) g_crom = 0;
  ShowRoom();
  return -1;
}

// When the room is found, only the index and the name are updated; the boxes are not refilled, so
// edits not yet stored stay in them.
void SetClassRom::RecordsRenumbered() {
  const qint16 r = FollowShown(this, shownRoom_, [this] { storableRoom(); });
  if (r < 0) return;
  g_crom = r;
  shownName_ = shownRoom_.Name();
}

bool SetClassRom::ApplyRoomEdits() {
  // Only the room the boxes were filled from takes them.
  if (shownName_.isEmpty()) return true;
  const qint16 r = storableRoom();
  if (r < 0) return false;
  // Each field is merged from three values: as loaded, as stored now and as in the box. That lets
  // an edit made here be told apart from a change made elsewhere in the meantime.
  EditedFields fields;
  RoomRecord& room = M.Rooms[r];
  room.特殊情况 =
      fields.Merge(QStringLiteral("特殊情况"), loaded_.特殊情况, room.特殊情况, Text3->text());
  room.班数 = fields.Merge(QStringLiteral("能同时上课的班数"), loaded_.班数, room.班数,
                           ClassesAtOnceOfText(Text2->text()));
  // The stored record becomes the new starting point, so a further store does not compare against
  // outdated values.
  loaded_ = room;
  fields.TellRefused();
  return true;
}

void SetClassRom::New_Click() {
  const QString answer =
      conv::Trim(UI().InputBox(QStringLiteral("请输入新教室的名称："), QString()));
  // The run is tested after the prompt, so the answer holds for the moment the room is added.
  if (answer.isEmpty() || RefuseEditDuringRun()) return;
  const qint16 r = AddRoom(answer, QString());
  if (r < 0) return;
  g_crom = r;
  ShowRoom();
}

void SetClassRom::Delete_Click() {
  if (shownName_.isEmpty() || storableRoom() < 0) return;
  // Uses the name storableRoom has just refreshed, so a room renamed elsewhere is deleted under
  // its current name.
  const qint16 r = DeleteRoom(shownName_);
  if (r < 0) return;
  // An index past the new end, such as 2 when only rooms 0 and 1 remain, falls back to the first
  // room.
  g_crom = r > UBound(M.Rooms) ? 0 : r;
  ShowRoom();
}

void SetClassRom::Rename_Click() {
  if (shownName_.isEmpty() || storableRoom() < 0) return;
  QString answer = conv::Trim(UI().InputBox(QStringLiteral("请输入教室的新名字："), shownName_));
  // Looked up a second time because the room may have changed while the prompt was open; this also
  // refreshes shownName_, which RenameRoom takes as the old name.
  if (answer.isEmpty() || storableRoom() < 0) return;
  const qint16 r = RenameRoom(shownName_, answer);
  if (r < 0) return;
  g_crom = r;
  ShowRoom();
}

void SetClassRom::Step(int direction) {
  // Corrects g_crom first, so that the step starts from where the room is now.
  if (!shownName_.isEmpty() && storableRoom() < 0) return;
  const qint16 next = qint16(g_crom + direction);
  // The range is tested before storing: with rooms 0 to 3, a step down from 3 gives 4 and returns
  // with nothing stored and the boxes unchanged.
  if (next < 0 || next > UBound(M.Rooms) || !ApplyRoomEdits()) return;
  g_crom = next;
  ShowRoom();
}

void SetClassRom::Special_Click() {
  const SlotMaskDialog pick = InstalledSlotMaskDialog();
  if (!pick) return;
  // Changes only the box; the room gets the value at the next ApplyRoomEdits.
  Text3->setText(pick(QString(), Text3->text()));  // the editor's own title
}

void ShowSetClassRom(QWidget* owner, std::optional<qint16> crom) {
  // Set before the dialog is built, because the constructor already loads this room. Without a
  // value the last room is kept.
  if (crom) g_crom = *crom;
  if (!g_room) g_room = new SetClassRom(owner);
  dialogkit::Present(g_room);
}

}  // namespace zu
