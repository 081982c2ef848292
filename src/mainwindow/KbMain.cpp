#include "mainwindow/KbMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "files/FileOption.h"
#include "files/NewSystemForm.h"
#include "mainwindow/AboutForm.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/Icons.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/Resizer.h"
#include "mainwindow/ShellOpen.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "operations/Presets.h"
#include "operations/RoomsGroups.h"
#include "operations/WeekShape.h"
#include "platform/PlatformFacts.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"
#include "rules/ScheduleClass.h"

namespace zu {

QString ApplicationTitle() { return QStringLiteral("Lumo排课系统单机版"); }

QString StartPanelAddress() { return QStringLiteral("https://lumo.example/"); }

QString TeacherOfKey(const QString& key) {
  if (key.startsWith(QLatin1String("BTE"))) {
    const qsizetype first = key.indexOf(u'_');
    const qsizetype second = first < 0 ? -1 : key.indexOf(u'_', first + 1);
    return second < 0 ? QString() : key.mid(second + 1);
  }
  return key.mid(3);
}

namespace {

KbMain* g_instance = nullptr;

const QString kMte = QStringLiteral("Mte");
const QString kMjs = QStringLiteral("Mjs");
const QString kMgp = QStringLiteral("Mgp");

// A link key split into its kind ('b' or 'g'), index and teacher name.
struct LinkKey {
  QChar kind;
  int index = -1;
  QString name;
  bool valid = false;
};

LinkKey ParseLink(const QString& key) {
  LinkKey k;
  if (!key.startsWith(QLatin1String("BTE_"))) return k;
  const qsizetype second = key.indexOf(u'_', 4);
  if (second < 5) return k;
  const QString field = key.mid(4, second - 4);
  bool ok = false;
  k.kind = field.at(0);
  k.index = field.mid(1).toInt(&ok);
  k.name = key.mid(second + 1);
  k.valid = ok && (k.kind == u'b' || k.kind == u'g');
  return k;
}

QString ClassLinkKey(int ban, const QString& name) {
  return QStringLiteral("BTE_b") + QString::number(ban) + u'_' + name;
}
QString GroupLinkKey(int gp, const QString& name) {
  return QStringLiteral("BTE_g") + QString::number(gp) + u'_' + name;
}

bool FirstNameEmpty(const QString* name) { return !name || name->isEmpty(); }

// The start panel: white, with the logo at its top left.
class StartPanel : public QWidget {
 public:
  explicit StartPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }
  QPixmap picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
  }
};

// The start panel's link: opens its address when clicked.
class LinkLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) OpenWebAddress(StartPanelAddress());
  }
};

struct MenuItem {
  const char* name;
  const char* caption;  // nullptr: a separator
};

}  // namespace

KbMain* KbMain::Instance() { return g_instance; }

KbMain::KbMain(QWidget* parent) : QMainWindow(parent) {
  if (!g_instance) g_instance = this;
  setWindowTitle(QStringLiteral("排课系统"));
  // The size the window takes where nothing maximises it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(screen->availableGeometry());
  else
    resize(1024, 700);

  files_.OpenSystem = [this](const QString& name) {
    return FileOption::Instance().OpenSystem(name, this);
  };
  files_.SaveSystem = [](const QString& name) { return FileOption::Instance().SaveSystem(name); };
  QuitHook = [] { QCoreApplication::quit(); };
  buildMenus();
  buildToolbar();
  connectMenus();
  windows_.insert(LinkedWindow::NewSystemForm,
                  [this](const WindowArgs&) { NewSystemForm::Open(this); });
  refreshToolbarEnabling();

  panel1_ = new QLabel(this);
  panel1_->setObjectName(QStringLiteral("StatusBar1_Panel1"));
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->addWidget(panel1_, 1);
  statusBar()->setSizeGripEnabled(false);

  central_ = new QWidget(this);
  setCentralWidget(central_);
  central_->installEventFilter(this);
  resizer_ = new Resizer(central_);
  resizer_->setObjectName(QStringLiteral("Resizer1"));
  resizer_->SetBorderStyle(0);
  tree_ = new ObjectTree;
  tree_->setObjectName(QStringLiteral("TreeView1"));
  picture_ = new QWidget;
  picture_->setObjectName(QStringLiteral("Picture1"));
  picture_->installEventFilter(this);
  resizer_->AddControl(tree_);
  resizer_->AddControl(picture_);
  buildStartPanel();

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, &KbMain::Timer1_Timer);
  connect(tree_, &ObjectTree::NodeMouseUp, this, &KbMain::TreeMouseUp);
  connect(tree_, &ObjectTree::CharTyped, this, &KbMain::TreeKeyPress);

  // Loading.
  setWindowState(windowState() | Qt::WindowMaximized);
  link_->setVisible(true);
  const QString logoPath = platform::BesideProgramReadPath(QStringLiteral("logo.jpg"));
  if (QFile::exists(logoPath)) static_cast<StartPanel*>(logo_)->picture.load(logoPath);
  update();
  RSK = &ChangeRecord();
  connect(RSK, &SkRecClass::ValueChange, this, &KbMain::RSK_ValueChange);
  selectedKey_ = QStringLiteral("Mlj");
  logo_->setVisible(true);
}

KbMain::~KbMain() {
  if (g_instance == this) g_instance = nullptr;
}

// ---------------------------------------------------------------------------
// Frame: menus, toolbar, start panel, layout.

