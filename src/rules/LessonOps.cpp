#include "rules/LessonOps.h"

#include "model/ChangeRecord.h"

namespace zu {

qint16 CanPlaceLesson(qint16, qint16, qint16, qint16&, qint16&, qint16&) { return 0; }

qint16 CanPlaceAllWeeks(qint16, qint16, qint16, qint16&, qint16, qint16&) { return 0; }

qint16 PlaceLesson(qint16, qint16, qint16, qint16, qint16, qint16&) { return 0; }

qint16 PlaceLessonAllWeeks(qint16, qint16, qint16, qint16, qint16) { return 0; }

qint16 ClearLesson(qint16, qint16, qint16, qint16, qint16) { return -1; }

qint16 ClearLessonAllWeeks(qint16, qint16, qint16&) { return 0; }

qint16 SameSection(qint16&, qint16&) { return 0; }

qint16 SameSection(qint16&, qint16& cellA, qint16& cellB) { return SameSection(cellA, cellB); }

qint16 DaySpan(qint16, qint16) { return 0; }

void InstallLessonOperations() { SetPlaceLessonForUndo(&PlaceLesson); }

}  // namespace zu
