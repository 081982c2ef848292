/*
 * Builds the main window: an object tree beside a picture area where the timetable views and the
 * start panel lie on top of each other. selectedKey_ names the chosen object; Menu_R_KB_Click
 * hides everything, then shows the view that fits the kind of key and the interface mode. Views
 * are taken from installed factories at start and whenever the notifier reports a change, and the
 * start panel stands in for a slot that has no view. Event filters on the central widget and the
 * picture area pass size changes on to their contents.
 */
#include "mainwindow/KbMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "files/FileOption.h"
#include "mainwindow/CellHint.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/Registry.h"
#include "mainwindow/ShellOpen.h"
#include "mainwindow/TreeModel.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/School.h"
#include "platform/PlatformFacts.h"
#include "widgets/Resizer.h"

namespace zu {

QString ApplicationTitle() { return QStringLiteral("Lumo排课系统单机版"); }

// Serves as both the link's visible text and the address it opens.
QString StartPanelAddress() { return QStringLiteral("https://lumo.example/"); }

namespace {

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
    // Without a loaded logo the panel stays plain white.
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

// The order in which the right pane lays out its views; the start panel
// comes before LjKB1.
constexpr PaneSlot kLayoutOrder[] = {PaneSlot::GPKB1, PaneSlot::BanKB1,       PaneSlot::TeaKB1,
                                     PaneSlot::LjKB1, PaneSlot::TeacherList1, PaneSlot::ykKBGrid1};

}  // namespace

KbMain::KbMain(QWidget* parent) : QMainWindow(parent) {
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
  files_.ShowWizard = [this] { open(LinkedWindow::NewSystemForm); };
  QuitHook = [] { QCoreApplication::quit(); };

  panel1_ = new QLabel(this);
  panel1_->setObjectName(QStringLiteral("StatusBar1_Panel1"));
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->addWidget(panel1_, 1);
  statusBar()->setSizeGripEnabled(false);

  central_ = new QWidget(this);
  setCentralWidget(central_);
  // The central widget has no layout, so its resize events are caught in eventFilter to place the
  // resizer by hand.
  central_->installEventFilter(this);
  resizer_ = new Resizer(central_);
  resizer_->setObjectName(QStringLiteral("Resizer1"));
  resizer_->SetBorderStyle(0);
  model_ = new TreeModel(this);
  tree_ = new ObjectTree;
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->SetModel(model_);
  picture_ = new QWidget;
  picture_->setObjectName(QStringLiteral("Picture1"));
  picture_->installEventFilter(this);
  resizer_->AddControl(tree_);
  resizer_->AddControl(picture_);
  // Needs picture_, which becomes the panel's parent.
  buildStartPanel();
  buildCommands();

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  // Fires once per start; another timeout needs a new start().
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, &KbMain::Timer1_Timer);
  connect(tree_, &ObjectTree::NodeMouseUp, this, &KbMain::TreeMouseUp);
  connect(tree_, &ObjectTree::CharTyped, this, &KbMain::TreeKeyPress);

  // Runs after picture_ exists, because SetPane makes it the parent of each view. Views installed
  // later come in through the connection below.
  takeInstalledPanes();
  connect(&InstallNotifier::Instance(), &InstallNotifier::Changed, this, [this] {
    takeInstalledPanes();
    refreshEnabling();
  });
  refreshEnabling();

  // Loading.
  setWindowState(windowState() | Qt::WindowMaximized);
  link_->setVisible(true);
  const QString logoPath = platform::BesideProgramReadPath(QStringLiteral("logo.jpg"));
  // The cast holds because logo_ is created in buildStartPanel as a StartPanel.
  if (QFile::exists(logoPath)) static_cast<StartPanel*>(logo_)->picture.load(logoPath);
  update();
  RSK = &ChangeRecord();
  connect(RSK, &SkRecClass::ValueChange, this, &KbMain::RSK_ValueChange);
  // Menu_R_KB_Click picks its view by this key, so it gets a value before it is first used.
  selectedKey_ = QStringLiteral("Mlj");
  logo_->setVisible(true);
}

KbMain::~KbMain() = default;

// Creates the panel and its link hidden; the constructor shows both at its end.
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

QString KbMain::StatusText() const { return panel1_->text(); }

void KbMain::SetStatusHint(const QString& text) { panel1_->setText(text); }

// Clears just the minimised flag, so a maximised window comes back maximised. repaint() draws at
// once instead of waiting for the event loop.
void KbMain::ShowAndRepaint() {
  RefreshCaption();
  // A window the user restored stays restored; a minimised one comes back.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  repaint();
}

bool KbMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == central_) placeResizer();
    if (watched == picture_) layoutPicture();
  }
  // The event is only observed; the base class still decides its result, so the widget handles its
  // own resize.
  return QMainWindow::eventFilter(watched, event);
}

void KbMain::placeResizer() {
  // A pixel's margin at either side; the toolbar and status bar have their
  // own places.
  const QRect area = central_->rect();
  // A width of 800 leaves 798 for the resizer; the lower bound keeps a very narrow window from
  // giving a negative width.
  resizer_->setGeometry(1, 0, qMax(0, area.width() - 2), area.height());
  // The starting split is set once, so later resizes do not reset a split that has changed since.
  if (!firstResized_) {
    resizer_->SetControl1Size(2200);
    firstResized_ = true;
  }
}

