/*
 * Edits one class: its names, head teacher, preset flag and the ordered list of its subjects.
 * LoadClass fills the controls from the model and keeps a snapshot in loaded_; ApplyClassEdits
 * merges the boxes the user changed back into the records. Class indexes can shift while the
 * dialog is open, so the shown class is found again through shown_ and shownKey_, and handlers
 * that write ask storableClass for its index first. Coming back from another window of the program
 * reloads the dialog, but a Busy guard puts that off until the running handler has finished.
 */
#include "dialogs/SetBan.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "dialogs/ClassSettings.h"
#include "dialogs/DialogKit.h"
#include "dialogs/InstallClassDialogs.h"
#include "dialogs/NewBan.h"
#include "dialogs/SetLj.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "mainwindow/TimetablePane.h"
#include "model/ChangeRecord.h"
#include "model/EditedFields.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/Presets.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"
#include "rules/DayPattern.h"
#include "rules/LessonTransaction.h"
#include "rules/SlotCodes.h"

namespace zu {
namespace {

// The dialog deletes itself on closing; QPointer then turns null, which tells ShowSetBan to build
// a new one.
QPointer<SetBan> g_setBan;
// Index of the class to show. It outlives the dialog, so the next opening without a class starts
// from it, and it is set to 0 where it no longer fits the class list.
qint16 g_ban = 0;
bool g_banNewClassTipShown = false;

// Columns 0 to 3 hold name, teacher, room and special requirements. From here on column 4 + t
// holds the lesson count of type t, with "正课" as type 0.
constexpr int kFirstCountColumn = 4;

// Where the keyboard focus was before the window now taking it: the dialog
// reloads when the user comes back from one of the program's windows, not
// when the program itself is re-entered from elsewhere.
class FocusTrail : public QObject {
 public:
  // Created at the first call and owned by the application. The SetBan constructor calls it early,
  // so that focus changes are recorded before the dialog is first activated.
  static FocusTrail& Get() {
    static FocusTrail* trail = new FocusTrail(qApp);
    return *trail;
  }
  // The activation event may come before or after the focus signal. If the signal has already
  // named this window, the earlier state is in beforeInside_; otherwise lastInside_ still
  // describes it. Example: leaving for another program sets lastInside_ to false; on return the
  // signal shifts that false into beforeInside_, and no reload takes place.
  bool CameFromProgram(const QWindow* self) const {
    return last_ == self ? beforeInside_ : lastInside_;
  }

 private:
  explicit FocusTrail(QObject* parent) : QObject(parent) {
    // The old state has to be shifted before it is overwritten. A null window means that no window
    // of this program has the focus.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
      beforeInside_ = lastInside_;
      lastInside_ = w != nullptr;
      last_ = w;
    });
  }
  // Both start as true, so an activation before any recorded change counts as coming from within
  // the program.
  bool lastInside_ = true;
  bool beforeInside_ = true;
  QPointer<QWindow> last_;
};

QString newClassTip(const ClassRecord& c) {
  return c.年级名 + c.班名 +
         QStringLiteral(
             "已经成功建立，请单击中间的“增加”按钮给这个班设置一些学科吧。\n\n"
             "小技巧：1、在组里面对学科的课时和特殊要求会自动应用到班里新建立的学科上。\n"
             "        2、使用“复制设置”和“粘贴设置”可以快速的让两个班的学科变成一样。\n"
             "        3、在教师属性里面安排教师任课情况比在学科里面设置任课教师更快、更方便。");
}

const char* const kHelp =
    "在这里你可以设置一个班的所有属性：\n"
    "  1.双击学科的名字,可以修改学科的属性.单击\"增加\"可以新增一个学科.单击\"删除\"可以删除你当前"
    "选中的学科.单击\"上移\",\"下移\"可以改变排课时的优先顺序,\"检查\"可以检查你安排的课时总数与你"
    "的课时数是否相合.\n"
    "  2.自定义预设课表  "
    "如果这个班的作息时间与系统默认不相同,请选中它,然后到班的预设视图中去修改.\n"
    "  3.当设置好了一个班以后,你可以使用\"复制设置\"和\"粘贴设置\"使其它的班的设置与这个班一样\n"
    "\n"
    "  本系统可以设置每一个班的课都不相同,每一个班的作息也可以不相同.";

