/*
 * Draws the week timetable of one class or one teacher and turns mouse, button and menu input into
 * changes of the school data. Tea below 0 means that class Ban is on show, otherwise it is teacher
 * Tea. ReWrite rebuilds the picture from M, DispZou and DispLR, and runs again after a drag or
 * menu command has changed lessons. A press prepares a hidden floating label, a move shows it, and
 * the release reads its visibility to tell a drag from a click. Geometry is kept in twips; a cell
 * index is (period * days + day) * weeks + week.
 */
#include "views/KBGrid.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <utility>

#include "dialogs/SetKeJsForm.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/PrintJob.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/CellLocks.h"
#include "operations/ModelCheck.h"
#include "operations/Periods.h"
#include "operations/Presets.h"
#include "operations/WeekShape.h"
#include "platform/PlatformFacts.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"
#include "scheduling/SkedoForm3.h"
#include "views/AskedSwap.h"
#include "views/Background.h"
#include "widgets/DrawKit.h"
#include "widgets/JBLabel.h"

namespace zu {

namespace {

constexpr int kT = platform::kTwipsPerPixel;
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kYellow = 0xFFFF;
constexpr quint32 kRed = 0xFF;
// A system colour code, not a BGR value, so it must not go through colourCss.
constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kGreen = 0x66FF66;
constexpr quint32 kPink = 0xC0C0FF;
constexpr double kMinHeaderPoints = 7;
constexpr quint32 kAmber = 0x99FFFF;
// Doubles as a marker: a cell label in this text colour shows a hint and not a lesson of its own,
// and the code that clears hints tests for it.
constexpr quint32 kHint = 0xFF88FF;
constexpr quint32 kDragged = 0xE0E0E0;
const char* const kTwipsProperty = "twips";

void setTw(QWidget* w, const QRect& r) { KBGrid::SetTwips(w, r); }
void setLeft(QWidget* w, int x) {
  QRect r = KBGrid::Twips(w);
  r.moveLeft(x);
  setTw(w, r);
}
void setTop(QWidget* w, int y) {
  QRect r = KBGrid::Twips(w);
  r.moveTop(y);
  setTw(w, r);
}
void setSize(QWidget* w, int width, int height) {
  QRect r = KBGrid::Twips(w);
  r.setSize(QSize(width, height));
  setTw(w, r);
}

// The low byte is red, as in the colour constants above: 0xC0C0FF becomes #ffc0c0.
QString colourCss(quint32 bgr) {
  return QStringLiteral("#%1%2%3")
      .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The colour is also kept as a property, because ButtonBack cannot read it back from the style
// sheet. For the button face the style sheet is emptied, which gives the button its native look
// again.
void setButtonBack(QPushButton* b, quint32 bgr) {
  b->setProperty("BackColor", bgr);
  b->setStyleSheet(
      bgr == kButtonFace
          ? QString()
          : QStringLiteral("QPushButton { background-color: %1; }").arg(colourCss(bgr)));
}

void setLabelColours(QLabel* l, quint32 fore, quint32 back = kWhite) {
  l->setStyleSheet(
      QStringLiteral("color: %1; background: %2;").arg(colourCss(fore), colourCss(back)));
}

QWidget* whiteBox(QWidget* parent) {
  auto* w = new QWidget(parent);
  FillBackground(w, Qt::white);
  return w;
}

QPushButton* button(QWidget* parent, const QString& text, int x) {
  auto* b = new QPushButton(text, parent);
  setTw(b, QRect(x, 0, 495, 300));
  setButtonBack(b, kButtonFace);
  return b;
}

void styleCell(JBLabel* l) {
  l->SetBackColor(0xE0E0E0);
  l->SetFillColor(kWhite);
  l->SetForeColor(0xFF0000);
}

// A handler that fails leaves the model as it stands and says so; the
// program goes on.
template <class F>
void contained(F&& f) {
  // Exceptions must end here, since Qt does not support throwing them out of a slot into its event
  // loop.
  try {
    f();
  } catch (...) {
    UI().MessageBox(QStringLiteral("未知原因导致操作失败!"), MsgButtons::Ok);
  }
}

// A grid handler of a numbered label's mouse event.
using LabelMouse = void (KBGrid::*)(int, qint16, qint16, float, float);

// Hands label `n`'s mouse down, move and up to the grid's handlers.
void connectMouse(KBGrid* grid, DrawnControl* l, int n, LabelMouse down, LabelMouse move,
                  LabelMouse up) {
  // The number n is fixed when the connection is made, so a label has to keep its place in its
  // list for as long as it lives. The grid is the context object, which ends the connections when
  // it is destroyed.
  for (auto [signal, handler] :
       {std::pair{&DrawnControl::MouseDown, down}, std::pair{&DrawnControl::MouseMove, move},
        std::pair{&DrawnControl::MouseUp, up}})
    QObject::connect(l, signal, grid, [grid, n, handler](qint16 b, qint16 s, float x, float y) {
      contained([&] { (grid->*handler)(n, b, s, x, y); });
    });
}

}  // namespace

// The canvas draws the grid's lines below its labels.
class KBGrid::Canvas : public QWidget {
 public:
  Canvas(KBGrid* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    FillBackground(this, Qt::white);
  }

 protected:
  // Reads the line lists afresh at each paint, so a change to them shows after an update() of the
  // canvas. Lines hold twips and are divided down to pixels here.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    auto draw = [&](const Line& l) {
      if (l.visible) p.drawLine(l.X1 / kT, l.Y1 / kT, l.X2 / kT, l.Y2 / kT);
    };
    for (const Line& l : grid_->LineT) draw(l);
    for (const Line& l : grid_->LineL) draw(l);
    draw(grid_->Line1[0]);
    draw(grid_->Line1[1]);
  }

 private:
  KBGrid* grid_;
};

// Prefers the stored twips and falls back on the pixel geometry for a widget that SetTwips has not
// placed.
QRect KBGrid::Twips(const QWidget* w) {
  const QVariant v = w->property(kTwipsProperty);
  if (v.isValid()) return v.toRect();
  return QRect(w->x() * kT, w->y() * kT, w->width() * kT, w->height() * kT);
}

// Keeps the exact twips beside the pixel geometry, because the division drops the remainder. At 15
// twips a pixel, x = 100 lands on pixel 6, which would read back as 90, and repeated moves would
// drift. Geometry set by another way leaves the property stale.
void KBGrid::SetTwips(QWidget* w, const QRect& r) {
  w->setProperty(kTwipsProperty, r);
  w->setGeometry(r.x() / kT, r.y() / kT, r.width() / kT, r.height() / kT);
}

quint32 KBGrid::ButtonBack(const QPushButton* b) { return b->property("BackColor").toUInt(); }

