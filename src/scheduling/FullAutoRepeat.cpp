// The repeat loop of the full-automatic run (judging, clearing, refilling,
// refining and forced passes), the problem report, the optimisation towards
// preferred slots and the result.

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "operations/ModelCheck.h"
#include "rules/ChainSwap.h"
#include "rules/DayOrder.h"
#include "rules/Exchange.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "scheduling/ClassReflow.h"
#include "scheduling/FullAutoCells.h"
#include "scheduling/FullAutoRun.h"
#include "scheduling/RunPhases.h"
#include "scheduling/SlotPlan.h"
#include "scheduling/SwapChain.h"
#include "scheduling/TightCover.h"
#include "scheduling/TightTeachers.h"

namespace zu {

using rules::Days;
using rules::TypeOf;
using rules::Weeks;
using namespace fullauto;

namespace {

QString num(int n) { return QString::number(n); }

qint16 codeOf(const ClassSubjectRecord& s, int slot) { return rules::CodeAt(s.特殊, slot); }

bool fixedCell(const CellRecord& k) { return k.锁定 == -1 || k.TempLockLevel != 0; }

// The lesson stands in a shared room that holds more classes at its cell
// than the room's limit.
bool overRoomLimit(const CellRecord& k, int cell) {
  const qint16 r = rules::RoomNamed(k.教室);
  return r >= 0 && M.Rooms[r].班数 > 0 && rules::ClassesInRoom(k.教室, cell) > M.Rooms[r].班数;
}

// The room of the course is a shared room whose class limit is the only
// rule that refuses the course at week-0 cell d: every other rule of the
// test passes once the limit is set aside.
bool onlyTheRoomIsFull(qint16 ban, int d, qint16 km) {
  const ClassSubjectRecord& s = M.Classes[ban].科目[km];
  const qint16 r = rules::RoomNamed(s.教室);
  if (r < 0 || M.Rooms[r].班数 <= 0) return false;
  const qint16 limit = M.Rooms[r].班数;
  M.Rooms[r].班数 = 0;
  const qint16 code = canPlaceAll(ban, d, km);
  M.Rooms[r].班数 = limit;
  return code == 0;
}

}  // namespace

namespace {

// The test of course km at the cell with the cell's own lesson lifted out
// (its teacher's occupancy freed); everything is put back.
qint16 liftedTest(qint16 ban, qint16 cell, qint16 km, qint16 mode) {
  ClassRecord* c = At(M.Classes, ban);
  CellRecord* k = c ? At(c->课表, cell) : nullptr;
  if (!k) return canPlace(ban, cell, km);
  const CellRecord kept = *k;
  TeacherRecord* t = kept.教师.isEmpty() ? nullptr : At(M.Teachers, FindTeacher(kept.教师));
  const bool occupied = t && rules::OccupancyAt(*t, cell) == ban && !rules::CombinedAt(*t, cell);
  k->课程.clear();
  k->教师.clear();
  rules::RoomChanged(cell, kept.教室, QString());
  k->教室.clear();
  if (occupied) t->课表[cell] = -1;
  qint16 partner = -99, level = -1;
  const qint16 code = CanPlaceLesson(ban, cell, km, partner, mode, level);
  M.Classes[ban].课表[cell] = kept;
  rules::RoomChanged(cell, QString(), kept.教室);
  if (occupied) t->课表[cell] = ban;
  return code;
}

// The placement test's sentence of its last refusal, without its closing
// stop.
QString verdictSentence() {
  QString text = M.VerdictText.trimmed();
  while (!text.isEmpty() && QStringView(u"。.，,").contains(text.back())) text.chop(1);
  return text;
}

// What a refusal code names for course km: its teacher, its room or the
// placement test's own sentence.
QString blockerText(qint16 code, const ClassSubjectRecord& s, qint16 type) {
  const QString teacher = QStringLiteral("教师") + s.教师;
  const QString room = QStringLiteral("教室") + s.教室;
  const LessonTypeSettings* ts = At(s.TypeSettings, type);
  switch (code) {
    case 77:
      return teacher + QStringLiteral("在别班上课");
    case 12:
    case 13:
      return teacher + QStringLiteral("当天课时已满");
    case 11:
      return teacher + QStringLiteral("上午课时已满");
    case 10:
      return teacher + QStringLiteral("下午课时已满");
    case 14:
      return teacher + QStringLiteral("与不能同时上课的教师冲突");
    case 94:
      return teacher + QStringLiteral("上大课");
    case 96:
      return teacher + QStringLiteral("不排课");
    case 95:
      return s.名称 + QStringLiteral("所在的组不排课");
    case 60:
      return room + QStringLiteral("已满");
    case 90:
      return room + QStringLiteral("不能用");
    case 91:
      return s.名称 + QStringLiteral("不排");
    case 19:
      return s.名称 + QStringLiteral("每天最多") + num(ts ? ts->日最大课时 : 0) +
             QStringLiteral("节");
    case 20:
      return s.名称 + QStringLiteral("上午最多") + num(ts ? ts->上午最大课时数 : 0) +
             QStringLiteral("节");
    case 21:
      return s.名称 + QStringLiteral("下午最多") + num(ts ? ts->下午最大课时数 : 0) +
             QStringLiteral("节");
    case 80:
    case 81:
      return QStringLiteral("课已锁定");
    case 82:
      return QStringLiteral("合班课");
    case 99:
      return QStringLiteral("班级已锁定");
    case 61:
      if (const TeacherRecord* t = At(M.Teachers, FindTeacher(s.教师)); t && t->锁定 == -1)
        return LockedTimetableText(teacher);
      [[fallthrough]];
    default:
      return verdictSentence();
  }
}

// Why course km of the class finds no slot of the lesson type: a class
// without a free slot of the type, then every slot of that type judged
// with its lesson lifted out, the refusals named and counted, the most
// frequent first.
QString blockers(qint16 ban, qint16 km, qint16 type) {
  const int W = Weeks();
  const ClassRecord& c = M.Classes[ban];
  const ClassSubjectRecord& s = c.科目[km];
  QList<std::pair<QString, int>> found;
  bool full = true;
  for (int m = 0; m <= lastCellOf(c); m += W) {
    if (TypeOf(m) != type || rules::PresetEmpty(c, m)) continue;
    full = full && !c.课表[m].课程.isEmpty();
    if (c.课表[m].课程 == s.名称) continue;
    const qint16 code = liftedTest(ban, qint16(m), km, -1);
    if (code == 0) continue;
    const QString text = blockerText(code, s, type);
    auto it =
        std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == text; });
    if (it == found.end())
      found.append({text, 1});
    else
      ++it->second;
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  QStringList parts;
  if (full) parts << c.年级名 + c.班名 + QStringLiteral("已排满");
  for (const auto& [text, n] : found) parts << text + u'(' + num(n) + QStringLiteral("节)");
  return parts.join(QStringLiteral("，"));
}

}  // namespace

qint16 LiftedVerdict(qint16 ban, qint16 cell, qint16 km) {
  if (ClearRefused(ban, cell)) return 0;
  return liftedTest(ban, cell, km, 100);
}

qint16& FullAutoRun::remaining(qint16 ban, qint16 km, qint16 type) {
  static qint16 none;
  none = 0;
  if (ban < 0 || ban >= work_.size()) return none;
  QList<QList<qint16>>& table = work_[ban].RemainingTable;
  if (km < 0 || km >= table.size() || type < 0 || type >= table[km].size()) return none;
  return table[km][type];
}

qint16 FullAutoRun::Remaining(qint16 ban, qint16 km, qint16 type) const {
  return const_cast<FullAutoRun*>(this)->remaining(ban, km, type);
}