QPushButton* courseButton(const QString& text, const QString& tip) {
  QPushButton* b = dialogkit::Button(text);
  b->setToolTip(tip);
  return b;
}

}  // namespace

// Scope guard for handlers that may open other windows. While one exists, an activation only sets
// reloadPending_; otherwise LoadClass could replace the controls' contents halfway through a
// handler.
class SetBan::Busy {
 public:
  explicit Busy(SetBan* d) : d_(d) { ++d_->busy_; }
  ~Busy() {
    // Handlers nest, for example EditCourse_Click calling AddCourse_Click, so only the outermost
    // guard runs the reload that was put off. A handler may have closed the dialog by then, hence
    // the test for visibility.
    if (--d_->busy_ == 0 && d_->reloadPending_) {
      d_->reloadPending_ = false;
      if (d_->isVisible()) d_->activationReload();
    }
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  SetBan* d_;
};

qint16& SetBanClass() { return g_ban; }
SetBan* OpenSetBan() { return g_setBan; }

SetBan::SetBan(QWidget* owner) : QDialog(owner) {
  FocusTrail::Get();
  setWindowTitle(QStringLiteral("设置班的属性"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* root = new QVBoxLayout(this);

  // 快速修改班级设置
  auto* quick = new QHBoxLayout;
  quick->addWidget(new QLabel(QStringLiteral("当前剪贴板中的班：")));
  Label4 = new QLabel;
  Label4->setObjectName(QStringLiteral("Label4"));
  QFont clipFont = Label4->font();
  clipFont.setBold(true);
  clipFont.setPointSizeF(10.5);
  Label4->setFont(clipFont);
  Label4->setStyleSheet(QStringLiteral("color: gray"));
  quick->addWidget(Label4, 1);
  Command9 = dialogkit::Button(QStringLiteral("复制设置"));
  Command10 = dialogkit::Button(QStringLiteral("粘贴设置"));
  quick->addWidget(Command9);
  quick->addWidget(Command10);
  root->addLayout(quick);

  // 本班学科、课时及教师任课情况
  auto* frame2 = new QGroupBox(QStringLiteral("本班学科、课时及教师任课情况"));
  auto* f2 = new QVBoxLayout(frame2);
  QStringList columns = {QStringLiteral("名称"), QStringLiteral("教师"), QStringLiteral("教室"),
                         QStringLiteral("特殊要求"), QStringLiteral("正课")};
  // Type 0 already has its fixed heading "正课", so the names are appended from 1.
  for (qsizetype t = 1; t < M.所有课性质.size(); ++t) columns.append(M.所有课性质[t]);
  ListView1 = dialogkit::ReportList(columns);
  ListView1->setToolTip(
      QStringLiteral("当前班的所有学科，可以用鼠标右键操作，可以单击下面的“增加”按钮添加新学科。"));
  ListView1->setMinimumSize(6975 / 15, 1995 / 15);
  const int widths[] = {800, 600, 600, 700, 500};
  for (int c = 0; c < columns.size(); ++c) {
    const int twips = c < 5 ? widths[c] : 600;
    const int header = ListView1->fontMetrics().horizontalAdvance(columns[c]) + 16;
    // Takes the wider of the preset width and the heading: 800 twips give 53 + 16 = 69 pixels
    // unless the heading text needs more.
    ListView1->setColumnWidth(c, std::max(twips / 15 + 16, header));
  }
  ListView1->horizontalHeader()->setStretchLastSection(true);
  // Mouse events of a table arrive at its viewport, so the filter for the right-click menu has to
  // sit there.
  ListView1->viewport()->installEventFilter(this);
  f2->addWidget(ListView1);
  auto* courseRow = new QHBoxLayout;
  courseRow->addStretch();
  Command3 = courseButton(QStringLiteral("增加"), QStringLiteral("增加一门学科"));
  Command4 = courseButton(QStringLiteral("删除"), QStringLiteral("删除一选中的学科"));
  Command5 = courseButton(QStringLiteral("修改"), QStringLiteral("修改选中的学科"));
  Command6 = courseButton(QStringLiteral("上移"), QStringLiteral("调整排课时的优先顺序"));
  Command7 = courseButton(QStringLiteral("下移"), QStringLiteral("调整排课时的优先顺序"));
  Command8 =
      courseButton(QStringLiteral("检查"), QStringLiteral("检查学科课时总数与作息时间是否一致"));
  for (QPushButton* b : {Command3, Command4, Command5, Command6, Command7, Command8})
    courseRow->addWidget(b);
  f2->addLayout(courseRow);
  root->addWidget(frame2, 1);

  // The class itself.
  auto* grid = new QGridLayout;
  const QFont big = dialogkit::NameFont(font());
  Combo1 = new QComboBox;
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setFont(big);
  Combo1->setMinimumWidth(1575 / 15);
  Text1 = new QLineEdit;
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setFont(big);
  Text1->setStyleSheet(QStringLiteral("color: blue"));
  QVBoxLayout* arrows = dialogkit::StepArrows(Command12, Command11);
  Label5 = new QLabel;
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Text2 = new QLineEdit;
  Text2->setObjectName(QStringLiteral("Text2"));
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(Combo1);
  nameRow->addWidget(Text1, 1);
  nameRow->addLayout(arrows);
  nameRow->addSpacing(16);
  nameRow->addWidget(Label5);
  nameRow->addWidget(Text2, 1);
  grid->addLayout(nameRow, 0, 0, 1, 2);

  auto* classButtons = new QHBoxLayout;
  const QList<QPushButton*> edits = dialogkit::AddButtons(
      classButtons, {QStringLiteral("新建"), QStringLiteral("删除"), QStringLiteral("改名")});
  Command13 = edits[0];
  Command14 = edits[1];
  Command15 = edits[2];
  classButtons->addStretch();
  Check1 = new QCheckBox(QStringLiteral("自定义预设课表"));
  Check1->setToolTip(QStringLiteral("选中可以自定义作自安排，比如学前班就可以比别的班少上一节课"));
  Check2 = new QCheckBox(QStringLiteral("在课表中的班级名字使用简称"));
  Check2->setToolTip(QStringLiteral("显示或者打印出来的课表更整齐"));
  auto* checks = new QVBoxLayout;
  checks->addWidget(Check1);
  checks->addWidget(Check2);
  grid->addLayout(classButtons, 1, 0, Qt::AlignBottom);
  grid->addLayout(checks, 1, 1);

  TxtBZR = new QLineEdit;
  TxtBZR->setObjectName(QStringLiteral("TxtBZR"));
  TxtBZR->setReadOnly(true);
  TxtBZR->setCursor(Qt::PointingHandCursor);
  TxtBZR->setMinimumWidth(2415 / 15);
  // The box is read-only; the filter turns a left click on it into the teacher chooser.
  TxtBZR->installEventFilter(this);
  auto* headRow = new QHBoxLayout;
  headRow->addWidget(new QLabel(QStringLiteral("班主任：")));
  headRow->addWidget(TxtBZR);
  headRow->addStretch();
  grid->addLayout(headRow, 2, 0);
  root->addLayout(grid);

  const QList<QPushButton*> closing = dialogkit::EndWithButtons(
      root, {QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("帮助")});
  Command1 = closing[0];
  Command2 = closing[1];
  Command16 = closing[2];

  Menu_R = new QMenu(this);
  Menu_R->setObjectName(QStringLiteral("Menu_R"));
  connect(Menu_R->addAction(QStringLiteral("修改")), &QAction::triggered, this,
          &SetBan::EditCourse_Click);
  connect(Menu_R->addAction(QStringLiteral("增加")), &QAction::triggered, this,
          &SetBan::AddCourse_Click);
  connect(Menu_R->addAction(QStringLiteral("删除")), &QAction::triggered, this,
          &SetBan::DeleteCourse_Click);
  Menu_R->addSeparator();
  connect(Menu_R->addAction(QStringLiteral("上移")), &QAction::triggered, this,
          [this] { MoveCourse(-1); });
  connect(Menu_R->addAction(QStringLiteral("下移")), &QAction::triggered, this,
          [this] { MoveCourse(1); });

  connect(Command1, &QPushButton::clicked, this, &SetBan::Ok_Click);
  connect(Command2, &QPushButton::clicked, this, &SetBan::close);
  connect(Command16, &QPushButton::clicked, this, &SetBan::Help_Click);
  connect(Command3, &QPushButton::clicked, this, &SetBan::AddCourse_Click);
  connect(Command4, &QPushButton::clicked, this, &SetBan::DeleteCourse_Click);
  connect(Command5, &QPushButton::clicked, this, &SetBan::EditCourse_Click);
  connect(Command6, &QPushButton::clicked, this, [this] { MoveCourse(-1); });
  connect(Command7, &QPushButton::clicked, this, [this] { MoveCourse(1); });
  connect(Command8, &QPushButton::clicked, this, &SetBan::Check_Click);
  connect(Command9, &QPushButton::clicked, this, &SetBan::Copy_Click);
  connect(Command10, &QPushButton::clicked, this, &SetBan::Paste_Click);
  connect(Command12, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(Command11, &QPushButton::clicked, this, [this] { Step(1); });
  connect(Command13, &QPushButton::clicked, this, &SetBan::New_Click);
  connect(Command14, &QPushButton::clicked, this, &SetBan::DeleteClass_Click);
  connect(Command15, &QPushButton::clicked, this, &SetBan::Rename_Click);
  // activated is sent for the user's picks only, so refilling the box in LoadClass does not start
  // Grade_Picked.
  connect(Combo1, &QComboBox::activated, this, &SetBan::Grade_Picked);
  connect(ListView1, &QTableWidget::cellDoubleClicked, this, [this] { EditCourse_Click(); });

  if (!At(M.Classes, g_ban)) g_ban = 0;
  LoadClass(g_ban);
}

bool SetBan::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && FocusTrail::Get().CameFromProgram(windowHandle())) {
    if (busy_ > 0)
      reloadPending_ = true;
    else
      activationReload();
  }
  return QDialog::event(e);
}

// Refills the dialog after a visit to another window. The class is looked up first, since its
// index may have changed there. The chosen head teacher and the selected subject are carried over,
// but only if the same class is still shown.
void SetBan::activationReload() {
  const qint16 shown = shownClass();
  if (shown >= 0) g_ban = shown;
  if (!At(M.Classes, g_ban)) g_ban = 0;
  // This and the two values below must be read before LoadClass, which replaces shown_, clears
  // chosenHead_ and rebuilds the rows.
  const bool same = shownClass() == g_ban;
  const std::optional<QString> chosen = chosenHead_;
  const QString selected = selectedSubject();
  LoadClass(g_ban);
  if (!same) return;
  if (chosen) {
    chosenHead_ = chosen;
    TxtBZR->setText(*chosen);
  }
  selectSubject(selected);
}

bool SetBan::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (watched == TxtBZR && me->button() == Qt::LeftButton && TxtBZR->isEnabled()) {
      HeadTeacher_Click();
      return true;
    }
    // An empty list gets no menu; adding the first subject goes through the "增加" button.
    if (watched == ListView1->viewport() && me->button() == Qt::RightButton && hasCourseRows()) {
      Menu_R->popup(me->globalPosition().toPoint());
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Gives the present index of the shown class, or -1. The found record must also still have the
// remembered key, so another class that has moved into the place is not taken for it. Whoever
// renames the class has to update shownKey_, otherwise the class counts as gone. Find works on a
// copy because this method is const.
qint16 SetBan::shownClass() const {
  ShownRecord again = shown_;
  const qint16 i = again.Find();
  return i >= 0 && M.Classes[i].Key() == shownKey_ ? i : qint16(-1);
}

// Keeps g_ban on the same class when the records have been renumbered.
void SetBan::RecordsRenumbered() {
  if (FollowShown(this, shown_, [this] { storableClass(); }) >= 0 && shownClass() >= 0)
    g_ban = shownClass();
}

// Gate before any write to the class: gives its index, or -1 when editing is refused or the class
// is gone. In the second case the user is told and the dialog shows another class, so callers must
// stop at -1 and not go on with values read from the boxes.
qint16 SetBan::storableClass() {
  if (RefuseEditDuringRun()) return -1;
  const qint16 ban = shownClass();
  if (ban >= 0) return ban;
  UI().MessageBox(QStringLiteral("这个班已被删除或者改动，刚才的修改没有保存。"), MsgButtons::Ok,
                  MsgIcon::Exclamation);
  if (!At(M.Classes, g_ban)) g_ban = 0;
  LoadClass(g_ban);
  return -1;
}

bool SetBan::hasCourseRows() const { return ListView1->rowCount() > 0; }

QString SetBan::selectedSubject() const {
  const int row = dialogkit::SelectedRow(ListView1);
  return row >= 0 ? ListView1->item(row, 0)->text() : QString();
}

void SetBan::selectSubject(const QString& name) {
  for (int r = 0; r < ListView1->rowCount(); ++r)
    if (ListView1->item(r, 0)->text() == name) {
      ListView1->selectRow(r);
      return;
    }
}

// Resets all controls and fills them from class `ban`; an index without a class leaves them empty.
// Text not yet stored is lost, so callers that want to keep it run ApplyClassEdits first.
void SetBan::LoadClass(qint16 ban) {
  chosenHead_.reset();
  Command2->setEnabled(true);
  ListView1->setRowCount(0);
  Check1->setChecked(false);
  // Without a named first class the editing controls are switched off, while "新建", "确定", "取消" and
  // "帮助" remain usable.
  const bool any = At(M.Classes, 0) && !M.Classes[0].班名.isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{ListView1, Text1, Text2, TxtBZR, Combo1, Check1,
                                                    Check2, Command3, Command4, Command5, Command6,
                                                    Command7, Command8, Command9, Command10,
                                                    Command12, Command11, Command14, Command15})
    w->setEnabled(any);
  Text1->clear();
  Text2->clear();
  TxtBZR->clear();
  Label5->clear();

  // The grade list follows grades added or renamed while the dialog is open.
  QStringList grades;
  for (const GradeRecord& g : M.Grades) grades.append(g.名称);
  Combo1->blockSignals(true);
  Combo1->clear();
  Combo1->addItems(grades);

  ClassRecord* c = At(M.Classes, ban);
  shown_ = ShownRecord(RecordKind::Class, ban);
  shownKey_ = c ? c->Key() : QString();
  if (c) {
    setWindowTitle(QStringLiteral("设置") + c->年级名 + c->班名);
    Text1->setText(c->班名);
    Text2->setText(c->班名简);
    TxtBZR->setText(c->班主任);
    // A grade name not in the list gives -1, which leaves the box without a selection.
    Combo1->setCurrentIndex(grades.indexOf(c->年级名));
    Label5->setText(QStringLiteral("简称：") + c->年级名简);
  }
  Combo1->blockSignals(false);
  const qint16 copied = CopiedClassIndex();
  if (!ClassWasCopied() || copied < 0)
    Label4->clear();
  else
    Label4->setText(M.Classes[copied].年级名 + M.Classes[copied].班名);
  Check2->setChecked(M.课表简化 != 0);
  loadedShortNames_ = M.课表简化 != 0;
  // Snapshot of the class as loaded. ApplyClassEdits compares the boxes with it to tell the user's
  // changes from changes made elsewhere.
  loaded_ = c ? *c : ClassRecord{};
  if (!c) return;

  const qsizetype types = M.所有课性质.size();
  for (qint16 k = 0; k < c->科目.size(); ++k) {
    // Nameless subjects get no row, so a row number is not a subject index: with 语文, a nameless
    // one and 数学, 数学 is row 1 but index 2. Selections are therefore kept and looked up by name.
    if (c->科目[k].名称.isEmpty()) continue;
    MakeDayPattern(ban, k);
    ClassSubjectRecord& s = M.Classes[ban].科目[k];
    // Gives each lesson type one entry, so the counts appended below line up with the type
    // columns.
    s.TypeSettings.resize(types);
    QStringList texts = {s.名称, s.教师, s.教室, SlotCodesToText(ban, k)};
    for (const LessonTypeSettings& t : s.TypeSettings) texts.append(QString::number(t.课时));
    const int row = dialogkit::AddReportRow(ListView1, texts);
    for (int col = kFirstCountColumn; col < ListView1->columnCount(); ++col)
      if (QTableWidgetItem* it = ListView1->item(row, col)) it->setTextAlignment(Qt::AlignCenter);
  }
  Check1->setChecked(M.Classes[ban].默认预设课表 != 0);
}

// Stores the changed boxes and reports whether the caller may go on. False means that the class
// could not be written or that the user chose to stay and correct something. What passed is
// already stored when the question appears, so false does not undo it. With `ask` false, problems
// are collected but not shown.
bool SetBan::ApplyClassEdits(bool ask) {
  if (shownKey_.isEmpty() && shownClass() < 0) return true;  // no class was shown
  const qint16 ban = storableClass();
  if (ban < 0) return false;
  UserAction action;
  // From here on changes reach the records and closing would not take them back, so "取消" is off
  // until LoadClass enables it again.
  Command2->setEnabled(false);
  chosenHead_.reset();
  g_ban = ban;
  const bool any = !M.Classes[0].班名.isEmpty();
  QString problems;
  const ClassSubjectRecord* first = At(M.Classes[ban].科目, 0);
  if (!first || first->名称.isEmpty())
    problems += QStringLiteral("这个班一门学科也没有，请单击中间的“增加”按钮增加一门学科！\n");
  // Only the boxes changed since they were filled are stored.
  EditedFields fields;
  // For an untouched box Merge yields the record's present value; the comparison below then finds
  // no difference and RenameClass is not called.
  const QString name =
      fields.Merge(QStringLiteral("班名"), loaded_.班名, M.Classes[ban].班名, Text1->text());
  if (name != M.Classes[ban].班名 && RenameClass(ban, name) < 0)
    problems += QStringLiteral("班名字修改失败！--可能是新名字为空或者有重名\n");
  const QString shortName =
      fields.Merge(QStringLiteral("班简称"), loaded_.班名简, M.Classes[ban].班名简, Text2->text());
  if (shortName != M.Classes[ban].班名简 && SetClassShortName(ban, shortName) < 0)
    problems += QStringLiteral("班简称修改失败！\n");
  // The name may just have changed and the key with it; with the old key shownClass would no
  // longer find the class.
  shownKey_ = M.Classes[ban].Key();
  ClassRecord& c = *rules::ClassForChange(ban);
  c.班主任 = fields.Merge(QStringLiteral("班主任"), loaded_.班主任, c.班主任, TxtBZR->text());
  // This flag lives in M and not in the class, so ticking it here is not limited to the class
  // shown.
  M.课表简化 = conv::Flag(
      fields.Merge(Check2->text(), loadedShortNames_, M.课表简化 != 0, Check2->isChecked()));
  const qint16 own = conv::Flag(fields.Merge(Check1->text(), loaded_.默认预设课表 != 0,
                                             c.默认预设课表 != 0, Check1->isChecked()));
  SetOwnPresets(ban, own);
  // The stored state becomes the new base; a second call without a reload then compares with these
  // values instead of the old ones.
  loaded_ = M.Classes[ban];
  loadedShortNames_ = M.课表简化 != 0;
  fields.TellRefused();
  qint16 target = ban;
  qint16 keepLocks = 1;
  ApplyClassPresets(target, keepLocks);
  if (ask && any && !problems.isEmpty() &&
      UI().MessageBox(problems + QStringLiteral("\n是否修改后继续？"), MsgButtons::YesNo) ==
          MsgAnswer::Yes)
    return false;
  return true;
}

// Stores, closes and then brings up the class in its timetable pane. The key is built as a string
// before close, and a class without a name leaves the pane alone.
void SetBan::Ok_Click() {
  const Busy busy(this);
  if (!ApplyClassEdits(true)) return;
  const ClassRecord* c = At(M.Classes, g_ban);
  const QString key = c && !c->班名.isEmpty() ? QStringLiteral("Sba") + c->Key() : QString();
  close();
  if (key.isEmpty()) return;
  const PaneSlot slot = M.InterfaceMode == 1 ? PaneSlot::BanKB1 : PaneSlot::ykKBGrid1;
  if (TimetablePane* p = ClassPane(slot)) {
    p->SetczStr(key);
    if (slot == PaneSlot::BanKB1) p->ReWrite();
    p->Widget()->setVisible(true);
  }
}

void SetBan::switchTo(qint16 ban) {
  g_ban = ban;
  LoadClass(ban);
}

// Goes to the first named class of the picked grade. If the grade has none, the user can create
// one; when that yields no class, reloading g_ban also puts the grade box back to the class still
// shown.
void SetBan::Grade_Picked(int index) {
  const Busy busy(this);
  const QString grade = Combo1->itemText(index);
  for (qint16 i = 0; i < M.Classes.size(); ++i)
    if (M.Classes[i].年级名 == grade && !M.Classes[i].班名.isEmpty()) {
      switchTo(i);
      return;
    }
  const qint16 added = RunNewBan(this, grade);
  if (At(M.Classes, added))
    switchTo(added);
  else
    LoadClass(g_ban);
}

// Moves to the nearest class of the same grade in the given direction, passing over other grades:
// with grades A, B, A and class 0 shown, Step(1) goes to class 2. At either end the dialog stays
// where it is.
void SetBan::Step(int direction) {
  const Busy busy(this);
  if (!ApplyClassEdits(true)) return;
  const QString grade = Combo1->currentText();
  for (qint16 i = qint16(g_ban + direction); i >= 0 && i < M.Classes.size(); i += direction)
    if (M.Classes[i].年级名 == grade) {
      switchTo(i);
      return;
    }
}

void SetBan::New_Click() {
  const Busy busy(this);
  // A class needs a grade. Without one the dialog closes and the grade window opens, with the
  // owner fetched before this dialog goes away.
  if (!At(M.Grades, 0) || M.Grades[0].名称.isEmpty()) {
    UI().MessageBox(QStringLiteral("请先新建一个年级！"), MsgButtons::Ok);
    QWidget* owner = dialogkit::MainWindowOwner(parentWidget());
    close();
    ShowSetLj(owner, 0);
    return;
  }
  const ClassRecord* c = At(M.Classes, g_ban);
  QString grade = c ? c->年级名 : QString();
  if (grade.isEmpty()) grade = M.Grades[0].名称;
  const qint16 added = RunNewBan(this, grade);
  const ClassRecord* made = At(M.Classes, added);
  if (made && !g_banNewClassTipShown) {
    g_banNewClassTipShown = true;
    ShowTip(newClassTip(*made), 40);
  }
  if (made) {
    // The user may want to correct the class shown before leaving it.
    if (!ApplyClassEdits(true)) return;
    g_ban = added;
  }
  LoadClass(g_ban);
}

// The grade is read before the deletion, since switchTo refills the box. The next class shown is
// the first named one of that grade, or index 0 if none is left.
void SetBan::DeleteClass_Click() {
  const Busy busy(this);
  const qint16 ban = storableClass();
  if (ban < 0) return;
  const QString grade = Combo1->currentText();
  DeleteClass(ban);
  qint16 next = 0;
  for (qint16 i = 0; i < M.Classes.size(); ++i)
    if (M.Classes[i].年级名 == grade && !M.Classes[i].班名.isEmpty()) {
      next = i;
      break;
    }
  switchTo(next);
}

void SetBan::Rename_Click() {
  const Busy busy(this);
  if (shownClass() < 0) return;
  const QString answer =
      conv::Trim(UI().InputBox(QStringLiteral("请输入新班的名字："), M.Classes[shownClass()].班名));
  // The lookup is repeated after the input box, because the records may have changed while it was
  // open. An empty answer cancels.
  const qint16 ban = answer.isEmpty() ? qint16(-1) : storableClass();
  if (ban < 0) return;
  if (RenameClass(ban, answer) < 0) return;
  shownKey_ = M.Classes[ban].Key();
  Text1->setText(M.Classes[ban].班名);
}

// The choice goes into the box and chosenHead_ only; the class record gets it in ApplyClassEdits.
void SetBan::HeadTeacher_Click() {
  const Busy busy(this);
  const QString given = TxtBZR->text();
  const QString chosen = pickers::SelectTea ? pickers::SelectTea(this, given, 1, false) : given;
  // Set after the reload that the chooser's closing brings, and kept by it.
  chosenHead_ = chosen;
  TxtBZR->setText(chosen);
}

void SetBan::AddCourse_Click() {
  const Busy busy(this);
  // Problems are not asked about here: a class without subjects is just what this button is needed
  // for.
  if (!ApplyClassEdits(false)) return;
  const QString name =
      conv::Trim(AskInput(QStringLiteral("请输入新科目的名字(如语文、数学、英语、班会等)："),
                          GroupNameList(1), QString()));
  if (name.isEmpty()) return;
  // The subject is first entered as a group; a negative result stops before the class is touched.
  if (AddGroup(name, QString(), 0, -1) < 0) return;
  const qint16 km = AddClassSubject(g_ban, name, QString());
  if (km >= 0) {
    OpenWindow(LinkedWindow::KmForm,
               WindowArgs{.index = km, .index2 = g_ban, .owner = dialogkit::MainWindowOwner(this)});
  }
  LoadClass(g_ban);
}

// Also reached by double-click and menu. An empty list leads to adding a subject instead. The name
// is remembered across LoadClass, which rebuilds the rows and drops the selection.
void SetBan::EditCourse_Click() {
  const Busy busy(this);
  if (!hasCourseRows()) {
    AddCourse_Click();
    return;
  }
  if (!ApplyClassEdits(true)) return;
  const QString name = selectedSubject();
  const qint16 km = FindClassSubject(g_ban, name);
  if (km >= 0 && !name.isEmpty())
    OpenWindow(LinkedWindow::KmForm,
               WindowArgs{.index = km, .index2 = g_ban, .owner = dialogkit::MainWindowOwner(this)});
  LoadClass(g_ban);
  selectSubject(name);
}

void SetBan::DeleteCourse_Click() {
  const Busy busy(this);
  // Read before storableClass, which may reload the list.
  const QString name = selectedSubject();
  if (!hasCourseRows() || name.isEmpty()) return;
  const qint16 ban = storableClass();
  if (ban < 0) return;
  DeleteClassSubject(ban, name);
  switchTo(ban);
}

// Swaps the selected subject with its neighbour in the class record; -1 moves it up, 1 down. The
// order matters beyond the display, as it sets the priority in scheduling. At the ends of the list
// nothing happens.
void SetBan::MoveCourse(int direction) {
  const Busy busy(this);
  const QString name = selectedSubject();
  if (!hasCourseRows() || name.isEmpty()) return;
  const qint16 ban = storableClass();
  if (ban < 0) return;
  QList<ClassSubjectRecord>& courses = M.Classes[ban].科目;
  const qint16 km = FindClassSubject(ban, name);
  const int other = km + direction;
  if (km < 0 || other < 0 || other >= courses.size()) return;
  courses.swapItemsAt(km, other);
  // Tiles and course lists hold courses by their place in the class.
  NoticeRenumbered();
  switchTo(ban);
  selectSubject(name);
}

// Adds up the lesson counts shown in the table per type: rows with 5 and 4 under "正课" give
// asked[0] = 9. The sums go to ClassCheckText for the message.
void SetBan::Check_Click() {
  const Busy busy(this);
  QList<double> asked(qMax(0, ListView1->columnCount() - kFirstCountColumn), 0.0);
  for (int r = 0; r < ListView1->rowCount(); ++r)
    for (int t = 0; t < asked.size(); ++t)
      if (const QTableWidgetItem* it = ListView1->item(r, kFirstCountColumn + t))
        asked[t] += conv::Val(it->text());
  UI().MessageBox(ClassCheckText(g_ban, asked), MsgButtons::Ok);
}

void SetBan::Copy_Click() {
  const Busy busy(this);
  if (!ApplyClassEdits(true)) return;
  // Looked up only after ApplyClassEdits, which may have renamed the class, so Label4 gets the
  // stored name.
  const ClassRecord* c = At(M.Classes, g_ban);
  if (!c) return;
  CopyClassSettings(g_ban);
  Label4->setText(c->年级名 + c->班名);
}

void SetBan::Paste_Click() {
  const Busy busy(this);
  // Called with false, so a class still without subjects can be pasted into without a question. If
  // no copied class is found, the dialog is merely reloaded.
  if (!ApplyClassEdits(false)) return;
  const qint16 source = CopiedClassIndex();
  if (source >= 0) PasteClassSettings(source, g_ban);
  LoadClass(g_ban);
}

void SetBan::Help_Click() { ShowTip(QString::fromUtf8(kHelp), -1); }

// Opens the dialog or reuses the open one. Without `ban` the class last shown is taken. An open
// dialog has to be reloaded here, whereas a new one loads g_ban in its constructor.
void ShowSetBan(QWidget* owner, std::optional<qint16> ban) {
  if (ban) g_ban = *ban;
  if (!g_setBan) {
    g_setBan = new SetBan(owner);
  } else {
    if (!At(M.Classes, g_ban)) g_ban = 0;
    g_setBan->LoadClass(g_ban);
  }
  dialogkit::Present(g_setBan);
}

// Modal variant. An open dialog is closed first, so that g_setBan stands for one dialog at a time,
// and g_ban is set before the constructor reads it.
void ExecSetBan(QWidget* owner, qint16 ban) {
  if (g_setBan) g_setBan->close();
  g_ban = ban;
  auto* d = new SetBan(owner);
  g_setBan = d;
  // With WA_DeleteOnClose set, exec deletes the dialog before it returns, so `d` must not be used
  // after this.
  d->exec();
}

}  // namespace zu