// Creates the fixed widgets and the starting geometry from which ReWrite derives the rest. The
// first day heading, period heading and cell label are made here, and the two headings serve as
// models for later ones.
KBGrid::KBGrid(QWidget* parent) : QWidget(parent) {
  FillBackground(this, Qt::white);
  // A hidden widget gets its resize event before it is shown, so layoutBars runs when the children
  // below exist.
  resize(7305 / kT, 4425 / kT);

  Picture1 = new Canvas(this, this);
  setTw(Picture1, QRect(0, 0, 4335, 2775));

  // LineT[0] and LineT[1] bound the heading row, and the first period starts at 1080. LineL[0] is
  // the left edge, LineL[1] closes the half-day column, and LineL[2] is where the first day
  // starts. ReWrite stretches these five but does not move their starting points. The two Line1
  // entries are the slanted lines of the corner.
  LineT = {Line{240, 480, 3360, 480}, Line{240, 1080, 3600, 1080}};
  LineL = {Line{240, 480, 240, 2400}, Line{600, 1080, 600, 2400}, Line{1560, 480, 1560, 2040}};
  Line1[0] = Line{720, 480, 1560, 1080};
  Line1[1] = Line{240, 720, 1560, 1080};

  const struct {
    const char* text;
    int x, y;
  } corner[3] = {{"时间", 285, 840}, {"课程", 360, 525}, {"星期", 1080, 600}};
  for (int i = 0; i < 3; ++i) {
    Label2[i] = new QLabel(QString::fromUtf8(corner[i].text), Picture1);
    setTw(Label2[i], QRect(corner[i].x, corner[i].y, 495, 255));
  }
  for (int i = 0; i < 2; ++i) {
    Label3[i] = new QLabel(i == 0 ? QStringLiteral("上  午") : QStringLiteral("下  午"), Picture1);
    Label3[i]->setWordWrap(true);
    Label3[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTw(Label3[i], QRect(360, 1200, 255, 615));
  }
  LabXQ.append(new QLabel(Picture1));
  setTw(LabXQ[0], QRect(1680, 720, 735, 255));
  LabXQ[0]->setAlignment(Qt::AlignCenter);
  LabJS.append(new QLabel(Picture1));
  setTw(LabJS[0], QRect(600, 1200, 975, 255));
  LabJS[0]->setAlignment(Qt::AlignCenter);

  Picture4 = whiteBox(Picture1);
  setTw(Picture4, QRect(0, 1560, 4815, 1095));
  // A plain QWidget and a QLabel have no clicked signal, so eventFilter catches the releases on
  // this panel and on the title.
  Picture4->installEventFilter(this);

  Picture3 = whiteBox(this);
  setTw(Picture3, QRect(0, 0, 5415, 300));
  // Index 5, the settings button, stands first in the row at x 0; the display buttons 0 to 4
  // follow it.
  const int commandX[6] = {480, 960, 1440, 1920, 2400, 0};
  const char* const commandText[6] = {"课程", "教师", "教室", "班级", "预设", "设置"};
  for (int i = 0; i < 6; ++i) {
    Command2[i] = button(Picture3, QString::fromUtf8(commandText[i]), commandX[i]);
    connect(Command2[i], &QPushButton::clicked, this,
            [this, i] { contained([&] { Command2_Click(i); }); });
  }
  Label1 = new QLabel(Picture3);
  setTw(Label1, QRect(3480, 15, 2295, 285));
  QFont titleFont(QStringLiteral("宋体"));
  titleFont.setPointSize(12);
  titleFont.setBold(true);
  titleFont.setUnderline(true);
  Label1->setFont(titleFont);
  setLabelColours(Label1, 0xFF0000);
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->installEventFilter(this);

  Picture2 = whiteBox(this);
  setTw(Picture2, QRect(0, 3120, 4695, 300));
  Command1 = button(Picture2, QStringLiteral("打印"), 0);
  Command3 = button(Picture2, QStringLiteral("锁定"), 480);
  SKcommand = button(Picture2, QStringLiteral("调课"), 960);
  SKcommand->setToolTip(QStringLiteral("批量调课"));
  ComZou.append(button(Picture2, QStringLiteral("展开"), 1440));
  connect(Command1, &QPushButton::clicked, this, [this] { contained([&] { Command1_Click(); }); });
  connect(Command3, &QPushButton::clicked, this, [this] { contained([&] { Command3_Click(); }); });
  connect(SKcommand, &QPushButton::clicked, this,
          [this] { contained([&] { SKcommand_Click(); }); });
  connect(ComZou[0], &QPushButton::clicked, this, [this] { contained([&] { ComZou_Click(0); }); });
  HScroll1 = new QScrollBar(Qt::Horizontal, Picture2);
  setTw(HScroll1, QRect(3120, 0, 1575, 300));
  HScroll1->setSingleStep(100);
  HScroll1->setPageStep(1000);
  // Scroll values are twips: the canvas moves left by the value, so its x is zero or negative.
  // Mouse code has to allow for this offset.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { setLeft(Picture1, -v); });

  Command4 = button(this, QString(), 2880);
  Command4->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  connect(Command4, &QPushButton::clicked, this, [this] { contained([&] { Command4_Click(); }); });

  VScroll1 = new QScrollBar(Qt::Vertical, this);
  setTw(VScroll1, QRect(4800, 480, 300, 2655));
  VScroll1->setSingleStep(100);
  VScroll1->setPageStep(1000);
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { setTop(Picture1, -v); });

  // Both floating labels are children of the grid and not of the canvas, so they can pass over
  // everything. Their positions are therefore in grid coordinates, while cells and the course list
  // are placed on the canvas.
  LabMove = new JBLabel(this);
  CommandL = new JBLabel(this);
  for (JBLabel* l : {LabMove, CommandL}) {
    styleCell(l);
    setTw(l, QRect(0, 0, 735, 255));
    l->hide();
  }
  // ReWrite and the mouse code count on at least one cell label.
  ensureCells(1);
  ensureCourse(0);
  LabKC[0]->hide();
  LabKC2[0]->hide();
  buildMenu();
}

void KBGrid::buildMenu() {
  Menu_R = new QMenu(QStringLiteral("右键菜单"), this);
  // Adds one menu entry. Without a slot the entry has no handler and merely carries a state.
  auto item = [this](const char* name, const char* text, void (KBGrid::*slot)()) {
    QAction* a = Menu_R->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromLatin1(name));
    if (slot)
      connect(a, &QAction::triggered, this, [this, slot] { contained([&] { (this->*slot)(); }); });
    return a;
  };
  Menu_R_Select = item("Menu_R_Select", "选课", &KBGrid::Menu_R_Select_Click);
  Menu_R_Clear = item("Menu_R_Clear", "清空", &KBGrid::Menu_R_Clear_Click);
  Menu_R->addSeparator();
  Menu_R_FaceChange = item("Menu_R_FaceChange", "更换界面", &KBGrid::Menu_R_FaceChange_Click);
  Menu_R->addSeparator();
  Menu_R_IsSet = item("Menu_R_IsSet", "预设", nullptr);
  Menu_R_IsSet->setCheckable(true);
  Menu_R_IsSet->setChecked(true);
  Menu_R_IsSet->setVisible(false);
  Menu_R_Lock = item("Menu_R_Lock", "锁定", &KBGrid::Menu_R_Lock_Click);
  Menu_R_Lock->setCheckable(true);
  Menu_R_Lock->setChecked(true);
  Menu_R_HaveClass = item("Menu_R_HaveClass", "有课", &KBGrid::Menu_R_HaveClass_Click);
  Menu_R_HaveClass->setCheckable(true);
  Menu_R_HaveClass->setChecked(true);
  Menu_R_Null2 = Menu_R->addSeparator();
  Menu_R_SetJie = item("Menu_R_SetJie", "设置本节课", &KBGrid::Menu_R_SetJie_Click);
  Menu_R_Addjie = item("Menu_R_Addjie", "增加一节课", &KBGrid::Menu_R_Addjie_Click);
  Menu_R_Deljie = item("Menu_R_Deljie", "减少一节课", &KBGrid::Menu_R_Deljie_Click);
  Menu_R_Null3 = Menu_R->addSeparator();
  Menu_R_SetOther = item("Menu_R_SetOther", "应用于其它班...", &KBGrid::Menu_R_SetOther_Click);
  Menu_R_SetAll = item("Menu_R_SetAll", "设置为系统默认", &KBGrid::Menu_R_SetAll_Click);
  Menu_R_SetMore = item("Menu_R_SetMore", "更多设置...", &KBGrid::Menu_R_SetMore_Click);
}

// At least 1, because cell indexes are divided by it.
int KBGrid::weeks() const { return M.周数 > 0 ? M.周数 : 1; }

QWidget* KBGrid::owner() const { return window(); }

// Gives nullptr for an index outside the list, which callers test for.
JBLabel* KBGrid::cellLabel(int n) { return n >= 0 && n < LabKB.size() ? LabKB[n] : nullptr; }

// The list grows and does not shrink; surplus labels stay hidden after the week gets smaller. New
// labels start hidden until ReWrite places them, and each is wired with its own index.
void KBGrid::ensureCells(int count) {
  while (LabKB.size() < count) {
    const int n = int(LabKB.size());
    auto* l = new JBLabel(Picture1);
    styleCell(l);
    setTw(l, QRect(1680, 1320, 735, 255));
    l->hide();
    connectMouse(this, l, n, &KBGrid::LabKB_MouseDown, &KBGrid::LabKB_MouseMove,
                 &KBGrid::LabKB_MouseUp);
    LabKB.append(l);
  }
}

// Fills the list up to i, so LabKC and LabKC2 stay equally long and share the index of the class's
// 科目. Entries passed over for unnamed subjects exist but are hidden by ReWrite.
void KBGrid::ensureCourse(int i) {
  while (LabKC.size() <= i) {
    const int k = int(LabKC.size());
    auto* l = new JBLabel(Picture4);
    styleCell(l);
    setTw(l, QRect(120, 120, 735, 255));
    connectMouse(this, l, k, &KBGrid::LabKC_MouseDown, &KBGrid::LabKC_MouseMove,
                 &KBGrid::LabKC_MouseUp);
    LabKC.append(l);
    auto* t = new QLabel(Picture4);
    setTw(t, QRect(840, 120, 3975, 255));
    setLabelColours(t, 0);
    LabKC2.append(t);
  }
}

