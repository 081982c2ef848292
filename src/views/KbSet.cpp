/*
 * Edits a preset string as a grid of labels, periods down and days across. Show splits iString
 * into the labels, clicks then change only the labels, and GetiString joins them back, so iString
 * is out of date between a click and that call. The first label of each list and the first line of
 * each set are made in the constructor and serve as the pattern from which Show derives the
 * others.
 */
#include "views/KbSet.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "model/School.h"
#include "platform/PlatformFacts.h"
#include "views/KBGrid.h"

namespace zu {

namespace {

constexpr int kSetT = platform::kTwipsPerPixel;
const QString kAuto = QStringLiteral("自动");

}  // namespace

KbSet::KbSet(QWidget* parent) : QWidget(parent) {
  resize(6135 / kSetT, 5925 / kSetT);
  LineT = {Line{0, 840, 5640, 840}};
  LineL = {Line{1680, 0, 1680, 3480}};
  Line1 = Line{0, 0, 5520, 0};
  Line4 = Line{0, 480, 5640, 480};
  Line2 = Line{0, 0, 0, 3480};
  Line3 = Line{840, 0, 840, 3480};
  auto first = [this](QList<QLabel*>& list, const char* text, int x, int y, bool cell) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setAlignment(Qt::AlignCenter);
    if (cell) {
      l->setAutoFillBackground(true);
      l->setStyleSheet(QStringLiteral("background: #e0e0e0; color: #0000ff;"));
    }
    KBGrid::SetTwips(l, QRect(x, y, 615, 255));
    l->installEventFilter(this);
    list.append(l);
  };
  first(LabKB, "语文", 960, 600, true);
  first(LabJs, "第一节", 120, 600, false);
  first(LabXQ, "星期日", 960, 120, false);
}

// At least 1, because LabXQ_Click uses it as its loop step and a step of 0 would not end.
int KbSet::days() const { return M.上课天数 > 0 ? M.上课天数 : 1; }

// Grows the list by copying label 0 until index i exists. Copies start hidden and are reused by
// later calls, so labels are added but not removed; Show places and reveals those it needs.
QLabel* KbSet::element(QList<QLabel*>& list, int i) {
  while (list.size() <= i) {
    QLabel* model = list[0];
    auto* l = new QLabel(model->text(), this);
    l->setAlignment(model->alignment());
    l->setAutoFillBackground(model->autoFillBackground());
    l->setStyleSheet(model->styleSheet());
    KBGrid::SetTwips(l, KBGrid::Twips(model));
    l->installEventFilter(this);
    l->hide();
    list.append(l);
  }
  return list[i];
}

// Keeps text and colour in step: grey for a free cell, blue for the rest. Indexes outside the list
// are ignored, which lets the row click run past the end.
void KbSet::setCell(int e, const QString& value) {
  if (e < 0 || e >= LabKB.size()) return;
  QLabel* l = LabKB[e];
  l->setText(value);
  l->setStyleSheet(value == kAuto ? QStringLiteral("background: #e0e0e0; color: #808080;")
                                  : QStringLiteral("background: #e0e0e0; color: #0000ff;"));
}

