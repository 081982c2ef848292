/*
 * Paints the tree and toolbar pictures in code, so no image files are needed. TreeImage and
 * ToolbarImage check the index, make a transparent pixmap and build the picture from back to
 * front, partly with shared shape helpers and partly with direct drawing. The helpers scale their
 * shapes to the rectangle they are given. They leave their own pen and brush set on the painter,
 * so whatever is drawn after one must set the colours it needs.
 */
#include "mainwindow/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace zu {
namespace {

const QColor kFolder(236, 196, 84);
const QColor kFolderDark(176, 132, 36);
const QColor kInk(60, 60, 60);

// A new pixmap has undefined content, so it is filled before anything is painted on it.
QPixmap Blank(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  return pm;
}

// Draws the back with its tab first, then the front over it. For a rectangle at (0.5,1.5) sized 15
// by 13, the tab's top runs at y 3.45 to x 6.5, then slopes down to the body's edge at y 5.4.
void Folder(QPainter& p, const QRectF& r, bool open) {
  p.setPen(QPen(kFolderDark, 1));
  p.setBrush(kFolderDark.lighter(130));
  QPainterPath back;
  back.moveTo(r.left(), r.top() + r.height() * 0.15);
  back.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.15);
  back.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.3);
  back.lineTo(r.right(), r.top() + r.height() * 0.3);
  back.lineTo(r.right(), r.bottom());
  back.lineTo(r.left(), r.bottom());
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(kFolder);
  if (open) {
    // The open front is a slanted flap: its top edge is shifted to the right and its bottom edge
    // starts at the folder's left, so the back shows behind it.
    QPolygonF front;
    front << QPointF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.45)
          << QPointF(r.right() + 0.5, r.top() + r.height() * 0.45)
          << QPointF(r.right() - r.width() * 0.15, r.bottom()) << QPointF(r.left(), r.bottom());
    p.drawPolygon(front);
  } else {
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.4, r.width(), r.height() * 0.6));
  }
}

void Sheet(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.setPen(QPen(QColor(90, 130, 200), 1));
  // Rules at a quarter, half and three quarters of the height: for top 1.5 and height 13 they lie
  // at y 4.75, 8 and 11.25. They stop one unit short of the sides to keep clear of the border.
  for (int i = 1; i < 4; ++i) {
    const qreal y = r.top() + r.height() * i / 4.0;
    p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
  }
  const qreal x = r.left() + r.width() / 3.0;
  p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
}

void Tick(QPainter& p, const QRectF& r, const QColor& c, qreal width) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // drawPath also fills an open path, so without this a brush left by an earlier shape, such as
  // the sheet's white, would fill the tick.
  p.setBrush(Qt::NoBrush);
  QPainterPath t;
  t.moveTo(r.left(), r.top() + r.height() * 0.55);
  t.lineTo(r.left() + r.width() * 0.38, r.bottom());
  t.lineTo(r.right(), r.top());
  p.drawPath(t);
}

// The head is a circle 42% as wide as the rectangle. The body is a single curve from corner to
// corner, which rises three quarters of the way to its control points: in a box from y 2 to 18
// these lie at 9.2 and the shoulders peak at 11.4.
void Person(QPainter& p, const QRectF& r, const QColor& c) {
  p.setPen(QPen(c.darker(150), 1));
  p.setBrush(c);
  const qreal hs = r.width() * 0.42;
  p.drawEllipse(QRectF(r.center().x() - hs / 2, r.top(), hs, hs));
  QPainterPath body;
  body.moveTo(r.left(), r.bottom());
  body.cubicTo(r.left(), r.top() + r.height() * 0.45, r.right(), r.top() + r.height() * 0.45,
               r.right(), r.bottom());
  body.closeSubpath();
  p.drawPath(body);
}

// Seven points, built pointing right: a shaft 36% of the height thick up to the middle, then a
// head of full height.
void Arrow(QPainter& p, const QRectF& r, bool toRight, const QColor& c) {
  p.setPen(QPen(c.darker(140), 1));
  p.setBrush(c);
  QPolygonF a;
  const qreal cy = r.center().y(), h = r.height();
  a << QPointF(r.left(), cy - h * 0.18) << QPointF(r.center().x(), cy - h * 0.18)
    << QPointF(r.center().x(), r.top()) << QPointF(r.right(), cy)
    << QPointF(r.center().x(), r.bottom()) << QPointF(r.center().x(), cy + h * 0.18)
    << QPointF(r.left(), cy + h * 0.18);
  if (!toRight) {
    // Mirrors the points about the rectangle's middle: between x 2 and 18 the tip goes from 18 to
    // 2, while 10 stays.
    for (QPointF& pt : a) pt.setX(r.left() + r.right() - pt.x());
  }
  p.drawPolygon(a);
}

