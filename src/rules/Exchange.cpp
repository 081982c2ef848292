#include "rules/Exchange.h"

#include <utility>
#include <vector>

#include "model/ChangeRecord.h"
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

// What an exchange of two cells may touch, kept to put back: of the class
// and of the classes whose lessons the two teachers give at those times the
// two cells and the cells a day above and below them (the halves of a
// double), the courses, preset switch and lock; the journal of the teachers'
// occupancy. Only those cells are copied: a copy of the whole timetable
// would share it and make the first write copy every cell.
class SwapSnapshot {
 public:
  SwapSnapshot(qint16 ban, qint16 a, qint16 b, qint16 kmA, qint16 kmB) : a_(a), b_(b) {
    keepClass(ban);
    keepTeacherClass(ban, kmB, a);
    keepTeacherClass(ban, kmA, b);
  }

  void Restore() {
    for (const Kept& k : classes_) {
      ClassRecord* c = ClassForChange(k.ban);
      for (const auto& [cell, was] : k.cells)
        if (!(std::as_const(c->课表)[cell] == was)) c->课表[cell] = was;
      c->科目 = k.courses;
      c->默认预设课表 = k.ownPresets;
      c->锁定 = k.lock;
    }
    counts_.Restore();
    occupancy_.Rollback();
  }

 private:
  struct Kept {
    qint16 ban;
    std::vector<std::pair<int, CellRecord>> cells;
    QList<ClassSubjectRecord> courses;
    qint16 ownPresets, lock;
  };

  void keepClass(qint16 i) {
    const ClassRecord* c = At(std::as_const(M.Classes), i);
    if (!c) return;
    for (const Kept& k : classes_)
      if (k.ban == i) return;
    Kept k{i, {}, c->科目, c->默认预设课表, c->锁定};
    const int stride = DayStride();
    for (const int centre : {int(a_), int(b_)})
      for (const int cell : {centre - stride, centre, centre + stride}) {
        const CellRecord* was = At(c->课表, cell);
        bool have = !was;
        for (const auto& kept : k.cells) have = have || kept.first == cell;
        if (!have) k.cells.emplace_back(cell, *was);
      }
    classes_.push_back(std::move(k));
  }
  // The class that the course's teacher teaches at `cell`.
  void keepTeacherClass(qint16 ban, qint16 km, qint16 cell) {
    const ClassSubjectRecord* s = At(std::as_const(M.Classes)[ban].科目, km);
    const TeacherRecord* t = s ? At(M.Teachers, FindTeacher(s->教师)) : nullptr;
    if (t && !CombinedAt(*t, cell)) keepClass(OccupancyAt(*t, cell));
  }

  qint16 a_, b_;
  std::vector<Kept> classes_;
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
  UserAction action;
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
  UserAction action;
  for (int w = 0; w < M.周数; ++w) SwapCells(ban, qint16(a + w), qint16(b + w), unused);
  return 0;
}

}  // namespace zu
