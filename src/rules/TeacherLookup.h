#pragma once
// FindTeacher for the inner loop of the placement test: the same answer,
// remembered per name text. Every teacher name a result rests on is pinned
// (a copy holds its buffer), so a renamed, added or removed teacher is seen
// by comparing buffers, without comparing any text.

#include <QString>

namespace zu::rules {

// As FindTeacher(name).
qint16 TeacherIndexOf(const QString& name);

// Drops what is remembered (tests).
void ForgetTeacherIndex();

}  // namespace zu::rules
