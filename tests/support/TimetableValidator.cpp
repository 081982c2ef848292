/*
 * Checks the timetables held in M and returns a Violation for each broken rule it finds.
 * ValidateTimetable builds a Checker, which copies the week's shape once and then runs its checks
 * one after another, all appending to one result list. The checks report and repair nothing, so
 * one fault can appear under several kinds. To test locks, call KeepLockedLessons before the
 * timetable is changed and hand its result to ValidateTimetable afterwards.
 */
#include "support/TimetableValidator.h"

#include <QHash>
#include <QStringList>

#include "model/Lookups.h"
#include "model/School.h"

namespace zu::test {
namespace {

// Turns a cell index into its week, day and period: cell = (period * D + day) * W + week, all
// counted from 0. With W = 2 and D = 5, cell 33 is week 1, slot 16, day 1, period 3. A slot is the
// cell without its week, the index used by arrangements and subject codes.
struct Shape {
  int W = 1, D = 1, P = 0, last = -1;
  int week(int cell) const { return cell % W; }
  int day(int cell) const { return (cell / W) % D; }
  int period(int cell) const { return (cell / W) / D; }
  int slot(int cell) const { return cell / W; }
};

Shape shape() {
  Shape s;
  // A zero count becomes 1 because W and D are divisors in every conversion.
  s.W = M.周数 > 0 ? M.周数 : 1;
  s.D = M.上课天数 > 0 ? M.上课天数 : 1;
  s.P = M.日课时;
  s.last = M.LastCell;
  return s;
}

// A cell beyond the end of 课性质 counts as type 0.
int typeOf(int cell) { return cell < M.课性质.size() ? M.课性质[cell] : 0; }
int halfOf(const Shape& s, int cell) {
  const int p = s.period(cell);
  // A period missing from the table gives -1, which matches neither the morning (0) nor the
  // afternoon (1).
  return p < M.Periods.size() ? M.Periods[p].类型 : -1;
}

// The entry of a "|"-list at a slot; "" beyond its end.
QString entryAt(const QString& text, int slot) {
  if (text.isEmpty()) return QString();
  const QStringList parts = text.split(u'|');
  return slot < parts.size() ? parts[slot] : QString();
}
// Only an entry that reads as the number 1 forbids. In "0|1|abc" slot 1 is forbidden; slot 2 is
// not, since its text fails to parse, and neither is slot 3, which lies beyond the end.
bool forbids(const QString& text, int slot) {
  bool ok = false;
  return entryAt(text, slot).trimmed().toDouble(&ok) == 1.0 && ok;
}

class Checker {
 public:
  Checker(const LockedLessons* locked, ValidatorRules rules)
      : s_(shape()), locked_(locked), rules_(rules) {}

  // The checks do not build on each other, so their order only sets the order of the report. The
  // result list is not cleared here, so a second Run on the same Checker would repeat the
  // findings.
  QList<Violation> Run() {
    occupancy();
    rooms();
    lessons();
    counts();
    teacherDays();
    mustLessons();
    locks();
    return found_;
  }

 private:
  // The meaning of ban and cell depends on the kind. TeacherDay passes a teacher index as ban, the
  // day checks pass week * 64 + day as cell, and WeeklyCount passes -1 as cell.
  void add(Breach kind, qint16 ban, int cell, const QString& text) {
    found_.append({kind, ban, cell, text});
  }
  // The shorter of the week plan and the class's own list; an empty list gives -1, so loops up to
  // it do not run.
  int lastOf(const ClassRecord& c) const { return qMin<int>(s_.last, int(c.课表.size()) - 1); }

  // Compares both directions: first each class lesson against its teacher's list, then each
  // teacher mark against the class cell it names. One direction alone would miss either an
  // unmarked lesson or a mark left without one.
  void occupancy() {
    QHash<qint64, int> seen;  // teacher × cell → classes
    for (qsizetype b = 0; b < M.Classes.size(); ++b) {
      const ClassRecord& c = M.Classes[b];
      for (int i = 0; i <= lastOf(c); ++i) {
        const CellRecord& k = c.课表[i];
        if (k.课程.isEmpty() || k.特殊 == 1 || k.教师.isEmpty()) continue;
        const qint16 t = FindTeacher(k.教师);
        if (t < 0) continue;
        const TeacherRecord& T = M.Teachers[t];
        // A cell beyond the teacher's list reads as -1, which equals no class index and so is
        // reported as unmarked.
        const int there = i < T.课表.size() ? T.课表[i] : -1;
        const bool combined = i < T.大课.size() && T.大课[i] == 1;
        if (combined)
          add(Breach::TeacherTwice, qint16(b), i, T.姓名 + " also in a combined lesson");
        else if (there != b)
          add(Breach::Occupancy, qint16(b), i, T.姓名 + " not marked here");
        // Teacher and cell share one key: teacher 2 at cell 5 gives 131077. Testing for exactly 2
        // reports a clash once, at the second class, even when a third follows.
        if (++seen[qint64(t) * 65536 + i] == 2)
          add(Breach::TeacherTwice, qint16(b), i, T.姓名 + " in two classes");
      }
    }
    for (qsizetype t = 0; t < M.Teachers.size(); ++t) {
      const TeacherRecord& T = M.Teachers[t];
      for (int i = 0; i <= s_.last && i < T.课表.size(); ++i) {
        const int x = T.课表[i];
        // Free cells and combined lessons are left out, as a combined cell is not matched to a
        // single class here.
        if (x < 0 || (i < T.大课.size() && T.大课[i] == 1)) continue;
        const ClassRecord* c = At(M.Classes, x);
        const CellRecord* k = c ? At(c->课表, i) : nullptr;
        if (!k || k->课程.isEmpty() || k->教师 != T.姓名)
          add(Breach::Occupancy, qint16(x), i, T.姓名 + " marked without the lesson");
      }
    }
  }

