#include "EverydayEditDriver.h"

#include <QSet>
#include <functional>
#include <random>

#include "dialogs/SetTea.h"
#include "dialogs/SubjectEdits.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/CellLocks.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/RoomsGroups.h"
#include "operations/SpecialCourses.h"
#include "rules/LessonOps.h"
#include "rules/RunRandom.h"
#include "rules/ScheduleClass.h"
#include "rules/SlotCodes.h"
#include "rules/SwapOnDrop.h"
#include "support/SchoolChecker.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

const QStringList kSubjects = {QStringLiteral("语文"), QStringLiteral("数学"),
                               QStringLiteral("英语"), QStringLiteral("物理"),
                               QStringLiteral("体育")};
const QStringList kTeachers = {QStringLiteral("张三"), QStringLiteral("李四"),
                               QStringLiteral("王五"), QStringLiteral("赵六"),
                               QStringLiteral("钱七"), QStringLiteral("孙八")};
const QStringList kRooms = {QStringLiteral("机房"), QStringLiteral("实验室")};

// ---- The dialogs' store steps: every call the driver makes into them. ----
namespace dialogs {

// The teacher dialog stored with a new name and, when `dropCourse` is set,
// its first course taken away.
void StoreTeacher(qint16 t, const QString& name, bool dropCourse) {
  TeacherEdits e;
  const TeacherRecord& r = M.Teachers[t];
  e.name = name;
  e.pinyin = r.拼音码;
  e.groups = r.所属组;
  e.special = r.特殊情况;
  e.sex = r.性别;
  e.rows = TeacherCourses(r.姓名);
  if (dropCourse && !e.rows.isEmpty()) e.rows.removeFirst();
  ApplyTeacherEdits(t, e);
}

// The subject dialog stored with new hours and doubles, teacher and room;
// `forbid` >= 0 forbids the subject that slot.
void StoreSubject(qint16 ban, qint16 km, int hours, int doubles, const QString& teacher,
                  const QString& room, int forbid) {
  EditedSubject e = LoadEditedSubject(ban, km);
  SubjectEditValues v;
  QStringList codes = SlotCodesToText(ban, km).split(u'|');
  codes.resize(qMax<int>(0, M.LastSlot + 1));
  if (forbid >= 0 && forbid < codes.size()) codes[forbid] = QStringLiteral("1");
  v.requirements = codes.join(u'|');
  v.mainSubject = e.EditedRecord.主科 == 1;
  for (const LessonTypeSettings& s : e.EditedRecord.TypeSettings) {
    LessonTypeSettings changed = s;
    changed.课时 = qint16(hours);
    changed.连堂 = qint16(doubles);
    v.rows << RowOfSettings(changed);
  }
  v.teacher = teacher;
  v.room = room;
  ApplySubjectEdits(e, v);
}

}  // namespace dialogs
// ---------------------------------------------------------------------------

int cellCount() { return M.LastCell + 1; }
int weeks() { return qMax<int>(1, M.周数); }
int slotCount() { return cellCount() / weeks(); }

// Real classes (a placeholder has no name).
QList<qint16> classes() {
  QList<qint16> out;
  for (qsizetype b = 0; b < M.Classes.size(); ++b)
    if (!M.Classes[b].班名.isEmpty()) out << qint16(b);
  return out;
}

QStringList teacherNames() {
  QStringList out;
  for (const TeacherRecord& t : M.Teachers)
    if (!t.姓名.isEmpty()) out << t.姓名;
  return out;
}

QStringList subjectsOf(qint16 ban) {
  QStringList out;
  for (const ClassSubjectRecord& s : M.Classes[ban].科目)
    if (!s.名称.isEmpty()) out << s.名称;
  return out;
}

template <class T>
const T& pick(const QList<T>& list, quint32 n) {
  return list[qsizetype(n % quint32(list.size()))];
}

QString className(qint16 ban) { return M.Classes[ban].年级名 + M.Classes[ban].班名; }