// Takes over the model's alignment and twips geometry; ReWrite then moves the heading along one
// axis only.
QLabel* KBGrid::ensureHeader(QList<QLabel*>& list, int i, QLabel* model) {
  while (list.size() <= i) {
    auto* l = new QLabel(Picture1);
    l->setAlignment(model->alignment());
    setTw(l, Twips(model));
    l->hide();
    list.append(l);
  }
  return list[i];
}

// The index is one above the DispZou value the button selects, which is what ComZou_Click relies
// on.
QPushButton* KBGrid::ensureWeekButton(int i) {
  while (ComZou.size() <= i) {
    const int k = int(ComZou.size());
    QPushButton* b = button(Picture2, QString(), 1440);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, k] { contained([&] { ComZou_Click(k); }); });
    ComZou.append(b);
  }
  return ComZou[i];
}

// ---------------------------------------------------------------------------
// Rebuild.

void KBGrid::ReSetAllKbThis() {
  // Ban is read back after ResetKbThis, and shown_ is taken from that value, so a later
  // renumbering follows the record that is really drawn.
  state_.Tea = Tea;
  state_.Ban = Ban;
  const QString title = ResetKbThis(state_);
  Ban = state_.Ban;
  shown_ = ShownRecord::ClassOrTeacher(Ban, Tea);
  Label1->setText(title);
}

// Follow rewrites Ban and Tea to the record's new place. DownBan is an index from before the
// renumbering and could now name another class, so it is dropped before the redraw.
void KBGrid::RecordsRenumbered() {
  shown_.Follow(Ban, Tea);
  DownBan = -1;
  ReWrite();
}

// Lays the week buttons out from left to right, each starting where the one before it ends. With
// two weeks, buttons 1 to 3 read 全部, 1周 and 2周; button 0 is 展开. It also sets the lock button to
// the state of the shown class or teacher.
void KBGrid::WriteButtons() {
  const int W = weeks();
  // Buttons left over from a longer week cycle must disappear before the needed ones are shown
  // again.
  for (int i = 1; i < ComZou.size(); ++i) ComZou[i]->hide();
  for (int i = 1; i <= W + 1; ++i) {
    QPushButton* b = ensureWeekButton(i);
    const QRect prev = Twips(ComZou[i - 1]);
    setLeft(b, prev.x() + prev.width());
    b->setText(QString::number(i - 1) + QStringLiteral("周"));
    b->show();
    b->lower();
  }
  ComZou[1]->setText(QStringLiteral("全部"));
  // The button that names the kind now on show reads 全部 instead: 班级 for a class, 教师 for a teacher.
  const bool classMode = Tea < 0;
  Command2[3]->setText(classMode ? QStringLiteral("全部") : QStringLiteral("班级"));
  Command2[1]->setText(classMode ? QStringLiteral("教师") : QStringLiteral("全部"));
  // DispZou runs from -1, hence the shift by one. The bounds are tested because DispZou may lie
  // above the present number of weeks.
  if (DispZou + 1 >= 0 && DispZou + 1 < ComZou.size()) setButtonBack(ComZou[DispZou + 1], kYellow);
  if (DispLR >= 0 && DispLR <= 5) setButtonBack(Command2[DispLR], kYellow);
  bool locked = false;
  if (classMode) {
    if (const ClassRecord* c = At(M.Classes, Ban)) locked = c->锁定 != 0;
  } else if (const TeacherRecord* t = At(M.Teachers, Tea)) {
    locked = t->锁定 != 0;
  }
  Command3->setText(locked ? QStringLiteral("解锁") : QStringLiteral("锁定"));
  setButtonBack(Command3, locked ? kRed : kButtonFace);
}

// Rebuilds everything in an order that matters: the titles and state_ first, since the cell texts
// are made from state_; then the lines, since headings and cells are placed by them; then the
// captions, and after them the colours, which depend on the captions. The bars come last because
// they need the final size of the canvas.
void KBGrid::ReWrite() {
  LabMove->hide();
  CommandL->hide();
  ReSetAllKbThis();
  setLeft(Picture1, 0);
  WriteButtons();
  // Zero stands for a row height or column width not yet chosen.
  if (Bh == 0) Bh = 360;
  if (Bw == 0) Bw = 800;
  const int W = weeks();
  const int D = qMax<int>(M.上课天数, 0), P = qMax<int>(M.日课时, 0);
  // In the expanded view a day holds one cell per week side by side: with Bw 800 and two weeks a
  // day is 1600 wide.
  const int CW = DispZou < 0 ? Bw * W : Bw;
  const int cells = D * P * W;
  state_.DispZou = DispZou;
  state_.DispLR = DispLR;

  // The lists may be longer than this week needs, so everything is hidden first and only what is
  // used is shown again.
  Label3[1]->hide();
  for (QLabel* l : LabXQ) l->hide();
  for (QLabel* l : LabJS) l->hide();
  for (JBLabel* l : LabKB) {
    l->hide();
    l->SetBackColor(kWhite);
  }
  // Must come before the cell loops, which index LabKB directly up to D * P * W - 1.
  ensureCells(qMax(cells, 1));
  // Three fixed vertical lines plus one per day, and two fixed horizontal lines plus one per
  // period. So LineL[d + 2] is the left edge of day d and LineT[p + 1] the top of period p. The
  // lists do not shrink, and lines beyond the present week are made invisible.
  LineL.resize(qMax<qsizetype>(LineL.size(), D + 3));
  LineT.resize(qMax<qsizetype>(LineT.size(), P + 2));
  for (qsizetype i = 3; i < LineL.size(); ++i) LineL[i].visible = false;
  for (qsizetype i = 2; i < LineT.size(); ++i) LineT[i].visible = false;
  const int lastLineL = D + 2, lastLineT = P + 1;

  // With eight periods of 360 this is 1080 + 2880 = 3960.
  const int bottom = LineT[1].Y2 + P * Bh;
  for (int n = 3; n <= lastLineL; ++n) {
    const int x = LineL[2].X1 + (n - 2) * CW;
    LineL[n] = Line{x, LineL[2].Y1, x, bottom, true};
  }
  for (int i = 0; i < 3; ++i) LineL[i].Y2 = bottom;
  for (int n = 2; n <= lastLineT; ++n) {
    const int y = LineT[1].Y1 + (n - 1) * Bh;
    Line l{LineL[0].X1, y, LineL[2].X1 + D * CW, y, true};
    // Line n lies below period n - 2. Where the next period is of another 类型, the line runs the
    // full width and the second half-day label goes under it; elsewhere it starts right of the
    // half-day column. If the change comes after the fourth period, n is 5, the line lies at 1080
    // + 4 * 360 = 2520 and the label at 2620. The last line has no next period and stays full.
    if (n - 2 < P - 1) {
      const PeriodRecord* a = At(M.Periods, n - 2);
      const PeriodRecord* b = At(M.Periods, n - 1);
      if (a && b && a->类型 != b->类型) {
        setTop(Label3[1], y + 100);
        Label3[1]->show();
      } else {
        l.X1 = LineL[1].X1;
      }
    }
    LineT[n] = l;
  }
  // The heading lines are widened to match the rows, which needs at least one period.
  if (lastLineT >= 2) LineT[0].X2 = LineT[1].X2 = LineT[2].X2;
  const Line& lastL = LineL[qMax(lastLineL, 2)];
  const Line& lastT = LineT[qMax(lastLineT, 1)];

  const ClassRecord* cls = Tea < 0 ? At(M.Classes, Ban) : nullptr;
  for (QLabel* l : LabKC2) l->hide();
  for (JBLabel* l : LabKC) l->hide();
  if (Tea < 0) {
    // The course list stands 100 to the right of the table and starts at its height; it grows
    // below if the courses need more room.
    setTw(Picture4,
          QRect(lastL.X1 + 100, LineT[0].Y1, Twips(Picture4).width(), lastT.Y1 - LineT[0].Y1));
    if (cls) {
      for (int i = 0; i < cls->科目.size(); ++i) {
        const QString& name = cls->科目[i].名称;
        // An unnamed subject shows nothing but keeps its row, so the label index and the subject
        // index stay equal.
        if (name.isEmpty()) continue;
        ensureCourse(i);
        JBLabel* kc = LabKC[i];
        const QRect r = Twips(kc);
        // Rows are one label height plus 30 apart: at height 255, subject 3 stands at 855.
        setTw(kc, QRect(50, (r.height() + 30) * i, r.width(), r.height()));
        kc->SetCaption(name);
        kc->show();
        QLabel* count = LabKC2[i];
        const QRect c = Twips(count);
        setTw(count, QRect(50 + r.width() + 30, (r.height() + 30) * i, c.width(), c.height()));
        count->show();
        const int need = Twips(count).y() + c.height() + 20;
        if (need > Twips(Picture4).height()) setSize(Picture4, Twips(Picture4).width(), need);
      }
    }
    const QRect p4 = Twips(Picture4);
    // The canvas must cover the taller of the table and the course list, or the scroll range would
    // cut off the list.
    const int height = qMax(lastT.Y1 + 400, p4.y() + p4.height() + 300);
    setSize(Picture1, lastL.X1 + p4.width(), height);
  } else {
    Picture4->hide();
    setSize(Picture1, lastL.X1 + 400, lastT.Y1 + 400);
  }

  for (int d = 0; d < D; ++d) {
    QLabel* l = ensureHeader(LabXQ, d, LabXQ[0]);
    // The first heading is the origin and is itself moved by 0, so repeated calls do not shift the
    // row.
    setLeft(l, Twips(LabXQ[0]).x() + d * CW);
    l->setText(M.日期名称.value(d));
    draw::FitLabelFont(l, kMinHeaderPoints);
    l->show();
  }
  for (int p = 0; p < P; ++p) {
    QLabel* l = ensureHeader(LabJS, p, LabJS[0]);
    setTop(l, Twips(LabJS[0]).y() + p * Bh);
    l->setText(At(M.Periods, p) ? M.Periods[p].名称 : QString());
    draw::FitLabelFont(l, kMinHeaderPoints);
    l->show();
  }

  // In the expanded view each week has a label of its own. With five days and two weeks, period 1,
  // day 2, week 1 (all from 0) is cell (5 + 2) * 2 + 1 = 15.
  if (DispZou < 0) {
    Picture4->hide();
    for (int p = 0; p < P; ++p)
      for (int d = 0; d < D; ++d)
        for (int k = 0; k < W; ++k) {
          const int n = (p * D + d) * W + k;
          JBLabel* l = LabKB[n];
          // Must be reset before the caption is set: ColorCells wipes the caption of a label that
          // still has the hint colour.
          l->SetForeColor(0);
          setTw(l, QRect(LineL[d + 2].X1 + 40 + k * 800, LineT[p + 1].Y1 + 60, 735, 255));
          l->SetCaption(CellText(state_, n));
          ShowLockMark(n, false);
          l->show();
          l->setToolTip(l->Caption());
        }
  } else {
    Picture4->setVisible(Tea < 0);
    // The merged view (0) uses the label of the slot's first week, and a week above the cycle uses
    // the last. The labels of the other weeks stay hidden.
    const int w = qBound(1, int(DispZou), W);
    for (int p = 0; p < P; ++p)
      for (int d = 0; d < D; ++d) {
        const int n = (p * D + d) * W + w - 1;
        JBLabel* l = LabKB[n];
        l->SetForeColor(0);
        setTw(l, QRect(LineL[d + 2].X1 + 40, LineT[p + 1].Y1 + 60, 735, 255));
        if (DispZou == 0) {
          // The merged text belongs to the whole slot, so it is asked for by period and day, and
          // the lock mark looks at all weeks.
          l->SetCaption(MergedCellText(state_, p, d));
          ShowLockMark(n, true);
        } else {
          l->SetCaption(CellText(state_, n));
          ShowLockMark(n, false);
        }
        l->show();
        l->setToolTip(CellTipText(state_, n, l->Caption()));
      }
  }
  // Counts and colours read the labels and captions set above, so they follow the loops.
  WriteCourseCounts();
  ColorCells();
  layoutBars();
  Picture1->update();
}

