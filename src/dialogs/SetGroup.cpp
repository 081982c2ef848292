/*
 * Edits one subject or group of M.Groups at a time and lists its courses and teachers. The static
 * index gp picks the record; LoadGroup fills the boxes from it and keeps the values in loaded_ and
 * the record's identity in shownGroup_. ApplyGroup collects the boxes and hands them over with
 * both, so that the store can be checked against what was loaded. Whatever changes gp has to call
 * LoadGroup afterwards, or the boxes would belong to a different record than the index.
 */
#include "dialogs/SetGroup.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <cmath>

#include "dialogs/DialogKit.h"
#include "dialogs/GroupEdits.h"
#include "mainwindow/Registry.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"

namespace zu {

// Static, so the position outlasts a dialog and can be set by ShowSetGroup before one exists.
qint16 SetGroup::gp = 0;

namespace {

QPointer<SetGroup> g_dialog;

QPushButton* button(QWidget* parent, const QString& text, int left, int top) {
  return dialogkit::Placed(new QPushButton(text, parent), left, top, 1095, 375);
}

// A list laid out in `columns` columns filled top to bottom.
void setColumns(QListWidget* list, int columns) {
  // At least one column, which also keeps the division below from dividing by zero.
  columns = qMax(1, columns);
  list->setGridSize(QSize(qMax(20, (list->width() - 2 * list->frameWidth()) / columns), 18));
}

const char* const kGroupHelp =
    "    “学科/组”是排课系统2.0版中引入的一个新概念，它是将某些老师或者学科放在一起成为一个组，然后"
    "对这个组进行统一的设置。组有两种：\r\n"
    "     一是学科组，比如语文组、数学组，这种组的成员一般由电脑自动管理的。\r\n"
    "     二是非学科组，比如行政组、男教师组，新教师组，这种组的成员是，这种组的成员教师必须由人工"
    "管理。\r\n"
    "\r\n"
    "    组的属性设置包括两个方面：\r\n"
    "    一是对于组内教师的特殊要求：比如语文组教师周一上午不上课，是所有语文老师周一上午都不上课，"
    "如果某个老师同时在语文和体育课，由于他是语文组的成员，所以，周一上午他的体育课也不能排。\r\n"
    "    二是对于组内学科的特殊要求：比如所有天的星期一下午不上语文课，就可以设置学科的特殊要求，让"
    "周一上午不排语文课。";

}  // namespace

SetGroup::SetGroup(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("设置科目/组"));
  // Measurements are in twips at 15 to the pixel: the smallest window is 444 by 365 pixels.
  setMinimumSize(6660 / 15, 5475 / 15);
  resize(6660 / 15, 5475 / 15);
  List1 = dialogkit::Placed(dialogkit::ColumnList(this), 120, 120, 6255, 1140);
  List2 = dialogkit::Placed(dialogkit::ColumnList(this), 120, 1320, 6255, 1140);
  Picture1 = dialogkit::Placed(new QFrame(this), 0, 2640, 6495, 2055);
  QWidget* p = Picture1;
  dialogkit::Placed(new QLabel(QStringLiteral("组名："), p), 120, 255, 720, 255);
  Text1 = dialogkit::Placed(new QLineEdit(p), 840, 135, 1695, 375);
  QFont bold(QStringLiteral("宋体"), 10);
  bold.setBold(true);
  Text1->setFont(bold);
  Text1->setStyleSheet(QStringLiteral("color: blue;"));
  Command7 = dialogkit::Placed(new QPushButton(QStringLiteral("↑"), p), 2760, 135, 375, 220);
  Command8 = dialogkit::Placed(new QPushButton(QStringLiteral("↓"), p), 2760, 375, 375, 220);
  Option1_0 = dialogkit::Placed(new QRadioButton(QStringLiteral("学科"), p), 3240, 135, 735, 255);
  Option1_1 = dialogkit::Placed(new QRadioButton(QStringLiteral("组"), p), 3240, 375, 735, 255);
  dialogkit::Placed(new QLabel(QStringLiteral("拼音码："), p), 4560, 135, 720, 255);
  Text4 = dialogkit::Placed(new QLineEdit(p), 5280, 120, 1095, 270);
  dialogkit::Placed(new QLabel(QStringLiteral("科目特殊要求："), p), 4080, 495, 1200, 255);
  Text2 = dialogkit::Placed(new QLineEdit(p), 5280, 495, 1095, 270);
  dialogkit::Placed(new QLabel(QStringLiteral("教师特殊要求："), p), 4080, 855, 1200, 255);
  Text3 = dialogkit::Placed(new QLineEdit(p), 5280, 840, 1095, 270);
  // A mouse release in either of these two boxes opens the slot editor through eventFilter.
  Text2->installEventFilter(this);
  Text3->installEventFilter(this);
  Command4 = button(p, QStringLiteral("新建"), 120, 735);
  Command5 = button(p, QStringLiteral("删除"), 1440, 735);
  Command6 = button(p, QStringLiteral("改名"), 2760, 735);
  dialogkit::Placed(dialogkit::EtchedLine(p), 0, 1200, 6495, 30);
  Command1 = dialogkit::Placed(new QPushButton(QStringLiteral("确定"), p), 3000, 1455, 975, 375);
  Command2 = dialogkit::Placed(new QPushButton(QStringLiteral("取消"), p), 4200, 1455, 975, 375);
  Command9 = dialogkit::Placed(new QPushButton(QStringLiteral("帮助"), p), 5400, 1455, 975, 375);

