#pragma once
// Appending a period to the school day and removing the last one, for every
// class, subject, teacher and combined course at once.

#include <QString>

namespace zu {

qint16 AddPeriod(QString name, qint16 flag, qint16 halfDay, qint16 lessonType);
void RemoveLastPeriod();

}  // namespace zu