// Fills the texts beside the course list; a teacher's timetable has none.
void KBGrid::WriteCourseCounts() {
  if (Tea >= 0) return;
  const ClassRecord* c = At(M.Classes, Ban);
  if (!c) return;
  // LabKC2 may be shorter than 科目, as labels are made only up to the last named subject.
  for (int i = 0; i < c->科目.size() && i < LabKC2.size(); ++i) {
    if (c->科目[i].名称.isEmpty()) continue;
    const CourseCount count = CourseCountOf(Ban, qint16(i));
    LabKC2[i]->setText(count.text);
    setLabelColours(LabKC2[i], count.color);
    LabKC2[i]->setProperty("ForeColor", count.color);
  }
}

// Removes hints and then colours each caption by its content. Cell backgrounds are left alone;
// those belong to ShowCellTargets and ShowCourseTargets.
void KBGrid::ColorCells() {
  for (JBLabel* l : LabKC) l->SetBackColor(kWhite);
  for (int n = 0; n < LabKB.size(); ++n) {
    JBLabel* l = LabKB[n];
    if (l->ForeColor() == kHint) {
      l->SetCaption(QString());
      l->SetForeColor(0);
    }
    // Labels beyond the present number of periods are left over and have no lesson to colour.
    if (PeriodOfCell(qint16(n)) < M.日课时) l->SetForeColor(CellForeColor(n, l->Caption()));
  }
}

void KBGrid::layoutBars() {
  const int W = weeks();
  // Room for the whole button row: 打印, 锁定, 调课, 展开, 全部 and one button per week, which is W + 5.
  // With two weeks and buttons of 495 the scroll bar starts at 3465.
  const int L = Twips(ComZou[0]).width() * (W + 4) + Twips(Command1).width();
  const int width = this->width() * kT, height = this->height() * kT;
  QRect p3 = Twips(Picture3);
  setTw(Picture3, QRect(0, 0, width, p3.height()));
  setSize(Label1, width - Twips(Label1).x(), Twips(Label1).height());
  const QRect p2 = Twips(Picture2);
  setTw(Picture2, QRect(0, height - p2.height() - 30, width, p2.height()));
  const QRect p1 = Twips(Picture1);
  // The range is the part of the canvas that does not fit, in twips. At 0 the bar is hidden below.
  const int vmax = qMax(0, p1.height() - height);
  const int hmax = qMax(0, p1.width() - width);
  setTw(VScroll1, QRect(width - Twips(VScroll1).width() - 30, 0, Twips(VScroll1).width(),
                        height - p2.height()));
  if (vmax <= 32767) VScroll1->setMaximum(vmax);
  setTw(HScroll1, QRect(L, 0, qMax(0, width - L - 40), Twips(HScroll1).height()));
  if (hmax <= 32767) HScroll1->setMaximum(hmax);
  VScroll1->setVisible(VScroll1->maximum() >= 1);
  HScroll1->setVisible(HScroll1->maximum() >= 1);
  Command4->raise();
  VScroll1->raise();
}

void KBGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layoutBars();
}

// ---------------------------------------------------------------------------
// Colouring, lock marks and hints.

void KBGrid::ShowLockMark(int n, bool allWeeks) {
  // In the merged view n has to be the slot's first week; a single locked week is then enough for
  // the mark. A cell without an owning class gets no mark.
  JBLabel* l = cellLabel(n);
  if (!l) return;
  bool mark = false;
  const ClassRecord* c = At(M.Classes, state_.Owner(n));
  if (c) {
    const int count = allWeeks ? weeks() : 1;
    for (int w = 0; w < count; ++w) {
      const CellRecord* k = At(c->课表, n + w);
      if (k && k->锁定 == -1) mark = true;
    }
  }
  if (l->Lockkb() != mark) l->SetLockkb(mark);
}

// In a teacher's timetable, writes into a free cell what the class pressed last has there, so the
// user sees whom a move would affect. Class 高一 3 with 数学 gives "高一3 数". A cell with a caption is
// left as it is, and the hint colour keeps the text apart from real lessons.
void KBGrid::ShowHint(int n) {
  JBLabel* l = cellLabel(n);
  if (Tea < 0 || !l || !l->Caption().isEmpty()) return;
  const ClassRecord* c = At(M.Classes, DownBan);
  const CellRecord* k = c ? At(c->课表, n) : nullptr;
  if (!k || k->课程.isEmpty()) return;
  l->SetCaption(c->年级名简 + c->班名简 + u' ' + k->课程.left(1));
  l->SetForeColor(kHint);
}

