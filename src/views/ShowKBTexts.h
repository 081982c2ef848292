#pragma once
// What the cells of a pop-up timetable show: the owner of every cell, the
// text, tip and colour of every slot for the display mode and week chosen,
// and how the window finds its class or teacher again after the lists
// changed. Reads the school only.

#include <QList>
#include <QString>

namespace zu::showkb {

// The shown object and the choices of one window.
struct View {
  qint16 Tea = 0;       // teacher shown; negative: the class Ban
  qint16 Ban = 0;       // class shown in the class view
  qint16 DispZou = -1;  // -1 all weeks, else that week (0 = the first)
  qint16 DispLR = 0;    // display mode 0..4
  // The class whose cell holds the shown lesson, per cell; -1 none.
  QList<qint16> CellOwner;
};

// Fills CellOwner for cells 0..LastCell: the class everywhere in a class
// view; in a teacher view the class taught there, and for a combined lesson
// the first class of the combined course.
void FillCellOwner(View& v);

// Short or full class name as 课表简化 says; "" for no class.
QString ClassLabel(qint16 ban);

// The window caption: the class key or the teacher's name, then "的课表".
QString Caption(const View& v);

// The text of one week copy (owner given) in the current mode.
QString SingleWeekText(const View& v, int cell);
// The text of every week copy of `slot` at once.
QString MergedCellText(const View& v, int slot);
// What the label of `slot` shows for the week chosen.
QString SlotText(const View& v, int slot);
// Its tip: the full text of every week copy, joined by "/".
QString SlotTip(const View& v, int slot);

enum class TextColour { Black, Grey, Blue };
// "自动" grey; else blue when the slot's lesson type is not the first.
TextColour SlotTextColour(const QString& text, int slot);

// The object shown, found again: `index` while it still holds `name`, else
// the first one of that name; -1 when there is none (deleted or renamed).
qint16 FollowClass(qint16 index, const QString& key);
qint16 FollowTeacher(qint16 index, const QString& name);

}  // namespace zu::showkb
