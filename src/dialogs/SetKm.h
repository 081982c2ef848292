#pragma once
// The course settings string: one class course as ","-joined fields (class,
// course index, subject, teacher, room, requirement text, then the lessons
// per cycle of each lesson type). No quoting: names must not hold ",".

#include <QString>

namespace zu {

// The string of course `kmX` of class `banX`; for a negative `kmX` (or an
// index that names nothing) the empty form, T + 6 commas (T lesson types).
QString KmsetToStr(qint16 banX, qint16 kmX);
// The empty form the dialog starts from: T + 7 commas.
QString EmptyKmset();
// Applies `strX` to course `kmX` of class `banX` (added first for -1): the
// teacher, room, requirement codes and lessons of every type all go to that
// one course. The course index, or 0 when nothing was applied (blank
// subject, no such class or course, a subject name that cannot be stored).
qint16 StrtoKmset(qint16 banX, qint16 kmX, const QString& strX);

}  // namespace zu
