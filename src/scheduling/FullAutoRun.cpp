#include "scheduling/FullAutoRun.h"

#include <QHash>
#include <cmath>
#include <optional>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/LimitTables.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"
#include "rules/LimitFloors.h"
#include "rules/RuleHelpers.h"
#include "rules/RunRandom.h"
#include "rules/ScheduleClass.h"
#include "scheduling/ExactRepair.h"
#include "scheduling/FullAutoCells.h"
#include "scheduling/LessonChain.h"
#include "scheduling/RunGuard.h"
#include "scheduling/RunPhases.h"
#include "scheduling/SwapChain.h"

namespace zu {

using rules::Days;
using rules::TypeOf;
using rules::Weeks;
using namespace fullauto;

namespace {

bool placeOne(qint16 ban, int cell, qint16 km) {
  qint16 waive = 0;
  return PlaceLesson(ban, qint16(cell), km, 0, 0, waive) == -1;
}

// Week copies of the slot of week-0 cell g hold different lessons.
bool copiesDiffer(const ClassRecord& c, int g) {
  for (int w = 0; w + 1 < Weeks(); ++w)
    if (g + w + 1 >= c.课表.size() || c.课表[g + w].课程 != c.课表[g + w + 1].课程) return true;
  return false;
}

// A grouping count: spaces trimmed, "|" removed; anything but a whole
// number reads as 0.
qint16 groupingCount(const QString& part) {
  QString t = part.trimmed();
  t.remove(u'|');
  bool ok = false;
  const qint16 n = (QStringLiteral("0") + t).toShort(&ok);
  return ok ? n : qint16(0);
}

}  // namespace

void VisitingOrder(QList<qint16>& order, const RandomDraw& draw) {
  const int n = int(order.size()) - 1;
  if (n < 0) return;
  QList<bool> taken(n + 1, false);
  // 85 % of n, a half rounded down.
  const int m = (17 * n + 9) / 20;
  int i = 0;
  for (int k = 0; k <= m; ++k) {
    const int a = int(std::nearbyint(draw() * n));
    if (a < 0 || a > n || taken[a]) continue;
    order[i++] = qint16(a);
    taken[a] = true;
  }
  for (int j = 0; j <= n; ++j)
    if (!taken[j]) order[i++] = qint16(j);
}

void MarkWeekCopies(qint16 ban, qint16 cell, qint16 level, qint16 flag) {
  ClassRecord* c = At(M.Classes, ban);
  if (!c || cell < 0) return;
  for (int w = 0; w < Weeks() && cell + w < c->课表.size(); ++w) {
    CellRecord& k = c->课表[cell + w];
    k.TempLockLevel = level;
    if (flag == -1) k.锁定 = -1;
  }
}

bool RunAllDoubles() {
  if (SchedulingRunInProgress()) return false;
  const SchedulingRunGuard guard;
  ChangeRecord().CloseRec();
  const int W = Weeks(), D = Days(), P = M.日课时;
  for (const GroupRecord& g : M.Groups)
    for (int d = 0; d < D; ++d)
      for (int p = 0; p + 1 < P; ++p)
        for (qint16 c = 0; c < M.Classes.size(); ++c) {
          qint16 a = qint16((p * D + d) * W), b = qint16(((p + 1) * D + d) * W);
          const ClassRecord& cls = M.Classes[c];
          if (b >= cls.课表.size() || !cls.课表[a].课程.isEmpty() || !cls.课表[b].课程.isEmpty())
            continue;
          const qint16 k = FindClassSubject(c, g.名称);
          if (k < 0 || SameSection(a, b) != -1) continue;
          const qint16 atB = canPlaceAll(c, b, k), atA = canPlaceAll(c, a, k);
          if (atB == 0 && atA == 0) PlaceDoubleAllWeeks(c, a, b, k);
        }
  for (const GroupRecord& g : M.Groups)
    for (int d = 0; d < D; ++d)
      for (int p = 0; p < P; ++p)
        for (qint16 c = 0; c < M.Classes.size(); ++c) {
          const int a = (p * D + d) * W;
          const ClassRecord& cls = M.Classes[c];
          if (a >= cls.课表.size() || !cls.课表[a].课程.isEmpty()) continue;
          const qint16 k = FindClassSubject(c, g.名称);
          if (k >= 0 && canPlaceAll(c, a, k) == 0) PlaceLessonAllWeeks(c, qint16(a), k, 0, 0);
        }
  ChangeRecord().OpenRec();
  return true;
}

FullAutoRun::FullAutoRun(FullAutoOptions options, FullAutoReporter& reporter, RandomDraw draw)
    : options_(options), reporter_(reporter), draw_(std::move(draw)) {
  if (!draw_) {
    // One generator for the whole run: re-seeding from the clock between
    // phases only repeats a clock-seeded stream.
    auto random = std::make_shared<RunRandom>(options_.seed ? RunRandom(*options_.seed)
                                                            : RunRandom::FromClock());
    draw_ = [random] { return random->Draw(); };
  }
}

void FullAutoRun::phase(const QString& text) {
  if (listPhases_) {
    reporter_.Phase(text);
  } else {
    reporter_.Status(text);
  }
}

void FullAutoRun::setProgress(int value) {
  value_ = value;
  reporter_.Progress(maximum_, qMin(value_, maximum_));
}

void FullAutoRun::advance(int by) { setProgress(value_ + by); }

void FullAutoRun::SetUp() {
  reporter_.Clear();
  const int n = int(M.Classes.size());
  maximum_ = 14 * n + 10;
  setProgress(1);
  ChangeRecord().CloseRec();
  classOrder_ = QList<qint16>(n, 0);
  slotOrder_ = QList<qint16>(qMax(1, int(Days()) * M.日课时), 0);
  work_ = QList<WorkRecord>(n);
  for (WorkRecord& w : work_) w.CellScores = QList<qint16>(qMax(0, M.LastCell + 1), 0);
  pump();
}

void FullAutoRun::placeLocked(qint16 ban) {
  const int W = Weeks();
  if (ClassLocked(ban)) return;
  ClassRecord& c = M.Classes[ban];
  for (qint16 k = 0; k < c.科目.size(); ++k)
    for (int s = 0; s < c.科目[k].特殊.size(); ++s) {
      // A locked teacher's must-lesson is placed no more than his others.
      if (c.科目[k].特殊[s] != 9 || TeacherLocked(ban, k)) continue;
      const int g = s * W;
      if (g >= c.课表.size()) continue;
      PlaceLessonAllWeeks(ban, qint16(g), k, -1, 0);
      // Only the copies that now hold the course are fixed: a copy the
      // placement could not fill stays open to the later phases.
      const QString& name = c.科目[k].名称;
      for (int w = 0; w < W && g + w < c.课表.size(); ++w) {
        CellRecord& cell = c.课表[g + w];
        if (name.isEmpty() || cell.课程 != name) continue;
        cell.TempLockLevel = 1;
        cell.锁定 = -1;
      }
    }
}

void FullAutoRun::completeCopies(qint16 ban) {
  const int W = Weeks();
  ClassRecord& c = M.Classes[ban];
  const int last = lastCellOf(c);
  for (int g = 0; g <= last; g += W) {
    bool differ = false;
    QString pick = c.课表[g].课程;
    for (int w = 1; w < W && g + w < c.课表.size(); ++w) {
      const QString& here = c.课表[g + w].课程;
      if (here == pick) continue;
      differ = true;
      if (!here.isEmpty()) pick = here;
    }
    if (!differ) continue;
    for (int w = 0; w < W && g + w < c.课表.size(); ++w) {
      if (!c.课表[g + w].课程.isEmpty()) continue;
      const qint16 k = FindClassSubject(ban, pick);
      if (canPlace(ban, g + w, k) != 0) continue;
      if (k >= 0) placeOne(ban, g + w, k);
      c.课表[g + w].TempLockLevel = 1;
    }
  }
}

void FullAutoRun::oddRemainders(qint16 ban, qint16& pendingRest, qint16& pendingKm,
                                qint16& pendingType) {
  const int W = Weeks();
  ClassRecord& c = M.Classes[ban];
  const int last = lastCellOf(c);
  pendingRest = 0;
  for (qint16 t = 0; t < M.所有课性质.size(); ++t)
    for (qint16 k = 0; k < c.科目.size(); ++k) {
      qint16 r = qint16(RemainingByType(ban, k, t) % W);
      if (r <= 0) continue;
      for (qint16 cur = 0; cur >= 0; ++cur) {
        cur = NextSplitWeekSlot(ban, t, cur);
        if (cur < 0) break;
        if (c.课表[cur].课程.isEmpty() && canPlace(ban, cur, k) == 0) {
          placeOne(ban, cur, k);
          c.课表[cur].TempLockLevel = 1;
          if (--r == 0) break;
        }
      }
      if (r <= 0) continue;
      if (pendingRest <= 0 || pendingType != t) {
        pendingRest = r;
        pendingKm = k;
        pendingType = t;
        continue;
      }
      for (int s = 0; s <= last && r > 0; s += W) {
        if (TypeOf(s) != t || s + W - 1 >= c.课表.size()) continue;
        bool fits = true;
        for (int w = 0; w < W && fits; ++w)
          fits = canPlace(ban, s + w, pendingKm) == 0 && canPlace(ban, s + w, k) == 0;
        if (!fits) continue;
        for (int w = 0; w < W; ++w) {
          if (pendingRest > 0) {
            placeOne(ban, s + w, pendingKm);
            c.课表[s + w].TempLockLevel = 1;
            --pendingRest;
          } else {
            placeOne(ban, s + w, k);
            c.课表[s + w].TempLockLevel = 1;
            if (--r == 0) break;
          }
        }
      }
    }
}

void FullAutoRun::markDiffering() {
  const int W = Weeks();
  for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
    const ClassRecord& c = M.Classes[ban];
    for (int g = 0; g <= lastCellOf(c); g += W)
      if (W > 1 && copiesDiffer(c, g)) MarkWeekCopies(ban, qint16(g), 1, 0);
    advance();
  }
}