void KbMain::buildMenus() {
  auto addMenu = [this](const char* name, const QString& caption,
                        std::initializer_list<MenuItem> items, QMenu* into = nullptr) {
    QMenu* menu = into ? into->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    for (const MenuItem& it : items) {
      if (!it.caption) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf8(it.caption));
      a->setObjectName(QString::fromLatin1(it.name));
      a->setEnabled(false);
    }
    return menu;
  };

  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  file->setObjectName(QStringLiteral("Menu_File"));
  addMenu("Menu_F_New0", QStringLiteral("新课表"),
          {{"Menu_F_New", "新建空课表"}, {"Menu_F_New2", "使用向导新建"}}, file);
  for (const MenuItem& it :
       {MenuItem{"Menu_F_Open", "打开"}, MenuItem{"Menu_F_Download", "下载课表"},
        MenuItem{"Menu_F_Save", "保存"}, MenuItem{"Menu_F_SaveAs", "另存为"}}) {
    QAction* a = file->addAction(QString::fromUtf8(it.caption));
    a->setObjectName(QString::fromLatin1(it.name));
    a->setEnabled(false);
  }
  findChild<QAction*>(QStringLiteral("Menu_F_Download"))->setVisible(false);
  file->addSeparator();
  QAction* inDat = file->addAction(QStringLiteral("导入设置"));
  inDat->setObjectName(QStringLiteral("Menu_F_InDat"));
  inDat->setEnabled(false);
  addMenu("Menu_F_OutDat", QStringLiteral("导出设置"),
          {{"Menu_F_OutData_S1", "样式一"},
           {"Menu_F_OutData_S2", "样式二"},
           {"Menu_F_OutData_S3", "样式三"}},
          file);
  QAction* htm = file->addAction(QStringLiteral("生成网页"));
  htm->setObjectName(QStringLiteral("Menu_F_OutHtm"));
  htm->setEnabled(false);
  file->addSeparator();
  addMenu("Menu_F_Print", QStringLiteral("打印"),
          {{"Menu_F_P_Ban", "所有班课表"},
           {"Menu_F_P_Teacher", "所有老师课表"},
           {"Menu_F_P_Ljs", "所有年级课表"},
           {nullptr, nullptr},
           {"Menu_F_P_Same", "打印部分课表"},
           {nullptr, nullptr},
           {"Menu_F_P_All", "全校总课表"},
           {"Menu_F_PrintAllTea", "教师总课表"},
           {"Menu_F_PrintAllGJ", "高级总课表"},
           {nullptr, nullptr},
           {"Menu_F_KsReport", "课时分工报表"},
           {"Menu_F_ChangTZ", "调课通知"}},
          file);
  file->addSeparator();
  QAction* files = file->addAction(QString());
  files->setObjectName(QStringLiteral("Menu_F_Files"));
  files->setVisible(false);
  file->addSeparator()->setVisible(false);
  QAction* exit = file->addAction(QStringLiteral("退出"));
  exit->setObjectName(QStringLiteral("Menu_F_Exit"));

  QMenu* edit = addMenu("Menu_Edit", QStringLiteral("编辑(&E)"),
                        {{"Menu_E_UnDo", "撤消"},
                         {"Menu_E_ReDo", "重复"},
                         {nullptr, nullptr},
                         {"Menu_E_ClearaAuto", "清除自动课表"},
                         {"Menu_E_ClearAll", "清除所有课表"},
                         {nullptr, nullptr},
                         {"Menu_E_ClearLock", "清除手工锁定标记"},
                         {"Menu_E_ClearTS", "清除所有特殊要求"},
                         {nullptr, nullptr},
                         {"Menu_E_RestTgp", "重置教师所属组"},
                         {"Menu_E_RstAllKS", "重新分配全部课时"},
                         {nullptr, nullptr},
                         {"Menu_E_LockAllBans", "锁定全校现有课表"},
                         {"Menu_E_UnLockAllBans", "解锁已锁定班课表"},
                         {nullptr, nullptr},
                         {"Menu_E_FindErr", "检查课表中的错误"}});
  // The menu's undo and redo have no handler; the toolbar's buttons work.
  for (QAction* a : edit->actions())
    if (a->objectName() == u"Menu_E_UnDo" || a->objectName() == u"Menu_E_ReDo") a->setEnabled(true);
  addMenu("Menu_Data", QStringLiteral("数据(&D)"),
          {{"Menu_D_Lj", "年级管理"},
           {"Menu_D_Ban", "班管理"},
           {"Menu_D_Tea", "教师管理"},
           {"Menu_D_Js", "教室管理"},
           {"Menu_D_Km", "科目管理"},
           {nullptr, nullptr},
           {"Menu_D_KeShi", "作息安排"},
           {"Menu_D_System", "系统设置"}});
  addMenu(
      "Menu_Look", QStringLiteral("查看(&V)"),
      {{"Menu_L_AllKB", "全校总课表"}, {"Menu_L_TeaKB", "教师课表"}, {"Menu_L_BanKb", "班课表"}});
  addMenu("Menu_Help", QStringLiteral("帮助(&H)"),
          {{"Menu_H_HowtoUse", "如何使用"}, {nullptr, nullptr}, {"Menu_H_About", "关于"}});

  // The tree's context menu.
  menuRight_ = new QMenu(this);
  menuRight_->setObjectName(QStringLiteral("Menu_Right"));
  auto item = [this](const char* name, const QString& caption, void (KbMain::*slot)()) {
    QAction* a = menuRight_->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  menuRKB_ = item("Menu_R_KB", QStringLiteral("课表"), &KbMain::Menu_R_KB_Click);
  menuRSkedo_ = item("Menu_R_Skedo", QStringLiteral("zu"), &KbMain::Menu_R_Skedo_Click);
  menuRAdd_ = item("Menu_R_Add", QStringLiteral("新建"), &KbMain::Menu_R_Add_Click);
  menuRDel_ = item("Menu_R_Del", QStringLiteral("删除"), &KbMain::Menu_R_Del_Click);
  menuRClearKb_ = item("Menu_R_ClearKb", QStringLiteral("清空课表"), &KbMain::Menu_R_ClearKb_Click);
  menuRSet_ = item("Menu_R_Set", QStringLiteral("设置"), &KbMain::Menu_R_Set_Click);
}