// Hidden views are sized too, so each one already fits when it is shown. The start panel is sized
// even when the LjKB1 slot is empty.
void KbMain::layoutPicture() {
  const QRect r(0, 0, picture_->width(), picture_->height());
  for (PaneSlot slot : kLayoutOrder) {
    if (slot == PaneSlot::LjKB1) logo_->setGeometry(r);
    if (TimetablePane* p = Pane(slot)) p->Widget()->setGeometry(r);
  }
}

// ---------------------------------------------------------------------------
// Views.

void KbMain::SetPane(PaneSlot slot, TimetablePane* pane) {
  // Passing null just empties the slot. The map holds plain pointers and owns nothing: whoever
  // supplies a view must keep it alive while it is registered.
  panes_.remove(slot);
  if (pane) panes_.insert(slot, pane);
  refreshEnabling();
  if (!pane) return;
  pane->SetHost(this);
  QWidget* w = pane->Widget();
  w->setParent(picture_);
  // Sized here because the picture area may not be resized again before the view is shown.
  w->setGeometry(0, 0, picture_->width(), picture_->height());
  w->hide();
  // These two slots get no cell hints.
  if (slot == PaneSlot::GPKB1 || slot == PaneSlot::TeacherList1) return;
  const bool grid = slot == PaneSlot::ykKBGrid1;
  // Only the ykKBGrid1 view passes its kmID on to the hint text; the others send -1 in its place.
  pane->KBmove = [this, grid](qint16 Ban, qint16 njs, qint16 Zou, qint16 kmID) {
    SetStatusHint(CellHintText(Ban, njs, Zou, grid ? kmID : qint16(-1)));
  };
}

// Slots already filled are skipped, so repeated calls only fill gaps and never replace a view. A
// missing factory, or one that returns null, leaves the slot empty for a later call.
void KbMain::takeInstalledPanes() {
  for (int i = 0; i < kPaneSlotCount; ++i) {
    const auto slot = PaneSlot(i);
    if (Pane(slot)) continue;
    if (const PaneFactory make = InstalledPane(slot)) {
      if (std::unique_ptr<TimetablePane> pane = make()) {
        SetPane(slot, pane.get());
        // Moving the owner into the list does not move the view itself, so the pointer just
        // registered stays valid.
        ownPanes_.push_back(std::move(pane));
      }
    }
  }
}

TimetablePane* KbMain::Pane(PaneSlot slot) const { return panes_.value(slot, nullptr); }

// Hides the views and the start panel alike, so that the caller can then show exactly one of them.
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
  // The key is set before the rewrite, so the view fills itself for the new object. CleaScr has
  // hidden the view beforehand, and it becomes visible only once filling has succeeded.
  try {
    if (setKey) p->SetczStr(key);
    if (rewrite) p->ReWrite();
  } catch (...) {
    // A view that fails while it is filled stays hidden; the model is as the
    // view left it and the program goes on.
    p->Widget()->setVisible(false);
    showStartPanel();
    message(QStringLiteral("未知原因导致操作失败!"));
    return;
  }
  p->Widget()->setVisible(true);
}

// Call this after selectedKey_ or the interface mode changes. It also clears the change record, so
// entries collected until then are dropped. With InterfaceMode 1 a class key opens BanKB1; with
// another value it opens ykKBGrid1, which is given the key but no ReWrite call.
void KbMain::Menu_R_KB_Click() {
  CleaScr();
  ChangeRecord().Clear();
  const QString& key = selectedKey_;
  const bool classic = M.InterfaceMode == 1;
  switch (KindOfKey(key)) {
    case KeyKind::Class:
      if (classic)
        showPane(PaneSlot::BanKB1, key, true, true);
      else
        showPane(PaneSlot::ykKBGrid1, key, true, false);
      break;
    case KeyKind::Teacher:
    case KeyKind::Link:
      if (classic)
        showPane(PaneSlot::TeaKB1, key, true, true);
      else
        showPane(PaneSlot::ykKBGrid1, key, true, false);
      break;
    case KeyKind::Grade:
      showPane(PaneSlot::LjKB1, key, true, true);
      break;
    case KeyKind::Room:
    case KeyKind::Group:
      showPane(PaneSlot::GPKB1, key, true, true);
      break;
    case KeyKind::TeachersRoot:
      // This view is rewritten without being handed the key.
      showPane(PaneSlot::TeacherList1, key, false, true);
      break;
    default:
      // Keys of other kinds have no view of their own.
      showStartPanel();
      break;
  }
}

void KbMain::RedrawVisibleViews() {
  for (PaneSlot slot : {PaneSlot::BanKB1, PaneSlot::LjKB1, PaneSlot::ykKBGrid1}) {
    TimetablePane* p = Pane(slot);
    // Hidden views are left alone, as Menu_R_KB_Click sets them up again when it shows them.
    if (!p || !p->Widget()->isVisible()) continue;
    if (slot == PaneSlot::ykKBGrid1)
      p->PrintGrid(true);
    else
      p->ReWrite();
  }
}

void KbMain::SwitchFace(qint16 mode) {
  // Set first, because the call below reads it to choose between the classic views and the grid.
  M.InterfaceMode = mode;
  Menu_R_KB_Click();
}

}  // namespace zu
