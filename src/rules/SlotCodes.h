#pragma once
// Requirement codes of a class subject (or of a group's template, class -1):
// their text form and applying them to the class timetable. Code 9 and the
// lock of the subject's lesson are kept in step both ways.

#include <QString>

namespace zu {

// The codes joined by "|" with every "0" removed; "" when all are 0. For a
// class subject the stored codes first take 9 where its lesson stands locked
// (and lose a 9 where it stands unlocked).
QString SlotCodesToText(qint16 ban, qint16 km);
// Reads a text form (entries beyond the last slot ignored, missing ones 0)
// and stores it, then applies the codes. False, with nothing changed, when
// an entry is no whole number of 16 bits or the indexes name nothing.
bool TextToSlotCodes(qint16 ban, qint16 km, const QString& text);
// Makes the class timetable obey the subject's codes: 1 removes its lesson,
// 9 places it locked, any other code unlocks it. Empties the change record
// first; the removals and placements are then its only entries.
void ApplySlotCodes(qint16 ban, qint16 km);

}  // namespace zu