void KbMain::buildToolbar() {
  toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
  toolbar_->setObjectName(QStringLiteral("Toolbar1"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setIconSize(QSize(20, 20));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
  static const char* const kCaptions[] = {"打开",    "保存", "教师",   "年级", "班",
                                          "科目/组", "教室", "设置",   "撤消", "重复",
                                          "合班课",  "zu",   "排监考", "极简"};
  for (int i = 0; i < 14; ++i) {
    QAction* a = toolbar_->addAction(QIcon(ToolbarImage(i + 1)), QString::fromUtf8(kCaptions[i]));
    a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(i + 1));
    a->setToolTip(QString());
    const int position = i + 1;
    connect(a, &QAction::triggered, this, [this, position] { ToolbarClick(position); });
    buttons_.append(a);
  }
  buttons_[8]->setEnabled(false);
  buttons_[9]->setEnabled(false);
  buttons_[13]->setVisible(false);
  buttons_[13]->setToolTip(QStringLiteral("只提供最最用功能，简化操作。"));
  refreshToolbarEnabling();
}

void KbMain::buildStartPanel() {
  auto* panel = new StartPanel(picture_);
  panel->setObjectName(QStringLiteral("PictLogo"));
  logo_ = panel;
  logo_->hide();
  link_ = new LinkLabel(logo_);
  link_->setObjectName(QStringLiteral("Label1"));
  link_->setText(StartPanelAddress());
  link_->setAlignment(Qt::AlignCenter);
  link_->setAttribute(Qt::WA_TranslucentBackground);
  QPalette p = link_->palette();
  p.setColor(QPalette::WindowText, QColor(192, 192, 192));
  link_->setPalette(p);
  QFont f(QStringLiteral("Cooper Black"));
  f.setStyleHint(QFont::Serif);
  f.setPointSize(15);
  link_->setFont(f);
  link_->setCursor(Qt::WhatsThisCursor);
  // Wide enough for the whole address in whatever font stands in.
  link_->setGeometry(platform::TwipsToPixels(720), platform::TwipsToPixels(2160),
                     qMax(platform::TwipsToPixels(3015), link_->sizeHint().width() + 8),
                     qMax(platform::TwipsToPixels(495), link_->sizeHint().height()));
  link_->hide();
}

void KbMain::refreshToolbarEnabling() {
  static const std::pair<int, LinkedWindow> kNeeds[] = {
      {3, LinkedWindow::SetTea},   {4, LinkedWindow::SetLj},       {5, LinkedWindow::SetBan},
      {6, LinkedWindow::KmForm},   {7, LinkedWindow::SetClassRom}, {8, LinkedWindow::SystemSet},
      {11, LinkedWindow::SetKCts}, {12, LinkedWindow::SkedoForm4}, {13, LinkedWindow::TestAP},
  };
  buttons_[0]->setEnabled(true);
  buttons_[1]->setEnabled(true);
  for (const auto& [pos, w] : kNeeds) buttons_[pos - 1]->setEnabled(HasWindow(w));

  // Menu items whose window, view or subsystem is not there yet stay
  // disabled.
  auto enable = [this](const char* name, bool on) {
    if (QAction* a = MenuAction(QString::fromLatin1(name))) a->setEnabled(on);
  };
  for (const char* name :
       {"Menu_F_New", "Menu_F_Open", "Menu_F_Save", "Menu_F_SaveAs", "Menu_F_OutHtm",
        "Menu_E_ClearaAuto", "Menu_E_ClearAll", "Menu_E_ClearLock", "Menu_E_ClearTS",
        "Menu_E_RestTgp", "Menu_E_RstAllKS", "Menu_E_LockAllBans", "Menu_E_UnLockAllBans",
        "Menu_E_FindErr", "Menu_H_HowtoUse", "Menu_H_About"})
    enable(name, true);
  const bool wizard = HasWindow(LinkedWindow::NewSystemForm);
  enable("Menu_F_New2", wizard);
  files_.ShowWizard = wizard ? std::function<void()>([this] { open(LinkedWindow::NewSystemForm); })
                             : std::function<void()>();
  const bool printing = bool(printJobs_);
  files_.NewPrintJob = printJobs_;
  for (const char* name :
       {"Menu_F_InDat", "Menu_F_OutData_S1", "Menu_F_OutData_S2", "Menu_F_OutData_S3",
        "Menu_F_P_Ban", "Menu_F_P_Teacher", "Menu_F_P_Ljs", "Menu_F_P_All", "Menu_F_PrintAllTea",
        "Menu_F_PrintAllGJ", "Menu_F_ChangTZ"})
    enable(name, printing);
  enable("Menu_F_KsReport", printing && bool(slotMask_));
  enable("Menu_F_P_Same", HasWindow(LinkedWindow::PrintSelect));
  static const std::pair<const char*, LinkedWindow> kData[] = {
      {"Menu_D_Lj", LinkedWindow::SetLj},         {"Menu_D_Ban", LinkedWindow::SetBan},
      {"Menu_D_Tea", LinkedWindow::SetTea},       {"Menu_D_Js", LinkedWindow::SetClassRom},
      {"Menu_D_Km", LinkedWindow::SetGroup},      {"Menu_D_KeShi", LinkedWindow::SetShiJian},
      {"Menu_D_System", LinkedWindow::SystemSet},
  };
  for (const auto& [name, w] : kData) enable(name, HasWindow(w));
  enable("Menu_L_AllKB", Pane(PaneSlot::LjKB1) != nullptr);
  enable("Menu_L_TeaKB", Pane(PaneSlot::TeaKB1) != nullptr);
  enable("Menu_L_BanKb", Pane(PaneSlot::BanKB1) || Pane(PaneSlot::ykKBGrid1));
}

QAction* KbMain::MenuAction(const QString& name) const { return findChild<QAction*>(name); }

void KbMain::connectMenus() {
  static const std::pair<const char*, void (KbMain::*)()> kItems[] = {
      {"Menu_F_New", &KbMain::Menu_F_New_Click},
      {"Menu_F_New2", &KbMain::Menu_F_New2_Click},
      {"Menu_F_Open", &KbMain::Menu_F_Open_Click},
      {"Menu_F_Save", &KbMain::Menu_F_Save_Click},
      {"Menu_F_SaveAs", &KbMain::Menu_F_SaveAs_Click},
      {"Menu_F_InDat", &KbMain::Menu_F_InDat_Click},
      {"Menu_F_OutData_S1", &KbMain::Menu_F_OutData_S1_Click},
      {"Menu_F_OutData_S2", &KbMain::Menu_F_OutData_S2_Click},
      {"Menu_F_OutData_S3", &KbMain::Menu_F_OutData_S3_Click},
      {"Menu_F_OutHtm", &KbMain::Menu_F_OutHtm_Click},
      {"Menu_F_Exit", &KbMain::Menu_F_Exit_Click},
      {"Menu_F_P_Ban", &KbMain::Menu_F_P_Ban_Click},
      {"Menu_F_P_Teacher", &KbMain::Menu_F_P_Teacher_Click},
      {"Menu_F_P_Ljs", &KbMain::Menu_F_P_Ljs_Click},
      {"Menu_F_P_Same", &KbMain::Menu_F_P_Same_Click},
      {"Menu_F_P_All", &KbMain::Menu_F_P_All_Click},
      {"Menu_F_PrintAllTea", &KbMain::Menu_F_PrintAllTea_Click},
      {"Menu_F_PrintAllGJ", &KbMain::Menu_F_PrintAllGJ_Click},
      {"Menu_F_KsReport", &KbMain::Menu_F_KsReport_Click},
      {"Menu_F_ChangTZ", &KbMain::Menu_F_ChangTZ_Click},
      {"Menu_E_ClearaAuto", &KbMain::Menu_E_ClearaAuto_Click},
      {"Menu_E_ClearAll", &KbMain::Menu_E_ClearAll_Click},
      {"Menu_E_ClearLock", &KbMain::Menu_E_ClearLock_Click},
      {"Menu_E_ClearTS", &KbMain::Menu_E_ClearTS_Click},
      {"Menu_E_RestTgp", &KbMain::Menu_E_RestTgp_Click},
      {"Menu_E_RstAllKS", &KbMain::Menu_E_RstAllKS_Click},
      {"Menu_E_LockAllBans", &KbMain::Menu_E_LockAllBans_Click},
      {"Menu_E_UnLockAllBans", &KbMain::Menu_E_UnLockAllBans_Click},
      {"Menu_E_FindErr", &KbMain::Menu_E_FindErr_Click},
      {"Menu_L_AllKB", &KbMain::Menu_L_AllKB_Click},
      {"Menu_L_TeaKB", &KbMain::Menu_L_TeaKB_Click},
      {"Menu_L_BanKb", &KbMain::Menu_L_BanKb_Click},
      {"Menu_H_HowtoUse", &KbMain::Menu_H_HowtoUse_Click},
      {"Menu_H_About", &KbMain::Menu_H_About_Click},
  };
  for (const auto& [name, slot] : kItems)
    if (QAction* a = MenuAction(QString::fromLatin1(name)))
      connect(a, &QAction::triggered, this, slot);
  static const std::pair<const char*, LinkedWindow> kData[] = {
      {"Menu_D_Lj", LinkedWindow::SetLj},         {"Menu_D_Ban", LinkedWindow::SetBan},
      {"Menu_D_Tea", LinkedWindow::SetTea},       {"Menu_D_Js", LinkedWindow::SetClassRom},
      {"Menu_D_Km", LinkedWindow::SetGroup},      {"Menu_D_KeShi", LinkedWindow::SetShiJian},
      {"Menu_D_System", LinkedWindow::SystemSet},
  };
  for (const auto& [name, w] : kData)
    if (QAction* a = MenuAction(QString::fromLatin1(name)))
      connect(a, &QAction::triggered, this, [this, w = w] { Menu_D_Click(w); });
}

void KbMain::RefreshMinimalButton() {
  buttons_[13]->setIcon(QIcon(ToolbarImage(M.极简 == -1 ? 14 : 15)));
}

QAction* KbMain::ToolbarButton(int position) const {
  return position >= 1 && position <= buttons_.size() ? buttons_[position - 1] : nullptr;
}

QString KbMain::StatusText() const { return panel1_->text(); }

bool KbMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == central_) placeResizer();
    if (watched == picture_) layoutPicture();
  }
  return QMainWindow::eventFilter(watched, event);
}

