#include "InfeasibleSchool.h"

#include <QStringList>
#include <algorithm>
#include <functional>

#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "rules/LessonOps.h"
#include "rules/LimitFloors.h"
#include "rules/RuleHelpers.h"
#include "rules/SlotTexts.h"
#include "scheduling/CompletionCheck.h"

namespace zu::bench {
namespace {

using rules::Weeks;

// How many classes the maker tries before it gives up.
constexpr int kTries = 8;

int cycleCells() { return M.LastCell + 1; }

qint16& lessonsOf(ClassSubjectRecord& s) { return s.TypeSettings[0].课时; }

bool teaches(const ClassSubjectRecord& s) {
  return !s.名称.isEmpty() && !s.TypeSettings.isEmpty() && !s.教师.isEmpty();
}

// Unlocks and clears the lessons of the course that a run may move.
void clearCourse(qint16 ban, qint16 km) {
  ClassRecord& c = M.Classes[ban];
  const QString name = c.科目[km].名称;
  for (int x = 0; x < c.课表.size(); ++x) {
    CellRecord& k = c.课表[x];
    if (k.特殊 == 1 || k.课程 != name) continue;
    k.锁定 = 0;
    ClearLesson(ban, qint16(x), 0, -1, 0);
  }
}

// The limits as the run raises them before it counts, with the weekly
// counts kept as the bench runs it.
void raiseLimits() {
  M.EnforceWeeklyCounts = -1;
  RaiseLimitTables();
  for (qint16 c = 0; c < M.Classes.size(); ++c) RaiseLimitFloors(c);
}

// The counts the run makes prove the school incomplete by the kind of
// shortfall alone; for none, by no shortfall of a single teacher, class,
// room or course.
bool provedBy(std::optional<Shortfall::Kind> kind) {
  const CompletionCheck check = CountAsTheRunDoes();
  bool single = false, matched = false;
  for (const Shortfall& f : check.Shortfalls()) {
    const bool one = f.kind == Shortfall::Kind::Teacher || f.kind == Shortfall::Kind::Class ||
                     f.kind == Shortfall::Kind::Room || f.kind == Shortfall::Kind::Course;
    if (kind && f.kind != *kind) return false;
    single = single || one;
    matched = matched || (kind && f.kind == *kind);
  }
  return kind ? matched : !single;
}

// Tries the change on the classes in turn, from a fresh copy of the school
// each time, until the counts show what it should.
bool tryClasses(const std::function<bool(qint16)>& change, std::optional<Shortfall::Kind> kind) {
  const School saved = M;
  const qint16 n = qint16(M.Classes.size());
  for (int i = 0; i < kTries && i < n; ++i) {
    const qint16 ban = qint16((i * 37) % n);
    if (change(ban) && provedBy(kind)) return true;
    M = saved;
  }
  return false;
}

// The course of the class with the most lessons.
qint16 largestCourse(qint16 ban) {
  const ClassRecord& c = M.Classes[ban];
  qint16 best = -1;
  for (qint16 k = 0; k < c.科目.size(); ++k)
    if (teaches(c.科目[k]) &&
        (best < 0 || c.科目[k].TypeSettings[0].课时 > c.科目[best].TypeSettings[0].课时))
      best = k;
  return best;
}

// The teacher of the class's largest course takes that subject in further
// classes until he has more lessons than the cycle has cells.
bool overfillTeacher(qint16 ban) {
  const qint16 km = largestCourse(ban);
  if (km < 0) return false;
  const QString teacher = M.Classes[ban].科目[km].教师, subject = M.Classes[ban].科目[km].名称;
  int lessons = 0;
  for (const ClassRecord& c : M.Classes)
    for (const ClassSubjectRecord& s : c.科目)
      if (teaches(s) && s.教师 == teacher) lessons += s.TypeSettings[0].课时;
  for (qint16 c = 0; c < M.Classes.size() && lessons <= cycleCells(); ++c) {
    const qint16 k = FindClassSubject(c, subject);
    if (k < 0 || !teaches(M.Classes[c].科目[k]) || M.Classes[c].科目[k].教师 == teacher) continue;
    const QString old = M.Classes[c].科目[k].教师;
    if (ChangeSubjectTeacher(c, old, subject, teacher) < 0) continue;
    lessons += M.Classes[c].科目[k].TypeSettings[0].课时;
  }
  return lessons > cycleCells();
}

// One lesson a week more than the class's cells hold, given to its largest
// course, whose day and half-day maxima grow by one to take it.
bool overfillClass(qint16 ban) {
  const qint16 km = largestCourse(ban);
  if (km < 0) return false;
  LessonTypeSettings& t = M.Classes[ban].科目[km].TypeSettings[0];
  int lessons = 0, cells = 0;
  for (const ClassSubjectRecord& s : M.Classes[ban].科目)
    if (!s.名称.isEmpty() && !s.TypeSettings.isEmpty()) lessons += s.TypeSettings[0].课时;
  for (int x = 0; x < cycleCells(); ++x)
    cells += rules::TypeOf(x) == 0 && !PresetCourseOf(ban, qint16(x)).isEmpty();
  t.课时 += qint16(qMax(0, cells - lessons) + Weeks());
  for (qint16* limit : {&t.日最大课时, &t.上午最大课时数, &t.下午最大课时数})
    if (*limit > 0) ++*limit;
  return true;
}

// The room of the first class's courses that use one, with its class
// limit lowered until its lessons are more than it can take in the cycle.
bool shortRoom(qint16 ban) {
  const ClassRecord& c = M.Classes[ban];
  const auto lessonsIn = [](const QString& room) {
    int n = 0;
    for (const ClassRecord& k : M.Classes)
      for (const ClassSubjectRecord& s : k.科目)
        if (teaches(s) && s.教室 == room) n += s.TypeSettings[0].课时;
    return n;
  };
  QString room;
  int lessons = 0, most = 0;
  for (const ClassSubjectRecord& s : c.科目)
    if (teaches(s) && !s.教室.isEmpty() && lessonsIn(s.教室) > lessons)
      room = s.教室, lessons = lessonsIn(s.教室);
  const qint16 r = rules::RoomNamed(room);
  if (r < 0) return false;
  // The lessons that stay where they are keep within the new limit.
  for (int x = 0; x < cycleCells(); ++x) {
    int held = 0;
    for (const ClassRecord& k : M.Classes)
      held += x < k.课表.size() && !k.课表[x].课程.isEmpty() && k.课表[x].教室 == room;
    most = qMax(most, held);
  }
  const int limit = (lessons + cycleCells() - 1) / cycleCells() - 1;
  if (limit < qMax(1, most)) return false;
  M.Rooms[r].班数 = qint16(limit);
  return true;
}

// The class's largest course kept off the last days of the week until the
// days left, each at its day maximum (as the run raises it), hold fewer
// lessons than the course has.
bool pastDayMaxima(qint16 ban) {
  const qint16 km = largestCourse(ban);
  if (km < 0) return false;
  clearCourse(ban, km);
  int limit = 0;
  {
    const School saved = M;
    raiseLimits();
    limit = CourseDayLimit(M.Classes[ban].科目[km], 0);
    M = saved;
  }
  ClassSubjectRecord& s = M.Classes[ban].科目[km];
  const int W = Weeks(), D = rules::Days(), S = cycleCells() / W;
  const int perWeek = (s.TypeSettings[0].课时 + W - 1) / W;
  const int days = limit > 0 ? (perWeek + limit - 1) / limit - 1 : 0;
  if (days < 1) return false;
  s.特殊.resize(S);
  for (int slot = 0; slot < S; ++slot)
    if (slot % D >= days) s.特殊[slot] = 1;
  return true;
}

// Two courses of the class get teachers of their own, each free only at
// the same k slots, with k lessons a week each: either fits alone, both
// cannot.
bool sharedSlots(qint16 ban) {
  ClassRecord& c = M.Classes[ban];
  QList<qint16> courses;
  for (qint16 k = 0; k < c.科目.size(); ++k)
    if (teaches(c.科目[k]) && c.科目[k].TypeSettings[0].课时 >= 2 * Weeks()) courses << k;
  if (courses.size() < 2) return false;
  // The two with the fewest lessons.
  std::sort(courses.begin(), courses.end(), [&](qint16 a, qint16 b) {
    return c.科目[a].TypeSettings[0].课时 < c.科目[b].TypeSettings[0].课时;
  });
  const qint16 pair[2] = {courses[0], courses[1]};
  const int W = Weeks(), D = rules::Days(), S = cycleCells() / W;
  const int k = lessonsOf(c.科目[pair[0]]) / W;
  for (qint16 km : pair) clearCourse(ban, km);
  // k slots whose cells stay free in every week, dealt over the days.
  QList<int> open;
  for (int s = 0; s < S; ++s) {
    bool free = true;
    for (int w = 0; w < W; ++w) {
      const CellRecord& cell = c.课表[s * W + w];
      free = free && cell.课程.isEmpty() && cell.锁定 == 0 && cell.特殊 == 0;
    }
    if (free) open << s;
  }
  // One a day, in the morning and the afternoon by turns.
  int morning = 0;
  while (morning * D < S && rules::HalfOf(morning * D * W) == 0) ++morning;
  const auto turn = [&](int s) {
    const int p = s / D;
    return (p < morning ? 2 * p : 2 * (p - morning) + 1) * D + s % D;
  };
  std::stable_sort(open.begin(), open.end(), [&](int a, int b) { return turn(a) < turn(b); });
  if (open.size() < k) return false;
  QList<int> perDay(D, 0), perHalf(2 * D, 0);
  QStringList barred(S, QStringLiteral("1"));
  for (int i = 0; i < k; ++i) {
    const int s = open[i];
    barred[s].clear();
    ++perDay[s % D];
    ++perHalf[2 * (s % D) + qMax<qint16>(0, rules::HalfOf(s * W))];
  }
  const int dayMost = *std::max_element(perDay.begin(), perDay.end());
  const int halfMost = *std::max_element(perHalf.begin(), perHalf.end());
  for (int i = 0; i < 2; ++i) {
    ClassSubjectRecord& s = c.科目[pair[i]];
    const QString teacher =
        s.名称 + QStringLiteral("老师") + c.班名 + QChar(i == 0 ? u'甲' : u'乙');
    if (AddTeacher(teacher, QString()) < 0) return false;
    if (ChangeSubjectTeacher(ban, s.教师, s.名称, teacher) < 0) return false;
    SetTeacherSlotConstraints(teacher, barred.join(u'|'));
    ClassSubjectRecord& now = M.Classes[ban].科目[pair[i]];
    LessonTypeSettings& t = now.TypeSettings[0];
    t.课时 = qint16(k * W);
    t.日最大课时 = qint16(qMax<int>(t.日最大课时, dayMost));
    t.上午最大课时数 = qint16(qMax<int>(t.上午最大课时数, halfMost));
    t.下午最大课时数 = qint16(qMax<int>(t.下午最大课时数, halfMost));
  }
  return true;
}

}  // namespace

CompletionCheck CountAsTheRunDoes() {
  rules::ForgetSlotTexts();
  const School saved = M;
  raiseLimits();
  CompletionCheck check = CompletionCheck::Count();
  M = saved;
  return check;
}

namespace {

// Each kind: its name, the change tried on a class, and the shortfall the
// counts then show alone (none: no shortfall of a single resource).
struct KindMaker {
  Infeasible kind;
  const char* name;
  bool (*change)(qint16);
  std::optional<Shortfall::Kind> shown;
};
const KindMaker kMakers[] = {
    {Infeasible::Teacher, "teacher", overfillTeacher, Shortfall::Kind::Teacher},
    {Infeasible::Class, "class", overfillClass, Shortfall::Kind::Class},
    {Infeasible::Room, "room", shortRoom, Shortfall::Kind::Room},
    {Infeasible::Course, "course", pastDayMaxima, Shortfall::Kind::Course},
    {Infeasible::Pair, "pair", sharedSlots, std::nullopt},
};

const KindMaker& makerOf(Infeasible kind) {
  for (const KindMaker& m : kMakers)
    if (m.kind == kind) return m;
  return kMakers[0];
}

}  // namespace

QList<Infeasible> InfeasibleKinds() {
  QList<Infeasible> all;
  for (const KindMaker& m : kMakers) all << m.kind;
  return all;
}

const char* InfeasibleName(Infeasible kind) { return makerOf(kind).name; }

std::optional<Infeasible> InfeasibleNamed(const QString& name) {
  for (const KindMaker& m : kMakers)
    if (name == QLatin1String(m.name)) return m.kind;
  return std::nullopt;
}

bool MakeInfeasible(Infeasible kind) {
  const KindMaker& m = makerOf(kind);
  const bool made = tryClasses(m.change, m.shown);
  CheckModel();
  return made;
}

bool BuildInfeasibleSchool(Infeasible kind, int classes, int weeks, quint32 seed,
                           PlantedShape& shape, quint32& taken) {
  for (quint32 s = seed; s < seed + 100; ++s) {
    // The cycle is drawn before the size matters: a school of two classes
    // tells the seeds worth building in full.
    if (BuildPlantedSchool(2, 2, s).weeks != weeks) continue;
    shape = BuildPlantedSchool(classes, classes, s);
    if (shape.weeks != weeks || shape.plantedViolations > 0) continue;
    taken = s;
    return MakeInfeasible(kind);
  }
  return false;
}

}  // namespace zu::bench
