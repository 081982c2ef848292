#pragma once
// The classroom and group timetable: who uses one room or one group in each
// lesson of the week. Every cell shows how many classes meet there and lists
// them in its tip; the week buttons choose the expanded, merged or one-week
// view. Read-only; it prints and opens the room's or group's dialog.

#include <QList>
#include <QStringList>
#include <QWidget>

#include "model/ShownRecord.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace zu {

class PaneHost;
class ShowKBCanvas;
class ShowKBCell;

class GpKBGrid : public QWidget, public RenumberFollower {
  Q_OBJECT
 public:
  explicit GpKBGrid(QWidget* parent = nullptr);

  // Set by the host before ReWrite: 1 classroom, 0 group; the index in
  // Rooms or Groups.
  qint16 Gpxz = 0;
  qint16 GpNo = 0;
  // -1 expanded, 0 all weeks merged, k the week k alone.
  qint16 DispZou = 0;
  qint16 DispLR = 0;
  qint16 Bh = 0;
  qint16 Bw = 0;

  // The count and detail texts of every cell, and the title.
  void ReSetAllKbThis();
  // Everything again: texts, buttons, lines, headers and cells.
  void ReWrite();
  // Follows the room or group shown to its new place, or shows none when it
  // is gone, and redraws.
  void RecordsRenumbered() override;

  // The main window, for the dialogs the settings button opens.
  void SetHost(PaneHost* host) { host_ = host; }

  QString CountText(int cell) const { return count_.value(cell); }
  QString DetailText(int cell) const { return detail_.value(cell); }
  // The label standing for cell index `cell`.
  ShowKBCell* LabKB(int cell) const { return LabKB_.value(cell); }
  QPushButton* Command1() const { return Command1_; }
  QPushButton* Command2(int i) const { return Command2_.value(i); }
  QPushButton* ComZou(int i) const { return ComZou_.value(i); }
  int ComZouCount() const { return int(ComZou_.size()); }
  QLabel* Label1() const { return Label1_; }
  QScrollBar* VScroll1() const { return VScroll1_; }
  QScrollBar* HScroll1() const { return HScroll1_; }
  ShowKBCanvas* Picture1() const { return Picture1_; }

 signals:
  // A cell was clicked: its cell index (in the merged view the slot's first
  // week) and the kind shown.
  void KBClick(qint16 js, qint16 Gpxz);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void placeCell(int cell, int slot, int shift, const QString& caption, const QString& tip);
  void layOutBars();
  void ComZou_Click(int i);
  void LabKB_Click(int cell);
  void Command1_Click();
  void Settings_Click();

  ShowKBCanvas* Picture1_ = nullptr;
  QWidget* Picture3_ = nullptr;
  QWidget* Picture2_ = nullptr;
  QLabel* Label1_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QList<QPushButton*> Command2_;  // 0..4 display, 5 "设置"
  QList<QPushButton*> ComZou_;
  QList<ShowKBCell*> LabKB_;
  QScrollBar* VScroll1_ = nullptr;
  QScrollBar* HScroll1_ = nullptr;
  QStringList count_, detail_;
  ShownRecord shown_;  // the room or group last drawn
  PaneHost* host_ = nullptr;
};

}  // namespace zu