void KbMain::placeResizer() {
  // A pixel's margin at either side; the toolbar and status bar have their
  // own places.
  const QRect area = central_->rect();
  resizer_->setGeometry(1, 0, qMax(0, area.width() - 2), area.height());
  if (!firstResized_) {
    resizer_->SetControl1Size(2200);
    firstResized_ = true;
  }
}

void KbMain::layoutPicture() {
  const QRect r(0, 0, picture_->width(), picture_->height());
  for (PaneSlot slot : {PaneSlot::GPKB1, PaneSlot::BanKB1, PaneSlot::TeaKB1}) {
    if (TimetablePane* p = Pane(slot)) p->Widget()->setGeometry(r);
  }
  logo_->setGeometry(r);
  for (PaneSlot slot : {PaneSlot::LjKB1, PaneSlot::TeacherList1, PaneSlot::ykKBGrid1}) {
    if (TimetablePane* p = Pane(slot)) p->Widget()->setGeometry(r);
  }
}

// ---------------------------------------------------------------------------
// Views.

void KbMain::SetPane(PaneSlot slot, TimetablePane* pane) {
  panes_.remove(slot);
  if (pane) panes_.insert(slot, pane);
  refreshToolbarEnabling();
  if (!pane) return;
  QWidget* w = pane->Widget();
  w->setParent(picture_);
  w->setGeometry(0, 0, picture_->width(), picture_->height());
  w->hide();
  if (slot == PaneSlot::GPKB1 || slot == PaneSlot::TeacherList1) return;
  const bool grid = slot == PaneSlot::ykKBGrid1;
  pane->KBmove = [this, grid](qint16 Ban, qint16 njs, qint16 Zou, qint16 kmID) {
    panel1_->setText(CellHintText(Ban, njs, Zou, grid ? kmID : qint16(-1)));
  };
}

TimetablePane* KbMain::Pane(PaneSlot slot) const { return panes_.value(slot, nullptr); }

void KbMain::SetWindow(LinkedWindow w, WindowOpener opener) {
  if (opener)
    windows_.insert(w, std::move(opener));
  else
    windows_.remove(w);
  refreshToolbarEnabling();
}

void KbMain::open(LinkedWindow w, const WindowArgs& args) {
  const auto it = windows_.constFind(w);
  if (it != windows_.constEnd() && *it) (*it)(args);
}

void KbMain::message(const QString& text) { UI().MessageBox(text, MsgButtons::Ok); }

void KbMain::CleaScr() {
  for (PaneSlot slot : {PaneSlot::GPKB1, PaneSlot::BanKB1, PaneSlot::TeaKB1, PaneSlot::LjKB1}) {
    if (TimetablePane* p = Pane(slot)) p->Widget()->setVisible(false);
  }
  logo_->setVisible(false);
  for (PaneSlot slot : {PaneSlot::TeacherList1, PaneSlot::ykKBGrid1}) {
    if (TimetablePane* p = Pane(slot)) p->Widget()->setVisible(false);
  }
}

void KbMain::showStartPanel() { logo_->setVisible(true); }

void KbMain::showPane(PaneSlot slot, const QString& key, bool setKey, bool rewrite) {
  TimetablePane* p = Pane(slot);
  if (!p) {
    // The view arrives later: its node shows the start panel meanwhile.
    showStartPanel();
    return;
  }
  if (setKey) p->SetczStr(key);
  if (rewrite) p->ReWrite();
  p->Widget()->setVisible(true);
}

void KbMain::Menu_R_KB_Click() {
  CleaScr();
  ChangeRecord().Clear();
  const QString kind = selectedKey_.left(3);
  const QString& key = selectedKey_;
  const bool classic = M.InterfaceMode == 1;
  if (kind == u"Sba") {
    if (classic)
      showPane(PaneSlot::BanKB1, key, true, true);
    else
      showPane(PaneSlot::ykKBGrid1, key, true, false);
  } else if (kind == u"Ste" || kind == u"BTE") {
    if (classic)
      showPane(PaneSlot::TeaKB1, key, true, true);
    else
      showPane(PaneSlot::ykKBGrid1, key, true, false);
  } else if (kind == u"Mlj") {
    showPane(PaneSlot::LjKB1, key, true, true);
  } else if (kind == u"Sjs" || kind == u"Sgp") {
    showPane(PaneSlot::GPKB1, key, true, true);
  } else if (kind == kMte) {
    showPane(PaneSlot::TeacherList1, key, false, true);
  } else {
    showStartPanel();
  }
}

// ---------------------------------------------------------------------------
// The object tree.

void KbMain::WriteTreeview1() {
  RefreshMinimalButton();
  tree_->setUpdatesEnabled(false);
  tree_->ClearNodes();

  // Classes whose grade is gone are deleted.
  for (int i = int(M.Classes.size()) - 1; i >= 0; --i) {
    const ClassRecord* c = At(M.Classes, i);
    if (!c) continue;
    bool found = false;
    for (const GradeRecord& g : M.Grades)
      if (g.名称 == c->年级名) {
        found = true;
        break;
      }
    if (!found) DeleteClass(qint16(i));
  }

  for (const GradeRecord& g : M.Grades)
    if (!g.名称.isEmpty()) tree_->AddNode(QString(), QStringLiteral("Mlj") + g.名称, g.名称, 6);
  for (const ClassRecord& c : M.Classes)
    if (!c.班名.isEmpty() && !c.年级名.isEmpty())
      tree_->AddNode(QStringLiteral("Mlj") + c.年级名, QStringLiteral("Sba") + c.年级名 + c.班名,
                     c.班名, 1);
  tree_->AddNode(QString(), kMte, QStringLiteral("教师"), 6);
  for (const TeacherRecord& t : M.Teachers)
    if (!t.姓名.isEmpty()) tree_->AddNode(kMte, QStringLiteral("Ste") + t.姓名, t.姓名, 2, 3);
  tree_->AddNode(QString(), kMjs, QStringLiteral("教室"), 5);
  for (const RoomRecord& r : M.Rooms)
    if (!r.名称.isEmpty()) tree_->AddNode(kMjs, QStringLiteral("Sjs") + r.名称, r.名称, 2, 3);
  tree_->AddNode(QString(), kMgp, QStringLiteral("教学组"), 5);
  for (const GroupRecord& g : M.Groups)
    if (!g.名称.isEmpty()) tree_->AddNode(kMgp, QStringLiteral("Sgp") + g.名称, g.名称, 1);
  addLinks();

  setWindowTitle(ApplicationTitle() + u'V' + M.VersionText + QStringLiteral("--[") + M.学校名 +
                 QStringLiteral("--") + M.课表名 + u']');
  CleaScr();
  tree_->setUpdatesEnabled(true);
  tree_->update();
  showStartPanel();
}

