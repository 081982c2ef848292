/*
 * Shows one teacher's fields and courses in boxes and a list, and stores them through
 * ApplyTeacherEdits. LoadTeacher fills the widgets from the model and keeps two snapshots: shown_,
 * which finds the teacher again after records move, and loaded_, against which a store tells what
 * the user changed. ApplyTeacher gathers the widgets, stores them and renews both snapshots; the
 * arrows, 新建 and 编辑 go through it before they reload. Tea is a plain index, so findShown points it
 * at the shown teacher again before a change. Picking courses, groups or slots alters just the
 * widgets until the next store.
 */
#include "dialogs/SetTeaForm.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "dialogs/DialogKit.h"
#include "dialogs/NewTeacher.h"
#include "dialogs/SelectTsTea.h"
#include "dialogs/TeacherAssignment.h"
#include "mainwindow/PaneHost.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Pinyin.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"

namespace zu {
namespace {

using dialogkit::Twips;

const QString kNoCourse = QStringLiteral("你至少应该为一个班设置一门学科！请在班属性里进行设置。");

// Becomes null by itself when the window is deleted on close, which lets ShowSetTea tell an open
// window from a closed one.
QPointer<SetTea> g_window;

void separator(QWidget* parent, int y) {
  dialogkit::Placed(dialogkit::EtchedLine(parent), 0, y, 6645, 30);
}

}  // namespace

// An index into M.Teachers, which can go stale when teachers are added, moved or deleted;
// LoadTeacher sets it to 0 when it is out of range.
qint16 SetTea::Tea = 0;

SetTea::SetTea(QWidget* owner, PaneHost* host) : QDialog(owner), host_(host) {
  dialogkit::FixedDialog(this, QStringLiteral("教师属性"), 6645, 4515);
  // Closing deletes the dialog, so code that runs after close() must not count on it for long.
  setAttribute(Qt::WA_DeleteOnClose);

  ListView1 = new QTreeWidget(this);
  ListView1->setGeometry(Twips(0, 120, 6615, 1815));
  ListView1->setRootIsDecorated(false);
  // The list's menu is opened by eventFilter on a right button release instead.
  ListView1->setContextMenuPolicy(Qt::NoContextMenu);
  QStringList headers{QStringLiteral("科目"), QStringLiteral("班级")};
  // The column order is a contract with addRow and Rows: course, class, then one hours column per
  // lesson type from column 2 on.
  headers += M.所有课性质;
  ListView1->setHeaderLabels(headers);
  ListView1->setColumnWidth(0, Twips(0, 0, 700, 0).width());
  ListView1->setColumnWidth(1, Twips(0, 0, 1440, 0).width());
  for (int c = 2; c < headers.size(); ++c)
    ListView1->setColumnWidth(c, Twips(0, 0, 700, 0).width());
  ListView1->setStyleSheet(QStringLiteral("QTreeWidget::item { border: 1px solid #d0d0d0; }"));
  ListView1->viewport()->installEventFilter(this);

  Command1 = new QPushButton(QStringLiteral("任课情况"), this);
  Command1->setGeometry(Twips(5400, 2040, 975, 375));
  Label4 = new QLabel(this);
  Label4->setGeometry(Twips(840, 2040, 4500, 450));
  const char* const faces[] = {"?", "男", "女"};
  const char* const colours[] = {"#c0c0c0", "#4080ff", "#ff70a0"};
  // The position in Image1 is the sex value itself: 0 unknown, 1 男, 2 女. shownSex and SetSex rely
  // on this order.
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromUtf8(faces[i]), this);
    l->setGeometry(Twips(150, 1980, 480, 480));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 16px; "
                                    "font-weight: bold")
                         .arg(QString::fromLatin1(colours[i])));
    l->hide();
    Image1.append(l);
  }
  separator(this, 2505);

  (new QLabel(QStringLiteral("教师姓名："), this))->setGeometry(Twips(120, 2760, 975, 255));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(Twips(960, 2640, 1215, 375));
  dialogkit::NameBox(Text1);
  Command7 = new QPushButton(QStringLiteral("↑"), this);
  Command7->setGeometry(Twips(2280, 2600, 375, 220));
  Command8 = new QPushButton(QStringLiteral("↓"), this);
  Command8->setGeometry(Twips(2280, 2840, 375, 220));
  for (int i = 0; i < 2; ++i) {
    auto* o = new QRadioButton(i == 0 ? QStringLiteral("男") : QStringLiteral("女"), this);
    o->setGeometry(Twips(2880, 2640 + 240 * i, 615, 255));
    // Exclusive radio buttons cannot all be unchecked, yet a teacher of unknown sex needs both
    // off. SetSex keeps at most one checked, and checks a button again when a click on it has just
    // switched it off.
    o->setAutoExclusive(false);
    connect(o, &QRadioButton::clicked, this, [this, i] { SetSex(qint16(i + 1)); });
    Option1.append(o);
  }
  (new QLabel(QStringLiteral("拼音码："), this))->setGeometry(Twips(4080, 2640, 735, 270));
  Text4 = new QLineEdit(this);
  Text4->setGeometry(Twips(4800, 2640, 1455, 270));
  (new QLabel(QStringLiteral("所属组："), this))->setGeometry(Twips(4080, 3000, 735, 270));
  Text2 = new QLineEdit(this);
  Text2->setGeometry(Twips(4800, 3000, 1455, 270));
  // Read-only, because a click opens a picker whose answer fills the box; the event filter catches
  // that click.
  Text2->setReadOnly(true);
  Text2->installEventFilter(this);
  (new QLabel(QStringLiteral("特殊情况："), this))->setGeometry(Twips(3840, 3360, 975, 270));
  Text3 = new QLineEdit(this);
  Text3->setGeometry(Twips(4800, 3360, 1455, 270));
  Text3->setReadOnly(true);
  Text3->installEventFilter(this);

  Command4 = new QPushButton(QStringLiteral("新建"), this);
  Command4->setGeometry(Twips(120, 3240, 975, 375));
  Command5 = new QPushButton(QStringLiteral("删除"), this);
  Command5->setGeometry(Twips(1200, 3240, 975, 375));
  Command6 = new QPushButton(QStringLiteral("改名"), this);
  Command6->setGeometry(Twips(2280, 3240, 975, 375));
  separator(this, 3720);
  Command2 = new QPushButton(QStringLiteral("确定"), this);
  Command2->setGeometry(Twips(4200, 3960, 975, 375));
  Command3 = new QPushButton(QStringLiteral("取消"), this);
  Command3->setGeometry(Twips(5400, 3960, 975, 375));

  Menu_R = new QMenu(this);
  connect(Menu_R->addAction(QStringLiteral("增加")), &QAction::triggered, this,
          &SetTea::Courses_Click);
  connect(Menu_R->addAction(QStringLiteral("删除")), &QAction::triggered, this, &SetTea::RemoveRow);
  connect(Menu_R->addAction(QStringLiteral("编辑")), &QAction::triggered, this, &SetTea::EditRow);

  connect(Command1, &QPushButton::clicked, this, &SetTea::Courses_Click);
  connect(Command2, &QPushButton::clicked, this, [this] {
    // The window stays open when the store was refused, the teacher is gone, or the user wants to
    // go on editing.
    if (ApplyTeacher(true)) close();
  });
  // Closes without a store, but what the arrows or other commands have already stored stays in the
  // model.
  connect(Command3, &QPushButton::clicked, this, &QDialog::close);
  connect(Command7, &QPushButton::clicked, this, &SetTea::Previous);
  connect(Command8, &QPushButton::clicked, this, &SetTea::Next);
  connect(Command4, &QPushButton::clicked, this, &SetTea::NewTeacherClick);
  connect(Command5, &QPushButton::clicked, this, &SetTea::DeleteTeacherClick);
  connect(Command6, &QPushButton::clicked, this, &SetTea::RenameClick);
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &SetTea::EditRow);
  LoadTeacher();
}

