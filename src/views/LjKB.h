#pragma once
// The grade pane: the grade or whole-school master timetable above the slot
// information strip. The grade grid comes from its own library through a
// factory; until one is installed the pane shows an empty area.

#include <QString>
#include <QWidget>
#include <functional>

#include "mainwindow/TimetablePane.h"

namespace zu {

class KBTS;
class Resizer;

// What the grade pane needs of the grade grid. The grid widget derives from
// QWidget and from this; the pane sets the two handlers.
class GradeGrid {
 public:
  virtual ~GradeGrid() = default;
  // Grade index; negative = the whole school.
  virtual void Setlj(qint16 lj) = 0;
  // First class column shown.
  virtual void SetStartL(qint16 StartL) = 0;
  virtual void ReWrite() = 0;

  // To be called on a click on a cell and on the mouse over a cell.
  std::function<void(qint16 Ban, qint16 njs, bool Isban, qint16 DispZou)> KBClick;
  std::function<void(qint16 Ban, qint16 njs, qint16 Zou)> KBmove;
};

// Makes the grade grid (a QWidget that is also a GradeGrid) in `parent`.
using GradeGridFactory = std::function<QWidget*(QWidget* parent)>;
void SetGradeGridFactory(GradeGridFactory make);

class LjKB : public QWidget, public TimetablePane {
  Q_OBJECT
 public:
  LjKB();

  QWidget* Widget() override { return this; }
  QString czStr() const override { return czStr_; }
  void SetczStr(const QString& key) override { czStr_ = key; }
  void ReWrite() override;

  // The grade a key names; -1 (the whole school) for "Mlj" alone or none.
  static qint16 GradeOfczStr(const QString& key);

  Resizer* Resizer1 = nullptr;
  QWidget* GridArea = nullptr;   // the splitter's upper control; holds the grid
  QWidget* LjKBGrid1 = nullptr;  // the grade grid; null until one is installed
  KBTS* KBTS1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  GradeGrid* grid();
  QString czStr_;
  GradeGrid* grid_ = nullptr;
  bool sized_ = false;
};

}  // namespace zu
