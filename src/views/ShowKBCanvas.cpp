/*
 * Computes and paints the frame of a small week grid and fits the cell texts into it. LayOut reads
 * the school's days and periods and stores lines, names and sizes in twips; paintEvent draws from
 * that stored state alone, so a change in the school shows only after the next LayOut. ResetCells
 * supplies reusable child cells, which the owner places and captions. A cell settles its lines,
 * font size and geometry in fit(), and its own paintEvent just draws the outcome.
 */
#include "views/ShowKBCanvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "model/School.h"
#include "platform/PlatformFacts.h"

namespace zu {
namespace {

// The fixed places of the frame.
constexpr int kLeft = 240, kTop = 480, kHalfDayRight = 600, kHeaderBottom = 1080, kFirstDay = 1560;

void drawText(QPainter& p, const QString& text, int x, int y, int w, int h, int flags) {
  p.drawText(
      QRect(ShowKBCanvas::Px(x), ShowKBCanvas::Px(y), ShowKBCanvas::Px(w), ShowKBCanvas::Px(h)),
      flags, text);
}

// "上  午" in its narrow label: one character above the other.
void drawHalfDay(QPainter& p, const QString& text, int y) {
  // Splitting at an empty separator also yields an empty piece at both ends, hence SkipEmptyParts:
  // "上  午" becomes "上午", then the two characters with a line break between them.
  QString stacked = text;
  stacked.remove(u' ');
  stacked = QStringList(stacked.split(QString(), Qt::SkipEmptyParts)).join(u'\n');
  drawText(p, stacked, 360, y, 255, 615, Qt::AlignHCenter | Qt::AlignTop);
}

}  // namespace

void ChooseButton(const QList<QPushButton*>& row, int chosen) {
  // The face comes from the application palette, since a button's own palette may still hold the
  // yellow of an earlier choice. An index outside the row, such as -1, leaves the whole row
  // unmarked.
  const QColor face = QApplication::palette().color(QPalette::Button);
  for (int i = 0; i < row.size(); ++i) {
    QPalette pal = row[i]->palette();
    pal.setColor(QPalette::Button, i == chosen ? QColor(255, 255, 0) : face);
    row[i]->setPalette(pal);
  }
}

QPushButton* BarButton(const QString& caption, QWidget* bar, int x, int y, const QString& name) {
  auto* b = new QPushButton(caption, bar);
  b->setObjectName(name);
  b->setGeometry(ShowKBCanvas::Px(x), ShowKBCanvas::Px(y), ShowKBCanvas::Px(495),
                 ShowKBCanvas::Px(300));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

ShowKBCanvas::ShowKBCanvas(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  SetBackColor(back_);
}

int ShowKBCanvas::Px(int twips) { return platform::TwipsToPixels(twips); }

void ShowKBCanvas::SetBackColor(const QColor& c) {
  back_ = c;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, c);
  setPalette(pal);
  update();
}

void ShowKBCanvas::LayOut(int columnWidth, int rowHeight, int extraRight, int extraBottom) {
  // Counts below zero are taken as none. With 5 days of 800 and 8 periods of 360, right_ is 1560 +
  // 4000 = 5560 and bottom_ is 1080 + 2880 = 3960.
  const int days = qMax<int>(0, M.上课天数);
  const int periods = qMax<int>(0, M.日课时);
  columnWidth_ = columnWidth;
  rowHeight_ = rowHeight;
  right_ = kFirstDay + columnWidth * days;
  bottom_ = kHeaderBottom + periods * rowHeight;
  afternoonY_ = -1;
  lines_.clear();
  days_.clear();
  periods_.clear();
  for (int d = 0; d < days; ++d) days_ << M.日期名称.value(d);
  for (int p = 0; p < periods; ++p) {
    // A missing record still adds an empty name, so periods_ keeps one entry per row for
    // paintEvent.
    const PeriodRecord* r = At(M.Periods, p);
    periods_ << (r ? r->名称 : QString());
  }

  // Borders, the header separators and the column lines.
  lines_.append({QLine(kLeft, kTop, right_, kTop), 2});
  lines_.append({QLine(kLeft, kHeaderBottom, right_, kHeaderBottom), 2});
  lines_.append({QLine(kLeft, kTop, kLeft, bottom_), 2});
  lines_.append({QLine(kHalfDayRight, kHeaderBottom, kHalfDayRight, bottom_), 1});
  lines_.append({QLine(kFirstDay, kTop, kFirstDay, bottom_), 2});
  for (int d = 1; d <= days; ++d) {
    const int x = kFirstDay + columnWidth * d;
    lines_.append({QLine(x, kTop, x, bottom_), d == days ? 2 : 1});
  }
  // Row lines: across the half-day column only where morning turns to
  // afternoon, and at the bottom.
  for (int p = 0; p < periods; ++p) {
    const int y = kHeaderBottom + (p + 1) * rowHeight;
    if (p == periods - 1) {
      lines_.append({QLine(kLeft, y, right_, y), 2});
      continue;
    }
    const PeriodRecord* a = At(M.Periods, p);
    const PeriodRecord* b = At(M.Periods, p + 1);
    // A missing record counts as type 0. If the type changes after the fourth row of 360, y is
    // 1080 + 4 * 360 = 2520 and the afternoon label starts at 2620. With several changes the last
    // one places the label.
    if ((a ? a->类型 : 0) != (b ? b->类型 : 0)) {
      lines_.append({QLine(kLeft, y, right_, y), 2});
      afternoonY_ = y + 100;
    } else {
      lines_.append({QLine(kHalfDayRight, y, right_, y), 1});
    }
  }
  // The corner's diagonals.
  lines_.append({QLine(720, kTop, kFirstDay, kHeaderBottom), 1});
  // Both diagonals end at the header's inner corner and leave three fields, one for each word that
  // paintEvent writes there at fixed places.
  lines_.append({QLine(kLeft, 720, kFirstDay, kHeaderBottom), 1});

  setFixedSize(Px(right_ + extraRight), Px(bottom_ + extraBottom));
  update();
}

void ShowKBCanvas::ResetCells(QList<ShowKBCell*>& cells, int count,
                              const std::function<void(int)>& clicked) {
  // Surplus cells are only hidden: a smaller count leaves them in the list for reuse, and the
  // owner shows the ones it needs.
  for (ShowKBCell* l : cells) {
    l->hide();
    l->SetBackColor(back_);
  }
  while (cells.size() < count) {
    // The index is fixed at creation, so the list must keep its order. The lambda holds a copy of
    // this call's `clicked`; existing cells go on using the callback they were made with.
    const int i = int(cells.size());
    auto* l = new ShowKBCell(this);
    l->setObjectName(QStringLiteral("LabKB_%1").arg(i));
    l->SetBackColor(back_);
    l->hide();
    connect(l, &ShowKBCell::Clicked, this, [clicked, i] { clicked(i); });
    cells << l;
  }
}

void ShowKBCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  for (const FrameLine& l : lines_) {
    QPen pen(Qt::black, l.width);
    // Square caps reach half the pen width past both ends, which closes the corners of the thick
    // border. The width is in pixels, unlike the coordinates.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(Px(l.line.x1()), Px(l.line.y1()), Px(l.line.x2()), Px(l.line.y2()));
  }
  p.setPen(Qt::black);
  drawText(p, QStringLiteral("课程"), 360, 525, 495, 255, Qt::AlignLeft | Qt::AlignTop);
  drawText(p, QStringLiteral("星期"), 1080, 600, 495, 255, Qt::AlignLeft | Qt::AlignTop);
  drawText(p, QStringLiteral("时间"), 285, 840, 495, 255, Qt::AlignLeft | Qt::AlignTop);
  for (int d = 0; d < days_.size(); ++d)
    drawText(p, days_[d], 1680 + columnWidth_ * d, 720, 735, 255, Qt::AlignLeft | Qt::AlignTop);
  for (int j = 0; j < periods_.size(); ++j)
    drawText(p, periods_[j], 600, 1200 + j * rowHeight_, 975, 255, Qt::AlignHCenter | Qt::AlignTop);
  if (!periods_.isEmpty()) {
    drawHalfDay(p, QStringLiteral("上  午"), 1200);
    if (afternoonY_ >= 0) drawHalfDay(p, QStringLiteral("下  午"), afternoonY_);
  }
}