// Shows where the lesson of cell p could go. Cells with the same caption turn green, verdict 0 of
// the exchange check turns pink and 77 amber; others stay white. Old hints and colours are cleared
// first, even when p has no class and nothing new is drawn.
void KBGrid::ShowCellTargets(int p) {
  for (JBLabel* l : LabKB) {
    if (l->ForeColor() == kHint) l->SetCaption(QString());
    l->SetBackColor(kWhite);
  }
  // The check runs for the class that owns the pressed cell; in a teacher's timetable this differs
  // from cell to cell.
  const qint16 c = state_.Owner(p);
  JBLabel* pressed = cellLabel(p);
  if (c < 0 || !pressed || !At(M.Classes, c)) return;
  const QString caption = pressed->Caption();
  const int W = weeks();
  // Limited by the number of labels too, since M may already describe a larger week than the one
  // last drawn.
  const int cells = qMin<int>(M.上课天数 * M.日课时 * W, int(LabKB.size()));
  const ClassRecord& cls = M.Classes[c];
  auto isGreen = [&](int i) {
    // Empty captions do not count as equal, or pressing a free cell would turn every free cell
    // green.
    return i == p || (!caption.isEmpty() && LabKB[i]->Caption() == caption);
  };
  auto course = [&](int i) { return i < cls.课表.size() ? cls.课表[i].课程 : QString(); };
  if (DispZou == 0) {
    // Steps over whole slots, because only the first-week label is visible in the merged view.
    for (int i = 0; i < cells; i += W) {
      JBLabel* l = LabKB[i];
      if (isGreen(i)) {
        l->SetBackColor(kGreen);
      } else {
        qint16 level = -1;
        const qint16 r = CanSwapAllWeeks(c, qint16(i), qint16(p), -1, level);
        if (r == 0) {
          l->SetBackColor(kPink);
          ShowHint(i);
        } else if (r == 77) {
          l->SetBackColor(kAmber);
          ShowHint(i);
        }
        // When the exchange check does not give 0, each course is tried on its own in the other's
        // slot, with that other slot as partner. Both results must be below 60 for amber. Equal
        // courses are left out, as exchanging them changes nothing.
        if (r != 0 && course(i) != course(p)) {
          qint16 pa = qint16(p), pb = qint16(i), lv = -1;
          const qint16 a =
              CanPlaceAllWeeks(c, qint16(i), FindClassSubject(c, course(p)), pa, -1, lv);
          // Reset so that the second check starts from the same value as the first.
          lv = -1;
          const qint16 b =
              CanPlaceAllWeeks(c, qint16(p), FindClassSubject(c, course(i)), pb, -1, lv);
          if (a < 60 && b < 60) {
            l->SetBackColor(kAmber);
            ShowHint(i);
          }
        }
      }
      ShowLockMark(i, true);
    }
    return;
  }
  for (int i = 0; i < cells; ++i) {
    JBLabel* l = LabKB[i];
    if (isGreen(i)) {
      l->SetBackColor(kGreen);
    } else {
      qint16 level = -1;
      const qint16 r = CanSwapCells(c, qint16(i), qint16(p), -1, level);
      if (r == 0 || r == 77) {
        l->SetBackColor(r == 0 ? kPink : kAmber);
        ShowHint(i);
      }
    }
    ShowLockMark(i, false);
  }
}

void KBGrid::ShowCourseTargets(int k) {
  // Shows where subject k of the class could be placed: green where it already stands, pink for
  // verdict 0, amber for 77. It does nothing in a teacher's timetable or when the first subject
  // has no name.
  const ClassRecord* cls = At(M.Classes, Ban);
  if (Tea >= 0 || !cls || cls->科目.isEmpty() || cls->科目[0].名称.isEmpty()) return;
  for (JBLabel* l : LabKB) {
    if (l->ForeColor() == kHint) l->SetCaption(QString());
    l->SetBackColor(kWhite);
  }
  // Tested after the clearing, so an index out of range still removes the old colours.
  if (k < 0 || k >= cls->科目.size()) return;
  const QString name = cls->科目[k].名称;
  const int W = weeks();
  const int cells = qMin<int>(M.上课天数 * M.日课时 * W, int(LabKB.size()));
  // The merged view has one visible label per slot, the others are checked week by week.
  const int step = DispZou == 0 ? W : 1;
  for (int i = 0; i < cells; i += step) {
    JBLabel* l = LabKB[i];
    if (l->Caption() == name) {
      l->SetBackColor(kGreen);
      continue;
    }
    qint16 partner = -99, mode = -1, level = -1;
    const qint16 r = DispZou == 0 ? CanPlaceAllWeeks(Ban, qint16(i), qint16(k), partner, -1, level)
                                  : CanPlaceLesson(Ban, qint16(i), qint16(k), partner, mode, level);
    if (r == 0) l->SetBackColor(kPink);
    if (r == 77) l->SetBackColor(kAmber);
  }
}

// ---------------------------------------------------------------------------
// Mouse on the cells.

void KBGrid::LabKB_MouseDown(int n, qint16 Button, qint16 Shift, float X, float Y) {
  (void)Button;
  (void)Shift;
  // Places the floating label over the pressed cell but leaves it hidden; only a move shows it.
  // The press also chooses the slot for the batch command and colours the possible targets.
  JBLabel* l = cellLabel(n);
  if (!l) return;
  const QRect r = Twips(l);
  setTw(LabMove, QRect(r.x(), r.y(), Twips(LabMove).width(), Twips(LabMove).height()));
  LabMove->raise();
  LabMove->SetCaption(l->Caption());
  LabMove->SetLockkb(l->Lockkb());
  const QRect p1 = Twips(Picture1);
  // Includes the canvas offset, so that LabKB_MouseMove gets grid coordinates from the cell's
  // canvas position. With the canvas at -300, a cell at 1680 and a press at X 100, DownX is 400;
  // at X 150 the label goes to 1680 + 150 - 400 = 1430, which is the cell's grid position 1380
  // plus the 50 moved.
  DownX = qint16(X - p1.x());
  DownY = qint16(Y - p1.y());
  // A press on a free cell keeps the class pressed before, whose lessons ShowHint then writes into
  // free cells.
  if (!l->Caption().isEmpty()) DownBan = state_.Owner(n);
  M.SelectedSlot = qint16(n / weeks());
  ShowCellTargets(n);
}

void KBGrid::LabKB_MouseMove(int n, qint16 Button, qint16 Shift, float X, float Y) {
  (void)Shift;
  JBLabel* l = cellLabel(n);
  // The preset view (4) allows no dragging, and since LabMove stays hidden, the release counts as
  // a click.
  if (!l || DispLR == 4) return;
  const int W = weeks();
  if (Button == 1) {
    const QRect r = Twips(l);
    LabMove->SetLockkb(l->Lockkb());
    setTw(LabMove, QRect(int(r.x() + X - DownX), int(r.y() + Y - DownY), Twips(LabMove).width(),
                         Twips(LabMove).height()));
    LabMove->show();
    LabMove->raise();
    // Fades the source cell while it is dragged; the ReWrite after the release restores it.
    l->SetForeColor(kDragged);
    return;
  }
  // The expanded view shows every week copy on its own.
  const qint16 zou = DispZou < 0 ? qint16(n % W) : qint16(DispZou - 1);
  // A class's cells and occupied teacher cells are reported with their owner. A free teacher cell
  // has none, so it gets a hint and is reported with the class pressed last.
  if (Tea < 0 || (!l->Caption().isEmpty() && l->ForeColor() != kHint)) {
    emit KBmove(state_.Owner(n), qint16(n / W), zou);
    return;
  }
  ShowHint(n);
  emit KBmove(DownBan, qint16(n / W), zou);
}

