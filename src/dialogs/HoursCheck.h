#pragma once
// The arithmetic of a subject's hours page: per-lesson-type settings taken
// from the dialog's rows, the limits filled in automatically, the proposal
// of "自动计算" and the plausibility check of "检测合理性". Hours count the
// lessons of the whole cycle of 周数 weeks; the limit tables are indexed by
// the weekly count (hours ÷ 周数, rounded up).

#include <QList>
#include <QString>
#include <array>

#include "model/Records.h"

namespace zu {

// Sub-items 1 to 8 of one row of the lesson-type list, as texts:
// 课时, 连堂, 日最大课时, 间隔天数, 上午最大课时数, 下午最大课时数, 分组, 折算.
using LessonTypeRow = std::array<QString, 8>;

LessonTypeRow RowOfSettings(const LessonTypeSettings& s);

// Lessons a week for `hours` lessons per cycle (rounded up).
int WeeklyCount(int hours);

// Takes every row into `settings` (one per row): the hours are at least
// the must-slot count of `requirements` (a slot with entry "9" whose lesson
// type is the row's counts once per week), a field whose text is no number
// keeps its value, a weighting of 0 or less becomes 100. When no type has a
// day maximum, every type's limits are filled in from its hours. Returns
// the total of the hours.
int TakeLessonTypeSettings(const QList<LessonTypeRow>& rows, const QString& requirements,
                           QList<LessonTypeSettings>& settings);

// The automatic limits of every type (apply step, and the rows' proposal).
void FillAutomaticLimits(QList<LessonTypeSettings>& settings);

// "自动计算" on the boxes of row `typeRow` (1-based); returns the new boxes.
LessonTypeRow AutoCalculateRow(int typeRow, const LessonTypeRow& boxes);

// "检测合理性" on the boxes of row `typeRow`: the message to show.
QString CheckHoursRow(int typeRow, const LessonTypeRow& boxes);

}  // namespace zu
