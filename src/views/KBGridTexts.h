#pragma once
// What the classic timetable grid shows: the owner class of every cell as
// the grid sees it, the captions and tooltips of its cells in every week
// view and view mode, the course-list counts and the cell colours.

#include <QList>
#include <QString>

namespace zu {

struct KBGridState {
  qint16 Tea = 0;        // negative: class mode
  qint16 Ban = 0;        // class of class mode; negative there: nothing shown
  qint16 DispZou = 0;    // -1 expanded, 0 merged, k week k
  qint16 DispLR = 0;     // 0 subject, 1 teacher, 2 room, 3 initials/class, 4 preset
  QList<qint16> KbThis;  // owner class per cell, -1 none

  bool ClassMode() const { return Tea < 0; }
  qint16 Owner(qsizetype n) const { return n >= 0 && n < KbThis.size() ? KbThis[n] : qint16(-1); }
};

// Rebuilds KbThis for Tea and Ban and gives the title. Teacher mode turns a
// negative Ban into 0; class mode keeps it, and a class that does not exist
// owns no cell and has no title.
QString ResetKbThis(KBGridState& s);

// The short or full name of a class by 课表简化; "" for none.
QString ClassLabel(qint16 cls);
// The caption of cell n in the expanded and single-week views.
QString CellText(const KBGridState& s, qsizetype n);
// The caption of a slot in the merged view.
QString MergedCellText(const KBGridState& s, int period, int day);
// The tooltip of label n (its caption given) in the merged and single-week
// views; it covers the weeks of n's slot.
QString CellTipText(const KBGridState& s, qsizetype n, const QString& caption);

// The count text beside course i of a class and its fore colour.
struct CourseCount {
  QString text;
  quint32 color = 0;
};
CourseCount CourseCountOf(qint16 ban, qint16 i);

// Fore colour of cell label n with that caption: grey for "自动", blue for a
// lesson type other than the first, else black.
quint32 CellForeColor(qsizetype n, const QString& caption);

}  // namespace zu
