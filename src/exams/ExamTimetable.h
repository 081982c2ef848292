#pragma once
// The exam timetable: automatic fill from the school's subjects, clearing,
// the conflict check and the captions of the slot buttons.

#include <QDate>
#include <QList>
#include <QString>

#include "exams/ExamPlan.h"

namespace zu {

// "2008.1.22": no leading zeros.
QString ExamDateText(const QDate& date);

// Three subjects a day in the first three periods, in the order of the
// subject groups, from five days after today; at most 21.
void AutoFillTimetable(ExamPlan& plan, const QDate& today = QDate::currentDate());
// Every slot without time and exams, every date empty.
void ClearTimetable(ExamPlan& plan);
// Per slot: whether it holds an exam that some grade writes more than once.
QList<bool> ConflictSlots(const ExamPlan& plan);
// The time, then a line per arrangement with a subject ("年级 科目", or the
// subject alone for all grades), lines joined by CR LF.
QString SlotCaption(const ExamSlot& slot);

}  // namespace zu