// Hides everything first, so labels and lines from an earlier, larger grid do not stay on screen.
void KbSet::Show() {
  for (QList<QLabel*>* list : {&LabJs, &LabXQ, &LabKB})
    for (QLabel* l : *list) l->hide();
  for (Line& l : LineT) l.visible = false;
  for (Line& l : LineL) l.visible = false;
  const QStringList values = iString.isEmpty() ? QStringList() : iString.split(u'|');
  const int D = qMax<int>(M.上课天数, 0), P = qMax<int>(M.日课时, 0);
  // The line lists only grow, so entry 0 exists even when the school has no periods or days and
  // can be read below.
  if (LineT.size() < P) LineT.resize(P);
  if (LineL.size() < D) LineL.resize(D);
  // With 5 days the last vertical line is at 1680 + 840 * 4 = 5040; with 8 periods the last
  // horizontal one is at 840 + 360 * 7 = 3360.
  const int rightEnd = LineL[0].X1 + 840 * (D - 1);
  const int lowerEnd = LineT[0].Y1 + 360 * (P - 1);
  for (int i = 0; i < P; ++i) {
    QLabel* l = element(LabJs, i);
    // Positions count from label 0, which itself moves by 0, so calling Show again does not shift
    // the grid.
    QRect r = KBGrid::Twips(LabJs[0]);
    r.moveTop(r.y() + 360 * i);
    KBGrid::SetTwips(l, r);
    l->setText(At(M.Periods, i) ? M.Periods[i].名称 : QString());
    l->show();
    const int y = LineT[0].Y1 + 360 * i;
    LineT[i] = Line{LineT[0].X1, y, rightEnd, y, true};
  }
  for (int j = 0; j < D; ++j) {
    QLabel* l = element(LabXQ, j);
    QRect r = KBGrid::Twips(LabXQ[0]);
    r.moveLeft(r.x() + 840 * j);
    KBGrid::SetTwips(l, r);
    l->setText(M.日期名称.value(j));
    l->show();
    const int x = LineL[0].X1 + 840 * j;
    LineL[j] = Line{x, LineL[0].Y1, x, lowerEnd, true};
  }
  // Taken after the loops, when the first lines have their new ends, so the border and header
  // lines match the grid's size.
  Line2.Y2 = Line3.Y2 = LineL[0].Y2;
  Line1.X2 = Line4.X2 = LineT[0].X2;
  const QRect cell = KBGrid::Twips(LabKB[0]);
  for (int i = 0; i < P; ++i)
    for (int j = 0; j < D; ++j) {
      const int e = i * D + j;
      QLabel* l = element(LabKB, e);
      // A string with too few entries leaves the remaining cells empty.
      setCell(e, values.value(e));
      // LineL[j] is the right edge of column j and LineT[i] the lower edge of row i; the label
      // sits 20 twips inside that corner.
      KBGrid::SetTwips(l, QRect(LineL[j].X1 - cell.width() - 20, LineT[i].Y1 - cell.height() - 20,
                                cell.width(), cell.height()));
      l->show();
    }
  update();
}

QString KbSet::GetiString() {
  iString.clear();
  // Counts by the school's present size, so hidden labels left from a larger grid stay out of the
  // string.
  const int count = qMax<int>(M.上课天数, 0) * qMax<int>(M.日课时, 0);
  for (int e = 0; e < count && e < LabKB.size(); ++e) iString += LabKB[e]->text() + u'|';
  // Drops the one separator after the last cell and keeps those of empty cells: three empty cells
  // give "||", which splits back into three entries.
  if (iString.endsWith(u'|')) iString.chop(1);
  return iString;
}

void KbSet::LabKB_Click(int e) {
  if (e < 0 || e >= LabKB.size() || !SelectKM) return;
  setCell(e, SelectKM(window(), LabKB[e]->text()));
}

// The first cell of the row decides for all of it: empty makes the row "自动", anything else clears
// it. With 5 days, row 2 is cells 10 to 14.
void KbSet::LabJs_Click(int i) {
  const int D = days();
  if (i * D >= LabKB.size()) return;
  const QString value = LabKB[i * D]->text().isEmpty() ? kAuto : QString();
  for (int e = i * D; e < i * D + D; ++e) setCell(e, value);
}

void KbSet::LabXQ_Click(int j) {
  if (j < 0 || j >= LabKB.size()) return;
  const QString value = LabKB[j]->text().isEmpty() ? kAuto : QString();
  // One step is one period further down: with 5 days, column 1 is cells 1, 6, 11 and so on.
  for (int e = j; e < LabKB.size(); e += days()) setCell(e, value);
}

void KbSet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  auto draw = [&](const Line& l) {
    if (l.visible) p.drawLine(l.X1 / kSetT, l.Y1 / kSetT, l.X2 / kSetT, l.Y2 / kSetT);
  };
  for (const Line& l : LineT) draw(l);
  for (const Line& l : LineL) draw(l);
  for (const Line& l : {Line1, Line2, Line3, Line4}) draw(l);
}

bool KbSet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* l = static_cast<QLabel*>(watched);
    if (const qsizetype e = LabKB.indexOf(l); e >= 0) {
      LabKB_Click(int(e));
      return true;
    }
    if (const qsizetype i = LabJs.indexOf(l); i >= 0) {
      LabJs_Click(int(i));
      return true;
    }
    if (const qsizetype j = LabXQ.indexOf(l); j >= 0) {
      LabXQ_Click(int(j));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zu