void FullAutoRun::Prepare() {
  const qint16 n = qint16(M.Classes.size());
  if (M.SchedulingOptions[0] == 1) {
    phase(QStringLiteral("正在清空以前由电脑排的课...."));
    for (qint16 c = 0; c < n; ++c)
      if (!ClassLocked(c)) ClearAutoLessons(c, 0);
  }
  RaiseLimitTables();
  for (qint16 c = 0; c < n; ++c) RaiseLimitFloors(c);

  phase(QStringLiteral("正在检查锁定课...."));
  for (qint16 c = 0; c < n; ++c) {
    pump();
    if (c >= M.Classes.size()) break;
    placeLocked(c);
    advance();
  }

  phase(QStringLiteral("正在补齐各周多出来的课...."));
  qint16 pendingRest = 0, pendingKm = 0, pendingType = 0;
  for (qint16 c = 0; c < n; ++c) {
    pump();
    if (c >= M.Classes.size()) break;
    completeCopies(c);
    oddRemainders(c, pendingRest, pendingKm, pendingType);
    advance();
  }
  markDiffering();
}

void FullAutoRun::GroupPhase() {
  phase(QStringLiteral("正在完成分组排课...."));
  pump();
  const int W = Weeks(), D = Days();
  struct Pair {
    qint16 ban, km;
  };
  // Every course of each subject, grade by grade: the names stay while the
  // phase places lessons.
  QHash<QString, QList<Pair>> bySubject;
  for (const GradeRecord& grade : M.Grades)
    for (qint16 c = 0; c < M.Classes.size(); ++c) {
      const ClassRecord& cls = M.Classes[c];
      if (cls.年级名 != grade.名称) continue;
      for (qint16 k = 0; k < cls.科目.size(); ++k) bySubject[cls.科目[k].名称].append({c, k});
    }
  for (qint16 t = 0; t < M.所有课性质.size(); ++t)
    for (const GroupRecord& g : M.Groups) {
      const QList<Pair> ofSubject = bySubject.value(g.Template.名称);
      if (ofSubject.size() < 2) continue;
      // The courses of each teacher, in the order above.
      QHash<QString, QList<Pair>> byTeacher;
      for (const Pair& p : ofSubject) byTeacher[M.Classes[p.ban].科目[p.km].教师].append(p);
      for (const TeacherRecord& e : M.Teachers) {
        const QList<Pair> list = byTeacher.value(e.姓名);
        if (list.size() < 2) continue;
        const auto grouping = [t](const Pair& p) {
          const LessonTypeSettings* s = At(M.Classes[p.ban].科目[p.km].TypeSettings, t);
          return s ? s->分组 : QString();
        };
        const QString text = grouping(list[0]);
        if (text.isEmpty()) continue;
        bool same = true;
        for (const Pair& p : list) same = same && grouping(p) == text;
        if (!same) continue;

        const int n = int(list.size()) - 1;
        int day = 0, pos = 0;
        for (const QString& part : text.split(u'/')) {
          const qint16 q = groupingCount(part);
          int start = day, least = D;
          const int r = int(draw_() * 6);
          for (int k = r; k <= n + r; ++k) {
            const Pair& p = list[k % (n + 1)];
            ClassRecord& cls = M.Classes[p.ban];
            const int last = lastCellOf(cls);
            int rest = q;
            for (int d = start; d < D; ++d) {
              for (int x = d * W; x <= last; x += D * W) {
                if (x < pos || !cls.课表[x].课程.isEmpty() || TypeOf(x) != t) continue;
                if (canPlaceAll(p.ban, x, p.km, 23) != 0) continue;
                PlaceLessonAllWeeks(p.ban, qint16(x), p.km, 0, 0);
                MarkWeekCopies(p.ban, qint16(x), 1, 0);
                pos = x + 1;
                day = d;
                least = qMin(least, d);
                if (--rest == 0) break;
              }
              if (rest <= 0) break;
              pos = 0;
            }
            start = day;
          }
          if (day == least) {
            ++day;
            pos = 0;
          }
        }
      }
    }
}

