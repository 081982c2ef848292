#pragma once
// What the grid's menu commands do to the school, apart from the windows
// they open: lesson types of slots, clearing a timetable, a teacher's
// courses, combined lessons, half-days and period properties.

#include <QList>
#include <QString>

namespace zu {

// Gives the cells the lesson type; where the type really changes, the
// lesson of every class in that cell is cleared (guarded, recorded), since
// it was placed for the old type.
void SetCellsLessonType(const QList<int>& cells, qint16 type);

// Every lesson of the class but locked and combined ones (guarded, recorded).
void ClearClassTimetable(qint16 ban);
// Every lesson the teacher gives but combined ones and locked class cells.
void ClearTeacherTimetable(qint16 tea);

// The courses offered to a teacher: per subject group, every class course
// of that name, "-1|class|course|grade|true/false|teacher", joined by ",".
QString TeacherCourseOffer(qint16 tea);
// Assigns the ticked courses of `reply` to the teacher and takes him off
// the offered ones left unticked; courses not in `offer` stay as they are.
void ApplyTeacherCourseReply(qint16 tea, const QString& offer, const QString& reply);

// Classes that may not join a combined lesson of class `ban` at `slot`: the
// class itself and those with a combined lesson there in the weeks
// considered (`week` -1 all). "|"-joined indexes.
QString CombinedExclusionList(qint16 ban, qint16 slot, qint16 week);

// Half-day of the periods: morning makes periods 0..period morning,
// afternoon makes period..last afternoon.
void SetHalfDayFrom(qint16 period, bool morning);
// The period's exchange string "|name|True|上午课|start|end".
QString PeriodJsStr(qint16 period);
// Writes a reply of the period dialog into the period (nothing for "").
void ApplyPeriodJsStr(qint16 period, const QString& reply);

}  // namespace zu
