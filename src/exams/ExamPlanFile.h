#pragma once
// The exam plan file: an XML document of its own (root 监考表信息, version
// "V3.0"), bound to the school that wrote it.

#include <QByteArray>
#include <QString>

#include "exams/ExamPlan.h"

namespace zu {

enum class PlanReadResult { Ok, NotFound, NotPlanFile, WrongVersion, OtherSchool };

// The document text of the plan, elements in the file's order.
QByteArray ExamPlanDocument(const ExamPlan& plan);

// Writes the plan to the path, asking before an existing file is replaced;
// says "成功保存监考文件。" when written. Gives whether it was.
bool WriteExamPlanFile(const ExamPlan& plan, const QString& path);

// Reads a plan document into `out` after the checks of 类型, 版本 and the
// school name; `out` is left alone when they fail. `refusal` gets the
// message of a refused document.
PlanReadResult ReadExamPlanDocument(const QByteArray& bytes, ExamPlan& out,
                                    QString* refusal = nullptr);

// Reads the file at the path into the plan, with the messages of every
// outcome (but "没有找到此文件！", which the caller shows with its chooser).
// The plan keeps the path it was read from. A refused file changes nothing.
PlanReadResult ReadExamPlanFile(const QString& path, ExamPlan& plan);

}  // namespace zu
