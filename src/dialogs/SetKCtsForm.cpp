/*
 * Edits one combined-class course at a time, in a single window tracked by g_kctsWindow. ReWrite
 * fills the widgets from record t and remembers that record's identity and values. StoreCourse
 * goes the other way, but only after findShown has located the same course with the same values.
 * Teachers, classes and slots picked in between live in the widgets alone until they are stored.
 * RecordsRenumbered adjusts t and the class rows when records move, so that a later store reaches
 * the right course and classes.
 */
#include "dialogs/SetKCtsForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/DialogKit.h"
#include "dialogs/SetKCts.h"
#include "dialogs/selectTsSJ.h"
#include "mainwindow/Pickers.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/RunState.h"
#include "model/School.h"

namespace zu {
namespace {

using dialogkit::Twips;

// Turns null by itself when the window is deleted, which WA_DeleteOnClose does on closing, so a
// closed editor counts as none.
QPointer<SetKCts> g_kctsWindow;

// The class a row of the class list stands for, found by its serial; -1
// when it is gone.
qint16 classOfRow(const QListWidgetItem* item) {
  return IndexOfSerial(RecordKind::Class, item->data(Qt::UserRole).toULongLong());
}

QString helpText() {
  return QStringLiteral(
      "合班课，也叫大课，是将多个班合在一起上课。本系统支持多个老师上共一个班的共一节课、同一个老师"
      "同时上多个班的课、多个老师同时上多个班的课，具体的操作方法是：\r\n"
      "    一、单击\"新建\"，选择一门要合上的课程。\r\n"
      "    二、单击\"教师列表\"下面的空白，在弹出的窗口中选择上课的老师，可以同时选择多个。\r\n"
      "    三、在班级列表中选择上这节大课的班，可以选择多个。\r\n"
      "    四、单击课表后面的空白处，安排上这节大课的时间。\r\n"
      "    五、如果你是分了单双周排课的话，你还可以选择要上节课具体是哪一周\r\n"
      "\r\n"
      "注意：合课课全部是人为操作，电脑不对合班课进行任何错误判断，也不对合班课进行任何调整，所以除"
      "非"
      "确实有必要，请避免使用合班课。");
}

}  // namespace

qint16 SetKCts::t = 0;

SetKCts::SetKCts(QWidget* owner) : QDialog(owner) {
  dialogkit::FixedDialog(this, QStringLiteral("设置大课（合班课）"), 7425, 4425);
  setAttribute(Qt::WA_DeleteOnClose);

  (new QLabel(QStringLiteral("教师列表:"), this))->setGeometry(Twips(120, 120, 1500, 255));
  List1 = dialogkit::ColumnList(this);
  List1->setGeometry(Twips(120, 360, 3495, 1335));
  (new QLabel(QStringLiteral("班级列表:"), this))->setGeometry(Twips(3720, 120, 1500, 255));
  List2 = dialogkit::ColumnList(this);
  List2->setGeometry(Twips(3720, 360, 3585, 2895));

  (new QLabel(QStringLiteral("课程名称"), this))->setGeometry(Twips(120, 1860, 855, 255));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(Twips(960, 1800, 2055, 375));
  dialogkit::NameBox(Text1);
  Command12 = new QPushButton(QStringLiteral("↑"), this);
  Command12->setGeometry(Twips(3120, 1785, 375, 200));
  Command11 = new QPushButton(QStringLiteral("↓"), this);
  Command11->setGeometry(Twips(3120, 1985, 375, 200));

  (new QLabel(QStringLiteral("课表"), this))->setGeometry(Twips(120, 2400, 855, 255));
  Text2 = new QLineEdit(this);
  Text2->setReadOnly(true);
  Text2->setGeometry(Twips(960, 2340, 2535, 315));
  // The box is read-only; a mouse release on it, caught in eventFilter, opens the slot window
  // instead.
  Text2->installEventFilter(this);

  const char* const options[] = {"全部", "第1周", "第2周", "第3周", "第4周"};
  // Button i stands for 周 = i - 1: button 0 is -1, every week, and button 2 is week index 1.
  // ReWrite and StoreCourse both rely on this offset.
  for (int i = 0; i < 5; ++i) {
    auto* o = new QRadioButton(QString::fromUtf8(options[i]), this);
    o->setGeometry(Twips(120 + 1000 * i, 2820, 975, 255));
    Option1.append(o);
  }

  Command13 = new QPushButton(QStringLiteral("新建"), this);
  Command13->setGeometry(Twips(120, 3360, 975, 375));
  Command14 = new QPushButton(QStringLiteral("删除"), this);
  Command14->setGeometry(Twips(1200, 3360, 975, 375));
  Label4 = new QLabel(this);
  Label4->setGeometry(Twips(2400, 3420, 1215, 255));
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setGeometry(Twips(3720, 3360, 975, 375));
  Command2 = new QPushButton(QStringLiteral("取消"), this);
  Command2->setGeometry(Twips(4920, 3360, 975, 375));
  Command3 = new QPushButton(QStringLiteral("帮助"), this);
  Command3->setGeometry(Twips(6120, 3360, 975, 375));
  // A refused or failed store leaves the window open.
  connect(Command1, &QPushButton::clicked, this, [this] {
    if (StoreCourse()) close();
  });
  connect(Command2, &QPushButton::clicked, this, &QDialog::close);
  connect(Command3, &QPushButton::clicked, this, [] { ShowTip(helpText(), -1); });
  connect(Command11, &QPushButton::clicked, this, &SetKCts::Next);
  connect(Command12, &QPushButton::clicked, this, &SetKCts::Previous);
  connect(Command13, &QPushButton::clicked, this, &SetKCts::NewCourse);
  connect(Command14, &QPushButton::clicked, this, &SetKCts::DeleteCourse);
  // Mouse events of a list arrive at its viewport, so the filter has to sit there and not on the
  // list itself.
  List1->viewport()->installEventFilter(this);
  List2->viewport()->installEventFilter(this);
  ReWrite();
}

void SetKCts::ReWrite() {
  if (M.SpecialCourses.isEmpty()) M.SpecialCourses.append(SpecialCourseRecord{});
  // t is static and outlives the window, so the list may have become shorter since it was set.
  if (t < 0 || t >= M.SpecialCourses.size()) t = 0;
  const SpecialCourseRecord& r = M.SpecialCourses[t];
  // Identity and values are taken together, since findShown needs both: one to find the course
  // after it moved, the other to notice a change made elsewhere.
  shownCourse_ = ShownRecord(RecordKind::Course, t);
  shown_ = r;
  // Record 0 without a name means there is no course to edit. Then only 新建, 确定, 取消 and 帮助 stay
  // usable.
  const bool any = !M.SpecialCourses[0].课程.isEmpty();
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != Command13 && w != Command1 && w != Command2 && w != Command3) w->setEnabled(any);
  showPlace();
  Text2->clear();
  Text1->setText(r.课程);
  List1->clear();
  List2->clear();
  for (const QString& name : r.教师) List1->addItem(name);
  for (const QString& key : ClassKeysByGrade()) {
    auto* item = new QListWidgetItem(key, List2);
    // The serial still identifies the class after a rename, when the row's text no longer matches
    // its key.
    item->setData(Qt::UserRole, M.Classes[FindClass(key)].Serial.Value());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(r.班级.contains(key) ? Qt::Checked : Qt::Unchecked);
  }
  Text2->setText(CourseSlotText(r));
  const int option = r.周 + 1;
  for (int i = 0; i < Option1.size(); ++i) {
    // With 周数 = 2, buttons 0 to 2 are visible: all weeks, the first and the second.
    Option1[i]->setVisible(i <= M.周数);
    Option1[i]->setChecked(i == option);
  }
}

