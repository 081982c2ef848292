#pragma once
// The limit tables: default limits of a subject by its lessons a week.

#include <QString>

namespace zu {

void BuildLimitTables();
void RaiseLimitTables();
void ApplyLimitTables(qint16 ban, qint16 km, qint16 type);
void ApplyLimitTablesAll();
void RecountSubjectLessons(qint16 ban, qint16 km);

}  // namespace zu
