/*
 * Shows the timetable of one class or teacher and lets the user drag lessons between cells and
 * from the subject tiles on the left. SetczStr picks the record; PrintGrid loads it, computes the
 * layout and builds the child labels, and MarkPlaces colours where the picked lesson could go. A
 * left press copies the label into KBLabMov, moving shifts the copy, and the release tests the
 * target and changes the school. A negative tea_ means class view, a negative showZou_ all weeks,
 * and Busy at -1 makes the cells ignore the mouse.
 */
#include "grids/ykKBGrid.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <utility>

#include "grids/GridTexts.h"
#include "mainwindow/PaneHost.h"
#include "mainwindow/PrintJob.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/RunState.h"
#include "model/School.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "rules/ScheduleClass.h"
#include "rules/SlotTexts.h"
#include "rules/SwapOnDrop.h"
#include "scheduling/SkedoForm3.h"
#include "widgets/CellTexts.h"
#include "widgets/ykKBLable.h"
#include "widgets/ykLabel.h"

namespace zu {
namespace {

constexpr int kPx = 15;  // twips per pixel
// The bytes run blue, green, red, so 0xC0C0FF is pink and 0xFFFF yellow.
constexpr draw::Bgr kWhite = 0xFFFFFF;
constexpr draw::Bgr kGreen = 0x66FF66;
constexpr draw::Bgr kPink = 0xC0C0FF;
constexpr draw::Bgr kYellow = 0x99FFFF;
constexpr draw::Bgr kLit = 0xFFFF;
// The high bit marks a system colour; setBack tests it and drops the style sheet.
constexpr draw::Bgr kFace = 0x8000000F;
constexpr qint32 kButW = 855, kButH = 275;

int toPx(qint32 twips) { return draw::Nearest(twips / double(kPx)); }

QFont songFont(double points) {
  QFont f(QStringLiteral("宋体"));
  f.setPointSizeF(points);
  return f;
}

// Turns the course name in a class cell into the class's subject index, which the placement tests
// need; a cell that does not exist gives -1.
qint16 subjectOfClassCell(qint16 ban, int cell) {
  const ClassRecord* c = At(M.Classes, ban);
  const CellRecord* e = c ? At(c->课表, cell) : nullptr;
  return e ? FindClassSubject(ban, e->课程) : qint16(-1);
}

// A grid handler of a numbered label's mouse event.
using LabelMouse = void (ykKBGrid::*)(int, qint16, qint16, float, float);

// Hands label `n`'s mouse down, move, up and double click to the grid's
// handlers.
void connectMouse(ykKBGrid* grid, ykKBLable* c, int n, LabelMouse down, LabelMouse move,
                  LabelMouse up, void (ykKBGrid::*dblClick)(int)) {
  // The number n is captured for the label's whole life. It stays equal to the list position
  // because labels are added and removed at the end of their lists only.
  for (auto [signal, handler] :
       {std::pair{&DrawnControl::MouseDown, down}, std::pair{&DrawnControl::MouseMove, move},
        std::pair{&DrawnControl::MouseUp, up}})
    QObject::connect(c, signal, grid, [grid, n, handler](qint16 b, qint16 s, float x, float y) {
      (grid->*handler)(n, b, s, x, y);
    });
  QObject::connect(c, &ykKBLable::DblClick, grid, [grid, n, dblClick] { (grid->*dblClick)(n); });
}

}  // namespace

QString MenuText(const QString& caption) {
  // A menu takes a single & as the shortcut mark; doubled, it is shown as a character.
  QString s = caption;
  return s.replace(u'&', QStringLiteral("&&"));
}

ykKBGrid::ykKBGrid(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
  setFont(songFont(9));
  ts_ = M.上课天数;
  js_ = M.日课时;
  buildButtons();
  // Entry 0 of each label list is made here and is hidden, not removed, when nothing needs it.
  // Later code relies on that when it reads KBLabel[0] or KmLabel[0] without a size test.
  KBLabel.append(newCell(0));
  KmLabel.append(newTile(0));
  TSLabel.append(newHeader(true, 0));
  JSLabel.append(newHeader(false, 0));
  // The copy that follows the mouse during a drag; it belongs to no list and has no mouse
  // handlers.
  KBLabMov = new ykKBLable(this, QStringLiteral("KBLabMov"));
  KBLabMov->SetFont(songFont(11.25));
  KBLabMov->hide();
  buildMenus();
}

ykKBGrid::~ykKBGrid() = default;

// ---------------------------------------------------------------------------
// Controls.

void ykKBGrid::place(QWidget* w, qint32 left, qint32 top, qint32 width, qint32 height) {
  // The exact twips are kept beside the rounded pixel geometry. Layout and hit tests read this
  // map, so rounding errors do not add up.
  twips_[w] = QRect(left, top, width, height);
  w->setGeometry(toPx(left), toPx(top), qMax(toPx(width), 0), qMax(toPx(height), 0));
}

void ykKBGrid::moveTo(QWidget* w, qint32 left, qint32 top) {
  const QRect r = twips_.value(w);
  place(w, left, top, r.width(), r.height());
}

void ykKBGrid::retire(QWidget* w) {
  // The entry goes first, so the map keeps no pointer to a deleted widget. Deletion is put off
  // because a double click can rebuild the grid from inside the label's own signal.
  twips_.remove(w);
  w->hide();
  w->deleteLater();
}

ykKBLable* ykKBGrid::newCell(int i) {
  auto* c = new ykKBLable(this, QStringLiteral("KBLabel"));
  c->SetFont(songFont(9.75));
  connectMouse(this, c, i, &ykKBGrid::KBLabel_MouseDown, &ykKBGrid::KBLabel_MouseMove,
               &ykKBGrid::KBLabel_MouseUp, &ykKBGrid::KBLabel_DblClick);
  return c;
}

ykKBLable* ykKBGrid::newTile(int k) {
  auto* c = new ykKBLable(this, QStringLiteral("KmLabel"));
  c->SetFont(songFont(9));
  connectMouse(this, c, k, &ykKBGrid::KmLabel_MouseDown, &ykKBGrid::KmLabel_MouseMove,
               &ykKBGrid::KmLabel_MouseUp, &ykKBGrid::KmLabel_DblClick);
  return c;
}

ykLabel* ykKBGrid::newHeader(bool day, int i) {
  auto* h = new ykLabel(this, day ? QStringLiteral("TSLabel") : QStringLiteral("JSLabel"));
  h->SetFont(songFont(11.25));
  h->SetAlignment(0);
  connect(h, &DrawnControl::MouseUp, this,
          [this, day, i](qint16 b, qint16, float, float) { HeaderMouseUp(day, i, b); });
  return h;
}

void ykKBGrid::buildButtons() {
  auto make = [this](const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setFont(songFont(9));
    b->setFocusPolicy(Qt::NoFocus);
    if (*tip) b->setToolTip(QString::fromUtf8(tip));
    place(b, 0, 0, kButW, kButH);
    setBack(b, kFace);
    return b;
  };
  ComSet = make("设置", "");
  ComAll = make("全部", "");
  ComKC = make("课程 ", "");
  ComTea = make("教师", "");
  ComRoom = make("教室", "");
  ComFirstSet =
      make("预设", "自动表示可以排课，空白的表示不允许在此排课，比如星期天的课，一般设置为空白的");
  ComSelKS = make("课时", "点亮后，调课排课不受课时总数限制，预排的时候可以点亮，后期调课关闭。");
  ComPrint = make("打印", "按打印设置中的设置打印当前课表");
  ComLock = make("锁定", "临时锁定这一个班或者这一个老师的全部课表");
  ComSkedo = make("zu", "排这一个班的课表");
  ComChanKe = make("调课", "批量调课");
  ComAllZou = make("全部", "将所有周的课表折叠显示");
  // The steps of 840 are one pixel less than the button width of 855, so neighbours share an edge.
  // PrintGrid later moves the row down to BarTop.
  const qint32 xs[] = {0, 840, 1680, 2520, 3360};
  QPushButton* bottom[] = {ComPrint, ComLock, ComSkedo, ComChanKe, ComAllZou};
  for (int i = 0; i < 5; ++i) place(bottom[i], xs[i], 0, kButW, kButH);
  auto* z = make("1周", "具体某一周的课表");
  place(z, 4200, 0, kButW, kButH);
  connect(z, &QPushButton::clicked, this, [this] { ComZou_Click(0); });
  ComZou.append(z);

  connect(ComAll, &QPushButton::clicked, this, [this] { DisplayButton_Click(0); });
  connect(ComKC, &QPushButton::clicked, this, [this] { DisplayButton_Click(1); });
  // The view is read at the click, since one button serves both: display type 2 in the class view,
  // 5 in the teacher view, where its caption changes to "班级".
  connect(ComTea, &QPushButton::clicked, this,
          [this] { DisplayButton_Click(tea_ < 0 ? qint16(2) : qint16(5)); });
  connect(ComRoom, &QPushButton::clicked, this, [this] { DisplayButton_Click(3); });
  connect(ComFirstSet, &QPushButton::clicked, this, [this] { DisplayButton_Click(4); });
  connect(ComSet, &QPushButton::clicked, this, [this] { ComSet_Click(); });
  connect(ComSelKS, &QPushButton::clicked, this, [this] { ComSelKS_Click(); });
  connect(ComLock, &QPushButton::clicked, this, [this] { ComLock_Click(); });
  connect(ComSkedo, &QPushButton::clicked, this, [this] { ComSkedo_Click(); });
  connect(ComChanKe, &QPushButton::clicked, this, [this] { ComChanKe_Click(); });
  connect(ComPrint, &QPushButton::clicked, this, [this] { ComPrint_Click(); });
  connect(ComAllZou, &QPushButton::clicked, this, [this] { ComAllZou_Click(); });
}

void ykKBGrid::setBack(QPushButton* b, Bgr colour) {
  // Kept as a property, so BackColor can return the exact value, system colours included.
  b->setProperty("BackColor", QVariant::fromValue<quint32>(colour));
  if (colour & 0x80000000u) {
    b->setStyleSheet(QString());
  } else {
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                         .arg(draw::Color(colour).name()));
  }
}