void SetKCts::showPlace() {
  Label4->setText(QStringLiteral("当前:%1/%2").arg(t + 1).arg(M.SpecialCourses.size()));
}

bool SetKCts::findShown() {
  // An empty course has no identity: its record must still be empty.
  const qint16 now = shownCourse_.IsNone() ? t : shownCourse_.Find();
  // The whole record is compared, so a single changed field is enough to refuse the store and keep
  // the other change.
  if (At(M.SpecialCourses, now) && M.SpecialCourses[now] == shown_) {
    t = now;
    return true;
  }
  UI().MessageBox(QStringLiteral("这门合班课已被删除或者改动，刚才的修改没有保存。"),
                  MsgButtons::Ok, MsgIcon::Exclamation);
  // Takes a fresh copy of a valid record, so the next store has something current to compare with.
  ReWrite();
  return false;
}

bool SetKCts::StoreCourse() {
  // When the edit is refused, findShown is not reached, so the widgets keep what was entered.
  if (RefuseEditDuringRun() || !findShown()) return false;
  ShownCourse s;
  s.课程 = Text1->text();
  for (int i = 0; i < List1->count(); ++i) s.教师.append(List1->item(i)->text());
  for (int i = 0; i < List2->count(); ++i) {
    // A class by its identity: the list may be older than a rename.
    const QListWidgetItem* item = List2->item(i);
    const qint16 ban = classOfRow(item);
    if (item->checkState() == Qt::Checked && ban >= 0) s.班级.append(M.Classes[ban].Key());
  }
  s.slotText = Text2->text();
  s.周 = -1;
  // The inverse of the offset in ReWrite: button 1 gives week 0. With no button checked, 周 stays
  // -1, every week.
  for (int i = 0; i < Option1.size(); ++i)
    if (Option1[i]->isChecked()) s.周 = qint16(i - 1);
  StoreSpecialCourse(t, s);
  // Without the new copy, another store from this window would take its own change for one made
  // elsewhere.
  shown_ = M.SpecialCourses[t];
  return true;
}

