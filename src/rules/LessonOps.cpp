#include "rules/LessonOps.h"

#include <utility>
#include <vector>

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "operations/CellLocks.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"
#include "rules/Recording.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace rules {
namespace {
HeldChanges* g_held = nullptr;
}

HeldChanges::HeldChanges() : outer_(g_held) { g_held = this; }

HeldChanges::~HeldChanges() { g_held = outer_; }

void HeldChanges::Keep() {
  if (done_) return;
  done_ = true;
  g_held = outer_;
  for (const Entry& e : entries_) RecordChange(e.ban, e.cell, e.course, e.oldCourse);
  entries_.clear();
  g_held = this;
}

namespace {
struct OccupancyWrite {
  qint16 teacher;
  int cell;
  qint16 was;
};
std::vector<OccupancyWrite> g_journal;
int g_journals = 0;
}  // namespace

void SetOccupancy(qint16 teacher, int cell, qint16 value) {
  TeacherRecord* t = At(M.Teachers, teacher);
  if (!t || cell < 0 || cell >= t->课表.size()) return;
  ChangeRecord().KeepTeacher(teacher);
  if (g_journals > 0) g_journal.push_back({teacher, cell, std::as_const(*t).课表[cell]});
  t->课表[cell] = value;
}

OccupancyJournal::OccupancyJournal() : mark_(g_journal.size()) { ++g_journals; }

OccupancyJournal::~OccupancyJournal() {
  if (--g_journals == 0) g_journal.clear();
}

void OccupancyJournal::Rollback() {
  while (g_journal.size() > mark_) {
    const OccupancyWrite w = g_journal.back();
    g_journal.pop_back();
    TeacherRecord* t = At(M.Teachers, w.teacher);
    if (t && w.cell < t->课表.size()) t->课表[w.cell] = w.was;
  }
}

void RecordChange(qint16 ban, qint16 cell, const QString& course, const QString& oldCourse) {
  if (g_held && !g_held->done_) {
    g_held->entries_.append({ban, cell, course, oldCourse});
    return;
  }
  ChangeRecord().Add(ban, cell, course, oldCourse);
}

}  // namespace rules

