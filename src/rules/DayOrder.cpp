#include "rules/DayOrder.h"

#include "model/Lookups.h"
#include "rules/Exchange.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace {

using namespace rules;

constexpr qint16 kNoRank = 1000;

// Place of the cell's lesson in the course list; after every course when
// the cell is empty or holds no course of the class.
qint16 rankOf(qint16 ban, int cell) {
  const qint16 km = FindClassSubject(ban, M.Classes[ban].课表[cell].课程);
  return km < 0 ? kNoRank : km;
}

}  // namespace

void OrderDayLessons(qint16 ban) {
  if (M.SchedulingOptions[3] == 1) return;
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return;
  const int last = qMin<int>(M.LastCell, int(c->课表.size()) - 1);
  const int D = Days(), W = Weeks(), P = M.日课时;
  const QString autoPreset = QStringLiteral("自动");
  for (int d = 0; d < D; ++d)
    for (int j = 0; j < P; ++j) {
      const int c1 = (j * D + d) * W;
      if (c1 + W - 1 > last) break;
      if (PresetCourseOf(ban, qint16(c1)) != autoPreset) continue;
      for (int k = j + 1; k < P; ++k) {
        const int c2 = (k * D + d) * W;
        if (c2 + W - 1 > last) break;
        if (PresetCourseOf(ban, qint16(c2)) != autoPreset) continue;
        if (rankOf(ban, c2) >= rankOf(ban, c1)) continue;
        qint16 level = -1;
        if (CanSwapAllWeeks(ban, qint16(c1), qint16(c2), -1, level) == 0)
          SwapMade(ban, qint16(c1), qint16(c2), true);
      }
    }
}

}  // namespace zu
