#pragma once
// Texts of the timetable grid: the slot information box, the clipboard copy
// and the lists the class picker exchanges.

#include <QList>
#include <QString>
#include <QStringList>

namespace zu {

// What every week of the cycle holds in the slot, in the class view (`tea`
// negative) or the teacher view. `showZou` is the week shown (-1 all),
// used to find a combined course of the class.
QString SlotInfoText(qint16 ban, qint16 tea, qint16 slot, qint16 showZou);
// Planned and placed lessons per lesson type of the class subject `km`
// named `kmName` in the tile.
QString TileInfoText(qint16 ban, qint16 km, const QString& kmName);

// A tab before and after every day name, then per period its name, a tab
// and each cell's text followed by a tab; every line ends with CR LF.
// cells[p][d] is the text of period p, day d.
QString TimetableClipboardText(const QStringList& days, const QStringList& periods,
                               const QList<QStringList>& cells);

// One entry per slot, "1" at `slot`, joined by "|".
QString SingleSlotMask(int slot, int slotCount);

// A grade of the class picker and its classes not left out.
struct PickerGrade {
  QString key;   // "LJ_" & grade index
  QString text;  // grade name
  struct Class {
    QString key;   // class key & "_" & class index
    QString text;  // class name
  };
  QList<Class> classes;
};
// Grades in order, each with its classes in class order whose index is not
// listed in `NoSelectBans` ("|"-joined whole numbers, "" none).
QList<PickerGrade> ClassPickerTree(const QString& NoSelectBans);
// The class index of a class node's key: the text after its last "_".
int ClassIndexOfPickerKey(const QString& key);

// The class indexes of a picker result, in its order (blank entries and
// entries that are no number are skipped).
QList<qint16> PickedClasses(const QString& SelectBans);

}  // namespace zu
