#include "rules/LessonTransaction.h"

#include <QStringList>
#include <optional>
#include <utility>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"

namespace zu::rules {

namespace {

// What lesson changes write: the cells, the courses' codes and the locks.
struct KeptClass {
  qint16 ban;
  QList<CellRecord> cells;
  QList<ClassSubjectRecord> courses;
  qint16 ownPresets, lock;
};

// The classes kept by every open transaction, oldest first; the marks where
// each transaction's entries begin, innermost last; per class, the index of
// its latest entry.
std::vector<KeptClass> g_kept;
std::vector<size_t> g_marks;
std::vector<size_t> g_latest;
bool g_audit = false;
constexpr size_t kNone = ~size_t(0);

bool sameLists(const ClassRecord& c, const ClassRecord& was) {
  return c.课表 == was.课表 && c.科目 == was.科目 && c.默认预设课表 == was.默认预设课表 &&
         c.锁定 == was.锁定;
}

}  // namespace

ClassRecord* ClassForChange(qint16 ban) {
  ClassRecord* c = At(M.Classes, ban);
  if (c) ChangeRecord().KeepClass(ban);
  if (!c || g_marks.empty()) return c;
  const size_t i = size_t(ban);
  if (g_latest.size() <= i) g_latest.resize(i + 1, kNone);
  const size_t last = g_latest[i];
  // Kept already since the innermost transaction began.
  if (last != kNone && last >= g_marks.back() && last < g_kept.size() && g_kept[last].ban == ban)
    return c;
  g_latest[i] = g_kept.size();
  const ClassRecord& was = *c;
  g_kept.push_back({ban, was.课表, was.科目, was.默认预设课表, was.锁定});
  CountCellsKept(quint64(was.课表.size()));
  return c;
}

void SetTransactionAudit(bool on) { g_audit = on; }

LessonTransaction::LessonTransaction() : mark_(g_kept.size()) {
  g_marks.push_back(mark_);
  if (g_audit) audit_ = {std::as_const(M.Classes).cbegin(), std::as_const(M.Classes).cend()};
}

LessonTransaction::~LessonTransaction() {
  if (g_audit) {
    // Each class as this transaction began: its first entry, or itself.
    for (size_t i = 0; i < audit_.size() && i < size_t(M.Classes.size()); ++i) {
      ClassRecord began = std::as_const(M.Classes)[qsizetype(i)];
      for (size_t e = mark_; e < g_kept.size(); ++e)
        if (size_t(g_kept[e].ban) == i) {
          began.课表 = g_kept[e].cells;
          began.科目 = g_kept[e].courses;
          began.默认预设课表 = g_kept[e].ownPresets;
          began.锁定 = g_kept[e].lock;
          break;
        }
      if (!sameLists(began, audit_[i]))
        qFatal("class %d changed in a transaction without ClassForChange", int(i));
    }
  }
  if (!committed_) {
    // Newest first, so each class ends as its first entry kept it.
    for (size_t e = g_kept.size(); e > mark_; --e) {
      const KeptClass& k = g_kept[e - 1];
      if (k.ban >= M.Classes.size()) continue;
      ClassRecord& c = M.Classes[k.ban];
      c.课表 = k.cells;
      c.科目 = k.courses;
      c.默认预设课表 = k.ownPresets;
      c.锁定 = k.lock;
    }
    g_kept.resize(mark_);
    occupancy_.Rollback();
    counts_.Restore();
    RefreshTimetableViews();
  }
  g_marks.pop_back();
  // A committed transaction's entries serve the ones around it.
  if (g_marks.empty()) g_kept.clear();
}

void LessonTransaction::Commit() {
  held_.Keep();
  committed_ = true;
}

bool SwapMade(qint16 ban, qint16 a, qint16 b, bool allWeeks) {
  UserAction action;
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
