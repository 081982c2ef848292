#include "rules/LessonTransaction.h"

#include <QStringList>

#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"

namespace zu::rules {

LessonTransaction::~LessonTransaction() {
  if (committed_) return;
  M.Classes = classes_;
  M.Teachers = teachers_;
  counts_.Restore();
  RefreshTimetableViews();
}

void LessonTransaction::Commit() {
  held_.Keep();
  committed_ = true;
}

bool SwapMade(qint16 ban, qint16 a, qint16 b, bool allWeeks) {
  const ClassRecord* c = At(M.Classes, ban);
  const int copies = allWeeks ? Weeks() : 1;
  if (!c || a < 0 || b < 0) return false;
  const int last = qMin<int>(M.LastCell, int(c->课表.size()) - 1);
  if (a + copies - 1 > last || b + copies - 1 > last) return false;

  QStringList was;
  for (int w = 0; w < copies; ++w) was << c->课表[a + w].课程 << c->课表[b + w].课程;
  LessonTransaction tx;
  for (int w = 0; w < copies; ++w) SwapCells(ban, qint16(a + w), qint16(b + w));
  const ClassRecord& now = M.Classes[ban];
  for (int w = 0; w < copies; ++w)
    if (now.课表[a + w].课程 != was[2 * w + 1] || now.课表[b + w].课程 != was[2 * w]) return false;
  tx.Commit();
  return true;
}

}  // namespace zu::rules