ykKBGrid::Bgr ykKBGrid::BackColor(const QPushButton* b) {
  return b ? b->property("BackColor").value<quint32>() : 0;
}

QWidget* ykKBGrid::owner() { return window(); }

// ---------------------------------------------------------------------------
// Key, sources and layout.

void ykKBGrid::SetczStr(const QString& key) {
  // The picks belong to the timetable shown before. Slot 0 becomes the selected cell, and the
  // pinned tile is released, since MarkPlaces would otherwise prefer it.
  SelJs = 0;
  kmID = -1;
  LockKm = -1;
  czStr_ = key;
  // The first three characters tell the kind of key: "Sba" and a class key, "Ste" and a teacher's
  // name, or "BTE", which TeacherOfKey resolves. Each kind sets one index and puts the other to
  // -1; an unknown prefix leaves both as they are and just redraws.
  const QString kind = key.left(3);
  if (kind == u"Sba") {
    tea_ = -1;
    ban_ = FindClass(key.mid(3));
  } else if (kind == u"Ste") {
    ban_ = -1;
    tea_ = FindTeacher(key.mid(3));
  } else if (kind == u"BTE") {
    ban_ = -1;
    const QString name = TeacherOfKey(key);
    tea_ = name.isEmpty() ? qint16(-1) : FindTeacher(name);
  }
  PrintGrid(true);
  KBLabMov->hide();
}

void ykKBGrid::RecordsRenumbered() {
  // This has to run before PrintGrid, because LoadGridSource replaces shown_ with a record made
  // from ban_ and tea_.
  shown_.Follow(ban_, tea_);
  // Tiles, the pressed cell and the info line were taken from the old lists.
  kmID = -1;
  LockKm = -1;
  SelBan = -1;
  // A drag begun before the renumbering must not drop a lesson of the wrong class.
  dragReady_ = false;
  LastInfo.clear();
  infoDrawn_ = false;
  PrintGrid(true);
  KBLabMov->hide();
}

void ykKBGrid::SetBan(qint16 v) {
  ban_ = v;
  PrintGrid(true);
}

void ykKBGrid::Setts(qint16 v) {
  ts_ = v;
  PrintGrid(true);
}

void ykKBGrid::Setjs(qint16 v) {
  js_ = v;
  PrintGrid(true);
}

void ykKBGrid::WriteProperties(PropertyBag& bag) const {
  bag.Write(QStringLiteral("js"), qint32(js_), qint32(6));
  bag.Write(QStringLiteral("ts"), qint32(ts_), qint32(M.上课天数));
}

void ykKBGrid::ReadProperties(const PropertyBag& bag) {
  ts_ = qint16(bag.ReadInt(QStringLiteral("ts"), M.上课天数));
  js_ = qint16(bag.ReadInt(QStringLiteral("js"), 6));
  PrintGrid(true);
}

void ykKBGrid::LoadGridSource() {
  const int cells = qMax(int(M.上课天数) * int(M.日课时) * int(M.周数), 0);
  JsBan = QList<qint16>(cells, -1);
  ts_ = M.上课天数;
  js_ = M.日课时;
  KmList.clear();
  shown_ = ShownRecord::ClassOrTeacher(ban_, tea_);
  if (tea_ < 0) {
    // In the class view each cell belongs to the class shown, and each of its subjects becomes a
    // tile.
    JsBan.fill(ban_);
    if (const ClassRecord* c = At(M.Classes, ban_))
      for (int s = 0; s < c->科目.size(); ++s) KmList.append({ban_, qint16(s)});
    return;
  }
  const TeacherRecord* t = At(M.Teachers, tea_);
  // The placeholder keeps one tile even for a teacher without courses; the first course found
  // below takes its place.
  KmList.append({-1, 0});
  if (!t) return;
  for (int i = 0; i < cells; ++i) {
    const bool combined = i < t->大课.size() && t->大课[i] != 0;
    // A combined cell holds the index of a combined course, which must not be read as a class, so
    // it counts as -1.
    JsBan[i] = combined || i >= t->课表.size() ? qint16(-1) : t->课表[i];
  }
  bool first = true;
  for (int k = 0; k < M.Classes.size(); ++k) {
    const ClassRecord& c = M.Classes[k];
    for (int s = 0; s < c.科目.size(); ++s) {
      // Courses are tied to the teacher by name and not by index.
      if (c.科目[s].教师 != t->姓名) continue;
      if (first)
        KmList[0] = {qint16(k), qint16(s)};
      else
        KmList.append({qint16(k), qint16(s)});
      first = false;
    }
  }
}