// Which records a step may change besides those it names.
struct Allowed {
  bool allClasses = false, allTeachers = false, rooms = false, groups = false, grades = false,
       specials = false;
  QSet<int> classes, teachers;
};

struct Outcome {
  QString text;
  Allowed allowed;
  // The step began an undo step of its own (a timetable command): undo right
  // after it must give back exactly the school before it.
  bool ownStep = false;
};

// A timetable command in class `ban` may change that class, the classes
// where its teachers teach and those teachers.
Allowed aroundClass(qint16 ban) {
  Allowed a;
  a.classes.insert(ban);
  QSet<QString> names;
  for (const ClassSubjectRecord& s : M.Classes[ban].科目) names.insert(s.教师);
  for (const CellRecord& k : M.Classes[ban].课表) names.insert(k.教师);
  for (qsizetype t = 0; t < M.Teachers.size(); ++t) {
    if (!names.contains(M.Teachers[t].姓名)) continue;
    a.teachers.insert(int(t));
    for (qint16 v : M.Teachers[t].课表)
      if (v >= 0) a.classes.insert(v);
  }
  return a;
}

// A step that found nothing to act on.
Outcome nothing(const QString& text) { return Outcome{text, Allowed{}, false}; }

Allowed everything() {
  Allowed a;
  a.allClasses = a.allTeachers = a.rooms = a.groups = a.grades = a.specials = true;
  return a;
}

using StepFn = std::function<Outcome(const EditStep&)>;