// Angles count counter-clockwise from three o'clock. Redo sweeps clockwise from 200 to 30 degrees,
// undo the other way from -20 to 150, so the two mirror each other. arcTo joins the starting
// corner to the arc with a straight line, which forms the tail.
void TurnArrow(QPainter& p, const QRectF& r, bool redo) {
  const QColor c(40, 110, 200);
  p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QRectF arc(r.left() + 3, r.top() + 4, r.width() - 6, r.height() - 6);
  QPainterPath path;
  if (redo) {
    path.moveTo(arc.left(), arc.bottom());
    path.arcTo(arc, 200, -170);
  } else {
    path.moveTo(arc.right(), arc.bottom());
    path.arcTo(arc, -20, 170);
  }
  p.drawPath(path);
  // Read after the arc is added, as the head is placed around the arc's end point.
  const QPointF tip = path.currentPosition();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  QPolygonF head;
  if (redo)
    head << tip + QPointF(3, 0) << tip + QPointF(-3, -3) << tip + QPointF(-2, 4);
  else
    head << tip + QPointF(-3, 0) << tip + QPointF(3, -3) << tip + QPointF(2, 4);
  p.drawPolygon(head);
}

void Gear(QPainter& p, const QRectF& r) {
  const QPointF c = r.center();
  const qreal ro = r.width() / 2, ri = ro * 0.72;
  QPainterPath g;
  const int teeth = 8;
  // Sixteen steps of 22.5 degrees alternate between outer and inner radius. Each step starts at
  // the angle where the last one ended, so the joining lines are radial and form the sides of the
  // teeth.
  for (int i = 0; i < teeth * 2; ++i) {
    const qreal a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
    const qreal rr = i % 2 == 0 ? ro : ri;
    const QPointF p0(c.x() + rr * qCos(a0), c.y() + rr * qSin(a0));
    const QPointF p1(c.x() + rr * qCos(a1), c.y() + rr * qSin(a1));
    if (i == 0)
      g.moveTo(p0);
    else
      g.lineTo(p0);
    g.lineTo(p1);
  }
  g.closeSubpath();
  g.addEllipse(c, ro * 0.3, ro * 0.3);
  // Under this rule the inner circle, lying inside the outline, becomes a hole.
  g.setFillRule(Qt::OddEvenFill);
  p.setPen(QPen(QColor(80, 80, 90), 1));
  p.setBrush(QColor(150, 155, 170));
  p.drawPath(g);
}

}  // namespace

QPixmap TreeImage(int index) {
  if (index < 1 || index > 6) return QPixmap();
  QPixmap pm = Blank(16);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A one-unit pen is centred on its line, so edges at half coordinates cover whole pixels and
  // stay crisp.
  const QRectF full(0.5, 1.5, 15, 13);
  switch (index) {
    case 1:
      Folder(p, full, true);
      break;
    case 2:
      Sheet(p, QRectF(2.5, 1.5, 11, 13));
      break;
    case 3:
      Sheet(p, QRectF(2.5, 1.5, 11, 13));
      Tick(p, QRectF(5, 5, 9, 8), QColor(220, 30, 30), 2.0);
      break;
    case 4:
      Folder(p, full, false);
      Person(p, QRectF(5, 6, 6, 8), QColor(70, 120, 210));
      break;
    case 5:
      Folder(p, full, false);
      // The folder left its own pen and brush, so both are set afresh.
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(170, 220, 250));
      p.drawRect(QRectF(4.5, 7.5, 7, 5));
      p.setBrush(QColor(60, 160, 60));
      p.drawPolygon(QPolygonF{QPointF(5, 12), QPointF(8, 9), QPointF(11, 12)});
      break;
    case 6:
      Folder(p, full, false);
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5.5, 6.5, 6, 7));
      p.drawLine(QPointF(7, 9), QPointF(10, 9));
      p.drawLine(QPointF(7, 11), QPointF(10, 11));
      break;
  }
  return pm;
}

