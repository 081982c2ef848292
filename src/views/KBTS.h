#pragma once
// The slot information strip under the classic timetables: one slot of one
// class in full, a row per week of the cycle, the combined courses of the
// slot, and links from the heading to the class and from the teacher names
// to their timetables.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "mainwindow/PaneHost.h"
#include "model/ShownRecord.h"

class QLabel;

namespace zu {

class TimetablePane;

class KBTS : public QWidget, public RenumberFollower {
  Q_OBJECT
 public:
  explicit KBTS(QWidget* parent = nullptr);

  // Writing a value other than the stored one stores it and redraws.
  qint16 Ban() const { return ban_; }
  void SetBan(qint16 v);
  qint16 njs() const { return njs_; }
  void Setnjs(qint16 v);
  void ReWrite();
  // Follows the class shown to its new place, or shows nothing when it is
  // gone.
  void RecordsRenumbered() override;

  // The main window the links go through (may be null).
  void SetHost(PaneHost* host) { host_ = host; }

  // Opens a pop-up timetable: the class timetable of Ban when Tea is
  // negative (the one reused window), else a new window of teacher Tea with
  // one sub-column per week. Unset: the links with the other buttons do
  // nothing.
  static inline std::function<void(QWidget* owner, qint16 Ban, qint16 Tea)> OpenPopup;

  // The classic class and teacher panes the links open; the panes register
  // themselves here.
  static void SetClassicPane(PaneSlot slot, TimetablePane* pane);
  static TimetablePane* ClassicPane(PaneSlot slot);

  // The click handlers (button 1 left, 2 right).
  void Label1_MouseUp(qint16 Button);
  void LabTea_MouseUp(int index, qint16 Button);

  QLabel* Label1 = nullptr;
  QLabel* Labhead[4] = {};
  QLabel* Label2 = nullptr;
  QList<QLabel*> LabLock, LabZou, LabKM, LabTea, LabRoom, LabSet, LabXZ;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void loadRow();
  void openPane(PaneSlot slot, const QString& kind, const QString& name);

  qint16 ban_ = 0;
  qint16 njs_ = 0;
  ShownRecord shown_;
  PaneHost* host_ = nullptr;
};

}  // namespace zu
