#pragma once
// The tiny school of the rule tests (five days of four periods, cell =
// period × 5 + day with one week; 一班 and 二班 of 一年级), with runs whose
// draws are scripted.

#include <deque>
#include <memory>

#include "rules/RulesFixture.h"
#include "scheduling/AutoRun.h"
#include "support/TimetableValidator.h"

namespace zu::test {

inline const QString 语文 = QStringLiteral("语文");
inline const QString 数学 = QStringLiteral("数学");
inline const QString 英语 = QStringLiteral("英语");

class SchedulingFixture : public RulesFixture {
 public:
  // A run whose draws come from the list (0 once it is used up).
  AutoRun MakeRun(AutoRunOptions options = {}, std::deque<double> draws = {}) {
    auto queue = std::make_shared<std::deque<double>>(std::move(draws));
    return AutoRun(std::move(options), reporter, [queue] {
      if (queue->empty()) return 0.0;
      const double d = queue->front();
      queue->pop_front();
      return d;
    });
  }
  static AutoRunOptions Included(QList<qint16> flags) {
    AutoRunOptions o;
    o.classIncluded = std::move(flags);
    return o;
  }

  LessonTypeSettings& Type0(qint16 c, qint16 km) { return Course(c, km).TypeSettings[0]; }

  // Cells of the class holding the subject.
  static int Count(qint16 c, const QString& subject) {
    int n = 0;
    for (const CellRecord& k : M.Classes[c].课表) n += k.课程 == subject;
    return n;
  }

  // The timetable keeps every rule the validator checks (gap days left out:
  // the runs' placement test does not keep them).
  static void ExpectValid() {
    const QList<Violation> found = ValidateTimetable(nullptr, {.gapDays = false});
    EXPECT_TRUE(found.isEmpty()) << Describe(found).toStdString();
  }

  NullRunReporter reporter;
};

}  // namespace zu::test
