#pragma once
// Reading the classroom dialog's boxes.

#include <QString>

namespace zu {

// The number at the start of the text, rounded to a whole number and held
// in the 16-bit range: "2.6" gives 3, "2个" 2, "abc" 0.
qint16 ClassesAtOnceOfText(const QString& text);

}  // namespace zu
