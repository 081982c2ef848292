#pragma once
// Raising the per-lesson-type limits of a class's subjects to the floors of
// the school's limit tables.

#include <QtGlobal>

namespace zu {

// For every lesson-type record of every subject of the class, raises the day,
// morning and afternoon maxima, the doubles and the gap days to the table
// entries for its lessons per week (rounded up). Never lowers. Always -1.
qint16 RaiseLimitFloors(qint16 ban);

}  // namespace zu
