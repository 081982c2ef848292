#pragma once
// Commands of the rooms, classes, invigilators and settings pages, on the
// plan alone; the pages open the dialogs and refresh their lists.

#include <QString>
#include <QStringList>
#include <optional>

#include "exams/ExamPlan.h"

namespace zu {

// Rooms. Removes the first room named `name`; the last room left becomes the
// empty placeholder. Gives whether a room went.
bool DeleteExamRoom(ExamPlan& plan, const QString& name);
// The text the room dialog proposes for a new room.
QString NewRoomProposal(const ExamPlan& plan);
// Adds the room the dialog gave back (名称|教室名|考生来源); nothing for an
// empty classroom, a message for one already used. Gives whether it added.
bool AddExamRoom(ExamPlan& plan, const QString& roomText);
void ResetRoomNames(ExamPlan& plan);

// Classes and the pool: the commands share their list rules.
// The class keys not yet taking part, each followed by "|".
QString ClassChoices(const ExamPlan& plan);
// Adds a class typed or picked; a message when it is there already or holds
// a list separator.
bool AddClassEntry(ExamPlan& plan, const QString& answer);
// Teacher names not in the pool, joined by ",".
QString PoolChoices(const ExamPlan& plan);
// Adds the chosen teacher (the dialog's answer) to the pool.
bool AddPoolEntries(ExamPlan& plan, const QString& answer);
// Removes every entry equal to `text`; a single entry is emptied instead.
void RemoveListEntries(QStringList& list, const QString& text);

// The invigilator count typed: "0" & the trimmed text as a whole 16-bit
// number, halves to even; nullopt leaves the count as it was.
std::optional<qint16> InvigilatorCountOf(const QString& typed);

}  // namespace zu
