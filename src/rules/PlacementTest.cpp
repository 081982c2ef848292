// The placement test and its all-weeks form.

#include "model/Lookups.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"
#include "rules/SlotTexts.h"

namespace zu {
namespace rules {

qint16 TeacherNamed(QStringView name) {
  for (qsizetype i = 0; i < M.Teachers.size(); ++i)
    if (SameText(M.Teachers[i].姓名, name)) return qint16(i);
  return -1;
}

// An empty name leaves `blank` true just as one of spaces does, so a course without a room cannot
// match a room record whose name is blank.
qint16 RoomNamed(QStringView name) {
  bool blank = true;
  for (QChar c : name) blank = blank && c == u' ';
  if (blank) return -1;
  for (qsizetype i = 0; i < M.Rooms.size(); ++i)
    if (SameText(M.Rooms[i].名称, name)) return qint16(i);
  return -1;
}

qint16 GroupNamed(QStringView name) {
  // The key holds the list's address and size and the names revision, so that an answer is tied to
  // the list it was found in. The const reference matters: indexing M.Groups directly could detach
  // the shared list and move its data.
  static LastAnswers<1024> answers;
  const QList<GroupRecord>& groups = std::as_const(M.Groups);
  return answers.Find(
      name, {groups.constData(), groups.size(), 0, NamesRevision()},
      [&](qint16 i) { return SameText(groups[i].名称, name); },
      [&] {
        // Runs from the end because the last of several groups with one name is the one that
        // counts.
        for (qsizetype i = groups.size() - 1; i >= 0; --i)
          if (SameText(groups[i].名称, name)) return qint16(i);
        return qint16(-1);
      });
}

}  // namespace rules

namespace {

using namespace rules;

// Writes the verdict into M.VerdictText, reusing its buffer: the test runs
// in the inner loop of every scheduling run.
class Verdict {
 public:
  // Every construction empties the text. A sentence built over several statements therefore needs
  // one named object, as in the branches for codes 14 and 77; a second temporary would wipe the
  // first part.
  Verdict() : s_(M.VerdictText) { s_.resize(0); }
  Verdict& operator<<(QStringView piece) {
    s_.append(piece);
    return *this;
  }
  Verdict& operator<<(const QString& piece) { return *this << QStringView(piece); }
  Verdict& operator<<(int n) {
    char16_t digits[12];
    int len = 0;
    // Negating in unsigned arithmetic keeps the smallest int from overflowing. The digits come out
    // lowest first, so 120 is stored as 0, 2, 1 and then appended backwards.
    unsigned v = n < 0 ? 0u - unsigned(n) : unsigned(n);
    do {
      digits[len++] = char16_t(u'0' + v % 10);
      v /= 10;
    } while (v);
    if (n < 0) s_.append(u'-');
    while (len) s_.append(QChar(digits[--len]));
    return *this;
  }