void SetKCts::Next() {
  if (!StoreCourse()) return;
  // At the last course t stays, and the press just stores and reloads.
  if (t < M.SpecialCourses.size() - 1) ++t;
  ReWrite();
}

void SetKCts::Previous() {
  if (!StoreCourse()) return;
  if (t > 0) --t;
  ReWrite();
}

void SetKCts::NewCourse() {
  const QString chosen =
      pickers::SelectGroup ? pickers::SelectGroup(parentWidget(), QString(), 1) : QString();
  if (chosen.isEmpty()) return;
  // Only the first name of a "|" list is used: "A|B|" gives "A".
  const QString name = chosen.section(u'|', 0, 0).trimmed();
  if (name.isEmpty() || RefuseEditDuringRun()) return;
  Text1->setText(name);
  t = NewSpecialCourse(name);
  ReWrite();
}

void SetKCts::DeleteCourse() {
  if (RefuseEditDuringRun() || !findShown()) return;
  t = DeleteSpecialCourseRecord(t);
  ReWrite();
}

void SetKCts::RecordsRenumbered() {
  // A negative result leaves t as it is. The callback is findShown, which reports the lost course
  // and reloads.
  const qint16 now = FollowShown(this, shownCourse_, [this] { findShown(); });
  if (now >= 0) t = now;
  // Refreshed even if t stayed, because the number of courses may have changed.
  showPlace();
  // Runs backwards because deleting an item takes its row out and shifts the rows after it. The
  // remaining rows are relabelled in place, so their ticks survive.
  for (int i = List2->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = List2->item(i);
    const qint16 ban = classOfRow(item);
    if (ban < 0)
      delete item;
    else
      item->setText(M.Classes[ban].Key());
  }
}

bool SetKCts::CheckNamed() {
  if (!Text1->text().isEmpty()) return true;
  UI().MessageBox(QStringLiteral("请先单击\"新建\"新建一门课程的大课。"), MsgButtons::Ok);
  for (int i = 0; i < List2->count(); ++i) List2->item(i)->setCheckState(Qt::Unchecked);
  return false;
}

void SetKCts::ChooseTeachers() {
  if (!CheckNamed()) return;
  QString given;
  for (int i = 0; i < List1->count(); ++i) given += List1->item(i)->text() + u'|';
  // With no picker installed the given list comes back, and the teachers stay as they were.
  const QString chosen =
      pickers::SelectTea ? pickers::SelectTea(parentWidget(), given, 0, false) : given;
  List1->clear();
  // The text ends in "|", so the split leaves an empty last piece that must not become a row.
  for (const QString& name : chosen.split(u'|'))
    if (!name.isEmpty()) List1->addItem(name);
}

void SetKCts::ChooseSlots() {
  if (!CheckNamed()) return;
  // Changes the box only; StoreCourse later passes this text on as slotText.
  Text2->setText(RunSlotMask(parentWidget(), selectTsSJ::Kind::HB,
                             QStringLiteral("请选择大课的上课时间"), Text2->text(),
                             QStringLiteral("√")));
}

bool SetKCts::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    if (o == List1->viewport()) {
      ChooseTeachers();
      return true;
    }
    if (o == List2->viewport()) {
      // A click anywhere on a class ticks or unticks it.
      if (!CheckNamed()) return true;
      const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
      if (QListWidgetItem* item = List2->itemAt(at))
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      // The release is swallowed, otherwise the list's own check box handling could toggle the
      // item a second time.
      return true;
    }
    // ReWrite disables the box while there is no course, and a release on it then opens nothing.
    if (o == Text2 && Text2->isEnabled()) {
      ChooseSlots();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void ShowSetKCts(QWidget* owner, std::optional<qint16> course) {
  if (course) {
    // Set before the window is built or reloaded, because ReWrite reads t in both cases.
    SetKCts::t = *course;
    if (g_kctsWindow) {
      g_kctsWindow->ReWrite();
      g_kctsWindow->raise();
      return;
    }
    g_kctsWindow = new SetKCts(owner);
    // Returns once the dialog is closed; by then it is deleted and g_kctsWindow is null again.
    g_kctsWindow->exec();
    return;
  }
  // A window already open is brought up without a ReWrite here, so entries not yet stored remain.
  if (!g_kctsWindow) g_kctsWindow = new SetKCts(owner);
  dialogkit::Present(g_kctsWindow);
}

}  // namespace zu
