/*
 * Builds and runs the dialog for one subject, either a group's template (Ban below 0) or a course
 * of class Ban. LoadSubject takes a snapshot into Edited and fills the boxes from it; ListView1
 * holds the hours of the lesson types, and the text boxes edit its current row. Storing goes
 * through ApplySubjectEdits, which hands the snapshot and Values() to the model side. Actions that
 * move to another subject or spread settings to other classes store first and stop when that is
 * refused. Storing may change Ban and km, so they must be read again afterwards.
 */
#include "dialogs/KmForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

#include "dialogs/DialogKit.h"
#include "mainwindow/Pickers.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/Presets.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"
#include "rules/SlotCodes.h"
#include "views/TSset.h"

namespace zu {

// Ban and km are static and so outlast the dialog: a showing that names no index opens on the last
// one used. Ban is -1 for the group templates.
qint16 KmForm::Ban = -1;
qint16 KmForm::km = 0;

namespace {

// Becomes null by itself when the owner deletes the dialog, and the next showing then builds a new
// one.
QPointer<KmForm> g_form;
bool g_tipShown = false;

QPushButton* button(QWidget* parent, const QString& text, int left, int top, int width,
                    int height) {
  return dialogkit::Placed(new QPushButton(text, parent), left, top, width, height);
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height,
              const QColor& colour = QColor()) {
  auto* l = dialogkit::Placed(new QLabel(text, parent), left, top, width, height);
  if (colour.isValid()) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
  }
  return l;
}

const char* const kHelp =
    "    此页是对学科进行详细设置："
    "灰色文字不是必项选，填成0表示不作限制，*号选项仅在清空全部课表后，全自动排课有效。\r\n"
    "一、课时设置\r\n"
    "    此处的课时包括正课、早晚自习等各种课型的课时，并可以对各种课型的课时分布进行设置。\r\n"
    "二、学科特殊要求\r\n"
    "    指这门学科在某一节课不能或者必须排课的设置，但上这门学科的老师上的别的学科的课不受此限"
    "制。\r\n"
    "    这里进行的学科特殊要求会与课表中的锁定课自动同步\r\n"
    "三、教师特殊要求\r\n"
    "    "
    "指这门学科或者组的成员教师的要求，此要求可用于教研活动或者行政会等，比如，你可以设置行政组的"
    "教师在星期一下午开行政会，或者语文组的教师星期二下午不上课，这样，凡是上有语文课的教师星期二"
    "下午都不会排课，就算是排它的其它学科的课也不行。教师特殊要求比学科特殊要求的限制更大。\r\n"
    "四、单击教师后面的文本框可以选择这一门课程的任课教师 \r\n"
    "    \r\n";

}  // namespace

