/*
 * Draws the timetable of a grade or the whole school, one column per class and day, and lets
 * lessons be dragged onto each other or replaced with the right button. ReWrite builds the layout:
 * lines, labels and as many columns as fit the width. FillCells writes texts into that layout from
 * column StartL on, so scrolling and changes of week or mode need nothing more. It also sets Tags,
 * which tells the mouse handlers the class and cell behind each label. Clicks and moves leave as
 * signals, which the constructor relays to the GradeGrid handlers.
 */
#include "views/LjKBGrid.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "mainwindow/Pickers.h"
#include "mainwindow/PrintJob.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/RunState.h"
#include "model/School.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "views/AskedSwap.h"
#include "widgets/DrawKit.h"

namespace zu {
namespace {

using namespace ljkb;

// Whole pixels at 15 twips each, fractions dropped: 495 gives 33.
int px(int twips) { return twips / 15; }
QRect tw(int x, int y, int w, int h) { return QRect(px(x), px(y), px(w), px(h)); }

const QColor kWhite(255, 255, 255);
const QColor kGreen(102, 255, 102);
const QColor kPink(255, 192, 192);
const QColor kGrey(224, 224, 224);
const QColor kYellow(255, 255, 0);

// Works on the label's own palette, so setBack and setText can change one colour and keep the
// other.
void setColours(QLabel* l, const QColor& back, const QColor& text) {
  QPalette p = l->palette();
  p.setColor(QPalette::Window, back);
  p.setColor(QPalette::WindowText, text);
  l->setPalette(p);
}
void setBack(QLabel* l, const QColor& back) {
  setColours(l, back, l->palette().color(QPalette::WindowText));
}
void setText(QLabel* l, const QColor& text) {
  setColours(l, l->palette().color(QPalette::Window), text);
}

void paintButton(QPushButton* b, bool chosen) {
  b->setStyleSheet(chosen ? QStringLiteral("background-color: rgb(255,255,0);") : QString());
}

}  // namespace

// The white picture box; it draws the grid lines under the labels.
class LjKBGrid::Picture : public QWidget {
 public:
  // With a null grid it is just a white box, as for the bottom bar; otherwise paintEvent asks the
  // grid for its lines.
  Picture(LjKBGrid* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kWhite);
    setPalette(p);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!grid_) return;
    QPainter p(this);
    grid_->paintLines(p);
  }

 private:
  LjKBGrid* grid_;
};