void KbMain::addLink(const QString& parentKey, const QString& key, const QString& name) {
  // A second add of an existing key, or one without its parent, is skipped.
  tree_->AddNode(parentKey, key, name, 2, 3);
}

void KbMain::addLinks() {
  for (const TeacherRecord& t : M.Teachers) {
    const QString& name = t.姓名;
    if (name.isEmpty()) continue;
    for (int i = 0; i < M.Classes.size(); ++i) {
      const ClassRecord& c = M.Classes[i];
      for (const ClassSubjectRecord& s : c.科目) {
        if (s.教师 != name) continue;
        addLink(QStringLiteral("Sba") + c.年级名 + c.班名, ClassLinkKey(i, name), name);
        const qint16 g = FindGroup(s.名称);
        if (const GroupRecord* gr = At(M.Groups, g))
          addLink(QStringLiteral("Sgp") + gr->名称, GroupLinkKey(g, name), name);
      }
    }
    if (!t.所属组.isEmpty()) {
      for (const QString& part : conv::Split(t.所属组, QStringLiteral("|"))) {
        const qint16 g = FindGroup(part);
        if (const GroupRecord* gr = At(M.Groups, g))
          addLink(QStringLiteral("Sgp") + gr->名称, GroupLinkKey(g, name), name);
      }
    }
  }
}

QString KbMain::Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                             const QString& thisKey) {
  if (InTxt.isEmpty()) return QString();
  const QString key = thisKey.isEmpty() ? Act + InTxt : thisKey;
  if (Act == u"Sgp" || Act == u"Sba")
    tree_->AddNode(FatherKey, key, InTxt, 1);
  else
    tree_->AddNode(FatherKey, key, InTxt, 2, 3);
  return QString();
}

qint16 KbMain::TreeView1Rename(const QString& InTxt, const QString& Act, const QString& NewName) {
  const QString prefix = Act.left(3);
  for (const QString& key : tree_->Keys()) {
    if (key.startsWith(prefix) && tree_->Text(key) == InTxt) {
      // A taken key leaves the node as it was.
      tree_->SetNode(key, prefix + NewName, NewName);
      break;
    }
  }
  return 0;
}

qint16 KbMain::TreeView1Remove(const QString& InTxt, const QString& Act) {
  if (Act == u"BTE") {
    const QStringList keys = tree_->Keys();
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
      const QString& key = keys[i];
      if (key.startsWith(QLatin1String("BTE")) && tree_->Contains(key) && tree_->Text(key) == InTxt)
        tree_->RemoveNode(key);
    }
  } else if (!InTxt.isEmpty()) {
    tree_->RemoveNode(Act + InTxt);
  }
  return 0;
}

void KbMain::Treeview1GpChange(qint16 t) {
  const TeacherRecord* teacher = At(M.Teachers, t);
  if (!teacher) return;
  const QString name = teacher->姓名;
  const QStringList memberOf =
      teacher->所属组.isEmpty() ? QStringList() : conv::Split(teacher->所属组, QStringLiteral("|"));

  auto teachesInClass = [&](int c) {
    const ClassRecord* cls = At(M.Classes, c);
    if (!cls) return false;
    for (const ClassSubjectRecord& s : cls->科目)
      if (s.教师 == name) return true;
    return false;
  };
  auto staysInGroup = [&](int g) {
    const GroupRecord* gr = At(M.Groups, g);
    if (!gr) return false;
    for (const ClassRecord& c : M.Classes)
      for (const ClassSubjectRecord& s : c.科目)
        if (s.名称 == gr->名称 && s.教师 == name) return true;
    for (const QString& part : memberOf)
      if (FindGroup(part) == g) return true;
    return false;
  };

  // Links that no longer stand for a subject or a membership go.
  const QStringList keys = tree_->Keys();
  for (qsizetype i = keys.size() - 1; i >= 0; --i) {
    const QString& key = keys[i];
    if (!key.startsWith(QLatin1String("BTE")) || tree_->Text(key) != name) continue;
    const LinkKey link = ParseLink(key);
    bool stays = false;
    if (link.valid && link.kind == u'b') stays = teachesInClass(link.index);
    if (link.valid && link.kind == u'g') stays = staysInGroup(link.index);
    if (!stays) tree_->RemoveNode(key);
  }
  if (name.isEmpty()) return;

  auto addGroupLink = [&](qint16 g) {
    const GroupRecord* gr = At(M.Groups, g);
    if (!gr) return;
    const QString parent = QStringLiteral("Sgp") + gr->名称;
    const QString key = GroupLinkKey(g, name);
    if (tree_->Contains(key) && tree_->ParentKey(key) == parent) return;
    addLink(parent, key, name);
  };
  for (int i = 0; i < M.Classes.size(); ++i) {
    const ClassRecord& c = M.Classes[i];
    const QString parent = QStringLiteral("Sba") + c.年级名 + c.班名;
    for (const ClassSubjectRecord& s : c.科目) {
      if (s.教师 != name) continue;
      const QString key = ClassLinkKey(i, name);
      if (!(tree_->Contains(key) && tree_->ParentKey(key) == parent)) addLink(parent, key, name);
      addGroupLink(FindGroup(s.名称));
    }
  }
  for (const QString& part : memberOf) addGroupLink(FindGroup(part));
}

void KbMain::TreeView1Select(const QString& InTxt, const QString& Act) {
  const QString key = Act + InTxt;
  if (key.isEmpty()) return;
  tree_->SelectNode(key);
}

void KbMain::TreeViewSelectChange(const QString& sKey) { tree_->SelectNode(sKey); }

void KbMain::TreeAddNode(const QString& parentKey, const QString& key, const QString& text,
                         int image) {
  tree_->AddNode(parentKey, key, text, image);
}

QStringList KbMain::TreeNodeKeys() const { return tree_->Keys(); }

QString KbMain::TreeNodeText(const QString& key) const { return tree_->Text(key); }

void KbMain::TreeSetNode(const QString& key, const QString& newKey, const QString& newText) {
  tree_->SetNode(key, newKey, newText);
}

// ---------------------------------------------------------------------------
// Tree clicks and the context menu.

void KbMain::TreeMouseUp(Qt::MouseButton button, const QPoint& pos) {
  panel1_->clear();
  const QString key = tree_->KeyAtPoint(pos);
  if (key.isEmpty()) return;
  selectedKey_ = key;
  if (button == Qt::LeftButton) typeAhead_.clear();
  if (button == Qt::RightButton) {
    MakeUpContextMenu();
    const QPoint global = tree_->viewport()->mapToGlobal(pos);
    if (PopupMenuHook)
      PopupMenuHook(menuRight_, global);
    else
      menuRight_->exec(global);
    return;
  }
  CleaScr();
  Menu_R_KB_Click();
}

