/*
 * Works out upper bounds on how many missing lessons can still be placed and records a shortfall
 * wherever the lessons exceed the bound. Fixed cells are marked first. From them come the needs: a
 * course and lesson type with lessons still missing, and the cells the settings and fixed lessons
 * leave it. The needs are then counted per course, class, teacher and room, and last per set of
 * courses in a class by maximum flow. That order matters, since the teacher count reads marks left
 * by the course count, and the flow skips what earlier counts proved short. The queries at the end
 * look the stored shortfalls up by course and type.
 */
#include "scheduling/CompletionCheck.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"
#include "rules/SlotTexts.h"
#include "scheduling/MaxFlow.h"

namespace zu {

using namespace rules;

namespace {

// The same sentinel as the flow's, so a result of RoomLeft serves both as an edge capacity and as
// a neutral operand of std::min.
constexpr int kNoLimit = MaxFlow::kUnlimited;

// Lessons in week cells, written as the unfinished list writes them.
QString lessonsText(int cells) { return QString::number(double(cells) / Weeks(), 'g', 15); }

QString typeName(qint16 type) {
  return type < 0 ? QStringLiteral("课") : M.所有课性质.value(type, QStringLiteral("课"));
}

// A course still missing lessons of one type.
struct Need {
  // Lessons counts week cells beyond those in fixed cells; room stays -1 when the course names
  // none.
  qint16 ban, km, type;
  int lessons;
  qint16 teacher, room;
  QList<bool> cells;  // the cells it may take, whatever else stands
};

// The slots the groups a subject names forbid, by their arrangement and by
// their template.
struct SubjectSlots {
  // Both are indexed by slot (week cell / Weeks()), true where forbidden. They are kept apart
  // because the groups' arrangement is tested only for a course with a teacher, the template for
  // any course.
  QList<bool> groups, templates;
};

}  // namespace

// A limit of 3 with 1 held leaves 2, and with 4 held it leaves 0 rather than -1. A limit of 0 or
// less means no limit.
int RoomLeft(qint16 limit, int held) { return limit > 0 ? std::max(0, limit - held) : kNoLimit; }

// Halves are told apart for type 0 alone; a cell of another type is irregular whatever half it
// lies in.
void DayCells::Add(int cell) {
  if (TypeOf(cell) != 0)
    ++irregular;
  else if (HalfOf(cell) == 0)
    ++morning;
  else if (HalfOf(cell) == 1)
    ++afternoon;
  else
    ++other;
}

// Applies the limits from the inside out: half-days, then regular lessons, then the whole day.
// With 3 morning, 2 afternoon and 1 irregular cell free, 1 morning lesson held, lim[4] = 2, lim[2]
// = 3 and the others 0: the morning gives min(3, 1) = 1, the afternoon 2, the regular total min(3,
// 2) = 2, and the day 2 + 1 = 3.
int TeacherDayPlaces(const DayCells& free, const DayCells& held) {
  const auto& lim = M.极限参数;
  const int heldRegular = held.morning + held.afternoon + held.other;
  int regular = std::min(free.morning, RoomLeft(lim[4], held.morning)) +
                std::min(free.afternoon, RoomLeft(lim[6], held.afternoon)) + free.other;
  // Taking the minimum with the free cells first keeps the sentinel out of the additions, so no
  // sum here can overflow through it.
  regular = std::min(regular, RoomLeft(lim[2], heldRegular));
  return std::min(regular + free.irregular, RoomLeft(lim[0], heldRegular + held.irregular));
}

// False for null settings, so a caller that got true may read through the pointer without testing
// it again.
bool CourseLimitsApply(const LessonTypeSettings* ts) {
  return ts && M.EnforceWeeklyCounts == -1 && M.SchedulingOptions[5] != 1;
}

qint16 CourseDayLimit(const ClassSubjectRecord& s, qint16 type) {
  const LessonTypeSettings* ts = At(s.TypeSettings, type);
  qint16 limit = CourseLimitsApply(ts) ? ts->日最大课时 : qint16(0);
  // Lifts a limit of 1 to 2 and leaves 3 at 3. A limit of 0 must skip this, or "no limit" would
  // turn into a limit of 2.
  if (limit > 0 && M.SchedulingOptions[2] == 1 && type != 0) limit = std::max<qint16>(limit, 2);
  return limit;
}

class CompletionCounter {
 public:
  explicit CompletionCounter(CompletionCheck& out) : out_(out) {}

