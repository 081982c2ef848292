#pragma once
// The master timetable of one grade or of the whole school: periods down,
// days and classes across, five display modes, week buttons, horizontal
// scrolling and print. Also an editor: a click colours related cells, a
// drag exchanges two lessons of a class, a right click chooses the course.

#include <QList>
#include <QWidget>

#include "model/ShownRecord.h"
#include "views/LjKB.h"
#include "views/LjKBGridLayout.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace zu {

class LjKBGrid : public QWidget, public GradeGrid, public RenumberFollower {
  Q_OBJECT
 public:
  explicit LjKBGrid(QWidget* parent = nullptr);

  // Set by the host before ReWrite: the grade (negative: the whole school)
  // and the first week column shown.
  qint16 lj = -1;
  qint16 StartL = 0;
  void Setlj(qint16 value) override { lj = value; }
  void SetStartL(qint16 value) override { StartL = value; }
  // Rebuilds the whole grid from lj, StartL and the school.
  void ReWrite() override;
  // Follows the grade shown to its new place, or shows no class when it is
  // gone, and rebuilds.
  void RecordsRenumbered() override;
  // The value of lj once the grade shown is gone.
  static constexpr qint16 kNoGrade = 32767;

  // What a cell label shows: its class and cell (week 0 of the slot when
  // all weeks are shown).
  struct CellTag {
    qint16 Ban = -1;
    qint16 cell = -1;
  };

  QWidget* Picture1;
  QWidget* Picture2;
  QPushButton* Command2[6];  // modes 0..4, 5 = 设置
  QPushButton* Command1;     // 打印
  QList<QPushButton*> ComZou;
  QScrollBar* HScroll1;
  QLabel* LabelLJname;
  QList<QLabel*> LabKB;
  QList<CellTag> Tags;
  QList<QLabel*> LabXQ, LabLJ, LabBan, LabKeS;
  QLabel* LabMove;

  qint16 DispMode() const { return dispMode_; }
  qint16 WeekShown() const { return weekShown_; }
  const QList<qint16>& ClassColumns() const { return classes_; }
  int Columns() const { return columns_; }

  void Command2_Click(int i);
  void ComZou_Click(int k);
  void HScroll1_Change(int value);
  void Command1_Click();  // 打印
  void FillCells();
  void ColourCells(int m);
  // Mouse events of cell label m, positions within the label in pixels.
  void LabKB_MouseDown(int m, const QPoint& at);
  void LabKB_MouseMove(int m, Qt::MouseButtons held, const QPoint& at);
  void LabKB_MouseUp(int m, Qt::MouseButton button, const QPoint& at);
  void LabKB_Click(int m);

 signals:
  // Also handed to the grade pane's handlers of the same names.
  void KBClick(qint16 Ban, qint16 njs, bool Isban, qint16 DispZou);
  void KBmove(qint16 Ban, qint16 njs, qint16 Zou);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct Line {
    int x1, y1, x2, y2, width;
  };
  class Picture;
  friend class Picture;
  void placePictures();
  void layWeekButtons();
  void paintLines(class QPainter& p) const;
  void colourButtons();
  void rightClick(int m);
  QLabel* makeLabel(int alignment);
  bool wholeSchool() const { return lj < 0; }

  qint16 dispMode_ = 0;
  qint16 weekShown_ = 0;
  ShownRecord shown_;  // the grade last drawn
  QList<qint16> classes_;
  int columns_ = 0;
  QList<int> rowBottom_;  // Y of the line under each period row
  QList<Line> hLines_, vLines_;
  QList<int> edgeTop_;  // top of the right-hand edge line of each column
  QLabel *corner_[3], *halfDay_[2];
  QPoint pressAt_;
  int pictureWidth_ = -1;
};

}  // namespace zu
