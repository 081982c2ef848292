/*
 * Answers how many lessons of a subject a class has placed and still lacks per lesson type, and
 * how many classes stand in a room at a cell. Each answer comes from a scan of the cells or, while
 * a KeptCounts or KeptRoomCounts object lives, from tables filled once and held behind two
 * file-wide pointers. Those tables stay true only if every change of a cell's course or room is
 * reported through CourseChanged and RoomChanged. KeptCountsMark copies the tables so that an
 * undone change can put them back.
 */
#include "rules/LessonCounters.h"

#include "model/Lookups.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace {

using namespace rules;

// A non-null result implies that `cls` was set to a real class too, so callers test the course
// alone before using both.
const ClassSubjectRecord* courseOf(qint16 ban, qint16 km, const ClassRecord** cls = nullptr) {
  const ClassRecord* c = At(M.Classes, ban);
  if (cls) *cls = c;
  return c ? At(c->科目, km) : nullptr;
}

// The counts of the class a one-class run works on.
struct Kept {
  qint16 ban = -1;
  QHash<QString, QList<int>> counts;  // subject -> cells per lesson type
};
Kept* g_kept = nullptr;

// Room name -> classes standing in the room per cell.
QHash<QString, QList<int>>* g_rooms = nullptr;

// The list grows on demand, with zeros for the new types; a negative type is dropped because it
// has no index.
void keep(QHash<QString, QList<int>>& counts, const QString& course, qint16 type, int delta) {
  if (type < 0) return;
  QList<int>& n = counts[course];
  if (n.size() <= type) n.resize(type + 1);
  n[type] += delta;
}

// Only the upper half of a double carries 连堂 1 (the lower has 2), so `firstOfDouble` counts a
// double once, not as two cells.
int scanPlaced(const ClassRecord& c, const QString& subject, qint16 type, bool firstOfDouble) {
  int n = 0;
  for (qsizetype i = 0; i < c.课表.size(); ++i) {
    const CellRecord& k = c.课表[i];
    if (SameText(k.课程, subject) && TypeOf(int(i)) == type && (!firstOfDouble || k.连堂 == 1)) ++n;
  }
  return n;
}

// Cells of the type holding the course's subject; with `firstOfDouble` only
// those marked as the upper half of a double.
int countPlaced(qint16 ban, const ClassRecord& c, const ClassSubjectRecord& s, qint16 type,
                bool firstOfDouble = false) {
  // The kept counts know nothing of 连堂 marks, so doubles are counted from the cells each time.
  if (firstOfDouble) return scanPlaced(c, s.名称, type, true);
  return PlacedLessons(ban, s.名称, type);
}

// A course without settings for the type plans 0 lessons of it.
qint16 plannedOf(const ClassSubjectRecord& s, qint16 type) {
  const LessonTypeSettings* t = At(s.TypeSettings, type);
  return t ? t->课时 : qint16(0);
}

}  // namespace

namespace rules {

int PlacedLessons(qint16 ban, const QString& subject, qint16 type) {
  if (g_kept && g_kept->ban == ban) {
    const auto it = g_kept->counts.constFind(subject);
    return it == g_kept->counts.cend() || type < 0 || type >= it->size() ? 0 : it->at(type);
  }
  const ClassRecord* c = At(M.Classes, ban);
  return c ? scanPlaced(*c, subject, type, false) : 0;
}

// Empty cells are counted too, under the empty name, so a later CourseChanged from or to an empty
// course finds its entry in balance.
KeptCounts::KeptCounts(qint16 ban) {
  // One run at a time; an inner one leaves the outer counts alone.
  if (g_kept) return;
  g_kept = new Kept{ban, {}};
  if (const ClassRecord* c = At(M.Classes, ban))
    for (qsizetype i = 0; i < c->课表.size(); ++i)
      keep(g_kept->counts, c->课表[i].课程, TypeOf(int(i)), 1);
  owner_ = true;
}

KeptCounts::~KeptCounts() {
  if (!owner_) return;
  delete g_kept;
  g_kept = nullptr;
}

// Changes in other classes are ignored: placing a lesson may also clear one of another class.
void CourseChanged(qint16 ban, int cell, const QString& from, const QString& to) {
  if (!g_kept || g_kept->ban != ban || from == to) return;
  const qint16 type = TypeOf(cell);
  keep(g_kept->counts, from, type, -1);
  keep(g_kept->counts, to, type, 1);
}

KeptRoomCounts::KeptRoomCounts() {
  if (g_rooms) return;
  g_rooms = new QHash<QString, QList<int>>;
  const qsizetype cells = qMax(0, M.LastCell + 1);
  // Rooms left out here get -1 from KeptClassesInRoom, which makes ClassesInRoom count them from
  // the cells.
  for (const RoomRecord& r : std::as_const(M.Rooms))
    if (r.班数 > 0 && !r.名称.isEmpty() && !g_rooms->contains(r.名称))
      g_rooms->insert(r.名称, QList<int>(cells, 0));
  // One pass over the cells for every room: each cell's room is read once.
  if (!g_rooms->isEmpty())
    for (const ClassRecord& c : std::as_const(M.Classes)) {
      // A timetable may be longer than the counter lists, so the shorter length bounds the index.
      const qsizetype n = qMin(cells, c.课表.size());
      for (qsizetype i = 0; i < n; ++i) {
        const QString& room = c.课表[i].教室;
        if (room.isEmpty()) continue;
        const auto it = g_rooms->find(room);
        if (it != g_rooms->end()) ++(*it)[i];
      }
    }
  owner_ = true;
}

KeptRoomCounts::~KeptRoomCounts() {
  if (!owner_) return;
  delete g_rooms;
  g_rooms = nullptr;
}

int KeptClassesInRoom(const QString& room, int cell) {
  if (!g_rooms) return -1;
  const auto it = g_rooms->constFind(room);
  // -1 sends the caller to a scan, while 0 is a real answer: the room is kept and nobody stands
  // there.
  if (it == g_rooms->cend()) return -1;
  return cell >= 0 && cell < it->size() ? it->at(cell) : 0;
}

int ClassesInRoom(const QString& room, int cell) {
  if (const int kept = KeptClassesInRoom(room, cell); kept >= 0) return kept;
  int n = 0;
  for (const ClassRecord& c : std::as_const(M.Classes))
    n += cell < c.课表.size() && SameText(c.课表[cell].教室, room);
  return n;
}

// Moving a lesson at cell 7 from room A to B turns counts of 2 and 0 into 1 and 1; an empty or
// unkept name is passed over.
void RoomChanged(int cell, const QString& from, const QString& to) {
  if (!g_rooms || SameText(from, to) || cell < 0) return;
  for (const QString* name : {&from, &to}) {
    if (name->isEmpty()) continue;
    const auto it = g_rooms->find(*name);
    if (it != g_rooms->end() && cell < it->size()) (*it)[cell] += name == &from ? -1 : 1;
  }
}

KeptCountsMark::KeptCountsMark() {
  if (g_rooms) {
    rooms_ = *g_rooms;
    roomsActive_ = true;
  }
  if (!g_kept) return;
  counts_ = g_kept->counts;
  active_ = true;
}

// A rollback assigns whole cell lists without reporting each change, so the counts must be put
// back separately. A table is restored only if it was kept at the mark and still is.
void KeptCountsMark::Restore() const {
  if (roomsActive_ && g_rooms) *g_rooms = rooms_;
  if (active_ && g_kept) g_kept->counts = counts_;
}

}  // namespace rules