void KbMain::MakeUpContextMenu() {
  for (QAction* a : {menuRSkedo_, menuRAdd_, menuRDel_, menuRClearKb_, menuRSet_})
    a->setVisible(false);
  const QString kind = selectedKey_.left(3);
  auto show = [](QAction* a, const QString& caption = QString()) {
    if (!caption.isEmpty()) a->setText(caption);
    a->setVisible(true);
  };
  if (kind == u"Mlj") {
    show(menuRKB_);
    show(menuRAdd_, QStringLiteral("新建班"));
    show(menuRDel_);
    show(menuRClearKb_);
    show(menuRSet_, QStringLiteral("设置年级属性"));
  } else if (kind == u"Sba") {
    show(menuRKB_);
    show(menuRSkedo_);
    show(menuRDel_);
    show(menuRClearKb_);
    show(menuRSet_, QStringLiteral("设置班属性"));
  } else if (kind == kMte) {
    menuRKB_->setVisible(false);
    show(menuRAdd_, QStringLiteral("新建教师"));
  } else if (kind == u"Ste" || kind == u"BTE") {
    show(menuRKB_);
    show(menuRDel_);
    show(menuRSet_, QStringLiteral("设置教师属性"));
  } else if (kind == kMjs) {
    menuRKB_->setVisible(false);
    show(menuRAdd_, QStringLiteral("新建教室"));
  } else if (kind == u"Sjs") {
    show(menuRKB_);
    show(menuRDel_);
    show(menuRSet_, QStringLiteral("设置教室属性"));
  } else if (kind == kMgp) {
    menuRKB_->setVisible(false);
    show(menuRAdd_, QStringLiteral("增加学科/组"));
  } else if (kind == u"Sgp") {
    show(menuRKB_);
    show(menuRDel_);
    show(menuRSet_, QStringLiteral("设置学科/组的属性"));
  }
  // Commands whose window is not there yet stay disabled.
  if (kind == u"Mlj")
    menuRAdd_->setEnabled(HasWindow(LinkedWindow::NewBan));
  else if (kind == kMte)
    menuRAdd_->setEnabled(HasWindow(LinkedWindow::NewTeacher));
  else
    menuRAdd_->setEnabled(true);
  static const QMap<QString, LinkedWindow> kSetWindow = {
      {QStringLiteral("Sba"), LinkedWindow::SetBan},
      {QStringLiteral("Ste"), LinkedWindow::SetTea},
      {QStringLiteral("BTE"), LinkedWindow::SetTea},
      {QStringLiteral("Sjs"), LinkedWindow::SetClassRom},
      {QStringLiteral("Sgp"), LinkedWindow::KmForm},
      {QStringLiteral("Mlj"), LinkedWindow::SetLj},
  };
  menuRSet_->setEnabled(kSetWindow.contains(kind) && HasWindow(kSetWindow.value(kind)));
}

void KbMain::Menu_R_Skedo_Click() {
  ScheduleClass(FindClass(selectedKey_.mid(3)));
  Menu_R_KB_Click();
}

void KbMain::Menu_R_Add_Click() {
  const QString kind = selectedKey_.left(3);
  if (kind == u"Mlj") {
    open(LinkedWindow::NewBan, WindowArgs{std::nullopt, std::nullopt, selectedKey_.mid(3)});
  } else if (kind == kMte) {
    open(LinkedWindow::NewTeacher);
  } else if (kind == kMjs) {
    const QString answer = conv::Trim(
        UI().InputBox(QStringLiteral("请输入新教室的名字（多个名字间用\"|\"分开）："), QString()));
    if (answer.isEmpty()) return;
    for (const QString& part : conv::Split(answer, QStringLiteral("|"))) {
      const QString name = conv::Trim(part);
      if (!name.isEmpty()) AddRoom(name, QString());
    }
  } else if (kind == kMgp) {
    const QString answer = conv::Trim(UI().InputBox(
        QStringLiteral("请输入新学科或者组的名字（多个名字间用\"|\"分开）："), QString()));
    if (answer.isEmpty()) return;
    for (const QString& part : conv::Split(answer, QStringLiteral("|"))) {
      const QString name = conv::Trim(part);
      if (name.isEmpty()) continue;
      const qint16 gp = AddGroup(name, QString(), 0, -1);
      open(LinkedWindow::KmForm, WindowArgs{gp, qint16(-1), std::nullopt});
    }
  }
}

void KbMain::Menu_R_Del_Click() {
  CleaScr();
  showStartPanel();
  const QString kind = selectedKey_.left(3);
  const QString name = selectedKey_.mid(3);
  // The change record holds class indexes that a delete renumbers: it is
  // emptied so that undo never writes into another class.
  if (kind == u"Sba") {
    DeleteClass(FindClass(name));
    ChangeRecord().Clear();
  } else if (kind == u"Ste" || kind == u"BTE") {
    const QString teacher = TeacherOfKey(selectedKey_);
    if (!teacher.isEmpty()) {
      DeleteTeacher(teacher);
      ChangeRecord().Clear();
    }
  } else if (kind == u"Sjs") {
    DeleteRoom(name);
  } else if (kind == u"Mlj") {
    DeleteGrade(name);
    ChangeRecord().Clear();
  } else if (kind == u"Sgp") {
    if (UI().MessageBox(QStringLiteral("所有班的这门课程都会被删除，是否继续？"),
                        MsgButtons::YesNo) == MsgAnswer::Yes)
      DeleteGroup(name);
  }
  showStartPanel();
}

void KbMain::Menu_R_ClearKb_Click() {
  const QString kind = selectedKey_.left(3);
  const QString name = selectedKey_.mid(3);
  if (kind == u"Sba") {
    const qint16 ban = FindClass(name);
    if (ban >= 0) ClearAutoLessons(ban, 0);
    if (M.InterfaceMode == 1)
      showPane(PaneSlot::BanKB1, selectedKey_, true, true);
    else
      showPane(PaneSlot::ykKBGrid1, selectedKey_, true, false);
  } else if (kind == u"Mlj") {
    if (const GradeRecord* g = At(M.Grades, FindGrade(name))) {
      const QString grade = g->名称;
      for (int i = 0; i < M.Classes.size(); ++i)
        if (M.Classes[i].年级名 == grade) ClearAutoLessons(qint16(i), 0);
    }
    showPane(PaneSlot::LjKB1, selectedKey_, true, true);
  }
}

void KbMain::Menu_R_Set_Click() {
  const QString kind = selectedKey_.left(3);
  const QString name = selectedKey_.mid(3);
  if (kind == u"Sba")
    open(LinkedWindow::SetBan, WindowArgs{FindClass(name), std::nullopt, std::nullopt});
  else if (kind == u"Ste" || kind == u"BTE")
    open(LinkedWindow::SetTea,
         WindowArgs{FindTeacher(TeacherOfKey(selectedKey_)), std::nullopt, std::nullopt});
  else if (kind == u"Sjs")
    open(LinkedWindow::SetClassRom, WindowArgs{FindRoom(name), std::nullopt, std::nullopt});
  else if (kind == u"Sgp")
    open(LinkedWindow::KmForm, WindowArgs{FindGroup(name), qint16(-1), std::nullopt});
  else if (kind == u"Mlj")
    open(LinkedWindow::SetLj, WindowArgs{FindGrade(name), std::nullopt, std::nullopt});
}

// ---------------------------------------------------------------------------
// Type-ahead search.