bool FullAutoRun::Repeat(int r) {
  ScoreAndClear(r);
  ClassPasses(r);
  // Lessons over a room's limit are judged and cleared by the next repeat;
  // the last one has none to follow it.
  RoomOverflowPass(r < 3);
  FillLeftovers();
  if (CountRemaining() || swapped()) return false;
  MoveAndPlace();
  return !ForcedPasses(r) && !swapped();
}

bool FullAutoRun::swapped() {
  const InRunPhase in(RunPhase::Swaps);
  return check_.Completable() && SwapChain(budgetEnd_).Run() > 0 && CountRemaining();
}

void FullAutoRun::excessDoubles(qint16 ban) {
  const int W = Weeks();
  const qint16 types = qint16(M.所有课性质.size());
  QList<qint16>& scores = work_[ban].CellScores;
  for (qint16 k = 0; k < M.Classes[ban].科目.size(); ++k)
    for (qint16 t = 0; t < types; ++t) {
      const ClassRecord& c = M.Classes[ban];
      const int last = int(c.课表.size()) - 1;
      int n = 0;
      for (int d = 0; d <= last; d += W) n += TypeOf(d) == t && c.课表[d].连堂 != 0;
      order(slotOrder_);
      const LessonTypeSettings* s = At(c.科目[k].TypeSettings, t);
      const int allowed = 2 * (s ? s->连堂 : 0);
      for (qint16 slot : slotOrder_) {
        const int d = slot * W;
        if (n <= allowed) break;
        if (d > last || TypeOf(d) != t) continue;
        const CellRecord& x = c.课表[d];
        if (x.连堂 == 0 || x.锁定 != 0 || x.TempLockLevel != 0) continue;
        for (int w = 0; w < W && d + w < scores.size(); ++w) {
          scores[d + w] = 1;
          --n;
        }
      }
    }
}

void FullAutoRun::ScoreAndClear(int) {
  const int W = Weeks();
  const qint16 n = qint16(M.Classes.size());
  setProgress(4 * n);
  QString verdicts;
  int good = 0, cells = 0;
  for (qint16 m = 0; m < n; ++m) {
    excessDoubles(m);
    QList<qint16>& scores = work_[m].CellScores;
    good = 0;
    cells = 0;
    const int last = qMin<int>(M.LastCell, int(scores.size()) - 1);
    for (int d = 0; d <= last; ++d) {
      ++cells;
      const ClassRecord& c = M.Classes[m];
      if (d >= c.课表.size() || rules::PresetEmpty(c, d)) {
        scores[d] = -1;
        continue;
      }
      const CellRecord& k = c.课表[d];
      if (k.课程.isEmpty()) {
        scores[d] = 0;
        continue;
      }
      if (k.连堂 != 0) {
        // A double over its room's limit is cleared all the same.
        if (!fixedCell(k) && !ClearRefused(m, qint16(d)) && overRoomLimit(k, d)) scores[d] = 1;
        continue;
      }
      if (fixedCell(k)) {
        scores[d] = -1;
        continue;
      }
      // A lesson no clear may take is good and stays, as a locked one does.
      const bool stays = ClearRefused(m, qint16(d));
      const qint16 v =
          stays ? qint16(0) : liftedTest(m, qint16(d), FindClassSubject(m, k.课程), 100);
      if (v == 0)
        ++good;
      else
        verdicts += num(v) + u',';
      int score = v + int(std::nearbyint(draw_() * 40));
      if (score > 30) score = 1;
      scores[d] = stays ? qint16(-1) : qint16(score);
    }
    advance();
  }
  reporter_.Summary(QStringLiteral("优质课：") + num(good) + u'(' + num(cells) + u')');
  reporter_.Problems(verdicts);

  for (qint16 m = 0; m < n; ++m) {
    const QList<qint16>& scores = work_[m].CellScores;
    const int last = int(M.Classes[m].课表.size()) - 1;
    for (int d = 0; d <= last && d < scores.size(); d += W)
      if (scores[d] > 0) ClearMovableAllWeeks(m, qint16(d));
  }
}

// How narrowly a course is placed: 0 in a shared room with a class limit,
// 1 with slots its requirement codes forbid, 2 otherwise.
static int narrowness(const ClassSubjectRecord& s) {
  const qint16 r = rules::RoomNamed(s.教室);
  if (r >= 0 && M.Rooms[r].班数 > 0) return 0;
  for (qint16 code : s.特殊)
    if (code == 1) return 1;
  return 2;
}

void FullAutoRun::narrowFirst(const QList<int>& narrow) {
  std::stable_sort(courseOrder_.begin(), courseOrder_.end(),
                   [&](qint16 a, qint16 b) { return narrow.value(a) < narrow.value(b); });
}

void FullAutoRun::ClassPasses(int r) {
  const int W = Weeks();
  // No placement leaves a tight teacher short of places for his lessons,
  // counted by days and, slot by slot, as a matching.
  std::optional<TightTeachers> tight;
  std::optional<TightCover> cover;
  {
    const InRunPhase in(RunPhase::Flows);
    tight.emplace(check_);
    cover.emplace(check_);
  }
  const auto spoils = [&](qint16 m, int d, qint16 k) {
    const InRunPhase in(RunPhase::Flows);
    return cover->Spoils(m, d, k) || tight->Spoils(m, d, k);
  };
  const auto place = [&](qint16 m, int d, qint16 k) {
    PlaceLessonAllWeeks(m, qint16(d), k, 0, 0);
    const InRunPhase in(RunPhase::Flows);
    tight->Placed(m, d, k);
    cover->Placed(m, d, k);
  };
  // The class's courses in a drawn order, those that fit few slots first.
  const auto orderCourses = [&](qint16 m, const QList<int>& narrow) {
    courseOrder_ = QList<qint16>(M.Classes[m].科目.size(), 0);
    order(courseOrder_);
    narrowFirst(narrow);
  };
  // A class with a teacher who has no slot to spare: its empty slots are
  // filled first as a flow of its courses plans them, the slots the fewest
  // courses fit first, the tight teachers' places kept.
  const auto plan = [&](qint16 m, const QList<int>& narrow) {
    const ClassRecord& c = M.Classes[m];
    QList<int> open;
    for (qint16 s : slotOrder_)
      if (s * W <= lastCellOf(c) && cellAt(m, s * W).课程.isEmpty() &&
          !rules::PresetEmpty(c, s * W))
        open << s * W;
    orderCourses(m, narrow);
    // The slots each course may take: the placement tests first, then the
    // tight teachers' checks of those that pass, in one go.
    const qsizetype n = c.科目.size();
    std::vector<char> may(size_t(open.size() * n), 0);
    for (qsizetype i = 0; i < open.size(); ++i)
      for (qint16 k = 0; k < n; ++k)
        may[size_t(i * n + k)] = !c.科目[k].名称.isEmpty() &&
                                 RemainingByType(m, k, TypeOf(open[i])) >= W &&
                                 canPlaceAll(m, open[i], k) == 0;
    for (qsizetype i = 0; i < open.size(); ++i)
      for (qint16 k = 0; k < n; ++k)
        if (may[size_t(i * n + k)]) may[size_t(i * n + k)] = !spoils(m, open[i], k);
    std::vector<int> at(size_t(lastCellOf(c) + 1), -1);
    for (qsizetype i = 0; i < open.size(); ++i) at[size_t(open[i])] = int(i);
    const auto fits = [&](int d, qint16 k) { return may[size_t(at[size_t(d)] * n + k)] != 0; };
    QList<SlotChoice> planned;
    {
      const InRunPhase in(RunPhase::Flows);
      planned = PlanSlots(m, open, courseOrder_, fits);
    }
    for (const SlotChoice& p : planned)
      if (cellAt(m, p.cell).课程.isEmpty() && canPlaceAll(m, p.cell, p.km) == 0 &&
          !spoils(m, p.cell, p.km))
        place(m, p.cell, p.km);
  };
  order(classOrder_);
  for (qint16 m : classOrder_) {
    const ClassRecord& c = M.Classes[m];
    phase(QStringLiteral("正在排") + c.年级名 + c.班名 + QStringLiteral("的课[") + num(r) +
          QStringLiteral("]...."));
    order(slotOrder_);
    QList<int> narrow;
    for (const ClassSubjectRecord& s : c.科目) narrow << narrowness(s);
    if (cover->Snug(m)) plan(m, narrow);
    for (qint16 s : slotOrder_) {
      const int d = s * W;
      orderCourses(m, narrow);
      for (qint16 k : courseOrder_) {
        if (d > lastCellOf(M.Classes[m]) || !cellAt(m, d).课程.isEmpty()) continue;
        if (canPlaceAll(m, d, k) != 0 || spoils(m, d, k)) continue;
        place(m, d, k);
      }
    }
  }
}

