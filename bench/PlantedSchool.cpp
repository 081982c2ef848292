/*
 * Builds a random school around a timetable that is drawn first, so that limits can be measured on
 * lessons already in place. Classes are planted as plain index arrays, courses then find teachers
 * whose cells do not clash, and only after that do regular lessons enter the global school M.
 * Limits are read from the full timetable, which is validated before most lessons are cleared;
 * clearing earlier would leave too little to measure. One generator feeds all draws in sequence,
 * so an added or moved draw changes what a seed yields.
 */
#include "PlantedSchool.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <random>

#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/DefaultSchool.h"
#include "operations/GradesClasses.h"
#include "operations/ModelCheck.h"
#include "operations/RoomsGroups.h"
#include "operations/SpecialCourses.h"
#include "operations/WeekShape.h"
#include "rules/LessonOps.h"
#include "support/TimetableValidator.h"

namespace zu::bench {
namespace {

struct Subject {
  const char* name;
  // Share of a class's free slots, relative to the summed weights of the subjects that class
  // takes.
  int weight;
  const char* room;  // a shared room, or none
};

// The order matters: the first kAlways entries go to all classes, the rest are optional. Room
// names must match the rooms added in BuildPlantedSchool.
const Subject kSubjects[] = {
    {"语文", 6, nullptr}, {"数学", 6, nullptr}, {"英语", 5, nullptr}, {"体育", 3, "操场"},
    {"物理", 3, nullptr}, {"化学", 3, nullptr}, {"生物", 2, nullptr}, {"历史", 2, nullptr},
    {"地理", 2, nullptr}, {"政治", 2, nullptr}, {"信息", 2, "机房"},  {"音乐", 1, nullptr},
    {"美术", 1, nullptr},
};
constexpr int kAlways = 4;  // every class has the first four
const QString kCombined = QStringLiteral("合唱");

// Both bounds of Int are included, and lo must not exceed hi. The standard fixes the output of
// mt19937 but not that of the distributions or shuffle, so a seed can give another school under
// another standard library.
class Draw {
 public:
  explicit Draw(quint32 seed) : g_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(g_) < p; }
  template <class T>
  void Shuffle(QList<T>& v) {
    std::shuffle(v.begin(), v.end(), g_);
  }

 private:
  std::mt19937 g_;
};

// Slots run across the days before the periods, and the week copies of a slot lie side by side.
// With D = 5 and W = 2, period 1 on day 3 is slot 8, and its week 1 copy is cell 17. The next
// period of the same day is therefore D slots or D * W cells further on.
struct Shape {
  int D, P, W, morning;
  int slot(int period, int day) const { return period * D + day; }
  int cell(int slot, int week) const { return slot * W + week; }
  int day(int slot) const { return slot % D; }
  int period(int slot) const { return slot / D; }
  int half(int slot) const { return period(slot) < morning ? 0 : 1; }
};

// The planted timetable of one class: a subject index per cell (-1 for a
// combined lesson) and the first halves of its doubles.
struct Planted {
  QList<int> subjects;      // indexes into kSubjects of the class's courses
  QList<int> cells;         // per cell: index into `subjects`, -1 combined
  QList<int> doubleStarts;  // slots whose period and the next hold a double
};

}  // namespace