void FullAutoRun::PreferredPhase() {
  phase(QStringLiteral("正在处理尽量排课...."));
  const int W = Weeks();
  for (qint16 i = 0; i < M.Classes.size(); ++i) {
    pump();
    ClassRecord& c = M.Classes[i];
    for (qint16 k = 0; k < c.科目.size(); ++k)
      for (int s = 0; s < c.科目[k].特殊.size(); ++s) {
        const int d = s * W;
        if (d >= c.课表.size() || !c.课表[d].课程.isEmpty()) continue;
        if (c.科目[k].特殊[s] != 8) continue;
        if (canPlaceAll(i, d, k) == 0) PlaceLessonAllWeeks(i, qint16(d), k, 0, 0);
      }
    advance();
  }
}

void FullAutoRun::Finish() {
  for (ClassRecord& c : M.Classes)
    for (CellRecord& k : c.课表) k.TempLockLevel = 0;
  ChangeRecord().OpenRec();
  setProgress(maximum_);
}

void FullAutoRun::CountShortfalls() {
  const InRunPhase in(RunPhase::Proofs);
  check_ = CompletionCheck::Count();
  if (!check_.Completable()) phase(check_.Summary());
}

bool FullAutoRun::Run() {
  if (SchedulingRunInProgress()) return false;
  const SchedulingRunGuard guard;
  RunPhases::Reset();
  SetUp();
  // A run that leaves a few lessons out after its repair starts again from
  // the school as it was, with the draws where they stand, while the
  // classes missing lessons have the empty cells for them and the work left
  // holds another attempt as dear as the next is reckoned; the timetable
  // missing the fewest is kept. A school the counts proved incomplete is not
  // run again: no attempt completes it.
  QList<ClassRecord> classes = M.Classes;
  QList<TeacherRecord> teachers = M.Teachers;
  const quint64 start = PlacementTestsMade();
  // The attempts' share of the work; the exact repair has the rest.
  const quint64 searches = WorkBudget() - WorkBudget() / kExactShare;
  const quint64 fullEnd = start + searches;
  budgetEnd_ = fullEnd - searches / kFlowShare;
  QList<ClassRecord> bestClasses;
  QList<TeacherRecord> bestTeachers;
  int best = -1;
  bool bestStands = true;
  attempts_ = 0;
  int planned = 0;
  for (const ClassRecord& c : M.Classes)
    for (const ClassSubjectRecord& k : c.科目)
      if (!k.名称.isEmpty())
        for (const LessonTypeSettings& t : k.TypeSettings) planned += qMax<int>(0, t.课时);
  for (;;) {
    if (++attempts_ > 1) {
      listPhases_ = true;
      phase(QStringLiteral("正在重新排课（第%1次）....").arg(attempts_));
      listPhases_ = false;
    }
    int missing = 0;
    const quint64 attemptStart = PlacementTestsMade();
    // The tests another attempt is reckoned to make, and whether one is
    // made with `left` lessons missing.
    quint64 next = 0;
    const auto another = [&](int left) {
      return check_.Completable() && left <= qMax(kRestartMissing, planned / kRestartShare) &&
             attempts_ < kAttempts && PlacementTestsMade() + next <= budgetEnd_ && roomForMissing();
    };
    {
      // Until the model check of the optimisation, cells change only
      // through the lesson operations.
      const rules::KeptRoomCounts rooms;
      RunPhases::Enter(RunPhase::Prepare);
      Prepare();
      CountShortfalls();
      GroupPhase();
      PreferredPhase();
      RunPhases::Enter(RunPhase::Passes);
      // Each repeat clears and fills most cells again: the timetable of the
      // repeat that missed the fewest is the one the repair starts from. A
      // school the counts proved incomplete repeats only while its forced
      // passes still place lessons, and is neither chained nor repaired
      // after that: no search completes it.
      struct Kept {
        QList<ClassRecord> classes;
        QList<TeacherRecord> teachers;
        rules::KeptCountsMark counts;
        int missing;
      };
      std::optional<Kept> kept;
      bool stalled = false;
      const int repeats = attempts_ == 1 ? kRepeats : kLaterRepeats;
      for (int r = 0; r < repeats && !stalled; ++r) {
        repeats_ = r + 1;
        const quint64 repeatStart = PlacementTestsMade();
        if (!Repeat(r)) {
          kept.reset();
          break;
        }
        if (attempts_ == 1 && r == 0) firstRepeatTests_ = PlacementTestsMade() - attemptStart;
        if (!kept || MissingLessons() < kept->missing)
          kept.emplace(Kept{M.Classes, M.Teachers, {}, MissingLessons()});
        // Without work left for one as dear as this one, another repeat
        // only clears and fills again: its work goes to the repair.
        if (PlacementTestsMade() + (PlacementTestsMade() - repeatStart) >= budgetEnd_) break;
        stalled = !check_.Completable() && forcedPlaced_ == 0;
      }
      if (kept && kept->missing < MissingLessons()) {
        M.Classes = kept->classes;
        M.Teachers = kept->teachers;
        kept->counts.Restore();
        CountRemaining();
      }
      kept.reset();
      if (MissingLessons() > 0 && !stalled) ChainLeftovers();
      // The flows have the share of the work kept for them.
      budgetEnd_ = fullEnd;
      if (MissingLessons() > 0 && !stalled) ReflowLeftovers();
      RunPhases::Enter(RunPhase::Other);
      // Another attempt makes fewer repeats: reckoned at about the first
      // attempt's first repeat each and half as much again for the searches
      // after them, at most as dear as the first attempt; then as dear as
      // the last one.
      const quint64 cost = PlacementTestsMade() - attemptStart;
      next = attempts_ == 1
                 ? qMin(cost, (firstRepeatTests_ + firstRepeatTests_ / 2) * quint64(kLaterRepeats))
                 : cost;
      // Repaired where no other attempt follows: the work left is its own.
      if (MissingLessons() > 0 && !stalled && !another(MissingLessons())) Repair();
      missing = MissingLessons();
    }
    const bool again = missing > 0 && another(missing);
    bestStands = best < 0 || missing < best;
    if (bestStands) {
      best = missing;
      // Kept only for another attempt: a kept copy would make every later
      // change copy the lists.
      bestClasses = again ? M.Classes : QList<ClassRecord>();
      bestTeachers = again ? M.Teachers : QList<TeacherRecord>();
    }
    if (!again) break;
    M.Classes = classes;
    M.Teachers = teachers;
    for (WorkRecord& w : work_) w.CellScores.fill(0);
  }
  listPhases_ = true;
  if (!bestStands) {
    M.Classes = bestClasses;
    M.Teachers = bestTeachers;
  }
  for (auto* kept : {&classes, &bestClasses}) kept->clear();
  for (auto* kept : {&teachers, &bestTeachers}) kept->clear();
  {
    const rules::KeptRoomCounts rooms;
    if (!bestStands) CountRemaining();
    // Lessons whose room is full or whose teacher is busy where they could
    // stand: chains of moves over the room's or the teacher's classes, in
    // at most half the work left.
    if (MissingLessons() > 0 && check_.Completable()) {
      // An empty cell keeps no mark of the run's: the repairs may fill it.
      for (ClassRecord& c : M.Classes)
        for (CellRecord& k : c.课表)
          if (k.课程.isEmpty()) k.TempLockLevel = 0;
      // Two cells exchanged along paths of classes and teachers first, in
      // half the work left.
      quint64 now = PlacementTestsMade();
      const quint64 end = start + WorkBudget();
      if (end > now) {
        const InRunPhase in(RunPhase::Swaps);
        if (SwapChain(now + (end - now) / 2).Run() > 0) CountRemaining();
      }
      now = PlacementTestsMade();
      const InRunPhase in(RunPhase::Chains);
      if (end > now && LessonChain(now + (end - now) / 2).Run() > 0) CountRemaining();
    }
    // The few lessons left: placed by an exact search over the lessons
    // around them, in the last share of the work.
    if (MissingLessons() > 0 && MissingLessons() <= kExactMissing && check_.Completable()) {
      const InRunPhase in(RunPhase::Exact);
      if (ExactRepair(start + WorkBudget()).Run() > 0) CountRemaining();
    }
    ProblemReport();
  }
  Optimise();
  {
    // The optimisation may open a cell after the last placement.
    const rules::KeptRoomCounts rooms;
    FillLeftovers();
  }
  Result();
  budgetEnd_ = ~quint64(0);
  return true;
}

quint64 FullAutoRun::WorkBudget() {
  const quint64 classWeeks = quint64(M.Classes.size()) * quint64(qMax(1, Weeks()));
  // A small school's tests are cheap: up to kSmallClassWeeks it is counted
  // as kClassWeeksSmall, the count then falling by four a class-week to
  // kClassWeeksLeast.
  const quint64 over = classWeeks > kSmallClassWeeks ? classWeeks - kSmallClassWeeks : 0;
  const quint64 least = qMax(kClassWeeksLeast, kClassWeeksSmall - qMin(kClassWeeksSmall, 4 * over));
  return kTestsPerClassWeek * qMax(classWeeks, least);
}

bool FullAutoRun::budgetSpent() const { return PlacementTestsMade() >= budgetEnd_; }

}  // namespace zu
