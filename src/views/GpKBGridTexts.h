#pragma once
// Who uses one classroom or one group in each lesson: the count and detail
// texts per cell of the classroom and group timetable, the labels of its week
// views and the detail text of a clicked lesson. Reads the school only.

#include <QString>
#include <QStringList>

#include "model/Records.h"

namespace zu::gpkb {

// The object a room or group timetable shows.
struct Target {
  qint16 kind = -1;      // 1 classroom, 0 group, any other: nothing
  QString name;          // the room's or group's 名称
  bool subject = false;  // a subject group (matched by course), else a teaching group
};

// The room (Gpxz 1) or group (Gpxz 0) of that index as it is now; kind -1
// when the index names none.
Target TargetOf(qint16 Gpxz, qint16 GpNo);

// Whether a class cell is a lesson of the target: a room by the cell's room,
// a subject group by its course, a teaching group by its teacher (any of the
// teachers of a combined lesson) belonging to the group.
bool CellMatches(const Target& t, const CellRecord& k);

// Per cell 0..LastCell: the number of classes there ("" none) and, class by
// class, "年级名班名 课程/".
struct Gathered {
  QStringList count;
  QStringList detail;
};
Gathered Gather(const Target& t);

// The title, "" when there is no object.
QString Title(const Target& t);

// The caption and tip of one label.
struct CellLabel {
  QString caption;
  QString tip;
};
// The slot's first week when all weeks agree, else "★★".
CellLabel MergedLabel(const Gathered& g, int slot);
// The cell shown for week `week` (1 = the first; above the cycle: the last).
int WeekCell(int slot, int week);

// The lesson of cell `js` week by week: the day and period, then under each
// week heading every class that uses the target there with its course,
// teacher and preset. Lines end in "\r\n".
QString DetailText(const Target& t, qint16 js);

}  // namespace zu::gpkb