  void rooms() {
    for (const RoomRecord& r : M.Rooms) {
      // A 班数 of 0 or less sets no limit. A blank name is skipped because it would match the cells
      // that have no room.
      if (r.名称.trimmed().isEmpty() || r.班数 <= 0) continue;
      for (int i = 0; i <= s_.last; ++i) {
        int n = 0;
        for (const ClassRecord& c : M.Classes)
          if (i < c.课表.size() && c.课表[i].教室 == r.名称) ++n;
        if (n > r.班数) add(Breach::RoomFull, -1, i, r.名称);
      }
    }
  }

  // Reads the arrangement text of each named group, whereas templateForbids reads the number codes
  // of the group's template. Names without a group are passed over.
  bool groupForbids(const QString& names, int slot) {
    for (const QString& g : names.split(u'|')) {
      const qint16 gi = FindGroup(g);
      if (gi >= 0 && forbids(M.Groups[gi].特殊情况, slot)) return true;
    }
    return false;
  }
  bool templateForbids(const QString& names, int slot) {
    for (const QString& g : names.split(u'|')) {
      const qint16 gi = FindGroup(g);
      if (gi < 0) continue;
      const QList<qint16>& codes = M.Groups[gi].Template.特殊;
      if (slot < codes.size() && codes[slot] == 1) return true;
    }
    return false;
  }

  // Forbidden slots and lesson positions of every standing lesson.
  void lessons() {
    for (qsizetype b = 0; b < M.Classes.size(); ++b) {
      const ClassRecord& c = M.Classes[b];
      for (int i = 0; i <= lastOf(c); ++i) {
        const CellRecord& k = c.课表[i];
        if (k.课程.isEmpty() || k.特殊 == 1) continue;
        if (PresetCourseOf(qint16(b), qint16(i)).isEmpty())
          add(Breach::NoPosition, qint16(b), i, k.课程);
        // A lesson whose course is not among the class's subjects has had its position checked,
        // but there is no record to take further rules from.
        const qint16 km = FindClassSubject(qint16(b), k.课程);
        if (km < 0) continue;
        const ClassSubjectRecord& s = c.科目[km];
        const int slot = s_.slot(i);
        if (slot < s.特殊.size() && s.特殊[slot] == 1)
          add(Breach::Forbidden, qint16(b), i, s.名称 + " code 1");
        // The subject's own name heads the list, so the template of a group named like the subject
        // applies even with an empty GroupList.
        QString subjectGroups = s.名称;
        if (!s.GroupList.isEmpty()) subjectGroups += "|" + s.GroupList;
        if (templateForbids(subjectGroups, slot))
          add(Breach::Forbidden, qint16(b), i, s.名称 + " subject group");
        if (!s.教室.trimmed().isEmpty()) {
          const qint16 r = FindRoom(s.教室);
          if (r >= 0 && forbids(M.Rooms[r].特殊情况, slot))
            add(Breach::Forbidden, qint16(b), i, s.教室 + " room");
        }
        // The teacher comes from the subject record, not from the cell as in occupancy.
        const qint16 t = s.教师.isEmpty() ? qint16(-1) : FindTeacher(s.教师);
        if (t < 0) continue;
        const TeacherRecord& T = M.Teachers[t];
        const QString own = entryAt(T.特殊情况, slot);
        if (forbids(T.特殊情况, slot)) {
          add(Breach::Forbidden, qint16(b), i, T.姓名 + " own arrangement");
        } else if (!own.isEmpty()) {
          // An entry other than 1 may name another teacher; the slot is then forbidden while that
          // teacher is occupied in the same cell.
          const qint16 o = FindTeacher(own);
          if (o >= 0 && i < M.Teachers[o].课表.size() && M.Teachers[o].课表[i] >= 0)
            add(Breach::Forbidden, qint16(b), i, T.姓名 + " with " + own);
        }
        const QString teacherGroups = T.所属组.isEmpty() ? s.名称 : T.所属组 + "|" + s.名称;
        if (groupForbids(teacherGroups, slot))
          add(Breach::Forbidden, qint16(b), i, T.姓名 + " teacher group");
      }
    }
  }