namespace {

using namespace rules;

const QString& autoPreset() {
  static const QString text = QStringLiteral("自动");
  return text;
}

bool teacherNamedLocked(const QString& name) {
  const TeacherRecord* t = At(M.Teachers, FindTeacher(name));
  return t && t->锁定 == -1;
}

// The teacher of class `ban`'s lesson at the cell: of several carrying the
// name, the one whose occupancy holds it.
qint16 teacherOfLesson(const QString& name, qint16 ban, int cell) {
  // A lesson without teacher books nobody, not an unnamed placeholder.
  if (name.isEmpty()) return -1;
  const qint16 t = FindTeacher(name);
  const TeacherRecord* first = At(std::as_const(M.Teachers), t);
  if (!first || OccupancyAt(*first, cell) == ban) return t;
  for (qsizetype i = t + 1; i < M.Teachers.size(); ++i) {
    const TeacherRecord& r = std::as_const(M.Teachers)[i];
    if (r.姓名 == name && OccupancyAt(r, cell) == ban) return qint16(i);
  }
  return t;
}

// The class or the teacher of the cell's lesson is locked.
bool ownerLocked(const ClassRecord& c, const CellRecord& k) {
  return c.锁定 == -1 || teacherNamedLocked(k.教师);
}

// The guard of a guarded clear: a combined lesson, a locked cell, a locked
// class or a locked teacher of the cell refuse.
bool guardRefuses(const ClassRecord& c, const CellRecord& k) {
  return k.特殊 != 0 || k.锁定 == -1 || ownerLocked(c, k);
}

// Cell `cell + delta` of the class when it lies in the timetable.
CellRecord* neighbour(ClassRecord& c, int cell, int delta) {
  const int n = cell + delta;
  return n >= 0 && n <= M.LastCell ? At(c.课表, n) : nullptr;
}

// The other half of the double whose half at `cell` goes becomes a single
// lesson: a lone upper half would count as a double placed.
void unmarkPartner(ClassRecord& c, int cell) {
  const CellRecord* k = At(std::as_const(c).课表, cell);
  const int delta = !k ? 0 : k->连堂 == 1 ? DayStride() : k->连堂 == 2 ? -DayStride() : 0;
  if (CellRecord* other = delta != 0 ? neighbour(c, cell, delta) : nullptr) other->连堂 = 0;
}

// Two neighbouring cells may hold the halves of one double lesson.
bool sameSection(int a, int b) {
  qint16 x = qint16(a), y = qint16(b);
  return SameSection(x, y) == -1;
}

// Pairs the cell with the one above or, failing that, below into a double;
// a combined lesson is no half of one.
void markDouble(ClassRecord& c, int cell) {
  CellRecord& k = c.课表[cell];
  const int stride = DayStride();
  if (cell >= stride) {
    CellRecord* up = neighbour(c, cell, -stride);
    if (up && up->课程 == k.课程 && up->特殊 == 0 && up->连堂 == 0 && k.连堂 == 0 &&
        sameSection(cell - stride, cell)) {
      up->连堂 = 1;
      k.连堂 = 2;
    }
  }
  if (cell <= M.LastCell - stride) {
    CellRecord* down = neighbour(c, cell, stride);
    if (down && down->课程 == k.课程 && down->特殊 == 0 && down->连堂 == 0 && k.连堂 == 0 &&
        sameSection(cell, cell + stride)) {
      k.连堂 = 1;
      down->连堂 = 2;
    }
  }
}

qint16 placeCourse(qint16 ban, qint16 cell, qint16 km, qint16 lock, qint16 noRecord, qint16 waive) {
  ClassRecord& c = *rules::ClassForChange(ban);
  if (PresetEmpty(c, cell)) return 0;
  // Read through a const view: a writable one would copy the class's courses
  // whenever a kept copy of the class shares them.
  const ClassSubjectRecord* s = At(std::as_const(c).科目, km);
  if (!s) return 0;
  CellRecord& k = c.课表[cell];
  const QString oldCourse = k.课程;
  const QString newCourse = s->名称;
  if (newCourse == oldCourse && lock == -1) {
    k.锁定 = -1;
    return 0;
  }

  if (M.EnforceWeeklyCounts == -1 && waive == 0) {
    const qint16 type = TypeOf(cell);
    const int count = PlacedLessons(ban, newCourse, type);
    const qsizetype types = M.所有课性质.size();
    if (s->TypeSettings.size() != types) {
      c.科目[km].TypeSettings.resize(types);
      s = &std::as_const(c).科目[km];
    }
    const LessonTypeSettings* ts = At(s->TypeSettings, type);
    if (count >= (ts ? ts->课时 : 0)) return 0;
  }

  // Everything that could refuse is tested before the first change, so a
  // refused placement changes nothing and records nothing.
  const qint16 ti = s->教师.isEmpty() ? qint16(-1) : FindTeacher(s->教师);
  TeacherRecord* T = At(M.Teachers, ti);
  ClassRecord* other = nullptr;
  if (T) {
    const qint16 there = OccupancyAt(*T, cell);
    if (there >= 0 && CombinedAt(*T, cell)) return 0;
    if (there >= 0) {
      other = At(M.Classes, there);
      const CellRecord* o = other ? At(other->课表, cell) : nullptr;
      if (!o)
        other = nullptr;  // a stale entry: nothing stands there to clear
      else if (guardRefuses(*other, *o))
        return 0;
    }
  }
  if (other != &c && !k.课程.isEmpty() && guardRefuses(c, k)) return 0;

  // The clears are recorded before the placement itself, so that redo
  // (oldest first) ends with the new lesson standing and undo (newest first)
  // puts the cell's former lesson back before the removed ones.
  if (other) ClearLesson(qint16(other - M.Classes.data()), cell, -1, noRecord, -1);
  if (!k.课程.isEmpty()) ClearLesson(ban, cell, -1, noRecord, -1);
  if (noRecord == 0) RecordChange(ban, cell, newCourse, oldCourse);
  s = &std::as_const(c).科目[km];  // a clear may have written the courses

  CourseChanged(ban, cell, k.课程, newCourse);
  k.课程 = newCourse;
  k.教师 = s->教师;
  RoomChanged(cell, k.教室, s->教室);
  k.教室 = s->教室;
  if (k.预设.isEmpty()) {
    k.预设 = autoPreset();
    k.锁定 = 0;
  }
  markDouble(c, cell);
  if (T) SetOccupancy(ti, cell, ban);
  if (lock != 0) k.锁定 = -1;
  RefreshTimetableViews();
  return -1;
}

}  // namespace

qint16 PlaceLesson(qint16 ban, qint16 cell, qint16 km, qint16 lock, qint16 noRecord,
                   qint16& waive) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c || !At(c->课表, cell)) return 0;
  if (km >= 0) {
    const ClassSubjectRecord* s = At(std::as_const(*c).科目, km);
    if (!s || !s->名称.isEmpty()) return placeCourse(ban, cell, km, lock, noRecord, waive);
    // A class's unnamed placeholder subject is no lesson.
    km = -1;
  }

  CellRecord& k = c->课表[cell];
  if (noRecord == 0) RecordChange(ban, cell, QString(), k.课程);
  if (!k.课程.isEmpty()) ClearLesson(ban, cell, -1, noRecord, -1);
  if (lock != 0 && (km == -1 || km == -2)) {
    k.预设 = km == -1 ? autoPreset() : QString();
    k.锁定 = 0;
    RefreshTimetableViews();
    return -1;
  }
  RefreshTimetableViews();
  return 0;
}

