#pragma once
// The start procedure of the timetabling program.

#include <QDate>
#include <QString>

namespace zu {

// Runs after the frontend is installed: version text, data folder, school
// name, the sample school, then the timetable named on the command line (or
// the remembered one when userset.xml exists).
void Main(const QString& commandLine, QDate today = QDate::currentDate());

}  // namespace zu
