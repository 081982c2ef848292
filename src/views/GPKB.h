#pragma once
// The classroom and group pane of the main window: the room or group
// timetable above a box that lists, week by week, every class using the room
// or group in the lesson last clicked.

#include <QWidget>

#include "mainwindow/TimetablePane.h"
#include "views/GpKBGridTexts.h"

class QPlainTextEdit;

namespace zu {

class GpKBGrid;
class Resizer;

class GPKB : public QWidget, public TimetablePane {
  Q_OBJECT
 public:
  explicit GPKB(QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  QString czStr() const override { return czStr_; }
  void SetczStr(const QString& key) override { czStr_ = key; }
  // "Sjs" & room or "Sgp" & group: shows it; any other key changes nothing.
  void ReWrite() override;

  GpKBGrid* GpKBGrid1() const { return GpKBGrid1_; }
  QPlainTextEdit* Text1() const { return Text1_; }
  Resizer* Resizer1() const { return Resizer1_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void GpKBGrid1_KBClick(qint16 js, qint16 Gpxz);

  QString czStr_;
  // What the last ReWrite showed, for the detail box.
  gpkb::Target shown_;
  GpKBGrid* GpKBGrid1_ = nullptr;
  QPlainTextEdit* Text1_ = nullptr;
  Resizer* Resizer1_ = nullptr;
  bool sized_ = false;
};

}  // namespace zu