 private:
  QString& s_;
};

// Also used for code 0, where the sentence says that the lesson may be placed.
qint16 refuse(qint16 code, QStringView sentence) {
  Verdict() << sentence;
  return code;
}

const ClassRecord* classAt(qint16 ban) { return At(M.Classes, ban); }

quint64 g_testsMade = 0;
quint64 g_cellsKept = 0;
quint64 g_stepsCounted = 0;
// The kept cells as tests, each class kept rounded up on its own: the same
// work counts the same whatever came before it.
quint64 g_keptAsTests = 0;

}  // namespace

quint64 PlacementTestsMade() { return g_testsMade + g_stepsCounted + g_keptAsTests; }

quint64 PlacementTestsOnly() { return g_testsMade; }

void CountWorkAsTests(quint64 tests) { g_stepsCounted += tests; }

quint64 CellsKept() { return g_cellsKept; }

void CountCellsKept(quint64 cells) {
  g_cellsKept += cells;
  // Rounds up, so a single kept cell already counts as one test, while a call with zero cells adds
  // nothing.
  g_keptAsTests += (cells + kCellsKeptPerTest - 1) / kCellsKeptPerTest;
}

QString LockedTimetableText(QStringView who) {
  return who.toString() + QStringLiteral("的课表已经被锁定");
}

// Returns 0 when the course may stand in the cell, else the code of the first rule that refuses,
// with its sentence in M.VerdictText; the order of the checks thus decides which reason is
// reported. A partner of 0 or more means an exchange with that cell. Mode 50 waives the weekly
// count and mode 100 the check for a teacher busy elsewhere, while a rising level switches off
// single limits. The three reference parameters are only read.
qint16 CanPlaceLesson(qint16 ban, qint16 cell, qint16 km, qint16& partner, qint16& mode,
                      qint16& level) {
  ++g_testsMade;
  const ClassRecord* cls = classAt(ban);
  if (!cls) return refuse(99, u"不能排课");
  M.VerdictText.resize(0);

  // A cell outside the timetable is no lesson position.
  const CellRecord* k = At(cls->课表, cell);
  if (!k) return refuse(91, u"预设课程为空，你只能在有预设课的课表上排课。");
  // Only locks above the run's level refuse. ScheduleClass uses this: it runs at level 0 and marks
  // its doubles with 5, which keeps later steps off them.
  if (k->TempLockLevel > M.RunLockLevel) return refuse(80, u"临时锁定课");
  if (k->锁定 == -1) return refuse(81, u"此课已经被锁定");
  if (k->特殊 == 1) return refuse(82, u"这一节课是合班课，不能排课或者换课.");
  if (PresetEmpty(*cls, cell)) return refuse(91, u"预设课程为空，你只能在有预设课的课表上排课。");

  const CellRecord* pk = nullptr;
  const bool exchange = partner >= 0;
  if (exchange) {
    pk = At(cls->课表, partner);
    if (!pk || TypeOf(cell) != TypeOf(partner))
      return refuse(90, u"课的性质不相符合，比如正课不能和晚自习交换课。");
  }
  // Without a course only the cell's own state and the partner's lesson type are judged; all that
  // follows needs the subject record.
  if (km < 0) return refuse(0, u"可以排课。");

  const ClassSubjectRecord* s = At(cls->科目, km);
  if (!s || s->名称.isEmpty()) return refuse(92, u"没有找到这门课程。");
  if (SameText(s->名称, k->课程)) return refuse(100, u"目前已经是这门课了。");

  // The week copies of a slot lie side by side, so with 2 weeks cells 6 and 7 both belong to slot
  // 3. Requirement lists are indexed by slot, occupancy and timetables by cell.
  const int slot = cell / Weeks();
  const qint16 t = TypeOf(cell);
  const qint16 ti = FindTeacher(s->教师);
  const TeacherRecord* T = ti >= 0 ? &M.Teachers[ti] : nullptr;

  if (T && CombinedAt(*T, cell)) {
    Verdict() << T->姓名 << u"正在别的班上合班课。";
    return 94;
  }

  if (T) {
    // The teacher's groups, then the group named like the subject.
    const GroupRecord* by = nullptr;
    // AnyEntry stops at the first entry for which this returns true, so `by` is set whenever the
    // branch below is entered and names the group that refused.
    auto forbids = [&](QStringView name) {
      const GroupRecord* g = At(M.Groups, GroupNamed(name));
      if (g && SlotForbids(g->特殊情况, slot)) by = g;
      return by != nullptr;
    };
    if ((!T->所属组.isEmpty() && AnyEntry(T->所属组, forbids)) || AnyEntry(s->名称, forbids)) {
      Verdict() << by->名称 << u"组 教师不能排这节课。";
      return 95;
    }
  }

  if (T && !T->特殊情况.isEmpty()) {
    const SlotText& ts = ReadSlotText(T->特殊情况);
    const SlotEntry kind = ts.Kind(slot);
    if (kind == SlotEntry::Forbids) {
      Verdict() << u"你特殊要求中不允许" << T->姓名 << u"上这节课";
      return 96;
    }
    // The entry names another teacher who must not be teaching at the same time. A name that
    // matches no teacher forbids nothing, and level 15 or higher waives the rule.
    if (kind == SlotEntry::Other && level < 15) {
      const TeacherRecord* O = At(M.Teachers, TeacherNamed(ts.Entry(slot)));
      const qint16 there = O ? OccupancyAt(*O, cell) : qint16(-1);
      if (there >= 0) {
        Verdict v;
        v << u"互斥教师" << O->姓名 << u"正在";
        // A combined course stands where a class would: no class to name.
        if (CombinedAt(*O, cell)) {
          v << u"合班";
        } else if (const ClassRecord* c = At(M.Classes, there)) {
          v << c->年级名 << c->班名;
        }
        v << u"上课。";
        return 14;
      }
    }
  }

  if (!s->教室.isEmpty()) {
    const RoomRecord* room = At(M.Rooms, RoomNamed(s->教室));
    // A capacity of 0 or less means that the room sets no limit on the number of classes; its
    // forbidden slots are still checked below.
    if (room && room->班数 > 0) {
      const int n = ClassesInRoom(s->教室, cell);
      if (n >= room->班数) {
        Verdict() << room->名称 << u"已经有" << n << u"个班在上课了，不能再增加班了。";
        return 60;
      }
    }
    if (room && SlotForbids(room->特殊情况, slot)) {
      Verdict() << room->名称 << u" 的特殊要求中不允许排这节课。";
      return 90;
    }
  }

  if (CodeAt(s->特殊, slot) == 1) return refuse(91, u"在特殊要求中，你不允许在这节课排这门课程");

  {
    auto forbids = [&](QStringView name) {
      const GroupRecord* g = At(M.Groups, GroupNamed(name));
      return g && slot < g->Template.特殊.size() && g->Template.特殊[slot] == 1;
    };
    if (AnyEntry(s->名称, forbids) || (!s->GroupList.isEmpty() && AnyEntry(s->GroupList, forbids)))
      return refuse(95, u"在组的学科特殊要求中，你不允许在此排这门课");
  }

  const LessonTypeSettings* ts = At(s->TypeSettings, t);
  const LessonTypeSettings none{};
  if (!ts) ts = &none;
  // The loop over the day indexes the timetable directly, so the bound must also respect a class
  // whose list is shorter than M.LastCell + 1.
  const int lastCell = qMin<int>(M.LastCell, int(cls->课表.size()) - 1);
  const int stride = DayStride();
  // Gives the same day and week in the first period. With 5 days and 2 weeks the stride is 10, so
  // cell 23 starts at 3 and the loop visits 3, 13, 23 and so on.
  const int firstOfDay = cell % stride;
  const qint16 half = HalfOf(cell);

  if (M.EnforceWeeklyCounts == -1) {
    if (mode != 50) {
      const int p = PlacedCount(ban, km, t);
      // An exchange is measured against the count as it stands, a new lesson against one more.
      // With 4 lessons set and 4 placed, an exchange passes (4 < 4 is false) but a new lesson is
      // refused (4 < 5).
      if (ts->课时 < (exchange ? p : p + 1)) {
        Verdict() << u"预设" << ts->课时 << u"节，已经排了" << p << u"节，不能再排这种课了。";
        return 50;
      }
    }
    const bool morningRule = half == 0 && ts->上午最大课时数 > 0 && level < 20;
    const bool afternoonRule = half == 1 && ts->下午最大课时数 > 0 && level < 21;
    const bool dayRule = ts->日最大课时 > 0 && level < 19;
    if (M.SchedulingOptions[5] != 1 && (morningRule || afternoonRule || dayRule)) {
      int day = 0, morning = 0;
      for (int c = firstOfDay; c <= lastCell; c += stride) {
        // Both cells of the exchange are left out, since what they hold now is about to change;
        // the counts cover only the other lessons of the day.
        if (c == cell || c == partner) continue;
        if (TypeOf(c) != t || !SameText(cls->课表[c].课程, s->名称)) continue;
        ++day;
        if (HalfOf(c) == 0) ++morning;
      }
      const int afternoon = day - morning;
      if (morningRule && morning >= ts->上午最大课时数) {
        Verdict() << u"这门课程上午只能排" << ts->上午最大课时数 << u"节，今天上午已经排了"
                  << morning << u"节";
        return 20;
      }
      if (afternoonRule && afternoon >= ts->下午最大课时数) {
        Verdict() << u"这门课程下午只能排" << ts->下午最大课时数 << u"节，今天下午已经排了"
                  << afternoon << u"节";
        return 21;
      }
      // With this option on, types other than 0 may go one over a daily limit of 1: one lesson
      // already there still lets a second in, two do not.
      const bool twiceAllowed = M.SchedulingOptions[2] == 1 && t != 0 && day <= 1;
      if (dayRule && day >= ts->日最大课时 && !twiceAllowed) {
        Verdict() << u"这门课程一天最多能排" << ts->日最大课时 << u"节，今天已经排了" << day
                  << u"节";
        return 19;
      }
    }
  }

  const bool hasTeacher = !s->教师.isEmpty() && T;
  if (hasTeacher && mode != 100) {
    // An exchange of two different courses taught by one teacher skips the busy check. `exchange`
    // has to come first, because pk is null without a partner.
    const bool exempt =
        exchange && !pk->教师.isEmpty() && pk->课程 != k->课程 && k->教师 == pk->教师;
    const qint16 there = OccupancyAt(*T, cell);
    // An entry naming this very class is no clash; only another class refuses.
    if (!exempt && there >= 0 && there != ban) {
      Verdict v;
      v << T->姓名 << u"正在";
      if (const ClassRecord* c = At(M.Classes, there)) {
        v << c->年级名 << c->班名 << u"上";
        if (const CellRecord* o = At(c->课表, cell)) v << o->课程;
      } else {
        v << u"上";
      }
      v << u"课.";
      return 77;
    }
  }

  if (hasTeacher) {
    const auto& lim = M.极限参数;
    // A rising level drops these limits one at a time: the afternoon at 10, the morning at 11,
    // regular lessons at 12 and the total at 13. At level 12, for instance, only the total is
    // still checked.
    const bool totalRule = lim[0] > 0 && level < 13;
    const bool regularRule = t == 0 && lim[2] > 0 && level < 12;
    const bool afternoonRule = t == 0 && half == 1 && lim[6] > 0 && level < 10;
    const bool morningRule = t == 0 && half == 0 && lim[4] > 0 && level < 11;
    if (totalRule || regularRule || afternoonRule || morningRule) {
      int total = 0, regular = 0, regMorning = 0, regAfternoon = 0;
      for (int c = firstOfDay; c <= M.LastCell; c += stride) {
        // The partner cell is skipped, as the exchange takes its present lesson away. OccupancyAt
        // gives -1 beyond the teacher's list, so M.LastCell is a sufficient bound here.
        if (c == partner || OccupancyAt(*T, c) < 0) continue;
        ++total;
        if (TypeOf(c) != 0) continue;
        ++regular;
        const qint16 h = HalfOf(c);
        if (h == 0) ++regMorning;
        if (h == 1) ++regAfternoon;
      }
      if (totalRule && total >= lim[0]) {
        Verdict() << T->姓名 << u"今天的课时总数已满。";
        return 13;
      }
      if (regularRule && regular >= lim[2]) {
        Verdict() << T->姓名 << u"今天的正课课时总数已满。";
        return 12;
      }
      if (afternoonRule && regAfternoon >= lim[6]) {
        Verdict() << T->姓名 << u"今天的下午的正课课时总数已满。";
        return 10;
      }
      if (morningRule && regMorning >= lim[4]) {
        Verdict() << T->姓名 << u"今天上午的正课课时总数已满。";
        return 11;
      }
    }
  }

  if (exchange && !pk->课程.isEmpty() && cls->锁定 == -1)
    return refuse(61, LockedTimetableText(u"此班"));
  if (T && T->锁定 == -1) return refuse(61, LockedTimetableText(u"此教师"));

  const BatchMark& mark = k->BatchMark;
  if (!mark.BatchTarget().isEmpty()) {
    // A ban's target may be a course or a teacher, so it is compared with both names in turn.
    const bool banned = mark.BatchOperation() == u"不准排";
    if (banned && s->名称 == mark.BatchTarget()) {
      Verdict() << u"此节被临时安排不能排" << mark.BatchTarget();
      return 61;
    }
    if (banned && s->教师 == mark.BatchTarget()) {
      Verdict() << u"此节被临时安排不能由" << mark.BatchTarget() << u"上";
      return 61;
    }
    if (exchange) {
      const BatchMark& other = pk->BatchMark;
      if (other.BatchOperation() == u"必须排" &&
          (pk->课程 == other.BatchTarget() || pk->教师 == mark.BatchTarget()))
        return refuse(61, u"此节不能与临时锁定课换课");
    }
  }

  return refuse(0, u"可以排课(换课)。");
}

// Tests each week copy with the matching copy of the partner and returns their common code, or 200
// when the codes differ. M.VerdictText then holds the sentence for the last copy only. A caller
// without a partner must pass a number that stays negative after the week index is added, such as
// -99; a partner that climbed to 0 would be taken for an exchange.
qint16 CanPlaceAllWeeks(qint16 ban, qint16 cell, qint16 km, qint16& partner, qint16 mode,
                        qint16& level) {
  qint16 first = 0;
  bool same = true;
  for (int i = 0; i < M.周数; ++i) {
    qint16 p = qint16(partner + i);
    // A fresh copy for each week, because CanPlaceLesson takes the mode by reference.
    qint16 m = mode;
    const qint16 code = CanPlaceLesson(ban, qint16(cell + i), km, p, m, level);
    if (i == 0)
      first = code;
    else if (code != first)
      same = false;
  }
  return same ? first : qint16(200);
}

}  // namespace zu