void KBGrid::LabKB_MouseUp(int n, qint16 Button, qint16 Shift, float X, float Y) {
  (void)Shift;
  (void)X;
  (void)Y;
  // Stored for every button, because the menu commands work on this cell later.
  SelNjs = qint16(n);
  JBLabel* l = cellLabel(n);
  if (!l) return;
  const int W = weeks();
  // A visible LabMove means a drag. It is refused while a run is going on, and the redraw brings
  // back the faded source cell.
  if (Button == 1 && !LabMove->isHidden() && RefuseEditDuringRun()) {
    LabMove->hide();
    ReWrite();
    return;
  }
  if (Button == 1 && !LabMove->isHidden()) {
    const QRect mv = Twips(LabMove), p1 = Twips(Picture1);
    // A drop right of the course list's left edge takes the lesson out: course -1 is placed in its
    // cell, or in all weeks of the slot in the merged view.
    if (!Picture4->isHidden() && mv.x() - p1.x() > Twips(Picture4).x()) {
      if (At(M.Classes, Ban)) {
        UserAction action;
        qint16 skip = 0;
        if (DispZou == 0)
          PlaceLessonAllWeeks(Ban, qint16(n), -1, 0, 0);
        else
          PlaceLesson(Ban, qint16(n), -1, 0, 0, skip);
      }
    } else {
      // The centre of the dragged label decides the target. It is converted to canvas coordinates,
      // in which the cells are placed.
      const int cx = mv.x() + mv.width() / 2 - p1.x();
      const int cy = mv.y() + mv.height() / 2 - p1.y();
      const QString caption = l->Caption();
      int m = -1;
      for (int i = 0; i < LabKB.size(); ++i) {
        JBLabel* t = LabKB[i];
        const QRect r = Twips(t);
        // Hidden labels belong to other weeks or to a larger week. Equal captions are passed over
        // because exchanging them changes nothing, and this also rules out the source cell itself.
        if (t->isHidden() || t->Caption() == caption) continue;
        if (r.x() < cx && cx < r.x() + r.width() && r.y() < cy && cy < r.y() + r.height()) {
          m = i;
          break;
        }
      }
      if (m >= 0) {
        const qint16 owner = state_.Owner(n);
        // The expanded view shows single week copies: exchange those two.
        if (owner >= 0) AskedSwap(DispZou < 0 ? qint16(1) : DispZou, owner, qint16(n), qint16(m));
        ReWrite();
        ShowCellTargets(m);
        // The lesson now stands in m, so the colours and the KBClick below are for its new cell.
        n = m;
      }
    }
    LabMove->hide();
    ReWrite();
    ColorCells();
    ShowCellTargets(n);
  } else if (Button == 1) {
    // Released without a drag, thus a plain click: nothing is changed in the timetable.
    M.SelectedSlot = qint16(n / W);
    if (DispLR != 4) ShowCellTargets(n);
  }
  if (Button == 1) {
    emit KBClick(state_.Owner(n), qint16(n), Tea < 0, DispZou);
    return;
  }
  if (Button != 2) return;
  // The entries that change periods or copy presets are offered only in the preset view of a
  // class.
  const bool presetView = DispLR == 4 && Tea < 0 && At(M.Classes, Ban);
  for (QAction* a : {Menu_R_SetJie, Menu_R_Addjie, Menu_R_Deljie, Menu_R_SetOther, Menu_R_SetAll,
                     Menu_R_SetMore, Menu_R_Null2, Menu_R_Null3})
    a->setVisible(presetView);
  const qint16 o = state_.Owner(n);
  const QString preset = PresetCourseOf(o, qint16(n));
  // An empty preset means that the cell is no lesson slot: there is nothing to clear or lock, and
  // 有课 is unticked.
  if (preset.isEmpty()) {
    if (Tea < 0) Menu_R_Select->setEnabled(false);
    Menu_R_Clear->setEnabled(false);
    Menu_R_Lock->setChecked(false);
    Menu_R_Lock->setEnabled(false);
    Menu_R_IsSet->setEnabled(false);
    Menu_R_IsSet->setChecked(false);
    Menu_R_HaveClass->setChecked(false);
    // Qt flips a checkable action before it emits triggered, so the state from before the click is
    // kept here for Menu_R_HaveClass_Click.
    haveClassTicked_ = false;
  } else {
    for (QAction* a : {Menu_R_Select, Menu_R_Clear, Menu_R_Lock, Menu_R_IsSet}) a->setEnabled(true);
    Menu_R_HaveClass->setChecked(true);
    haveClassTicked_ = true;
    const CellRecord* k = At(M.Classes[o].课表, n);
    Menu_R_Lock->setChecked(k && k->锁定 != 0);
    // 自动 leaves the course open; any other text is a course fixed in advance.
    Menu_R_IsSet->setChecked(preset != QStringLiteral("自动"));
  }
  // The hook takes the place of exec, which would block in its own event loop until the menu
  // closes.
  if (PopupMenuHook)
    PopupMenuHook(Menu_R);
  else
    Menu_R->exec(QCursor::pos());
}

// ---------------------------------------------------------------------------
// Mouse on the course list.

void KBGrid::LabKC_MouseDown(int k, qint16 Button, qint16 Shift, float X, float Y) {
  (void)Button;
  (void)Shift;
  // Marks the pressed course, places the hidden CommandL over it and colours the cells that could
  // take it.
  if (k < 0 || k >= LabKC.size()) return;
  for (JBLabel* l : LabKC) l->SetBackColor(kWhite);
  LabKC[k]->SetBackColor(kGreen);
  const QRect e = Twips(LabKC[k]), p4 = Twips(Picture4), p1 = Twips(Picture1);
  setTw(CommandL,
        QRect(e.x() + p4.x(), e.y() + p4.y(), Twips(CommandL).width(), Twips(CommandL).height()));
  CommandL->SetCaption(LabKC[k]->Caption());
  // Here the offset is label minus pointer, the reverse of LabKB_MouseDown, so that adding X gives
  // the position. With the canvas at -300, the label at 5710 and a press at X 100, DownX is 5310;
  // at X 150 the label goes to 5460.
  DownX = qint16(Twips(CommandL).x() - X + p1.x());
  DownY = qint16(Twips(CommandL).y() - Y + p1.y());
  ShowCourseTargets(k);
}

void KBGrid::LabKC_MouseMove(int k, qint16 Button, qint16 Shift, float X, float Y) {
  (void)k;
  (void)Shift;
  // Only a move with the left button held shows the label, and that makes the release a drop.
  if (Button != 1) return;
  setTw(CommandL,
        QRect(int(DownX + X), int(DownY + Y), Twips(CommandL).width(), Twips(CommandL).height()));
  CommandL->show();
  CommandL->raise();
}

void KBGrid::LabKC_MouseUp(int k, qint16 Button, qint16 Shift, float X, float Y) {
  (void)Shift;
  (void)X;
  (void)Y;
  const ClassRecord* cls = At(M.Classes, Ban);
  if (!cls || k < 0 || k >= cls->科目.size()) return;
  // Both the right button's dialog and a drop change data and are refused during a run; a plain
  // left click is not asked about.
  if ((Button == 2 || (Button == 1 && !CommandL->isHidden())) && RefuseEditDuringRun()) {
    CommandL->hide();
    return;
  }
  // The right button opens the subject's window. The grid is redrawn after it, since names and
  // counts may have changed.
  if (Button == 2) {
    WindowArgs args;
    args.index = qint16(k);
    args.index2 = Ban;
    args.host = host_;
    args.owner = owner();
    OpenWindow(LinkedWindow::KmForm, args);
    ReWrite();
    ShowCourseTargets(k);
    return;
  }
  // A click without a drag has done its work in LabKC_MouseDown.
  if (Button != 1 || CommandL->isHidden()) return;
  const QString name = cls->科目[k].名称;
  const QRect cl = Twips(CommandL), p1 = Twips(Picture1);
  const int cx = cl.x() + cl.width() / 2 - p1.x();
  const int cy = cl.y() + cl.height() / 2 - p1.y();
  const int W = weeks();
  for (int i = 0; i < LabKB.size(); ++i) {
    JBLabel* t = LabKB[i];
    const QRect r = Twips(t);
    if (t->isHidden() ||
        !(r.x() < cx && cx < r.x() + r.width() && r.y() < cy && cy < r.y() + r.height()))
      continue;
    // The course already stands here, so there is nothing to place.
    if (t->Caption() == name) continue;
    qint16 partner = -99, mode = -1, level = -1;
    if (DispZou == 0) {
      // The check comes first and only verdict 0 places the lesson. Any other result, 77 included,
      // is answered with the reason in M.VerdictText.
      if (CanPlaceAllWeeks(Ban, qint16(i), qint16(k), partner, -1, level) == 0) {
        PlaceLessonAllWeeks(Ban, qint16(i), qint16(k), 0, 0);
      } else {
        UI().MessageBox(QStringLiteral("排课失败，原因是：") + M.VerdictText, MsgButtons::Ok);
      }
    } else if (CanPlaceLesson(Ban, qint16(i), qint16(k), partner, mode, level) == 0) {
      qint16 skip = 0;
      PlaceLesson(Ban, qint16(i), qint16(k), 0, 0, skip);
      M.SelectedSlot = qint16(i / W);
    } else {
      UI().MessageBox(QStringLiteral("排课失败，原因是：") + M.VerdictText, MsgButtons::Ok);
    }
    ReWrite();
    ShowCellTargets(i);
  }
  CommandL->hide();
}

