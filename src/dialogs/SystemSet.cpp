/*
 * Builds the tabbed settings dialog, fills it from the stored settings and writes back what was
 * changed. ReWrite loads the settings into the boxes and keeps them in loaded_; store reads the
 * boxes through Values, merges them against loaded_, and either saves or also redistributes the
 * lesson hours. The order page works differently: Move changes the model at once, without waiting
 * for OK, and only the main tree's rebuild is put off until the dialog closes. The dialog exists
 * once, held in g_settings.
 */
#include "dialogs/SystemSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialogs/DialogKit.h"
#include "dialogs/SetKeShiForm.h"
#include "mainwindow/PaneHost.h"
#include "model/EditedFields.h"
#include "model/Frontend.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"
#include "platform/WorkbookFile.h"
#include "platform/WorkbookHandOver.h"
#include "printing/PrintKBClass.h"

namespace zu {
namespace {

// The dialog deletes itself on close, and the QPointer then turns null, which makes the next
// ShowSchoolSettings build a new one.
QPointer<SystemSet> g_settings;

// The kind of record an order tree key names, and the key's prefix of one.
RecordKind orderKind(const QString& key) {
  // Order tree keys are two letters, an underscore and the list index, as in "BA_12". Any prefix
  // not tested here counts as a group.
  if (key.startsWith(QLatin1String("LJ"))) return RecordKind::Grade;
  if (key.startsWith(QLatin1String("BA"))) return RecordKind::Class;
  if (key.startsWith(QLatin1String("TE"))) return RecordKind::Teacher;
  return RecordKind::Group;
}

// The prefixes must match the keys FillOrderTree writes, because pickOrderEntry compares whole
// keys.
const char* orderKeyPrefix(RecordKind kind) {
  switch (kind) {
    case RecordKind::Grade:
      return "LJ_";
    case RecordKind::Class:
      return "BA_";
    case RecordKind::Teacher:
      return "TE_";
    default:
      return "GP_";
  }
}

QString toWidget(QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
// Existing CR LF pairs are first reduced to LF; otherwise the second step would turn them into CR
// CR LF. "a", LF, "b" comes back as "a", CR LF, "b".
QString fromWidget(QString t) {
  return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

// Creates the pages in the order that ShowSchoolSettings and the help button count them, 0 to 3.
// ReWrite has to come last, since it fills widgets from all the pages.
SystemSet::SystemSet(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("系统设置"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* root = new QVBoxLayout(this);
  TabStrip1 = new QTabWidget(this);
  root->addWidget(TabStrip1);

  // 基本信息
  auto* basic = new QWidget;
  auto* bl = new QFormLayout(basic);
  SchoolName = new QLineEdit;
  TimetableName = new QLineEdit;
  Password = new QLineEdit;
  Password->setEchoMode(QLineEdit::Password);
  Days = new QLineEdit;
  EffectiveDays = new QLineEdit;
  RegularLessons = new QLineEdit;
  bl->addRow(QStringLiteral("学校名"), SchoolName);
  bl->addRow(QStringLiteral("课表名字"), TimetableName);
  auto* pw = new QHBoxLayout;
  pw->addWidget(Password);
  pw->addWidget(new QLabel(QStringLiteral("（密码仅对单机版有效）")));
  bl->addRow(QStringLiteral("课表密码"), pw);
  bl->addRow(QStringLiteral("学生在校天数"), Days);
  bl->addRow(QStringLiteral("有效上课天数"), EffectiveDays);
  bl->addRow(QStringLiteral("每天正课节数"), RegularLessons);
  AutoHelp = new QCheckBox(QStringLiteral("开启自动帮助"));
  ShowId = new QCheckBox(QStringLiteral("开启ID号显示"));
  auto* checks = new QHBoxLayout;
  checks->addWidget(AutoHelp);
  checks->addWidget(ShowId);
  bl->addRow(checks);
  auto* redistribute = new QPushButton(QStringLiteral("重新分配课时"));
  redistribute->setToolTip(QStringLiteral("自动调节每一种课的日最大课时，连堂次数等"));
  auto* plan = new QPushButton(QStringLiteral("作息安排"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(redistribute);
  buttons->addWidget(plan);
  bl->addRow(buttons);
  auto* base = new QGroupBox(QStringLiteral("基础数据（修改以下数据会清空现有课表！）"));
  auto* basel = new QFormLayout(base);
  Weeks = new QComboBox;
  Weeks->setEditable(true);
  LessonTypes = new QLineEdit;
  basel->addRow(QStringLiteral("几周一个循环排课"), Weeks);
  basel->addRow(QStringLiteral("课的类型（第一个必须为正课）"), LessonTypes);
  bl->addRow(base);
  TabStrip1->addTab(basic, QStringLiteral("基本信息"));
  connect(redistribute, &QPushButton::clicked, this, &SystemSet::Redistribute_Click);
  // This button opens no editor; it tells the user to change the periods in a class timetable.
  connect(plan, &QPushButton::clicked, this, [] {
    UI().MessageBox(
        QStringLiteral("请直接在班的课表中，右击顶部的星期数或者右击左边的节数，在弹出的"
                       "菜单中进行增删、修改，另外，右击具体的一节课，可以设置这节课的"
                       "要求。"),
        MsgButtons::Ok);
  });

  // 排课选项
  auto* opts = new QWidget;
  auto* ol = new QVBoxLayout(opts);
  auto* limits = new QGroupBox(QStringLiteral("教师一天中最大课时 (0表示不限制)"));
  auto* ll = new QFormLayout(limits);
  static const char* const kRows[] = {"上课节数：", "正课节数：", "上午的正课节数：",
                                      "下午的正课节数："};
  // Even places hold the maxima and odd places the minima, so row 2 uses Limits[4] and Limits[5].
  // The hidden boxes go into no layout and therefore get the dialog as parent, which deletes them.
  // They are still filled and read, so the minima pass through a store unchanged.
  for (int r = 0; r < 4; ++r) {
    Limits[2 * r] = new QLineEdit;
    Limits[2 * r + 1] = new QLineEdit(this);
    Limits[2 * r + 1]->hide();  // the minima are kept but not shown
    ll->addRow(QString::fromUtf8(kRows[r]), Limits[2 * r]);
  }
  ol->addWidget(limits);
  auto* lower = new QHBoxLayout;
  auto* of = new QGroupBox(QStringLiteral("排课选项"));
  auto* ofl = new QVBoxLayout(of);
  List1 = new QListWidget;
  ofl->addWidget(List1);
  lower->addWidget(of, 3);
  auto* adv = new QGroupBox(QStringLiteral("高级设置"));
  auto* al = new QVBoxLayout(adv);
  auto* hours = new QPushButton(QStringLiteral("课时设置"));
  Classic = new QRadioButton(QStringLiteral("经典方式"));
  Classic->setToolTip(QStringLiteral("这种以原来的方式排课，不处理新版的课时分配数据"));
  NewStyle = new QRadioButton(QStringLiteral("新版方式"));
  NewStyle->setToolTip(QStringLiteral("处理最多的排课要求，但不一定能将课排完。"));
  al->addWidget(hours);
  al->addWidget(Classic);
  al->addWidget(NewStyle);
  lower->addWidget(adv, 1);
  ol->addLayout(lower);
  TabStrip1->addTab(opts, QStringLiteral("排课选项"));
  connect(hours, &QPushButton::clicked, this, [this] { ShowLimitsDialog(this); });

  // 打印选项
  auto* prt = new QWidget;
  auto* pl = new QGridLayout(prt);
  static const char* const kFrames[] = {"班课表", "年级课表", "教师课表", "教室课表"};
  static const char* const kBoxes[4][3] = {{"课程", "教师", "教室"},
                                           {"课程", "教师", "教室"},
                                           {"课程", "班级", "教室"},
                                           {"课程", "班级", "教师"}};
  // Box b of frame f has the index f * 3 + b, which is also its place in 打印选项: frame 2, box 1 is
  // Print[7], the class box of the teacher timetable. The frames fill a grid of two by two, so
  // frame 3 lands in row 1, column 1.
  for (int f = 0; f < 4; ++f) {
    auto* g = new QGroupBox(QString::fromUtf8(kFrames[f]));
    auto* gl = new QHBoxLayout(g);
    for (int b = 0; b < 3; ++b) {
      Print[f * 3 + b] = new QCheckBox(QString::fromUtf8(kBoxes[f][b]));
      gl->addWidget(Print[f * 3 + b]);
    }
    pl->addWidget(g, f / 2, f % 2);
  }
  // These three continue after the twelve frame boxes. Their layout order further down differs
  // (13, 12, 14), but the stored option follows the index, not the position on the page.
  Print[12] = new QCheckBox(QStringLiteral("纵向打印课表"));
  Print[13] = new QCheckBox(QStringLiteral("自动分页"));
  Print[14] = new QCheckBox(QStringLiteral("使用模板"));
  Header = new QPlainTextEdit;
  Footer = new QPlainTextEdit;
  TextPrintgs = new QLineEdit;
  auto* texts = new QFormLayout;
  texts->addRow(QStringLiteral("页首文字："), Header);
  texts->addRow(QStringLiteral("页尾文字："), Footer);
  texts->addRow(QStringLiteral("每横排课表个数:"), TextPrintgs);
  pl->addLayout(texts, 2, 0);
  auto* flags = new QVBoxLayout;
  flags->addWidget(Print[13]);
  flags->addWidget(Print[12]);
  flags->addWidget(Print[14]);
  EditTemplate = new QPushButton(QStringLiteral("修改模板"));
  ResetTemplate = new QPushButton(QStringLiteral("重置模板"));
  flags->addWidget(EditTemplate);
  flags->addWidget(ResetTemplate);
  pl->addLayout(flags, 2, 1);
  connect(Print[14], &QCheckBox::toggled, this, [this](bool on) {
    EditTemplate->setEnabled(on);
    ResetTemplate->setEnabled(on);
  });
  connect(EditTemplate, &QPushButton::clicked, this, &SystemSet::EditTemplate_Click);
  connect(ResetTemplate, &QPushButton::clicked, this, &SystemSet::ResetTemplate_Click);
  TabStrip1->addTab(prt, QStringLiteral("打印选项"));

  // 排序
  auto* order = new QWidget;
  auto* orl = new QHBoxLayout(order);
  auto* kinds = new QVBoxLayout;
  static const char* const kKinds[] = {"班级", "教师", "学科"};
  for (int k = 0; k < 3; ++k) {
    OrderKind[k] = new QRadioButton(QString::fromUtf8(kKinds[k]));
    kinds->addWidget(OrderKind[k]);
    // The signal is clicked, not toggled, because setChecked below would emit toggled and run
    // FillOrderTree before TreeView1 exists.
    connect(OrderKind[k], &QRadioButton::clicked, this, &SystemSet::FillOrderTree);
  }
  OrderKind[0]->setChecked(true);
  kinds->addStretch();
  orl->addLayout(kinds);
  TreeView1 = new QTreeWidget;
  TreeView1->setHeaderHidden(true);
  orl->addWidget(TreeView1);
  auto* moves = new QVBoxLayout;
  auto* up = new QPushButton(QStringLiteral("↑"));
  auto* down = new QPushButton(QStringLiteral("↓"));
  LabWZ = new QLabel;
  moves->addWidget(up);
  moves->addWidget(down);
  moves->addStretch();
  moves->addWidget(LabWZ);
  orl->addLayout(moves);
  TabStrip1->addTab(order, QStringLiteral("排序"));
  connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down, &QPushButton::clicked, this, [this] { Move(1); });
  // Shows the name and the list index, cutting the three characters of the prefix: "BA_12" gives
  // "12" after the colon.
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
    LabWZ->setText(it->text(0) + u':' + it->data(0, Qt::UserRole).toString().mid(3));
  });
  // Remembers the record by identity, since the index in the key goes stale once the lists are
  // renumbered. Clearing the tree leaves no current item and so empties picked_ too.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
    const QString key = it ? it->data(0, Qt::UserRole).toString() : QString();
    picked_ = key.isEmpty() ? ShownRecord() : ShownRecord(orderKind(key), key.mid(3).toShort());
  });

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  auto* ok = new QPushButton(QStringLiteral("确定"));
  auto* cancel = new QPushButton(QStringLiteral("取消"));
  auto* help = new QPushButton(QStringLiteral("帮助"));
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  bottom->addWidget(help);
  root->addLayout(bottom);
  connect(ok, &QPushButton::clicked, this, &SystemSet::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  connect(help, &QPushButton::clicked, this, [this] {
    static const char* const kHelp[] = {
        "    课表名字将会出现在标题栏上。\r\n"
        "    "
        "几周一个循环排课：不分单双周排课，请在此选择1，要分单双周排课请选择2，并且电脑会尽量让所有"
        "周的课表一致。\r\n"
        "    "
        "课的类型：将普通的课叫做\"正课\"，你也可以增加其它的课类型，比如早自习、晚自习、补课等。\r"
        "\n"
        "    在校天数：用于显示课表表格，比如周日的晚自习也应该算成一天。\r\n"
        "    "
        "有效上课天数：用于计算课时分布，比如周日上了晚自习而周五晚学生已经回家了，学生在校天数为6"
        "天，而有效上课时间为5天。\r\n"
        "    作息安排：用于设置一周中哪些时间要上课，哪些时间不上课，并可以设置每一节课的性质。\r\n"
        "　　重新分配课时：当有效上课天数改变以后，需要用它来重新设置课时的分配方法，你也可以在排课"
        "选项中单击课时设置来手工完成这个操作。",
        "  您可以在此对教师一天中的课时进行限制。\r\n\r\n"
        "  "
        "排课选项是针对不同学校对排课提出的各种要求而设置的，您可以根据您的具体情况来进行处理。\r\n"
        "  新版方式排出来的课质量更高，但经典方式更容易把课排完。\r\n"
        "  课时设置是设置所有课的课时分配方法的，你可以在此对课时分配方法做统一的安排。",
        "  "
        "如果你在班的课表里全部选中了的话，那么打印出来的课表中就会包括课程、教师、教室等多项内容"
        "。",
    };
    const int page = TabStrip1->currentIndex();
    // There are three help texts, so the order page (3) shows none; the test also keeps the index
    // inside the array.
    if (page < 3) ShowTip(QString::fromUtf8(kHelp[page]), -1);
  });
  ReWrite();
}

// Refills every box from the stored settings, so edits not yet stored are lost. loaded_ is set to
// the same values and becomes the base against which store finds the changed boxes.
void SystemSet::ReWrite() {
  FillOrderTree();
  const SettingsValues v = LoadSettings();
  loaded_ = v;
  SchoolName->setText(v.学校名);
  for (int i = 0; i < 8; ++i) Limits[i]->setText(v.极限参数[i]);
  Header->setPlainText(toWidget(v.课表页眉));
  Footer->setPlainText(toWidget(v.课表页脚));
  Days->setText(v.上课天数);
  EffectiveDays->setText(v.有效天数);
  RegularLessons->setText(v.正课节数);
  Password->setText(v.密码);
  static const char* const kOptions[] = {"排课前清空没有锁定的课",
                                         "使用连堂来避免课程分散(不允许出现上午一节下午一节的情况)",
                                         "非正课(比如早晚自习)尽量连堂",
                                         "排课时不按学科的顺序",
                                         "将所有课性质的课和正课一样对待",
                                         "跳过同一天的课时检查(包括连堂也不检查)",
                                         "所有的课全部连堂"};
  // Cleared first because ReWrite runs more than once in a dialog's life. The row number is the
  // option's index, which Values relies on when it reads the checks back.
  List1->clear();
  for (int i = 0; i < 7; ++i) {
    auto* it = new QListWidgetItem(QString::fromUtf8(kOptions[i]), List1);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(v.排课选项[i] ? Qt::Checked : Qt::Unchecked);
  }
  for (int i = 0; i < 15; ++i) Print[i]->setChecked(v.打印选项[i]);
  // Set here as well as in the toggled handler: when the box already has the stored state,
  // setChecked emits nothing, and on a new dialog the buttons would stay enabled with the template
  // off.
  EditTemplate->setEnabled(v.打印选项[14]);
  ResetTemplate->setEnabled(v.打印选项[14]);
  TextPrintgs->setText(v.每排课表);
  (v.新版方式 ? NewStyle : Classic)->setChecked(true);
  AutoHelp->setChecked(v.自动帮助);
  ShowId->setChecked(v.开启ID);
  Weeks->clear();
  Weeks->addItems({"1", "2", "3", "4"});
  // Comes after the items, because filling an empty combo box selects its first entry and would
  // replace the text.
  Weeks->setEditText(v.周数);
  TimetableName->setText(v.课表名);
  LessonTypes->setText(v.所有课性质);
}

// Reads the boxes as they stand, with numbers left as typed text. Nothing is checked here; a bad
// value is refused by the save that store calls.
SettingsValues SystemSet::Values() const {
  SettingsValues v;
  v.学校名 = SchoolName->text();
  v.课表名 = TimetableName->text();
  v.密码 = Password->text();
  v.上课天数 = Days->text();
  v.有效天数 = EffectiveDays->text();
  v.正课节数 = RegularLessons->text();
  v.自动帮助 = AutoHelp->isChecked();
  v.开启ID = ShowId->isChecked();
  v.周数 = Weeks->currentText();
  v.所有课性质 = LessonTypes->text();
  for (int i = 0; i < 8; ++i) v.极限参数[i] = Limits[i]->text();
  for (int i = 0; i < 7; ++i) v.排课选项[i] = List1->item(i)->checkState() == Qt::Checked;
  v.新版方式 = NewStyle->isChecked();
  for (int i = 0; i < 15; ++i) v.打印选项[i] = Print[i]->isChecked();
  v.课表页眉 = fromWidget(Header->toPlainText());
  v.课表页脚 = fromWidget(Footer->toPlainText());
  v.每排课表 = TextPrintgs->text();
  return v;
}

bool SystemSet::store(bool redistribute) {
  // Leaves before anything is merged, so the boxes and loaded_ stay as they are during a run.
  if (RefuseEditDuringRun()) return false;
  // Only the boxes changed since they were filled are stored.
  EditedFields fields;
  SettingsValues v = MergedSettings(loaded_, Values(), fields);
  const bool stored = redistribute ? RedistributeLessonHours(v) : SaveSettings(v);
  // Done whether or not the save succeeded, so the box shows the lesson types as `v` holds them
  // after the call.
  LessonTypes->setText(v.所有课性质);
  if (stored) {
    loaded_ = LoadSettings();
    // Fields changed both here and elsewhere are named only after a successful save; a refused one
    // leaves them for the next try.
    fields.TellRefused();
  }
  if (stored && Host) Host->RefreshCaption();
  return stored;
}

void SystemSet::Command1_Click() {
  if (!store()) return;  // the edits stay for another try
  // The shown views follow the settings; the undo history stays.
  if (Host) Host->RedrawVisibleViews();
  close();
}

// After a Yes this stores the changed boxes together with the new distribution, not the
// distribution alone. The dialog stays open.
void SystemSet::Redistribute_Click() {
  if (UI().MessageBox(
          QStringLiteral("这个操作可能会改变所有学科的课时分配设置，如连堂次数、日最大课"
                         "时等。是否继续？"),
          MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
    return;
  store(true);
}

// An existing template is opened without storing the dialog's edits. One that cannot be read is
// reported and left in place, not replaced. Only when there is no file are the settings stored
// first and a template then made by ResetPrintXLS.
void SystemSet::EditTemplate_Click() {
  const QString path = PrintTemplatePath();
  if (QFileInfo::exists(path)) {
    QString error;
    std::shared_ptr<platform::Workbook> book = platform::LoadWorkbook(path, &error);
    if (!book) {
      UI().MessageBox(QStringLiteral("无法打开打印模板：") + error, MsgButtons::Ok,
                      MsgIcon::Exclamation);
      return;
    }
    book->Saved = true;
    TellOfTemplateValuesOnly(*book);
    platform::HandOverWorkbook(book, platform::HandOverMode::Show);
    return;
  }
  if (!store()) return;
  PrintKBClass().ResetPrintXLS();
}

void SystemSet::ResetTemplate_Click() {
  if (UI().MessageBox(QStringLiteral("重置打印模板会删除您之前做的所有打印设置，请在重置完毕后，"
                                     "点修改模板按钮重新设置打印样式。是否继续？"),
                      MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
    return;
  // A refused value stops here, before the template is touched.
  if (!store()) return;
  PrintKBClass().ResetPrintXLS();
}

// Lists the records of the chosen kind again, each node carrying its current list index in the
// key. Clearing the tree also drops the current node and with it picked_, so callers that want to
// keep the selection must restore it afterwards.
void SystemSet::FillOrderTree() {
  TreeView1->clear();
  LabWZ->clear();
  auto node = [](QTreeWidgetItem* it, const QString& key, const QString& text) {
    it->setText(0, text);
    it->setData(0, Qt::UserRole, key);
    return it;
  };
  if (OrderKind[0]->isChecked()) {
    for (int g = 0; g < M.Grades.size(); ++g) {
      auto* gi =
          node(new QTreeWidgetItem(TreeView1), QStringLiteral("LJ_%1").arg(g), M.Grades[g].名称);
      // Classes are matched to grades by name, so a class whose 年级名 equals no grade's name does
      // not appear in the tree.
      for (int c = 0; c < M.Classes.size(); ++c)
        if (M.Classes[c].年级名 == M.Grades[g].名称)
          node(new QTreeWidgetItem(gi), QStringLiteral("BA_%1").arg(c), M.Classes[c].班名);
      gi->setExpanded(true);
    }
  } else if (OrderKind[1]->isChecked()) {
    for (int t = 0; t < M.Teachers.size(); ++t)
      node(new QTreeWidgetItem(TreeView1), QStringLiteral("TE_%1").arg(t), M.Teachers[t].姓名);
  } else {
    for (int g = 0; g < M.Groups.size(); ++g)
      node(new QTreeWidgetItem(TreeView1), QStringLiteral("GP_%1").arg(g), M.Groups[g].名称);
  }
}

// Moves the picked entry one place up (-1) or down (1) in the model, then selects it again in the
// rebuilt tree. Nothing happens without a current node, during a run, when the record is gone, or
// when MoveOrderEntry returns a negative place.
void SystemSet::Move(int direction) {
  QTreeWidgetItem* it = TreeView1->currentItem();
  if (!it || RefuseEditDuringRun()) return;
  const QString key = it->data(0, Qt::UserRole).toString();
  const QString kind = key.left(2);
  // The entry picked wherever it stands now, not the place its node names.
  const qint16 i = picked_.Find();
  if (i < 0) return;
  const int t = MoveOrderEntry(kind, i, direction);
  if (t < 0) return;
  // Noted for closeEvent, so a series of moves costs one rebuild of the main tree.
  OrderChanged = true;
  FillOrderTree();
  // The node is found by its new place: a "BA_4" that MoveOrderEntry puts at 3 is looked up as
  // "BA_3". Making it current sets picked_ again through currentItemChanged.
  const QString target = key.left(3) + QString::number(t);
  for (QTreeWidgetItemIterator i(TreeView1); *i; ++i)
    if ((*i)->data(0, Qt::UserRole).toString() == target) {
      TreeView1->setCurrentItem(*i);
      LabWZ->setText((*i)->text(0) + u':' + QString::number(t));
    }
}

// Looks up where the record stands now and searches for that key. The selection is left alone when
// the record is gone or its kind is not the one listed. Find is called on a copy because `r` is
// const.
void SystemSet::pickOrderEntry(const ShownRecord& r) {
  ShownRecord again = r;
  const qint16 i = again.Find();
  if (i < 0) return;
  const QString key = QString::fromLatin1(orderKeyPrefix(again.Kind())) + QString::number(i);
  for (QTreeWidgetItemIterator n(TreeView1); *n; ++n)
    if ((*n)->data(0, Qt::UserRole).toString() == key) {
      TreeView1->setCurrentItem(*n);
      LabWZ->setText((*n)->text(0) + u':' + QString::number(i));
    }
}

void SystemSet::RecordsRenumbered() {
  // Copied before the refill, since clearing the tree empties picked_.
  const ShownRecord picked = picked_;
  FillOrderTree();
  pickOrderEntry(picked);
}

void SystemSet::closeEvent(QCloseEvent* e) {
  // The moves are already in the model, so the main tree is rewritten even when the dialog is
  // closed by the cancel button.
  if (OrderChanged) UI().WriteTreeview1();
  OrderChanged = false;
  QDialog::closeEvent(e);
}

bool SystemSet::TipShown = false;

void SystemSet::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (TipShown) return;
  // Set before the tip is arranged, so another show event cannot arrange a second one.
  TipShown = true;
  dialogkit::AfterShown(this, [] {
    ShowTip(QStringLiteral("单击右下角的帮助按钮或者按下F1键可以获得使用帮助。\r\n\r\n"
                           "在基本信息中关闭自动帮助，电脑就不再自动弹出这种窗口了。\r\n\r\n"
                           "请首先单击\"作息安排\"修改全校的作息时间表。"),
            20);
  });
}

// An open dialog is reused and keeps its first owner; `owner` then serves only to find a host.
// Without any host the previous one stays, and a page outside 0 to 3 leaves the current tab as it
// is.
void ShowSchoolSettings(QWidget* owner, int page, PaneHost* host) {
  if (!g_settings) g_settings = new SystemSet(owner);
  // The main window is the host when none is named.
  if (!host) host = dynamic_cast<PaneHost*>(owner);
  if (host) g_settings->Host = host;
  if (page >= 0 && page < 4) g_settings->TabStrip1->setCurrentIndex(page);
  dialogkit::Present(g_settings);
}

void ReloadSchoolSettings() {
  // With no dialog open there is nothing to do, as the next one loads the settings when it is
  // built.
  if (g_settings) g_settings->ReWrite();
}

}  // namespace zu
