/*
 * Edits which weekly slots a teacher may be given. Each slot's entry is empty (allowed), "1"
 * (forbidden) or the name of a teacher who must not teach at that time. Releasing the mouse on the
 * grid stores the affected slots in targets and opens the menu; the menu actions then write one
 * value to all of them through setTargets.
 */
#include "dialogs/SelectTsTea.h"

#include <QLabel>
#include <QMenu>

#include "dialogs/DialogKit.h"
#include "mainwindow/Pickers.h"

namespace zu {

SelectTsTea::SelectTsTea(QWidget* owner, const QString& ts, const QString& SM)
    : SlotGridDialog(owner, ts, Layout{165, 45, 405, 435, 195, 60, true}) {
  Label1 = new QLabel(Picture1);
  Label1->setGeometry(dialogkit::Twips(2160, 0, 3600, 375));
  Menu_R_Yes = Menu_R->addAction(QStringLiteral("允许"));
  Menu_R_No = Menu_R->addAction(QStringLiteral("禁止"));
  Menu_R_Tea = Menu_R->addAction(QStringLiteral("互斥教师"));
  connect(Menu_R_Yes, &QAction::triggered, this, [this] { setTargets(QString()); });
  connect(Menu_R_No, &QAction::triggered, this, [this] { setTargets(QStringLiteral("1")); });
  connect(Menu_R_Tea, &QAction::triggered, this, &SelectTsTea::chooseTeacher);
  setWindowTitle(SM.isEmpty() ? QStringLiteral("不能上课的特殊安排")
                              : SM + QStringLiteral(" 的特殊安排"));
  DrawGrid();
}

// Shows a teacher's name only as "?"; Hovered spells it out in the hint line.
void SelectTsTea::ShowSlot(int s) {
  if (s < 0 || s >= LabTS.size()) return;
  const QString& e = entries[s];
  LabTS[s]->setText(e.isEmpty()                ? QString()
                    : e == QStringLiteral("1") ? QStringLiteral("×")
                                               : QStringLiteral("?"));
}

// Whitens all slots before colouring one, so a single slot is highlighted at a time.
void SelectTsTea::Hovered(int s) {
  if (s < 0 || s >= LabTS.size()) return;
  for (QLabel* l : LabTS) l->setStyleSheet(QStringLiteral("background: white"));
  const QString& e = entries[s];
  QString colour;
  if (e.isEmpty()) {
    colour = QStringLiteral("rgb(0,255,0)");
    Label1->setText(QStringLiteral("可以上课"));
  } else if (e == QStringLiteral("1")) {
    colour = QStringLiteral("rgb(255,0,0)");
    Label1->setText(QStringLiteral("禁止上课"));
  } else {
    colour = QStringLiteral("rgb(255,255,0)");
    Label1->setText(QStringLiteral("不能和") + e + QStringLiteral("同时上课"));
  }
  LabTS[s]->setStyleSheet(QStringLiteral("background: ") + colour);
}

// Kind 0 is a single slot, 1 a whole row, anything else a column. targets must be set before the
// menu opens, because the actions read it.
void SelectTsTea::Released(int kind, int index, Qt::MouseButton, const QPoint& global) {
  targets = kind == 0 ? QList<int>{index} : kind == 1 ? RowSlots(index) : ColumnSlots(index);
  Menu_R->popup(global);
}

void SelectTsTea::setTargets(const QString& value) {
  for (int s : targets) {
    if (s < 0 || s >= entries.size()) continue;
    entries[s] = value;
    ShowSlot(s);
    // Refreshes colour and hint for the new value; after a row or column the last slot stays
    // highlighted.
    Hovered(s);
  }
}

void SelectTsTea::chooseTeacher() {
  if (targets.isEmpty()) return;
  const QString first = entries.value(targets.first());
  // The chooser starts from the first target's teacher. "1" is a mark and not a name, so it is
  // passed on as empty.
  const QString given = first == QStringLiteral("1") ? QString() : first;
  QString chosen = pickers::SelectTea ? pickers::SelectTea(this, given, 1, false) : given;
  // A name holding "|" would fall apart into two slots when read again.
  if (chosen.contains(u'|')) chosen = chosen.section(u'|', 0, 0);
  setTargets(chosen);
}

QString RunSelectTsTea(QWidget* owner, const QString& ts) {
  SelectTsTea w(owner, ts);
  w.exec();
  return w.TsString;
}

}  // namespace zu