  void Run() {
    // With no cells nothing is counted, so the result has no shortfalls and reads as completable.
    if (M.LastCell < 0) return;
    stride_ = DayStride();
    cells_ = M.LastCell + 1;
    teacherSlots_.resize(size_t(M.Teachers.size()));
    roomFixed_.resize(size_t(M.Rooms.size()));
    byClass_.resize(size_t(M.Classes.size()));
    byTeacher_.resize(size_t(M.Teachers.size()));
    byRoom_.resize(size_t(M.Rooms.size()));
    // Must come before collectNeeds, whose tests of standing lessons and open cells both read
    // fixed_.
    markFixed();
    collectNeeds();
    tightCourse_.assign(needs_.size(), 0);
    for (int i = 0; i < int(needs_.size()); ++i) {
      countCourse(i);
      byClass_[size_t(needs_[i].ban)] << i;
      const qint16 t = needs_[i].teacher;
      // A course that names no teacher joins no teacher's count, whatever index the lookup
      // returned.
      if (!M.Classes[needs_[i].ban].科目[needs_[i].km].教师.isEmpty() && t >= 0 &&
          t < M.Teachers.size())
        byTeacher_[size_t(t)] << i;
      if (needs_[i].room >= 0) byRoom_[size_t(needs_[i].room)] << i;
    }
    for (qint16 c = 0; c < M.Classes.size(); ++c) countClass(c);
    for (qint16 t = 0; t < M.Teachers.size(); ++t) countTeacher(t);
    for (qint16 r = 0; r < M.Rooms.size(); ++r) countRoom(r);
    // Comes last because it leaves out needs already blocked by any of the counts above, and
    // classes already short for the type.
    for (qint16 c = 0; c < M.Classes.size(); ++c) countTogether(c);
  }

 private:
  // Cells whose lesson (or whose emptiness) no run changes.
  void markFixed() {
    fixed_.resize(M.Classes.size());
    for (qint16 c = 0; c < M.Classes.size(); ++c) {
      const ClassRecord& cls = M.Classes[c];
      QList<bool>& f = fixed_[c];
      // Starting from true makes cells past the end of a shorter class timetable count as fixed,
      // so no course is ever offered them.
      f = QList<bool>(cells_, true);
      const bool locked = ClassLocked(c);
      for (int x = 0; x < cells_ && x < cls.课表.size(); ++x) {
        const CellRecord& k = cls.课表[x];
        // The refusal test is asked only of cells that hold a lesson. An empty cell is fixed
        // through the class, its own marks or a preset emptiness.
        f[x] = locked || k.锁定 == -1 || k.特殊 == 1 ||
               (!k.课程.isEmpty() && ClearRefused(c, qint16(x))) || PresetEmpty(cls, x);
      }
    }
  }
  bool fixedAt(qint16 c, int x) const {
    // Anything out of range counts as fixed, which closes the cell instead of reading past a list.
    return c < 0 || c >= fixed_.size() || x < 0 || x >= cells_ || fixed_[c][x];
  }
  // A fixed cell of the class holding the subject.
  bool holds(qint16 c, int x, const QString& name) const {
    const ClassRecord& cls = M.Classes[c];
    return x < cls.课表.size() && fixedAt(c, x) && !PresetEmpty(cls, x) &&
           SameText(cls.课表[x].课程, name);
  }