  // Weekly counts, day maxima and gap days per class, course and type.
  void counts() {
    // Option 5 set to 1 lifts only the day maxima; weekly counts and gap days are still checked.
    const bool dayRules = M.SchedulingOptions[5] != 1;
    for (qsizetype b = 0; b < M.Classes.size(); ++b) {
      const ClassRecord& c = M.Classes[b];
      const int last = lastOf(c);
      for (const ClassSubjectRecord& s : c.科目) {
        if (s.名称.isEmpty()) continue;
        for (int t = 0; t < s.TypeSettings.size(); ++t) {
          const LessonTypeSettings& ts = s.TypeSettings[t];
          int total = 0;
          QHash<int, int> day, morning, afternoon;  // week × day → lessons
          for (int i = 0; i <= last; ++i) {
            if (c.课表[i].课程 != s.名称 || typeOf(i) != t) continue;
            ++total;
            // Week and day in one key, which stays unambiguous up to 64 days: week 1, day 3 gives
            // 67.
            const int key = s_.week(i) * 64 + s_.day(i);
            ++day[key];
            if (halfOf(s_, i) == 0) ++morning[key];
            if (halfOf(s_, i) == 1) ++afternoon[key];
          }
          // Unlike the day maxima, a 课时 of 0 is a real limit, so a single lesson of that type
          // already exceeds it.
          if (total > ts.课时)
            add(Breach::WeeklyCount, qint16(b), -1,
                QStringLiteral("%1 type %2: %3 of %4").arg(s.名称).arg(t).arg(total).arg(ts.课时));
          if (!dayRules) continue;
          int dayMax = ts.日最大课时;
          // With option 2 set, types other than 0 may have at least two lessons a day: a maximum
          // of 1 becomes 2, 3 stays 3, and 0 still means no limit.
          if (dayMax > 0 && M.SchedulingOptions[2] == 1 && t != 0) dayMax = qMax(dayMax, 2);
          for (auto it = day.cbegin(); it != day.cend(); ++it)
            if (dayMax > 0 && it.value() > dayMax)
              add(Breach::DayMaximum, qint16(b), it.key(), s.名称 + " day");
          for (auto it = morning.cbegin(); it != morning.cend(); ++it)
            if (ts.上午最大课时数 > 0 && it.value() > ts.上午最大课时数)
              add(Breach::DayMaximum, qint16(b), it.key(), s.名称 + " morning");
          for (auto it = afternoon.cbegin(); it != afternoon.cend(); ++it)
            if (ts.下午最大课时数 > 0 && it.value() > ts.下午最大课时数)
              add(Breach::DayMaximum, qint16(b), it.key(), s.名称 + " afternoon");
        }
        if (rules_.gapDays) gapDays(qint16(b), s);
      }
    }
  }

  // A lesson of type t on day d, and the subject (any type) within
  // 间隔天数 of t days of it in the same week copy.
  void gapDays(qint16 b, const ClassSubjectRecord& s) {
    const ClassRecord& c = M.Classes[b];
    const int last = lastOf(c);
    QHash<int, bool> on;  // week × day
    for (int i = 0; i <= last; ++i)
      if (c.课表[i].课程 == s.名称) on[s_.week(i) * 64 + s_.day(i)] = true;
    for (int i = 0; i <= last; ++i) {
      if (c.课表[i].课程 != s.名称) continue;
      // The gap is taken from the type of the lesson at hand, while the other lesson may be of any
      // type.
      const int t = typeOf(i);
      const int gap = t < s.TypeSettings.size() ? s.TypeSettings[t].间隔天数 : 0;
      const int d = s_.day(i), w = s_.week(i);
      // Looks only at later days, so the earlier lesson's gap judges a pair. With a gap of 1, days
      // 1 and 2 are a breach and days 1 and 3 are not. Lessons on the same day are left to the day
      // maxima, and the break keeps it to one report per lesson.
      for (int m = 1; m <= gap; ++m)
        if (on.value(w * 64 + d + m) && d + m < s_.D) {
          add(Breach::GapDays, b, i, s.名称);
          break;
        }
    }
  }