QString SetTea::name() const {
  const TeacherRecord* t = At(M.Teachers, Tea);
  return t ? t->姓名 : QString();
}

// Reads the sex back from the face that is not hidden. isHidden tells whether a face was hidden
// itself, so the answer also holds while the dialog is not on screen, when isVisible would be
// false for all three.
qint16 SetTea::shownSex() const {
  for (qint16 i = 0; i < 3; ++i)
    if (!Image1[i]->isHidden()) return i;
  return 0;
}

void SetTea::SetSex(qint16 sex) {
  Option1[0]->setChecked(sex == 1);
  Option1[1]->setChecked(sex == 2);
  for (int i = 0; i < 3; ++i) Image1[i]->setVisible(i == sex);
}

void SetTea::addRow(const TeacherCourseRow& r) {
  QStringList texts{r.名称, r.classKey};
  for (qsizetype t = 0; t < M.所有课性质.size(); ++t)
    texts.append(QString::number(r.hours.value(t)));
  auto* item = new QTreeWidgetItem(ListView1, texts);
  // Serial and teacher have no column, so they travel as item data: the serial finds the class
  // after a rename, and the teacher is the base when the row is merged at a store.
  item->setData(1, Qt::UserRole, r.classSerial);
  item->setData(0, Qt::UserRole, r.教师);
}

