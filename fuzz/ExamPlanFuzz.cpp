// Fuzzes the exam plan file reader: any bytes either give a plan of the
// window's shape or are refused with the open plan left as it was.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "exams/ExamPlan.h"
#include "exams/ExamPlanFile.h"
#include "model/School.h"

namespace {

bool WellShaped(const zu::ExamPlan& p) {
  if (p.堂.size() != zu::kExamSlots || p.考试日期.size() != zu::kExamDays || p.考室.isEmpty())
    return false;
  for (const zu::ExamSlot& s : p.堂)
    if (s.具体安排.isEmpty()) return false;
  for (const zu::ExamRoom& r : p.考室)
    if (r.监考表.size() != zu::kExamSlots) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The school of the seed file tests/data/exams/plan_v3.xml.
  zu::M.学校名 = QStringLiteral("实验中学");
  static const zu::ExamPlan open = [] {
    zu::ExamPlan p;
    zu::ResetExamPlan(p, QDate(2026, 3, 4));
    p.PlanFilePath = QStringLiteral("/open/plan.xml");
    return p;
  }();
  zu::ExamPlan plan = open;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (zu::ReadExamPlanDocument(bytes, plan) == zu::PlanReadResult::Ok) {
    if (!WellShaped(plan) || plan.PlanFilePath != open.PlanFilePath) std::abort();
  } else if (!plan.SameContents(open) || plan.PlanFilePath != open.PlanFilePath) {
    std::abort();
  }
  return 0;
}