KmForm::KmForm(QWidget* owner) : QDialog(owner) {
  dialogkit::FixedDialog(this, QStringLiteral("科目属性设置"), 0, 0);

  TabStrip2 = dialogkit::Placed(new QTabBar(this), 120, 120, 8775, 330);
  Frame1[0] = dialogkit::Placed(new QFrame(this), 160, 440, 8550, 1575);
  ListView1 = new QTreeWidget(Frame1[0]);
  ListView1->setGeometry(0, 0, Frame1[0]->width(), Frame1[0]->height());
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({"性质", "课时", "连堂", "日最大课时", "间隔天数", "上午最多课时",
                              "下午最多课时", "分组", "工作量"});
  ListView1->header()->setDefaultSectionSize(62);
  Frame1[1] = dialogkit::Placed(new QFrame(this), 120, 360, 8415, 1575);
  Frame1[1]->move(Frame1[0]->pos());
  List1 = new QListWidget(Frame1[1]);
  List1->setGeometry(0, 0, Frame1[1]->width(), Frame1[1]->height());
  List1->setFlow(QListView::TopToBottom);
  List1->setWrapping(true);
  List1->setToolTip(QStringLiteral("单击可以修改自定义组的成员列表"));
  // Clicks in a list arrive at its viewport, so the filter has to sit there and not on List1
  // itself.
  List1->viewport()->installEventFilter(this);

  TabStrip1 = dialogkit::Placed(new QTabBar(this), 120, 2160, 4695, 350);
  Fram[0] = dialogkit::Placed(new QFrame(this), 240, 2520, 4455, 4095);
  Fram[1] = dialogkit::Placed(new QFrame(this), 240, 2640, 4455, 4095);
  Fram[2] = dialogkit::Placed(new QFrame(this), 240, 2520, 4455, 4095);
  TSset1 = dialogkit::Placed(new TSset(Fram[1]), 120, 120, 4215, 3855);
  TSset2 = dialogkit::Placed(new TSset(Fram[2]), 120, 120, 4215, 3975);

  static const char* const kCaptions[] = {"课时：",        "每周连堂次数(*)：", "日最大课时：",
                                          "间隔天数(*)：", "上午最多课时：",    "下午最多课时：",
                                          "分组：",        "工作量折算(%)："};
  for (int k = 0; k < 8; ++k) {
    const QColor grey = k >= 1 && k <= 5 ? QColor(192, 192, 192) : QColor();
    Label1[k] = label(Fram[0], QString::fromUtf8(kCaptions[k]), 60, 375 + 360 * k, 1600, 270, grey);
    Text1[k] = dialogkit::Placed(new QLineEdit(Fram[0]), 1680, 360 + 360 * k, 1455, 270);
    Text1[k]->installEventFilter(this);
    // Typing goes straight into the current row, which is what Values() reads. Column 0 holds the
    // type's name, so box k belongs to column k + 1.
    connect(Text1[k], &QLineEdit::textChanged, this, [this, k](const QString& text) {
      if (QTreeWidgetItem* row = ListView1->currentItem()) row->setText(k + 1, text);
    });
  }
  // The box is hidden but still takes part in boxes() and setBoxes(), so a row's 分组 text survives
  // editing.
  Label1[6]->hide();
  Text1[6]->hide();
  Command14 = button(Fram[0], QStringLiteral("↑"), 3480, 360, 375, 220);
  Command13 = button(Fram[0], QStringLiteral("↓"), 3480, 600, 375, 220);
  Command8 = button(Fram[0], QStringLiteral("自动计算"), 240, 3600, 1215, 375);
  Command9 = button(Fram[0], QStringLiteral("检测合理性"), 1560, 3600, 1215, 375);
  Command10 = button(Fram[0], QStringLiteral("同步课时"), 2880, 3600, 1215, 375);

  Frame2 =
      dialogkit::Placed(new QGroupBox(QStringLiteral("基本属性"), this), 4920, 2160, 3975, 1935);
  label(Frame2, QStringLiteral("科目："), 120, 300, 600, 270);
  Combo1 = dialogkit::Placed(new QComboBox(Frame2), 720, 240, 1935, 330);
  QFont big(QStringLiteral("宋体"), 14);
  big.setBold(true);
  Combo1->setFont(big);
  Combo1->setStyleSheet(QStringLiteral("color: blue;"));
  Command12 = button(Frame2, QStringLiteral("↑"), 3000, 240, 375, 220);
  Command11 = button(Frame2, QStringLiteral("↓"), 3000, 480, 375, 220);
  label(Frame2, QStringLiteral("教室："), 120, 760, 600, 270);
  Combo2 = dialogkit::Placed(new QComboBox(Frame2), 720, 720, 1935, 300);
  Combo2->setEditable(true);
  label(Frame2, QStringLiteral("教师："), 120, 1080, 600, 270);
  Text2 = dialogkit::Placed(new QLineEdit(Frame2), 720, 1080, 1935, 270);
  Text2->installEventFilter(this);
  Check1 = dialogkit::Placed(new QCheckBox(QStringLiteral("学科"), Frame2), 3000, 840, 900, 240);
  Check2 = dialogkit::Placed(new QCheckBox(QStringLiteral("主科"), Frame2), 3000, 1080, 900, 240);
  Command3 = button(Frame2, QStringLiteral("新建"), 840, 1440, 855, 375);
  Command4 = button(Frame2, QStringLiteral("删除"), 1800, 1440, 855, 375);
  Command5 = button(Frame2, QStringLiteral("改名"), 2760, 1440, 855, 375);

  Command2 = button(this, QStringLiteral("应用于.."), 4920, 4200, 975, 375);
  Command6 = button(this, QStringLiteral("同步特殊"), 5880, 4200, 975, 375);
  Command7 = button(this, QStringLiteral("帮助"), 6840, 4200, 975, 375);
  Command1 = button(this, QStringLiteral("确定"), 7800, 4200, 975, 375);

  struct Legend {
    const char* mark;
    QColor colour;
    const char* text;
  };
  const Legend legend[] = {{"×", QColor(192, 0, 0), "禁止此处排这门课"},
                           {"×", QColor(128, 128, 128), "尽量不在此处排课"},
                           {"", QColor(), "无所谓，排与不排都可以。"},
                           {"√", QColor(128, 128, 128), "尽量在此处排课"},
                           {"√", QColor(0, 0, 192), "一定得在这里排课"}};
  for (int k = 0; k < 5; ++k) {
    label(this, QString::fromUtf8(legend[k].mark), 5040, 4800 + 360 * k, 500, 270,
          legend[k].colour);
    label(this, QString::fromUtf8(legend[k].text), 5640, 4800 + 360 * k, 3300, 270);
  }

  connect(Command1, &QPushButton::clicked, this, &KmForm::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &KmForm::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &KmForm::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &KmForm::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &KmForm::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &KmForm::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, [this] {
    ShowTip(QString::fromUtf8(kHelp) +
                (Ban < 0 ? QStringLiteral("其它：同步特殊可以使所有班的这种学科的特殊要求与现有的"
                                          "要求一样。")
                         : QStringLiteral("其它：默认设置可以使本班的特殊要求与系统科目组中的特"
                                          "殊要求一致。")) +
                QStringLiteral("\r\n"),
            -1);
  });
  connect(Command8, &QPushButton::clicked, this, &KmForm::Command8_Click);
  connect(Command9, &QPushButton::clicked, this, &KmForm::Command9_Click);
  connect(Command10, &QPushButton::clicked, this, &KmForm::Command10_Click);
  connect(Command11, &QPushButton::clicked, this, [this] { StepSubject(1); });
  connect(Command12, &QPushButton::clicked, this, [this] { StepSubject(-1); });
  connect(Command13, &QPushButton::clicked, this, [this] { StepLessonType(1); });
  connect(Command14, &QPushButton::clicked, this, [this] { StepLessonType(-1); });
  // `activated` reports a choice by the user, not an index set by code. The old subject is stored
  // before km moves, because LoadSubject refills the boxes.
  connect(Combo1, &QComboBox::activated, this, [this](int) {
    if (!ApplySubjectEdits()) return;
    km = Ban < 0 ? FindGroup(Combo1->currentText())
                 : FindClassSubjectOrAuto(Ban, Combo1->currentText());
    LoadSubject();
  });
  connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ShowLessonTypeRow(); });
  // A click beside the tabs gives -1. The handlers count pages from 1, and code that sets the
  // current tab has to call them itself, as this signal answers to the mouse.
  connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) {
    if (i >= 0) TabStrip1_Click(i + 1);
  });
  connect(TabStrip2, &QTabBar::tabBarClicked, this, [this](int i) {
    if (i >= 0) TabStrip2_Click(i + 1);
  });

  FormLoad();
}