// The reverse of addRow: texts and item data become rows again, in the order shown. The list is
// the only place where the user's course changes live before a store.
QList<TeacherCourseRow> SetTea::Rows() const {
  QList<TeacherCourseRow> rows;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = ListView1->topLevelItem(i);
    TeacherCourseRow r{it->text(0),
                       it->text(1),
                       {},
                       it->data(1, Qt::UserRole).toULongLong(),
                       it->data(0, Qt::UserRole).toString()};
    for (int c = 2; c < ListView1->columnCount(); ++c) r.hours.append(it->text(c).toShort());
    rows.append(r);
  }
  return rows;
}

void SetTea::LoadTeacher() {
  const TeacherRecord* first = At(M.Teachers, 0);
  // An empty first teacher counts as no teachers at all; then everything but 新建 is disabled.
  const bool any = first && !first->姓名.isEmpty();
  for (QWidget* w :
       QList<QWidget*>{ListView1, Text1, Text4, Text2, Text3, Option1[0], Option1[1], Command1,
                       Command2, Command3, Command5, Command6, Command7, Command8})
    w->setEnabled(any);
  Command4->setEnabled(true);
  if (Tea < 0 || Tea >= M.Teachers.size()) Tea = 0;
  TeacherRecord* t = At(M.Teachers, Tea);
  // Taken after Tea was brought into range, so the snapshot belongs to the teacher whose fields
  // are shown.
  shown_ = ShownRecord(RecordKind::Teacher, Tea);
  loadedName_ = t ? t->姓名 : QString();
  Text1->setText(loadedName_);
  ListView1->clear();
  Text4->clear();
  Text2->clear();
  Text3->clear();
  for (QLabel* l : Image1) l->hide();
  Option1[0]->setChecked(false);
  Option1[1]->setChecked(false);
  if (t && !t->姓名.isEmpty()) {
    // A missing pinyin code is written to the model right here, before loaded_ is taken, so that
    // the next store does not see it as the user's change.
    if (t->拼音码.isEmpty()) t->拼音码 = PinyinInitials(t->姓名);
    Text4->setText(t->拼音码);
    Text3->setText(t->特殊情况);
    Text2->setText(t->所属组);
    // A stored value outside 0 to 2 has no face and is shown as unknown.
    SetSex(t->性别 >= 0 && t->性别 <= 2 ? t->性别 : 0);
    if (host_) host_->TreeView1Select(t->姓名, QStringLiteral("Ste"));
    for (const TeacherCourseRow& r : TeacherCourses(t->姓名)) addRow(r);
  }
  // Taken last, from the model and not from the widgets, so it includes the pinyin code filled in
  // above.
  loaded_ = TeacherEditsOf(Tea);
  ShowHoursSummary();
}