void ykKBGrid::SetGridSize() {
  // The stored height of one top button serves for both button rows.
  L = ComputeGridLayout(width() * kPx, height() * kPx, ts_, js_, twips_.value(ComSet).height(), kPx,
                        kPx);
}

// With clearOld the school is read again and all labels are rebuilt. Without it, just the buttons
// are arranged and coloured, using the layout L computed earlier.
void ykKBGrid::PrintGrid(bool clearOld) {
  // Set until the end, so a mouse event that arrives during the rebuild does not touch half-built
  // cells.
  Busy = -1;
  if (clearOld) {
    LoadGridSource();
    SetGridSize();
    // The shown week may be gone after the cycle was shortened; the grid then goes back to all
    // weeks.
    if (showZou_ >= M.周数) showZou_ = -1;
    // Cells keep the week they show; a week gone is no week to show.
    for (ykKBLable* c : std::as_const(KBLabel))
      if (c->Zou() != showZou_) c->SetZou(showZou_);
  }
  const qint32 W = width() * kPx;
  // Top row, right-aligned.
  qint32 right = W;
  // Listed from right to left, each taking its width off the edge: in a width of 9000 the first
  // stands at 8145, the second at 7290.
  for (QPushButton* b : {ComSelKS, ComFirstSet, ComRoom, ComTea, ComKC, ComAll, ComSet}) {
    right -= twips_.value(b).width();
    place(b, right, 0, kButW, kButH);
  }
  for (QPushButton* b : {ComPrint, ComLock, ComSkedo, ComChanKe, ComAllZou})
    moveTo(b, twips_.value(b).left(), L.BarTop);
  ComTea->setText(tea_ < 0 ? QStringLiteral("教师") : QStringLiteral("班级"));

  // One week button per week of the cycle.
  const int weeks = qMax<int>(M.周数, 0);
  for (int i = 0; i < weeks; ++i) {
    if (i >= ComZou.size()) {
      auto* z = new QPushButton(this);
      z->setFont(songFont(9));
      z->setFocusPolicy(Qt::NoFocus);
      // ComZou keeps at least one button, so entry 0 can be read here.
      z->setToolTip(ComZou[0]->toolTip());
      connect(z, &QPushButton::clicked, this, [this, i] { ComZou_Click(i); });
      ComZou.append(z);
    }
    ComZou[i]->setText(QString::number(i + 1) + u'周');
    ComZou[i]->setVisible(true);
  }
  while (ComZou.size() > qMax(weeks, 1)) retire(ComZou.takeLast());
  // With no weeks the last button is hidden and stays in the list.
  if (weeks < 1) ComZou[0]->hide();
  const QRect all = twips_.value(ComAllZou);
  // Week buttons follow ComAllZou edge to edge: with it at 3360 and 855 wide, week 1 stands at
  // 4215 and week 2 at 5070.
  for (int i = 0; i < ComZou.size(); ++i)
    place(ComZou[i], all.left() + (i + 1) * all.width(), L.BarTop, all.width(), all.height());

  if (clearOld) BuildCells();
  SetButtonColors();
  // Cells and tiles built afresh take the marks of what is picked.
  if (clearOld) MarkPlaces();
  update();
  Busy = 0;
}

void ykKBGrid::BuildCells() {
  const qint32 left = L.GridLeft + L.HeadW, top = L.GridTop + L.HeadH;
  const int n = qMax(int(ts_) * int(js_), 0);
  for (int j = 0; j < js_; ++j) {
    for (int k = 0; k < ts_; ++k) {
      // Slots are counted row by row: with 5 days, period 2 and day 3 give cell 13.
      const int i = j * ts_ + k;
      if (i >= KBLabel.size()) {
        KBLabel.append(newCell(i));
        // A new cell has to learn the week before RefreshAllCells fills it.
        KBLabel[i]->SetZou(showZou_);
      }
      // One pixel is left free on each side so that the grid lines drawn by paintEvent stay
      // visible.
      place(KBLabel[i], left + k * L.CellW + 15, top + j * L.CellH + 15, L.CellW - 30,
            L.CellH - 30);
      KBLabel[i]->SetDispStat(0);
      KBLabel[i]->setVisible(true);
    }
  }
  // Runs after the cells are placed, because it gives KBLabMov the size of cell 0.
  RefreshAllCells();
  while (KBLabel.size() > qMax(n, 1)) retire(KBLabel.takeLast());
  if (n < 1) KBLabel[0]->hide();

  for (int j = 0; j < ts_; ++j) {
    if (j >= TSLabel.size()) TSLabel.append(newHeader(true, j));
    ykLabel* h = TSLabel[j];
    // The headers keep two pixels of distance to the lines on each side.
    place(h, left + j * L.CellW + 2 * kPx, L.GridTop + 2 * kPx, L.CellW - 4 * kPx,
          L.HeadH - 4 * kPx);
    h->SetCaption(j < M.日期名称.size() ? M.日期名称[j] : QString());
    h->SetColorFrom(kWhite);
    h->SetColorTo(kWhite);
    h->SetColor2(0);
    h->SetAlignment(2);
    h->setVisible(true);
  }
  while (TSLabel.size() > qMax<int>(ts_, 1)) retire(TSLabel.takeLast());
  if (ts_ < 1) TSLabel[0]->hide();

  for (int k = 0; k < js_; ++k) {
    if (k >= JSLabel.size()) JSLabel.append(newHeader(false, k));
    ykLabel* h = JSLabel[k];
    // The width is counted back from the column's right line, so the label ends one twip before
    // it.
    place(h, L.JsLeft + 2 * kPx, top + k * L.CellH + 2 * kPx,
          L.GridLeft + L.HeadW - L.JsLeft - 2 * kPx - 1, L.CellH - 4 * kPx);
    h->SetCaption(k < M.Periods.size() ? M.Periods[k].名称 : QString());
    h->SetColorFrom(kWhite);
    h->SetColorTo(kWhite);
    h->SetColor2(0);
    h->SetAlignment(2);
    h->setVisible(true);
  }
  while (JSLabel.size() > qMax<int>(js_, 1)) retire(JSLabel.takeLast());
  if (js_ < 1) JSLabel[0]->hide();

  ykKBLable* t0 = KmLabel[0];
  place(t0, 2 * kPx, L.GridTop, L.GridLeft - 5 * kPx, twips_.value(KBLabel[0]).height());
  t0->SetCaption(QStringLiteral("右击此处"));
  t0->SetColorFrom(kWhite);
  t0->SetColorTo(0x999999);
  t0->SetColor3(0);
  t0->SetKmSet(QStringLiteral("自动"));
  BuildKmTiles();
}