// Rebuilds what depends on the mode, since the same dialog may change between a group and a class.
// It runs at construction and again at later showings, and LoadSubject comes last because it reads
// the tabs built here.
void KmForm::FormLoad() {
  while (TabStrip1->count()) TabStrip1->removeTab(0);
  while (TabStrip2->count()) TabStrip2->removeTab(0);
  TabStrip2->addTab(QStringLiteral("课时"));
  TabStrip1->addTab(QStringLiteral("课时"));
  TabStrip1->addTab(QStringLiteral("学科特殊要求"));
  if (Ban < 0) {
    TabStrip1->addTab(QStringLiteral("教师特殊要求"));
    TabStrip2->addTab(QStringLiteral("成员教师"));
  }
  TSset2->ReWrite();
  TSset1->ReWrite();
  // In whole pixels: 9045 / 15 = 603 wide and 7255 / 15 = 483 high.
  setFixedSize(9045 / 15, (2520 + 4095 + 640) / 15);
  TabStrip1->setCurrentIndex(0);
  TabStrip2->setCurrentIndex(0);
  TabStrip2_Click(1);
  if (Ban < 0) {
    Command6->setText(QStringLiteral("同步特殊"));
    Command6->setToolTip(
        QStringLiteral("单击此处让其它所有班的这门学科的特殊要求与组的特殊要求一致。"));
  } else {
    Command6->setText(QStringLiteral("默认设置"));
    Command6->setToolTip(QStringLiteral("单击此处使此科的特殊要求与组的特殊要地求一致。"));
  }
  Command5->setVisible(Ban < 0);
  LoadSubject();
}

