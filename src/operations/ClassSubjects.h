#pragma once
// The subjects of a class and the teachers: adding, renaming, reordering and
// deleting them, a teacher's special arrangement of the week, and giving a
// class subject its teacher. Every change is carried into the records that
// name the teacher or hold the subject's lessons, and into the object tree.
// Names and keys are taken by value: a caller may pass a field of the very
// record an operation renames or removes.

#include <QString>
#include <QStringList>

namespace zu {

// Index of the subject in the class (new or already present); -1 for a name
// that cannot be stored.
qint16 AddClassSubject(qint16 ban, QString name, QString room);
// Index the subject had; -2 for "", -1 for "自动", -3 when absent.
qint16 DeleteClassSubject(qint16 ban, QString name);

qint16 NextTeacherId();
// Index of the teacher (new or already present); -1 for a blank name or one
// that cannot be stored. An empty pinyin code takes the name's initials.
qint16 AddTeacher(QString name, QString pinyin);
// Names are unique in the school: a school read from outside calls this
// once, before anything looks a teacher up by name. Every teacher carrying a
// name an earlier one carries gets the first free name of the form
// "张三(2)", "张三(3)"... What its own bookings show goes with it: the lessons
// they hold and those lessons' class subjects, its place in the combined
// courses it is booked for, and the partner entries answering its own. All
// else naming the old name (courses without its lessons among them) stays
// with the first. Lessons stay where they are. The new names, in list order.
QStringList RenameNamesakes();
qint16 SwapTeachers(qint16 a, qint16 b);
// Index of the teacher; -1 when the new name is blank, cannot be stored or is
// taken, or the old one is absent.
qint16 RenameTeacher(QString oldName, QString newName);
// Renames teacher `t`. Index of the teacher; -1 as RenameTeacher, or for a
// bad index.
qint16 RenameTeacherAt(qint16 t, QString newName);
// Index the teacher had; -1 when absent.
qint16 DeleteTeacher(QString name);
// Replaces the teacher's special arrangement (one "|" entry per slot: "",
// "1" or a partner teacher) and keeps partner entries symmetric. Index of the
// teacher; -1 when absent.
qint16 SetTeacherSlotConstraints(QString name, QString text);

// Index of the subject in the class; -1 when a name cannot be stored.
qint16 AssignSubjectTeacher(qint16 ban, QString teacher, QString subject);
// Index of the subject; negative when the class has no such subject taught
// by that teacher.
qint16 RemoveSubjectTeacher(qint16 ban, QString teacher, QString subject);
// Index of the subject; -1 when the class has no such subject taught by
// `oldTeacher` or a name cannot be stored.
qint16 ChangeSubjectTeacher(qint16 ban, QString oldTeacher, QString subject, QString newTeacher);

}  // namespace zu