// The steps of every kind. Each reads its numbers against the school as it
// stands; one that finds nothing to act on does nothing.
QList<StepFn> stepKinds() {
  QList<StepFn> k;
  // Place a course in a slot, all weeks or one week copy, as the grid does.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const QStringList subjects = subjectsOf(ban);
    if (subjects.isEmpty()) return nothing(QStringLiteral("place: no subject"));
    const QString name = pick(subjects, s.b);
    const qint16 km = FindClassSubject(ban, name);
    Outcome o{
        QStringLiteral("place %1 in %2 slot %3").arg(name, className(ban)).arg(s.c % slotCount()),
        aroundClass(ban), true};
    const qint16 slot = qint16(s.c % quint32(slotCount()));
    qint16 partner = -99, mode = -1, level = -1;
    ChangeRecord().SetDqPoint(0);
    if (s.d % 2 == 0) {
      if (CanPlaceAllWeeks(ban, qint16(slot * weeks()), km, partner, -1, level) == 0)
        PlaceLessonAllWeeks(ban, qint16(slot * weeks()), km, 0, 0);
    } else {
      const qint16 cell = qint16(slot * weeks() + (s.d / 2) % quint32(weeks()));
      o.text += QStringLiteral(" week %1").arg(cell % weeks());
      if (CanPlaceLesson(ban, cell, km, partner, mode, level) == 0) {
        qint16 waive = 0;
        PlaceLesson(ban, cell, km, 0, 0, waive);
      }
    }
    return o;
  };
  // 清空 of one cell, empty or not.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const qint16 cell = qint16(s.b % quint32(cellCount()));
    ChangeRecord().SetDqPoint(0);
    Outcome o{QStringLiteral("clear %1 cell %2").arg(className(ban)).arg(cell), aroundClass(ban),
              true};
    ClearLesson(ban, cell, -1, 0, -1);
    return o;
  };
  // A drag onto another cell: the chain exchange over all weeks, or one copy.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const bool all = s.d % 2 == 0;
    qint16 a, b;
    if (all) {
      a = qint16((s.b % quint32(slotCount())) * weeks());
      b = qint16((s.c % quint32(slotCount())) * weeks());
    } else {
      a = qint16(s.b % quint32(cellCount()));
      b = qint16((s.c % quint32(slotCount())) * weeks() + a % weeks());
    }
    Outcome o{QStringLiteral("swap %1 cells %2 and %3%4")
                  .arg(className(ban))
                  .arg(a)
                  .arg(b)
                  .arg(all ? QStringLiteral(" all weeks") : QString()),
              Allowed{}, true};
    // A chain exchange may move the lessons of other classes' teachers too.
    o.allowed.allClasses = o.allowed.allTeachers = true;
    if (a != b)
      SwapWithConfirm(all ? qint16(0) : qint16(1 + a % weeks()), ban, a, b, 0);
    else
      o.ownStep = false;
    return o;
  };
  // 锁定 or unlock of a slot, every week copy or one.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const qint16 cell = qint16((s.b % quint32(slotCount())) * weeks());
    const qint16 lock = s.c % 2 == 0 ? 1 : 0;
    const qint16 week = s.d % 3 == 0 ? qint16(-1) : qint16(s.d % quint32(weeks()));
    SetCellLock(ban, cell, lock, week);
    Allowed a;
    a.classes.insert(ban);
    return {QStringLiteral("%1 %2 slot cell %3 week %4")
                .arg(lock == 1 ? QStringLiteral("lock") : QStringLiteral("unlock"), className(ban))
                .arg(cell)
                .arg(week),
            a};
  };
  // The one-class run, from the grid's button with a fresh undo step.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    Outcome o{QStringLiteral("one-class run of %1, seed %2").arg(className(ban)).arg(s.b % 1000),
              aroundClass(ban), true};
    // Its repair by chain exchanges may move other classes' lessons.
    o.allowed.allClasses = o.allowed.allTeachers = true;
    ChangeRecord().SetDqPoint(0);
    RunRandom random(s.b % 1000);
    ScheduleClass(ban, &random);
    return o;
  };
  // Undo and redo.
  k << [](const EditStep&) -> Outcome {
    ChangeRecord().MovePre(0);
    return {QStringLiteral("undo"), everything()};
  };
  k << [](const EditStep&) -> Outcome {
    ChangeRecord().MoveNext(0);
    return {QStringLiteral("redo"), everything()};
  };
  // A class gets a subject, or loses one.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    Allowed a;
    a.classes.insert(ban);
    a.groups = true;
    if (s.c % 3 != 0) {
      const QString name = pick(kSubjects, s.b);
      AddClassSubject(ban, name, QString());
      return {QStringLiteral("add subject %1 to %2").arg(name, className(ban)), a};
    }
    const QStringList subjects = subjectsOf(ban);
    if (subjects.isEmpty()) return nothing(QStringLiteral("delete subject: none"));
    const QString name = pick(subjects, s.b);
    a = everything();
    DeleteClassSubject(ban, name);
    return {QStringLiteral("delete subject %1 of %2").arg(name, className(ban)), a};
  };
  // A class subject's teacher given, taken away or handed over, by the
  // operations or in the subject dialog.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const QStringList subjects = subjectsOf(ban);
    if (subjects.isEmpty()) return nothing(QStringLiteral("teacher of subject: none"));
    const QString subject = pick(subjects, s.b);
    const qint16 km = FindClassSubject(ban, subject);
    const QString now = M.Classes[ban].科目[km].教师;
    const QString other = pick(kTeachers, s.c);
    Outcome o{QString(), everything()};
    switch (s.d % 4) {
      case 3:
        dialogs::StoreSubject(ban, km, M.Classes[ban].科目[km].TypeSettings[0].课时,
                              M.Classes[ban].科目[km].TypeSettings[0].连堂, other,
                              M.Classes[ban].科目[km].教室, -1);
        o.text = QStringLiteral("subject dialog of %1 in %2: teacher %3")
                     .arg(subject, className(ban), other);
        break;
      case 0:
        AssignSubjectTeacher(ban, other, subject);
        o.text = QStringLiteral("assign %1 to %2 of %3").arg(other, subject, className(ban));
        break;
      case 1:
        RemoveSubjectTeacher(ban, now, subject);
        o.text = QStringLiteral("take %1 of %2 from %3").arg(subject, className(ban), now);
        break;
      default:
        if (FindTeacher(other) < 0 || now.isEmpty())
          return nothing(QStringLiteral("hand over: no"));
        ChangeSubjectTeacher(ban, now, subject, other);
        o.text =
            QStringLiteral("hand %1 of %2 from %3 to %4").arg(subject, className(ban), now, other);
    }
    return o;
  };
  // Teachers: add, rename, delete, partner entries.
  k << [](const EditStep& s) -> Outcome {
    const QStringList names = teacherNames();
    const QString fresh = pick(kTeachers, s.b) + QString::number(s.c % 3);
    Outcome o{QString(), everything()};
    switch (s.d % 4) {
      case 0:
        AddTeacher(fresh, QString());
        o.text = QStringLiteral("add teacher %1").arg(fresh);
        break;
      case 1:
        if (names.isEmpty()) return nothing(QStringLiteral("rename teacher: none"));
        RenameTeacher(pick(names, s.a), fresh);
        o.text = QStringLiteral("rename teacher %1 to %2").arg(pick(names, s.a), fresh);
        break;
      case 2:
        if (names.isEmpty()) return nothing(QStringLiteral("delete teacher: none"));
        o.text = QStringLiteral("delete teacher %1").arg(pick(names, s.a));
        DeleteTeacher(pick(names, s.a));
        break;
      default: {
        if (names.size() < 2) return nothing(QStringLiteral("partner: none"));
        const QString t = pick(names, s.a), p = pick(names, s.b);
        QStringList entries(slotCount());
        entries[s.c % quint32(slotCount())] = p == t ? QStringLiteral("1") : p;
        SetTeacherSlotConstraints(t, entries.join(u'|'));
        o.text = QStringLiteral("arrangement of %1: %2 at slot %3")
                     .arg(t, entries[s.c % quint32(slotCount())])
                     .arg(s.c % slotCount());
      }
    }
    return o;
  };
  // Rooms and groups: add, rename, delete.
  k << [](const EditStep& s) -> Outcome {
    Outcome o{QString(), everything()};
    QString name = pick(kRooms, s.b) + QString::number(s.c % 2);
    switch (s.d % 4) {
      case 0:
        AddRoom(name, QString());
        o.text = QStringLiteral("add room %1").arg(name);
        break;
      case 1: {
        QString from = pick(kRooms, s.a) + QString::number(s.a % 2);
        RenameRoom(from, name);
        o.text = QStringLiteral("rename room %1 to %2").arg(from, name);
        break;
      }
      case 2:
        DeleteRoom(name);
        o.text = QStringLiteral("delete room %1").arg(name);
        break;
      default: {
        QString from = pick(kSubjects, s.a), to = pick(kSubjects, s.b) + QStringLiteral("课");
        RenameGroup(from, to);
        o.text = QStringLiteral("rename group %1 to %2").arg(pick(kSubjects, s.a), to);
      }
    }
    return o;
  };
  // A class renamed.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const QString name = QString::number(s.b % 5 + 1) + QStringLiteral("班");
    Outcome o{QStringLiteral("rename %1 to %2").arg(className(ban), name), everything()};
    RenameClass(ban, name);
    return o;
  };
  // Combined courses: one added for two classes at a slot, or one dissolved.
  k << [](const EditStep& s) -> Outcome {
    const QList<qint16> all = classes();
    Outcome o{QString(), everything()};
    if (s.d % 2 == 0 && all.size() >= 2) {
      const qint16 x = pick(all, s.a), y = pick(all, s.a + 1);
      const QStringList subjects = subjectsOf(x);
      if (subjects.isEmpty()) return nothing(QStringLiteral("combined: none"));
      const QString subject = pick(subjects, s.b);
      QStringList mask(slotCount(), QStringLiteral("0"));
      mask[s.c % quint32(slotCount())] = QStringLiteral("1");
      ClassSubjectRecord r;
      r.名称 = subject;
      AddSpecialCourse(QString::number(x) + u'|' + QString::number(y), r, mask.join(u'|'), -1,
                       QString());
      o.text = QStringLiteral("combine %1 of %2 and %3 at slot %4")
                   .arg(subject, className(x), className(y))
                   .arg(s.c % slotCount());
    } else {
      const qint16 ban = pick(all, s.a);
      const qint16 slot = qint16(s.c % quint32(slotCount()));
      DeleteSpecialCourseAt(ban, slot, -1);
      o.text =
          QStringLiteral("dissolve combined course of %1 at slot %2").arg(className(ban)).arg(slot);
    }
    return o;
  };
  // The teacher dialog and the subject dialog stored.
  k << [](const EditStep& s) -> Outcome {
    Outcome o{QString(), everything()};
    if (s.d % 2 == 0) {
      const QStringList names = teacherNames();
      if (names.isEmpty()) return nothing(QStringLiteral("teacher dialog: none"));
      const QString was = pick(names, s.a);
      const QString name = s.b % 3 == 0 ? was + QStringLiteral("老师") : was;
      dialogs::StoreTeacher(FindTeacher(was), name, s.c % 2 == 0);
      o.text = QStringLiteral("teacher dialog of %1: name %2%3")
                   .arg(was, name,
                        s.c % 2 == 0 ? QStringLiteral(", first course taken away") : QString());
    } else {
      const qint16 ban = pick(classes(), s.a);
      const QStringList subjects = subjectsOf(ban);
      if (subjects.isEmpty()) return nothing(QStringLiteral("subject dialog: none"));
      const QString subject = pick(subjects, s.b);
      const qint16 km = FindClassSubject(ban, subject);
      const int hours = int(s.c % 4) + 1;
      const int doubles = int(s.c / 4 % 2);
      const QString teacher = M.Classes[ban].科目[km].教师;
      QStringList rooms;
      for (const RoomRecord& r : M.Rooms)
        if (!r.名称.isEmpty()) rooms << r.名称;
      // The room box offers the rooms there are.
      const QString room =
          s.c % 7 == 0 && !rooms.isEmpty() ? pick(rooms, s.c) : M.Classes[ban].科目[km].教室;
      const int forbid = s.d % 6 == 1 ? int(s.b % quint32(slotCount())) : -1;
      dialogs::StoreSubject(ban, km, hours * weeks(), doubles, teacher, room, forbid);
      o.text = QStringLiteral("subject dialog of %1 in %2: %3 hours, %4 doubles, %5, %6, forbid %7")
                   .arg(subject, className(ban))
                   .arg(hours * weeks())
                   .arg(doubles)
                   .arg(teacher, room)
                   .arg(forbid);
    }
    return o;
  };
  return k;
}

