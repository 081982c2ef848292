#pragma once
// The drawn frame of the small week grids (the pop-up timetable and the
// classroom and group timetable): border, row and column lines, the corner
// header with its diagonals, the day and period names and the half-day
// labels. Everything is placed in twips, 15 to a pixel; the cell labels are
// child widgets the owner places.

#include <QColor>
#include <QLine>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPushButton;

namespace zu {

class ShowKBCell;

// The mode and week buttons: every one of the row in the button face, the
// chosen one yellow.
void ChooseButton(const QList<QPushButton*>& row, int chosen);
// A mode or week button named `name` on `bar`, at `x`, `y` twips, 495 × 300
// twips, never taking the focus.
QPushButton* BarButton(const QString& caption, QWidget* bar, int x, int y, const QString& name);

class ShowKBCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit ShowKBCanvas(QWidget* parent = nullptr);

  // A line of the frame in twips.
  struct FrameLine {
    QLine line;
    int width = 1;
  };

  // Lays the frame out for the school's days, periods and half-days, each
  // day column `columnWidth` wide and each row `rowHeight` high; the canvas
  // reaches `extraRight` and `extraBottom` beyond the last lines.
  void LayOut(int columnWidth, int rowHeight, int extraRight, int extraBottom);

  void SetBackColor(const QColor& c);
  QColor BackColor() const { return back_; }

  const QList<FrameLine>& Lines() const { return lines_; }
  // The right and bottom border in twips.
  int RightX() const { return right_; }
  int BottomY() const { return bottom_; }
  // Where "下  午" stands (twips), -1 when hidden.
  int AfternoonY() const { return afternoonY_; }
  int ColumnWidth() const { return columnWidth_; }
  int RowHeight() const { return rowHeight_; }
  const QStringList& DayNames() const { return days_; }
  const QStringList& PeriodNames() const { return periods_; }

  // Hides every cell in the canvas colour and makes new ones up to `count`;
  // a click on cell i calls `clicked(i)`.
  void ResetCells(QList<ShowKBCell*>& cells, int count, const std::function<void(int)>& clicked);

  // Twips to pixels.
  static int Px(int twips);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QList<FrameLine> lines_;
  QStringList days_, periods_;
  QColor back_ = Qt::white;
  int columnWidth_ = 800, rowHeight_ = 360;
  int right_ = 0, bottom_ = 0, afternoonY_ = -1;
};

// A cell label of these grids: 615 × 225 twips with centred text, its own
// back and text colour and a click reported. A text too wide for it is drawn
// smaller, then across the cell's whole room, then on two lines.
class ShowKBCell : public QWidget {
  Q_OBJECT
 public:
  explicit ShowKBCell(QWidget* parent = nullptr);

  // Where the label stands and the room it may grow into (pixels).
  void SetPlace(const QRect& designed, const QRect& room);
  void SetCaption(const QString& text);
  QString text() const { return caption_; }
  void SetBackColor(const QColor& c);
  void SetForeColor(const QColor& c);
  QColor BackColor() const { return back_; }
  QColor ForeColor() const { return fore_; }
  // The lines drawn and their font size (points).
  const QStringList& Lines() const { return lines_; }
  double PointSize() const { return points_; }

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void fit();

  QString caption_;
  QStringList lines_;
  double points_ = 9;
  QRect designed_, room_;
  QColor back_ = Qt::white, fore_ = Qt::black;
};

}  // namespace zu