void SetTea::ShowHoursSummary() {
  // Counts the rows in the list, not the stored courses, so the label follows changes that are not
  // stored yet.
  const HoursSummary s = TeacherHoursSummary(Rows());
  Label4->setText(s.text);
  Label4->setStyleSheet(s.tooMany ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

// On success only Tea changes and the boxes keep their unsaved edits; on failure LoadTeacher has
// already replaced them, so a caller must stop at false.
bool SetTea::findShown() {
  const qint16 t = shown_.Find();
  if (t >= 0) {
    Tea = t;
    return true;
  }
  UI().MessageBox(QStringLiteral("这位教师已被删除或者改名，刚才的修改没有保存。"), MsgButtons::Ok,
                  MsgIcon::Exclamation);
  LoadTeacher();
  return false;
}

void SetTea::RecordsRenumbered() {
  const qint16 t = FollowShown(this, shown_, [this] { findShown(); });
  if (t >= 0) Tea = t;
  // The course rows show their classes as they are called now.
  const QList<TeacherCourseRow> shown = Rows();
  // loaded_ keeps its old class keys; ApplyTeacherEdits refreshes them itself at the next store.
  const QList<TeacherCourseRow> now = RowsOfClassesNow(shown);
  // Rebuilding the list loses the current row, so it is left alone when no class changed its key.
  if (now == shown) return;
  ListView1->clear();
  for (const TeacherCourseRow& r : now) addRow(r);
  ShowHoursSummary();
}

// The order matters: the run check comes before anything is touched, and findShown before Tea is
// used. With ask set, the question about a teacher without courses comes after the store, so
// answering yes keeps the dialog open but takes nothing back.
bool SetTea::ApplyTeacher(bool ask) {
  if (RefuseEditDuringRun()) return false;
  if (shown_.IsNone()) return true;  // no teacher was shown
  if (!findShown()) return false;
  TeacherEdits e;
  e.name = Text1->text();
  e.pinyin = Text4->text();
  e.groups = Text2->text();
  e.special = Text3->text();
  e.sex = shownSex();
  e.rows = Rows();
  ApplyTeacherEdits(Tea, loaded_, e);
  // The store may have renamed the teacher, so all snapshots are taken anew; with the old ones the
  // next store would compare against values that no longer hold.
  shown_ = ShownRecord(RecordKind::Teacher, Tea);
  loadedName_ = shown_.Name();
  loaded_ = TeacherEditsOf(Tea);  // the next store writes what changed since
  if (ask && (e.rows.isEmpty() || e.rows.first().名称.isEmpty()))
    return UI().MessageBox(QStringLiteral("你应该为这个教师选择至少安排一门学科任课(单击“任课情况”"
                                          "按钮)。是否修改后继续？"),
                           MsgButtons::YesNo) != MsgAnswer::Yes;
  return true;
}

void SetTea::Courses_Click() {
  const QList<TeacherCourseRow> rows = RowsOfClassesNow(Rows());
  // The callback ticks the courses that are in the list now, unsaved changes included, not those
  // the model gives the teacher.
  const QString sstr = BuildTeacherAssignment([&rows](qint16 ban, qint16 km) {
    const TeacherCourseRow r = CourseRow(ban, km);
    return IsCourseListed(rows, r.classKey, r.名称);
  });
  if (sstr.isEmpty()) {
    UI().MessageBox(kNoCourse, MsgButtons::Ok);
    if (!ApplyTeacher(false)) return;
    // The owner is read before close() and becomes the next window's parent, because this dialog
    // is about to be deleted.
    QWidget* owner = parentWidget();
    close();
    OpenWindow(LinkedWindow::SetBan,
               WindowArgs{.index = qint16(0), .host = host_, .owner = owner, .modal = true});
    return;
  }
  // Courses named after no group cannot be picked: say so before an apply
  // takes them from the teacher.
  const QList<TeacherCourseRow> unoffered = UnofferedCourses(rows);
  if (!unoffered.isEmpty()) {
    QStringList names;
    for (const TeacherCourseRow& r : unoffered) names.append(r.classKey + u' ' + r.名称);
    UI().MessageBox(QStringLiteral("下列课程没有同名的科目/组，不能在这里选择，"
                                   "确定后该教师将不再任教：\n") +
                        names.join(u'\n'),
                    MsgButtons::Ok);
  }
  // Without a picker the unchanged text comes back, and the list is rebuilt from the same ticks.
  const QString back = pickers::SelectKM4 ? pickers::SelectKM4(this, Tea, sstr) : sstr;
  ListView1->clear();
  for (const AssignmentEntry& a : StrtoSZ(back))
    if (a.Ticked) addRow(CourseRow(a.ClassIndex, a.CourseIndex));
  ShowHoursSummary();
}

void SetTea::Previous() {
  // Tea has to be right before it is compared with the ends of the list, since the teacher may
  // have moved meanwhile. When findShown has loaded another teacher, the step is dropped.
  if (!shown_.IsNone() && !findShown()) return;
  if (Tea <= 0 || !ApplyTeacher(false)) return;
  --Tea;
  LoadTeacher();
}

void SetTea::Next() {
  if (!shown_.IsNone() && !findShown()) return;
  if (Tea >= M.Teachers.size() - 1 || !ApplyTeacher(false)) return;
  ++Tea;
  LoadTeacher();
}

void SetTea::NewTeacherClick() {
  // Stored first, because LoadTeacher below overwrites every box.
  if (!ApplyTeacher(false)) return;
  ShowNewTeacher(this, true);
  Tea = NewTeacher::NewTeaid;
  LoadTeacher();
}

void SetTea::DeleteTeacherClick() {
  if (RefuseEditDuringRun() || !findShown()) return;
  // Noted before the deletion changes the count. With 5 teachers and Tea at 4, Tea goes to 3;
  // deleting the only teacher gives -1, which is set back to 0.
  const bool last = Tea == M.Teachers.size() - 1;
  if (DeleteTeacher(name()) < 0) return;
  if (last) --Tea;
  if (Tea < 0) Tea = 0;
  if (host_ && !name().isEmpty()) host_->TreeView1Select(name(), QStringLiteral("Ste"));
  LoadTeacher();
}

void SetTea::RenameClick() {
  const QString answer =
      UI().InputBox(QStringLiteral("请输入新教师的名字："), Text1->text()).trimmed();
  // Checked after the input box closes, since a run may have begun or the teacher may have gone
  // while it was open.
  if (answer.isEmpty() || RefuseEditDuringRun() || !findShown()) return;
  if (RenameTeacherAt(Tea, answer) < 0) return;
  shown_ = ShownRecord(RecordKind::Teacher, Tea);
  loadedName_ = name();
  // Name and pinyin are brought up to date in loaded_ too, or the next store would take the rename
  // for a change made elsewhere. The dialog is not reloaded, so unsaved edits in the other boxes
  // stay.
  loaded_.name = loadedName_;
  Text1->setText(answer);
  if (const TeacherRecord* t = At(M.Teachers, Tea)) {
    Text4->setText(t->拼音码);
    loaded_.pinyin = t->拼音码;
  }
}

void SetTea::RemoveRow() {
  QTreeWidgetItem* it = ListView1->currentItem();
  if (!it || !it->isSelected()) return;
  // Deleting the item takes it out of the list; the teacher loses the course in the model at the
  // next store.
  delete it;
  ShowHoursSummary();
}

void SetTea::EditRow() {
  QTreeWidgetItem* it = ListView1->currentItem();
  if (!it || !it->isSelected()) return;
  // Copied before the store, because the list may be cleared and refilled during it and the item
  // would then be gone.
  const QString key = it->text(1), course = it->text(0);
  if (!ApplyTeacher(false)) return;
  const qint16 ban = FindClass(key);
  const qint16 km = FindClassSubject(ban, course);
  if (ban >= 0 && km >= 0)
    OpenWindow(LinkedWindow::KmForm,
               WindowArgs{.index = km, .index2 = ban, .host = host_, .owner = parentWidget()});
  LoadTeacher();
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ListView1->topLevelItem(i);
    // LoadTeacher made new items, so the row is found again by class and course; when the course
    // is no longer the teacher's, no row is selected.
    if (row->text(1) == key && row->text(0) == course) {
      ListView1->setCurrentItem(row);
      break;
    }
  }
}

void SetTea::ChooseGroups() {
  if (pickers::SelectGroup) Text2->setText(pickers::SelectGroup(this, Text2->text(), 0));
}

void SetTea::ChooseSpecial() {
  const QString back =
      pickers::SelectTsTea ? pickers::SelectTsTea(this, Text3->text()) : Text3->text();
  // The teacher is never exclusive with himself.
  const QString own = name();
  QStringList entries = back.split(u'|');
  // An entry is blanked, not removed, because its place in the text is its slot: for 张三, "张三||李四"
  // becomes "||李四".
  for (QString& e : entries)
    if (!own.isEmpty() && e == own) e.clear();
  bool any = false;
  for (const QString& e : entries) any = any || !e.isEmpty();
  // When all entries are blank the box gets an empty text instead of a row of bare separators.
  Text3->setText(any ? entries.join(u'|') : QString());
}

bool SetTea::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    // The filter sees the event before the box does, so it has to test for a disabled box itself.
    if (o == Text2 && Text2->isEnabled()) {
      ChooseGroups();
      return true;
    }
    if (o == Text3 && Text3->isEnabled()) {
      ChooseSpecial();
      return true;
    }
    if (o == ListView1->viewport() && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      Menu_R->popup(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void ShowSetTea(QWidget* owner, PaneHost* host, std::optional<qint16> tea) {
  // Set before the window is made, because the constructor loads the teacher that Tea points to.
  if (tea) SetTea::Tea = *tea;
  if (g_window) {
    // With no teacher given, an open window is only brought forward and keeps what is in its
    // boxes.
    if (tea) g_window->LoadTeacher();
  } else {
    g_window = new SetTea(owner, host);
  }
  dialogkit::Present(g_window);
}

}  // namespace zu