constexpr int kSubjectTeacherKind = 8, kCombinedKind = 12;

// Weights of the kinds: timetable commands and undo are the daily bread.
const QList<int>& kindWeights() {
  static const QList<int> w = {14, 8, 10, 5, 4, 8, 5, 3, 3, 3, 2, 1, 2, 3};
  return w;
}

bool allowed(const Allowed& a, RecordRef r) {
  switch (r.list) {
    case RecordList::Class:
      return a.allClasses || (r.index >= 0 && a.classes.contains(r.index));
    case RecordList::Teacher:
      return a.allTeachers || (r.index >= 0 && a.teachers.contains(r.index));
    case RecordList::Room:
      return a.rooms;
    case RecordList::Group:
      return a.groups;
    case RecordList::Grade:
      return a.grades;
    case RecordList::Special:
      return a.specials;
  }
  return false;
}

// Runs `steps`, calling `seen` with each step's text; the first failure.
EditFailure runSteps(quint32 seed, const QList<EditStep>& steps,
                     const std::function<void(const QString&)>& seen = {}) {
  BuildEditSchool(seed);
  const QList<StepFn> kinds = stepKinds();
  EditFailure f;
  auto fail = [&](int i, const char* kind, const QString& text) {
    f.step = i;
    f.kind = QLatin1String(kind);
    f.text = text;
    return f;
  };
  {
    const QStringList problems = CheckSchool();
    if (!problems.isEmpty()) return fail(-1, "start", problems.join(u'\n'));
  }
  for (int i = 0; i < steps.size(); ++i) {
    const SchoolImage before = TakeSchoolImage();
    const qint32 point = ChangeRecord().POINT(), count = ChangeRecord().Count();
    const Outcome o = kinds[steps[i].kind % kinds.size()](steps[i]);
    if (seen) seen(o.text);
    const SchoolImage after = TakeSchoolImage();
    const QStringList problems = CheckSchool();
    if (!problems.isEmpty())
      return fail(i, "check", o.text + u'\n' + problems.mid(0, 12).join(u'\n'));
    for (const RecordRef& r : ChangedRecords(before, after))
      if (!allowed(o.allowed, r))
        return fail(i, "untouched",
                    o.text + QStringLiteral(": changed ") + RecordName(r) + u'\n' +
                        DescribeChanges(before, after).join(u'\n'));
    const bool recorded = ChangeRecord().Count() != count || ChangeRecord().POINT() != point;
    const bool isUndo = o.text == u"undo", isRedo = o.text == u"redo";
    if (isUndo || isRedo) {
      // The step just made, made again the other way, and back.
      if (!recorded) continue;
      if (isUndo)
        ChangeRecord().MoveNext(0);
      else
        ChangeRecord().MovePre(0);
      if (isUndo)
        ChangeRecord().MovePre(0);
      else
        ChangeRecord().MoveNext(0);
      if (!ChangedRecords(after, TakeSchoolImage()).isEmpty())
        return fail(i, "again",
                    o.text + QStringLiteral(" made again differs:\n") +
                        DescribeChanges(after, TakeSchoolImage()).join(u'\n'));
      continue;
    }
    if (!recorded || ChangeRecord().POINT() != ChangeRecord().Count()) continue;
    ChangeRecord().MovePre(0);
    if (o.ownStep && !ChangedRecords(before, TakeSchoolImage()).isEmpty())
      return fail(i, "undo",
                  o.text + QStringLiteral(": undo differs from the school before:\n") +
                      DescribeChanges(before, TakeSchoolImage()).join(u'\n'));
    const QStringList undone = CheckSchool();
    if (!undone.isEmpty())
      return fail(i, "check",
                  o.text + QStringLiteral(", undone:\n") + undone.mid(0, 12).join(u'\n'));
    ChangeRecord().MoveNext(0);
    if (!ChangedRecords(after, TakeSchoolImage()).isEmpty())
      return fail(i, "redo",
                  o.text + QStringLiteral(": undo and redo differ from the step:\n") +
                      DescribeChanges(after, TakeSchoolImage()).join(u'\n'));
  }
  return f;
}

}  // namespace

