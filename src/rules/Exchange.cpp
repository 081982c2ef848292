#include "rules/Exchange.h"

#include <utility>
#include <vector>

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"
#include "rules/Recording.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace {

using namespace rules;

bool fixedPreset(qint16 ban, qint16 cell) {
  const QString p = PresetCourseOf(ban, cell);
  return !p.isEmpty() && p != u"自动";
}

// What an exchange of two cells may touch, kept to put back: the records of
// the class and of the classes whose lessons the two teachers give at those
// times, and the journal of the teachers' occupancy.
class SwapSnapshot {
 public:
  SwapSnapshot(qint16 ban, qint16 a, qint16 b, qint16 kmA, qint16 kmB) {
    keepClass(ban);
    keepTeacherClass(ban, kmB, a);
    keepTeacherClass(ban, kmA, b);
  }

  void Restore() {
    for (const auto& [i, rec] : classes_) *ClassForChange(i) = rec;
    counts_.Restore();
    occupancy_.Rollback();
  }

 private:
  void keepClass(qint16 i) {
    if (!At(M.Classes, i)) return;
    for (const auto& kept : classes_)
      if (kept.first == i) return;
    classes_.emplace_back(i, M.Classes[i]);
  }
  // The class that the course's teacher teaches at `cell`.
  void keepTeacherClass(qint16 ban, qint16 km, qint16 cell) {
    const ClassSubjectRecord* s = At(std::as_const(M.Classes)[ban].科目, km);
    const TeacherRecord* t = s ? At(M.Teachers, FindTeacher(s->教师)) : nullptr;
    if (t && !CombinedAt(*t, cell)) keepClass(OccupancyAt(*t, cell));
  }

  std::vector<std::pair<qint16, ClassRecord>> classes_;
  OccupancyJournal occupancy_;
  KeptCountsMark counts_;
};

// Places `km` (or clears with a negative one); true when the cell then holds
// what was asked.
bool placeFor(qint16 ban, qint16 cell, qint16 km) {
  qint16 waive = -1;
  const qint16 done = PlaceLesson(ban, cell, km, 0, 0, waive);
  if (km >= 0) return done == -1;
  return M.Classes[ban].课表[cell].课程.isEmpty();
}

}  // namespace

qint16 CanSwapCells(qint16 ban, qint16 a, qint16 b, qint16 mode, qint16& level) {
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return 99;
  if (fixedPreset(ban, a) || fixedPreset(ban, b)) return 99;
  const CellRecord* ka = At(c->课表, a);
  const CellRecord* kb = At(c->课表, b);
  if (!ka || !kb || ka->课程 == kb->课程) return 99;
  const qint16 kmA = FindClassSubject(ban, ka->课程);
  const qint16 kmB = FindClassSubject(ban, kb->课程);
  qint16 pa = a, pb = b, m1 = mode, m2 = mode;
  const qint16 r1 = CanPlaceLesson(ban, a, kmB, pb, m1, level);
  const qint16 r2 = CanPlaceLesson(ban, b, kmA, pa, m2, level);
  return r1 > r2 ? r1 : r2;
}

qint16 CanSwapAllWeeks(qint16 ban, qint16 a, qint16 b, qint16 mode, qint16& level) {
  qint16 first = 0;
  bool same = true;
  for (int i = 0; i < M.周数; ++i) {
    const qint16 code = CanSwapCells(ban, qint16(a + i), qint16(b + i), mode, level);
    if (i == 0)
      first = code;
    else if (code != first)
      same = false;
  }
  return same ? first : qint16(200);
}

qint16 SwapCells(qint16 ban, qint16 a, qint16 b, qint16) {
  ClassRecord* c = ClassForChange(ban);
  if (!c || !At(c->课表, a) || !At(c->课表, b)) return 0;
  const qint16 kmB = FindClassSubject(ban, c->课表[b].课程);
  const qint16 kmA = FindClassSubject(ban, c->课表[a].课程);

  SwapSnapshot before(ban, a, b, kmA, kmB);
  HeldChanges held;
  if (!placeFor(ban, a, kmB) || !placeFor(ban, b, kmA)) {
    before.Restore();
    RefreshTimetableViews();
    return 0;
  }
  held.Keep();
  M.Classes[ban].课表[a].锁定 = 0;
  M.Classes[ban].课表[b].锁定 = 0;
  return 0;
}

qint16 SwapCellsAllWeeks(qint16 ban, qint16 a, qint16 b, qint16 unused) {
  for (int w = 0; w < M.周数; ++w) SwapCells(ban, qint16(a + w), qint16(b + w), unused);
  return 0;
}

}  // namespace zu