  void collectNeeds() {
    const qint16 types = qint16(M.所有课性质.size());
    for (qint16 c = 0; c < M.Classes.size(); ++c) {
      const ClassRecord& cls = M.Classes[c];
      const int last = std::min<int>(M.LastCell, int(cls.课表.size()) - 1);
      for (qint16 k = 0; k < cls.科目.size(); ++k) {
        const ClassSubjectRecord& s = cls.科目[k];
        if (s.名称.isEmpty()) continue;
        for (qint16 t = 0; t < types; ++t) {
          const LessonTypeSettings* ts = At(s.TypeSettings, t);
          int standing = 0;
          for (int x = 0; x <= last; ++x) standing += TypeOf(x) == t && holds(c, x, s.名称);
          // Movable lessons already standing are not subtracted, because their cells count as
          // available too: 5 lessons set with 2 in fixed cells make a need of 3, even if the other
          // 3 stand somewhere now. Missing settings count as 0 lessons and give no need.
          const int lessons = (ts ? ts->课时 : 0) - standing;
          if (lessons <= 0) continue;
          Need n{c, k, t, lessons, FindTeacher(s.教师), -1, {}};
          if (!s.教室.isEmpty()) n.room = RoomNamed(s.教室);
          // Sized to all week cells, not to this class's timetable, so that later loops can index
          // it up to cells_ without a check.
          n.cells = QList<bool>(cells_, false);
          // The reference points into a hash and would not survive an insertion; the loop below
          // inserts nothing into it.
          const SubjectSlots& barred = subjectSlots(s.名称);
          for (int x = 0; x <= last; ++x) n.cells[x] = TypeOf(x) == t && allows(n, s, barred, x);
          needs_.append(std::move(n));
        }
      }
    }
  }

  // Every rule of the placement test that the fixed lessons and the
  // settings decide alone lets the course into cell x.
  bool allows(const Need& n, const ClassSubjectRecord& s, const SubjectSlots& barred, int x) {
    if (fixedAt(n.ban, x)) return false;
    // The week cells of one slot lie next to each other: with two weeks, cells 6 and 7 are both
    // slot 3.
    const int slot = x / Weeks();
    const TeacherRecord* T = At(M.Teachers, n.teacher);
    if (T) {
      if (T->锁定 == -1 || CombinedAt(*T, x) || !teacherSlotFree(n.teacher, slot)) return false;
      if (slot < barred.groups.size() && barred.groups[slot]) return false;
      const qint16 there = OccupancyAt(*T, x);
      // Another class's lesson closes the cell only if it is fixed. A movable one could go
      // elsewhere, and counting it would report shortfalls that moves can resolve.
      if (!s.教师.isEmpty() && there >= 0 && there != n.ban && fixedAt(there, x)) return false;
    }
    if (const RoomRecord* room = At(M.Rooms, n.room)) {
      if (room->班数 > 0 && fixedInRoom(n.room, x) >= room->班数) return false;
      if (SlotForbids(room->特殊情况, slot)) return false;
    }
    if (CodeAt(s.特殊, slot) == 1) return false;
    const auto forbids = [slot](QStringView name) { return templateForbids(name, slot); };
    // The stored answer covers the slots computed in advance; a slot past them is worked out
    // directly.
    const bool named =
        slot < barred.templates.size() ? bool(barred.templates[slot]) : AnyEntry(s.名称, forbids);
    return !named && (s.GroupList.isEmpty() || !AnyEntry(s.GroupList, forbids));
  }

  // A name that matches no group, or a slot past the end of the template's list, forbids nothing.
  static bool templateForbids(QStringView name, int slot) {
    const GroupRecord* g = At(M.Groups, GroupNamed(name));
    return g && slot < g->Template.特殊.size() && g->Template.特殊[slot] == 1;
  }