void BuildEditSchool(quint32 seed) {
  std::mt19937 r(seed);
  auto n = [&](int below) { return int(r() % quint32(below)); };
  const int W = 1 + n(4);
  ResetSchool(5, 4 + n(2), W);
  InstallLessonOperations();
  M.EnforceWeeklyCounts = -1;
  const QStringList grades = {QStringLiteral("一年级"), QStringLiteral("二年级")};
  for (int i = 0; i < 3; ++i) AddClass(grades[i / 2], QStringLiteral("%1班").arg(i % 2 + 1));
  for (const QString& t : kTeachers.mid(0, 4)) AddTeacher(t, QString());
  AddRoom(kRooms[0] + u'0', QString());
  if (qint16 room = FindRoom(kRooms[0] + u'0'); room >= 0) M.Rooms[room].班数 = 1;
  AddGroup(QStringLiteral("理科组"), QString(), 0, 0);
  for (qint16 ban : classes()) {
    for (int s = 0; s < 3 + n(2); ++s) {
      const QString subject = kSubjects[(s + ban) % kSubjects.size()];
      const qint16 km = AddClassSubject(ban, subject, QString());
      if (km < 0) continue;
      if (n(5) > 0) AssignSubjectTeacher(ban, kTeachers[(s + 2 * ban + n(2)) % 4], subject);
      LessonTypeSettings& t = M.Classes[ban].科目[km].TypeSettings[0];
      t.课时 = qint16((2 + n(3)) * W - n(2));
      t.连堂 = qint16(n(3) == 0 ? 1 : 0);
      if (n(4) == 0) M.Classes[ban].科目[km].教室 = kRooms[0] + u'0';
    }
  }
  // Partner entries of two teachers, and a combined course.
  QStringList entries(M.LastSlot + 1);
  entries[n(M.LastSlot + 1)] = kTeachers[1];
  SetTeacherSlotConstraints(kTeachers[0], entries.join(u'|'));
  QStringList mask(M.LastSlot + 1, QStringLiteral("0"));
  mask[n(M.LastSlot + 1)] = QStringLiteral("1");
  ClassSubjectRecord pe;
  pe.名称 = kSubjects[0];
  AddSpecialCourse(QStringLiteral("0|1"), pe, mask.join(u'|'), -1, QString());
  // Lessons placed by the one-class run, some of them locked.
  for (qint16 ban : classes()) {
    RunRandom random(seed + quint32(ban));
    ScheduleClass(ban, &random);
    for (int i = 0; i < 3; ++i) SetCellLock(ban, qint16(n(M.LastSlot + 1) * W), 1, -1);
  }
  ChangeRecord().Clear();
}

