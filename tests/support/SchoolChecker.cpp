/*
 * Checks the school held in the shared object M for contradictions, and tells in words how two
 * images of it differ. The check first gathers the names of each list, then tests the references
 * of classes and combined courses against those names, and last compares the teachers' bookings
 * with the class cells; each problem becomes one line of text. For the comparison, an image is
 * taken before and another after some action, records are matched by their position in each list,
 * and the differing ones are then spelled out field by field. Nothing here assigns to M.
 */
#include "support/SchoolChecker.h"

#include <QHash>
#include <QSet>

#include "model/School.h"

namespace zu::test {
namespace {

// Names of a list, placeholders (empty names) left out; a name twice is a
// problem.
template <class T, class F>
QSet<QString> namesOf(const QList<T>& list, F name, const char* what, QStringList& out) {
  // A name is reported at each occurrence after its first, so one held three times gives two
  // lines. The set returned holds it once and never holds the empty name, so callers must let
  // empty references pass before they look them up.
  QSet<QString> seen;
  for (const T& r : list) {
    const QString n = name(r);
    if (n.isEmpty()) continue;
    if (seen.contains(n)) out << QStringLiteral("%1 “%2” twice").arg(QLatin1String(what), n);
    seen.insert(n);
  }
  return seen;
}

QString where(int ban, int cell) { return QStringLiteral("class %1 cell %2").arg(ban).arg(cell); }

// Tests one class against the name sets of the whole school, then its cells against its own
// subjects. Problems are appended to `out` and the checks go on, except after a wrong cell count.
void checkClass(int b, const ClassRecord& c, const QSet<QString>& grades,
                const QSet<QString>& teachers, const QSet<QString>& rooms,
                const QSet<QString>& groups, QStringList& out) {
  if (!grades.contains(c.年级名))
    out << QStringLiteral("class %1: no grade “%2”").arg(b).arg(c.年级名);
  // Filled while the subjects are checked, since the cells further down may only name lessons
  // found in it.
  QSet<QString> subjects;
  for (const ClassSubjectRecord& s : c.科目) {
    if (s.名称.isEmpty()) continue;
    if (subjects.contains(s.名称))
      out << QStringLiteral("class %1: subject “%2” twice").arg(b).arg(s.名称);
    subjects.insert(s.名称);
    if (!groups.contains(s.名称))
      out << QStringLiteral("class %1: subject “%2” has no group").arg(b).arg(s.名称);
    // A subject may leave its teacher or room empty; only a name that is given must exist.
    if (!s.教师.isEmpty() && !teachers.contains(s.教师))
      out << QStringLiteral("class %1: subject “%2” names no teacher “%3”")
                 .arg(b)
                 .arg(s.名称, s.教师);
    if (!s.教室.isEmpty() && !rooms.contains(s.教室))
      out << QStringLiteral("class %1: subject “%2” names no room “%3”").arg(b).arg(s.名称, s.教室);
  }
  const int cells = M.LastCell + 1;
  // The loop below indexes the cells up to the count the week plan calls for, so a list of another
  // length ends the check of this class here.
  if (c.课表.size() != cells) {
    out << QStringLiteral("class %1: %2 cells, not %3").arg(b).arg(c.课表.size()).arg(cells);
    return;
  }
  // The two halves of a double lesson lie this many cells apart: with 5 days and 1 week, cell 3
  // pairs with cell 8. Each factor is at least 1, as a stride of 0 would make a cell its own
  // partner.
  const int stride = qMax<int>(1, M.上课天数) * qMax<int>(1, M.周数);
  for (int i = 0; i < cells; ++i) {
    const CellRecord& k = c.课表[i];
    // A cell may name several teachers, parted by blanks, and each is looked up on its own.
    for (const QString& t : k.教师.split(u' ', Qt::SkipEmptyParts))
      if (!teachers.contains(t)) out << where(b, i) + QStringLiteral(": no teacher “%1”").arg(t);
    if (!k.教室.isEmpty() && !rooms.contains(k.教室))
      out << where(b, i) + QStringLiteral(": no room “%1”").arg(k.教室);
    // Only cells whose 特殊 is 0 must name a subject of the class; the lesson of a combined course
    // need not be among them.
    if (k.特殊 == 0 && !k.课程.isEmpty() && !subjects.contains(k.课程))
      out << where(b, i) + QStringLiteral(": “%1” is no subject of the class").arg(k.课程);
    // An empty cell must be empty throughout: a mark, lock or teacher without a lesson is
    // reported.
    if (k.课程.isEmpty() && (k.连堂 != 0 || k.锁定 != 0 || !k.教师.isEmpty()))
      out << where(b, i) + QStringLiteral(": no lesson, yet mark %1, lock %2, teacher “%3”")
                               .arg(k.连堂)
                               .arg(k.锁定)
                               .arg(k.教师);
    // Mark 1 is the first half and needs mark 2 with the same lesson one stride on. The bound is
    // tested before the partner is read: with 40 cells and a stride of 5, cell 37 would need cell
    // 42 and is reported at once.
    if (k.连堂 == 1 &&
        (i + stride >= cells || c.课表[i + stride].连堂 != 2 || c.课表[i + stride].课程 != k.课程))
      out << where(b, i) + QStringLiteral(": first half of a double without its second");
    // The same rule seen from the second half, so that a lone mark 2 is found too; with a stride
    // of 5, cells 0 to 4 can't carry it.
    if (k.连堂 == 2 &&
        (i - stride < 0 || c.课表[i - stride].连堂 != 1 || c.课表[i - stride].课程 != k.课程))
      out << where(b, i) + QStringLiteral(": second half of a double without its first");
    if (k.连堂 < 0 || k.连堂 > 2) out << where(b, i) + QStringLiteral(": mark %1").arg(k.连堂);
  }
}

// Teachers' bookings against the class cells, both ways.
void checkBookings(QStringList& out) {
  const int cells = M.LastCell + 1;
  // From name to position in the teacher list, for the second pass. When a name occurs twice, the
  // later position replaces the earlier.
  QHash<QString, int> teacherOf;
  for (int t = 0; t < M.Teachers.size(); ++t)
    if (!M.Teachers[t].姓名.isEmpty()) teacherOf.insert(M.Teachers[t].姓名, t);
  for (int t = 0; t < M.Teachers.size(); ++t) {
    const TeacherRecord& r = M.Teachers[t];
    if (r.姓名.isEmpty()) continue;
    // Both lists are read at the same index below, so both must have the full length before the
    // loop may run.
    if (r.课表.size() != cells || r.大课.size() != cells) {
      out << QStringLiteral("teacher %1: %2/%3 cells, not %4")
                 .arg(r.姓名)
                 .arg(r.课表.size())
                 .arg(r.大课.size())
                 .arg(cells);
      continue;
    }
    for (int i = 0; i < cells; ++i) {
      // A negative value is a free cell. Otherwise it is a position, in the combined courses when
      // 大课 is nonzero at this cell and in the classes when it is zero.
      const int v = r.课表[i];
      if (v < 0) continue;
      if (r.大课[i] != 0) {
        if (v >= M.SpecialCourses.size())
          out << QStringLiteral("teacher %1 cell %2: no combined course %3")
                     .arg(r.姓名)
                     .arg(i)
                     .arg(v);
        continue;
      }
      const ClassRecord* c = v < M.Classes.size() ? &M.Classes[v] : nullptr;
      // Null when the class or its cell doesn't exist, which is then worded as “nothing” in the
      // message.
      const CellRecord* k = c && i < c->课表.size() ? &c->课表[i] : nullptr;
      // The cell's whole teacher field must equal the name, and the cell must not belong to a
      // combined course.
      if (!k || k->特殊 != 0 || k->教师 != r.姓名)
        out << QStringLiteral("teacher %1 cell %2: booked for class %3, which has “%4” there")
                   .arg(r.姓名)
                   .arg(i)
                   .arg(v)
                   .arg(k ? k->教师 : QStringLiteral("nothing"));
    }
  }
  // The other way round: the first pass can't see a lesson whose teacher has no booking for it,
  // because it starts from the bookings.
  for (int b = 0; b < M.Classes.size(); ++b) {
    const ClassRecord& c = M.Classes[b];
    for (int i = 0; i < c.课表.size() && i < cells; ++i) {
      const CellRecord& k = c.课表[i];
      if (k.特殊 != 0 || k.教师.isEmpty()) continue;
      const int t = teacherOf.value(k.教师, -1);
      if (t < 0) continue;  // reported with the references
      const TeacherRecord& r = M.Teachers[t];
      // The booking must be for this very class and not for a combined course.
      if (i >= r.课表.size() || r.课表[i] != b || r.大课[i] != 0)
        out << where(b, i) + QStringLiteral(": teacher %1 is not booked there").arg(k.教师);
    }
  }
}

// Compares by position, not by name. Lists of 3 and 4 records give a reference with index -1 for
// the count, and then positions 0 to 2 are compared; the fourth record gets no reference of its
// own. A record put in at the front therefore shows the ones after it as changed wherever
// neighbours differ.
template <class T>
void diffList(const QList<T>& a, const QList<T>& b, RecordList list, QList<RecordRef>& out) {
  if (a.size() != b.size()) out << RecordRef{list, -1};
  for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
    if (!(a[i] == b[i])) out << RecordRef{list, int(i)};
}

QString cellText(const CellRecord& k) {
  return QStringLiteral(
             "“%1” teacher “%2” room “%3” preset “%4” mark %5 lock %6 combined %7 "
             "temp %8 owner %9")
      .arg(k.课程, k.教师, k.教室, k.预设)
      .arg(k.连堂)
      .arg(k.锁定)
      .arg(k.特殊)
      .arg(k.TempLockLevel)
      .arg(k.OwnerClass);
}

// The numbers run together without a separator, so 1, 12 and 11, 2 both read “112”. It serves for
// display only; whether lists differ is decided on the lists themselves.
QString codesText(const QList<qint16>& codes) {
  QString s;
  for (qint16 c : codes) s += QString::number(c);
  return s;
}

}  // namespace

// An empty result means that none of the checks found a problem. The name sets come first because
// the later steps look names up in them.
QStringList CheckSchool() {
  QStringList out;
  const QSet<QString> grades = namesOf(
      M.Grades, [](auto& r) { return r.名称; }, "grade", out);
  const QSet<QString> teachers = namesOf(
      M.Teachers, [](auto& r) { return r.姓名; }, "teacher", out);
  const QSet<QString> rooms = namesOf(
      M.Rooms, [](auto& r) { return r.名称; }, "room", out);
  const QSet<QString> groups = namesOf(
      M.Groups, [](auto& r) { return r.名称; }, "group", out);
  // Called for its duplicate check alone, so the set is dropped. Two grades may each have a class
  // of the same name, hence the grade is part of the key.
  namesOf(
      M.Classes, [](auto& r) { return r.班名.isEmpty() ? QString() : r.年级名 + r.班名; }, "class",
      out);
  for (int b = 0; b < M.Classes.size(); ++b)
    if (!M.Classes[b].班名.isEmpty())
      checkClass(b, M.Classes[b], grades, teachers, rooms, groups, out);
  // Combined courses name a class by its grade and class name joined without a blank, so the keys
  // are built the same way.
  QSet<QString> keys;
  for (const ClassRecord& c : M.Classes) keys.insert(c.年级名 + c.班名);
  for (int s = 0; s < M.SpecialCourses.size(); ++s) {
    const SpecialCourseRecord& r = M.SpecialCourses[s];
    // A combined course without a lesson name counts as a placeholder, and its classes and
    // teachers aren't looked at.
    if (r.课程.isEmpty()) continue;
    for (const QString& k : r.班级)
      if (!k.isEmpty() && !keys.contains(k))
        out << QStringLiteral("combined course %1: no class “%2”").arg(s).arg(k);
    for (const QString& t : r.教师)
      if (!t.isEmpty() && !teachers.contains(t))
        out << QStringLiteral("combined course %1: no teacher “%2”").arg(s).arg(t);
  }
  checkBookings(out);
  return out;
}

SchoolImage TakeSchoolImage() {
  // The braces fill the members by position, so the order here must follow their declaration; two
  // swapped values of the same type would still compile.
  const WeekPlanImage plan{M.上课天数,   M.日课时,   M.周数,     M.Periods,
                           M.所有课性质, M.日期名称, M.预设课表, M.课性质};
  return SchoolImage{plan, M.Grades, M.Classes, M.Teachers, M.Rooms, M.Groups, M.SpecialCourses};
}

// The order of the calls is the order of the result. The week plan comes last and is a single
// record, with index 0.
QList<RecordRef> ChangedRecords(const SchoolImage& a, const SchoolImage& b) {
  QList<RecordRef> out;
  diffList(a.grades, b.grades, RecordList::Grade, out);
  diffList(a.classes, b.classes, RecordList::Class, out);
  diffList(a.teachers, b.teachers, RecordList::Teacher, out);
  diffList(a.rooms, b.rooms, RecordList::Room, out);
  diffList(a.groups, b.groups, RecordList::Group, out);
  diffList(a.specials, b.specials, RecordList::Special, out);
  if (!(a.plan == b.plan)) out << RecordRef{RecordList::WeekPlan, 0};
  return out;
}

QString RecordName(RecordRef r) {
  // Indexed by the value of the enum, so the order must match RecordList, and a new list needs its
  // entry here.
  static const char* names[] = {"grade", "class",           "teacher",  "room",
                                "group", "combined course", "week plan"};
  const QString list = QLatin1String(names[int(r.list)]);
  if (r.list == RecordList::WeekPlan) return list;
  // Index -1 stands for a changed length: “class count”, as against “class 4” for a record.
  return r.index < 0 ? list + QStringLiteral(" count") : list + u' ' + QString::number(r.index);
}

// Gives at most `limit` lines. Records are taken in the order of ChangedRecords, so when there are
// many changes those of the week plan are the first to be left out.
QStringList DescribeChanges(const SchoolImage& a, const SchoolImage& b, int limit) {
  QStringList out;
  for (const RecordRef& r : ChangedRecords(a, b)) {
    QString line = RecordName(r);
    // A count reference has index -1 and must not be used to index the lists; it falls through to
    // the last branch. Other indexes are valid in both images, because only shared positions are
    // compared.
    if (r.list == RecordList::Class && r.index >= 0) {
      const ClassRecord& x = a.classes[r.index];
      const ClassRecord& y = b.classes[r.index];
      for (qsizetype i = 0; i < qMin(x.课表.size(), y.课表.size()); ++i)
        if (!(x.课表[i] == y.课表[i]))
          out << line + QStringLiteral(" cell %1: %2 → %3")
                            .arg(i)
                            .arg(cellText(x.课表[i]), cellText(y.课表[i]));
      // Gives a line for each subject that differs in whatever field, even if the values shown are
      // equal; the loop after it names the settings behind it.
      for (qsizetype s = 0; s < qMin(x.科目.size(), y.科目.size()); ++s)
        if (!(x.科目[s] == y.科目[s]))
          out << line + QStringLiteral(" subject “%1”/“%2” teacher “%3”/“%4” codes %5 → %6")
                            .arg(x.科目[s].名称, y.科目[s].名称, x.科目[s].教师, y.科目[s].教师,
                                 codesText(x.科目[s].特殊), codesText(y.科目[s].特殊));
      for (qsizetype s = 0; s < qMin(x.科目.size(), y.科目.size()); ++s) {
        const QList<LessonTypeSettings>& p = x.科目[s].TypeSettings;
        const QList<LessonTypeSettings>& q = y.科目[s].TypeSettings;
        for (qsizetype t = 0; t < qMin(p.size(), q.size()); ++t)
          if (!(p[t] == q[t]))
            out << line + QStringLiteral(
                              " subject “%1” type %2: hours %3/%4 doubles %5/%6 day "
                              "max %7/%8 gap %9/%10 morning %11/%12 afternoon "
                              "%13/%14 grouping “%15”/“%16”")
                              .arg(x.科目[s].名称)
                              .arg(t)
                              .arg(p[t].课时)
                              .arg(q[t].课时)
                              .arg(p[t].连堂)
                              .arg(q[t].连堂)
                              .arg(p[t].日最大课时)
                              .arg(q[t].日最大课时)
                              .arg(p[t].间隔天数)
                              .arg(q[t].间隔天数)
                              .arg(p[t].上午最大课时数)
                              .arg(q[t].上午最大课时数)
                              .arg(p[t].下午最大课时数)
                              .arg(q[t].下午最大课时数)
                              .arg(p[t].分组, q[t].分组);
        if (p.size() != q.size())
          out << line + QStringLiteral(" subject “%1” lesson type count").arg(x.科目[s].名称);
        if (x.科目[s].教室 != y.科目[s].教室 || x.科目[s].主科 != y.科目[s].主科 ||
            x.科目[s].GroupList != y.科目[s].GroupList)
          out << line + QStringLiteral(" subject “%1” room, main or groups").arg(x.科目[s].名称);
      }
      if (x.科目.size() != y.科目.size()) out << line + QStringLiteral(" subject count");
      if (x.锁定 != y.锁定 || x.默认预设课表 != y.默认预设课表 || x.班名 != y.班名)
        out << line + QStringLiteral(" lock, presets or name");
    } else if (r.list == RecordList::Teacher && r.index >= 0) {
      const TeacherRecord& x = a.teachers[r.index];
      const TeacherRecord& y = b.teachers[r.index];
      // Written for every changed teacher, even with equal names and bookings, so the record is
      // never passed over; the second line follows only if one of the other fields differs.
      out << line + QStringLiteral(" “%1” → “%2” bookings %3 → %4")
                        .arg(x.姓名, y.姓名, codesText(x.课表), codesText(y.课表));
      if (x.大课 != y.大课 || x.ID != y.ID || x.锁定 != y.锁定 || x.性别 != y.性别 ||
          x.拼音码 != y.拼音码 || x.特殊情况 != y.特殊情况 || x.所属组 != y.所属组)
        out << line + QStringLiteral(
                          " combined %1/%2 id %3/%4 lock %5/%6 sex %7/%8 pinyin "
                          "“%9”/“%10” arrangement “%11”/“%12” groups “%13”/“%14”")
                          .arg(codesText(x.大课), codesText(y.大课))
                          .arg(x.ID)
                          .arg(y.ID)
                          .arg(x.锁定)
                          .arg(y.锁定)
                          .arg(x.性别)
                          .arg(y.性别)
                          .arg(x.拼音码, y.拼音码, x.特殊情况, y.特殊情况, x.所属组, y.所属组);
    } else if (r.list == RecordList::Special && r.index >= 0) {
      const SpecialCourseRecord& x = a.specials[r.index];
      const SpecialCourseRecord& y = b.specials[r.index];
      out << line + QStringLiteral(
                        " “%1” of %2 by %3 week %4 slots %5 → “%6” of %7 by %8 week %9 "
                        "slots %10")
                        .arg(x.课程, x.班级.join(u','), x.教师.join(u','))
                        .arg(x.周)
                        .arg(codesText(x.课表), y.课程, y.班级.join(u','), y.教师.join(u','))
                        .arg(y.周)
                        .arg(codesText(y.课表));
    } else if (r.list == RecordList::WeekPlan) {
      const WeekPlanImage& x = a.plan;
      const WeekPlanImage& y = b.plan;
      if (x.days != y.days || x.perDay != y.perDay || x.weeks != y.weeks)
        out << line + QStringLiteral(" shape %1×%2×%3 → %4×%5×%6")
                          .arg(x.days)
                          .arg(x.perDay)
                          .arg(x.weeks)
                          .arg(y.days)
                          .arg(y.perDay)
                          .arg(y.weeks);
      for (qsizetype i = 0; i < qMin(x.presets.size(), y.presets.size()); ++i)
        if (x.presets[i] != y.presets[i])
          out << line + QStringLiteral(" preset of cell %1: “%2” → “%3”")
                            .arg(i)
                            .arg(x.presets[i], y.presets[i]);
      if (x.presets.size() != y.presets.size()) out << line + QStringLiteral(" preset count");
      if (x.types != y.types) out << line + QStringLiteral(" lesson types of cells");
      if (x.periods != y.periods) out << line + QStringLiteral(" periods");
      if (x.lessonTypes != y.lessonTypes)
        out << line + QStringLiteral(" lesson types “%1” → “%2”")
                          .arg(x.lessonTypes.join(u','), y.lessonTypes.join(u','));
      if (x.dayNames != y.dayNames)
        out << line + QStringLiteral(" day names “%1” → “%2”")
                          .arg(x.dayNames.join(u','), y.dayNames.join(u','));
    } else {
      // Grades, rooms, groups and changed counts are given by name only.
      out << line;
    }
    // Tested after a whole record, which may have added many lines: with a limit of 3, a class
    // with 10 changed cells still adds all 10, and the cut below brings them down to 3.
    if (out.size() >= limit) break;
  }
  return out.mid(0, limit);
}

}  // namespace zu::test