  connect(Command1, &QPushButton::clicked, this, &SetGroup::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &QDialog::close);
  connect(Command9, &QPushButton::clicked, this,
          [] { ShowTip(QString::fromUtf8(kGroupHelp), -1); });
  connect(Command7, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(Command8, &QPushButton::clicked, this, [this] { Step(1); });
  // Connected to clicked, which setChecked does not emit; LoadGroup can therefore set the buttons
  // without starting a store halfway through loading.
  connect(Option1_0, &QRadioButton::clicked, this, &SetGroup::Option_Click);
  connect(Option1_1, &QRadioButton::clicked, this, &SetGroup::Option_Click);
  connect(Command4, &QPushButton::clicked, this, &SetGroup::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &SetGroup::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &SetGroup::Command6_Click);
  LoadGroup();
}

// True when gp lies within the list and the list has a named first record; a first record without
// a name counts as an empty list.
bool SetGroup::shown() const {
  const GroupRecord* g = At(M.Groups, gp);
  return g && !M.Groups[0].名称.isEmpty();
}

void SetGroup::LoadGroup() {
  List1->clear();
  List2->clear();
  for (QLineEdit* box : {Text1, Text2, Text3, Text4}) box->clear();
  // Name and identity are reset before the test below. With nothing shown, the empty name makes
  // ApplyGroup succeed without storing and makes delete and rename do nothing.
  loadedName_.clear();
  shownGroup_ = ShownRecord();
  if (!shown()) return;
  shownGroup_ = ShownRecord(RecordKind::Group, gp);
  const GroupValues v = LoadGroupValues(gp);
  loadedName_ = v.name;
  // The values as loaded, which ApplyGroup passes along beside the edited ones.
  loaded_ = v;
  Text1->setText(v.name);
  Text4->setText(v.pinyin);
  Text3->setText(v.teacherTs);
  Text2->setText(v.subjectCodes);
  (v.isSubject ? Option1_0 : Option1_1)->setChecked(true);
  const GroupListing listing = ListGroup(gp);
  List1->addItems(listing.courses);
  List2->addItems(listing.teachers);
}

// Returns true when the values were stored or there was nothing to store. During a scheduling run
// it returns false and leaves the boxes as they are; when the store itself fails, it reloads them
// from the list.
bool SetGroup::ApplyGroup() {
  if (loadedName_.isEmpty()) return true;  // nothing shown
  if (RefuseEditDuringRun()) return false;
  GroupValues v;
  v.name = Text1->text();
  v.pinyin = Text4->text();
  v.teacherTs = Text3->text();
  v.subjectCodes = Text2->text();
  v.isSubject = Option1_0->isChecked();
  if (ApplyGroupValues(gp, shownGroup_, loaded_, v)) {
    // Name and values are read back from the model instead of taken from the boxes, so the next
    // store starts from what is really held there.
    loadedName_ = M.Groups[gp].名称;
    loaded_ = LoadGroupValues(gp);
    return true;
  }
  // Show what the list holds now.
  gp = qint16(qBound(0, int(gp), int(UBound(M.Groups))));
  LoadGroup();
  return false;
}

// Points gp at the record the boxes were filled from, wherever it is now. Callers that go on to
// use gp or the loaded name must stop on false.
bool SetGroup::findShown() {
  if (RefuseEditDuringRun()) return false;
  const qint16 again = shownGroup_.Find();
  if (again >= 0) {
    gp = again;
    return true;
  }
  ApplyGroup();  // says why and shows the list as it is now
  return false;
}

void SetGroup::RecordsRenumbered() {
  // Kept hidden after closing, it loads afresh at its next showing.
  if (!isVisible()) return;
  // A successful follow moves only gp and keeps the boxes, with any edits in them. The callback
  // tests visibility again for itself, so that a dialog closed before it runs raises no message.
  const qint16 again = FollowShown(this, shownGroup_, [this] {
    if (isVisible()) findShown();
  });
  if (again >= 0) gp = again;
}

void SetGroup::Command1_Click() {
  // Stays open when the store fails, so the user can see what the list holds.
  if (ApplyGroup()) close();
}

void SetGroup::Step(int by) {
  // Stores before moving, because LoadGroup below overwrites the boxes.
  if (!ApplyGroup()) return;
  const int next = gp + by;
  // At either end gp stays put, but the edits have been stored and the same record is loaded
  // again.
  if (next >= 0 && next <= UBound(M.Groups)) gp = qint16(next);
  LoadGroup();
}

void SetGroup::Option_Click() {
  // Switching between subject and group is stored at once, together with any other pending edits;
  // the reload then lists the courses and teachers for the new kind.
  if (ApplyGroup()) LoadGroup();
}

void SetGroup::Command4_Click() {
  const QString answer = UI().InputBox(
      QStringLiteral("请输入新学科或者组的名字（多个名字间用\"|\"分开）："), QString());
  if (RefuseEditDuringRun()) return;
  // The prompt may name several groups, so the index to show next is taken from the result instead
  // of being worked out here.
  gp = AddGroupsFromList(answer, gp, -1);
  LoadGroup();
}

void SetGroup::Command5_Click() {
  // Finding the record first makes sure that the deletion below, which reads the name at gp, hits
  // the group on screen.
  if (loadedName_.isEmpty() || !findShown()) return;
  if (UI().MessageBox(QStringLiteral("所有班的这门课程都会被删除，是否继续？"), MsgButtons::YesNo,
                      MsgIcon::Question) == MsgAnswer::Yes)
    DeleteGroup(M.Groups[gp].名称);
  gp = qint16(qMax(0, gp - 1));
  LoadGroup();
}

void SetGroup::Command6_Click() {
  // The name box must still hold the loaded name, because its text serves as the old name in
  // RenameGroup; a name typed over it but not stored would match no such group.
  if (loadedName_.isEmpty() || Text1->text() != loadedName_ || !findShown()) return;
  QString oldName = Text1->text();
  QString answer = conv::Trim(UI().InputBox(QStringLiteral("请输入新的组名："), Text1->text()));
  // A negative result means no rename, and the dialog is left as it was.
  if (RenameGroup(oldName, answer) >= 0) LoadGroup();
}

void SetGroup::EditSlots(QLineEdit* box) {
  // No title of its own: the editor keeps its "不能上课的特殊安排".
  const SlotMaskDialog edit = InstalledSlotMaskDialog();
  // Does nothing when no editor is installed. The result goes into the box only and reaches the
  // group with the next ApplyGroup.
  if (edit) box->setText(edit(QString(), box->text()));
}

bool SetGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Text2 || watched == Text3) EditSlots(static_cast<QLineEdit*>(watched));
  }
  // The release is passed on as well, so the box can finish its own handling of the click.
  return QDialog::eventFilter(watched, event);
}