  static bool groupForbids(QStringView name, int slot) {
    const GroupRecord* g = At(M.Groups, GroupNamed(name));
    return g && SlotForbids(g->特殊情况, slot);
  }
  // The teacher's own arrangement and his groups leave the slot open.
  bool teacherSlotFree(qint16 t, int slot) {
    // Worked out at the first question and kept, an empty list meaning not yet done. The fixed
    // settings it rests on must not change during a run.
    QList<bool>& open = teacherSlots_[size_t(t)];
    if (open.isEmpty()) {
      const TeacherRecord& T = M.Teachers[t];
      const int count = cells_ / Weeks();
      open = QList<bool>(count, true);
      for (int s = 0; s < count; ++s) {
        const auto forbids = [s](QStringView name) { return groupForbids(name, s); };
        open[s] =
            !(!T.所属组.isEmpty() && AnyEntry(T.所属组, forbids)) &&
            !(!T.特殊情况.isEmpty() && ReadSlotText(T.特殊情况).Kind(s) == SlotEntry::Forbids);
      }
    }
    return slot < open.size() && open[slot];
  }
  const SubjectSlots& subjectSlots(const QString& name) {
    SubjectSlots& barred = subjectSlots_[name];
    const int count = cells_ / Weeks();
    // A fresh entry has size 0, so this is true once per subject name and the lists are reused
    // afterwards.
    if (barred.groups.size() != count) {
      barred.groups = barred.templates = QList<bool>(count, false);
      for (int s = 0; s < count; ++s) {
        barred.groups[s] = AnyEntry(name, [s](QStringView g) { return groupForbids(g, s); });
        barred.templates[s] = AnyEntry(name, [s](QStringView g) { return templateForbids(g, s); });
      }
    }
    return barred;
  }
  int fixedInRoom(qint16 r, int x) {
    // Filled for all classes at the first question about the room. It goes by the room written in
    // the timetable cell, not by the course's own room.
    QList<int>& in = roomFixed_[size_t(r)];
    if (in.isEmpty()) {
      in = QList<int>(cells_, 0);
      const QString& name = M.Rooms[r].名称;
      for (qint16 c = 0; c < M.Classes.size(); ++c) {
        const ClassRecord& cls = M.Classes[c];
        for (int y = 0; y < cells_ && y < cls.课表.size(); ++y)
          in[y] += fixedAt(c, y) && !cls.课表[y].教室.isEmpty() && SameText(cls.课表[y].教室, name);
      }
    }
    return in[x];
  }

  QString classText(qint16 c) const { return M.Classes[c].年级名 + M.Classes[c].班名; }

  void found(Shortfall f, const QList<int>& blocked) {
    const QString what = f.type < 0 && f.kind == Shortfall::Kind::Teacher
                             ? QStringLiteral("节课")
                             : QStringLiteral("节") + typeName(f.type);
    f.text += QStringLiteral("有") + lessonsText(f.lessons) + what +
              QStringLiteral("，最多只能排") + lessonsText(f.places) + QStringLiteral("节");
    // Taken before the append, so it is the index the new shortfall will have.
    const int i = int(out_.shortfalls_.size());
    out_.shortfalls_.append(f);
    for (int b : blocked) {
      const Need& n = needs_[b];
      const qint64 k = CompletionCheck::key(n.ban, n.km, n.type);
      // The first shortfall of a course stays. As courses are counted before classes, teachers and
      // rooms, a course short by itself keeps that reason.
      if (!out_.blocked_.contains(k)) out_.blocked_.insert(k, i);
    }
  }

