#include "ScheduleCounts.h"

#include <QMap>
#include <cstdio>

#include "model/School.h"

namespace zu::bench {

Counts CountLessons() {
  Counts n;
  for (const ClassRecord& c : M.Classes)
    for (const ClassSubjectRecord& s : c.科目) {
      if (s.名称.isEmpty()) continue;
      for (int t = 0; t < s.TypeSettings.size(); ++t) {
        int here = 0;
        for (int i = 0; i < c.课表.size(); ++i)
          here += c.课表[i].课程 == s.名称 && i < M.课性质.size() && M.课性质[i] == t;
        n.planned += s.TypeSettings[t].课时;
        n.placed += qMin<int>(here, s.TypeSettings[t].课时);
      }
    }
  return n;
}

void PrintViolations(const char* when, const QList<test::Violation>& found) {
  QMap<int, int> byKind;
  for (const test::Violation& v : found) ++byKind[int(v.kind)];
  std::printf("validator %s: %lld violations", when, static_cast<long long>(found.size()));
  for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
    std::printf(" [%s: %d]", test::BreachName(test::Breach(it.key())), it.value());
  std::printf("\n");
}

}  // namespace zu::bench
