#pragma once
// The pop-up timetable window: the week of one class or teacher in a small
// window of its own, read-only, with buttons for what the cells show and for
// the week. Several may be open; each follows every lesson change.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "mainwindow/PopupTimetables.h"
#include "model/ShownRecord.h"

class QPushButton;

namespace zu {

class ShowKBCanvas;
class ShowKBCell;

class ShowKB : public QWidget, public PopupTimetable, public RenumberFollower {
  Q_OBJECT
 public:
  // `owner`'s window owns the pop-up.
  explicit ShowKB(QWidget* owner = nullptr);
  ~ShowKB() override;

  // Set before Load: the teacher (negative: the class Ban is shown), the
  // week (-1 all weeks, else 0-based), the display mode, row height and day
  // column width in twips (0: 360 and 800).
  qint16 Tea = 0;
  qint16 Ban = 0;
  qint16 DispZou = -1;
  qint16 DispLR = 0;
  qint16 Bh = 0;
  qint16 Bw = 0;
  // The class whose cell holds the shown lesson, per cell; -1 none.
  QList<qint16> CellOwner;

  // Remembers the object shown, lays the window out and draws it.
  void Load();
  // Lays the window out for the week shape and the object shown.
  void Clear();
  // Draws the caption and every cell again. During an automatic run the
  // redraws wait for the next pass of the event loop and happen once. A
  // window whose class or teacher is gone closes.
  void ReWrite(qint16 id = -1) override;
  // Follows its class or teacher to its new place, or closes.
  void RecordsRenumbered() override { ReWrite(); }

  // Shows class `ban` instead (the shared window of the slot strip).
  void ShowClass(qint16 ban);
  // Closed because its object is gone; deleted soon.
  bool Closing() const { return closing_; }

  ShowKBCanvas* Picture1() const { return Picture1_; }
  QWidget* Picture3() const { return Picture3_; }
  ShowKBCell* LabKB(int slot) const { return LabKB_.value(slot); }
  QPushButton* Command2(int i) const { return Command2_.value(i); }
  QPushButton* ComZou(int i) const { return ComZou_.value(i); }
  int ComZouCount() const { return int(ComZou_.size()); }

 protected:
  bool event(QEvent* e) override;

 private:
  void remember();
  bool follow();
  void redraw();
  void setUpButtons();
  void colourSlotLabels();
  void Command2_Click(int i);
  void ComZou_Click(int i);
  void LabKB_Click(int i);

  ShowKBCanvas* Picture1_ = nullptr;
  QWidget* Picture3_ = nullptr;
  QList<QPushButton*> Command2_;
  QList<QPushButton*> ComZou_;
  QList<ShowKBCell*> LabKB_;
  // What the layout was made for.
  int lastDay_ = -1, lastPeriod_ = -1, weeks_ = 0;
  // The object shown, to find it again.
  ShownRecord shown_;
  bool pending_ = false;
  bool closing_ = false;
  bool loaded_ = false;
};

// Opens a new pop-up timetable of teacher `Tea`, or of class `Ban` when Tea
// is negative, starting at week `DispZou` (-1 all weeks). Nothing opens (and
// nullptr comes back) when neither names a teacher or class.
ShowKB* ShowPopupTimetable(QWidget* owner, qint16 Ban, qint16 Tea, qint16 DispZou = -1);
// The one shared pop-up of the slot strip's caption: reused for class `Ban`
// while it is open, loaded afresh after it was closed.
ShowKB* ShowSharedPopupTimetable(QWidget* owner, qint16 Ban);

}  // namespace zu