  // The course alone, with its own day limits.
  void countCourse(int i) {
    // Sums over the days what the free cells and the limits allow, fixed lessons of the course
    // using up the limits first.
    const Need& n = needs_[i];
    const ClassSubjectRecord& s = M.Classes[n.ban].科目[n.km];
    const LessonTypeSettings* ts = At(s.TypeSettings, n.type);
    const bool limits = CourseLimitsApply(ts);
    const qint16 dayLimit = CourseDayLimit(s, n.type);
    int places = 0;
    for (int day = 0; day < stride_; ++day) {
      int open[2] = {0, 0}, other = 0, standing[2] = {0, 0}, standingAll = 0;
      // Steps through one day of one week: with a stride of 10, day 3 covers cells 3, 13, 23 and
      // so on.
      for (int x = day; x < cells_; x += stride_) {
        if (TypeOf(x) != n.type) continue;
        const qint16 h = HalfOf(x);
        if (holds(n.ban, x, s.名称)) {
          ++standingAll;
          if (h == 0 || h == 1) ++standing[h];
        }
        if (!n.cells[x]) continue;
        if (h == 0 || h == 1)
          ++open[h];
        else
          ++other;
      }
      // Testing limits first also guards the pointer, since limits is false when the settings are
      // null.
      const qint16 halfLimit[2] = {limits ? ts->上午最大课时数 : qint16(0),
                                   limits ? ts->下午最大课时数 : qint16(0)};
      int here = other;
      for (int h = 0; h < 2; ++h) here += std::min(open[h], RoomLeft(halfLimit[h], standing[h]));
      // With 3 free morning cells, a morning limit of 2 and 1 standing there, the morning gives 1.
      // If the afternoon gives 2 and the day limit is 3, the day gives min(3, 3 - 1) = 2.
      places += std::min(here, RoomLeft(dayLimit, standingAll));
    }
    // An exact fit leaves no slack, which countTeacher uses to list the teacher as tight.
    if (places == n.lessons) tightCourse_[size_t(i)] = 1;
    if (n.lessons > places) {
      Shortfall f{Shortfall::Kind::Course,   n.ban, n.km, n.type, n.lessons, places,
                  classText(n.ban) + s.名称, {},    {}};
      found(f, {i});
    }
  }

  void countClass(qint16 c) {
    const qint16 types = qint16(M.所有课性质.size());
    for (qint16 t = 0; t < types; ++t) {
      QList<int> mine;
      int lessons = 0;
      QList<bool> open(cells_, false);
      for (int i : byClass_[size_t(c)]) {
        const Need& n = needs_[i];
        if (n.type != t) continue;
        mine << i;
        lessons += n.lessons;
        // A cell open to several courses counts once, as the class has one lesson there. Two
        // courses of 2 lessons each with cells {1, 2} and {2, 3} make 4 lessons for 3 places. Day
        // limits are left to the other counts.
        for (int x = 0; x < cells_; ++x) open[x] = open[x] || n.cells[x];
      }
      Shortfall f{Shortfall::Kind::Class, c, -1, t, lessons, 0, classText(c), {}, {}};
      for (int x = 0; x < cells_; ++x)
        if (open[x]) f.cells << x;
      f.places = int(f.cells.size());
      if (lessons > f.places) {
        classShort_.insert(CompletionCheck::key(c, -1, t));
        found(f, mine);
      }
    }
  }

