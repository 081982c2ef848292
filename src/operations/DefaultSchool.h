#pragma once
// The school the program starts with: a new school of seven days and seven
// periods, optionally with a small two-week sample.

#include <QDate>

namespace zu {

// Resets the model, builds the sample school, makes sure the limit tables
// exist and shows the main window.
void StartDefaultSchool(QDate today = QDate::currentDate());
// sample == 1 builds the two-week sample school; anything else an empty
// one-week school.
void BuildDefaultSchool(qint16 sample, QDate today = QDate::currentDate());

}  // namespace zu
