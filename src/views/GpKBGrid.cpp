/*
 * Draws the timetable of one room (Gpxz 1) or group (Gpxz 0) as labels on a canvas that scrolls
 * beneath fixed button bars. ReWrite gathers the texts, fits the week buttons to the cycle, places
 * the labels and ends with the bars. DispZou picks the view: -1 shows the weeks side by side, 0
 * merges them, 1 and up shows that week. In all views a label's number is slot * weeks + week, and
 * a click passes that number on through KBClick.
 */
#include "views/GpKBGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "mainwindow/PrintJob.h"
#include "mainwindow/Registry.h"
#include "model/RunState.h"
#include "model/School.h"
#include "views/Background.h"
#include "views/GpKBGridTexts.h"
#include "views/ShowKBCanvas.h"

namespace zu {
namespace {

const QColor kLightGreen(102, 255, 102);

int px(int twips) { return ShowKBCanvas::Px(twips); }
// At least 1, so that cell numbers and column widths never collapse to zero.
int weeks() { return qMax<int>(1, M.周数); }

QWidget* whiteBar(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  FillBackground(w, Qt::white);
  return w;
}

// One class a line, so that a lesson of many classes stays readable.
QString tipLines(QString tip) {
  tip.replace(u'/', QStringLiteral("/\n"));
  // A tip that ends in a slash would otherwise close with an empty line: "A/B/" becomes the two
  // lines "A/" and "B/".
  if (tip.endsWith(u'\n')) tip.chop(1);
  return tip;
}

}  // namespace

GpKBGrid::GpKBGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GpKBGrid"));
  FillBackground(this, Qt::white);