void ykKBGrid::BuildKmTiles() {
  qint32 h = twips_.value(KBLabel[0]).height();
  const int n = KmList.size();
  const qint32 H = height() * kPx;
  // Tiles are as high as cells while they fit, else they share the height less 1500. With a height
  // of 9000 and ten tiles of 1000, each gets 7500 / 10 = 750.
  if (n > 0 && H - 1500 < n * h) h = (H - 1500) / n;
  h = qMax<qint32>(h, kPx);  // never below one pixel
  for (int i = 0; i < n; ++i) {
    if (i >= KmLabel.size()) KmLabel.append(newTile(i));
    ykKBLable* t = KmLabel[i];
    place(t, 2 * kPx, L.GridTop + i * (h + 2 * kPx), L.GridLeft - 5 * kPx, h);
    t->SetColorFrom(kWhite);
    t->SetColorTo(kWhite);
    t->SetColor2(0);
    t->SetAlignment(2);
    t->SetBan(KmList[i].Ban);
    t->SetKm(KmList[i].km);
    // Tiles carry 2 or 3 and cells 0 or 1, for the class and teacher view. The release handlers
    // use this number to tell whether KBLabMov was copied from a cell or a tile.
    t->SetFatherBox(tea_ < 0 ? 2 : 3);
    t->Refresh();
    // Comes after SetBan and SetKm, since the count is asked for the tile's class and subject.
    markRemaining(t);
    t->setVisible(true);
  }
  while (KmLabel.size() > qMax(n, 1)) retire(KmLabel.takeLast());
  if (n < 1) KmLabel[0]->setVisible(false);
}

void ykKBGrid::RefreshCell(int i) {
  if (i < 0 || i >= KBLabel.size()) return;
  ykKBLable* c = KBLabel[i];
  c->SetColorFrom(kWhite);
  c->SetColorTo(kWhite);
  c->SetColor1(0xBBBBBB);
  c->SetColor2(0);
  c->SetColor3(0xBBBBBB);
  c->SetJs(qint16(i));
  if (tea_ < 0) {
    c->SetFatherBox(0);
    c->SetBan(ban_);
  } else {
    c->SetFatherBox(1);
    c->SetTea(tea_);
  }
  // Ends the loan MarkPlaces makes in the teacher view, where a free cell shows a lesson of the
  // picked class.
  c->SetDispStat(0);
  c->Refresh();
}

void ykKBGrid::markRemaining(ykKBLable* tile) {
  const qint16 left = RemainingLessons(tile->Ban(), tile->km());
  // Grey when no lessons are left to place, black while some remain, and red (0xFF in this byte
  // order) when the count is below zero.
  tile->SetColor2(left == 0 ? 0xCCCCCC : left > 0 ? 0 : 0xFF);
  tile->ReWrite();
}

void ykKBGrid::RefreshAllCells() {
  // PrintGrid calls this through BuildCells while Busy is -1. The old value is kept so that the
  // cells stay closed to the mouse until PrintGrid itself ends; a call from elsewhere finishes
  // with 0.
  const qint16 was = Busy;
  Busy = -1;
  LoadGridSource();
  for (int i = 0; i < KBLabel.size(); ++i) RefreshCell(i);
  // The tile list can be longer or shorter than the freshly loaded sources until BuildKmTiles has
  // run, hence both bounds.
  for (int k = 0; k < KmLabel.size() && k < KmList.size(); ++k) markRemaining(KmLabel[k]);
  // Cells and the drag copy have to match in size, as dropTarget works with the copy's centre. Its
  // position is left alone.
  const QRect r = twips_.value(KBLabel[0]);
  const QRect m = twips_.value(KBLabMov);
  place(KBLabMov, m.left(), m.top(), r.width(), r.height());
  Busy = was == -1 ? qint16(-1) : qint16(0);
}

void ykKBGrid::resizeEvent(QResizeEvent*) { PrintGrid(true); }

// ---------------------------------------------------------------------------
// Drawing.

void ykKBGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const qint32 W = width() * kPx, H = height() * kPx;
  p.fillRect(rect(), Qt::white);
  auto box = [&](qint32 l, qint32 t, qint32 r, qint32 b, Bgr colour) {
    // A QRect made from two points includes both corners, so the far one is moved in by a pixel.
    p.fillRect(QRect(QPoint(toPx(l), toPx(t)), QPoint(toPx(r) - 1, toPx(b) - 1)),
               draw::Color(colour));
  };
  auto line = [&](qint32 x1, qint32 y1, qint32 x2, qint32 y2, Bgr colour) {
    p.setPen(draw::Color(colour));
    p.drawLine(toPx(x1), toPx(y1), toPx(x2), toPx(y2));
  };
  box(0, 0, W, L.GridTop - 2 * kPx, 0xFFDDDD);
  box(0, L.BarTop - 2 * kPx, W, H - 2 * kPx, 0xFFDDDD);
  line(0, L.GridTop - 2 * kPx, W, L.GridTop - 2 * kPx, 0xFF9999);
  line(0, L.BarTop - 2 * kPx, L.GridRight, L.BarTop - 2 * kPx, 0xFF9999);
  line(L.GridLeft, L.GridTop, L.GridRight, L.GridTop, 0);
  line(L.GridRight, L.GridTop, L.GridRight, L.GridBottom, 0);
  line(L.GridLeft, L.GridBottom, L.GridRight, L.GridBottom, 0);
  line(L.GridLeft, L.GridTop, L.GridLeft, L.GridBottom, 0);
  line(L.GridLeft, L.GridTop + L.HeadH, L.GridRight, L.GridTop + L.HeadH, 0);
  line(L.GridLeft + L.HeadW, L.GridTop, L.GridLeft + L.HeadW, L.GridBottom, 0);
  line(L.JsLeft, L.GridTop + L.HeadH, L.JsLeft, L.GridBottom, 0);
  line(L.GridLeft, L.GridTop, L.GridLeft + L.HeadW, L.GridTop + L.HeadH, 0);
  // With a height of 0, y would stay the same and the loop would not end; the column loop below
  // has the same guard.
  if (L.CellH > 0) {
    for (int i = 1;; ++i) {
      const qint32 y = L.GridTop + L.HeadH + i * L.CellH;
      if (y > L.GridBottom) break;
      const bool sameHalf =
          i < M.Periods.size() && i < js_ && M.Periods[i - 1].类型 == M.Periods[i].类型;
      line(sameHalf ? L.JsLeft : L.GridLeft, y, L.GridRight, y, 0);
    }
  }
  if (L.CellW > 0) {
    for (int i = 1;; ++i) {
      const qint32 x = L.GridLeft + L.HeadW + i * L.CellW;
      if (x > L.GridRight) break;
      line(x, L.GridTop, x, L.GridBottom, 0);
    }
  }
  p.setPen(Qt::black);
  p.setFont(font());
  auto text = [&](const QString& s, qint32 l, qint32 t, qint32 r, qint32 b, int align) {
    p.drawText(QRect(QPoint(toPx(l), toPx(t)), QPoint(toPx(r) - 1, toPx(b) - 1)),
               align | Qt::AlignVCenter | Qt::TextSingleLine, s);
  };
  // The date goes to the upper right and the time to the lower left, on either side of the
  // diagonal drawn through the corner.
  text(QStringLiteral("日期"), L.GridLeft + L.HeadW / 2, L.GridTop, L.GridLeft + L.HeadW,
       L.GridTop + L.HeadH / 2, Qt::AlignHCenter);
  text(QStringLiteral("时间"), L.GridLeft, L.GridTop + L.HeadH / 2, L.GridLeft + L.HeadW / 2,
       L.GridTop + L.HeadH, Qt::AlignHCenter);
  QString title;
  if (const ClassRecord* c = ban_ >= 0 ? At(M.Classes, ban_) : nullptr)
    title = c->年级名 + c->班名 + QStringLiteral(" 的课表");
  else if (const TeacherRecord* t = tea_ >= 0 ? At(M.Teachers, tea_) : nullptr)
    title = t->姓名 + QStringLiteral(" 的课表");
  if (!title.isEmpty()) {
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(11);
    p.setFont(f);
    text(title, L.GridLeft, 0, twips_.value(ComSet).left(), L.GridTop, Qt::AlignLeft);
    p.setFont(font());
  }
  // Drawn last, over whatever the grid painted there: a strip 450 twips high that ends 50 above
  // the bottom buttons.
  if (infoDrawn_) {
    const qint32 h = twips_.value(ComZou[0]).height();
    box(0, H - h - 500, W - 100, H - h - 50, 0xF0FFFF);
    p.setPen(draw::Color(0x646464));
    text(LastInfo, 100, H - h - 500, W - 400, H - h - 50, Qt::AlignLeft);
  }
}

