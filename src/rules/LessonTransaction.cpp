#include "rules/LessonTransaction.h"

#include <QStringList>
#include <optional>
#include <utility>

#include "model/Lookups.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"

namespace zu::rules {

LessonTransaction::LessonTransaction() {
  const QList<ClassRecord>& classes = std::as_const(M.Classes);
  classes_.reserve(classes.size());
  for (const ClassRecord& c : classes) classes_.push_back({c.课表, c.科目, c.默认预设课表, c.锁定});
}

LessonTransaction::~LessonTransaction() {
  if (committed_) return;
  // Only lists that a change detached are written back.
  for (qsizetype i = 0; i < M.Classes.size() && i < qsizetype(classes_.size()); ++i) {
    const ClassRecord& now = std::as_const(M.Classes)[i];
    const KeptClass& k = classes_[size_t(i)];
    if (now.课表.isSharedWith(k.cells) && now.科目.isSharedWith(k.courses) &&
        now.默认预设课表 == k.ownPresets && now.锁定 == k.lock)
      continue;
    ClassRecord& c = M.Classes[i];
    c.课表 = k.cells;
    c.科目 = k.courses;
    c.默认预设课表 = k.ownPresets;
    c.锁定 = k.lock;
  }
  occupancy_.Rollback();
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
  // One exchange of two lessons of the class either happens whole or puts
  // back what it changed; several copies need the transaction.
  const auto known = [&](const QString& name) {
    return name.isEmpty() || FindClassSubject(ban, name) >= 0;
  };
  std::optional<LessonTransaction> tx;
  if (copies > 1 || !known(was[0]) || !known(was[1])) tx.emplace();
  for (int w = 0; w < copies; ++w) SwapCells(ban, qint16(a + w), qint16(b + w));
  const ClassRecord& now = M.Classes[ban];
  for (int w = 0; w < copies; ++w)
    if (now.课表[a + w].课程 != was[2 * w + 1] || now.课表[b + w].课程 != was[2 * w]) return false;
  if (tx) tx->Commit();
  return true;
}

}  // namespace zu::rules
