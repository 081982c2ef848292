/*
 * Collects the options of an automatic run and serves as its reporter. The check boxes and radio
 * buttons steer each other and also the size of the window: a wide form uncovers the class tree, a
 * tall one the group subjects. When the run starts, the class flags are rebuilt from the tree,
 * RunOptions gathers the choices into one value, and AutoRun works on that while writing status
 * and progress back here. Because Pump dispatches events during the run, starting again, closing
 * and changing the day-check option are refused until it ends.
 */
#include "scheduling/SkedoForm4.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include "model/School.h"
#include "platform/PlatformFacts.h"
#include "scheduling/RunGuard.h"

namespace zu {

using platform::TwipsToPixels;

namespace {

// Caption and border of the designed window, in twips: the designed sizes
// are outer sizes.
constexpr int kChromeWidth = 90;
constexpr int kChromeHeight = 405;

// The item data under this role is the node's key: "LJ_" and a number for a grade, names and index
// for a class.
constexpr int kGradeKeyRole = Qt::UserRole;

void place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

QString keyOf(const QTreeWidgetItem* item) { return item->data(0, kGradeKeyRole).toString(); }

QList<QTreeWidgetItem*> allNodes(QTreeWidget* tree) {
  QList<QTreeWidgetItem*> nodes;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) nodes.append(*it);
  return nodes;
}

}  // namespace

void ClassTree::mouseReleaseEvent(QMouseEvent* event) {
  // The base class goes first because it toggles the check box on release; whoever receives the
  // signal then reads the new state.
  QTreeWidget::mouseReleaseEvent(event);
  emit released(event->position().toPoint());
}