PlantedShape BuildPlantedSchool(int fewest, int most, quint32 seed, PlantedLimits limits,
                                PlantedTeachers teachers) {
  const bool exact = limits == PlantedLimits::Exact;
  // The product wraps at 32 bits, and since the multiplier is odd, different seeds stay different.
  Draw draw(seed * 2654435761u + 17);
  PlantedShape out;
  // The inner qMax keeps the range valid when most is below fewest.
  const int N = draw.Int(fewest, qMax(fewest, most));
  const int W = draw.Int(1, 4), D = draw.Int(4, 5), P = draw.Int(5, 8);
  // The morning takes the odd period: 7 periods split into 4 and 3.
  const Shape sh{D, P, W, (P + 1) / 2};
  const int S = D * P;
  out = {N, D, P, W};

  InstallLessonOperations();
  BuildDefaultSchool(0);
  ReshapeWeek(WeekShape{D, P, W}, [](int, int, int) { return -1; });
  M.Periods.resize(P);
  for (int p = 0; p < P; ++p) {
    PeriodRecord& r = M.Periods[p];
    r.名称 = QStringLiteral("第%1节").arg(p + 1);
    r.类型 = p < sh.morning ? 0 : 1;
    r.性质 = 0;
    r.上课时间 = 480 + 50 * p;
    r.下课时间 = r.上课时间 + 45;
  }
  for (QString& p : M.预设课表) p = QStringLiteral("自动");
  for (qint16& t : M.课性质) t = 0;
  for (const Subject& s : kSubjects) AddGroup(QString::fromUtf8(s.name), QString(), 1, -1);
  AddGroup(kCombined, QString(), 1, -1);
  AddRoom(QStringLiteral("操场"), QString());
  AddRoom(QStringLiteral("机房"), QString());

  // Classes, in grades of up to eight.
  QList<qint16> bans;
  for (int c = 0; c < N; ++c)
    bans << AddClass(QStringLiteral("%1年级").arg(c / 8 + 1),
                     QStringLiteral("%1班").arg(c % 8 + 1));

  // Combined lessons: two classes of one grade at one or two slots.
  struct Combined {
    int a, b;
    QList<int> at;  // slots held
  };
  QList<Combined> combined;
  if (N >= 2) {
    const int count = draw.Int(1, 2);
    for (int i = 0; i < count; ++i) {
      // Rounding down to an even number pairs classes 0 and 1, 2 and 3 and so on, which keeps a
      // pair inside one grade of eight. With N = 5, a draw of 3 gives classes 2 and 3.
      const int a = draw.Int(0, N - 2) / 2 * 2;
      const int b = qMin(N - 1, a + 1);
      if (a == b) continue;
      Combined k{a, b, {}};
      const int held = draw.Int(1, 2);
      // A slot drawn twice does no harm: marking it again changes nothing, and the pair just meets
      // in fewer slots.
      for (int j = 0; j < held; ++j) k.at << draw.Int(0, S - 1);
      combined << k;
    }
  }

  // Each class's timetable.
  QList<Planted> planted(N);
  for (int c = 0; c < N; ++c) {
    Planted& pl = planted[c];
    // -2 marks a cell still open. Until the week copies are varied further down, all weeks of a
    // slot hold the same value, so testing week 0 is enough.
    pl.cells = QList<int>(S * W, -2);
    for (const Combined& k : combined)
      if (k.a == c || k.b == c)
        for (int s : k.at)
          for (int w = 0; w < W; ++w) pl.cells[sh.cell(s, w)] = -1;
    QList<int> optional;
    for (int i = kAlways; i < int(std::size(kSubjects)); ++i) optional << i;
    draw.Shuffle(optional);
    for (int i = 0; i < kAlways; ++i) pl.subjects << i;
    const int extra = qMin(int(optional.size()), draw.Int(3, 7));
    pl.subjects << optional.mid(0, extra);
    // Free slots dealt out by weight, at least one each.
    QList<int> freeSlots;
    // This list is not shortened when doubles are planted, so later steps test the cell again
    // before they fill a slot.
    for (int s = 0; s < S; ++s)
      if (pl.cells[sh.cell(s, 0)] == -2) freeSlots << s;
    int weights = 0;
    for (int i : pl.subjects) weights += kSubjects[i].weight;
    QList<int> counts;
    int dealt = 0;
    for (int i : pl.subjects) {
      // Rounded down: with 40 free slots and weights summing to 28, a weight of 6 gets 8 slots and
      // a weight of 2 gets 2.
      counts << qMax(1, int(freeSlots.size()) * kSubjects[i].weight / weights);
      dealt += counts.last();
    }
    // If the minimum of one pushes the total too high, lessons are taken back from the last
    // subjects first, leaving each at least one.
    while (dealt > freeSlots.size())
      for (int j = int(counts.size()) - 1; j >= 0 && dealt > freeSlots.size(); --j)
        if (counts[j] > 1) --counts[j], --dealt;
    // Slots lost to rounding go one by one to the subjects from the front, so the counts end up
    // equal to the free slots.
    for (int j = 0; dealt < freeSlots.size(); j = (j + 1) % int(counts.size()))
      ++counts[j], ++dealt;
    // Doubles first: two free periods of one half-day.
    for (int j = 0; j < counts.size(); ++j) {
      // A course needs three lessons so that one remains after a double. It gets at most one
      // double, and none if ten tries find no place.
      if (counts[j] < 3 || !draw.Chance(0.35)) continue;
      for (int tries = 0; tries < 10; ++tries) {
        const int s = freeSlots[draw.Int(0, int(freeSlots.size()) - 1)];
        const int next = s + D;
        // The period test comes first so that next stays inside the week. A pair across the midday
        // border is refused: with 4 morning periods, period 3 cannot start a double.
        if (sh.period(s) + 1 >= P || sh.half(s) != sh.half(next)) continue;
        if (pl.cells[sh.cell(s, 0)] != -2 || pl.cells[sh.cell(next, 0)] != -2) continue;
        for (int w = 0; w < W; ++w) pl.cells[sh.cell(s, w)] = pl.cells[sh.cell(next, w)] = j;
        pl.doubleStarts << s;
        counts[j] -= 2;
        break;
      }
    }
    // One entry per lesson left. Each double took two from the counts and two open slots, so the
    // deck holds just as many entries as there are slots to fill and takeLast cannot run dry.
    QList<int> deck;
    for (int j = 0; j < counts.size(); ++j)
      for (int n = 0; n < counts[j]; ++n) deck << j;
    draw.Shuffle(deck);
    for (int s : freeSlots)
      if (pl.cells[sh.cell(s, 0)] == -2) {
        const int j = deck.takeLast();
        for (int w = 0; w < W; ++w) pl.cells[sh.cell(s, w)] = j;
      }
    // A slot or two whose week copies differ: the later weeks take another
    // course.
    if (W > 1)
      for (int n = draw.Int(0, 2); n > 0; --n) {
        const int s = freeSlots[draw.Int(0, int(freeSlots.size()) - 1)];
        // A double must stay whole in all weeks, so its slots are left alone.
        if (std::any_of(pl.doubleStarts.cbegin(), pl.doubleStarts.cend(),
                        [&](int d) { return d == s || d + D == s; }))
          continue;
        const int j = draw.Int(0, int(pl.subjects.size()) - 1);
        // Week 0 keeps its course. With W = 3 and from = 2, only the last week changes; lesson
        // counts are taken from the cells afterwards, so they follow the change.
        const int from = draw.Int(1, W - 1);
        // Exact limits skip only the writing, not the draws above, so the random sequence moves on
        // by the same steps.
        for (int w = from; w < W && !exact; ++w) pl.cells[sh.cell(s, w)] = j;
      }
  }

  // Teachers: a course takes the teacher of the same subject in another
  // class when their cells never meet and the teacher has room for it.
  struct Course {
    int c, j;
    QList<int> cells;
  };
  QList<Course> courses;
  for (int c = 0; c < N; ++c)
    for (int j = 0; j < planted[c].subjects.size(); ++j) {
      Course k{c, j, {}};
      for (int x = 0; x < S * W; ++x)
        if (planted[c].cells[x] == j) k.cells << x;
      if (!k.cells.isEmpty()) courses << k;
    }
  // Teachers are filled greedily in this order, so it decides which courses share one.
  draw.Shuffle(courses);
  const int mostClasses = draw.Int(2, 3);
  const double share = 0.5 + 0.1 * draw.Int(0, 4);
  struct Teacher {
    QString name;
    QList<bool> busy;
    // Counts courses, not distinct classes: with several subjects, one teacher can take two
    // courses of the same class.
    int classes = 0;
    int load = 0;         // cells held
    QList<int> subjects;  // taught (several subjects only)
  };
  QHash<int, QList<Teacher>> bySubject;
  // A class has at most 11 regular courses, well under 64, so keys cannot collide: class 2, course
  // 5 is 133.
  QHash<qint64, QString> teacherOf;  // class × 64 + course → name
  int made = 0;
  const bool several = teachers == PlantedTeachers::SeveralSubjects;
  for (const Course& k : courses) {
    const int subject = planted[k.c].subjects[k.j];
    // Several subjects: every teacher in one list.
    QList<Teacher>& list = bySubject[several ? -1 : subject];
    // Points into the list, which an append may move, so it is set again after appending and only
    // the name is kept beyond this pass.
    Teacher* pick = nullptr;
    const auto meets = [&](const Teacher& t) {
      return std::any_of(k.cells.cbegin(), k.cells.cend(), [&](int x) { return t.busy[x]; });
    };
    if (several) {
      // The busiest teacher the course fits, of at most three subjects and
      // eight courses; a new one now and then.
      if (draw.Chance(0.9))
        for (Teacher& t : list) {
          if (t.classes >= 8 || meets(t)) continue;
          // The cap of three applies only to a subject new to the teacher; one already taught adds
          // nothing to the list.
          if (!t.subjects.contains(subject) && t.subjects.size() >= 3) continue;
          if (!pick || t.load > pick->load) pick = &t;
        }
    } else if (draw.Chance(share))
      for (Teacher& t : list) {
        if (t.classes >= mostClasses || meets(t)) continue;
        pick = &t;
        break;
      }
    if (!pick) {
      // The number runs on across all subjects, which keeps the names distinct.
      list.append(
          {QString::fromUtf8(kSubjects[subject].name) + QStringLiteral("老师%1").arg(++made),
           QList<bool>(S * W, false),
           0,
           0,
           {}});
      pick = &list.last();
    }
    for (int x : k.cells) pick->busy[x] = true;
    ++pick->classes;
    pick->load += int(k.cells.size());
    if (!pick->subjects.contains(subject)) pick->subjects << subject;
    teacherOf[qint64(k.c) * 64 + k.j] = pick->name;
  }

  // The courses and their lessons.
  for (const Course& k : courses) {
    const qint16 ban = bans[k.c];
    const Subject& s = kSubjects[planted[k.c].subjects[k.j]];
    const qint16 km = AssignSubjectTeacher(ban, teacherOf.value(qint64(k.c) * 64 + k.j),
                                           QString::fromUtf8(s.name));
    if (km < 0) continue;
    ClassSubjectRecord& r = M.Classes[ban].科目[km];
    if (s.room) r.教室 = QString::fromUtf8(s.room);
    LessonTypeSettings& t = r.TypeSettings[0];
    // Lessons are counted over the cycle, so a course in 4 slots of both weeks of a two-week cycle
    // has 8.
    t.课时 = qint16(k.cells.size());
    t.折算 = 100;
    for (int x : k.cells) {
      qint16 waive = -1;
      PlaceLesson(ban, qint16(x), km, 0, -1, waive);
    }
    out.lessons += int(k.cells.size());
  }
  for (int c = 0; c < N; ++c)
    for (int s : planted[c].doubleStarts) {
      const qint16 ban = bans[c];
      const qint16 km = FindClassSubject(ban, M.Classes[ban].课表[sh.cell(s, 0)].课程);
      if (km < 0) continue;
      for (int w = 0; w < W; ++w) {
        M.Classes[ban].课表[sh.cell(s, w)].连堂 = 1;
        M.Classes[ban].课表[sh.cell(s + D, w)].连堂 = 2;
      }
      // Raised once per double slot, not once per week copy.
      ++M.Classes[ban].科目[km].TypeSettings[0].连堂;
    }

  // The combined courses, each with a teacher of its own.
  for (int i = 0; i < combined.size(); ++i) {
    const Combined& k = combined[i];
    const QString teacher = QStringLiteral("合唱老师%1").arg(i + 1);
    AddTeacher(teacher, QString());
    SpecialCourseRecord r;
    r.课程 = kCombined;
    r.教师 = {teacher};
    r.班级 = {M.Classes[bans[k.a]].Key(), M.Classes[bans[k.b]].Key()};
    r.周 = -1;
    r.课表 = QList<qint16>(S, 0);
    for (int s : k.at) r.课表[s] = 1;
    M.SpecialCourses.append(r);
  }
  ApplySpecialCourses();
  for (int c = 0; c < N; ++c) {
    int held = 0;
    for (int x = 0; x < S * W; ++x) held += planted[c].cells[x] == -1;
    if (held == 0) continue;
    const qint16 km = AddClassSubject(bans[c], kCombined, QString());
    if (km < 0) continue;
    M.Classes[bans[c]].科目[km].TypeSettings[0].课时 = qint16(held);
    // A combined lesson is counted for each of its two classes.
    out.lessons += held;
  }
  out.combined = int(combined.size());

  // Limits read off the timetable: the course day, morning and afternoon
  // maxima, the rooms' class limits, the teachers' day and morning limits.
  for (int c = 0; c < N; ++c) {
    ClassRecord& cls = M.Classes[bans[c]];
    for (ClassSubjectRecord& r : cls.科目) {
      if (r.名称.isEmpty() || r.TypeSettings.isEmpty()) continue;
      QHash<int, int> day, half[2];
      for (int x = 0; x < S * W; ++x) {
        if (cls.课表[x].课程 != r.名称) continue;
        // The key keeps the same weekday of different weeks apart. With W = 2 and D = 5, cell 17
        // is slot 8 in week 1 on day 3, giving key 67.
        const int s = x / W, key = (x % W) * 64 + sh.day(s);
        ++day[key];
        ++half[sh.half(s)][key];
      }
      const auto most = [](const QHash<int, int>& h) {
        int m = 0;
        for (int v : h) m = qMax(m, v);
        return qint16(m);
      };
      // A margin of one, drawn (none for exact limits).
      const auto margin = [&](double p) { return draw.Chance(p) && !exact ? 1 : 0; };
      LessonTypeSettings& t = r.TypeSettings[0];
      t.日最大课时 = qint16(most(day) + margin(0.4));
      // A half-day the course does not use still gets a limit of one, not zero.
      t.上午最大课时数 = qint16(qMax<int>(1, most(half[0])) + margin(0.5));
      t.下午最大课时数 = qint16(qMax<int>(1, most(half[1])) + margin(0.5));
    }
  }
  for (RoomRecord& room : M.Rooms) {
    if (room.名称.isEmpty()) continue;
    // The most classes found in the room in any one cell; the limit may not go below this, or the
    // planted timetable would break it.
    int most = 0;
    for (int x = 0; x < S * W; ++x) {
      int n = 0;
      for (qint16 b : bans) n += M.Classes[b].课表[x].教室 == room.名称;
      most = qMax(most, n);
    }
    room.班数 = qint16(qMax(1, most) + (draw.Chance(0.3) && !exact ? 1 : 0));
  }
  // These maxima span all teachers: the fullest day or half-day of any one teacher sets the limit
  // for the school.
  int dayMost = 0, morningMost = 0, afternoonMost = 0;
  for (const TeacherRecord& t : M.Teachers) {
    QHash<int, int> day, morning, afternoon;
    for (int x = 0; x < t.课表.size() && x < S * W; ++x) {
      if (t.课表[x] < 0) continue;
      const int s = x / W, key = (x % W) * 64 + sh.day(s);
      ++day[key];
      morning[key] += sh.half(s) == 0;
      afternoon[key] += sh.half(s) == 1;
    }
    for (int v : day) dayMost = qMax(dayMost, v);
    for (int v : morning) morningMost = qMax(morningMost, v);
    for (int v : afternoon) afternoonMost = qMax(afternoonMost, v);
  }
  M.极限参数 = {};
  // The draw stands before the test for exact, so it is used up in either case.
  if (draw.Chance(0.5) || exact) M.极限参数[0] = qint16(dayMost);
  if (draw.Chance(0.3) || exact) M.极限参数[4] = qint16(morningMost);
  if (exact) {
    // Every lesson is a regular one.
    M.极限参数[2] = qint16(dayMost);
    M.极限参数[6] = qint16(qMax(1, afternoonMost));
  }
  // This reads the teachers' timetables and so must come before the clearing, when taught slots
  // would look free.
  if (exact || several) {
    // Half the teachers have every slot forbidden where none of the week
    // copies holds a lesson of theirs.
    for (TeacherRecord& t : M.Teachers) {
      if (!t.姓名.startsWith(QStringLiteral("合唱")) && draw.Chance(0.5)) {
        QStringList entries;
        for (int s = 0; s < S; ++s) {
          bool free = true;
          for (int w = 0; w < W && free; ++w) free = t.课表.value(sh.cell(s, w), -1) < 0;
          entries << (free ? QStringLiteral("1") : QString());
        }
        // One field per slot in slot order, empty where the slot stays open: three slots with a
        // lesson in the middle one give 1||1.
        t.特殊情况 = entries.join(u'|');
      }
    }
  }
  CheckModel();
  // Measured on the full timetable, since the cleared one would no longer show whether the planted
  // lessons keep the limits.
  out.plantedViolations = test::ValidateTimetable(nullptr, {.gapDays = false}).size();

  // A few lessons locked, the rest cleared.
  for (int c = 0; c < N; ++c) {
    const qint16 ban = bans[c];
    for (int x = 0; x < S * W; ++x) {
      CellRecord& k = M.Classes[ban].课表[x];
      // Combined lessons stay in place and count as locked without using a draw.
      if (k.特殊 == 1) {
        ++out.locked;
        continue;
      }
      if (k.课程.isEmpty()) continue;
      // Drawn per cell, so one half or one week copy of a double may stay while the other goes.
      if (draw.Chance(0.05)) {
        k.锁定 = -1;
        ++out.locked;
        continue;
      }
      ClearLesson(ban, qint16(x), 0, -1, 0);
    }
  }
  // Half of a double left alone is a single lesson.
  for (ClassRecord& c : M.Classes)
    for (int x = 0; x < S * W; ++x) {
      CellRecord& k = c.课表[x];
      // The partner lies one period away on the same day and week: with D = 5 and W = 2, a first
      // half in cell 17 pairs with cell 27. Unmarked cells get -1, and the range is tested before
      // the partner is read.
      const int other = k.连堂 == 1 ? x + D * W : k.连堂 == 2 ? x - D * W : -1;
      if (k.课程.isEmpty() || other < 0 || other >= S * W || c.课表[other].课程 != k.课程)
        k.连堂 = 0;
    }
  CheckModel();
  return out;
}

}  // namespace zu::bench
