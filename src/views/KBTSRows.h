#pragma once
// What the slot information strip shows for one slot of one class: the
// heading, one row per week of the cycle and the combined-class text.

#include <QList>
#include <QString>

namespace zu {

struct KBTSRow {
  QString Lock;  // "锁定" or ""
  QString Zou;   // "第1周"
  QString KM;
  QString Tea;
  QString Room;
  QString Set;            // preset, with " 合班" for a combined lesson
  QString XZ;             // lesson type name
  bool combined = false;  // the teacher is then no link
};

struct KBTSContent {
  QString slotText;  // day name & " " & period name
  QString heading;   // class key & " " & slotText; "" when ban is negative
  QList<KBTSRow> rows;
  bool showCombined = false;
  QString combinedText;  // lines end with "\n"
};

// The strip for class `ban` and the slot of cell `njs` (any week of it).
// Parts the model cannot give (an index out of range) stay empty.
KBTSContent MakeKBTSContent(qint16 ban, qint16 njs);

// The first class whose key starts `caption`; -1 when none.
qint16 ClassOfHeading(const QString& caption);

}  // namespace zu
