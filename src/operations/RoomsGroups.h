#pragma once
// Shared classrooms and the subject or teaching groups, with every name that
// refers to them and the object tree kept in step.

#include <QString>

namespace zu {

// Index of the room (new or already present); -1 for a name that cannot be
// stored. An empty pinyin code takes the name's initials.
qint16 AddRoom(const QString& name, const QString& pinyin);
// Both names are trimmed in the caller's variable, also when refused.
qint16 RenameRoom(const QString& oldName, QString& newName);
qint16 DeleteRoom(const QString& name);

qint16 AddGroup(const QString& name, const QString& pinyin, qint16 kind, qint16 isSubject);
qint16 RenameGroup(QString& oldName, QString& newName);
qint16 SwapGroups(qint16 a, qint16 b);
qint16 DeleteGroup(const QString& name);
// Hands the group template's lesson-type settings to every class subject of
// that name.
void PushGroupTemplate(qint16 gp);

}  // namespace zu