  // The places of one lesson type that the class's courses can take
  // together, each within its cells and its day and half-day limits, as a
  // flow from their lessons to the cells: where the flow leaves lessons of
  // a course, the courses whose lessons it could move are the set with
  // fewer places than lessons. Courses already proved short stay out.
  void countTogether(qint16 c) {
    const qint16 types = qint16(M.所有课性质.size());
    for (qint16 t = 0; t < types; ++t) {
      if (classShort_.contains(CompletionCheck::key(c, -1, t))) continue;
      QList<int> mine;
      for (int i : byClass_[size_t(c)]) {
        const Need& n = needs_[i];
        // A course short on its own would leave lessons over in the flow too and be reported a
        // second time.
        if (n.type == t && !out_.blocked_.contains(CompletionCheck::key(n.ban, n.km, n.type)))
          mine << i;
      }
      // A course alone has been counted with its limits.
      if (mine.size() < 2) continue;
      MaxFlow& net = net_;
      net.Clear();
      const int source = net.AddNode(), sink = net.AddNode();
      const int m = int(mine.size());
      std::vector<int> course(static_cast<size_t>(m)), supply(static_cast<size_t>(m));
      for (int j = 0; j < m; ++j) {
        course[size_t(j)] = net.AddNode();
        // The edge is remembered because its flow later tells how many of the course's lessons
        // found a place.
        supply[size_t(j)] = net.AddEdge(source, course[size_t(j)], needs_[mine[j]].lessons);
      }
      for (int day = 0; day < stride_; ++day) {
        // Per course, its node of the day and of each half-day, made when
        // a cell needs them.
        at_.assign(size_t(m), {-1, -1, -1});
        // Builds the layers course, day, half-day on demand, each edge carrying the room its limit
        // leaves after the fixed lessons. Cells in neither half (h == 2) hang directly on the day
        // node, so the day limit alone bounds them.
        const auto halfNode = [&](int j, int h) {
          std::array<int, 3>& a = at_[size_t(j)];
          if (a[2] >= 0 && (h == 2 || a[h] >= 0)) return h == 2 ? a[2] : a[h];
          const Need& n = needs_[mine[j]];
          const ClassSubjectRecord& s = M.Classes[c].科目[n.km];
          const LessonTypeSettings* ts = At(s.TypeSettings, t);
          int standing[3] = {0, 0, 0};
          for (int x = day; x < cells_; x += stride_)
            if (TypeOf(x) == t && holds(c, x, s.名称)) {
              const qint16 half = HalfOf(x);
              ++standing[half == 0 || half == 1 ? half : 2];
            }
          if (a[2] < 0) {
            a[2] = net.AddNode();
            net.AddEdge(course[size_t(j)], a[2],
                        RoomLeft(CourseDayLimit(s, t), standing[0] + standing[1] + standing[2]));
          }
          if (h == 2) return a[2];
          const qint16 limit = !CourseLimitsApply(ts) ? qint16(0)
                               : h == 0               ? ts->上午最大课时数
                                                      : ts->下午最大课时数;
          a[h] = net.AddNode();
          net.AddEdge(a[2], a[h], RoomLeft(limit, standing[h]));
          return a[h];
        };
        // The day's cells, one node for those of one half-day that the
        // same courses may take.
        QHash<QByteArray, int> groups;
        for (int x = day; x < cells_; x += stride_) {
          if (TypeOf(x) != t) continue;
          const qint16 half = HalfOf(x);
          // One character per course, then the half: with three courses, a morning cell open to
          // the first and third gives "1010". Cells with equal keys are interchangeable for the
          // flow, so they share a node and the network stays small.
          QByteArray key(m + 1, '0');
          key[m] = char('0' + (half == 0 || half == 1 ? half : 2));
          bool any = false;
          for (int j = 0; j < m; ++j)
            if (needs_[mine[j]].cells[x]) key[j] = '1', any = true;
          if (any) ++groups[key];
        }
        for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
          const int node = net.AddNode();
          // The capacity is the number of merged cells, one lesson for each.
          net.AddEdge(node, sink, g.value());
          const int h = g.key()[m] - '0';
          for (int j = 0; j < m; ++j)
            if (g.key()[j] == '1') net.AddEdge(halfNode(j, h), node, kNoLimit);
        }
      }
      net.Run(source, sink);
      std::vector<char> named(size_t(m), 0);
      for (int j = 0; j < m; ++j) {
        // Skips courses whose lessons all found places and those already named in an earlier set,
        // so one shortage is not reported again from another of its courses.
        if (named[size_t(j)] || net.Flow(supply[size_t(j)]) >= needs_[mine[j]].lessons) continue;
        const std::vector<char> reach = net.Reach(course[size_t(j)], source);
        Shortfall f{Shortfall::Kind::Courses, c, -1, t, 0, 0, classText(c), {}, {}};
        QList<int> set;
        QList<bool> open(cells_, false);
        QStringList names;
        for (int i = 0; i < m; ++i) {
          if (!reach[size_t(course[size_t(i)])]) continue;
          named[size_t(i)] = 1;
          const Need& n = needs_[mine[i]];
          const ClassSubjectRecord& s = M.Classes[c].科目[n.km];
          set << mine[i];
          f.courses << n.km;
          f.lessons += n.lessons;
          // The places are what the flow gave the set: needs of 3 and 2 with flows of 2 and 2 read
          // as 5 lessons for 4 places.
          f.places += net.Flow(supply[size_t(i)]);
          names << (s.教师.isEmpty() ? s.名称 : s.名称 + QStringLiteral("（教师") + s.教师 + u'）');
          for (int x = 0; x < cells_; ++x) open[x] = open[x] || n.cells[x];
        }
        for (int x = 0; x < cells_; ++x)
          if (open[x]) f.cells << x;
        f.text += names.join(u'、');
        found(f, set);
      }
    }
  }