void FullAutoRun::RoomOverflowPass(bool overLimit) {
  phase(QStringLiteral("正在完善已排的课表...."));
  const int W = Weeks();
  order(classOrder_);
  for (qint16 c : classOrder_) {
    order(slotOrder_);
    for (qint16 s : slotOrder_) {
      // The pump below dispatches events: nothing of the model is held.
      if (c >= M.Classes.size()) break;
      const int d = s * W;
      courseOrder_ = QList<qint16>(M.Classes[c].科目.size(), 0);
      order(courseOrder_);
      for (qint16 k : courseOrder_) {
        if (c >= M.Classes.size() || k >= M.Classes[c].科目.size()) break;
        if (overLimit && d <= lastCellOf(M.Classes[c]) && cellAt(c, d).课程.isEmpty() &&
            canPlaceAll(c, d, k) == 60 && onlyTheRoomIsFull(c, d, k))
          PlaceLessonAllWeeks(c, qint16(d), k, 0, 0);
        pump();
      }
    }
    advance();
  }
}

// Some shared room holds more classes at a cell than its class limit.
static bool roomOverfull() {
  for (const RoomRecord& room : M.Rooms) {
    if (room.班数 <= 0 || room.名称.isEmpty()) continue;
    for (int cell = 0; cell <= M.LastCell; ++cell)
      if (rules::ClassesInRoom(room.名称, cell) > room.班数) return true;
  }
  return false;
}

bool FullAutoRun::CountRemaining() {
  const qint16 types = qint16(M.所有课性质.size());
  // Lessons standing over a room's limit are no finished timetable: the
  // next repeat judges and clears them.
  bool complete = !roomOverfull();
  for (qint16 c = 0; c < M.Classes.size(); ++c) {
    const ClassRecord& cls = M.Classes[c];
    QList<QList<qint16>>& table = work_[c].RemainingTable;
    table = QList<QList<qint16>>(cls.科目.size());
    for (qint16 k = 0; k < cls.科目.size(); ++k) {
      const ClassSubjectRecord& s = cls.科目[k];
      QList<qint16>& counts = table[k];
      counts = QList<qint16>(types, 0);
      for (int d = 0; d < cls.课表.size() && d <= M.LastCell; ++d)
        if (SameText(cls.课表[d].课程, s.名称)) {
          const qint16 t = TypeOf(d);
          if (t >= 0 && t < types) ++counts[t];
        }
      for (qint16 t = 0; t < types; ++t) {
        const LessonTypeSettings* ts = At(s.TypeSettings, t);
        counts[t] = qint16((ts ? ts->课时 : 0) - counts[t]);
        // Only a named course that still misses lessons keeps the loop
        // going; one placed beyond its plan makes up for nothing.
        if (!s.名称.isEmpty() && counts[t] > 0 && !check_.Blocked(c, k, t)) complete = false;
      }
    }
    advance();
  }
  return complete;
}

bool FullAutoRun::emptyInto(qint16 ban, int d, int e, bool rotate) {
  if (ChainSwap(ban, qint16(d), qint16(e), -1, -1) == 0) return true;
  if (!rotate) return false;
  // Each way round has attempts of its own; the search goes on with the
  // attempts it had.
  const QList<SwapAttempt> searched = M.SwapAttempts;
  const int W = Weeks();
  for (int z = 0; z <= lastCellOf(M.Classes[ban]) && !searchSpent(); z += W) {
    qint16 level = -1;
    if (z == d || z == e || CanSwapAllWeeks(ban, qint16(e), qint16(z), -1, level) != 0) continue;
    rules::LessonTransaction step;
    SwapCellsAllWeeks(ban, qint16(e), qint16(z), 0);
    M.SwapAttempts = QList<SwapAttempt>(2);
    if (ChainSwap(ban, qint16(d), qint16(e), -1, -1) == 0) {
      step.Commit();
      return true;
    }
  }
  M.SwapAttempts = searched;
  return false;
}

bool FullAutoRun::placeOrMove(qint16 ban, int d, qint16 km, bool chain, bool rotate) {
  const int W = Weeks();
  if (canPlaceAll(ban, d, km) == 0) {
    PlaceLessonAllWeeks(ban, qint16(d), km, 0, 0);
    remaining(ban, km, TypeOf(d)) -= W;
    return true;
  }
  const int last = lastCellOf(M.Classes[ban]);
  if (chain) M.SwapAttempts = QList<SwapAttempt>(2);
  for (int e = 0; e <= last && !searchSpent(); e += W) {
    if (e == d || canPlaceAll(ban, e, km) != 0) continue;
    qint16 level = -1;
    if (!chain && CanSwapAllWeeks(ban, qint16(e), qint16(d), -1, level) != 0) continue;
    rules::LessonTransaction step;
    if (chain) {
      if (!emptyInto(ban, d, e, rotate)) continue;
    } else {
      SwapCellsAllWeeks(ban, qint16(e), qint16(d), 0);
    }
    // The chain may have moved the teacher's lessons of other classes onto
    // e or its day, and an exchange put back leaves e's lesson in e: the
    // course goes to e only when e is empty and the test still passes.
    if (!cellAt(ban, e).课程.isEmpty() || canPlaceAll(ban, e, km) != 0) continue;
    step.Commit();
    PlaceLessonAllWeeks(ban, qint16(e), km, 0, 0);
    remaining(ban, km, TypeOf(e)) -= W;
    return true;
  }
  return false;
}

