/*
 * Fills, clears and checks the exam timetable held in a plan, and words its slots for display.
 * Slots lie in one flat list, day after day, so a slot's index is its period plus kExamPeriods
 * times its day. The subjects and grades come from the global school model M, which is only read.
 */
#include "exams/ExamTimetable.h"

#include "model/School.h"

namespace zu {

QString ExamDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy.M.d")); }

void AutoFillTimetable(ExamPlan& plan, const QDate& today) {
  // Both lists get their full length first, because the code below writes to them by index.
  plan.考试日期.resize(kExamDays);
  plan.堂.resize(kExamSlots);
  plan.考试日期[0] = ExamDateText(today.addDays(5));
  for (ExamSlot& s : plan.堂) s.具体安排 = {ExamArrangement{}};
  static const QString times[3] = {QStringLiteral("9:00-11:00"), QStringLiteral("13:00-14:30"),
                                   QStringLiteral("15:00-16:30")};
  int p = 0, d = 0;
  for (qsizetype g = 0; g < M.Groups.size(); ++g) {
    const GroupRecord& group = M.Groups[g];
    if (group.是否科目 == 0) continue;
    // The fourth subject has p = 0 and d = 1, so it lands in slot kExamPeriods, the first of the
    // second day.
    const int slot = p + kExamPeriods * d;
    if (slot >= kExamSlots) break;
    plan.堂[slot].具体安排 = {ExamArrangement{k所有年级, group.名称, QString()}};
    plan.堂[slot].时间 = times[p];
    if (++p == 3) {
      p = 0;
      // The next day is dated only while groups remain and the day exists; day 1 gets today plus
      // 6.
      ++d;
      if (g != M.Groups.size() - 1 && d < kExamDays)
        plan.考试日期[d] = ExamDateText(today.addDays(d + 5));
    }
  }
}

void ClearTimetable(ExamPlan& plan) {
  plan.堂 = QList<ExamSlot>(kExamSlots, EmptyExamSlot());
  plan.考试日期 = QStringList(kExamDays, QString());
}

QList<bool> ConflictSlots(const ExamPlan& plan) {
  QList<bool> red(plan.堂.size(), false);
  for (const GradeRecord& g : M.Grades)
    for (const GroupRecord& s : M.Groups) {
      // Last slot where this grade writes this subject, -1 before the first. An exam in slots 2, 9
      // and 15 marks 2 and 9, then 9 and 15; two matching arrangements within one slot mark that
      // slot.
      qsizetype previous = -1;
      for (qsizetype i = 0; i < plan.堂.size(); ++i)
        for (const ExamArrangement& a : plan.堂[i].具体安排) {
          if (a.科目 != s.名称 || (a.年级 != g.名称 && a.年级 != k所有年级)) continue;
          if (previous >= 0) red[previous] = red[i] = true;
          previous = i;
        }
    }
  return red;
}

QString SlotCaption(const ExamSlot& slot) {
  QString caption = slot.时间 + QStringLiteral("\r\n");
  for (qsizetype i = 0; i < slot.具体安排.size(); ++i) {
    const ExamArrangement& a = slot.具体安排[i];
    if (a.科目.isEmpty()) continue;
    // The grade is left out when the exam is for all grades.
    caption += a.年级 == k所有年级 ? a.科目 : a.年级 + u' ' + a.科目;
    if (i != slot.具体安排.size() - 1) caption += QStringLiteral("\r\n");
  }
  return caption;
}

}  // namespace zu