void ykKBGrid::ShowSlotInfo(int index, int kind) {
  QString info;
  if (kind == 0) {
    info = SlotInfoText(ban_, tea_, qint16(index), showZou_);
  } else if (index >= 0 && index < KmLabel.size()) {
    const ykKBLable* t = KmLabel[index];
    info = TileInfoText(t->Ban(), t->km(), t->KmName());
  }
  // Mouse moves call this all the time, so an unchanged text causes no repaint. The second test
  // lets the very first text through even if it is empty.
  if (info == LastInfo && infoDrawn_) return;
  LastInfo = info;
  infoDrawn_ = true;
  update();
}

// ---------------------------------------------------------------------------
// Buttons.

void ykKBGrid::SetButtonColors() {
  // All week buttons are dimmed first, so at most one of them is lit afterwards.
  for (QPushButton* z : std::as_const(ComZou)) setBack(z, kFace);
  if (showZou_ < 0) {
    setBack(ComAllZou, kLit);
  } else {
    setBack(ComAllZou, kFace);
    if (showZou_ < ComZou.size()) setBack(ComZou[showZou_], kLit);
  }
  setBack(ComAll, DispMode == 0 ? kLit : kFace);
  setBack(ComKC, DispMode == 1 ? kLit : kFace);
  setBack(ComTea, DispMode == 2 || DispMode == 5 ? kLit : kFace);
  setBack(ComRoom, DispMode == 3 ? kLit : kFace);
  setBack(ComFirstSet, DispMode == 4 ? kLit : kFace);
  qint16 locked = 0;
  if (ban_ >= 0) {
    if (const ClassRecord* c = At(M.Classes, ban_)) locked = c->锁定;
  } else if (const TeacherRecord* t = At(M.Teachers, tea_)) {
    locked = t->锁定;
  }
  setBack(ComLock, locked == -1 ? kLit : kFace);
  // Lit means that the weekly counts are not enforced, so the colours are the other way round from
  // the lock button.
  setBack(ComSelKS, M.EnforceWeeklyCounts == -1 ? kFace : kLit);
}

void ykKBGrid::DisplayButton_Click(qint16 mode) {
  DispMode = mode;
  for (ykKBLable* c : std::as_const(KBLabel)) {
    c->SetDispType(mode);
    c->Refresh();
  }
  SetButtonColors();
}

void ykKBGrid::ComZou_Click(int i) {
  // Also called with -1 by ComAllZou_Click, for all weeks.
  showZou_ = qint16(i);
  for (ykKBLable* c : std::as_const(KBLabel)) c->SetZou(showZou_);
  SetButtonColors();
}

void ykKBGrid::ComAllZou_Click() { ComZou_Click(-1); }

void ykKBGrid::ComSet_Click() {
  if (RefuseEditDuringRun()) return;
  WindowArgs a;
  a.host = Host();
  a.owner = owner();
  if (tea_ < 0) {
    a.index = ban_;
    OpenWindow(LinkedWindow::SetBan, a);
  } else {
    a.index = tea_;
    OpenWindow(LinkedWindow::SetTea, a);
  }
}

void ykKBGrid::ComSelKS_Click() {
  if (RefuseEditDuringRun()) return;
  // The flag is -1 or 0, and ~ turns one into the other. A value of 1 would become -2 and stay
  // set, so keep to these two.
  M.EnforceWeeklyCounts = qint16(~M.EnforceWeeklyCounts);
  SetButtonColors();
}

void ykKBGrid::ComLock_Click() {
  if (RefuseEditDuringRun()) return;
  if (ban_ >= 0) {
    if (ClassRecord* c = At(M.Classes, ban_)) c->锁定 = qint16(~c->锁定);
  } else if (TeacherRecord* t = At(M.Teachers, tea_)) {
    t->锁定 = qint16(~t->锁定);
  }
  SetButtonColors();
}

void ykKBGrid::ComSkedo_Click() {
  if (RefuseEditDuringRun()) return;
  // In the teacher view nothing is scheduled; the grid is just read again.
  if (ban_ >= 0) ScheduleClass(ban_);
  RefreshAllCells();
  SetButtonColors();
}

QString ykKBGrid::BatchCommand() const {
  if (tea_ < 0) {
    const ClassRecord* c = At(M.Classes, ban_);
    if (!c) return QString();
    // The subject comes from the selected cell, and is empty after a tile was picked, since SelJs
    // is then -1.
    const QString subject =
        SelJs >= 0 && SelJs < KBLabel.size() ? KBLabel[SelJs]->KmName() : QString();
    // Grade G, class 1 and subject S give "班级|G|1|||||S|", which puts the subject in field 7,
    // counted from 0.
    return QStringLiteral("班级|") + c->年级名 + u'|' + c->班名 + QStringLiteral("|||||") +
           subject + u'|';
  }
  const TeacherRecord* t = At(M.Teachers, tea_);
  return t ? QStringLiteral("教师|") + t->姓名 + QStringLiteral("||||||||") : QString();
}

void ykKBGrid::ComChanKe_Click() {
  if (RefuseEditDuringRun()) return;
  SkedoForm3DoCommand(owner(), BatchCommand());
}

void ykKBGrid::ComPrint_Click() {
  std::unique_ptr<PrintJob> job = NewPrintJob();
  // With no print job to be had, the click does nothing.
  if (!job) return;
  if (tea_ < 0)
    job->Add(0, ban_, 0);
  else
    job->Add(1, tea_, 0);
  job->PrintKB();
}

void ykKBGrid::HeaderMouseUp(bool day, int index, qint16 Button) {
  // The left and the right button both open the menu.
  if (Button != 1 && Button != 2) return;
  // A day header names no period and a period header no day; -1 stands for the part not given and
  // for the missing cell.
  if (day)
    PrepareCellMenu(qint16(index), -1, -1);
  else
    PrepareCellMenu(-1, qint16(index), -1);
  popup(Menu_R);
}

void ykKBGrid::popup(QMenu* menu) {
  const QPoint at = QCursor::pos();
  // A hook takes over the menu and so avoids exec, which blocks until the menu is closed.
  if (PopupHook)
    PopupHook(menu, at);
  else
    menu->exec(at);
}

