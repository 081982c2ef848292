#pragma once
// The names typed into the new-class dialog.

#include <QString>

namespace zu {

// Adds one class per "|"-separated part of `names` to the grade, in order,
// and returns the index the last part gave (-1 for a blank or refused one).
qint16 AddClassesFromText(const QString& grade, const QString& names);

}  // namespace zu