void KbMain::TreeKeyPress(const QString& ch) {
  if (ch == u"\r") {
    if (TimetablePane* p = Pane(PaneSlot::TeaKB1)) {
      p->SetczStr(tree_->SelectedNodeKey());
      p->ReWrite();
      p->Widget()->setVisible(true);
    }
    return;
  }
  // Each character restarts the second, so the buffer lives one second
  // after the last character typed.
  timer1_->start();
  typeAhead_ += ch;
  SelectTeacherByPinyin();
}

void KbMain::Timer1_Timer() {
  typeAhead_.clear();
  timer1_->stop();
}

bool KbMain::TypeAheadTimerActive() const { return timer1_->isActive(); }

void KbMain::SelectTeacherByPinyin() {
  auto matches = [this](const QString& key) {
    if (!key.startsWith(QLatin1String("Ste"))) return false;
    for (const TeacherRecord& t : M.Teachers)
      if (key.size() == 3 + t.姓名.size() && key.mid(3) == t.姓名 &&
          t.拼音码.size() >= typeAhead_.size() && t.拼音码.startsWith(typeAhead_))
        return true;
    return false;
  };
  const int n = tree_->Count();
  const int s = tree_->IndexOf(tree_->SelectedNodeKey());  // 0-based, -1 none
  for (int p = s + 1; p < n; ++p)
    if (matches(tree_->KeyAt(p))) return tree_->SelectNode(tree_->KeyAt(p));
  for (int p = 0; p < n; ++p)
    if (matches(tree_->KeyAt(p))) return tree_->SelectNode(tree_->KeyAt(p));
}

// ---------------------------------------------------------------------------
// Status hints and the undo buttons.

QString KbMain::CellHintText(qint16 ban, qint16 slot, qint16 week, qint16 km) {
  const ClassRecord* c = At(M.Classes, ban);
  if (ban < 0 || !c) return QString();
  const qint32 W = M.周数;
  const bool allWeeks = week < 0;
  const qint32 h = allWeeks ? qint32(slot) * W : qint32(slot) * W + week;
  const qint32 pr = allWeeks ? qint32(M.SelectedSlot) * W : qint32(M.SelectedSlot) * W + week;
  const qint32 last = qint32(c->课表.size()) - 1;
  if (slot < 0 || h < 0 || h > last || h > M.LastCell) return QString();
  qint16 H = qint16(h);
  qint16 mode = -1, level = -1;
  auto test = [&](qint16 cell, qint16 course, qint16 partner) {
    return allWeeks ? CanPlaceAllWeeks(ban, cell, course, partner, mode, level)
                    : CanPlaceLesson(ban, cell, course, partner, mode, level);
  };
  if (km >= 0) {
    if (km >= c->科目.size()) return QString();
    if (test(H, km, -99) == 0) return QStringLiteral("可以换课。");
    return QStringLiteral("不能排课，原因是 ") + M.VerdictText;
  }
  if (M.SelectedSlot < 0 || pr < 0 || pr > last || pr > M.LastCell) return QString();
  qint16 P = qint16(pr);
  const QString a = c->课表[P].课程, b = c->课表[H].课程;
  const qint16 kmA = FindClassSubject(ban, a), kmB = FindClassSubject(ban, b);
  const qint16 r1 = test(H, kmA, P);
  const QString reason1 = M.VerdictText;
  const qint16 r2 = test(P, kmB, H);
  const QString reason2 = M.VerdictText;
  if (r1 == 0 && r2 == 0) return QStringLiteral("可以换课。");
  const QString an = a.isEmpty() ? QStringLiteral("空课") : a;
  const QString bn = b.isEmpty() ? QStringLiteral("空课") : b;
  return QStringLiteral("不能换课，原因是 ") + an + QStringLiteral("→") + bn + u':' + reason1 +
         QStringLiteral("  ") + bn + QStringLiteral("→") + an + u':' + reason2;
}

void KbMain::RSK_ValueChange(qint32 Value) {
  buttons_[8]->setEnabled(Value > 0);
  buttons_[9]->setEnabled(RSK && Value < RSK->Count());
}

// ---------------------------------------------------------------------------
// The toolbar.

void KbMain::gradeCheck() {
  const GradeRecord* g = At(M.Grades, 0);
  if (g && !g->名称.isEmpty()) {
    open(LinkedWindow::SetBan);
  } else {
    message(QStringLiteral("建立班之前请先建一个年级。"));
    open(LinkedWindow::SetLj);
  }
}

bool KbMain::classGradeTeacherChecks() {
  const ClassRecord* c = At(M.Classes, 0);
  if (FirstNameEmpty(c ? &c->班名 : nullptr)) {
    message(QStringLiteral("您至少得新建一个班才能进行排课！"));
    gradeCheck();
    return false;
  }
  const TeacherRecord* t = At(M.Teachers, 0);
  if (FirstNameEmpty(t ? &t->姓名 : nullptr)) {
    message(QStringLiteral("您录入几个教师后，并为他们安排了课程再排课吧！"));
    open(LinkedWindow::SetTea);
    return false;
  }
  return true;
}

void KbMain::redrawAfterUndo() {
  const QString kind = selectedKey_.left(3);
  const bool classic = M.InterfaceMode == 1;
  TimetablePane* p = nullptr;
  if (kind == u"Sba")
    p = Pane(classic ? PaneSlot::BanKB1 : PaneSlot::ykKBGrid1);
  else if (kind == u"Ste" || kind == u"BTE")
    p = Pane(classic ? PaneSlot::TeaKB1 : PaneSlot::ykKBGrid1);
  else if (kind == u"Mlj")
    p = Pane(PaneSlot::LjKB1);
  if (!p) return;
  if (p == Pane(PaneSlot::ykKBGrid1) && !classic && kind != u"Mlj")
    p->PrintGrid(true);
  else
    p->ReWrite();
}