  Picture1_ = new ShowKBCanvas(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  Picture1_->SetBackColor(Qt::white);

  Picture3_ = whiteBar(this, "Picture3");
  static const char* const kModes[] = {"课程", "教师", "教室", "班级", "预设"};
  for (int i = 0; i < 5; ++i)
    Command2_ << BarButton(QString::fromUtf8(kModes[i]), Picture3_, 480 * (i + 1), 0,
                           QStringLiteral("Command2_%1").arg(i));
  Command2_ << BarButton(QStringLiteral("设置"), Picture3_, 0, 0, QStringLiteral("Command2_5"));
  connect(Command2_[5], &QPushButton::clicked, this, &GpKBGrid::Settings_Click);
  Label1_ = new QLabel(Picture3_);
  Label1_->setObjectName(QStringLiteral("Label1"));
  QFont title = font();
  title.setPointSize(12);
  title.setBold(true);
  title.setUnderline(true);
  Label1_->setFont(title);
  QPalette tp = Label1_->palette();
  tp.setColor(QPalette::WindowText, QColor(0, 0, 255));
  Label1_->setPalette(tp);
  Label1_->move(px(3120), px(20));

  Picture2_ = whiteBar(this, "Picture2");
  Command1_ = BarButton(QStringLiteral("打印"), Picture2_, 0, 0, QStringLiteral("Command1"));
  connect(Command1_, &QPushButton::clicked, this, &GpKBGrid::Command1_Click);
  ComZou_ << BarButton(QStringLiteral("展开"), Picture2_, 480, 0, QStringLiteral("ComZou_0"));
  connect(ComZou_[0], &QPushButton::clicked, this, [this] { ComZou_Click(0); });

  HScroll1_ = new QScrollBar(Qt::Horizontal, Picture2_);
  HScroll1_->setObjectName(QStringLiteral("HScroll1"));
  VScroll1_ = new QScrollBar(Qt::Vertical, this);
  VScroll1_->setObjectName(QStringLiteral("VScroll1"));
  for (QScrollBar* s : {HScroll1_, VScroll1_}) {
    s->setSingleStep(px(100));
    s->setPageStep(px(1000));
    s->setMaximum(0);
    s->hide();
  }
  // The scroll bars only shift the canvas, by the negative of their value; no label is laid out
  // again.
  connect(VScroll1_, &QScrollBar::valueChanged, this,
          [this](int v) { Picture1_->move(Picture1_->x(), -v); });
  connect(HScroll1_, &QScrollBar::valueChanged, this,
          [this](int v) { Picture1_->move(-v, Picture1_->y()); });
}

void GpKBGrid::ReSetAllKbThis() {
  // Remembers the record itself besides its number, so that RecordsRenumbered can find it again.
  shown_ = Gpxz == 1   ? ShownRecord(RecordKind::Room, GpNo)
           : Gpxz == 0 ? ShownRecord(RecordKind::Group, GpNo)
                       : ShownRecord();
  const gpkb::Target t = gpkb::TargetOf(Gpxz, GpNo);
  gpkb::Gathered g = gpkb::Gather(t);
  count_ = std::move(g.count);
  detail_ = std::move(g.detail);
  if (Gpxz == 0 || Gpxz == 1) {
    Label1_->setText(gpkb::Title(t));
    Label1_->adjustSize();
  }
}

void GpKBGrid::RecordsRenumbered() {
  if (Gpxz != 0 && Gpxz != 1) return;
  // GpNo may now stand for another record, so the number is looked up before anything is drawn.
  GpNo = shown_.Find();
  ReWrite();
}

void GpKBGrid::ReWrite() {
  ReSetAllKbThis();
  const int w = weeks();

  // Week buttons: "展开", "全部", "1周" … as many as the cycle has weeks.
  for (int k = 1; k < ComZou_.size(); ++k) ComZou_[k]->hide();
  // Buttons are made once and reused, so a longer cycle adds some and a shorter one leaves the
  // surplus hidden. Each sits at the right edge of the one before it, which is why button 0 comes
  // from the constructor.
  for (int k = 1; k <= w + 1; ++k) {
    if (k >= ComZou_.size()) {
      ComZou_ << BarButton(QString(), Picture2_, 0, 0, QStringLiteral("ComZou_%1").arg(k));
      connect(ComZou_[k], &QPushButton::clicked, this, [this, k] { ComZou_Click(k); });
    }
    QPushButton* b = ComZou_[k];
    b->move(ComZou_[k - 1]->x() + ComZou_[k - 1]->width(), 0);
    b->setText(QString::number(k - 1) + u'周');
    b->show();
  }
  ComZou_[1]->setText(QStringLiteral("全部"));
  // A button's index is DispZou + 1: -1 marks "展开", 0 marks "全部" and 2 marks "2周", the fourth
  // button.
  ChooseButton(ComZou_, qMin(DispZou + 1, w + 1));
  ChooseButton(Command2_, DispLR);
  Command1_->setEnabled(HasPrintJobs());

  // Zero means that no size has been set yet.
  if (Bh == 0) Bh = 360;
  if (Bw == 0) Bw = 800;
  // Side by side, a day is as wide as all its weeks: two weeks of 800 twips make a column of 1600.
  const int column = DispZou == -1 ? w * Bw : Bw;
  for (QScrollBar* s : {VScroll1_, HScroll1_}) {
    // Signals are blocked while the bars go back to 0, so the canvas is moved to its origin by
    // hand below.
    const QSignalBlocker block(s);
    s->setValue(0);
  }
  Picture1_->move(0, 0);
  const int days = qMax<int>(0, M.上课天数);
  const int periods = qMax<int>(0, M.日课时);
  // Labels exist for every week even when one is shown, so the numbers stay the same in all views.
  // With 5 days and 2 weeks, the second lesson of the third day is slot 1 * 5 + 2 = 7 and its
  // second week is cell 7 * 2 + 1 = 15.
  Picture1_->ResetCells(LabKB_, days * periods * w, [this](int cell) { LabKB_Click(cell); });
  Picture1_->LayOut(column, Bh, 400, 400);

  for (int j = 0; j < periods; ++j)
    for (int k = 0; k < days; ++k) {
      const int slot = j * days + k;
      const int x = 1560 + k * column + 80;
      const int y = 1080 + j * Bh + 60;
      QList<std::pair<int, gpkb::CellLabel>> shown;
      if (DispZou == -1) {
        for (int week = 0; week < w; ++week) {
          const int cell = slot * w + week;
          shown.append({cell, {count_.value(cell), detail_.value(cell)}});
        }
      } else if (DispZou >= 1) {
        const int cell = gpkb::WeekCell(slot, DispZou);
        shown.append({cell, {count_.value(cell), detail_.value(cell)}});
      } else {
        // The merged text sits on the label of the slot's first week, so a click here reports slot
        // * w.
        shown.append({slot * w, gpkb::MergedLabel({count_, detail_}, slot)});
      }
      for (int i = 0; i < shown.size(); ++i) {
        ShowKBCell* l = LabKB_.value(shown[i].first);
        if (!l) continue;
        // i moves a label sideways only in the side by side view; the other views have one entry,
        // with i = 0.
        const QRect at(px(x + i * Bw), px(y), px(615), px(225));
        l->SetPlace(at, at);
        l->SetCaption(shown[i].second.caption);
        l->setToolTip(tipLines(shown[i].second.tip));
        l->SetForeColor(Qt::black);
        l->show();
      }
    }
  // Comes last because the scroll ranges depend on the canvas size that LayOut has just set.
  layOutBars();
}

void GpKBGrid::layOutBars() {
  const int W = width(), H = height();
  Picture3_->setGeometry(0, 0, W, px(300));
  Label1_->resize(qMax(0, W - Label1_->x()), Label1_->height());
  Picture2_->setGeometry(0, H - px(300) - px(30), W, px(300));
  const int vw = px(300);
  VScroll1_->setGeometry(W - vw - px(30), 0, vw, qMax(0, H - Picture2_->height()));
  // The range is the part of the canvas that does not fit: 700 pixels in a height of 500 gives
  // 200. At 0 the bar is hidden.
  VScroll1_->setMaximum(qMax(0, Picture1_->height() - H));
  VScroll1_->setVisible(VScroll1_->maximum() >= 1);
  // Leaves room for the print button and weeks() + 2 week buttons of equal width: "展开", "全部" and
  // one for each week.
  const int start = ComZou_[0]->width() * (weeks() + 2) + Command1_->width();
  HScroll1_->setGeometry(start, 0, qMax(0, Picture2_->width() - start - px(40)), px(300));
  HScroll1_->setMaximum(qMax(0, Picture1_->width() - W));
  HScroll1_->setVisible(HScroll1_->maximum() >= 1);
  // The canvas slides under the bars, so they have to stay on top of it.
  Picture3_->raise();
  Picture2_->raise();
  VScroll1_->raise();
}

void GpKBGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layOutBars();
}