void KmForm::fillNameLists() {
  // The subject and room boxes list the records as they stand now.
  const QSignalBlocker quiet1(Combo1), quiet2(Combo2);
  // Kept across the refill, because clear() would also drop a room name typed by hand.
  const QString room = Combo2->currentText();
  Combo1->clear();
  if (Ban < 0) {
    for (const GroupRecord& each : M.Groups) Combo1->addItem(each.名称);
  } else if (const ClassRecord* c = At(M.Classes, Ban)) {
    for (const ClassSubjectRecord& s : c->科目) Combo1->addItem(s.名称);
  }
  Combo1->setCurrentIndex(Edited.loaded ? km : -1);
  Combo2->clear();
  for (const RoomRecord& r : M.Rooms) Combo2->addItem(r.名称);
  Combo2->setCurrentText(room);
}

void KmForm::RecordsRenumbered() {
  // A closed dialog is loaded afresh at its next showing.
  if (!Edited.loaded || !isVisible()) return;
  const qint16 at = FollowShown(this, Edited.owner, [this] {
    if (!isVisible()) return;
    TellSubjectGone();
    reloadAfterRefusal();
  });
  if (at < 0) return;
  // In template mode the index found is the group itself. In class mode it is the class, and the
  // course has to be looked up by name inside it.
  if (Ban < 0) {
    km = at;
  } else {
    Ban = at;
    const qint16 s = FindClassSubject(at, Edited.name);
    if (s >= 0) km = s;
  }
  // Only the name lists are refreshed; calling LoadSubject here would wipe what the user has typed
  // and not yet stored.
  if (FindLoadedRecord(Edited)) fillNameLists();
}

// With `all` false just the button for a new subject stays usable, so a list without subjects can
// get its first one.
void KmForm::enableControls(bool all) {
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w == Frame2) continue;
    w->setEnabled(all || w == Command3);
  }
  // Children of a disabled parent stay disabled; Frame2's own state is kept.
  Frame2->setEnabled(true);
}