// ---------------------------------------------------------------------------
// Mouse on cells and tiles.

void ykKBGrid::KBLabel_MouseDown(int i, qint16 Button, qint16, float X, float Y) {
  if (Busy == -1 || i >= KBLabel.size()) return;
  SelJs = qint16(i);
  SelCaption = KBLabel[i]->Caption();
  // Forgetting the tile lets MarkPlaces judge the pressed cell, unless a tile is pinned, which
  // takes over again there.
  kmID = -1;
  MarkPlaces();
  if (Button != 1) return;
  // Cleared before the next test, so a press that returns early leaves no drag behind.
  dragReady_ = false;
  ykKBLable* cell = KBLabel[i];
  // A free cell lent to the picked class shows a lesson that is not the teacher's, so it cannot be
  // dragged.
  if (cell->DispStat() != 0) return;
  cell->CopyTo(KBLabMov);
  // Where in the label the press fell; moves subtract it, so the copy does not jump to the
  // pointer.
  DownX = draw::Nearest(X);
  DownY = draw::Nearest(Y);
  const QRect r = twips_.value(cell);
  place(KBLabMov, r.left(), r.top(), r.width(), r.height());
  dragReady_ = true;
}

void ykKBGrid::KBLabel_MouseMove(int i, qint16 Button, qint16, float X, float Y) {
  if (Busy == -1 || i >= KBLabel.size()) return;
  ShowSlotInfo(i, 0);
  ykKBLable* cell = KBLabel[i];
  if (Button == 1 && dragReady_) {
    const QRect r = twips_.value(cell);
    // X and Y are relative to the pressed label, hence its own position is added: a label at 3000,
    // pressed at 200 with the mouse now at 950, puts the copy at 3750.
    moveTo(KBLabMov, r.left() + draw::Nearest(X) - DownX, r.top() + draw::Nearest(Y) - DownY);
    KBLabMov->setVisible(true);
    KBLabMov->raise();
    // The hint judges the dragged lesson where it would land.
    M.SelectedSlot = qint16(i);
    if (KBmove) KBmove(KBLabMov->Ban(), qint16(dropTarget()), showZou_, -1);
    return;
  }
  // With no drag the hint is about the cell under the mouse and the picked tile, if there is one.
  if (KBmove) KBmove(cell->Ban(), qint16(i), showZou_, kmID);
}

// Finds the cell under the centre of the drag copy, not under the pointer. Edges count as inside;
// the gaps between cells, the headers and all space around the grid give -1. For a dragged cell
// that means removal, for a dragged tile nothing.
int ykKBGrid::dropTarget() const {
  const QRect m = twips_.value(KBLabMov);
  const qint32 cx = draw::Nearest(m.left() + m.width() / 2.0);
  const qint32 cy = draw::Nearest(m.top() + m.height() / 2.0);
  const int n = qMin<int>(KBLabel.size(), int(ts_) * int(js_));
  for (int i = 0; i < n; ++i) {
    const QRect r = twips_.value(KBLabel[i]);
    if (r.left() <= cx && cx <= r.left() + r.width() && r.top() <= cy && cy <= r.top() + r.height())
      return i;
  }
  return -1;
}

// In the teacher view a slot can hold a different class each week, so every week has to be asked
// separately.
qint16 ykKBGrid::weekClass(int slot, int week) const {
  if (tea_ < 0) return ban_;
  return ClassOfTeacherCell(tea_, slot * M.周数 + week);
}

// Exchanges two slots of a teacher week by week, all or nothing: every week is tested before the
// first one is swapped, so a refusal leaves the timetable as it was. Weeks without a class in the
// source slot are passed over.
bool ykKBGrid::swapTeacherWeeks(int from, int to) {
  const int W = M.周数;
  // Collected before any swap, because weekClass would give other answers once lessons have moved.
  QList<std::pair<qint16, int>> copies;  // class, week
  for (int w = 0; w < W; ++w)
    if (const qint16 c = weekClass(from, w); c >= 0) copies.append({c, w});
  qint16 level = -1;
  for (auto [c, w] : copies)
    if (CanSwapCells(c, qint16(to * W + w), qint16(from * W + w), -1, level) != 0) return false;
  if (copies.isEmpty()) return false;
  UserAction action;
  for (auto [c, w] : copies) SwapCells(c, qint16(to * W + w), qint16(from * W + w));
  return true;
}

// Ends a press on a cell. With the left button, a drop on another cell exchanges the two slots, a
// drop outside the cells removes the lesson, and a release in place just selects. All weeks take
// part, or the one shown if showZou_ is set. The right button opens the cell menu. Colours are
// renewed at the end, because a refresh turns the cells white.
void ykKBGrid::KBLabel_MouseUp(int i, qint16 Button, qint16, float, float) {
  if (Busy == -1 || i >= KBLabel.size()) return;
  SelJs = qint16(i);
  M.SelectedSlot = qint16(i);
  kmID = -1;
  KBLabMov->hide();
  const int W = M.周数;
  if (Button == 1) {
    // A press that made no copy of this cell drops nothing.
    const bool dragged = dragReady_ && KBLabMov->FatherBox() <= 1;
    dragReady_ = false;
    // Without a drag the target is the cell itself, which counts as no move.
    const int target = dragged ? dropTarget() : i;
    const qint16 ban = KBLabMov->Ban();
    // A teacher who teaches other classes in other weeks moves his own
    // lessons week by week.
    bool ownWeeks = false;
    for (int w = 0; tea_ >= 0 && w < W; ++w) ownWeeks = ownWeeks || weekClass(i, w) != ban;
    // A drop on another cell needs a class to move, either the copy's own or one from some week; a
    // drop outside goes on in any case. The run check below is asked for real moves only, so
    // selecting a cell stays possible during a run.
    const bool moves = target != i && (target < 0 || ban >= 0 || ownWeeks);
    if (moves && RefuseEditDuringRun()) {
      MarkPlaces();
      return;
    }
    if (!moves) {
      // Nothing moved, or a free cell of the teacher: nothing to exchange.
    } else if (target >= 0) {
      // The exchange calls' results are not used here; whether anything happened is seen by
      // comparing the record's position before and after.
      const qint32 before = ChangeRecord().POINT();
      if (showZou_ < 0 && ownWeeks) {
        swapTeacherWeeks(i, target);
      } else if (showZou_ < 0) {
        UserAction action;
        // Cells of the first week stand for the whole slot, and the leading 0 for all weeks.
        SwapWithConfirm(0, ban, qint16(target * W), qint16(i * W), 0);
      } else {
        // The exchange test first: an exchange it refuses would take the
        // teachers' other lessons with it.
        const qint16 a = qint16(target * W + showZou_), b = qint16(i * W + showZou_);
        qint16 level = -1;
        if (CanSwapCells(ban, a, b, -1, level) == 0) {
          UserAction action;
          SwapWithConfirm(qint16(showZou_ + 1), ban, a, b, 0);
        }
      }
      // The target becomes the selected slot even when the exchange was refused, so the colours
      // show the situation there.
      SelJs = qint16(target);
      RefreshAllCells();
      if (ChangeRecord().POINT() == before) {
        // Refused: the hint of that exchange stays in the status bar.
        if (KBmove) KBmove(ban, qint16(target), showZou_, -1);
      } else if (PaneHost* h = Host()) {
        // Done, perhaps through other cells: the hint of the refused direct
        // exchange gives way to what moved.
        QStringList moved = ChangeRecord().ReadRecTxt(0).split(QStringLiteral("\r\n"));
        moved.removeAll(QString());
        h->SetStatusHint(moved.join(QStringLiteral("；")));
      }
    } else {
      // Dropped outside: the lesson is taken out of each week shown, while combined and locked
      // cells stay.
      for (int j = 0; j < W; ++j) {
        if (showZou_ >= 0 && j != showZou_) continue;
        const qint16 c = weekClass(i, j);
        const ClassRecord* k = At(M.Classes, c);
        const int cell = i * W + j;
        const CellRecord* e = k ? At(k->课表, cell) : nullptr;
        if (!e || e->特殊 == 1 || e->锁定 != 0) continue;
        // Opened once per cleared week; a skipped week opens none.
        UserAction action;
        ClearLesson(c, qint16(cell), -1, 0, -1);
      }
      RefreshAllCells();
    }
    MarkPlaces();
  } else if (Button == 2) {
    // Undoes the row by row count: with 5 days, cell 13 is day 3 of period 2. At least 1, to avoid
    // dividing by zero.
    const int D = qMax<int>(M.上课天数, 1);
    PrepareCellMenu(qint16(i % D), qint16(i / D), qint16(i));
    popup(Menu_R);
  }
}

