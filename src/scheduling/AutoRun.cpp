/*
 * Fills the timetables of the classes that take part, writing directly to the class and teacher
 * records in M. Run drives the passes in a fixed order: uneven week copies and remainders, the
 * chosen mode, a fill with random start courses, then a repair. The passes ask AutoCheck about a
 * cell and write with AutoPlace, which updates class and teacher together. An ordinary lesson
 * already in the cell does not make AutoCheck refuse, so callers must deal with the occupant
 * themselves.
 */
#include "scheduling/AutoRun.h"

#include <QtMath>

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ModelCheck.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"
#include "rules/RunRandom.h"
#include "rules/ScheduleClass.h"
#include "rules/SlotTexts.h"
#include "scheduling/FullAutoCells.h"
#include "scheduling/RunGuard.h"

namespace zu {

using rules::Days;
using rules::TypeOf;
using rules::Weeks;

namespace {

using fullauto::lastCellOf;

const LessonTypeSettings* settingsOf(const ClassSubjectRecord& s, int type) {
  return At(s.TypeSettings, type);
}

// The group texts of the teacher's groups and of the course's own subject
// forbid the slot.
bool groupsForbid(const TeacherRecord* t, const ClassSubjectRecord& s, int slot) {
  // The course name is looked up as a group too: groups "A|B" and course "X" give "A|B|X". Without
  // teacher groups a leading bar remains and is cut off.
  QString names = (t ? t->所属组 : QString()) + u'|' + s.名称;
  if (names.startsWith(u'|')) names.remove(0, 1);
  for (const QString& name : names.split(u'|')) {
    const GroupRecord* g = At(M.Groups, FindGroup(name));
    if (g && !g->特殊情况.isEmpty() && rules::SlotForbids(g->特殊情况, slot)) return true;
  }
  return false;
}

}  // namespace

// Judges the day before the new lesson is added, so a count equal to the maximum already refuses.
// An unknown class or course or a negative cell returns 0, so callers reject those themselves, as
// AutoCheck does.
qint16 AutoSameDayLimits(qint16 ban, qint16 km, qint16 cell, qint16& week) {
  if (week < 0) week = 0;
  const ClassRecord* c = At(M.Classes, ban);
  const ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
  if (!s || cell < 0) return 0;
  const int W = Weeks(), D = Days(), P = M.日课时;
  const qint16 type = TypeOf(cell);
  static const LessonTypeSettings none;
  const LessonTypeSettings* found = settingsOf(*s, type);
  const LessonTypeSettings& S = found ? *found : none;

  // With one day a week the default divides by one, as with two days.
  int most = S.课时 / qMax(D - 1, 1) + 1;
  // The default divides by one day fewer than the week has: 课时 5 in a 5-day week gives 5 / 4 + 1 =
  // 2 a day. A maximum set on the course replaces it.
  if (S.日最大课时 > 0) most = S.日最大课时;
  // Cells run by period, then day, then week copy: cell = (period * D + day) * W + week. With D =
  // 5 and W = 2, cell 35 is slot 17, which is period 3, day 2, copy 1.
  const int d = (cell / W) % D;
  int n = 0, morning = 0, afternoon = 0;
  for (int p = 0; p < P; ++p) {
    const int x = (p * D + d) * W + week;
    if (x >= c->课表.size() || TypeOf(x) != type || !SameText(c->课表[x].课程, s->名称)) continue;
    ++n;
    const PeriodRecord* period = At(M.Periods, p);
    if (period && period->类型 == 0) ++morning;
    if (period && period->类型 == 1) ++afternoon;
  }
  if (n >= most) return -1;
  const PeriodRecord* own = At(M.Periods, (cell / W) / D);
  if (own && own->类型 == 0 && S.上午最大课时数 > 0 && morning >= S.上午最大课时数) return -1;
  if (own && own->类型 == 1 && S.下午最大课时数 > 0 && afternoon >= S.下午最大课时数) return -1;

  const int w = cell % W;
  const auto holds = [&](int day) {
    for (int p = 0; p < P; ++p) {
      const int x = (p * D + day) * W + w;
      if (x < c->课表.size() && SameText(c->课表[x].课程, s->名称)) return true;
    }
    return false;
  };
  // Looks both ways without wrapping at the ends of the week. With 间隔天数 1 and d = 2, the subject
  // on day 1 or day 3 refuses, whatever its lesson type.
  for (int m = 1; m <= S.间隔天数; ++m) {
    if (d + m < D && holds(d + m)) return -1;
    if (d - m >= 0 && holds(d - m)) return -1;
  }
  return 0;
}

AutoRun::AutoRun(AutoRunOptions options, RunReporter& reporter, RandomDraw draw)
    : options_(std::move(options)), reporter_(reporter), draw_(std::move(draw)) {
  if (!draw_) {
    // The generator sits behind a shared pointer because std::function copies its callable: a copy
    // of draw_ continues the same sequence instead of replaying it.
    auto random = std::make_shared<RunRandom>(options_.seed ? RunRandom(*options_.seed)
                                                            : RunRandom::FromClock());
    draw_ = [random] { return random->Draw(); };
  }
  // Sized to the classes of now: a flag list kept from before classes were
  // added or deleted never reaches past them or falls short of them.
  const qsizetype n = M.Classes.size();
  included_ = QList<qint16>(n, options_.classIncluded ? qint16(0) : qint16(1));
  if (options_.classIncluded)
    for (qsizetype i = 0; i < n && i < options_.classIncluded->size(); ++i)
      included_[i] = (*options_.classIncluded)[i];
}

bool AutoRun::takesPart(qint16 ban) const {
  return ban >= 0 && ban < included_.size() && included_[ban] == 1;
}

bool AutoRun::groupTicked(const QString& subject) const {
  for (const QString& caption : options_.groupSubjects)
    if (caption == subject) return true;
  return false;
}

bool AutoRun::slotFree(const ClassRecord& c, int cell) const {
  for (int w = 0; w < Weeks(); ++w)
    if (cell + w >= c.课表.size() || !c.课表[cell + w].课程.isEmpty()) return false;
  return true;
}

bool AutoRun::stopped() {
  if (!stop_ && reporter_.StopRequested()) stop_ = true;
  return stop_;
}

// Refuses at the first selected copy that fails, so with `week` -1 one blocked week blocks the
// slot. AutoRepair asks here about occupied cells and moves the occupant only afterwards.
qint16 AutoRun::AutoCheck(qint16 ban, qint16 cell, qint16 km, qint16 week) const {
  if (ban < 0 || km < 0 || cell < 0) return 1;
  if (!takesPart(ban)) return 1;
  const ClassRecord* c = At(M.Classes, ban);
  if (!c || c->锁定 != 0) return 1;
  const ClassSubjectRecord* s = At(c->科目, km);
  if (!s) return 1;
  const int W = Weeks();
  const qint16 t = FindTeacher(s->教师);
  const TeacherRecord* T = At(M.Teachers, t);
  const RoomRecord* room = s->教室.isEmpty() ? nullptr : At(M.Rooms, FindRoom(s->教室));
  const int from = week < 0 ? 0 : week, to = week < 0 ? W - 1 : week;
  for (int w = from; w <= to; ++w) {
    const int x = cell + w;
    if (x >= c->课表.size()) return 1;
    const CellRecord& k = c->课表[x];
    if (!k.课程.isEmpty() && options_.grouped && groupTicked(k.课程)) return 1;
    if (rules::PresetEmpty(*c, x)) return 1;
    if (k.特殊 == 1) return 1;
    const int slot = x / W;
    if (rules::CodeAt(s->特殊, slot) == 1) return 1;
    if (T) {
      if (T->锁定 != 0 || rules::OccupancyAt(*T, x) >= 0 || rules::CombinedAt(*T, x)) return 1;
      if (!T->特殊情况.isEmpty() && rules::ReadSlotText(T->特殊情况).Entry(slot) == u"1") return 1;
    }
    // A 班数 of 0 sets no limit; with 2, two classes already in the room refuse a third.
    if (room && room->班数 > 0) {
      int n = 0;
      for (const ClassRecord& other : M.Classes)
        if (x < other.课表.size() && other.课表[x].教室 == room->名称) ++n;
      if (n >= room->班数) return 1;
    }
    if (options_.schedulingOptions[5] == 0) {
      // The day is counted in the cell's own week copy.
      qint16 own = qint16(x % W);
      if (AutoSameDayLimits(ban, km, qint16(x), own) != 0) return 1;
    }
    if (groupsForbid(T, *s, slot)) return 1;
  }
  return 0;
}

qint16 AutoRun::AutoPlace(qint16 ban, qint16 cell, qint16 km, qint16 week) {
  ClassRecord* c = At(M.Classes, ban);
  const ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
  if (!s || cell < 0) return 1;
  const ClassSubjectRecord course = *s;
  const qint16 t = FindTeacher(course.教师);
  const int from = week < 0 ? 0 : week, to = week < 0 ? Weeks() - 1 : week;
  for (int w = from; w <= to; ++w) {
    const int x = cell + w;
    if (x >= c->课表.size() || !c->课表[x].课程.isEmpty()) return 1;
    CellRecord& k = c->课表[x];
    k.课程 = course.名称;
    k.教师 = course.教师;
    k.教室 = course.教室;
    // The teacher's cell mirrors the class's: it holds the class index, and AutoRemove puts -1
    // back. When the teacher is not found, only the class is written.
    if (TeacherRecord* T = At(M.Teachers, t); T && x < T->课表.size()) T->课表[x] = ban;
  }
  return 0;
}

qint16 AutoRun::AutoRemove(qint16 ban, qint16 cell, qint16 week) {
  ClassRecord* c = At(M.Classes, ban);
  if (!c || cell < 0 || cell >= c->课表.size()) return 0;
  if (c->课表[cell].特殊 == 1) return 1;
  const int from = week < 0 ? 0 : week, to = week < 0 ? Weeks() - 1 : week;
  for (int w = from; w <= to; ++w) {
    const int x = cell + w;
    if (x >= c->课表.size() || c->课表[x].课程.isEmpty()) continue;
    CellRecord& k = c->课表[x];
    // The teacher is found through the name in the cell, so this must come before the fields are
    // cleared.
    if (TeacherRecord* T = At(M.Teachers, FindTeacher(k.教师)); T && x < T->课表.size())
      T->课表[x] = -1;
    k.课程.clear();
    k.教师.clear();
    k.教室.clear();
    k.连堂 = 0;
    k.特殊 = 0;
    k.锁定 = 0;
  }
  return 0;
}

// Places what does not divide evenly by the cycle. AutoFill takes only courses with at least W
// copies left, so smaller remainders need this pass. With one week in the cycle it places nothing.
void AutoRun::FillWeekPairs() {
  const int W = Weeks();
  for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
    if (!takesPart(ban)) continue;
    const int last = lastCellOf(M.Classes[ban]);
    // Slots whose week copies differ: the free copies get the subject.
    for (int e = last - W + 1; e >= 0; e -= W) {
      const ClassRecord& c = M.Classes[ban];
      QString p = c.课表[e].课程;
      bool differs = false;
      for (int w = 1; w < W; ++w) {
        const QString& here = c.课表[e + w].课程;
        if (here != p) differs = true;
        // p ends as the last subject found: for copies A, free, B it is B, and the free copy is
        // offered B.
        if (!here.isEmpty()) p = here;
      }
      if (!differs) continue;
      for (qint16 w = 0; w < W; ++w) {
        if (!M.Classes[ban].课表[e + w].课程.isEmpty()) continue;
        const qint16 o = FindClassSubject(ban, p);
        // Only while the course has a lesson of the copy's type left, so a
        // remainder placed before is not doubled beyond the plan.
        if (RemainingByType(ban, o, TypeOf(e + w)) < 1) continue;
        if (AutoCheck(ban, qint16(e), o, w) == 0) AutoPlace(ban, qint16(e), o, w);
      }
    }

    // Remainders of the lessons modulo the weeks of the cycle.
    qint16 pendingType = 0, pendingCourse = 0;
    int pending = 0;
    for (qint16 h = 0; h < M.所有课性质.size(); ++h) {
      for (qint16 j = 0; j < M.Classes[ban].科目.size(); ++j) {
        // The count is in week copies: 5 left with W = 2 leaves two whole slots for AutoFill and m
        // = 1 here.
        int m = RemainingByType(ban, j, h) % W;
        // A course already beyond its plan has nothing left to place.
        if (m <= 0) continue;
        // Slots already split between weeks are tried first. Here x names the copy itself, hence
        // week 0, and the search resumes one cell further on, whether or not x was used.
        for (qint16 r = 1;;) {
          const qint16 x = NextSplitWeekSlot(ban, h, r);
          if (x < 0) break;
          if (M.Classes[ban].课表[x].课程.isEmpty() && AutoCheck(ban, x, j, 0) == 0) {
            AutoPlace(ban, x, j, 0);
            if (--m == 0) break;
          }
          r = qint16(x + 1);
        }
        if (m <= 0) continue;
        // Two remainders of one type can share a slot. With W = 2, course A with 1 left waits as
        // pending; when course B has 1 left, copy 0 goes to A and copy 1 to B.
        if (pending > 0 && pendingType == h) {
          for (int v = 0; v <= last && m > 0; v += W) {
            if (TypeOf(v) != h || !slotFree(M.Classes[ban], v)) continue;
            bool pass = true;
            // Both courses must pass in every copy before anything is written, so the copies can
            // then be divided as the counts require.
            for (qint16 k = 0; k < W; ++k) {
              const bool a = AutoCheck(ban, qint16(v), j, k) == 0;
              const bool b = AutoCheck(ban, qint16(v), pendingCourse, k) == 0;
              pass = pass && a && b;
            }
            if (!pass) continue;
            for (qint16 k = 0; k < W; ++k) {
              // The waiting course goes first. With W = 3, 2 pending and m = 2, the slot becomes
              // A, A, B, and copy 0 of the next suitable slot takes the last B.
              if (pending > 0) {
                AutoPlace(ban, qint16(v), pendingCourse, k);
                --pending;
              } else {
                AutoPlace(ban, qint16(v), j, k);
                if (--m == 0) break;
              }
            }
          }
        } else {
          pendingType = h;
          pendingCourse = j;
          pending = m;
        }
      }
    }
  }
}