// Refills the dialog from the model and drops unsaved input, so callers that want to keep it apply
// first.
void KmForm::LoadSubject() {
  Edited = LoadEditedSubject(Ban, km);
  const ClassSubjectRecord& r = Edited.EditedRecord;
  const GroupRecord* g = Ban < 0 ? At(M.Groups, km) : nullptr;
  fillNameLists();
  const bool named = Edited.loaded && !r.名称.isEmpty();
  // Must come before Check1 is disabled below, or it would be switched on again.
  enableControls(named);
  if (named) {
    if (g) {
      Check1->setChecked(g->是否科目 != 0);
      Check2->setVisible(g->是否科目 != 0);
    } else {
      // A class course counts as a subject, so its box is ticked and locked.
      Check2->setVisible(true);
      Check1->setChecked(true);
      Check1->setEnabled(false);
    }
  }
  Check2->setChecked(r.主科 == 1);
  ListView1->clear();
  for (qsizetype i = 0; i < M.所有课性质.size(); ++i) {
    auto* row = new QTreeWidgetItem(ListView1);
    row->setText(0, M.所有课性质[i]);
    // value() gives default settings when the record has fewer entries than there are lesson
    // types.
    const LessonTypeRow texts = RowOfSettings(r.TypeSettings.value(i));
    for (int k = 0; k < 8; ++k) row->setText(k + 1, texts[k]);
  }
  if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
  if (PageTab < 1) PageTab = 1;
  Combo2->setCurrentText(r.教室);
  Text2->setText(r.教师);
  TSset1->setTSstr(Edited.loaded ? SlotCodesToText(Ban, km) : QString());
  TSset2->setTSstr(g ? g->特殊情况 : QString());
  ShowLessonTypeRow();
  List1->clear();
  if (g) List1->addItems(GroupMemberNames(km));
  if (g) {
    setWindowTitle(g->名称 + QStringLiteral(" 组的科目属性设置"));
  } else if (const ClassRecord* c = At(M.Classes, Ban)) {
    setWindowTitle(c->年级名 + c->班名 + r.名称 + QStringLiteral(" 的属性设置"));
  }
}

void KmForm::ShowLessonTypeRow() {
  QTreeWidgetItem* row = ListView1->currentItem();
  // TypeRow counts from 1, as the hours functions expect; without a current row it is 1.
  TypeRow = qint16(row ? ListView1->indexOfTopLevelItem(row) + 1 : 1);
  Label1[0]->setText((row ? row->text(0) : QString()) + QString::number(M.周数) +
                     QStringLiteral("周总课时："));
  if (row) {
    // Showing the row writes the same texts back into it.
    const LessonTypeRow texts = [row] {
      LessonTypeRow t;
      for (int k = 0; k < 8; ++k) t[k] = row->text(k + 1);
      return t;
    }();
    setBoxes(texts);
  }
  // PageTab may come from the other mode: page 3 of a group with the two tabs of a class gives
  // min(3, 2) - 1 = tab index 1.
  TabStrip1->setCurrentIndex(qMin(int(PageTab), TabStrip1->count()) - 1);
  TabStrip1_Click(TabStrip1->currentIndex() + 1);
}

LessonTypeRow KmForm::boxes() const {
  LessonTypeRow row;
  for (int k = 0; k < 8; ++k) row[k] = Text1[k]->text();
  return row;
}

void KmForm::setBoxes(const LessonTypeRow& row) {
  for (int k = 0; k < 8; ++k) Text1[k]->setText(row[k]);
}

void KmForm::TabStrip1_Click(int index) {
  for (QFrame* f : Fram) f->hide();
  PageTab = qint16(qMax(1, index));
  QFrame* page = Fram[qBound(0, PageTab - 1, 2)];
  page->move(Fram[0]->pos());
  if (PageTab == 1) {
    const bool subject = Check1->isChecked();
    // The hours list can be used only for a subject, and Command1 stands for whether
    // enableControls left the dialog usable. For a teaching group the early return leaves the page
    // hidden.
    ListView1->setEnabled(subject && Command1->isEnabled());
    if (!subject) return;
  }
  page->show();
  page->raise();
}

