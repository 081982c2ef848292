#pragma once
// "全部导出": the plan as a workbook with a sheet by room ("教室监考表") and
// a sheet by teacher ("教师监考表"), handed to the user unsaved.

#include <memory>

#include "exams/ExamPlan.h"
#include "exams/ExamProgress.h"
#include "platform/Workbook.h"

namespace zu {

// The entries of a place list joined with "/" (an empty place keeps its
// separator).
QString JoinedNames(const QStringList& names);
// The last exam period and the last exam day that hold an exam (0 when
// none), over every arrangement of a slot.
int LastExamPeriod(const ExamPlan& plan);
int LastExamDay(const ExamPlan& plan);

std::shared_ptr<platform::Workbook> BuildExamPlanWorkbook(const ExamPlan& plan,
                                                          ExamProgress& progress);
// Builds the workbook and hands it over to be shown.
void ExportExamPlanWorkbook(const ExamPlan& plan, ExamProgress& progress);

}  // namespace zu