// A right click on the free space of the course list does the same as the settings button.
void KBGrid::Picture4_MouseUp(qint16 Button) {
  if (Button == 2) Command2_Click(5);
}

// Handles releases on the two watched widgets and returns true, so they are not processed any
// further; all other events take their normal way.
bool KBGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (watched == Label1 && e->button() == Qt::LeftButton) {
      contained([&] { Label1_Click(); });
      return true;
    }
    if (watched == Picture4) {
      contained([&] { Picture4_MouseUp(e->button() == Qt::RightButton ? 2 : 1); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Buttons.

void KBGrid::Command1_Click() {
  std::unique_ptr<PrintJob> job = NewPrintJob();
  if (!job) return;
  // The first argument of Add is the kind: 0 for a class, 1 for a teacher.
  if (Tea < 0) {
    if (!At(M.Classes, Ban)) return;
    job->Add(0, Ban, 0);
  } else {
    job->Add(1, Tea, 0);
  }
  job->PrintKB();
}

void KBGrid::Command3_Click() {
  if (RefuseEditDuringRun()) return;
  // Points at the lock of the whole class or teacher, not of single cells. It is switched between
  // 0 and -1, and any value other than 0 counts as locked. Only the buttons need redrawing after
  // it.
  qint16* lock = nullptr;
  if (Tea < 0) {
    if (ClassRecord* c = At(M.Classes, Ban)) lock = &c->锁定;
  } else if (TeacherRecord* t = At(M.Teachers, Tea)) {
    lock = &t->锁定;
  }
  if (!lock) return;
  *lock = *lock == 0 ? qint16(-1) : qint16(0);
  WriteButtons();
}

void KBGrid::Command4_Click() {
  if (ShowTeacherList) ShowTeacherList(host_);
}

void KBGrid::Label1_Click() {
  if (Tea < 0 && !At(M.Classes, Ban)) return;
  if (OpenPopup) OpenPopup(this, Ban, Tea);
}

void KBGrid::Command2_Click(int i) {
  // Button 5 opens the settings window of the shown class or teacher; buttons 0 to 4 choose what
  // the cells show, with the button index as DispLR.
  if (i == 5) {
    if (RefuseEditDuringRun()) return;
    WindowArgs args;
    args.host = host_;
    args.owner = owner();
    if (Tea < 0) {
      if (!At(M.Classes, Ban)) return;
      args.index = Ban;
      OpenWindow(LinkedWindow::SetBan, args);
    } else {
      args.index = Tea;
      OpenWindow(LinkedWindow::SetTea, args);
    }
    ReWrite();
    return;
  }
  if (i < 0 || i > 4) return;
  for (QPushButton* b : Command2) setButtonBack(b, kButtonFace);
  setButtonBack(Command2[i], kYellow);
  DispLR = qint16(i);
  ReWrite();
}

// Builds the bar-separated text that SkedoForm3DoCommand takes. For class 3班 of 高一 with 数学 in the
// selected slot it is "班级|高一|3班|||||数学|". The bars are field positions and must keep their number.
// It is empty when the class does not exist, and SKcommand_Click then does nothing.
QString KBGrid::BatchCommand() const {
  if (Tea >= 0) {
    const TeacherRecord* t = At(M.Teachers, Tea);
    return QStringLiteral("教师|") + (t ? t->姓名 : QString()) + QStringLiteral("||||||||");
  }
  const ClassRecord* c = At(M.Classes, Ban);
  if (!c) return QString();
  // SelectedSlot counts slots without weeks, so this is the slot's first cell: slot 7 with two
  // weeks gives 14.
  const int cell = weeks() * M.SelectedSlot;
  QString t;
  if (M.SelectedSlot >= 0 && cell < c->课表.size() && cell < LabKB.size())
    t = LabKB[cell]->Caption();
  return QStringLiteral("班级|") + c->年级名 + u'|' + c->班名 + QStringLiteral("|||||") + t + u'|';
}

void KBGrid::SKcommand_Click() {
  if (RefuseEditDuringRun()) return;
  const QString command = BatchCommand();
  if (!command.isEmpty()) SkedoForm3DoCommand(owner(), command);
}

void KBGrid::ComZou_Click(int i) {
  if (i < 0 || i >= ComZou.size()) return;
  for (QPushButton* b : ComZou) setButtonBack(b, kButtonFace);
  setButtonBack(ComZou[i], kYellow);
  // Button 0 gives -1 (expanded), button 1 gives 0 (merged) and button 2 gives week 1.
  DispZou = qint16(i - 1);
  ReWrite();
}

// ---------------------------------------------------------------------------
// Menu commands.

QList<int> KBGrid::pressedCells() const {
  // In the merged view SelNjs is the slot's first week, so the cells after it are the other weeks:
  // 14 and 15 with two weeks.
  QList<int> cells;
  const int count = DispZou == 0 ? weeks() : 1;
  for (int w = 0; w < count; ++w) cells << SelNjs + w;
  return cells;
}

// Refuses a menu command when one of the pressed cells belongs to a combined lesson (特殊 is 1).
// With stopAtFree a cell without an owner also ends the command, silently. Menu_R_Select passes
// false, because in a teacher's timetable a free cell is just what the user wants to fill.
bool KBGrid::combinedTest(bool stopAtFree) {
  for (int c : pressedCells()) {
    const ClassRecord* cls = At(M.Classes, state_.Owner(c));
    const CellRecord* k = cls ? At(cls->课表, c) : nullptr;
    if (!k) {
      if (stopAtFree) return false;
      continue;
    }
    if (k->特殊 == 1) {
      UI().MessageBox(QStringLiteral("请删除这里的合班课设置再进行这个操作！"), MsgButtons::Ok);
      return false;
    }
  }
  return true;
}

// Makes sure that class k has presets of its own before one is changed, and returns false when the
// user declines. -1 in 默认预设课表 marks own presets; otherwise the school's presets apply.
bool KBGrid::ownPresetsQuestion(qint16 k) {
  const ClassRecord* c = At(std::as_const(M.Classes), k);
  if (!c) return false;
  if (c->默认预设课表 == -1) return true;
  if (UI().MessageBox(
          QStringLiteral("现在使用的是系统默认预设课表，要解锁这种课，必须使用自定义预设课表，"
                         "现在是否开始使用自定义预设课表？"),
          MsgButtons::YesNo) != MsgAnswer::Yes)
    return false;
  // The lookup above is read-only; the record to write to comes from ClassForChange.
  ClassRecord* own = rules::ClassForChange(k);
  // Copies the school's presets first, so that switching to own presets changes nothing by itself.
  for (int j = 0; j <= M.LastCell && j < own->课表.size(); ++j)
    own->课表[j].预设 = M.预设课表.value(j);
  own->默认预设课表 = -1;
  return true;
}

// Places km in the pressed cell, or in every week of the slot in the merged view. The menu passes
// -1 to clear and, from Menu_R_HaveClass_Click, -2 for a slot that had been ticked.
void KBGrid::applyForEveryWeek(qint16 cls, qint16 km, qint16 lock) {
  if (DispZou == 0) {
    PlaceLessonAllWeeks(cls, SelNjs, km, lock, 0);
  } else {
    qint16 skip = 0;
    PlaceLesson(cls, SelNjs, km, lock, 0, skip);
  }
}

// Used after changes to the periods, which reach beyond this grid and need the whole visible view
// redrawn.
void KBGrid::redrawVisibleView() {
  if (host_)
    host_->reWriteKB();
  else
    UI().reWriteKB();
}

void KBGrid::Menu_R_Select_Click() {
  if (RefuseEditDuringRun()) return;
  if (!combinedTest(false)) return;
  bool presetView = DispLR == 4;
  pickers::CourseCellChoice choice;
  if (Tea < 0) {
    if (!At(M.Classes, Ban)) return;
    // The cell's present course is the starting choice, and it stands if no picker is installed.
    choice = {Ban, CourseChoiceOfCell(Ban, SelNjs, presetView ? qint16(-1) : qint16(0))};
    if (pickers::SelectKM2) choice = pickers::SelectKM2(owner(), Ban, SelNjs, Tea, choice.km);
  } else {
    // A teacher's cell needs the class to be picked as well. Without a picker the class stays -1
    // and the command ends below.
    choice = {-1, -1};
    if (pickers::SelectKM3) choice = pickers::SelectKM3(owner(), -1, SelNjs, Tea, -1);
  }
  UserAction action;
  const ClassRecord* c = At(M.Classes, choice.Ban);
  if (!c) return;
  // A class on the school's presets cannot have them changed here. After the message the command
  // goes on as an ordinary placement, which needs a lesson slot.
  if (presetView && c->默认预设课表 != -1) {
    UI().MessageBox(
        QStringLiteral("你不可以设置这个班的预设课表！如果要设置，请勾上“自定义预设课表”，\n"
                       "否则，请在作息安排里修改系统默认的预设课表。"),
        MsgButtons::Ok);
    presetView = false;
  }
  if (!PresetCourseOf(choice.Ban, SelNjs).isEmpty() || presetView) {
    // Choices below -2 place nothing.
    if (choice.km >= -2) applyForEveryWeek(choice.Ban, choice.km, presetView ? -1 : 0);
  } else if (DispLR != 4) {
    UI().MessageBox(QStringLiteral("请在“预设”视图完成这个操作！"), MsgButtons::Ok);
  }
  ReWrite();
}

void KBGrid::Menu_R_Clear_Click() {
  if (RefuseEditDuringRun()) return;
  // A free cell has no class to clear, so the test stops there.
  if (!combinedTest(true)) return;
  UserAction action;
  applyForEveryWeek(state_.Owner(SelNjs), -1, 0);
  ReWrite();
}

void KBGrid::Menu_R_HaveClass_Click() {
  if (RefuseEditDuringRun()) return;
  if (!combinedTest(true)) return;
  const qint16 k = state_.Owner(SelNjs);
  UserAction action;
  // Whether a slot has a lesson is part of the presets, so the class must have its own before the
  // change; otherwise nothing is done.
  if (!ownPresetsQuestion(k)) return;
  applyForEveryWeek(k, haveClassTicked_ ? -2 : -1, -1);
  ReWrite();
}

void KBGrid::Menu_R_Lock_Click() {
  if (RefuseEditDuringRun()) return;
  if (!combinedTest(true)) return;
  UserAction action;
  const qint16 k = state_.Owner(SelNjs);
  const int W = weeks();
  const QList<int> cells = pressedCells();
  // Locks go through SetCellLock so that code 9 of the subject follows.
  auto lockCell = [&](int c, qint16 lock) {
    // Splits a cell into the slot's first cell and the week: with two weeks, 15 becomes 14 and 1.
    SetCellLockAsAction(state_.Owner(c), qint16(c - c % W), lock, qint16(c % W));
  };
  const QString preset = PresetCourseOf(k, SelNjs);
  JBLabel* label = cellLabel(SelNjs);
  // There are three cases: a cell that is no lesson slot is unlocked, a slot without a mark is
  // locked in all pressed weeks, and a marked one is unlocked and its preset set back to 自动. In
  // the merged view the mark stands if one week is locked, so such a slot is unlocked as a whole.
  if (preset.isEmpty()) {
    for (int c : cells) lockCell(c, 0);
  } else if (label && !label->Lockkb()) {
    for (int c : cells) lockCell(c, 1);
  } else {
    // Only a preset with a fixed course needs the question; on 自动 the reset changes nothing.
    if (preset != QStringLiteral("自动") && !ownPresetsQuestion(k)) return;
    for (int c : cells) {
      lockCell(c, 0);
      if (ClassRecord* cls = rules::ClassForChange(state_.Owner(c)))
        if (CellRecord* cell = At(cls->课表, c)) cell->预设 = QStringLiteral("自动");
    }
  }
  ShowLockMark(SelNjs, DispZou == 0);
}

void KBGrid::Menu_R_FaceChange_Click() {
  // With a host the switch is left to it; otherwise the mode is set in M directly and the redraw
  // goes through UI().
  if (host_) {
    host_->SwitchFace(0);
    return;
  }
  M.InterfaceMode = 0;
  UI().reWriteKB();
}

void KBGrid::Menu_R_Addjie_Click() {
  if (RefuseEditDuringRun()) return;
  // Asked every time: the change reaches every class of the school.
  if (UI().MessageBox(
          QStringLiteral("增加的一节课会出现在最后一节之后,并且全校所有班都会象这样每天增加一节课,"
                         "是否继续?"),
          MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  // The name continues the count: with seven periods the new one is 第8节.
  const QString name = QStringLiteral("第") + QString::number(M.日课时 + 1) + QStringLiteral("节");
  // The new period takes over the properties of the last one; the zeros serve for a day without
  // periods.
  qint16 flag = 0, halfDay = 0, type = 0;
  if (M.日课时 > 0) {
    if (const PeriodRecord* last = At(M.Periods, M.日课时 - 1)) {
      flag = last->连堂;
      halfDay = last->类型;
      type = last->性质;
    }
  }
  AddPeriod(name, flag, halfDay, type);
  redrawVisibleView();
}

void KBGrid::Menu_R_Deljie_Click() {
  if (RefuseEditDuringRun()) return;
  if (UI().MessageBox(
          QStringLiteral("最后一节将会被删除,并且全校所有班最后一节都将被删除,是否继续?"),
          MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  RemoveLastPeriod();
  redrawVisibleView();
}

void KBGrid::Menu_R_SetJie_Click() {
  if (RefuseEditDuringRun()) return;
  // Dividing by the weeks gives the slot, and by the days the period: cell 15 with two weeks and
  // five days is slot 7, thus period 1. The lower limit of 1 avoids a division by zero.
  const int p = (SelNjs / weeks()) / qMax<int>(M.上课天数, 1);
  const PeriodRecord* period = At(M.Periods, p);
  if (!period) return;
  // The period as bar-separated text with a leading empty field, for example
  // "|第2节|False|上午课|800|840". The dialog's answer goes straight to SetPeriodFromText.
  const QString js = u'|' + period->名称 + u'|' +
                     (period->连堂 != 0 ? QStringLiteral("True") : QStringLiteral("False")) + u'|' +
                     (period->类型 == 1 ? QStringLiteral("下午课") : QStringLiteral("上午课")) +
                     u'|' + QString::number(period->上课时间) + u'|' +
                     QString::number(period->下课时间);
  SetPeriodFromText(qint16(p), EditPeriodProperties(owner(), js));
  redrawVisibleView();
}

void KBGrid::Menu_R_SetMore_Click() {
  if (RefuseEditDuringRun()) return;
  WindowArgs args;
  args.host = host_;
  args.owner = owner();
  OpenWindow(LinkedWindow::SetShiJian, args);
  redrawVisibleView();
}

void KBGrid::Menu_R_SetOther_Click() {
  if (RefuseEditDuringRun()) return;
  if (!At(M.Classes, Ban) || !pickers::SelectBan) return;
  const QString chosen = pickers::SelectBan(owner(), QString(), QString());
  if (chosen.isEmpty()) return;
  int n = 0;
  // The answer is a list of class indexes. Empty entries, text that is no number, indexes out of
  // range and the class itself are skipped: with Ban 2, "0|2|5|" copies to 0 and 5 and reports 2.
  for (const QString& entry : chosen.split(u'|')) {
    if (entry.isEmpty()) continue;
    bool ok = false;
    const int a = entry.trimmed().toInt(&ok);
    if (!ok || a < 0 || a == Ban || a >= M.Classes.size()) continue;
    CopyPresets(Ban, qint16(a));
    ++n;
  }
  // Runs once after all copies, not after each.
  CheckModel();
  UI().MessageBox(QStringLiteral("有") + QString::number(n) +
                      QStringLiteral("个班的预设课表被设置成与当前样一样."),
                  MsgButtons::Ok);
}

void KBGrid::Menu_R_SetAll_Click() {
  if (RefuseEditDuringRun()) return;
  ClassRecord* c = At(M.Classes, Ban);
  if (!c) return;
  QString text;
  // Every cell adds a bar, even when its preset is empty, so the position in the text stays the
  // cell index.
  for (int j = 0; j < c->课表.size(); ++j) text += PresetCourseOf(Ban, qint16(j)) + u'|';
  SetSchoolPresetFromText(text);
  CheckModel();
  // Looked up again, because the pointer from before these calls may no longer be valid. 0 puts
  // the class on the school's presets, which have just been set from its own.
  if (ClassRecord* again = At(M.Classes, Ban)) again->默认预设课表 = 0;
  UI().MessageBox(QStringLiteral("全校的默认预设课表已设置成与这个班一样."), MsgButtons::Ok);
}

}  // namespace zu
