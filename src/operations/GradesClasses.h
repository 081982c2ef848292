#pragma once
// Grades and classes: adding, renaming, reordering and deleting them, with the
// class keys of combined courses, the teachers' class indexes, the cells'
// owner and the object tree kept in step.
// Names and keys are taken by value: a caller may pass a field of the very
// record an operation renames or removes.

#include <QString>

namespace zu {

qint16 NextGradeId();
// Index of the grade (new or already present); -1 for a blank name or one
// that cannot be stored.
qint16 AddGrade(QString name);
qint16 RenameGrade(QString oldName, QString newName);
qint16 RenameGradeShort(QString shortName, QString text);
qint16 SwapGrades(qint16 a, qint16 b);
qint16 DeleteGrade(QString name);

qint16 NextClassId();
qint16 AddClass(QString grade, QString name);
qint16 RenameClass(qint16 ban, QString newName);
qint16 SetClassShortName(qint16 ban, QString text);
// -1 when exchanged; 0 when refused (bad index, same class, other grade).
qint16 SwapClasses(qint16 a, qint16 b);
qint16 DeleteClass(qint16 ban);

}  // namespace zu
