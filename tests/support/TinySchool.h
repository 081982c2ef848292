#pragma once
// Builds tiny schools straight into the model for test fixtures, without the
// operations: a week shape, classes, teachers and class subjects.

#include <QString>

#include "model/School.h"

namespace zu::test {

// Resets the whole process-wide school (settings, lists, run-time state and
// the change record) to a small shape: `days` days, `periods` periods (all
// morning, one section, lesson type 0), `weeks` weeks, one lesson type
// "正课", every school preset "自动", no entities.
void ResetSchool(int days = 5, int periods = 4, int weeks = 1);

// A grade (added when missing) and a class in it; returns the class index.
qint16 AddTinyClass(const QString& grade, const QString& name);
qint16 AddTinyTeacher(const QString& name);
// A subject of the class with its teacher (may be "") and lessons of type 0;
// a subject group of that name is added when missing. Returns the index.
qint16 AddTinySubject(qint16 ban, const QString& name, const QString& teacher, int lessons);
// A room with its class limit (0: the class's own) and 特殊情况; returns
// its name.
QString AddTinyRoom(const QString& name, qint16 classes, const QString& arrangement = {});
// Writes a lesson into a cell and the teacher's occupancy (no rules).
void PutLesson(qint16 ban, qint16 cell, const QString& subject);

}  // namespace zu::test