void SetGroup::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int w = width(), h = height();
  const int listWidth = qMax(1, w - 240 / 15);
  // The two lists share the height left above Picture1: at 365 pixels, with the panel 137 high,
  // each gets (365 - 137 - 29) / 2 = 99. The lower bound of 1 keeps the size positive in a very
  // small window.
  const int listHeight = qMax(1, (h - Picture1->height() - 440 / 15) / 2);
  List1->setGeometry(List1->x(), List1->y(), listWidth, listHeight);
  List2->setGeometry(List2->x(), List1->y() + listHeight + 60 / 15, listWidth, listHeight);
  const int twipsWide = listWidth * 15;
  // Courses get a column for about every 2000 twips and teachers, whose entries are shorter, one
  // for every 1000. A window 444 pixels wide gives lists of 428 pixels or 6420 twips, hence 3 and
  // 6 columns.
  setColumns(List1, int(std::nearbyint(twipsWide / 2000.0)));
  setColumns(List2, int(std::nearbyint(twipsWide / 1000.0)));
  Picture1->move(w - Picture1->width() - 100 / 15, h - Picture1->height() - 400 / 15);
}

void ShowSetGroup(QWidget* owner, std::optional<qint16> gp, bool modal) {
  // Must be set before the dialog is built or reloaded, since both read gp; without a value the
  // last group is kept.
  if (gp) SetGroup::gp = *gp;
  dialogkit::ShowSingle(g_dialog, owner, modal, [](SetGroup& d) { d.LoadGroup(); });
}

SetGroup* OpenSetGroup() { return g_dialog; }

}  // namespace zu