void AutoRun::AutoFill() {
  const int W = Weeks();
  for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
    // Refused by every test: no draws spent on them.
    if (!takesPart(ban) || M.Classes[ban].锁定 != 0) continue;
    const int last = lastCellOf(M.Classes[ban]);
    const qint16 U = UBound(M.Classes[ban].科目);
    for (int cell = 0; cell <= last; cell += W) {
      if (!M.Classes[ban].课表[cell].课程.isEmpty()) continue;
      // The draw sets where the round of courses begins, and c advances before the first test.
      // With U = 4 and a draw of 0.6, int(2.4) + 1 = 3, so courses 4, 0, 1, 2, 3 are tried in that
      // order.
      int c = int(draw_() * U) + 1;
      // These tries reach each index from 0 to U at least once; for U = 0 the single try wraps to
      // course 0.
      for (int attempt = 0; attempt < 2 * U + 1; ++attempt) {
        c = c + 1 > U ? 0 : c + 1;
        if (RemainingByType(ban, qint16(c), TypeOf(cell)) >= W &&
            AutoCheck(ban, qint16(cell), qint16(c), -1) == 0) {
          AutoPlace(ban, qint16(cell), qint16(c), -1);
          break;
        }
      }
    }
    if (stopped()) return;
  }
}

void AutoRun::AutoRepair() {
  const int W = Weeks();
  for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
    if (!takesPart(ban) || M.Classes[ban].锁定 != 0) continue;
    const int last = M.LastCell;
    for (int cell = last - W + 1; cell >= 0; cell -= W) {
      if (cell >= M.Classes[ban].课表.size()) continue;
      for (qint16 k = 0; k < M.Classes[ban].科目.size(); ++k) {
        if (RemainingByType(ban, k, TypeOf(cell)) < W || AutoCheck(ban, qint16(cell), k, -1) != 0)
          continue;
        if (MoveOccupant(ban, qint16(cell)) == 0) AutoPlace(ban, qint16(cell), k, -1);
        // The first course that fits settles the cell, even when the occupant could not be moved;
        // later courses are not tried.
        break;
      }
    }
    if (stopped()) return;
  }
}