bool FullAutoRun::freeElsewhere(qint16 ban, int d, qint16 km) {
  const int W = Weeks();
  const ClassSubjectRecord& s = M.Classes[ban].科目[km];
  struct Held {
    qint16 ban;
    int cell;
    bool teacher;
  };
  QList<Held> held;
  const auto hold = [&](qint16 there, int x, bool teacher) {
    if (there >= 0 && there != ban && x <= lastCellOf(M.Classes[there]) &&
        !fixedCell(cellAt(there, x)))
      held.append({there, x, teacher});
  };
  // The lessons the course's teacher gives in other classes.
  if (const qint16 t = FindTeacher(s.教师); t >= 0)
    for (int x = 0; x <= M.LastCell; x += W)
      if (!rules::CombinedAt(M.Teachers[t], x)) hold(rules::OccupancyAt(M.Teachers[t], x), x, true);
  // The lessons of other classes in its shared room, where the room alone
  // keeps the course out.
  const qint16 room = rules::RoomNamed(s.教室);
  // Classes in the room per cell: a lesson of the room can only go where
  // the room has space.
  QList<int> inRoom(qMax(0, M.LastCell + 1), 0);
  if (room >= 0 && M.Rooms[room].班数 > 0) {
    for (int y = 0; y < inRoom.size(); ++y) inRoom[y] = rules::ClassesInRoom(s.教室, y);
    for (int x = 0; x <= lastCellOf(M.Classes[ban]); x += W) {
      if (canPlaceAll(ban, x, km) != 60 || !onlyTheRoomIsFull(ban, x, km)) continue;
      for (qint16 c = 0; c < M.Classes.size(); ++c)
        if (x < M.Classes[c].课表.size() && SameText(cellAt(c, x).教室, s.教室)) hold(c, x, false);
    }
  }
  // Plain moves in this class first, then, for the teacher's lessons (a
  // room has too many holders for it), through a third cell.
  for (bool rotate : {false, true})
    for (const Held& h : held)
      for (int y = 0; y <= lastCellOf(M.Classes[h.ban]) && !searchSpent(); y += W) {
        qint16 level = -1;
        if (!h.teacher && (rotate || inRoom[y] >= M.Rooms[room].班数)) continue;
        if (y == h.cell || CanSwapAllWeeks(h.ban, qint16(h.cell), qint16(y), -1, level) != 0)
          continue;
        rules::LessonTransaction step;
        SwapCellsAllWeeks(h.ban, qint16(h.cell), qint16(y), 0);
        if (placeOrMove(ban, d, km, true, rotate)) {
          step.Commit();
          return true;
        }
      }
  return false;
}

namespace {

// Lessons lifted along one ejection chain, and the cells tried per lesson
// of every week copy and per lesson of one copy.
constexpr int kChainDepth = 12;
constexpr int kChainWidth = 2, kCopyWidth = 3;
// The placement tests of the forced passes' searches, per week-0 cell of
// the school: one search, all searches of the run, and the searches of a
// repeat since its last placement. A search does not grow with the school,
// so the run and the stall have a floor for small schools.
constexpr quint64 kSearchTestsPerCell = 20;
constexpr quint64 kRunTestsPerCell = 1000, kRunTestsLeast = 400000;
constexpr quint64 kStallTestsPerCell = 25, kStallTestsLeast = 40000;
// The tests of the chains of single week copies, per week-0 cell of the
// school, for all their passes over the missing lessons together, and the
// passes at most.
constexpr quint64 kCopyChainsPerCell = 60;
constexpr int kCopyPasses = 3;

quint64 weekCells() {
  quint64 cells = 0;
  for (const ClassRecord& c : M.Classes) cells += quint64(lastCellOf(c) / Weeks() + 1);
  return cells;
}

// Refusals that lifting one lesson elsewhere can clear.
bool liftable(qint16 code) {
  return code == 77 || (code >= 10 && code <= 13) || (code >= 19 && code <= 21) || code == 60;
}

struct Spot {
  qint16 ban;
  int cell;
};

// The lessons of a full shared room one step of a chain lifts, at most: a
// room for many classes would make the chain's breadth grow with the
// school.
constexpr int kRoomSpots = 10;

// The lessons, one of which lifted could clear the refusal `code` of course
// km of the class at cell x: the teacher's lesson elsewhere at x or on that
// day of x's week copy, the course's lessons on that day or half-day, and
// kRoomSpots of the other lessons of the full shared room at x, from the
// one `turn` names on (turn by turn, each lesson of the room has its go).
QList<Spot> inTheWay(qint16 code, qint16 ban, qint16 km, int x, quint32 turn) {
  const int W = Weeks(), stride = rules::DayStride();
  const ClassSubjectRecord& s = M.Classes[ban].科目[km];
  QList<Spot> found;
  const qint16 t = FindTeacher(s.教师);
  const TeacherRecord* T = t >= 0 ? &M.Teachers[t] : nullptr;
  if (code == 77 && T) {
    if (!rules::CombinedAt(*T, x)) found.append({rules::OccupancyAt(*T, x), x});
  } else if (code >= 10 && code <= 13 && T) {
    for (int z = x % stride; z <= M.LastCell; z += stride) {
      if (z == x || z % W != x % W || rules::CombinedAt(*T, z)) continue;
      const bool regular = TypeOf(z) == 0;
      if ((code == 12 && !regular) || (code == 11 && !(regular && rules::HalfOf(z) == 0)) ||
          (code == 10 && !(regular && rules::HalfOf(z) == 1)))
        continue;
      found.append({rules::OccupancyAt(*T, z), z});
    }
  } else if (code >= 19 && code <= 21) {
    const ClassRecord& c = M.Classes[ban];
    for (int z = x % stride; z <= lastCellOf(c); z += stride)
      if (z != x && TypeOf(z) == TypeOf(x) && c.课表[z].课程 == s.名称 &&
          (code == 19 || rules::HalfOf(z) == rules::HalfOf(x)))
        found.append({ban, z});
  } else if (code == 60) {
    for (qint16 c = 0; c < M.Classes.size(); ++c)
      if (c != ban && x <= lastCellOf(M.Classes[c]) && SameText(cellAt(c, x).教室, s.教室))
        found.append({c, x});
    if (found.size() > kRoomSpots) {
      QList<Spot> some;
      for (int i = 0; i < kRoomSpots; ++i)
        some.append(found[qsizetype((turn + quint32(i)) % quint32(found.size()))]);
      found = some;
    }
  }
  return found;
}

// The cells a chain's lesson of week copy `copy` takes (-1: every copy).
int spanOf(int copy) { return copy < 0 ? Weeks() : 1; }

qint16 testAt(qint16 ban, int x, qint16 km, int copy) {
  return copy < 0 ? canPlaceAll(ban, x, km) : canPlace(ban, x, km);
}

void putAt(qint16 ban, int x, qint16 km, int copy) {
  if (copy < 0) {
    PlaceLessonAllWeeks(ban, qint16(x), km, 0, 0);
  } else {
    qint16 waive = 0;
    PlaceLesson(ban, qint16(x), km, 0, 0, waive);
  }
}

void clearAt(qint16 ban, int x, int copy) {
  if (copy < 0)
    ClearMovableAllWeeks(ban, qint16(x));
  else
    ClearLesson(ban, qint16(x), 0, 0, -1);
}

// A lesson no chain moves: a locked one, and for lessons of every copy one
// the run fixed for itself.
bool fixedFor(const CellRecord& k, int copy) { return copy < 0 ? fixedCell(k) : k.锁定 == -1; }

}  // namespace

bool FullAutoRun::lift(qint16 ban, int cell, int copy, Lesson& out) {
  if (chainBroken_ || ban < 0 || ban >= M.Classes.size() || cell > lastCellOf(M.Classes[ban]))
    return false;
  if (chainFilled_.contains(qint32(ban) * 65536 + cell)) return false;
  const CellRecord& k = cellAt(ban, cell);
  // Half of a double may be lifted: the other half stays as a single lesson.
  if (k.课程.isEmpty() || fixedFor(k, copy) || ClearRefused(ban, qint16(cell))) return false;
  const qint16 km = FindClassSubject(ban, k.课程);
  if (km < 0) return false;
  const int n = spanOf(copy);
  for (int w = 1; w < n; ++w)
    if (cell + w > lastCellOf(M.Classes[ban]) || cellAt(ban, cell + w).课程 != k.课程) return false;
  clearAt(ban, cell, copy);
  out = {ban, km, TypeOf(cell), copy};
  chainSteps_.append({out, cell, false});
  for (int w = 0; w < n; ++w)
    if (!cellAt(ban, cell + w).课程.isEmpty()) chainBroken_ = true;
  return !chainBroken_;
}

bool FullAutoRun::holds(const Lesson& l, int cell) {
  const QString& name = M.Classes[l.ban].科目[l.km].名称;
  for (int w = 0; w < spanOf(l.copy); ++w)
    if (!SameText(cellAt(l.ban, cell + w).课程, name)) return false;
  return true;
}