void ykKBGrid::KBLabel_DblClick(int i) {
  // While a tile is pinned, a double click does not leave the timetable.
  if (Busy == -1 || LockKm >= 0 || i >= KBLabel.size()) return;
  ykKBLable* cell = KBLabel[i];
  QString key;
  // A class cell leads to its teacher and a teacher's cell to its class.
  if (tea_ < 0) {
    const QString name = cell->Teaname();
    const qint16 t = name.isEmpty() ? qint16(-1) : FindTeacher(name);
    if (t >= 0) key = QStringLiteral("Ste") + M.Teachers[t].姓名;
  } else {
    const QString bj = cell->BjName();
    const qint16 c = bj.isEmpty() ? qint16(-1) : FindClass(bj);
    if (c >= 0) key = QStringLiteral("Sba") + M.Classes[c].年级名 + M.Classes[c].班名;
  }
  // Only a name that was found clears the change record and switches the view; an empty cell does
  // neither.
  if (!key.isEmpty()) {
    ChangeRecord().Clear();
    SetczStr(key);
    if (PaneHost* h = Host()) h->TreeViewSelectChange(czStr_);
  }
  // The presses of the double click may have put the copy on the old cell.
  KBLabMov->hide();
}

void ykKBGrid::KmLabel_MouseDown(int k, qint16 Button, qint16, float X, float Y) {
  if (k >= KmLabel.size()) return;
  kmID = qint16(k);
  // A selected cell would win over the tile in MarkPlaces.
  SelJs = -1;
  MarkPlaces();
  if (Button != 1) return;
  ykKBLable* tile = KmLabel[k];
  tile->CopyTo(KBLabMov);
  KBLabMov->SetKmSet(QStringLiteral("自动"));
  KBLabMov->Refresh();
  DownX = draw::Nearest(X);
  DownY = draw::Nearest(Y);
  const QRect r = twips_.value(tile);
  place(KBLabMov, r.left(), r.top(), r.width(), r.height());
  dragReady_ = true;
}

void ykKBGrid::KmLabel_MouseMove(int k, qint16 Button, qint16, float X, float Y) {
  if (k >= KmLabel.size()) return;
  ShowSlotInfo(k, 1);
  unsetCursor();
  if (Button == 1 && dragReady_) {
    const QRect r = twips_.value(KmLabel[k]);
    moveTo(KBLabMov, r.left() + draw::Nearest(X) - DownX, r.top() + draw::Nearest(Y) - DownY);
    KBLabMov->setVisible(true);
    KBLabMov->raise();
    const qint16 c = KBLabMov->Ban();
    // The subject is passed along, so the hint is about placing a lesson; dragged cells pass -1
    // instead.
    if (KBmove) KBmove(c, qint16(dropTarget()), showZou_, FindClassSubject(c, KBLabMov->KmName()));
  }
}

void ykKBGrid::KmLabel_MouseUp(int k, qint16 Button, qint16, float, float) {
  if (k >= KmLabel.size()) return;
  // A release on another tile ends the pin. If LockKm stayed set, MarkPlaces would put kmID back
  // to the pinned tile.
  if (LockKm >= 0 && LockKm != k) {
    if (LockKm < KmLabel.size()) {
      KmLabel[LockKm]->SetLockkb(0);
      KmLabel[LockKm]->ReWrite();
    }
    LockKm = -1;
  }
  M.SelectedSlot = -1;
  kmID = qint16(k);
  if (Button == 1) {
    KBLabMov->hide();
    // Only a copy taken from a tile may be placed here; cells carry 0 or 1.
    const bool dragged = dragReady_ && KBLabMov->FatherBox() >= 2;
    dragReady_ = false;
    const int target = dragged ? dropTarget() : -1;
    // A tile dropped outside the cells has no lesson to remove, so nothing happens.
    if (target < 0 || RefuseEditDuringRun()) {
      MarkPlaces();
      return;
    }
    const int W = M.周数;
    const qint16 c = KBLabMov->Ban();
    const qint16 s = FindClassSubject(c, KBLabMov->KmName());
    // Tested as the colouring showed it: all weeks, or the week shown.
    qint16 partner = -99, mode = -1, level = -1;
    const qint16 r =
        showZou_ < 0 ? CanPlaceAllWeeks(c, qint16(target * W), s, partner, -1, level)
                     : CanPlaceLesson(c, qint16(target * W + showZou_), s, partner, mode, level);
    if (r == 0) {
      // One action spans all weeks placed, unlike the removal of a dragged cell.
      UserAction action;
      for (int j = 0; j < W; ++j) {
        if (showZou_ >= 0 && j != showZou_) continue;
        qint16 skip = 0;
        PlaceLesson(c, qint16(target * W + j), s, 0, 0, skip);
      }
      // After a success the filled cell is selected in place of the tile; after a refusal the tile
      // stays picked, so the user can try again.
      SelJs = qint16(target);
    }
    // Also recounts the lessons left on each tile.
    RefreshAllCells();
    // Refused: the reason stays in the status bar.
    if (r != 0 && KBmove) KBmove(c, qint16(target), showZou_, s);
    MarkPlaces();
  } else if (Button == 2) {
    CheckLockMenu();
    popup(Menu_Km);
  }
}

void ykKBGrid::KmLabel_DblClick(int) { Menu_K_Lock_Click(); }

// ---------------------------------------------------------------------------
// Placement colouring.

bool ykKBGrid::slotFree(int slot) const {
  // In the class view no cell counts as free, so none is ever lent.
  if (tea_ < 0) return false;
  const TeacherRecord* t = At(M.Teachers, tea_);
  if (!t) return false;
  // Free only when the teacher has nothing there in any week.
  const int W = M.周数;
  for (int w = 0; w < W; ++w) {
    const int cell = slot * W + w;
    // Any index from 0 up means occupied, whether it names a class or a combined course.
    if (cell < t->课表.size() && t->课表[cell] >= 0) return false;
  }
  return true;
}

