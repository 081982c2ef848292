#pragma once
// The drawn frame of the small week grids (the pop-up timetable and the
// classroom and group timetable): border, row and column lines, the corner
// header with its diagonals, the day and period names and the half-day
// labels. Everything is placed in twips, 15 to a pixel; the cell labels are
// child widgets the owner places.

#include <QColor>
#include <QLabel>
#include <QLine>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace zu {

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

// A cell label of these grids: 615 × 225 twips, centred text, its own back
// and text colour, a click reported. A text too wide for it is drawn smaller.
class ShowKBCell : public QLabel {
  Q_OBJECT
 public:
  explicit ShowKBCell(QWidget* parent = nullptr);

  void SetCaption(const QString& text);
  void SetBackColor(const QColor& c);
  void SetForeColor(const QColor& c);
  QColor BackColor() const;
  QColor ForeColor() const;

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace zu
