/*
 * Picks the cell a teacher's or subject's lesson should move to by giving points to cells near
 * existing lessons, then trying cells score by score until one is acceptable. OfTeacher and
 * OfSubject look up the records in M and hand Scores and Search their callbacks: which cells give
 * points, and which cells may be taken. They only return a cell; moving the lesson is left to the
 * caller.
 */
#include "scheduling/BatchTargets.h"

#include <QList>
#include <functional>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonOps.h"

namespace zu {

namespace {

enum class Kind { Spread, Gather };

// Closeness of every cell to the scoring week-0 cells.
QList<qint16> Scores(qsizetype size, Kind kind, const std::function<bool(int)>& scoring) {
  QList<qint16> score(size, 0);
  const int D = qMax<int>(1, M.上课天数), W = qMax<int>(1, M.周数);
  const auto add = [&](qsizetype at, int points) {
    if (at >= 0 && at < size) score[at] = qint16(score[at] + points);
  };
  // Cells run by slot, then day, then week, so steps of W stay in week 0. With D = 5 and W = 2, a
  // lesson at 14 (slot 1, day 2) gives 2 points to 4 and 24, and 1 point to 12 and 16.
  for (qsizetype x = 0; x < size; x += W) {
    if (!scoring(int(x))) continue;
    add(x - D * W, 2);
    add(x + D * W, 2);
    if (kind == Kind::Spread) {
      add(x - 2 * D * W, 1);
      add(x + 2 * D * W, 1);
    }
    // Without the day test, x - W from the first day would reach the last day of the slot before.
    const int day = int(x / W) % D;
    if (day > 0) add(x - W, 1);
    if (day < D - 1) add(x + W, 1);
  }
  return score;
}

// The first acceptable week-0 cell in the search order of the kind.
qint16 Search(const QList<qint16>& score, Kind kind,
              const std::function<bool(qint16)>& acceptable) {
  const int W = qMax<int>(1, M.周数);
  const int lastSlotCell = M.LastCell - W + 1;
  const auto tryScore = [&](int s) -> qint16 {
    if (kind == Kind::Spread) {
      for (int x = lastSlotCell; x >= 0; x -= W)
        if (x < score.size() && score[x] == s && acceptable(qint16(x))) return qint16(x);
    } else {
      for (int x = 0; x <= lastSlotCell; x += W)
        if (x < score.size() && score[x] == s && acceptable(qint16(x))) return qint16(x);
    }
    return -1;
  };
  // Spreading takes the lowest score first; a cell can collect at most 2 + 2 + 1 + 1 + 1 + 1 = 8,
  // so the loop reaches every score.
  if (kind == Kind::Spread) {
    for (int s = 0; s <= 10; ++s)
      if (const qint16 x = tryScore(s); x >= 0) return x;
  } else {
    // Gathering gives at most 2 + 2 + 1 + 1 = 6. Score 0 is still tried last, so a cell with no
    // neighbours can be the result.
    for (int s = 6; s >= 0; --s)
      if (const qint16 x = tryScore(s); x >= 0) return x;
  }
  return -1;
}

bool Placeable(qint16 ban, qint16 cell, qint16 km) {
  qint16 partner = -99, level = -1;
  return CanPlaceAllWeeks(ban, cell, km, partner, 50, level) == 0;
}

qint16 OfTeacher(qint16 teacher, qint16 markedCell, Kind kind) {
  const TeacherRecord* t = At(M.Teachers, teacher);
  if (!t) return -1;
  const qint16* owner = At(t->课表, markedCell);
  const qint16 ban = owner ? *owner : qint16(-1);
  const ClassRecord* c = At(M.Classes, ban);
  const CellRecord* marked = c ? At(c->课表, markedCell) : nullptr;
  if (!marked) return -1;
  const qint16 km = FindClassSubject(ban, marked->课程);
  // His lessons in other classes give points too, and so does the marked lesson, which still
  // stands.
  const QList<qint16> score = Scores(t->课表.size(), kind, [t](int x) { return t->课表[x] != -1; });
  return Search(score, kind, [&](qint16 x) {
    const CellRecord* k = At(c->课表, x);
    return k && k->教师 != t->姓名 && Placeable(ban, x, km);
  });
}

qint16 OfSubject(qint16 ban, const QString& subject, Kind kind) {
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return -1;
  const qint16 km = FindClassSubject(ban, subject);
  const QList<qint16> score =
      Scores(c->课表.size(), kind, [&](int x) { return c->课表[x].课程 == subject; });
  return Search(score, kind, [&](qint16 x) {
    const CellRecord* k = At(c->课表, x);
    return k && k->课程 != subject && Placeable(ban, x, km);
  });
}

}  // namespace

qint16 SpreadTargetOfTeacher(qint16 teacher, qint16 markedCell) {
  return OfTeacher(teacher, markedCell, Kind::Spread);
}
qint16 ConcentrateTargetOfTeacher(qint16 teacher, qint16 markedCell) {
  return OfTeacher(teacher, markedCell, Kind::Gather);
}
qint16 ConcentrateTargetOfSubject(qint16 ban, const QString& subject) {
  return OfSubject(ban, subject, Kind::Gather);
}
qint16 SpreadTargetOfSubject(qint16 ban, const QString& subject) {
  return OfSubject(ban, subject, Kind::Spread);
}

}  // namespace zu