// Colours all cells and tiles for the picked cell P or, without one, the picked tile T. Green is
// the same lesson or the selected slot, pink a place that passes the test, and yellow a slot where
// the direct exchange fails but both lessons could be placed one by one. The rest is white.
// Nothing in the school is changed; call it after each refresh or change of selection.
void ykKBGrid::MarkPlaces() {
  // A pinned tile overrides any cell pressed since.
  if (LockKm >= 0) {
    SelJs = -1;
    kmID = LockKm;
  }
  SelBan = -1;
  const int W = M.周数;
  const int w = showZou_;
  const bool all = w < 0;
  ykKBLable* P = SelJs >= 0 && SelJs < KBLabel.size() ? KBLabel[SelJs] : nullptr;
  ykKBLable* T =
      !P && kmID >= 0 && kmID < KmList.size() && kmID < KmLabel.size() ? KmLabel[kmID] : nullptr;
  // SelBan is the class whose lessons the teacher's free cells will show; it stays -1 in the class
  // view unless a tile is picked.
  if (!P && T)
    SelBan = T->Ban();
  else if (P && tea_ >= 0 && P->DispStat() == 0)
    SelBan = all ? P->Ban() : FindClass(P->BjName());

  // What the pressed lesson is, read once: borrowed cells change P's texts.
  const QString pKm = P ? P->KmName() : QString(), pBj = P ? P->BjName() : QString();
  const qint16 pBan = P ? P->Ban() : qint16(-1);
  qint16 level = -1;
  const int cells = qMin<int>(KBLabel.size(), int(ts_) * int(js_));
  for (int m = 0; m < cells; ++m) {
    ykKBLable* cell = KBLabel[m];
    // A teacher's free cell is lent to the picked class, so the user sees what that class has
    // there. With no class picked it goes back to the teacher.
    if (slotFree(m)) {
      if (SelBan >= 0) {
        cell->SetBan(SelBan);
        cell->SetDispStat(1);
        cell->SetFatherBox(0);
      } else {
        cell->SetTea(tea_);
        cell->SetDispStat(0);
        cell->SetFatherBox(1);
      }
      cell->Refresh();
      cell->SetZou(showZou_);
    }
    Bgr c = kWhite;
    if (P) {
      // Lessons are compared by course and class name; the same lesson in another slot needs no
      // test and turns green.
      if (cell->KmName() != pKm || cell->BjName() != pBj) {
        if (all) {
          if (CanSwapAllWeeks(pBan, qint16(m * W), qint16(SelJs * W), -1, level) == 0) {
            c = kPink;
          } else if (pBan >= 0) {
            // partner names the cell the lesson would come from. First the picked lesson is tried
            // at m, then the lesson at m in the selected slot, and both results have to stay below
            // 60 for yellow.
            qint16 partner = qint16(SelJs * W);
            const qint16 a = CanPlaceAllWeeks(
                pBan, qint16(m * W), subjectOfClassCell(pBan, SelJs * W), partner, -1, level);
            if (a < 60) {
              partner = qint16(m * W);
              const qint16 b = CanPlaceAllWeeks(
                  pBan, qint16(SelJs * W), subjectOfClassCell(pBan, m * W), partner, -1, level);
              if (b < 60) c = kYellow;
            }
          }
        } else if (CanSwapCells(pBan, qint16(m * W + w), qint16(SelJs * W + w), -1, level) == 0) {
          c = kPink;
        }
      } else if (!cell->KmName().isEmpty()) {
        c = kGreen;
      }
    } else if (T) {
      if (cell->KmName() != T->KmName() || cell->BjName() != T->BjName()) {
        // A tile is judged by placing its subject here, not by an exchange.
        const qint16 s = FindClassSubject(T->Ban(), T->KmName());
        qint16 partner = -99, mode = -1;
        const qint16 r = all ? CanPlaceAllWeeks(T->Ban(), qint16(m * W), s, partner, -1, level)
                             : CanPlaceLesson(T->Ban(), qint16(m * W + w), s, partner, mode, level);
        if (r == 0) c = kPink;
      } else if (!cell->KmName().isEmpty()) {
        c = kGreen;
      }
    }
    // The selected slot is green even if it is empty or was coloured otherwise above.
    if (m == SelJs) c = kGreen;
    cell->SetJinZhi(GetJinZhi(m));
    // With all weeks shown, the first week's type stands for the slot: slot 4 of a two-week cycle
    // reads cell 8, and cell 9 when week 1 is shown.
    const int typeCell = all ? m * W : m * W + w;
    const bool special = typeCell < M.课性质.size() && M.课性质[typeCell] != 0;
    // Blue text in this byte order, for cells whose lesson type is not 0.
    cell->SetColor2(special ? 0xFF0000 : 0);
    cell->SetColorTo(c);
    cell->ReWrite();
  }

  for (int k = 0; k < KmLabel.size() && k < KmList.size(); ++k) {
    ykKBLable* tile = KmLabel[k];
    tile->SetColorTo(kWhite);
    if (!P && T) {
      if (tile->KmName() == T->KmName() && tile->BjName() == T->BjName()) tile->SetColorTo(kGreen);
    } else if (P) {
      // The reverse question for a picked cell: which of the other subjects could be placed in its
      // slot. An empty tile stays white.
      if ((tile->KmName() != pKm || tile->BjName() != pBj) && !tile->KmName().isEmpty()) {
        const qint16 s = FindClassSubject(tile->Ban(), tile->KmName());
        qint16 partner = -99, mode = -1;
        const qint16 r =
            all ? CanPlaceAllWeeks(tile->Ban(), qint16(SelJs * W), s, partner, -1, level)
                : CanPlaceLesson(tile->Ban(), qint16(SelJs * W + w), s, partner, mode, level);
        if (r == 0) tile->SetColorTo(kPink);
      }
      if (tile->KmName() == pKm && tile->BjName() == pBj) tile->SetColorTo(kGreen);
    }
    // Comes last because it also rewrites the tile, which brings the new background to the screen.
    markRemaining(tile);
  }
}

qint16 ykKBGrid::GetJinZhi(int slot) const {
  // A teacher's forbidden slots hold for whatever is picked; a class's depend on the subject.
  if (tea_ >= 0) {
    const TeacherRecord* t = At(M.Teachers, tea_);
    return t && rules::SlotForbids(t->特殊情况, slot) ? 1 : 0;
  }
  QString subject;
  // Same order as in MarkPlaces, the selected cell before the tile. With nothing picked no slot is
  // marked.
  if (SelJs >= 0 && SelJs < KBLabel.size())
    subject = KBLabel[SelJs]->KmName();
  else if (kmID >= 0 && kmID < KmLabel.size() && kmID < KmList.size())
    subject = KmLabel[kmID]->KmName();
  else
    return 0;
  const qint16 s = FindClassSubject(ban_, subject);
  const ClassRecord* c = At(M.Classes, ban_);
  const ClassSubjectRecord* sub = c && s >= 0 ? At(c->科目, s) : nullptr;
  // A slot beyond the subject's own list is not forbidden.
  return sub && slot < sub->特殊.size() && sub->特殊[slot] == 1 ? 1 : 0;
}

}  // namespace zu
