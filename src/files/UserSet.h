#pragma once
// userset.xml beside the program: the last timetable file.

#include <QString>

namespace zu {

// Records `FileName` as the last timetable file, relative to the program
// folder when it lies inside it, in a fresh userset.xml. False when the file
// could not be written (the old one then stays whole).
bool CheckMenuFile(QString FileName);

// Where userset.xml is written; tests point it into a temporary folder
// ("" goes back to the place beside the program).
QString UserSetPath();
void SetUserSetPath(const QString& path);

}  // namespace zu