void FullAutoRun::undoChain(qsizetype steps, qsizetype filled) {
  chainFilled_.resize(filled);
  while (chainSteps_.size() > steps && !chainBroken_) {
    const ChainStep st = chainSteps_.takeLast();
    const Lesson& l = st.lesson;
    if (st.placed) {
      clearAt(l.ban, st.cell, l.copy);
      for (int w = 0; w < spanOf(l.copy); ++w)
        if (!cellAt(l.ban, st.cell + w).课程.isEmpty()) chainBroken_ = true;
    } else {
      putAt(l.ban, st.cell, l.km, l.copy);
      chainBroken_ = !holds(l, st.cell);
    }
  }
}

bool FullAutoRun::settleAt(const Lesson& l, int x, const QList<Lesson>& pending, int depth,
                           int rounds) {
  const qint16 code = testAt(l.ban, x, l.km, l.copy);
  if (code == 0) {
    putAt(l.ban, x, l.km, l.copy);
    chainSteps_.append({l, x, true});
    if (!holds(l, x)) return false;
    chainFilled_.append(qint32(l.ban) * 65536 + x);
    return pending.isEmpty() || settle(pending, depth);
  }
  if (rounds == 0 || depth == 0 || !liftable(code)) return false;
  for (const Spot& z : inTheWay(code, l.ban, l.km, x, roomTurn_++)) {
    if (searchSpent() || chainBroken_) return false;
    const qsizetype steps = chainSteps_.size(), filled = chainFilled_.size();
    Lesson out{};
    if (lift(z.ban, z.cell, l.copy, out)) {
      QList<Lesson> more = pending;
      more.append(out);
      if (settleAt(l, x, more, depth - 1, rounds - 1)) return true;
    }
    undoChain(steps, filled);
  }
  return false;
}

bool FullAutoRun::fitsAnEmptyCell(qint16 ban, int cell, int copy) {
  const int W = Weeks();
  const ClassRecord& c = M.Classes[ban];
  const qint16 km = FindClassSubject(ban, c.课表[cell].课程);
  if (km < 0) return false;
  for (int e = qMax(0, copy); e <= lastCellOf(c); e += W) {
    if (!c.课表[e].课程.isEmpty() || TypeOf(e) != TypeOf(cell) || rules::PresetEmpty(c, e))
      continue;
    // Its weekly count left out: the lesson still stands in its cell.
    qint16 partner = -99, mode = 50, level = -1;
    const qint16 code = copy < 0 ? CanPlaceAllWeeks(ban, qint16(e), km, partner, mode, level)
                                 : CanPlaceLesson(ban, qint16(e), km, partner, mode, level);
    if (code == 0) return true;
  }
  return false;
}

bool FullAutoRun::settle(QList<Lesson> pending, int depth) {
  const Lesson l = pending.takeFirst();
  const int W = Weeks();
  const ClassRecord& c = M.Classes[l.ban];
  // Empty cells that take the lesson first, then cells whose lesson must
  // give way (first those whose lesson fits an empty cell at once), then
  // cells where lessons elsewhere stand in the way.
  QList<int> ranked[5];
  const int last = lastCellOf(c);
  const int count = last / W + 1;
  const int start = count > 0 ? int(draw_() * count) : 0;
  for (int i = 0; i < count; ++i) {
    const int x = (start + i) % count * W + qMax(0, l.copy);
    if (x > last || TypeOf(x) != l.type || rules::PresetEmpty(c, x) || fixedFor(c.课表[x], l.copy))
      continue;
    if (chainFilled_.contains(qint32(l.ban) * 65536 + x)) continue;
    const qint16 code = testAt(l.ban, x, l.km, l.copy);
    const bool empty = c.课表[x].课程.isEmpty();
    if (code == 0 && empty)
      ranked[0].append(x);
    else if (code == 0)
      ranked[fitsAnEmptyCell(l.ban, x, l.copy) ? 1 : 2].append(x);
    else if (liftable(code) && depth > (empty ? 0 : 1))
      ranked[empty ? 3 : 4].append(x);
  }
  int tried = 0;
  for (const QList<int>& cells : ranked)
    for (int x : cells) {
      if (searchSpent() || chainBroken_ || tried++ >= (l.copy < 0 ? kChainWidth : kCopyWidth))
        return false;
      const qsizetype steps = chainSteps_.size(), filled = chainFilled_.size();
      QList<Lesson> rest = pending;
      int left = depth;
      bool open = cellAt(l.ban, x).课程.isEmpty();
      if (!open && left > 0) {
        Lesson out{};
        open = lift(l.ban, x, l.copy, out);
        rest.append(out);
        --left;
      }
      if (open && settleAt(l, x, rest, left, 2)) return true;
      undoChain(steps, filled);
    }
  return false;
}

bool FullAutoRun::ejectionChain(qint16 ban, qint16 km, qint16 type) {
  beginSearch();
  return chainFrom({ban, km, type});
}

bool FullAutoRun::chainFrom(const Lesson& first) {
  // Steps are taken back one by one; should one not restore its cell, the
  // whole search is put back.
  rules::LessonTransaction search;
  chainBroken_ = false;
  chainSteps_.clear();
  // The shortest chains first.
  bool ok = false;
  for (int depth = 1; depth <= kChainDepth && !ok && !chainBroken_ && !searchSpent(); ++depth) {
    chainFilled_.clear();
    ok = settle({first}, depth);
  }
  if (!ok || chainBroken_) return false;
  search.Commit();
  remaining(first.ban, first.km, first.type) -= qint16(spanOf(first.copy));
  return true;
}

void FullAutoRun::MoveAndPlace() {
  const int W = Weeks();
  for (qint16 c = 0; c < M.Classes.size(); ++c) {
    for (int d = 0; d <= lastCellOf(M.Classes[c]); d += W) {
      if (!cellAt(c, d).课程.isEmpty()) continue;
      for (qint16 k = 0; k < M.Classes[c].科目.size(); ++k) {
        if (!cellAt(c, d).课程.isEmpty() || remaining(c, k, TypeOf(d)) <= 0 ||
            check_.Blocked(c, k, TypeOf(d)))
          continue;
        if (placeOrMove(c, d, k, false)) break;
      }
    }
    advance();
  }
}

void FullAutoRun::liftOverflow() {
  const int W = Weeks();
  chainFilled_.clear();
  for (const RoomRecord& room : M.Rooms) {
    if (room.班数 <= 0 || room.名称.isEmpty()) continue;
    // Every week copy is counted: where a class's copies differ, the room
    // may be over its limit in one copy only.
    for (int x = 0; x <= M.LastCell; x += W)
      for (int w = 0; w < W && x + w <= M.LastCell; ++w) {
        QList<qint16> in;
        for (qint16 c = 0; c < M.Classes.size(); ++c)
          if (x + w <= lastCellOf(M.Classes[c]) && SameText(cellAt(c, x + w).教室, room.名称))
            in << c;
        // The classes last in the list give way first: the lesson of every
        // copy where the copies agree, that of the one copy otherwise.
        for (qsizetype i = in.size() - 1; i >= 0 && in.size() > room.班数; --i) {
          bool agree = true;
          for (int v = 0; v < W && agree; ++v)
            agree = x + v <= lastCellOf(M.Classes[in[i]]) &&
                    cellAt(in[i], x + v).课程 == cellAt(in[i], x + w).课程;
          Lesson out{};
          if (!(agree ? lift(in[i], x, -1, out) : lift(in[i], x + w, w, out))) continue;
          remaining(out.ban, out.km, out.type) += qint16(spanOf(out.copy));
          in.remove(i);
        }
      }
  }
}