void GpKBGrid::ComZou_Click(int i) {
  ChooseButton(ComZou_, i);
  // The reverse of the mapping in ReWrite, which then draws the chosen view.
  DispZou = qint16(i - 1);
  ReWrite();
}

void GpKBGrid::LabKB_Click(int cell) {
  // All labels lose the highlight first, so that only the cell last clicked keeps it.
  for (ShowKBCell* l : LabKB_) l->SetBackColor(Picture1_->BackColor());
  if (ShowKBCell* l = LabKB(cell)) l->SetBackColor(kLightGreen);
  emit KBClick(qint16(cell), Gpxz);
}

void GpKBGrid::Command1_Click() {
  // A negative kind means there is no room or group to print.
  if (gpkb::TargetOf(Gpxz, GpNo).kind < 0) return;
  std::unique_ptr<PrintJob> job = NewPrintJob();
  if (!job) return;
  if (Gpxz == 1)
    job->Add(3, GpNo, 0);
  else
    job->Add(4, GpNo, 1);
  job->PrintKB();
}

void GpKBGrid::Settings_Click() {
  // Opens nothing while a run forbids edits or when no room or group is shown; otherwise the
  // window matching Gpxz gets the number of the record on view.
  if (RefuseEditDuringRun() || gpkb::TargetOf(Gpxz, GpNo).kind < 0) return;
  WindowArgs a;
  a.index = GpNo;
  a.host = host_;
  a.owner = window();
  if (Gpxz == 0) {
    a.index2 = qint16(-1);
    OpenWindow(LinkedWindow::KmForm, a);
  } else if (Gpxz == 1) {
    OpenWindow(LinkedWindow::SetClassRom, a);
  }
}

}  // namespace zu