qint16 AutoRun::MoveOccupant(qint16 ban, qint16 cell) {
  const ClassRecord* c = At(M.Classes, ban);
  if (!c || cell < 0 || cell >= c->课表.size()) return 1;
  const CellRecord& k = c->课表[cell];
  if (k.课程.isEmpty()) return 0;
  // The index is taken now because the removal below empties the subject in this cell.
  const qint16 h = FindClassSubject(ban, k.课程);
  // A lesson of a locked teacher stays where it is.
  if (h < 0 || TeacherLocked(ban, h)) return 1;
  const int W = Weeks();
  // The removal below clears every week copy: each must be movable.
  for (int w = 0; w < W; ++w) {
    if (cell + w >= c->课表.size()) return 1;
    const CellRecord& x = c->课表[cell + w];
    if (x.课程 != k.课程 || x.连堂 != 0 || x.特殊 != 0 || x.锁定 != 0) return 1;
  }
  if (options_.grouped && groupTicked(k.课程)) return 1;

  const qint16 type = TypeOf(cell);
  // Taken out before the search, so the lesson does not count against itself in the daily maxima
  // and gap days of a new slot.
  AutoRemove(ban, cell, -1);
  for (int y = M.LastCell - W + 1; y >= 0; y -= W) {
    if (y == cell || y >= c->课表.size() || TypeOf(y) != type) continue;
    // Every copy free, so the moved lesson is never split over slots.
    if (!slotFree(*c, y)) continue;
    if (AutoCheck(ban, qint16(y), h, -1) == 0) {
      AutoPlace(ban, qint16(y), h, -1);
      return 0;
    }
  }
  // No slot took the lesson, so it goes back without a test into the copies just cleared.
  AutoPlace(ban, cell, h, -1);
  return 1;
}

bool AutoRun::Run() {
  if (SchedulingRunInProgress()) return false;
  const SchedulingRunGuard guard;
  reporter_.ShowProgress(true);
  reporter_.Status(QStringLiteral("正在初始化..."));
  // Closed before CheckModel and the passes and opened again at the end; an early return added in
  // between would leave it closed.
  ChangeRecord().CloseRec();
  CheckModel();
  // A stop skips the remaining passes, but the closing steps still run and Run still returns true.
  const auto pass = [this](const char* name, auto&& step) {
    if (stopped()) return;
    reporter_.Log(QString::fromLatin1(name));
    step();
  };
  pass("FillWeekPairs", [this] { FillWeekPairs(); });
  pass("mode", [this] { runMode(); });
  pass("AutoFill", [this] { AutoFill(); });
  pass("AutoRepair", [this] { AutoRepair(); });
  reporter_.Status(QStringLiteral("排课完毕！"));
  reporter_.ShowProgress(false);
  ChangeRecord().OpenRec();
  UI().reWriteKB();
  return true;
}

bool RunAutoScheduling(const AutoRunOptions& options, RunReporter& reporter) {
  return AutoRun(options, reporter).Run();
}

}  // namespace zu
