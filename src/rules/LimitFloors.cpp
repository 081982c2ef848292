/*
 * Lifts the limits of a class's lesson types to floors read from the school's tables, indexed by
 * lessons per week. The class is fetched through ClassForChange, so an open transaction can put
 * the old limits back.
 */
#include "rules/LimitFloors.h"
#include "model/ChangeRecord.h"
#include "model/School.h"
#include "rules/LessonTransaction.h"

namespace zu {

qint16 RaiseLimitFloors(qint16 ban) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c) return -1;
  const int weeks = M.周数 > 0 ? M.周数 : 1;
  const LimitTables& floors = M.最值;
  for (ClassSubjectRecord& s : c->科目) {
    for (LessonTypeSettings& t : s.TypeSettings) {
      const int q = t.课时;
      // Rounds up: 5 lessons over 2 weeks give 2 + 1 = 3, so entry 3 of each table applies.
      int k = q / weeks + (q % weeks != 0 ? 1 : 0);
      if (k <= 0) continue;
      // The tables end at 40 lessons a week; more take the last entry.
      if (k >= LimitTables::kSize) k = LimitTables::kSize - 1;
      auto raise = [](qint16& field, qint16 floor) { field = qMax(field, floor); };
      raise(t.日最大课时, floors.日[k]);
      raise(t.连堂, floors.连堂[k]);
      raise(t.间隔天数, floors.间隔[k]);
      raise(t.上午最大课时数, floors.上午[k]);
      raise(t.下午最大课时数, floors.下午[k]);
    }
  }
  return -1;
}

}  // namespace zu
