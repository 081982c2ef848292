#pragma once
// The requirement-code grid: one code per slot of the week, days across and
// periods down, set with the mouse. Codes: 0 no preference, 1 forbidden,
// 2 avoid, 8 prefer, 9 must. The grid keeps no copy of the model; a cell's
// code lives only in the look of its label and is read back from there.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QAction;

namespace zu {

class TSset : public QWidget {
  Q_OBJECT
 public:
  explicit TSset(QWidget* parent = nullptr);

  // Lays the grid out for the current days and periods; returns 0. The host
  // calls it once before the first TSstr.
  long ReWrite();

  // Every code followed by "|" ("0" written out); "" when all are 0.
  QString TSstr() const;
  // Reads both the blank-zero text and this grid's own form.
  void setTSstr(const QString& text);

  // Reads false; setting it changes nothing (the grid stays clickable).
  bool Enabled() const { return false; }
  void setEnabled(bool) {}

  // The next code of the click cycle 0 → 2 → 1 → 9 → 8 → 0.
  static qint16 NextCode(qint16 code);

  qint16 CodeAt(int slot) const;
  void SetCodeAt(int slot, qint16 code);

  // What the last mouse-up hit: 0 a cell, 1 a day header, 2 a period header.
  qint16 TargetKind = 0;
  qint16 TargetIndex = 0;

  QList<QLabel*> Lab;     // one per slot
  QList<QLabel*> Label5;  // day headers
  QList<QLabel*> Label6;  // period headers

  QMenu* Menu_R = nullptr;
  QAction *M_DONOT = nullptr, *M_NOT = nullptr, *M_CAN = nullptr, *M_PAI = nullptr,
          *M_MustPAI = nullptr;
  // Pops the menu up; tests replace it.
  std::function<void(QMenu*)> PopupMenu;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void setTargetCode(qint16 code);
  void mouseUpOn(QLabel* label, Qt::MouseButton button);
  int days_ = 0, periods_ = 0;
  int rowHeight_ = 0, columnWidth_ = 0;  // pixels
};

}  // namespace zu