  // The lessons the teacher can still take on one day of one week, of the
  // type (-1: any), with his day limits and the fixed lessons he gives.
  int teacherDay(const TeacherRecord& T, const QList<bool>& open, int day, qint16 type) const {
    DayCells free, held;
    for (int x = day; x < cells_; x += stride_) {
      // Lessons that cannot move are held and use up the limits. A movable lesson leaves its cell
      // free if one of his needs may take it.
      const bool busy =
          OccupancyAt(T, x) >= 0 && (CombinedAt(T, x) || fixedAt(OccupancyAt(T, x), x));
      // Held lessons count whatever their type, because they weigh on the shared day limits; free
      // cells must match the type asked for.
      if (!busy && !(open[x] && (type < 0 || TypeOf(x) == type))) continue;
      (busy ? held : free).Add(x);
    }
    return TeacherDayPlaces(free, held);
  }

  void countTeacher(qint16 t) {
    const TeacherRecord& T = M.Teachers[t];
    const QList<int>& mine = byTeacher_[size_t(t)];
    if (mine.isEmpty()) return;
    const qint16 types = qint16(M.所有课性质.size());
    // The type alone first, then all his lessons together.
    for (qint16 type = 0; type <= types; ++type) {
      // The extra last pass uses -1 for all types: with 3 types the passes are 0, 1, 2, -1.
      const qint16 of = type < types ? type : qint16(-1);
      QList<bool> open(cells_, false);
      QList<int> these;
      int lessons = 0;
      for (int i : mine) {
        const Need& n = needs_[i];
        if (of >= 0 && n.type != of) continue;
        these << i;
        lessons += n.lessons;
        // Classes sharing a cell add it once, since he can fill it once.
        for (int x = 0; x < cells_; ++x) open[x] = open[x] || n.cells[x];
      }
      if (lessons == 0) continue;
      int places = 0;
      for (int day = 0; day < stride_; ++day) places += teacherDay(T, open, day, of);
      // Regular lessons that fill every place, his or one course's.
      const bool tight = places == lessons || std::any_of(these.begin(), these.end(), [&](int i) {
                           return tightCourse_[size_t(i)] != 0;
                         });
      // Only regular lessons that do fit are listed; a teacher with more lessons than places goes
      // to the shortfalls below.
      if (of == 0 && lessons <= places && tight) {
        CompletionCheck::TightTeacher tt{t, {}};
        for (int i : these) tt.courses.append({needs_[i].ban, needs_[i].km, needs_[i].cells});
        out_.tight_.append(tt);
      }
      if (lessons > places) {
        found({Shortfall::Kind::Teacher,
               t,
               -1,
               of,
               lessons,
               places,
               QStringLiteral("教师") + T.姓名,
               {},
               {}},
              these);
        // One shortfall per teacher is enough, so the remaining types and the joint pass are not
        // counted for him.
        return;
      }
    }
  }

  void countRoom(qint16 r) {
    const RoomRecord& room = M.Rooms[r];
    // Without a positive limit the room bounds nothing.
    if (room.班数 <= 0) return;
    const QList<int>& mine = byRoom_[size_t(r)];
    if (mine.isEmpty()) return;
    int lessons = 0;
    for (int i : mine) lessons += needs_[i].lessons;
    int places = 0;
    // The cell at which each class was last counted.
    std::vector<int> countedAt(size_t(M.Classes.size()), -1);
    for (int x = 0; x < cells_; ++x) {
      // Classes that could use the room here, one lesson each.
      int classes = 0;
      for (int i : mine) {
        const Need& n = needs_[i];
        // A class with two courses for this room still brings one lesson per cell. Storing the
        // cell index instead of a flag saves clearing the list for each x.
        if (!n.cells[x] || countedAt[size_t(n.ban)] == x) continue;
        countedAt[size_t(n.ban)] = x;
        ++classes;
      }
      // With a limit of 2, one fixed lesson and three classes able to come, the cell adds min(3,
      // 1) = 1. More fixed lessons than the limit add 0, not a negative number.
      places += std::min(classes, std::max(0, room.班数 - fixedInRoom(r, x)));
    }
    if (lessons > places)
      found({Shortfall::Kind::Room,
             r,
             -1,
             -1,
             lessons,
             places,
             QStringLiteral("教室") + room.名称,
             {},
             {}},
            mine);
  }