qint16 PlaceLessonAllWeeks(qint16 ban, qint16 cell, qint16 km, qint16 lock, qint16 noRecord) {
  UserAction action;
  qint16 result = 0;
  for (int w = 0; w < M.周数; ++w) {
    qint16 waive = 0;
    result = PlaceLesson(ban, qint16(cell + w), km, lock, noRecord, waive);
  }
  return result;
}

qint16 ClearLesson(qint16 ban, qint16 cell, qint16, qint16 noRecord, qint16 guard) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c) return -1;
  CellRecord* k = At(c->课表, cell);
  if (!k) return 0;
  if (guard == -1 && guardRefuses(*c, *k)) return 0;

  const qint16 km = FindClassSubject(ban, k->课程);
  const qint16 ti = teacherOfLesson(k->教师, ban, cell);
  unmarkPartner(*c, cell);
  if (noRecord == 0) RecordChange(ban, cell, QString(), k->课程);
  CourseChanged(ban, cell, k->课程, QString());
  k->课程.clear();
  k->教师.clear();
  RoomChanged(cell, k->教室, QString());
  k->教室.clear();
  k->锁定 = 0;
  k->连堂 = 0;
  k->预设 = autoPreset();
  SetOccupancy(ti, cell, -1);
  const int slot = cell / Weeks();
  const ClassSubjectRecord* s = At(std::as_const(*c).科目, km);
  if (s && slot < s->特殊.size() && s->特殊[slot] == 9) c->科目[km].特殊[slot] = 0;
  RefreshTimetableViews();
  return -1;
}

qint16 ClearLessonAllWeeks(qint16 ban, qint16 cell, qint16& unused) {
  UserAction action;
  for (int w = 0; w < M.周数; ++w) ClearLesson(ban, qint16(cell + w), unused, 0, -1);
  SetCellLock(ban, cell, 0, -1);
  return 0;
}

void ClearMovableAllWeeks(qint16 ban, qint16 cell) {
  UserAction action;
  for (int w = 0; w < M.周数; ++w) {
    ClearLesson(ban, qint16(cell + w), -1, 0, -1);
    const ClassRecord* c = At(M.Classes, ban);
    const CellRecord* k = c ? At(c->课表, cell + w) : nullptr;
    if (k && k->课程.isEmpty()) SetCellLock(ban, cell, 0, qint16(w));
  }
}

bool ClassLocked(qint16 ban) {
  const ClassRecord* c = At(M.Classes, ban);
  return c && c->锁定 == -1;
}

bool TeacherLocked(qint16 ban, qint16 km) {
  const ClassRecord* c = At(M.Classes, ban);
  const ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
  return s && teacherNamedLocked(s->教师);
}

bool ClearRefused(qint16 ban, qint16 cell) {
  const ClassRecord* c = At(M.Classes, ban);
  const CellRecord* k = c ? At(c->课表, cell) : nullptr;
  return k && guardRefuses(*c, *k);
}

void RefreshTimetableViews() { UI().RefreshTimetableViews(); }

void ClearAutoLessons(qint16 ban, qint16 all) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c) return;
  for (int i = 0; i <= M.LastCell && i < c->课表.size(); ++i) {
    CellRecord& k = c->课表[i];
    const QString p = PresetCourseOf(ban, qint16(i));
    // A locked class or teacher keeps its lessons, as a locked cell does.
    if (k.特殊 != 1 && k.锁定 == 0 && !ownerLocked(*c, k) &&
        (p == autoPreset() || p.isEmpty() || all == -1)) {
      unmarkPartner(*c, i);
      CourseChanged(ban, i, k.课程, QString());
      k.课程.clear();
      RoomChanged(i, k.教室, QString());
      k.教室.clear();
      k.教师.clear();
      k.连堂 = 0;
      for (qsizetype t = 0; t < M.Teachers.size(); ++t) {
        const TeacherRecord& T = std::as_const(M.Teachers)[t];
        if (OccupancyAt(T, i) == ban && !CombinedAt(T, i)) SetOccupancy(qint16(t), i, -1);
      }
    }
    if (all != 0) ClearLesson(ban, qint16(i), -1, 0, -1);
  }
  if (all != 0) c->默认预设课表 = 0;
}

void InstallLessonOperations() { SetPlaceLessonForUndo(&PlaceLesson); }

}  // namespace zu