void KmForm::TabStrip2_Click(int index) {
  for (QFrame* f : Frame1) f->hide();
  QFrame* page = Frame1[qBound(0, index - 1, 1)];
  page->setFrameShape(QFrame::NoFrame);
  page->move(Frame1[0]->pos());
  page->show();
  page->raise();
}

SubjectEditValues KmForm::Values() const {
  SubjectEditValues v;
  // Rows are read from the list because the text boxes show a single lesson type.
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    LessonTypeRow row;
    for (int k = 0; k < 8; ++k) row[k] = ListView1->topLevelItem(i)->text(k + 1);
    v.rows.append(row);
  }
  v.requirements = TSset1->TSstr();
  v.teacherRequirements = TSset2->TSstr();
  v.room = Combo2->currentText();
  v.teacher = Text2->text();
  v.isSubject = Check1->isChecked();
  v.mainSubject = Check2->isChecked();
  for (int i = 0; i < List1->count(); ++i) v.members.append(List1->item(i)->text());
  return v;
}

// Stores the boxes. After false the caller must stop: either a run is going on and nothing was
// tried, or the store failed and the dialog has been reloaded, perhaps on another subject.
bool KmForm::ApplySubjectEdits() {
  bool noHours = false;
  if (RefuseEditDuringRun()) return false;
  const bool stored = zu::ApplySubjectEdits(Edited, Values(), &noHours);
  if (!stored) {
    reloadAfterRefusal();
    return false;
  }
  if (Edited.loaded) {
    // Other windows may have moved the record meanwhile.
    if (Ban >= 0) Ban = Edited.Ban;
    km = Edited.km;
  }
  // The edits are stored at this point. The hours page and its first box are brought forward, and
  // the method still returns true, so the caller goes on.
  if (noHours) {
    TabStrip1->setCurrentIndex(0);
    TabStrip1_Click(1);
    Text1[0]->selectAll();
    Text1[0]->setFocus();
  }
  return true;
}

void KmForm::reloadAfterRefusal() {
  // Find the record again by what it was called, else the first one.
  const qint16 at = Edited.owner.Find();
  // If the class is gone, Ban keeps its number while that still names a class and else becomes 0.
  // If only the course is missing, the class stays and its first course is shown.
  if (Ban >= 0) {
    if (at >= 0) Ban = at;
    if (!At(M.Classes, Ban)) Ban = 0;
    const qint16 s = at >= 0 ? FindClassSubject(Ban, Edited.name) : qint16(-1);
    km = s >= 0 ? s : qint16(0);
  } else {
    km = at >= 0 ? at : qint16(0);
  }
  FormLoad();
}

void KmForm::Command1_Click() {
  if (ApplySubjectEdits()) close();
}

void KmForm::StepSubject(int by) {
  if (!ApplySubjectEdits()) return;
  const int last =
      Ban < 0 ? UBound(M.Groups) : (At(M.Classes, Ban) ? UBound(M.Classes[Ban].科目) : qint16(0));
  // At the ends the index stays put: at km 0 a step of -1 gives qBound(0, -1, last) = 0, and the
  // same subject is loaded again.
  km = qint16(qBound(0, km + by, qMax(0, last)));
  LoadSubject();
}

void KmForm::StepLessonType(int by) {
  const int rows = ListView1->topLevelItemCount();
  if (rows == 0) return;
  TypeRow = qint16(qBound(1, TypeRow + by, rows));
  ListView1->setCurrentItem(ListView1->topLevelItem(TypeRow - 1));
  ShowLessonTypeRow();
}

// Only the boxes change here; their textChanged handlers carry the proposal into the list row, and
// the model waits for the apply.
void KmForm::Command8_Click() { setBoxes(AutoCalculateRow(TypeRow, boxes())); }

void KmForm::Command9_Click() { UI().MessageBox(CheckHoursRow(TypeRow, boxes()), MsgButtons::Ok); }

