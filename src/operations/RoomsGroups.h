#pragma once
// Shared classrooms and the subject or teaching groups, with every name that
// refers to them and the object tree kept in step.
// Names and keys are taken by value: a caller may pass a field of the very
// record an operation renames or removes.

#include <QString>

namespace zu {

// Index of the room (new or already present); -1 for a name that cannot be
// stored. An empty pinyin code takes the name's initials.
qint16 AddRoom(QString name, QString pinyin);
// Both names are trimmed in the caller's variable, also when refused; the
// rename works on copies, so a field of the room itself may be passed.
qint16 RenameRoom(QString oldName, QString& newName);
qint16 DeleteRoom(QString name);

qint16 AddGroup(QString name, QString pinyin, qint16 kind, qint16 isSubject);
qint16 RenameGroup(QString& oldName, QString& newName);
qint16 SwapGroups(qint16 a, qint16 b);
qint16 DeleteGroup(QString name);
// Hands the group template's lesson-type settings to every class subject of
// that name.
void PushGroupTemplate(qint16 gp);

}  // namespace zu