void KbMain::ToolbarClick(int position) {
  switch (position) {
    case 1:
      Menu_F_Open_Click();
      break;
    case 2:
      Menu_F_Save_Click();
      break;
    case 3:
      open(LinkedWindow::SetTea);
      break;
    case 4:
      open(LinkedWindow::SetLj);
      break;
    case 5:
      gradeCheck();
      break;
    case 6:
      open(LinkedWindow::KmForm, WindowArgs{qint16(0), qint16(-1), std::nullopt});
      break;
    case 7:
      open(LinkedWindow::SetClassRom);
      break;
    case 8:
      open(LinkedWindow::SystemSet);
      break;
    case 9:
      if (RSK->POINT() > 0) RSK->MovePre(0);
      redrawAfterUndo();
      break;
    case 10:
      if (RSK->POINT() < RSK->Count()) RSK->MoveNext(0);
      redrawAfterUndo();
      break;
    case 11:
      if (classGradeTeacherChecks()) open(LinkedWindow::SetKCts);
      break;
    case 12:
      if (classGradeTeacherChecks()) {
        M.EnforceWeeklyCounts = -1;
        CheckModel();
        open(LinkedWindow::SkedoForm4);
      }
      break;
    case 13:
      open(LinkedWindow::TestAP, WindowArgs{qint16(0), std::nullopt, std::nullopt});
      break;
    case 14:
      M.极简 = M.极简 == -1 ? 0 : -1;
      if (M.极简 == -1 &&
          UI().MessageBox(
              QStringLiteral("极简模式将不可以分单双周排课,不可以早晚自习与正课同时排课,"
                             "是否继续?"),
              MsgButtons::YesNo) != MsgAnswer::Yes)
        M.极简 = 0;
      EnterMinimalMode();
      RefreshMinimalButton();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// The File menu.

void KbMain::OpenXmlFile(const QString& kbFile) { files_.OpenXmlFile(kbFile); }

void KbMain::SetPrintJobFactory(PrintJobFactory factory) {
  printJobs_ = std::move(factory);
  refreshToolbarEnabling();
}

void KbMain::SetSlotMaskDialog(SlotMaskDialog dialog) {
  slotMask_ = std::move(dialog);
  refreshToolbarEnabling();
}

std::unique_ptr<PrintJob> KbMain::newPrintJob() const {
  return printJobs_ ? printJobs_() : nullptr;
}

void KbMain::Menu_F_New_Click() { files_.Menu_F_New_Click(); }
void KbMain::Menu_F_New2_Click() { files_.Menu_F_New2_Click(); }
void KbMain::Menu_F_Open_Click() { files_.Menu_F_Open_Click(); }
void KbMain::Menu_F_Save_Click() { files_.Menu_F_Save_Click(); }
void KbMain::Menu_F_SaveAs_Click() { files_.Menu_F_SaveAs_Click(); }
void KbMain::Menu_F_InDat_Click() { files_.Menu_F_InDat_Click(); }
void KbMain::Menu_F_OutData_S1_Click() { files_.ExportSettings(1); }
void KbMain::Menu_F_OutData_S2_Click() { files_.ExportSettings(2); }
void KbMain::Menu_F_OutData_S3_Click() { files_.ExportSettings(3); }
void KbMain::Menu_F_OutHtm_Click() { OpenWebAddress(TimetableWebAddress()); }
void KbMain::Menu_F_Exit_Click() { close(); }

void KbMain::closeEvent(QCloseEvent* e) {
  if (!files_.MayClose()) {
    e->ignore();
    return;
  }
  e->accept();
  // Every other window goes with the program, without its own steps.
  if (QuitHook) QuitHook();
}

// ---------------------------------------------------------------------------
// The print submenu.

void KbMain::Menu_F_P_Ban_Click() {
  if (std::unique_ptr<PrintJob> job = newPrintJob()) {
    AddEveryRecord(*job, 0);
    job->PrintKB();
  }
}

void KbMain::Menu_F_P_Teacher_Click() {
  if (std::unique_ptr<PrintJob> job = newPrintJob()) {
    AddEveryRecord(*job, 1);
    job->PrintKB();
  }
}

void KbMain::Menu_F_P_Ljs_Click() {
  if (std::unique_ptr<PrintJob> job = newPrintJob()) {
    AddEveryRecord(*job, 2);
    job->PrintKB();
  }
}

void KbMain::Menu_F_P_Same_Click() { open(LinkedWindow::PrintSelect); }

void KbMain::Menu_F_P_All_Click() {
  if (std::unique_ptr<PrintJob> job = newPrintJob()) {
    job->Add(2, 9999, 0);
    job->PrintKB();
  }
}

void KbMain::Menu_F_PrintAllTea_Click() {
  if (std::unique_ptr<PrintJob> job = newPrintJob()) job->printAllTeaKb();
}

void KbMain::Menu_F_PrintAllGJ_Click() {
  if (std::unique_ptr<PrintJob> job = newPrintJob()) job->printAllKb();
}

void KbMain::Menu_F_KsReport_Click() {
  if (!slotMask_ || !printJobs_) return;
  // The dialog starts with no slot crossed; a cancelled one counts every slot.
  const QString mask = slotMask_(QStringLiteral("请把不纳入统计的地方划上叉"), QString());
  if (std::unique_ptr<PrintJob> job = newPrintJob()) job->KsReport(mask);
}

void KbMain::Menu_F_ChangTZ_Click() {
  if (std::unique_ptr<PrintJob> job = newPrintJob()) job->PrintKBchange();
}

// ---------------------------------------------------------------------------
// The Edit, Data, View and Help menus.

void KbMain::Menu_E_ClearaAuto_Click() {
  ClearAutoLessonsAll();
  reWriteKB();
}

void KbMain::Menu_E_ClearAll_Click() {
  ClearTimetable();
  reWriteKB();
}

void KbMain::Menu_E_ClearLock_Click() {
  UnlockAutoPresetCellsAll();
  reWriteKB();
}

void KbMain::Menu_E_ClearTS_Click() {
  ClearAllSpecialRequirements();
  reWriteKB();
}

void KbMain::Menu_E_RestTgp_Click() {
  ResetGroupMembership();
  message(QStringLiteral("设置完毕！"));
}

void KbMain::Menu_E_RstAllKS_Click() {
  if (UI().MessageBox(QStringLiteral("这个操作可能会改变所有学科的课时分配设置，如连堂次数、"
                                     "日最大课时等。是否继续？"),
                      MsgButtons::YesNo) == MsgAnswer::Yes)
    ApplyLimitTablesAll();
}

void KbMain::Menu_E_LockAllBans_Click() {
  SetAllClassesLocked(-1);
  Menu_R_KB_Click();
}

void KbMain::Menu_E_UnLockAllBans_Click() {
  SetAllClassesLocked(0);
  Menu_R_KB_Click();
}

void KbMain::Menu_E_FindErr_Click() {
  const qint16 count = CheckModel();
  message(CheckResultText(count));
  reWriteKB();
}

void KbMain::Menu_D_Click(LinkedWindow w) { open(w); }

void KbMain::Menu_L_AllKB_Click() {
  CleaScr();
  showPane(PaneSlot::LjKB1, QString(), true, true);
}

void KbMain::Menu_L_TeaKB_Click() {
  const qint16 t =
      TeacherOfAnswer(UI().InputBox(QStringLiteral("请输入教师姓名或者拼音码："), QString()));
  const TeacherRecord* teacher = At(M.Teachers, t);
  if (!teacher) return;
  const QString name = teacher->姓名;
  CleaScr();
  TreeView1Select(name, QStringLiteral("Ste"));
  // The classic pane, whatever the face.
  showPane(PaneSlot::TeaKB1, QStringLiteral("Ste") + name, true, true);
}

void KbMain::Menu_L_BanKb_Click() {
  const qint16 ban = ClassOfAnswer(UI().InputBox(
      QStringLiteral("请输入班级的名称或者简称（如“2006级3班”、“6.5”）："), QString()));
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return;
  const QString key = c->年级名 + c->班名;
  CleaScr();
  TreeView1Select(key, QStringLiteral("Sba"));
  if (M.InterfaceMode == 1)
    showPane(PaneSlot::BanKB1, QStringLiteral("Sba") + key, true, true);
  else
    showPane(PaneSlot::ykKBGrid1, QStringLiteral("Sba") + key, true, false);
}

void KbMain::Menu_H_HowtoUse_Click() {
  if (!OpenHelpFile()) message(QStringLiteral("没有找到帮助文件，请与作者联系！"));
}

void KbMain::Menu_H_About_Click() {
  frmAbout box(this);
  box.exec();
}

}  // namespace zu
