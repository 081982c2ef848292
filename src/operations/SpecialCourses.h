#pragma once
// Combined-class courses: one subject taught to several classes together.
// The list `SpecialCourses` is the truth; the marks in class cells and in the
// teachers' occupancy are derived from it by ApplySpecialCourses.

#include <QString>

#include "model/Records.h"

namespace zu {

// Clears every combined mark, writes every course again, then checks the
// model.
void ApplySpecialCourses();
// The last course that already holds one of the classes ("|"-joined class
// indexes) in one of the masked slots ("|" entries, "1" = held) in the week
// (-1 = any week); -1 when none.
qint16 FindSpecialCourseConflict(QString classes, QString mask, qint16 week);
// Index of the new course, or of the course already holding one of those
// class slots (then nothing is added). An empty teacher list takes the
// teachers of the subject in the named classes.
qint16 AddSpecialCourse(QString classes, ClassSubjectRecord subject, QString mask, qint16 week,
                        QString teachers);
// The index; 0 for a negative index (nothing done).
qint16 DeleteSpecialCourse(qint16 k);
// Dissolves the course holding the class slot; its index, -1 when none.
qint16 DeleteSpecialCourseAt(qint16 ban, qint16 slot, qint16 week);

}  // namespace zu
