#include "rules/DayOrder.h"

#include "model/Lookups.h"
#include "rules/Exchange.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"

#include <vector>

namespace zu {
namespace {

using namespace rules;

constexpr qint16 kNoRank = 1000;

// Place of the cell's lesson in the course list; after every course when
// the cell is empty or holds no course of the class.
qint16 rankOf(qint16 ban, int cell) {
  const qint16 km = FindClassSubject(ban, std::as_const(M.Classes)[ban].课表[cell].课程);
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
  // Compares in place, without copying the preset text.
  const auto isAuto = [&](int cell) {
    const ClassRecord& cls = std::as_const(M.Classes)[ban];
    if (cls.默认预设课表 == -1) return cell < cls.课表.size() && cls.课表[cell].预设 == autoPreset;
    return cell < M.预设课表.size() && std::as_const(M.预设课表)[cell] == autoPreset;
  };
  // Per period of the day: preset to 自动, and its rank; read again after
  // every exchange.
  std::vector<char> open(size_t(qMax(P, 0)));
  std::vector<qint16> rank(size_t(qMax(P, 0)));
  for (int d = 0; d < D; ++d) {
    const auto read = [&] {
      for (int j = 0; j < P; ++j) {
        const int cell = (j * D + d) * W;
        if (cell + W - 1 > last) break;
        open[size_t(j)] = isAuto(cell);
        rank[size_t(j)] = rankOf(ban, cell);
      }
    };
    read();
    for (int j = 0; j < P; ++j) {
      const int c1 = (j * D + d) * W;
      if (c1 + W - 1 > last) break;
      if (!open[size_t(j)]) continue;
      for (int k = j + 1; k < P; ++k) {
        const int c2 = (k * D + d) * W;
        if (c2 + W - 1 > last) break;
        if (!open[size_t(k)] || rank[size_t(k)] >= rank[size_t(j)]) continue;
        qint16 level = -1;
        if (CanSwapAllWeeks(ban, qint16(c1), qint16(c2), -1, level) == 0) {
          SwapMade(ban, qint16(c1), qint16(c2), true);
          read();
        }
      }
    }
  }
}

}  // namespace zu