SkedoForm4::SkedoForm4() : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("SkedoForm4"));
  setWindowTitle(QStringLiteral("自动排课"));
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  setAttribute(Qt::WA_DeleteOnClose);

  Frame1 = new QGroupBox(QStringLiteral("特殊要求"), this);
  place(Frame1, 120, 240, 5415, 1575);
  // The order matters: RunOptions turns a button's position in Option1 into an AutoMode, and the
  // handlers address the buttons by index.
  const struct {
    const char* caption;
    int left, top, width;
  } options[] = {{"无", 240, 360, 975},
                 {"全部课都连堂", 240, 720, 2175},
                 {"任何课都不连堂", 2520, 720, 1815},
                 {"学科课集中排", 240, 1080, 1815},
                 {"教师课集中排", 2520, 1080, 1815}};
  for (const auto& o : options) {
    auto* b = new QRadioButton(QString::fromUtf8(o.caption), Frame1);
    b->setObjectName(QStringLiteral("Option1_%1").arg(Option1.size()));
    place(b, o.left, o.top, o.width, 255);
    connect(b, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    Option1.append(b);
  }
  Option1[0]->setChecked(true);

  Check1 = new QCheckBox(QStringLiteral("只排部分班级"), this);
  place(Check1, 240, 1920, 1455, 255);
  Check3 = new QCheckBox(QStringLiteral("分组排课"), this);
  place(Check3, 1920, 1920, 1215, 255);
  Check2 = new QCheckBox(QStringLiteral("跳过同一天的课时检查"), this);
  place(Check2, 3360, 1920, 2175, 255);
  Command1 = new QPushButton(QStringLiteral("开始排课"), this);
  place(Command1, 4200, 2280, 1335, 495);
  LabelTs = new QLabel(this);
  place(LabelTs, 240, 2400, 3855, 375);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  place(ProgressBar1, 120, 3000, 5415, 135);
  ProgressBar1->hide();
  Label2 = new QLabel(QStringLiteral("请选择需要分组排课的学科："), this);
  place(Label2, 120, 3360, 2415, 255);
  Label1 = new QLabel(QStringLiteral("参与排课的班："), this);
  place(Label1, 5880, 120, 1935, 255);
  TreeView1 = new ClassTree(this);
  TreeView1->setHeaderHidden(true);
  place(TreeView1, 5880, 480, 2895, 2775);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check2->setObjectName(QStringLiteral("Check2"));
  Check3->setObjectName(QStringLiteral("Check3"));
  Command1->setObjectName(QStringLiteral("Command1"));
  LabelTs->setObjectName(QStringLiteral("LabelTs"));
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  TreeView1->setObjectName(QStringLiteral("TreeView1"));

  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
  connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
  connect(TreeView1, &ClassTree::released, this, [this](const QPoint& p) { TreeView1_MouseUp(p); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  load();
}

void SkedoForm4::load() {
  // One flag for each class in the order of M.Classes, 1 meaning that it takes part.
  ClassIncluded = QList<qint16>(M.Classes.size(), 1);
  for (int g = 0; g < M.Groups.size(); ++g) {
    auto* box = new QCheckBox(M.Groups[g].名称, this);
    box->setObjectName(QStringLiteral("CheckKm_%1").arg(g));
    // Four boxes to a row: number 5 goes into column 1, row 1, at left 120 + 1455 = 1575 and top
    // 3720 + 285 = 4005.
    place(box, 120 + (g % 4) * 1455, 3720 + (g / 4) * (255 + 30), 1455, 255);
    box->show();
    CheckKm.append(box);
  }
  // The top of the last row. Five groups give (5 - 1) / 4 = 1 and so 4005, and a panel height of
  // 255 + 4005 + 600 = 4860. With no groups, qMax counts one box and the first row is used.
  const int lastTop = 3720 + (qMax(1, int(CheckKm.size())) - 1) / 4 * (255 + 30);
  GroupPanelHeight = qint16(255 + lastTop + 600);
  Check2->setChecked(M.SchedulingOptions[5] == 1);
  FillClassTree();
  // setChecked sends no clicked signal, so the handlers are called by hand to give the window its
  // first width and height. Check3_Click may read GroupPanelHeight, which is why it has to be
  // computed above.
  Check1_Click();
  Check3_Click();
}

void SkedoForm4::FillClassTree() {
  TreeView1->clear();
  QIcon grade = style()->standardIcon(QStyle::SP_DirClosedIcon);
  grade.addPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
  const QIcon cls = style()->standardIcon(QStyle::SP_FileIcon);
  for (int g = 0; g < M.Grades.size(); ++g) {
    auto* node = new QTreeWidgetItem(TreeView1, QStringList{M.Grades[g].名称});
    node->setData(0, kGradeKeyRole, QStringLiteral("LJ_%1").arg(g));
    node->setIcon(0, grade);
    node->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < M.Classes.size(); ++i) {
      const ClassRecord& c = M.Classes[i];
      if (c.年级名 != M.Grades[g].名称) continue;
      auto* leaf = new QTreeWidgetItem(node, QStringList{c.班名});
      // The index at the end keeps the keys apart when two classes bear the same names.
      // CollectIncludedClasses builds the same string, so both must change together.
      leaf->setData(0, kGradeKeyRole, c.年级名 + c.班名 + QStringLiteral("_%1").arg(i));
      leaf->setIcon(0, cls);
      leaf->setCheckState(0, Qt::Unchecked);
    }
  }
  TreeView1->expandAll();
}

void SkedoForm4::CollectIncludedClasses() {
  ClassIncluded = QList<qint16>(M.Classes.size(), 0);
  for (QTreeWidgetItem* node : allNodes(TreeView1)) {
    if (node->checkState(0) != Qt::Checked) continue;
    for (int i = 0; i < M.Classes.size(); ++i) {
      const ClassRecord& c = M.Classes[i];
      // The key is rebuilt from the classes as they are now. A class whose name or position has
      // changed since the tree was filled finds no match and keeps 0.
      if (c.年级名 + c.班名 + QStringLiteral("_%1").arg(i) == keyOf(node)) {
        ClassIncluded[i] = 1;
        break;
      }
    }
  }
}

void SkedoForm4::setSize(int widthTwips, int heightTwips) {
  // Stored before the size is set, because resizeEvent works out the tree's height from
  // heightTwips_.
  widthTwips_ = widthTwips;
  heightTwips_ = heightTwips;
  setFixedSize(TwipsToPixels(widthTwips - kChromeWidth),
               TwipsToPixels(heightTwips - kChromeHeight));
}

void SkedoForm4::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QRect r = TreeView1->geometry();
  // The tree follows the window's height: at 3765 twips it gets 2765. qMax keeps the height from
  // going negative below 1000.
  TreeView1->setGeometry(r.x(), r.y(), r.width(), qMax(0, TwipsToPixels(heightTwips_ - 1000)));
}

void SkedoForm4::Option1_Click() {
  if (!Option1[1]->isChecked()) return;
  // Choosing doubles for all lessons turns on the skipping of the same-day check; the handler is
  // called because setChecked alone would not store the option.
  Check2->setChecked(true);
  Check2_Click();
}

