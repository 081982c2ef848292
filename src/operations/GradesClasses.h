#pragma once
// Grades and classes: adding, renaming, reordering and deleting them, with the
// class keys of combined courses, the teachers' class indexes, the cells'
// owner and the object tree kept in step.

#include <QString>

namespace zu {

qint16 NextGradeId();
// Index of the grade (new or already present); -1 for a blank name or one
// that cannot be stored.
qint16 AddGrade(const QString& name);
qint16 RenameGrade(const QString& oldName, const QString& newName);
qint16 RenameGradeShort(const QString& shortName, const QString& text);
qint16 SwapGrades(qint16 a, qint16 b);
qint16 DeleteGrade(const QString& name);

qint16 NextClassId();
qint16 AddClass(const QString& grade, const QString& name);
qint16 RenameClass(qint16 ban, const QString& newName);
qint16 SetClassShortName(qint16 ban, const QString& text);
// -1 when exchanged; 0 when refused (bad index, same class, other grade).
qint16 SwapClasses(qint16 a, qint16 b);
qint16 DeleteClass(qint16 ban);

}  // namespace zu
