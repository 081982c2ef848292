#pragma once
// The lessons of a class or teacher that changed since the file was loaded,
// as rows (slot text, old, new) of GridBuffer.

#include <QtGlobal>

namespace zu {

qint16 ClassChangeList(qint16 ban);
qint16 TeacherChangeList(qint16 tea);

}  // namespace zu
