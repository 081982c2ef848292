/*
 * Spreads a subject's weekly share of regular lessons over the days, shuffles the counts by random
 * swaps and stores the joined text. A replacement random source, once set, serves every later
 * draw.
 */
#include "rules/DayPattern.h"

#include <QList>
#include <QRandomGenerator>

#include "model/ChangeRecord.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"

namespace zu {
namespace {

std::function<double()>& randomSource() {
  static std::function<double()> source;
  return source;
}

// A position in 0 .. n - 1.
int draw(int n) {
  const double r = randomSource() ? randomSource()() : QRandomGenerator::global()->generateDouble();
  const int p = int(r * n);
  // Clamped because a source returning 1.0 would give n, one past the last index.
  return p < 0 ? 0 : (p >= n ? n - 1 : p);
}

}  // namespace

void SetDayPatternRandom(std::function<double()> random) { randomSource() = std::move(random); }

QString MakeDayPattern(qint16 ban, qint16 km) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
  if (!s) return QString();
  const LessonTypeSettings* regular = At(s->TypeSettings, 0);
  const int lessons = regular ? regular->课时 : 0;
  if (lessons == 0) {
    s->DayPattern = QStringLiteral("0");
    return QString();
  }
  int days = DaySpan(ban, 0);
  if (days <= 0) days = 1;
  const int weeks = M.周数 > 0 ? M.周数 : 1;
  // Rounds up: 5 lessons over 2 weeks count as 3 per week.
  const int perWeek = lessons / weeks + (lessons % weeks != 0 ? 1 : 0);

  QList<int> counts(days, 0);
  // 7 lessons over 5 days give 2, 2, 1, 1, 1.
  for (int i = 0; i < perWeek; ++i) ++counts[i % days];
  for (int i = 0; i < days; ++i) {
    const int p = draw(days);
    const int q = draw(days);
    std::swap(counts[p], counts[q]);
  }
  QStringList parts;
  // Days without lessons are dropped, so 2, 0, 1 becomes "2|1" and positions no longer identify
  // days.
  for (int n : counts)
    if (n > 0) parts << QString::number(n);
  s->DayPattern = parts.join(u'|');
  return s->DayPattern;
}

}  // namespace zu