bool FullAutoRun::ForcedPasses(int r) {
  const InRunPhase in(repairing_ ? RunPhase::Repair : RunPhase::Forced);
  const int W = Weeks();
  const qint16 n = qint16(M.Classes.size());
  // Courses whose chain failed, with the placements counted then.
  QHash<qint32, int> failed;
  forcedPlaced_ = 0;
  const quint64 cells = weekCells();
  searchTests_ = kSearchTestsPerCell * cells * searchScale_;
  stallTests_ = qMax(kStallTestsPerCell * cells, kStallTestsLeast) * searchScale_;
  // The searches' budget opens with the first repeat's forced passes; the
  // repeats still to come keep their share of what it has left. The repair
  // has the run's work alone for a bound.
  if (r == 0 && !repairing_) runTests_ = qMax(kRunTestsPerCell * cells, kRunTestsLeast);
  const quint64 start = PlacementTestsMade();
  repeatEnd_ = repairing_ ? kUnbounded : start + runTests_ / quint64(qMax(1, kRepeats - r));
  stallEnd_ = start + stallTests_;
  const auto search = [this](const auto& way) {
    beginSearch();
    return way();
  };
  const auto chained = [&](qint16 c, qint16 k, qint16 t) {
    const qint32 key = (qint32(c) * 1024 + k) * 64 + t;
    const auto it = failed.constFind(key);
    if (it != failed.cend() && it.value() == forcedPlaced_) return false;
    if (ejectionChain(c, k, t)) return true;
    failed.insert(key, forcedPlaced_);
    return false;
  };
  liftOverflow();
  for (int f = 0; f < 3; ++f)
    for (qint16 c = 0; c < n; ++c) {
      phase(QStringLiteral("正在强力排") + M.Classes[c].年级名 + M.Classes[c].班名 +
            QStringLiteral("的课[") + num(r) + u'-' + num(f) + QStringLiteral("/2]...."));
      for (int d = 0; d <= lastCellOf(M.Classes[c]); d += W) {
        if (!cellAt(c, d).课程.isEmpty()) continue;
        for (qint16 k = 0; k < M.Classes[c].科目.size() && !budgetSpent(); ++k) {
          if (!cellAt(c, d).课程.isEmpty() || remaining(c, k, TypeOf(d)) <= 0 ||
              check_.Blocked(c, k, TypeOf(d)))
            continue;
          // A teacher's day or a room may be full only through other classes.
          // Each way is a search of its own, with a bound of its own.
          if (search([&] { return placeOrMove(c, d, k, true, true); }) ||
              search([&] { return freeElsewhere(c, d, k); }) || chained(c, k, TypeOf(d))) {
            placedByForce();
            break;
          }
        }
      }
      OrderDayLessons(c);
      advance();
    }
  setProgress(9 * n);
  const quint64 spent = PlacementTestsMade() - start;
  if (!repairing_) runTests_ -= qMin(runTests_, spent);
  searchEnd_ = repeatEnd_ = stallEnd_ = kUnbounded;
  FillLeftovers();
  ChainLeftovers();
  return CountRemaining();
}

void FullAutoRun::beginSearch() {
  searchEnd_ = std::min({PlacementTestsMade() + searchTests_, repeatEnd_, stallEnd_, budgetEnd_});
}

void FullAutoRun::placedByForce() {
  ++forcedPlaced_;
  stallEnd_ = PlacementTestsMade() + stallTests_;
}

bool FullAutoRun::searchSpent() const {
  return PlacementTestsMade() >= qMin(searchEnd_, budgetEnd_);
}

int FullAutoRun::Repair() {
  const InRunPhase in(RunPhase::Repair);
  const int before = MissingLessons();
  const bool listed = listPhases_;
  // Its passes show in the status label only.
  listPhases_ = false;
  repairing_ = true;
  for (int idle = 0; idle < kRepairRounds && MissingLessons() > 0 && !budgetSpent();) {
    searchScale_ *= 4;
    const int missing = MissingLessons();
    ForcedPasses(kRepeats);
    if (MissingLessons() >= missing) ++idle;
  }
  repairing_ = false;
  searchScale_ = 1;
  listPhases_ = listed;
  return before - MissingLessons();
}

void FullAutoRun::ProblemReport() {
  phase(QStringLiteral("正在统计有问题的课...."));
  const int W = Weeks(), D = Days();
  int total = 0, good = 0, problems = 0;
  QString report;
  for (qint16 i = 0; i < M.Classes.size(); ++i) {
    for (int m = 0; m <= M.LastCell; ++m) {
      ++total;
      const ClassRecord& c = M.Classes[i];
      if (m >= c.课表.size() || rules::PresetEmpty(c, m)) continue;
      const CellRecord& k = c.课表[m];
      if (k.课程.isEmpty()) continue;
      if (fixedCell(k)) {
        ++good;
        continue;
      }
      const qint16 v = LiftedVerdict(i, qint16(m), FindClassSubject(i, k.课程));
      if (v == 0) {
        ++good;
        continue;
      }
      ++problems;
      const int s = m / W;
      report += c.年级名 + c.班名 + QStringLiteral("星期") + num(s % D) + QStringLiteral("第") +
                num(s / D) + QStringLiteral("节：") + num(v) + QStringLiteral("\r\n");
    }
    advance();
  }
  reporter_.Summary(QStringLiteral("优质课：") + num(good) + u'(' + num(total) +
                    QStringLiteral(") 有问题的课：") + num(problems));
  reporter_.Problems(report);
}

void FullAutoRun::Optimise() {
  phase(QStringLiteral("优化课表...."));
  const int W = Weeks();
  const qint16 n = qint16(M.Classes.size());
  // Cells change only through the lesson operations until the model check.
  std::optional<rules::KeptRoomCounts> rooms;
  rooms.emplace();
  for (qint16 i = 0; i < n; ++i) {
    pump();
    if (i >= M.Classes.size()) break;
    const int last = lastCellOf(M.Classes[i]);
    for (int m = 0; m <= last; m += W) {
      const qint16 t = TypeOf(m);
      const QString& here = cellAt(i, m).课程;
      const qint16 c = here.isEmpty() ? qint16(-1) : FindClassSubject(i, here);
      if (c < 0 || codeOf(M.Classes[i].科目[c], m / W) == 8) continue;
      for (int m2 = 0; m2 <= last; m2 += W) {
        if (m2 == m || TypeOf(m2) != t || codeOf(M.Classes[i].科目[c], m2 / W) != 8) continue;
        qint16 level = -1;
        if (CanSwapAllWeeks(i, qint16(m), qint16(m2), -1, level) != 0) continue;
        SwapCellsAllWeeks(i, qint16(m), qint16(m2), 0);
        MarkWeekCopies(i, qint16(m2), 1, 0);
        break;
      }
    }
    advance();
  }
  for (qint16 i = 0; i < n; ++i) {
    const ClassRecord& c = M.Classes[i];
    for (qint16 k = 0; k < c.科目.size(); ++k)
      for (int m = 0; m <= lastCellOf(c); m += W)
        if (codeOf(c.科目[k], m / W) == 8 && c.课表[m].课程 == c.科目[k].名称)
          MarkWeekCopies(i, qint16(m), 1, 0);
  }
  for (qint16 i = 0; i < n; ++i) {
    OrderDayLessons(i);
    for (CellRecord& k : M.Classes[i].课表) k.TempLockLevel = 0;
    advance();
  }
  rooms.reset();
  CheckModel();
}