  CompletionCheck& out_;
  // Reused by every class's count together.
  MaxFlow net_;
  // Per course the nodes of morning, afternoon and whole day, in that order, -1 until made; reset
  // for each day.
  std::vector<std::array<int, 3>> at_;
  int stride_ = 1, cells_ = 0;
  QList<QList<bool>> fixed_;
  QList<Need> needs_;
  std::vector<QList<bool>> teacherSlots_;
  QHash<QString, SubjectSlots> subjectSlots_;
  std::vector<QList<int>> roomFixed_;
  // Class and lesson type (as a key with course -1) short of places.
  QSet<qint64> classShort_;
  // Needs whose course has exactly as many places as lessons.
  std::vector<char> tightCourse_;
  // The needs of each class, teacher (courses naming one) and room.
  std::vector<QList<int>> byClass_, byTeacher_, byRoom_;
};

CompletionCheck CompletionCheck::Count() {
  CompletionCheck check;
  CompletionCounter(check).Run();
  return check;
}

// Reads the timetable as it is now, while the shortfalls stay as counted, so for classes and sets
// of courses the answer can change as lessons are placed or lifted.
bool CompletionCheck::Blocked(qint16 ban, qint16 km, qint16 type) const {
  const auto it = blocked_.constFind(key(ban, km, type));
  if (it == blocked_.cend()) return false;
  const Shortfall& f = shortfalls_[it.value()];
  const ClassRecord* c = At(M.Classes, ban);
  if (f.kind == Shortfall::Kind::Courses) {
    // Full once their lessons fill the places they have.
    int placed = 0;
    for (int x : f.cells) {
      if (!c || x >= c->课表.size() || c->课表[x].课程.isEmpty()) continue;
      const QString& there = c->课表[x].课程;
      placed += std::any_of(f.courses.cbegin(), f.courses.cend(), [&](qint16 k) {
        return k < c->科目.size() && SameText(c->科目[k].名称, there);
      });
    }
    // In a set with 5 lessons for 4 places, its courses stay unblocked until 4 of its cells hold
    // one of them.
    return placed >= f.places;
  }
  // A teacher, a room or a single course blocks at once; a class only when none of its listed
  // cells is empty.
  if (f.kind != Shortfall::Kind::Class) return true;
  for (int x : f.cells)
    if (!c || x >= c->课表.size() || c->课表[x].课程.isEmpty()) return false;
  return true;
}

// Does not look at how full the places are, so it can give a reason while Blocked still answers
// false.
QString CompletionCheck::Why(qint16 ban, qint16 km, qint16 type) const {
  const auto it = blocked_.constFind(key(ban, km, type));
  return it == blocked_.cend() ? QString() : shortfalls_[it.value()].text;
}

QString CompletionCheck::Summary() const {
  if (shortfalls_.isEmpty()) return {};
  constexpr int kNamed = 3;
  QStringList named;
  for (qsizetype i = 0; i < shortfalls_.size() && i < kNamed; ++i) named << shortfalls_[i].text;
  QString text = QStringLiteral("不能排完：") + named.join(QStringLiteral("；"));
  // The number is the total, not the rest: 5 shortfalls give three texts followed by a count of 5.
  if (shortfalls_.size() > kNamed)
    text += QStringLiteral("等") + QString::number(shortfalls_.size()) + QStringLiteral("处");
  return text + QStringLiteral("。");
}

}  // namespace zu