ShowKBCell::ShowKBCell(QWidget* parent) : QWidget(parent) {
  designed_ = room_ = QRect(0, 0, ShowKBCanvas::Px(615), ShowKBCanvas::Px(225));
  setGeometry(designed_);
}

void ShowKBCell::SetPlace(const QRect& designed, const QRect& room) {
  designed_ = designed;
  room_ = room.united(designed);
  fit();
}

void ShowKBCell::SetCaption(const QString& text) {
  // Redraws after every lesson change rewrite every cell: keep unchanged ones.
  if (text == caption_ && !caption_.isEmpty()) return;
  caption_ = text;
  fit();
}

void ShowKBCell::fit() {
  // A font set in pixels reports a point size of -1; 9 points stand in for it.
  const double full = font().pointSizeF() > 0 ? font().pointSizeF() : 9.0;
  constexpr double kSmallest = 6.5;
  QFont f = font();
  auto widthAt = [&f](double pt, const QString& s) {
    f.setPointSizeF(pt);
    return QFontMetrics(f).horizontalAdvance(s);
  };
  // One line is tested for width only. From 9 points the sizes tried are 9, 8.5 and so on down to
  // 6.5, first in designed_, then in room_. An empty caption has width 0 and so returns to the
  // designed place at full size.
  lines_ = caption_.isEmpty() ? QStringList() : QStringList{caption_};
  // The designed label, then the whole cell, each at shrinking sizes.
  for (const QRect& r : {designed_, room_})
    for (double pt = full; pt >= kSmallest; pt -= 0.5)
      if (widthAt(pt, caption_) <= r.width()) {
        points_ = pt;
        setGeometry(r);
        update();
        return;
      }
  // Two lines, split at the "|" nearest the middle (else in the middle).
  int cut = int(caption_.size()) / 2;
  const int middle = cut;
  // The bar stays at the end of the first line. "语|数|英|物" has 7 characters and middle 3; the cuts
  // at 2 and 4 are equally near, the earlier wins, and the lines are "语|" and "数|英|物".
  for (int i = 1, best = int(caption_.size()); i + 1 < caption_.size(); ++i)
    if (caption_[i] == u'|' && qAbs(i + 1 - middle) < best) {
      best = qAbs(i + 1 - middle);
      cut = i + 1;
    }
  lines_ = {caption_.left(cut), caption_.mid(cut)};
  points_ = kSmallest;
  for (double pt = full; pt >= kSmallest; pt -= 0.5) {
    f.setPointSizeF(pt);
    const QFontMetrics m(f);
    if (qMax(m.horizontalAdvance(lines_[0]), m.horizontalAdvance(lines_[1])) <= room_.width() &&
        2 * m.height() <= room_.height()) {
      points_ = pt;
      break;
    }
  }
  setGeometry(room_);
  update();
}

void ShowKBCell::SetBackColor(const QColor& c) {
  back_ = c;
  update();
}

void ShowKBCell::SetForeColor(const QColor& c) {
  fore_ = c;
  update();
}

void ShowKBCell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), back_);
  QFont f = font();
  f.setPointSizeF(points_);
  p.setFont(f);
  p.setPen(fore_);
  const QFontMetrics m(f);
  // Lines too long even so are cut with an ellipsis; the tip has them whole.
  QStringList shown;
  for (const QString& l : lines_) shown << m.elidedText(l, Qt::ElideRight, width());
  p.drawText(rect(), Qt::AlignCenter, shown.join(u'\n'));
}

void ShowKBCell::mousePressEvent(QMouseEvent* e) {
  // The base call still follows, so a directly connected slot must not delete the cell.
  if (e->button() == Qt::LeftButton) emit Clicked();
  QWidget::mousePressEvent(e);
}

}  // namespace zu