int FullAutoRun::MissingLessons() const {
  int n = 0;
  for (qint16 c = 0; c < work_.size() && c < M.Classes.size(); ++c) {
    const QList<QList<qint16>>& table = work_[c].RemainingTable;
    for (qint16 k = 0; k < table.size() && k < M.Classes[c].科目.size(); ++k)
      if (!M.Classes[c].科目[k].名称.isEmpty())
        for (qint16 r : table[k]) n += qMax<int>(0, r);
  }
  return n;
}

bool FullAutoRun::roomForMissing() const {
  for (qint16 c = 0; c < work_.size() && c < M.Classes.size(); ++c) {
    const ClassRecord& cls = M.Classes[c];
    int missing = 0, empty = 0;
    const QList<QList<qint16>>& table = work_[c].RemainingTable;
    for (qint16 k = 0; k < table.size() && k < cls.科目.size(); ++k)
      if (!cls.科目[k].名称.isEmpty())
        for (qint16 r : table[k]) missing += qMax<int>(0, r);
    if (missing == 0) continue;
    for (int m = 0; m <= lastCellOf(cls); ++m)
      empty += cls.课表[m].课程.isEmpty() && !rules::PresetEmpty(cls, m);
    if (empty < missing) return false;
  }
  return true;
}

int FullAutoRun::FillLeftovers() {
  const InRunPhase in(RunPhase::Copies);
  const int W = Weeks();
  int placed = 0;
  // The moves inside week copies are a search: bounded as one of the forced
  // passes, for all classes together. A cycle of one week has none: its
  // copies are whole slots, which the forced passes move.
  const quint64 movesEnd =
      qMin(PlacementTestsMade() + kSearchTestsPerCell * weekCells() * searchScale_, budgetEnd_);
  for (qint16 i = 0; i < M.Classes.size(); ++i) {
    if (ClassLocked(i)) continue;
    // The run's own marks give way here and stand again afterwards.
    QList<qint16> marks;
    for (CellRecord& k : M.Classes[i].课表) {
      marks << k.TempLockLevel;
      k.TempLockLevel = 0;
    }
    const auto restore = qScopeGuard([&] {
      QList<CellRecord>& cells = M.Classes[i].课表;
      for (qsizetype m = 0; m < cells.size() && m < marks.size(); ++m)
        cells[m].TempLockLevel = marks[m];
    });
    for (bool whole : {true, false})
      for (int m = 0; m <= lastCellOf(M.Classes[i]); m += whole ? W : 1) {
        bool open = true;
        for (int w = 0; w < (whole ? W : 1) && open; ++w)
          open = m + w <= lastCellOf(M.Classes[i]) && cellAt(i, m + w).课程.isEmpty() &&
                 !rules::PresetEmpty(M.Classes[i], m + w);
        if (!open) continue;
        const qint16 t = TypeOf(m);
        for (qint16 k = 0; k < M.Classes[i].科目.size(); ++k) {
          if (M.Classes[i].科目[k].名称.isEmpty()) continue;
          if (RemainingByType(i, k, t) < (whole ? W : 1)) continue;
          if (whole && canPlaceAll(i, m, k) == 0) {
            PlaceLessonAllWeeks(i, qint16(m), k, 0, 0);
          } else if (!whole && canPlace(i, m, k) == 0) {
            qint16 waive = 0;
            PlaceLesson(i, qint16(m), k, 0, 0, waive);
          } else {
            continue;
          }
          placed += whole ? W : 1;
          break;
        }
      }
    // Week copies still empty: a lesson of the same week copy moves into
    // the cell, directly or through a third cell, and the missing lesson
    // takes its place.
    for (int e = 0; W > 1 && e <= lastCellOf(M.Classes[i]); ++e) {
      if (PlacementTestsMade() >= movesEnd) break;
      if (!cellAt(i, e).课程.isEmpty() || rules::PresetEmpty(M.Classes[i], e)) continue;
      for (qint16 k = 0; k < M.Classes[i].科目.size(); ++k)
        if (!M.Classes[i].科目[k].名称.isEmpty() && RemainingByType(i, k, TypeOf(e)) > 0 &&
            moveIntoCopy(i, e, k, movesEnd)) {
          ++placed;
          break;
        }
    }
  }
  return placed;
}

int FullAutoRun::ChainLeftovers() {
  const InRunPhase in(repairing_ ? RunPhase::Repair : RunPhase::Forced);
  const int W = Weeks();
  const quint64 cells = weekCells();
  const quint64 end =
      qMin(PlacementTestsMade() + kCopyChainsPerCell * cells * searchScale_, budgetEnd_);
  const auto pass = [&] {
    int placed = 0;
    for (qint16 i = 0; i < M.Classes.size(); ++i) {
      if (ClassLocked(i)) continue;
      for (int e = 0; e <= lastCellOf(M.Classes[i]); ++e) {
        if (PlacementTestsMade() >= end) return placed;
        if (!cellAt(i, e).课程.isEmpty() || rules::PresetEmpty(M.Classes[i], e)) continue;
        for (qint16 k = 0; k < M.Classes[i].科目.size(); ++k) {
          if (M.Classes[i].科目[k].名称.isEmpty() || RemainingByType(i, k, TypeOf(e)) <= 0 ||
              check_.Blocked(i, k, TypeOf(e)))
            continue;
          searchEnd_ = qMin(PlacementTestsMade() + kSearchTestsPerCell * cells * searchScale_, end);
          const bool done = chainFrom({i, k, TypeOf(e), e % W});
          searchEnd_ = kUnbounded;
          if (done) {
            ++placed;
            break;
          }
        }
      }
    }
    return placed;
  };
  // A pass that placed lessons has changed the timetable the failed chains
  // searched: another pass tries them again, within the same bound.
  int placed = 0;
  for (int p = 0; p < kCopyPasses; ++p) {
    const int n = pass();
    placed += n;
    if (n == 0) break;
  }
  return placed;
}

namespace {

// Rounds of the flows over the classes missing lessons; the plans tried for
// a class in a round, the cells of other classes one plan may need; the
// classes one plan may draw in and its rounds of flows over them.
constexpr int kReflowRounds = 4, kReflowPlans = 8, kPlanCells = 3;
constexpr int kPlanClasses = 6, kPlanRounds = 6;

// Lifts the plan's lessons of other classes out of their cells, then lets
// every class drawn in flow again, round by round: a class still short
// lifts the lessons its own plan names in turn. Kept once the classes
// drawn in miss fewer lessons of the type than before; nothing changes
// otherwise.
bool liftAndReflow(qint16 c, qint16 t, const QList<ClassReflow::Blocker>& plan, quint64 end) {
  rules::LessonTransaction step;
  QList<qint16> drawn{c};
  int before = MissingOfType(c, t);
  // A lifted lesson does not come back to its cell.
  QList<ClassReflow::Blocker> kept;
  const auto lift = [&](const ClassReflow::Blocker& b) {
    if (ClassLocked(b.other) || ClearRefused(b.other, qint16(b.cell))) return false;
    const qint16 km = FindClassSubject(b.other, cellAt(b.other, b.cell).课程);
    if (km < 0) return false;
    if (!drawn.contains(b.other)) {
      if (drawn.size() >= kPlanClasses) return false;
      drawn << b.other;
      before += MissingOfType(b.other, t);
    }
    ClearLesson(b.other, qint16(b.cell), 0, 0, -1);
    kept.append({b.cell, km, b.other, b.cell});
    return cellAt(b.other, b.cell).课程.isEmpty();
  };
  for (const ClassReflow::Blocker& b : plan)
    if (!lift(b)) return false;
  for (int round = 0; round < kPlanRounds && PlacementTestsMade() < end; ++round) {
    QList<ClassReflow::Blocker> more;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
      const qint16 k = drawn[i];
      if (MissingOfType(k, t) == 0) continue;
      ClassReflow flow(k, t);
      for (const ClassReflow::Blocker& b : kept)
        if (b.other == k) flow.Ban(b.cell, b.km);
      flow.Apply(1);
      if (MissingOfType(k, t) == 0) continue;
      flow.Gain();
      more << flow.Plan(kPlanCells);
    }
    int after = 0;
    for (qint16 k : drawn) after += MissingOfType(k, t);

    if (after < before) {
      step.Commit();
      return true;
    }
    if (more.isEmpty()) return false;
    for (const ClassReflow::Blocker& b : more)
      if (!lift(b)) return false;
  }
  return false;
}

}  // namespace