// Works in two directions: for a class the group's hours are copied into the course at once, for a
// group its hours go out to the classes after a question.
void KmForm::Command10_Click() {
  const QString name = Edited.EditedRecord.名称;
  if (Ban >= 0) {
    const GroupRecord* g = At(M.Groups, FindGroup(name));
    if (!g) return;
    if (RefuseEditDuringRun()) return;
    if (!FindLoadedRecord(Edited)) {
      zu::ApplySubjectEdits(Edited, Values());  // says why, writes nothing
      reloadAfterRefusal();
      return;
    }
    // The indexes are taken from Edited after the lookup, because the record may have moved since
    // it was loaded.
    Ban = Edited.Ban;
    km = Edited.km;
    QList<LessonTypeSettings>& types = M.Classes[Ban].科目[km].TypeSettings;
    for (qsizetype i = 0; i < g->Template.TypeSettings.size() && i < types.size(); ++i)
      types[i] = g->Template.TypeSettings[i];
    LoadSubject();
    return;
  }
  if (UI().MessageBox(QStringLiteral("此超作将会使所有班 ") + name +
                          QStringLiteral("课的课时设置和组的设置一样！是否继续？"),
                      MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
    return;
  // The group is stored first, so the template sent out includes what was just typed.
  if (ApplySubjectEdits()) PushGroupTemplate(km);
}

void KmForm::Command6_Click() {
  TabStrip1->setCurrentIndex(1);
  TabStrip1_Click(2);
  const QString name = Edited.EditedRecord.名称;
  if (Ban < 0) {
    if (!ApplySubjectEdits()) return;
    UserAction action;
    // Read back after the store, so the classes get the codes as the template now holds them.
    // Classes without this subject are passed over.
    const QString codes = SlotCodesToText(-1, km);
    for (qsizetype c = 0; c < M.Classes.size(); ++c) {
      const qint16 s = FindClassSubject(qint16(c), name);
      if (s >= 0) TextToSlotCodes(qint16(c), s, codes);
    }
  } else {
    const qint16 g = FindGroup(name);
    // For a class only the requirement box is refilled; the codes reach the model with the next
    // apply.
    if (g >= 0) TSset1->setTSstr(SlotCodesToText(-1, g));
  }
}

void KmForm::Command2_Click() {
  if (!pickers::SelectBan) return;
  const QString chosen = pickers::SelectBan(this, QString(), QString());
  // Cancelling the class choice stores nothing. After a choice the edits are stored first, since
  // the copy below is given the record's indexes and not the boxes.
  if (chosen.isEmpty() || !ApplySubjectEdits()) return;
  UserAction action;
  for (const QString& entry : chosen.split(u'|')) {
    // A piece that is no number or names no class is skipped: "0|x|2" reaches classes 0 and 2 if
    // both exist.
    bool ok = false;
    const int c = entry.toInt(&ok);
    if (!ok || !At(M.Classes, c)) continue;
    qint16 mode = 0;
    CopySubjectSettings(Ban, km, qint16(c), mode);
  }
}

void KmForm::Command3_Click() {
  const QString name = conv::Trim(AskInput(QStringLiteral("请输入新科目的名字："),
                                           GroupNameList(Ban < 0 ? 0 : 1), Combo1->currentText()));
  if (name.isEmpty() || !ApplySubjectEdits()) return;
  // The name goes to the groups in both modes; for a class the course is then added as well, and
  // its index replaces the group's.
  qint16 index = AddGroup(name, QString(), 0, -1);
  if (Ban >= 0) index = AddClassSubject(Ban, name, QString());
  // Index 0 is loaded even when km is already 0, because the first subject added to an empty list
  // has that index.
  if (index < 0 || (index == km && index != 0)) return;
  km = index;
  LoadSubject();
}

void KmForm::Command4_Click() {
  if (RefuseEditDuringRun()) return;
  const QString name = Combo1->currentText();
  if (Ban >= 0) {
    // The class by identity: other windows may have renumbered the classes.
    const qint16 c = Edited.owner.Find();
    if (c < 0) {
      TellSubjectGone();
      reloadAfterRefusal();
      return;
    }
    Ban = c;
  }
  qint16 d = 0;
  if (Ban < 0) {
    if (UI().MessageBox(QStringLiteral("这一操作将删除所有班的这一门课，是否继续？"),
                        MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
      return;
    d = DeleteGroup(name);
  } else {
    if (!At(M.Classes, Ban)) return;
    d = DeleteClassSubject(Ban, name);
  }
  const int x = d - 1;
  if (x == km && x != 0) return;
  // A returned d of 4 leads to km 3, and 0 is the lowest index used.
  km = qint16(qMax(0, x));
  LoadSubject();
}

void KmForm::Command5_Click() {
  if (Ban >= 0 || RefuseEditDuringRun()) return;
  QString oldName = Combo1->currentText();
  QString answer = conv::Trim(UI().InputBox(QStringLiteral("请输入新的组名："), oldName));
  if (RenameGroup(oldName, answer) >= 0) LoadSubject();
}

void KmForm::Text2_Click() {
  if (!pickers::SelectTea) return;
  // The picked text only fills the box; it is stored with the next apply.
  Text2->setText(pickers::SelectTea(this, Text2->text(), 1, true));
}

void KmForm::List1_MouseUp() {
  // Members can be picked for a teaching group alone. A class course has Check1 ticked and so
  // stops here too.
  if (Check1->isChecked() || !pickers::SelectTea) return;
  QStringList names;
  for (int i = 0; i < List1->count(); ++i) names.append(List1->item(i)->text());
  const QString chosen = pickers::SelectTea(this, names.join(u'|'), 0, false);
  List1->clear();
  for (const QString& n : chosen.split(u'|'))
    if (!n.isEmpty()) List1->addItem(n);
}

// Turns mouse releases into the pickers and key releases in the hours boxes into steps: Page Up
// and Page Down change the subject, Up and Down the lesson type. The event then goes on to the
// base class, so the box still gets it.
bool KmForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Text2 && Text2->isEnabled()) Text2_Click();
    if (watched == List1->viewport() && List1->isEnabled()) List1_MouseUp();
  } else if (event->type() == QEvent::KeyRelease) {
    for (QLineEdit* box : Text1) {
      if (watched != box) continue;
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageUp:
          StepSubject(-1);
          break;
        case Qt::Key_PageDown:
          StepSubject(1);
          break;
        case Qt::Key_Up:
          StepLessonType(-1);
          break;
        case Qt::Key_Down:
          StepLessonType(1);
          break;
        default:
          break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void KmForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (g_tipShown) return;
  // Set before the tip is queued, so a second showing in the meantime does not queue another.
  g_tipShown = true;
  dialogkit::AfterShown(this, [] {
    ShowTip(
        QStringLiteral("\r\n单击\"应用于...\"按钮,可以把这里的所作的所有设置应用于别的班!\r\n\r\n"
                       "单击\"同步特殊\"可以把这里作的特殊要求应用于全校所有班的这门课程。\r\n\r\n"
                       "单击\"同步课时\"可以让全校所有班的这门课程的课数与这里的设置一样。\r\n"),
        25);
  });
}

void ShowKmForm(QWidget* owner, std::optional<qint16> Ban, std::optional<qint16> km) {
  // Any negative class number is folded into -1, and a missing index keeps the previous value.
  if (Ban) KmForm::Ban = *Ban < 0 ? qint16(-1) : *Ban;
  if (km) KmForm::km = *km;
  // A class course is shown modal, a group template modeless.
  dialogkit::ShowSingle(g_form, owner, KmForm::Ban >= 0, [](KmForm& f) { f.FormLoad(); });
}

KmForm* OpenKmForm() { return g_form; }

}  // namespace zu
