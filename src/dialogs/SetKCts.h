#pragma once
// The combined-class courses as the editor handles them: the slot text of a
// course, storing the shown course, new and deleted courses.

#include <QString>
#include <QStringList>

#include "model/Records.h"

namespace zu {

// "1|" for a held slot, "|" for any other, over the whole list; "" when no
// slot is held.
QString CourseSlotText(const SpecialCourseRecord& course);
// Every class key, grade by grade (order of Grades), then in class order;
// classes of no listed grade are left out.
QStringList ClassKeysByGrade();

// What the editor shows of one course.
struct ShownCourse {
  QString 课程;
  QStringList 教师;
  QStringList 班级;
  QString slotText;  // "|"-list, "1" = held
  qint16 周 = -1;
};

// Writes the shown course into record `t` and applies every combined course.
// Cells the course held before and holds no more are emptied, so a class
// unticked or a slot given up keeps no lesson of it.
void StoreSpecialCourse(qint16 t, const ShownCourse& shown);
// The record a new course goes into (record 0 while it is empty, else the
// last one when empty, else a new one), filled with the name; its index.
qint16 NewSpecialCourse(const QString& name);
// Removes course `t` and its own lessons (other courses in the same cells
// stay), then applies the rest; the index to show next.
qint16 DeleteSpecialCourseRecord(qint16 t);

}  // namespace zu