QList<EditStep> RandomEditSteps(quint32 seed, int count, EditKinds kinds) {
  std::mt19937 r(seed * 7919u + 17u);
  QList<int> weights = kindWeights();
  if (!kinds.subjectTeachers) weights[kSubjectTeacherKind] = 0;
  if (!kinds.combinedCourses) weights[kCombinedKind] = 0;
  int total = 0;
  for (int w : weights) total += w;
  QList<EditStep> out;
  for (int i = 0; i < count; ++i) {
    int x = int(r() % quint32(total)), kind = 0;
    while (x >= weights[kind]) x -= weights[kind++];
    out << EditStep{kind, quint32(r()), quint32(r()), quint32(r()), quint32(r())};
  }
  return out;
}

EditFailure RunEditSteps(quint32 seed, const QList<EditStep>& steps) {
  return runSteps(seed, steps);
}

QList<EditStep> ShrinkEditSteps(quint32 seed, QList<EditStep> steps, const QString& kind) {
  auto fails = [&](const QList<EditStep>& s) {
    const EditFailure f = runSteps(seed, s);
    return f.step >= 0 && f.kind == kind;
  };
  // Nothing after the failing step matters.
  const EditFailure first = runSteps(seed, steps);
  if (first.step >= 0) steps = steps.mid(0, first.step + 1);
  qsizetype chunk = steps.size() / 2;
  while (chunk >= 1) {
    bool dropped = false;
    for (qsizetype at = 0; at + chunk <= steps.size();) {
      QList<EditStep> shorter = steps.mid(0, at) + steps.mid(at + chunk);
      if (fails(shorter)) {
        const EditFailure f = runSteps(seed, shorter);
        steps = shorter.mid(0, f.step + 1);
        dropped = true;
      } else {
        at += chunk;
      }
    }
    if (!dropped) chunk /= 2;
  }
  return steps;
}

QString DescribeEditSteps(quint32 seed, const QList<EditStep>& steps) {
  QStringList lines;
  runSteps(seed, steps, [&](const QString& text) {
    lines << QStringLiteral("%1. %2").arg(lines.size() + 1).arg(text);
  });
  return lines.join(u'\n');
}

QString EditStepsSource(const QList<EditStep>& steps) {
  QStringList items;
  for (const EditStep& s : steps)
    items << QStringLiteral("{%1, %2u, %3u, %4u, %5u}")
                 .arg(s.kind)
                 .arg(s.a)
                 .arg(s.b)
                 .arg(s.c)
                 .arg(s.d);
  return u'{' + items.join(QStringLiteral(", ")) + u'}';
}

}  // namespace zu::test
