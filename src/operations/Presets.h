#pragma once
// Whole-timetable operations on the class cells: presets made into locked
// lessons, hand-made locks removed, the timetable cleared, subject settings
// and presets copied between classes.

#include <QtGlobal>

namespace zu {

void ApplyAllPresets(qint16& keepLocks);
void ApplyClassPresets(qint16& ban, qint16& keepLocks);
void UnlockAutoPresetCells(qint16 ban);
void ClearTimetable();
void ResetGroupMembership();
// A negative source class copies from the template of group `km`. Mode 0
// copies everything, 1 the lesson-type settings, 2 the requirement codes.
void CopySubjectSettings(qint16 sourceBan, qint16 km, qint16 targetBan, qint16& mode);
void CopyPresets(qint16 sourceBan, qint16 targetBan);
// Clears every lesson of the class that stands where the preset in force
// leaves no lesson position (combined lessons aside), which the check after
// the next open would drop without a word, and names them in a message.
// For the commands that change a class's presets or its choice of them.
void ClearLessonsWithoutPosition(qint16 ban);
// The class's choice of presets stored: its own (`own` -1) or the school's
// (0). Own presets never set up start as the school's. Lessons the presets
// then in force leave without a position are cleared as above.
void SetOwnPresets(qint16 ban, qint16 own);

}  // namespace zu
