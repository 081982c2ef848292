/*
 * Derives scheduling limits from the number of lessons a week. The tables in M.最值 have one row per
 * weekly count; they are built from the effective days, and their rows are then copied into the
 * settings of class subjects and group templates. ApplyLimitTables reads the tables as they stand,
 * so they must be filled beforehand, while ApplyLimitTablesAll rebuilds them itself.
 */
#include "operations/LimitTables.h"

#include <algorithm>

#include "model/School.h"

namespace zu {
namespace {

// Effective days and weeks as divisors: never below 1.
int effectiveDays() { return std::max<int>(1, M.有效天数); }
int limitWeeks() { return std::max<int>(1, M.周数); }

// With a = 5, 1 to 5 lessons give 0, 6 gives 1, 10 gives 5, 11 to 15 stay at 5, and 16 gives 6:
// each lesson that puts a second one on a day makes a pair.
int builtDouble(int i, int a) {
  return (i - 1) % (2 * a) < a ? a * (i / (2 * a)) : a * (i / (2 * a)) + i % a;
}

// i must be at least 1. With a = 5, one lesson gives 2 (capped), two give 1, three or more give 0.
int builtGap(int i, int a) { return std::clamp(a / i - 1, 0, 2); }

void writeFromTables(LessonTypeSettings& s, int k) {
  const LimitTables& t = M.最值;
  s.连堂 = t.连堂[k];
  s.日最大课时 = t.日[k];
  s.间隔天数 = t.间隔[k];
  s.上午最大课时数 = t.上午[k];
  s.下午最大课时数 = t.下午[k];
  if (s.折算 <= 0) s.折算 = 100;
}

// Fresh limits for every lesson type of one subject or template.
void applyAll(QList<LessonTypeSettings>& types) {
  for (qsizetype l = 0; l < types.size(); ++l) {
    LessonTypeSettings& s = types[l];
    // Rounds up: 5 lessons over two weeks count as 3.
    const int c = s.课时 / limitWeeks() + (s.课时 % limitWeeks() > 0 ? 1 : 0);
    if (c < 0) continue;
    if (l == 0) {
      writeFromTables(s, std::min(c, LimitTables::kSize - 1));
    } else {
      // Types other than 0 are not spread over days: the whole weekly count may fall on one day or
      // half-day.
      s.连堂 = qint16(c / 2);
      s.日最大课时 = qint16(c);
      s.间隔天数 = 0;
      s.上午最大课时数 = qint16(c);
      s.下午最大课时数 = qint16(c);
      if (s.折算 <= 0) s.折算 = 100;
    }
  }
}

}  // namespace

void BuildLimitTables() {
  const int a = effectiveDays();
  LimitTables& t = M.最值;
  for (int i = 1; i < LimitTables::kSize; ++i) {
    t.日[i] = qint16((i - 1) / a + 1);
    t.上午[i] = t.下午[i] = qint16((t.日[i] - 1) / 2 + 1);
    t.连堂[i] = qint16(builtDouble(i, a));
    // A double lesson needs two places in the same half-day. Six lessons in five days give 日 2 and
    // a half of 1, raised to 2 here.
    if (t.连堂[i] > 0) {
      t.上午[i] = std::max<qint16>(t.上午[i], 2);
      t.下午[i] = std::max<qint16>(t.下午[i], 2);
    }
    t.间隔[i] = qint16(builtGap(i, a));
  }
}

void RaiseLimitTables() {
  const int a = effectiveDays();
  LimitTables& t = M.最值;
  for (int i = 1; i < LimitTables::kSize; ++i) {
    // Larger existing values are kept, and the half-day limits follow the raised daily one; only
    // 间隔 is overwritten.
    t.日[i] = std::max<qint16>(t.日[i], qint16((i - 1) / a + 1));
    const qint16 half = qint16((t.日[i] - 1) / 2 + 1);
    t.上午[i] = std::max(t.上午[i], half);
    t.下午[i] = std::max(t.下午[i], half);
    t.连堂[i] = std::max<qint16>(t.连堂[i], qint16(builtDouble(i, a)));
    if (t.连堂[i] > 0) {
      t.上午[i] = std::max<qint16>(t.上午[i], 2);
      t.下午[i] = std::max<qint16>(t.下午[i], 2);
    }
    t.间隔[i] = qint16(builtGap(i, a));
  }
}

void ApplyLimitTables(qint16 ban, qint16 km, qint16 type) {
  ClassRecord* c = At(M.Classes, ban);
  ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
  LessonTypeSettings* l = s ? At(s->TypeSettings, type) : nullptr;
  if (!l) return;
  // Whole division: 5 lessons over two weeks use row 2. Counts beyond the tables use the last row.
  const int k = l->课时 / limitWeeks();
  if (k < 0) return;
  writeFromTables(*l, std::min(k, LimitTables::kSize - 1));
}

void ApplyLimitTablesAll() {
  BuildLimitTables();
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& s : c.科目)
      if (!s.名称.isEmpty()) applyAll(s.TypeSettings);
  for (GroupRecord& g : M.Groups)
    if (!g.Template.名称.isEmpty()) applyAll(g.Template.TypeSettings);
}

void RecountSubjectLessons(qint16 ban, qint16 km) {
  ClassRecord* c = At(M.Classes, ban);
  ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
  if (!s) return;
  for (LessonTypeSettings& l : s->TypeSettings) l.课时 = 0;
  for (qsizetype j = 0; j < c->课表.size(); ++j) {
    if (c->课表[j].课程 != s->名称) continue;
    // A cell without a lesson type, or with one the subject has no settings for, is not counted.
    const qint16* type = At(M.课性质, j);
    if (LessonTypeSettings* l = type ? At(s->TypeSettings, *type) : nullptr) ++l->课时;
  }
  // Waits until counting is finished, since each limit depends on the final count.
  for (qsizetype t = 0; t < s->TypeSettings.size(); ++t) ApplyLimitTables(ban, km, qint16(t));
}

}  // namespace zu