LjKBGrid::LjKBGrid(QWidget* parent) : QWidget(parent) {
  // The signal and the handler share a name, and the signal hides the inherited one, so the
  // handler has to be called through GradeGrid. An unset handler is skipped.
  connect(this, &LjKBGrid::KBClick, this, [this](qint16 Ban, qint16 njs, bool Isban, qint16 z) {
    if (GradeGrid::KBClick) GradeGrid::KBClick(Ban, njs, Isban, z);
  });
  connect(this, &LjKBGrid::KBmove, this, [this](qint16 Ban, qint16 njs, qint16 Zou) {
    if (GradeGrid::KBmove) GradeGrid::KBmove(Ban, njs, Zou);
  });
  Picture1 = new Picture(this, this);
  Picture2 = new Picture(nullptr, Picture1);
  static const char* const kModes[] = {"课程", "教师", "教室", "全部", "预设"};
  for (int i = 0; i < 5; ++i) {
    Command2[i] = new QPushButton(QString::fromUtf8(kModes[i]), Picture1);
    Command2[i]->setGeometry(tw(480 + 480 * i, 0, 495, 300));
  }
  // Button 5 stands left of the five mode buttons and opens a settings window; its index is not a
  // display mode.
  Command2[5] = new QPushButton(QStringLiteral("设置"), Picture1);
  Command2[5]->setGeometry(tw(0, 0, 495, 300));
  for (int i = 0; i < 6; ++i)
    connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  LabelLJname = new QLabel(Picture1);
  LabelLJname->setGeometry(tw(3120, 15, 5775, 285));
  QFont title(QStringLiteral("宋体"), 12);
  title.setBold(true);
  LabelLJname->setFont(title);
  setColours(LabelLJname, kWhite, QColor(0, 0, 255));

  Command1 = new QPushButton(QStringLiteral("打印"), Picture2);
  Command1->setGeometry(tw(0, 0, 495, 300));
  connect(Command1, &QPushButton::clicked, this, &LjKBGrid::Command1_Click);
  auto* all = new QPushButton(QStringLiteral("全部"), Picture2);
  all->setGeometry(tw(480, 0, 495, 300));
  connect(all, &QPushButton::clicked, this, [this] { ComZou_Click(0); });
  // Index 0 means all weeks, which makes index k the button of week k.
  ComZou << all;
  HScroll1 = new QScrollBar(Qt::Horizontal, Picture2);
  HScroll1->setPageStep(5);
  HScroll1->setSingleStep(1);
  connect(HScroll1, &QScrollBar::valueChanged, this, &LjKBGrid::HScroll1_Change);

  static const char* const kCorner[] = {"班级", "时间", "科目"};
  for (int i = 0; i < 3; ++i) corner_[i] = new QLabel(QString::fromUtf8(kCorner[i]), Picture1);
  halfDay_[0] = new QLabel(QStringLiteral("上  午"), Picture1);
  halfDay_[1] = new QLabel(QStringLiteral("下   午"), Picture1);
  for (QLabel* l : halfDay_) {
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  LabMove = makeLabel(Qt::AlignCenter);
  LabMove->resize(px(615), px(225));
  setColours(LabMove, QColor(0, 0, 192), QColor(255, 255, 192));
  LabMove->hide();
  resize(px(9000), px(5000));
}

QLabel* LjKBGrid::makeLabel(int alignment) {
  auto* l = new QLabel(Picture1);
  l->setAlignment(Qt::Alignment(alignment));
  // Without this the palette's window colour would not be painted, and the cell colours would not
  // show.
  l->setAutoFillBackground(true);
  setColours(l, kWhite, Qt::black);
  return l;
}

// Shows one button per week, each placed against the right edge of the one before it, and gives
// the scroll bar the space left over. Buttons are connected once, when made, and are hidden and
// reused when the number of weeks changes.
void LjKBGrid::layWeekButtons() {
  for (int k = 1; k < ComZou.size(); ++k) ComZou[k]->hide();
  for (int k = 1; k <= M.周数; ++k) {
    if (k >= ComZou.size()) {
      auto* b = new QPushButton(Picture2);
      connect(b, &QPushButton::clicked, this, [this, k] { ComZou_Click(k); });
      ComZou << b;
    }
    QPushButton* b = ComZou[k];
    b->setGeometry(ComZou[k - 1]->geometry().right() + 1, 0, px(495), px(300));
    b->setText(QString::number(k) + QStringLiteral("周"));
    b->show();
    b->raise();
  }
  const int left = ComZou[qMax<int>(0, M.周数)]->geometry().right() + 1;
  HScroll1->setGeometry(left, 0, qMax(0, Picture2->width() - left), px(300));
}

// Leaves 80 twips (5 pixels) free at the right and puts the 20 pixel bar at the bottom of the main
// picture.
void LjKBGrid::placePictures() {
  Picture1->setGeometry(0, 0, qMax(0, width() - px(80)), height());
  Picture2->setGeometry(0, Picture1->height() - px(300), Picture1->width(), px(300));
}

void LjKBGrid::ReWrite() {
  placePictures();
  // resizeEvent compares with this width to see whether the columns have to be laid out again.
  pictureWidth_ = Picture1->width();
  const int P = qMax<int>(0, M.日课时);
  const bool school = wholeSchool();
  if (weekShown_ > M.周数) weekShown_ = 0;  // fewer weeks than before: all of them
  layWeekButtons();

  classes_ = ListedClasses(lj);
  // Kept for RecordsRenumbered, which looks the grade up again when indexes change.
  shown_ = ShownRecord(RecordKind::Grade, lj);
  if (school) {
    LabelLJname->setText(M.学校名 + QStringLiteral("的总课表"));
  } else {
    const GradeRecord* g = At(M.Grades, lj);
    LabelLJname->setText(g ? g->名称 + QStringLiteral("的课表") : QString());
    LabMove->hide();
  }
  const int l1 = L1(school), l2 = L2(school), l3 = L3(school);
  const int widthTw = Picture1->width() * 15;
  columns_ = LaidOutColumns(widthTw);
  const int bottom = l3 + kRowHeight * P;

  // Horizontal lines; every one runs to the right edge.
  hLines_.clear();
  hLines_ << Line{240, kT0, widthTw, kT0, 2} << Line{240, l1, widthTw, l1, 2}
          << Line{kColumnX, l2, widthTw, l2, 1} << Line{240, l3, widthTw, l3, 2};
  halfDay_[0]->setGeometry(tw(360, l3 + 120, 255, 615));
  halfDay_[1]->hide();
  corner_[2]->setGeometry(tw(480, l1 + 150, 600, 255));
  corner_[0]->setGeometry(tw(1080, l1 + 150, 480, 255));
  corner_[1]->setGeometry(tw(360, l2 + 150, 600, 255));
  rowBottom_.resize(P);
  while (LabKeS.size() < P) LabKeS << makeLabel(Qt::AlignCenter);
  for (int p = 0; p < LabKeS.size(); ++p) LabKeS[p]->setVisible(p < P);
  for (int p = 0; p < P; ++p) {
    rowBottom_[p] = l3 + kRowHeight * (p + 1);
    const bool last = p == P - 1;
    // The line under the last period closes the table, so it is thicker and starts at the left
    // border, not beside the half-day names.
    hLines_ << Line{last ? 240 : 600, rowBottom_[p], widthTw, rowBottom_[p], last ? 2 : 1};
    LabKeS[p]->setText(p < M.Periods.size() ? M.Periods[p].名称 : QString());
    LabKeS[p]->setGeometry(tw(600, l3 + kRowHeight * p + 120, 975 - 30, 225));
    draw::FitLabelFont(LabKeS[p], 7);
    // The newest entry in hLines_ is this row's lower line, so the one before it is the line above
    // the row, where the half-days meet. With a change at period 4, the list holds 4 header lines
    // and 5 row lines, and entry 7 is the line under period 3.
    if (p > 0 && p < M.Periods.size() && M.Periods[p].类型 != M.Periods[p - 1].类型) {
      // The half-day changes: a double line from the left border.
      Line& above = hLines_[hLines_.size() - 2];
      above.x1 = 240;
      above.width = 2;
      halfDay_[1]->setGeometry(tw(360, l3 + kRowHeight * p + 120, 255, 615));
      halfDay_[1]->show();
    }
  }
  vLines_ = {Line{240, kT0, 240, bottom, 2}, Line{600, l3, 600, bottom, 1},
             Line{kColumnX, kT0, kColumnX, bottom, 2}, Line{720, l1, kColumnX, l3, 1},
             Line{240, l2 - 100, kColumnX, l3, 1}};
  edgeTop_ = QList<int>(columns_, l2);

  // Headers and cells of the laid-out columns.
  while (LabXQ.size() < columns_) {
    LabXQ << makeLabel(Qt::AlignLeft | Qt::AlignVCenter);
    LabLJ << makeLabel(Qt::AlignLeft | Qt::AlignVCenter);
    LabBan << makeLabel(Qt::AlignCenter);
  }
  for (int i = 0; i < columns_; ++i) {
    const int left = kColumnX + kColumnWidth * i;
    LabXQ[i]->setGeometry(tw(left + 120, 600, 615, 225));
    LabLJ[i]->setGeometry(tw(left + 120, l1 + 120, 1575, 225));
    LabBan[i]->setGeometry(tw(left + 120, l2 + 120, 615, 225));
  }
  // Labels run down a column before moving to the next: with 8 periods, label 19 is column 2,
  // period 3. FillCells uses the same order.
  const int cells = columns_ * P;
  while (LabKB.size() < cells) {
    QLabel* l = makeLabel(Qt::AlignCenter);
    l->setMouseTracking(true);
    l->installEventFilter(this);
    LabKB << l;
  }
  // One tag per label, surplus ones included, since the handlers index both lists with the same
  // number. The old tags are gone here; FillCells sets those of the filled columns.
  Tags = QList<CellTag>(LabKB.size());
  for (int m = 0; m < LabKB.size(); ++m) {
    LabKB[m]->hide();
    if (m >= cells) continue;
    const int i = m / qMax(1, P), p = m % qMax(1, P);
    LabKB[m]->setGeometry(
        tw(kColumnX + kColumnWidth * i + 120, l3 + kRowHeight * p + 80, 615, 225));
    LabKB[m]->setText(QString::number(m));
  }
  // New labels are stacked above older ones, so the dragged label has to be brought to the front
  // again.
  LabMove->raise();

  colourButtons();
  // Changing the range can move the bar's value, and the signal would then overwrite StartL
  // through HScroll1_Change and fill the cells too early.
  const QSignalBlocker block(HScroll1);
  HScroll1->setMaximum(WeekColumns(int(classes_.size())));
  HScroll1->setValue(StartL);
  FillCells();
}

void LjKBGrid::colourButtons() {
  for (int i = 0; i < 6; ++i) paintButton(Command2[i], i == dispMode_);
  for (int k = 0; k < ComZou.size(); ++k) paintButton(ComZou[k], k == weekShown_);
}

// Hides all labels, then shows the columns up to the first unfilled one. The layout must already
// fit the present number of periods, so after changes to the school's size ReWrite has to run
// instead.
void LjKBGrid::FillCells() {
  const int P = qMax<int>(0, M.日课时);
  for (QLabel* l : LabKB) l->hide();
  for (QList<QLabel*>* list : {&LabXQ, &LabLJ, &LabBan})
    for (QLabel* l : *list) l->hide();
  const bool school = wholeSchool();
  edgeTop_.fill(L2(school));
  const QList<ColumnView> cols = VisibleColumns(classes_, StartL, columns_, school);
  for (int i = 0; i < cols.size(); ++i) {
    const ColumnView& v = cols[i];
    if (!v.filled) break;
    LabXQ[i]->setText(v.dayName);
    LabXQ[i]->setVisible(v.showDay);
    LabLJ[i]->setText(v.gradeName);
    LabLJ[i]->setVisible(v.showGrade);
    LabBan[i]->setText(v.className);
    LabBan[i]->show();
    // The line between two columns is stored with the left one, but how high it reaches depends on
    // the column to its right.
    if (i > 0) edgeTop_[i - 1] = v.lineTop;
    for (int p = 0; p < P; ++p) {
      const int m = p + i * P;
      // The tag takes the cell of the shown week, or of the first week when all are shown. The
      // text call gets the first week's cell and the week separately.
      const qint16 cell = CellOf(p, v.day, weekShown_ > 0 ? weekShown_ - 1 : 0);
      const qint16 cell0 = CellOf(p, v.day, 0);
      QLabel* l = LabKB[m];
      // Removes the green, pink or grey left by an earlier click or drag, since the label may now
      // show another lesson.
      setColours(l, kWhite, Qt::black);
      l->setText(CellText(v.Ban, cell0, dispMode_, weekShown_));
      l->show();
      Tags[m] = CellTag{v.Ban, cell};
    }
  }
  LabMove->raise();
  // The column lines are painted by the picture and not by labels, so new heights show only after
  // a repaint.
  Picture1->update();
}

void LjKBGrid::paintLines(QPainter& p) const {
  auto draw = [&p](const Line& l) {
    p.setPen(QPen(Qt::black, l.width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(px(l.x1), px(l.y1), px(l.x2), px(l.y2));
  };
  for (const Line& l : hLines_) draw(l);
  for (const Line& l : vLines_) draw(l);
  const int bottom = rowBottom_.isEmpty() ? L3(wholeSchool()) : rowBottom_.last();
  for (int i = 0; i < edgeTop_.size(); ++i) {
    // Entry i is the right edge of column i, hence the + 1.
    const int x = kColumnX + kColumnWidth * (i + 1);
    draw(Line{x, edgeTop_[i], x, bottom, 1});
  }
}

// Follows the grade to its new index, or falls back to kNoGrade when it is gone. The whole school
// has no index to follow.
void LjKBGrid::RecordsRenumbered() {
  if (!wholeSchool()) {
    const qint16 g = shown_.Find();
    lj = g >= 0 ? g : kNoGrade;
  }
  // ReWrite hides the dragged label only for a grade, so a drag under way in the whole-school view
  // is ended here.
  LabMove->hide();
  ReWrite();
}

// The settings button opens the system window for the whole school and the grade window for a
// known grade, and does nothing for an unknown one. The other buttons change the cell texts alone,
// so no new layout is needed.
void LjKBGrid::Command2_Click(int i) {
  if (i == 5) {
    WindowArgs a;
    a.owner = window();
    if (wholeSchool()) {
      OpenWindow(LinkedWindow::SystemSet, a);
    } else if (At(M.Grades, lj)) {
      a.index = lj;
      OpenWindow(LinkedWindow::SetLj, a);
    }
    return;
  }
  dispMode_ = qint16(i);
  colourButtons();
  FillCells();
}

void LjKBGrid::ComZou_Click(int k) {
  weekShown_ = qint16(k);
  colourButtons();
  FillCells();
}

void LjKBGrid::HScroll1_Change(int value) {
  StartL = qint16(value);
  FillCells();
}

void LjKBGrid::Command1_Click() {
  if (!wholeSchool() && !At(M.Grades, lj)) return;
  std::unique_ptr<PrintJob> job = NewPrintJob();
  if (!job) return;
  // The whole school is passed as 9999 in place of a grade index.
  job->Add(2, wholeSchool() ? qint16(9999) : lj, 0);
  job->PrintKB();
}

// Marks the visible cells against the clicked one: green for itself and for cells with the same
// text, pink for cells of the same class that CanSwapCells accepts with 0. Pink is set last, so it
// wins where both apply. Hidden labels are only turned back to white.
void LjKBGrid::ColourCells(int m) {
  if (m < 0 || m >= LabKB.size()) return;
  const CellTag& mt = Tags[m];
  const QString text = LabKB[m]->text();
  for (int t = 0; t < LabKB.size(); ++t) {
    QLabel* l = LabKB[t];
    setBack(l, kWhite);
    if (l->isHidden()) continue;
    if (t == m) {
      setBack(l, kGreen);
      continue;
    }
    if (!l->text().isEmpty() && l->text() == text) setBack(l, kGreen);
    if (Tags[t].Ban != mt.Ban) continue;
    qint16 level = -1;
    if (CanSwapCells(mt.Ban, Tags[t].cell, mt.cell, -1, level) == 0) setBack(l, kPink);
  }
}

// Lays the drag label exactly over the pressed cell but does not show it; it appears with the
// first move while the left button is held.
void LjKBGrid::LabKB_MouseDown(int m, const QPoint& at) {
  LabMove->setGeometry(LabKB[m]->geometry());
  LabMove->setText(LabKB[m]->text());
  LabMove->raise();
  pressAt_ = at;
}

// Positions are relative to the pressed label, so the drag label moves by the distance from the
// press point: pressed at (10, 5) and now at (60, 25), it is 50 right and 20 down of the cell. The
// preset view has no dragging and reports the move like a plain hover.
void LjKBGrid::LabKB_MouseMove(int m, Qt::MouseButtons held, const QPoint& at) {
  if (held == Qt::LeftButton && dispMode_ != kPreset) {
    LabMove->move(LabKB[m]->pos() + at - pressAt_);
    LabMove->show();
    setText(LabKB[m], kGrey);
    return;
  }
  const CellTag& t = Tags[m];
  // Hovering reports the slot without its week, unlike a click, which reports the cell: with 2
  // weeks, cell 13 is slot 6. The week is -1 when all weeks are shown.
  emit KBmove(t.Ban, qint16(t.cell / qMax<qint16>(1, M.周数)), qint16(weekShown_ - 1));
}

void LjKBGrid::LabKB_MouseUp(int m, Qt::MouseButton button, const QPoint&) {
  if (button == Qt::RightButton) {
    rightClick(m);
    return;
  }
  // If the drag label was never shown, this was a plain click, which eventFilter passes to
  // LabKB_Click.
  if (button != Qt::LeftButton || LabMove->isHidden()) return;
  if (RefuseEditDuringRun()) {
    // A refused drop must still remove the drag label and undo the grey text.
    LabMove->hide();
    setText(LabKB[m], Qt::black);
    return;
  }
  // The middle of the dragged label decides where it lands, not the mouse pointer. Labels share
  // one parent, so the coordinates can be compared directly.
  const QPoint drop =
      LabMove->geometry().topLeft() + QPoint(LabMove->width() / 2, LabMove->height() / 2);
  // Copied, because ReWrite below replaces Tags while this cell is still needed.
  const CellTag mt = Tags[m];
  const QString text = LabKB[m]->text();
  for (int t = 0; t < LabKB.size(); ++t) {
    const QLabel* l = LabKB[t];
    if (l->isHidden()) continue;
    const QRect r = l->geometry();
    const bool inside = r.left() < drop.x() && drop.x() < r.left() + r.width() &&
                        r.top() < drop.y() && drop.y() < r.top() + r.height();
    // Only a cell of the same class with a different text is a target; dropping elsewhere changes
    // nothing.
    if (!inside || l->text() == text || Tags[t].Ban != mt.Ban) continue;
    AskedSwap(weekShown_, mt.Ban, Tags[t].cell, mt.cell);
    ReWrite();
    // The slot strip shows the pressed cell as it now is.
    emit KBClick(mt.Ban, mt.cell, true, weekShown_);
    break;
  }
  LabMove->hide();
  setText(LabKB[m], Qt::black);
}

void LjKBGrid::LabKB_Click(int m) {
  const CellTag& t = Tags[m];
  // The selected slot is the same for all weeks, so the week is divided out.
  M.SelectedSlot = qint16(t.cell / qMax<qint16>(1, M.周数));
  emit KBClick(t.Ban, t.cell, true, weekShown_);
  ColourCells(m);
}

// Lets the user pick a course for the cell and places it. The steps that refuse come before the
// first PlaceLesson, so a refused choice changes no lesson.
void LjKBGrid::rightClick(int m) {
  if (RefuseEditDuringRun()) return;
  const CellTag t = Tags[m];
  const bool presetView = dispMode_ == kPreset;
  const qint16 chosen = CourseChoiceOfCell(t.Ban, t.cell, presetView ? -1 : 0);
  pickers::CourseCellChoice c{t.Ban, chosen};
  // Without a picker the choice stays at the cell's present course.
  if (pickers::SelectKM2) c = pickers::SelectKM2(window(), t.Ban, t.cell, -1, chosen);
  // Closed without a choice on a cell whose course the class no longer
  // has: there is nothing to apply, and clearing it would lose the lesson.
  if (c.km < -2) return;
  // The class comes from the picker's answer from here on, while the last signal still names the
  // pressed cell.
  const qint16 ban = c.Ban;
  UserAction action;
  // Outside the preset view a slot without a preset course cannot be filled; the message sends the
  // user to that view.
  if (PresetCourseOf(ban, t.cell).isEmpty() && !presetView) {
    UI().MessageBox(QStringLiteral("请在“预设”视图完成这个操作！"), MsgButtons::Ok);
    return;
  }
  const ClassRecord* cls = At(M.Classes, ban);
  if (!cls) return;
  if (presetView && c.km < 0 && cls->默认预设课表 == 0) {
    // Such a class takes its presets from the school: its own are not in force.
    UI().MessageBox(QStringLiteral("这个班使用全校统一的预设课表，请在“作息安排”中修改预设。"),
                    MsgButtons::Ok);
    return;
  }
  const qint16 lock = presetView ? -1 : 0;
  // The shown week's copy, or every week copy of the slot.
  const int copies = weekShown_ > 0 ? 1 : qMax<int>(1, M.周数);
  // With all weeks shown the tag holds the slot's first week, so adding w reaches the others: in a
  // cycle of 3 weeks, cell 12 leads to 12, 13 and 14. With a single week shown, the tag already
  // names the right cell.
  for (int w = 0; w < copies; ++w) {
    qint16 waive = 0;
    PlaceLesson(ban, qint16(t.cell + w), c.km, lock, 0, waive);
  }
  FillCells();
  emit KBClick(t.Ban, t.cell, true, weekShown_);
}

bool LjKBGrid::eventFilter(QObject* watched, QEvent* event) {
  const int m = LabKB.indexOf(static_cast<QLabel*>(watched));
  // Also leaves alone a label that has no tag yet, so the handlers can index Tags without
  // checking.
  if (m < 0 || m >= Tags.size()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      LabKB_MouseDown(m, e->position().toPoint());
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      LabKB_MouseMove(m, e->buttons(), e->position().toPoint());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      // Worked out before the release is handled, because a swap lays the grid out again.
      const bool onLabel = LabKB[m]->rect().contains(e->position().toPoint());
      LabKB_MouseUp(m, e->button(), e->position().toPoint());
      // A left release away from the pressed label was a drag and does not count as a click.
      if (e->button() == Qt::LeftButton && onLabel) LabKB_Click(m);
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void LjKBGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placePictures();
  // A new height only moves the pictures. A new width changes how many columns fit, and that needs
  // the full layout.
  if (Picture1->width() != pictureWidth_) ReWrite();
}

}  // namespace zu
