#pragma once
// The classic panes of a class and of a teacher: the classic grid above the
// slot information strip in a splitter. A click on a cell points the strip
// at it; the mouse over a cell is passed on to the main window.

#include <QString>
#include <QWidget>

#include "mainwindow/TimetablePane.h"

namespace zu {

class KBGrid;
class KBTS;
class Resizer;

class ClassicPane : public QWidget, public TimetablePane {
  Q_OBJECT
 public:
  ClassicPane(PaneSlot slot, int gridHeight, int stripHeight);
  ~ClassicPane() override;

  QWidget* Widget() override { return this; }
  QString czStr() const override { return czStr_; }
  void SetczStr(const QString& key) override { czStr_ = key; }

  Resizer* Resizer1 = nullptr;
  KBGrid* KBGrid1 = nullptr;
  KBTS* KBTS1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // Hands the main window on to the grid and the strip.
  void passHost();

 private:
  PaneSlot slot_;
  QString czStr_;
  int stripHeight_;
  bool sized_ = false;
};

class BanKB : public ClassicPane {
  Q_OBJECT
 public:
  BanKB();
  // The class a key names; -1 when it names none.
  static qint16 ClassOfczStr(const QString& key);
  void ReWrite() override;
};

}  // namespace zu