int FullAutoRun::ReflowLeftovers() {
  const InRunPhase in(RunPhase::Reflow);
  if (!check_.Completable()) return 0;
  const int before = MissingLessons();
  const qint16 types = qint16(M.所有课性质.size());
  for (int round = 0; round < kReflowRounds && !budgetSpent(); ++round) {
    int gained = 0;
    for (qint16 c = 0; c < M.Classes.size() && !budgetSpent(); ++c) {
      if (ClassLocked(c)) continue;
      for (qint16 t = 0; t < types && !budgetSpent(); ++t) {
        if (MissingOfType(c, t) == 0) continue;
        const int missing = MissingOfType(c, t);
        std::optional<ClassReflow> flow;
        flow.emplace(c, t);
        flow->Apply(1);
        // Cells other classes hold: their lessons make way, and every class
        // drawn in flows again.
        for (int p = 0; p < kReflowPlans && MissingOfType(c, t) > 0 && !budgetSpent(); ++p) {
          flow->Gain();
          const QList<ClassReflow::Blocker> plan = flow->Plan(kPlanCells);
          if (plan.isEmpty()) break;
          if (liftAndReflow(c, t, plan, budgetEnd_)) {
            flow.emplace(c, t);
            continue;
          }
          for (const ClassReflow::Blocker& b : plan) flow->Ban(b.at, b.km);
        }
        gained += missing - MissingOfType(c, t);
      }
    }
    if (gained <= 0) break;
  }
  CountRemaining();
  return before - MissingLessons();
}

bool FullAutoRun::liftCopy(qint16 ban, int cell, qint16& km) {
  const CellRecord& k = cellAt(ban, cell);
  // A lesson the run fixed for itself (TempLockLevel) may move to another
  // cell of its week copy: only a lock or a refused clear keeps it.
  if (k.课程.isEmpty() || k.锁定 == -1 || ClearRefused(ban, qint16(cell))) return false;
  km = FindClassSubject(ban, k.课程);
  if (km < 0) return false;
  ClearLesson(ban, qint16(cell), 0, 0, -1);
  return cellAt(ban, cell).课程.isEmpty();
}

bool FullAutoRun::moveIntoCopy(qint16 ban, int e, qint16 km, quint64 end) {
  const int W = Weeks(), last = lastCellOf(M.Classes[ban]);
  const auto put = [&](int cell, qint16 k) {
    if (canPlace(ban, cell, k) != 0) return false;
    qint16 waive = 0;
    PlaceLesson(ban, qint16(cell), k, 0, 0, waive);
    return SameText(cellAt(ban, cell).课程, M.Classes[ban].科目[k].名称);
  };
  // The test of a lesson in a cell whose own lesson still stands: a refusal
  // that lesson has no part in (all but its room's count, its teacher's
  // day and a teacher he excludes) stands with it lifted too. Cells are
  // lifted, which keeps the class's timetable, only where it may pass.
  const auto mayPut = [&](int cell, qint16 k) {
    const qint16 code = canPlace(ban, cell, k);
    return code == 0 || code == 60 || code == 14 || (code >= 10 && code <= 13);
  };
  // The same for the lesson of another cell of the class, tested where it
  // would go while it still stands: its weekly count and its day's counts
  // (its own and its teacher's) may change once it leaves, the rest not.
  const auto mayMove = [&](int from, int cell) {
    const qint16 k = FindClassSubject(ban, cellAt(ban, from).课程);
    qint16 partner = -99, mode = 50, level = -1;
    const qint16 code = CanPlaceLesson(ban, qint16(cell), k, partner, mode, level);
    return code == 0 || (code >= 10 && code <= 13) || (code >= 19 && code <= 21);
  };
  for (int y = e % W; y <= last && PlacementTestsMade() < end; y += W) {
    if (y == e || TypeOf(y) != TypeOf(e) || cellAt(ban, y).课程.isEmpty() || !mayPut(y, km))
      continue;
    rules::LessonTransaction step;
    qint16 ky = -1;
    if (!liftCopy(ban, y, ky) || ky == km || !put(y, km)) continue;
    if (put(e, ky)) {
      step.Commit();
      return true;
    }
    for (int z = e % W; z <= last; z += W) {
      if (z == e || z == y || TypeOf(z) != TypeOf(e) || cellAt(ban, z).课程.isEmpty() ||
          !mayPut(z, ky) || !mayMove(z, e))
        continue;
      rules::LessonTransaction through;
      qint16 kz = -1;
      if (!liftCopy(ban, z, kz) || !put(z, ky) || !put(e, kz)) continue;
      through.Commit();
      step.Commit();
      return true;
    }
  }
  return false;
}

void FullAutoRun::Result() {
  phase(QStringLiteral("正在统计排课结果...."));
  const int W = Weeks();
  int empty = 0;
  for (qint16 i = 0; i < M.Classes.size(); ++i) {
    for (CellRecord& k : M.Classes[i].课表) k.TempLockLevel = 0;
    for (int m = 0; m <= M.LastCell && i < M.Classes.size(); m += W) {
      const ClassRecord& c = M.Classes[i];
      if (m < c.课表.size() && !rules::PresetEmpty(c, m) && c.课表[m].课程.isEmpty()) ++empty;
      pump();
    }
  }
  phase(QStringLiteral("排课结束。"));
  QString caption = QStringLiteral("排课完毕！");
  if (empty > 0) caption += QStringLiteral("还有") + num(empty) + QStringLiteral("节空课。");
  phase(caption);

  QString text;
  // The pump dispatches events: the class and its courses are looked up
  // afresh after each one.
  const auto course = [](qint16 i, qint16 k) {
    const ClassRecord* c = At(M.Classes, i);
    return c ? At(c->科目, k) : nullptr;
  };
  for (qint16 i = 0; i < M.Classes.size(); ++i) {
    for (qint16 k = 0; course(i, k); ++k)
      for (qint16 t = 0; t < M.所有课性质.size() && course(i, k); ++t) {
        const ClassRecord& c = M.Classes[i];
        // A course without a name holds every empty cell: nothing to list.
        const qint16 r = c.科目[k].名称.isEmpty() ? qint16(0) : RemainingBySlotType(i, k, t, -1);
        if (r != 0)
          text += c.年级名 + c.班名 + c.科目[k].名称 + QStringLiteral("还有") +
                  QString::number(double(r) / W, 'g', 15) + QStringLiteral("节") + M.所有课性质[t] +
                  QStringLiteral("没有排完\r\n");
        // What keeps the missing lessons out, named on a line of its own.
        if (r > 0) {
          QString why = blockers(i, k, t);
          // What the counts proved comes first.
          if (const QString proven = check_.Why(i, k, t); !proven.isEmpty())
            why = why.isEmpty() ? proven : proven + QStringLiteral("，") + why;
          if (!why.isEmpty()) text += QStringLiteral("  原因：") + why + QStringLiteral("\r\n");
        }
        pump();
      }
    advance();
  }
  Finish();
  if (text.isEmpty()) text = QStringLiteral("排课完毕！");
  reporter_.Unfinished(text);
}

}  // namespace zu