QPixmap ToolbarImage(int index) {
  if (index < 1 || index > 15) return QPixmap();
  QPixmap pm = Blank(20);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 1:  // open folder
      Folder(p, QRectF(1.5, 3.5, 17, 14), true);
      break;
    case 2: {  // floppy disk
      p.setPen(QPen(QColor(30, 40, 90), 1));
      p.setBrush(QColor(50, 80, 170));
      p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
      p.setBrush(QColor(200, 205, 215));
      p.drawRect(QRectF(6.5, 2.5, 7, 5));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5.5, 10.5, 9, 7));
      break;
    }
    case 3:  // person
      Person(p, QRectF(4, 2, 12, 16), QColor(70, 120, 210));
      break;
    case 4:  // stacked windows
      // Goes from the rearmost window to the front one, at offsets 8.5, 5.5 and 2.5, so each
      // covers part of the one before.
      for (int i = 2; i >= 0; --i) {
        const QRectF w(2.5 + i * 3, 2.5 + i * 3, 11, 9);
        p.setPen(QPen(QColor(40, 60, 110), 1));
        p.setBrush(Qt::white);
        p.drawRect(w);
        p.setBrush(QColor(60, 110, 200));
        p.drawRect(QRectF(w.left(), w.top(), w.width(), 2.5));
      }
      break;
    case 5: {  // blank page
      QPainterPath page;
      page.moveTo(4.5, 1.5);
      page.lineTo(12.5, 1.5);
      page.lineTo(16.5, 5.5);
      page.lineTo(16.5, 18.5);
      page.lineTo(4.5, 18.5);
      page.closeSubpath();
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::white);
      p.drawPath(page);
      // The folded corner is a polyline, which is not filled, so it adds just the two crease
      // lines.
      p.drawPolyline(QPolygonF{QPointF(12.5, 1.5), QPointF(12.5, 5.5), QPointF(16.5, 5.5)});
      break;
    }
    case 6:  // two persons
      // The person behind is drawn first, and the front one overlaps it.
      Person(p, QRectF(8, 3, 10, 14), QColor(60, 160, 90));
      Person(p, QRectF(2, 5, 10, 14), QColor(70, 120, 210));
      break;
    case 7: {  // house
      p.setPen(QPen(QColor(120, 40, 30), 1));
      p.setBrush(QColor(200, 60, 40));
      p.drawPolygon(QPolygonF{QPointF(1.5, 10), QPointF(10, 2), QPointF(18.5, 10)});
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 225, 190));
      p.drawRect(QRectF(4.5, 10, 11, 8.5));
      p.setBrush(QColor(130, 90, 50));
      p.drawRect(QRectF(8.5, 13, 3, 5.5));
      break;
    }
    case 8:  // gear
      Gear(p, QRectF(2, 2, 16, 16));
      break;
    case 9:  // undo arrow
      TurnArrow(p, QRectF(0, 0, 20, 20), false);
      break;
    case 10:  // redo arrow
      TurnArrow(p, QRectF(0, 0, 20, 20), true);
      break;
    case 11: {  // open box
      p.setPen(QPen(QColor(110, 70, 30), 1));
      p.setBrush(QColor(205, 150, 90));
      p.drawRect(QRectF(3.5, 9.5, 13, 8));
      p.setBrush(QColor(225, 175, 115));
      // The two flaps mirror each other about x 10, where they meet: 0.5 pairs with 19.5 and 8
      // with 12.
      p.drawPolygon(
          QPolygonF{QPointF(3.5, 9.5), QPointF(0.5, 5.5), QPointF(8, 5.5), QPointF(10, 9.5)});
      p.drawPolygon(
          QPolygonF{QPointF(16.5, 9.5), QPointF(19.5, 5.5), QPointF(12, 5.5), QPointF(10, 9.5)});
      break;
    }
    case 12:  // right arrow
      Arrow(p, QRectF(2, 3, 16, 14), true, QColor(40, 170, 70));
      break;
    case 13: {  // identity card
      p.setPen(QPen(QColor(40, 60, 110), 1));
      p.setBrush(QColor(235, 240, 250));
      p.drawRoundedRect(QRectF(1.5, 4.5, 17, 12), 2, 2);
      Person(p, QRectF(3.5, 6.5, 5, 8), QColor(70, 120, 210));
      // Person leaves a darkened blue pen, so the ink is set again for the card's lines.
      p.setPen(QPen(kInk, 1));
      p.drawLine(QPointF(10.5, 8.5), QPointF(16, 8.5));
      p.drawLine(QPointF(10.5, 11), QPointF(16, 11));
      p.drawLine(QPointF(10.5, 13.5), QPointF(14, 13.5));
      break;
    }
    case 14:  // green tick
      Tick(p, QRectF(3, 4, 14, 12), QColor(30, 160, 50), 3.0);
      break;
    case 15: {  // red cross
      p.setPen(QPen(QColor(210, 30, 30), 3.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 4), QPointF(16, 16));
      p.drawLine(QPointF(16, 4), QPointF(4, 16));
      break;
    }
  }
  return pm;
}

}  // namespace zu