qint16 PlacedCount(qint16 ban, qint16 km, qint16 type) {
  const ClassRecord* c = nullptr;
  const ClassSubjectRecord* s = courseOf(ban, km, &c);
  if (!s) return 30000;
  return qint16(countPlaced(ban, *c, *s, type));
}

qint16 RemainingByType(qint16 ban, qint16 km, qint16 type) {
  if (ban < 0 || km < 0 || type < 0) return 0;
  const ClassRecord* c = nullptr;
  const ClassSubjectRecord* s = courseOf(ban, km, &c);
  if (!s) return 0;
  return qint16(plannedOf(*s, type) - countPlaced(ban, *c, *s, type));
}

int MissingOfType(qint16 ban, qint16 type) {
  const ClassRecord* c = At(std::as_const(M.Classes), ban);
  if (!c) return 0;
  int n = 0;
  // Each course is cut off at 0, so a surplus cannot hide a gap: courses lacking 2 and -1 give 2,
  // not 1.
  for (qint16 k = 0; k < c->科目.size(); ++k)
    if (!c->科目[k].名称.isEmpty()) n += qMax<int>(0, RemainingByType(ban, k, type));
  return n;
}

qint16 RemainingBySlotType(qint16 ban, qint16 km, qint16 type, qint16 cell) {
  const ClassRecord* c = nullptr;
  const ClassSubjectRecord* s = courseOf(ban, km, &c);
  if (!s) return 0;
  const qint16 used = cell >= 0 ? TypeOf(cell) : type;
  return qint16(plannedOf(*s, used) - countPlaced(ban, *c, *s, used));
}

qint16 RemainingDoubles(qint16 ban, qint16 km, qint16 type) {
  const ClassRecord* c = nullptr;
  const ClassSubjectRecord* s = courseOf(ban, km, &c);
  if (!s) return 0;
  const LessonTypeSettings* t = At(s->TypeSettings, type);
  const int n = countPlaced(ban, *c, *s, type, true);
  // `n` covers all week copies, hence the division. With 2 weeks and one double in each, n is 2
  // and 4 / 2 = 2 cells a week; a 连堂 of 4 leaves 2.
  return qint16((t ? t->连堂 : 0) - (2 * n) / Weeks());
}

qint16 SameSection(qint16& cellA, qint16& cellB) {
  const PeriodRecord* a = PeriodAt(cellA);
  const PeriodRecord* b = PeriodAt(cellB);
  if (!a || !b) return 0;
  return TypeOf(cellA) == TypeOf(cellB) && a->连堂 == b->连堂 && a->类型 == b->类型 ? -1 : 0;
}

qint16 SameSection(qint16&, qint16& cellA, qint16& cellB) { return SameSection(cellA, cellB); }

qint16 DaySpan(qint16 ban, qint16 type) {
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return 0;
  // With no matching cell these start values give 0 - 6 + 1 = -5, which the final qMax turns into
  // 0. Days 1 and 3 give 3, the gap between them included.
  int lowest = 6, highest = 0;
  for (int i = 0; i <= M.LastCell; ++i) {
    if (PresetEmpty(*c, i) || TypeOf(i) != type) continue;
    const int d = DayOfCell(qint16(i));
    lowest = qMin(lowest, d);
    highest = qMax(highest, d);
  }
  return qint16(qMax(0, highest - lowest + 1));
}

}  // namespace zu