void SkedoForm4::Check1_Click() {
  // Either way the click starts again from all classes. At 5775 the inner width is 5685 twips, so
  // the tree at 5880 lies outside; 9045 brings it into view with all nodes checked.
  ClassIncluded = QList<qint16>(M.Classes.size(), 1);
  if (!Check1->isChecked()) {
    setSize(5775, heightTwips_);
    return;
  }
  setSize(9045, heightTwips_);
  repaint();
  for (QTreeWidgetItem* node : allNodes(TreeView1)) node->setCheckState(0, Qt::Checked);
  TreeView1->repaint();
}

void SkedoForm4::Check2_Click() {
  // The option is read by the run's tests: it stays as it is until the end.
  if (RefuseEditDuringRun()) {
    const QSignalBlocker quiet(Check2);
    // The click has already switched the box, so it is set back to the stored option, with its
    // signals blocked.
    Check2->setChecked(M.SchedulingOptions[5] == 1);
    return;
  }
  M.SchedulingOptions[5] = Check2->isChecked() ? 1 : 0;
}

void SkedoForm4::Check3_Click() {
  const bool on = Check3->isChecked();
  setSize(widthTwips_, on ? GroupPanelHeight : 3765);
  // Grouped runs go only with the first two modes; one of the other three falls back to the first
  // before they are disabled.
  if (on && (Option1[2]->isChecked() || Option1[3]->isChecked() || Option1[4]->isChecked()))
    Option1[0]->setChecked(true);
  for (int i : {2, 3, 4}) Option1[i]->setEnabled(!on);
  Check1->setEnabled(!on);
  if (on) {
    // Grouping also excludes the choice of single classes: the handler makes the window narrow
    // again and sets the flags back to 1.
    Check1->setChecked(false);
    Check1_Click();
  }
}

void SkedoForm4::TreeView1_MouseUp(const QPoint& pos) {
  QTreeWidgetItem* node = TreeView1->itemAt(pos);
  // Only a release on a grade goes on. It hands its own state down to its classes, while a click
  // on a class leaves the grade's box alone.
  if (!node || !keyOf(node).startsWith(QStringLiteral("LJ_"))) return;
  for (int i = 0; i < node->childCount(); ++i) {
    QTreeWidgetItem* child = node->child(i);
    if (!keyOf(child).startsWith(QStringLiteral("LJ_")))
      child->setCheckState(0, node->checkState(0));
  }
}

AutoRunOptions SkedoForm4::RunOptions() const {
  AutoRunOptions o;
  o.classIncluded = ClassIncluded;
  o.grouped = Check3->isChecked();
  // The subjects are passed by the caption of their box, whether or not grouping is on; o.grouped
  // carries that choice separately.
  for (const QCheckBox* box : CheckKm)
    if (box->isChecked()) o.groupSubjects.append(box->text());
  for (int i = 0; i < Option1.size(); ++i)
    if (Option1[i]->isChecked()) o.mode = AutoMode(i);
  o.schedulingOptions = M.SchedulingOptions;
  return o;
}

void SkedoForm4::Command1_Click() {
  if (RefuseEditDuringRun()) return;
  // Flags of the classes as they are now, whatever was added or deleted.
  if (Check1->isChecked())
    CollectIncludedClasses();
  else
    ClassIncluded = QList<qint16>(M.Classes.size(), 1);
  AutoRun(RunOptions(), *this).Run();
}

void SkedoForm4::closeEvent(QCloseEvent* event) {
  // The run reports into this window, so it must not be deleted before the run returns.
  if (RefuseEditDuringRun()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void SkedoForm4::Status(const QString& text) {
  LabelTs->setText(text);
  LabelTs->repaint();
}

void SkedoForm4::ShowProgress(bool visible) { ProgressBar1->setVisible(visible); }

void SkedoForm4::Progress(int maximum, int value) {
  ProgressBar1->setMaximum(maximum);
  ProgressBar1->setValue(value);
}

// Lets the window redraw and take clicks in the middle of a run, which makes the handlers above
// re-entrant.
void SkedoForm4::Pump() { QCoreApplication::processEvents(); }

SkedoForm4* ShowSkedoForm4() {
  // Becomes null once the closed window is deleted; only a newly built one is centred on the
  // screen.
  static QPointer<SkedoForm4> window;
  const bool fresh = !window;
  if (fresh) window = new SkedoForm4;
  window->show();
  if (fresh)
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      window->move(screen->availableGeometry().center() - window->rect().center());
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace zu