  // Counts from the teacher's own list, so a cell counts once however many classes share the
  // lesson.
  void teacherDays() {
    const auto& lim = M.极限参数;
    if (lim[0] <= 0 && lim[2] <= 0 && lim[4] <= 0 && lim[6] <= 0) return;
    for (qsizetype t = 0; t < M.Teachers.size(); ++t) {
      const TeacherRecord& T = M.Teachers[t];
      QHash<int, int> total, regular, morning, afternoon;
      for (int i = 0; i <= s_.last && i < T.课表.size(); ++i) {
        if (T.课表[i] < 0) continue;
        const int key = s_.week(i) * 64 + s_.day(i);
        ++total[key];
        // The total covers every lesson type; the regular, morning and afternoon counts take type
        // 0 only.
        if (typeOf(i) != 0) continue;
        ++regular[key];
        if (halfOf(s_, i) == 0) ++morning[key];
        if (halfOf(s_, i) == 1) ++afternoon[key];
      }
      const auto over = [&](const QHash<int, int>& n, int limit, const char* what) {
        for (auto it = n.cbegin(); it != n.cend(); ++it)
          if (limit > 0 && it.value() > limit)
            add(Breach::TeacherDay, qint16(t), it.key(), T.姓名 + " " + what);
      };
      over(total, lim[0], "day");
      over(regular, lim[2], "regular");
      over(morning, lim[4], "morning");
      over(afternoon, lim[6], "afternoon");
    }
  }

  void mustLessons() {
    for (qsizetype b = 0; b < M.Classes.size(); ++b) {
      const ClassRecord& c = M.Classes[b];
      for (const ClassSubjectRecord& s : c.科目)
        for (int slot = 0; slot < s.特殊.size(); ++slot) {
          if (s.特殊[slot] != 9) continue;
          for (int w = 0; w < s_.W; ++w) {
            // A slot with code 9 must hold its course in each week copy: with W = 2, slot 3 means
            // cells 6 and 7.
            const int cell = slot * s_.W + w;
            // A cell past the class's list counts as a breach too; testing that first keeps the
            // index in range.
            if (cell > lastOf(c) || c.课表[cell].课程 != s.名称)
              add(Breach::MustLesson, qint16(b), cell, s.名称);
          }
        }
    }
  }

  void locks() {
    if (!locked_) return;
    for (const LockedLessons::Entry& e : locked_->entries) {
      const ClassRecord* c = At(M.Classes, e.ban);
      const CellRecord* k = c ? At(c->课表, e.cell) : nullptr;
      // Only the course is compared, so a changed teacher, room or lock flag is not reported here.
      if (!k || k->课程 != e.course) add(Breach::LockMoved, e.ban, e.cell, e.course);
    }
  }

  Shape s_;
  // Borrowed from the caller and read during Run, so it must live until then; null skips the lock
  // check.
  const LockedLessons* locked_;
  ValidatorRules rules_;
  QList<Violation> found_;
};

}  // namespace

const char* BreachName(Breach b) {
  switch (b) {
    case Breach::TeacherTwice:
      return "teacher twice";
    case Breach::Occupancy:
      return "occupancy";
    case Breach::RoomFull:
      return "room full";
    case Breach::Forbidden:
      return "forbidden slot";
    case Breach::NoPosition:
      return "no lesson position";
    case Breach::WeeklyCount:
      return "weekly count";
    case Breach::DayMaximum:
      return "day maximum";
    case Breach::GapDays:
      return "gap days";
    case Breach::TeacherDay:
      return "teacher day limit";
    case Breach::MustLesson:
      return "must lesson";
    case Breach::LockMoved:
      return "lock moved";
  }
  return "?";
}

// Copies class index, cell and course of the non-empty cells whose 锁定 is -1. The class index is
// the key, so the class order must not change before the later check.
LockedLessons KeepLockedLessons() {
  LockedLessons kept;
  for (qsizetype b = 0; b < M.Classes.size(); ++b) {
    const ClassRecord& c = M.Classes[b];
    for (int i = 0; i <= M.LastCell && i < c.课表.size(); ++i)
      if (c.课表[i].锁定 == -1 && !c.课表[i].课程.isEmpty())
        kept.entries.append({qint16(b), i, c.课表[i].课程});
  }
  return kept;
}

QList<Violation> ValidateTimetable(const LockedLessons* locked, ValidatorRules rules) {
  return Checker(locked, rules).Run();
}

int CountOf(const QList<Violation>& found, Breach kind) {
  int n = 0;
  for (const Violation& v : found) n += v.kind == kind;
  return n;
}

// For TeacherDay the number printed after "class" is a teacher index. For day checks the cell is
// the week and day key, so 67 reads as week 1, day 3.
QString Describe(const QList<Violation>& found) {
  QStringList lines;
  for (const Violation& v : found)
    lines << QStringLiteral("%1: class %2 cell %3 %4")
                 .arg(BreachName(v.kind))
                 .arg(v.ban)
                 .arg(v.cell)
                 .arg(v.text);
  return lines.join(u'\n');
}

}  // namespace zu::test
