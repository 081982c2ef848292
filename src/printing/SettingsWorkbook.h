#pragma once
// The settings workbook: import, and export in three styles.

#include <QString>

namespace zu {

void InPutSet(const QString& FileName);
void OutKbSet(const QString& FileName);
void OutKbSet2(const QString& FileName);
void OutKbSet3(const QString& FileName);

}  // namespace zu
