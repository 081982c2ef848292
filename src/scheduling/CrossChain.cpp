#include "scheduling/CrossChain.h"

#include "model/Lookups.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "scheduling/ChainCells.h"

namespace zu {

using rules::OccupancyAt;
using rules::TypeOf;
using namespace fullauto;

namespace {

// The class the teacher teaches at the cell, other than `ban`; -1 for none.
qint16 busyElsewhere(qint16 teacher, int x, qint16 ban) {
  const TeacherRecord* t = At(std::as_const(M.Teachers), teacher);
  const qint16 there = t ? OccupancyAt(*t, x) : qint16(-1);
  return there == ban ? qint16(-1) : there;
}

}  // namespace

bool CrossChain::make(const Move& m) {
  if (ClassLocked(m.ban)) return false;
  const ClassSubjectRecord& s = M.Classes[m.ban].科目[m.km];
  if (m.from >= 0 && (!liftableAt(m.ban, m.from) || !SameText(cellAt(m.ban, m.from).课程, s.名称)))
    return false;
  qint16 other = -1;
  if (!cellAt(m.ban, m.to).课程.isEmpty()) {
    if (!liftableAt(m.ban, m.to)) return false;
    other = FindClassSubject(m.ban, cellAt(m.ban, m.to).课程);
    if (other < 0 || other == m.km || m.back < 0) return false;
    if (m.back != m.from && !openCell(m.ban, m.back)) return false;
  }
  if ((m.from >= 0 && !liftLesson(m.ban, m.from)) || !liftLesson(m.ban, m.to)) return false;
  return placeLessonAt(m.ban, m.to, m.km) && (other < 0 || placeLessonAt(m.ban, m.back, other));
}

bool CrossChain::passes(const Move& m) {
  const rules::LessonTransaction tx;
  if (m.next >= 0 && !liftLesson(m.next, m.at)) return false;
  return make(m);
}

bool CrossChain::chain(qsizetype last) {
  rules::LessonTransaction tx;
  for (qsizetype i = last; i >= 0; i = moves_[i].prev)
    if (!make(moves_[i])) return false;
  tx.Commit();
  return true;
}

bool CrossChain::pushesOut(Move& m) const {
  const qint16 teacher = FindTeacher(M.Classes[m.ban].科目[m.km].教师);
  const CellRecord& there = cellAt(m.ban, m.to);
  const qint16 other = there.课程.isEmpty() ? qint16(-1) : FindTeacher(there.教师);
  // The lesson coming back is the same teacher's: he stays busy there.
  if (m.from >= 0 && other >= 0 && other == teacher) return false;
  const qint16 first = busyElsewhere(teacher, m.to, m.ban);
  const qint16 second =
      other >= 0 && m.back >= 0 ? busyElsewhere(other, m.back, m.ban) : qint16(-1);
  if (first >= 0 && second >= 0) return false;
  m.next = first >= 0 ? first : second;
  m.at = first >= 0 ? m.to : m.back;
  if (m.next < 0) return true;
  if (m.next >= M.Classes.size() || ClassLocked(m.next) || m.at > lastCellOf(M.Classes[m.next]))
    return false;
  return !seen_[size_t(m.next) * size_t(cells_) + size_t(m.at)] && liftableAt(m.next, m.at);
}

bool CrossChain::reach(Move m) {
  if (!pushesOut(m) || !passes(m)) return false;
  if (m.next >= 0) seen_[size_t(m.next) * size_t(cells_) + size_t(m.at)] = 1;
  moves_ << m;
  return m.next < 0 && chain(moves_.size() - 1);
}

bool CrossChain::spread(qsizetype head) {
  for (; head < moves_.size() && PlacementTestsMade() < end_; ++head) {
    const qint16 b = moves_[head].next;
    const int x = moves_[head].at;
    if (b < 0) continue;
    const qint16 kb = FindClassSubject(b, cellAt(b, x).课程);
    if (kb < 0) continue;
    for (int y = 0; y <= lastCellOf(M.Classes[b]) && PlacementTestsMade() < end_; ++y) {
      if (y == x || TypeOf(y) != TypeOf(x)) continue;
      if (!openCell(b, y) && !liftableAt(b, y)) continue;
      if (reach(Move{b, kb, x, y, x, head, -1, -1})) return true;
    }
  }
  return false;
}

bool CrossChain::Place(qint16 ban, qint16 km, qint16 type) {
  if (ClassLocked(ban) || PlacementTestsMade() >= end_) return false;
  cells_ = qMax(0, M.LastCell + 1);
  seen_.assign(size_t(M.Classes.size()) * size_t(cells_), 0);
  moves_.clear();
  const int last = lastCellOf(M.Classes[ban]);
  QList<int> open;
  for (int x = 0; x <= last; ++x)
    if (TypeOf(x) == type && openCell(ban, x)) open << x;
  if (open.isEmpty()) return false;
  // The missing lesson takes an open cell, or one whose lesson goes to an
  // open cell.
  for (int x = 0; x <= last && PlacementTestsMade() < end_; ++x) {
    if (TypeOf(x) != type) continue;
    const bool free = openCell(ban, x);
    if (!free && !liftableAt(ban, x)) continue;
    for (int o : free ? QList<int>{-1} : open)
      if (reach(Move{ban, km, -1, x, o, -1, -1, -1})) return true;
  }
  return spread(0);
}

}  // namespace zu
