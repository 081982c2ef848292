/*
 * Judges tried moves against a list of changes laid over the timetables in M. Lift and Place
 * append to that list, and the reading methods look there first and then in M, so a later step
 * sees the earlier ones. Place asks fits, which joins a cached verdict of the placement test with
 * counts corrected by the changes. Lookups are cached per course and per cell; Forget must run
 * before the first Standing call and again after the timetables change, while Clear drops only the
 * tried moves.
 */
#include "scheduling/ChainOverlay.h"

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "scheduling/ChainCells.h"

namespace zu::fullauto {

using rules::OccupancyAt;

namespace {

// Gives a lesson without a room a valid pointer, because fits dereferences the room of both sides
// of a change without a null test.
const QString& noRoom() {
  static const QString none;
  return none;
}

bool sameCourse(const QString* a, const QString& b) { return a && SameText(*a, b); }

}  // namespace

// Searches from the newest change back, as a cell lifted and then refilled has two entries and the
// last one holds. The pointer is good only until changes_ grows or is cleared.
const ChainOverlay::Change* ChainOverlay::changeAt(qint16 ban, int x) const {
  for (auto c = changes_.crbegin(); c != changes_.crend(); ++c)
    if (c->ban == ban && c->cell == x) return &*c;
  return nullptr;
}

// The result points at strings inside M instead of copying them, so those records must stay in
// place while changes are kept.
ChainOverlay::Lesson ChainOverlay::lessonAt(qint16 ban, int x) {
  if (const Change* c = changeAt(ban, x)) return c->now;
  const CellRecord& k = cellRead(ban, x);
  if (k.课程.isEmpty()) return {nullptr, &noRoom(), -1};
  return {&k.课程, &k.教室, StandingTeacher(ban, x)};
}

// Sizes standing_ as well as resetting it; before the first call the vector is empty and
// standing() would index past its end. The lists per course (fixed_, rooms_, teachers_) keep their
// values.
void ChainOverlay::Forget() {
  sizeLists();
  standing_.assign(size_t(M.Classes.size()) * size_t(cells_), Standing{});
}

ChainOverlay::Standing& ChainOverlay::standing(qint16 ban, int x) {
  return standing_[size_t(ban) * size_t(cells_) + size_t(x)];
}

qint16 ChainOverlay::StandingCourse(qint16 ban, int x) {
  qint16& course = standing(ban, x).course;
  if (course == -2) {
    const QString& name = cellRead(ban, x).课程;
    course = name.isEmpty() ? qint16(-1) : FindClassSubject(ban, name);
  }
  return course;
}

qint16 ChainOverlay::StandingTeacher(qint16 ban, int x) {
  qint16& teacher = standing(ban, x).teacher;
  if (teacher == -2) {
    const QString& name = cellRead(ban, x).教师;
    teacher = name.isEmpty() ? qint16(-1) : FindTeacher(name);
  }
  return teacher;
}

bool ChainOverlay::StandingLiftable(qint16 ban, int x) {
  qint8& liftable = standing(ban, x).liftable;
  if (liftable == -2) liftable = liftableAt(ban, x) ? 1 : 0;
  return liftable == 1;
}

bool ChainOverlay::StandingOpen(qint16 ban, int x) {
  qint8& open = standing(ban, x).open;
  if (open == -2) open = openCell(ban, x) ? 1 : 0;
  return open == 1;
}

qint16 ChainOverlay::TeacherOf(qint16 ban, qint16 km) {
  qint16& teacher = teachers_[courseIndex(ban, km)];
  if (teacher == -2) {
    const QString& name = classRead(ban).科目[km].教师;
    teacher = name.isEmpty() ? qint16(-1) : FindTeacher(name);
  }
  return teacher;
}

qint16 ChainOverlay::LimitedRoomOf(qint16 ban, qint16 km) {
  qint16& room = rooms_[courseIndex(ban, km)];
  if (room == -2) {
    const qint16 r = rules::RoomNamed(classRead(ban).科目[km].教室);
    room = r >= 0 && M.Rooms[r].班数 > 0 ? r : qint16(-1);
  }
  return room;
}

const QString* ChainOverlay::CourseAt(qint16 ban, int x) const {
  if (const Change* c = changeAt(ban, x)) return c->now.course;
  const QString& course = cellRead(ban, x).课程;
  return course.isEmpty() ? nullptr : &course;
}

bool ChainOverlay::Liftable(qint16 ban, int x) {
  if (const Change* c = changeAt(ban, x)) return c->now.course != nullptr;
  return StandingLiftable(ban, x);
}

bool ChainOverlay::Open(qint16 ban, int x) const {
  return !CourseAt(ban, x) && !rules::PresetEmpty(classRead(ban), x);
}

// Makes no test of its own: whether the lesson may go is what Liftable answers.
bool ChainOverlay::Lift(qint16 ban, int x) {
  changes_.push_back({ban, x, lessonAt(ban, x), {nullptr, &noRoom(), -1}});
  return true;
}

bool ChainOverlay::Place(qint16 ban, int x, qint16 km) {
  ++judged_;
  if (!fits(ban, x, km)) return false;
  const ClassSubjectRecord& s = classRead(ban).科目[km];
  changes_.push_back({ban, x, lessonAt(ban, x), {&s.名称, &s.教室, TeacherOf(ban, km)}});
  return true;
}

// Replays the changes at x in order over the teacher's own timetable. If he stands in class 3, a
// lift there gives -1 and a placement in class 5 then gives 5. The comparison with c.ban keeps a
// lift in one class from erasing his lesson in another.
qint16 ChainOverlay::occupancy(qint16 teacher, int x) const {
  qint16 o = OccupancyAt(M.Teachers[teacher], x);
  for (const Change& c : changes_) {
    if (c.cell != x) continue;
    if (c.was.teacher == teacher && o == c.ban) o = -1;
    if (c.now.teacher == teacher) o = c.ban;
  }
  return o;
}

// Classes with 3 and 4 courses give firstCourse_ = {0, 3, 7}, so course 2 of class 1 has index 5
// and its verdicts start at 5 * cells_.
size_t ChainOverlay::courseIndex(qint16 ban, qint16 km) {
  sizeLists();
  return firstCourse_[size_t(ban)] + size_t(km);
}

void ChainOverlay::sizeLists() {
  // Runs once per object, so the number of classes, courses and cells must not change during its
  // life.
  if (firstCourse_.empty()) {
    cells_ = qMax(0, M.LastCell + 1);
    firstCourse_.reserve(size_t(M.Classes.size()) + 1);
    size_t n = 0;
    for (const ClassRecord& c : std::as_const(M.Classes)) {
      firstCourse_.push_back(n);
      n += size_t(c.科目.size());
    }
    firstCourse_.push_back(n);
    fixed_.assign(n * size_t(cells_), 0);
    rooms_.assign(n, -2);
    teachers_.assign(n, -2);
  }
}

bool ChainOverlay::fixedRulesPass(qint16 ban, int x, qint16 km) {
  const size_t course = courseIndex(ban, km);
  if (x >= cells_) return false;
  // Must come before the limit is set to 0 below, since LimitedRoomOf recognises a limited room by
  // a limit above 0.
  const qint16 room = LimitedRoomOf(ban, km);
  char& verdict = fixed_[course * size_t(cells_) + size_t(x)];
  if (verdict == 0) {
    // The weekly count and day maxima, the room's limit, the busy teacher,
    // his exclusions and his day limits waived.
    const qint16 weekly = M.EnforceWeeklyCounts;
    const qint16 limit = room >= 0 ? M.Rooms[room].班数 : qint16(0);
    M.EnforceWeeklyCounts = 0;
    if (room >= 0) M.Rooms[room].班数 = 0;
    qint16 partner = -99, mode = 100, level = 22;
    const qint16 code = CanPlaceLesson(ban, qint16(x), km, partner, mode, level);
    M.EnforceWeeklyCounts = weekly;
    if (room >= 0) M.Rooms[room].班数 = limit;
    // Codes 0 and 100 both count as a pass. The verdict is kept for the object's life, so it has
    // to be free of what moves change.
    verdict = code == 0 || code == 100 ? 1 : 2;
  }
  return verdict == 1;
}

bool ChainOverlay::fits(qint16 ban, int x, qint16 km) {
  if (ClassLocked(ban) || !Open(ban, x) || !fixedRulesPass(ban, x, km)) return false;
  const ClassSubjectRecord& s = classRead(ban).科目[km];
  const qint16 t = typeRead(x);
  const int stride = rules::DayStride();
  const int firstOfDay = x % stride;

  // The classes in the room.
  if (const qint16 r = LimitedRoomOf(ban, km); r >= 0) {
    int n = rules::ClassesInRoom(s.教室, x);
    // Starts from the standing count and applies each change at this cell. With a limit of 2 and
    // two classes in the room, lifting one gives 2 - 1 = 1, and the placement may go on.
    for (const Change& c : changes_) {
      if (c.cell != x) continue;
      n -= SameText(*c.was.room, s.教室);
      n += SameText(*c.now.room, s.教室);
    }
    if (n >= M.Rooms[r].班数) return false;
  }

  // The course's day and half-day maxima.
  const LessonTypeSettings* ts = At(s.TypeSettings, t);
  if (ts && M.EnforceWeeklyCounts == -1 && M.SchedulingOptions[5] != 1 &&
      (ts->日最大课时 > 0 || ts->上午最大课时数 > 0 || ts->下午最大课时数 > 0)) {
    int day = 0, morning = 0;
    for (int c = firstOfDay; c <= lastCellOf(classRead(ban)); c += stride) {
      if (c == x || typeRead(c) != t || !sameCourse(CourseAt(ban, c), s.名称)) continue;
      ++day;
      if (rules::HalfOf(c) == 0) ++morning;
    }
    const qint16 half = rules::HalfOf(x);
    if (half == 0 && ts->上午最大课时数 > 0 && morning >= ts->上午最大课时数) return false;
    if (half == 1 && ts->下午最大课时数 > 0 && day - morning >= ts->下午最大课时数) return false;
    // Lets a second lesson of a nonzero type pass a day maximum of 1: day is 1, so the limit is
    // reached but waived. With day at 2 it refuses again. The half-day maxima above are not
    // waived.
    const bool twiceAllowed = M.SchedulingOptions[2] == 1 && t != 0 && day <= 1;
    if (ts->日最大课时 > 0 && day >= ts->日最大课时 && !twiceAllowed) return false;
  }

  // The teacher busy in another class, and his lessons of the day.
  const qint16 teacher = TeacherOf(ban, km);
  if (teacher < 0 || teacher >= M.Teachers.size()) return true;
  if (const qint16 there = occupancy(teacher, x); there >= 0 && there != ban) return false;
  const auto& lim = M.极限参数;
  const qint16 half = rules::HalfOf(x);
  const bool regularDay = t == 0;
  // Skips the walk through the day when no limit could refuse. lim[0] counts lessons of all types;
  // lim[2], lim[4] and lim[6] count type 0 only and bind only a type 0 placement.
  if (lim[0] <= 0 && (!regularDay || (lim[2] <= 0 && lim[4] <= 0 && lim[6] <= 0))) return true;
  int total = 0, regular = 0, morning = 0, afternoon = 0;
  // Runs to M.LastCell and not to the class's own last cell, because the teacher's lessons in
  // other classes count too.
  for (int c = firstOfDay; c <= M.LastCell; c += stride) {
    if (occupancy(teacher, c) < 0) continue;
    ++total;
    if (typeRead(c) != 0) continue;
    ++regular;
    const qint16 h = rules::HalfOf(c);
    morning += h == 0;
    afternoon += h == 1;
  }
  if (lim[0] > 0 && total >= lim[0]) return false;
  if (!regularDay) return true;
  if (lim[2] > 0 && regular >= lim[2]) return false;
  if (half == 1 && lim[6] > 0 && afternoon >= lim[6]) return false;
  return !(half == 0 && lim[4] > 0 && morning >= lim[4]);
}

}  // namespace zu::fullauto
