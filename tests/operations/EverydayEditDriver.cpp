#include "EverydayEditDriver.h"

#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <random>

#include "dialogs/ClassSettings.h"
#include "dialogs/PeriodPlan.h"
#include "dialogs/SetKCts.h"
#include "dialogs/SetTea.h"
#include "dialogs/SubjectEdits.h"
#include "files/FileWindow.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "grids/GridCommands.h"
#include "mainwindow/EditCommands.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/CellLocks.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/LimitTables.h"
#include "operations/Presets.h"
#include "operations/RoomsGroups.h"
#include "operations/SpecialCourses.h"
#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"
#include "printing/SettingsWorkbook.h"
#include "rules/ChainSwap.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "rules/RunRandom.h"
#include "rules/ScheduleClass.h"
#include "rules/SlotCodes.h"
#include "rules/SlotCommands.h"
#include "rules/SwapOnDrop.h"
#include "scheduling/AutoRun.h"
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

// Answers the questions of a step from the answers the step queued, the
// others with their close answer, and shows nothing.
class DriverFrontend final : public SilentFrontend {
 public:
  std::deque<MsgAnswer> answers;

  MsgAnswer MessageBox(const QString& text, MsgButtons b, MsgIcon icon) override {
    if (b == MsgButtons::Ok || answers.empty()) return SilentFrontend::MessageBox(text, b, icon);
    const MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
};

DriverFrontend& driverUi() {
  static DriverFrontend ui;
  return ui;
}

// Where the driver's files go; userset.xml too.
QString driverFile(const QString& name) {
  static QTemporaryDir dir;
  static const bool set = [] {
    SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
    return true;
  }();
  (void)set;
  return dir.filePath(name);
}

// Codes a show brought into step with the locks, outside the log: undo
// leaves them, so they stand in the school where the log began too.
struct SyncedCode {
  qint16 ban;
  QString subject;
  qsizetype slot;
  qint16 code;
};
QList<SyncedCode>& syncedCodes() {
  static QList<SyncedCode> list;
  return list;
}

// ---- The dialogs' store steps: every call the driver makes into them. ----
namespace dialogs {

// A subject's codes shown, as its dialog loads them.
void ShowCodes(qint16 ban, qint16 km) {
  const ClassSubjectRecord& s = M.Classes[ban].科目[km];
  const QList<qint16> was = s.特殊;
  SlotCodesToText(ban, km);
  for (qsizetype i = 0; i < was.size() && i < s.特殊.size(); ++i)
    if (was[i] != s.特殊[i]) syncedCodes().append({ban, s.名称, i, s.特殊[i]});
}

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
  ShowCodes(ban, km);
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
       specials = false, plan = false;
  QSet<int> classes, teachers;
};

struct Outcome {
  QString text;
  Allowed allowed;
  // The step began an undo step of its own (a timetable command): undo right
  // after it must give back exactly the school before it.
  bool ownStep = false;
  // What the step itself found wrong (a save and open that differ).
  QString problem = {};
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
  a.allClasses = a.allTeachers = a.rooms = a.groups = a.grades = a.specials = a.plan = true;
  return a;
}

using StepFn = std::function<Outcome(const EditStep&)>;

QList<qint16> teacherIndexes() {
  QList<qint16> out;
  for (qsizetype t = 0; t < M.Teachers.size(); ++t)
    if (!M.Teachers[t].姓名.isEmpty()) out << qint16(t);
  return out;
}

// Saving brings the codes 9 of class subjects into step with the locked
// lessons; "" when it changed nothing else.
QString saveChangedMore(const SchoolImage& was, const SchoolImage& saved) {
  for (const RecordRef& r : ChangedRecords(was, saved)) {
    if (r.list != RecordList::Class || r.index < 0) return RecordName(r);
    ClassRecord c = was.classes[r.index];
    const ClassRecord& d = saved.classes[r.index];
    if (c.科目.size() != d.科目.size()) return RecordName(r);
    for (qsizetype k = 0; k < c.科目.size(); ++k) {
      QList<qint16>& codes = c.科目[k].特殊;
      const QList<qint16>& after = d.科目[k].特殊;
      // A lesson of the subject locked in every week copy makes its slot's
      // code 9, whatever it was (a combined lesson over a forbidden slot
      // too); unlocked, a 9 becomes 0.
      const int weeks = qMax<int>(1, saved.plan.weeks);
      auto locked = [&](qsizetype slot) {
        const qsizetype t = slot * weeks;
        if (t + weeks > d.课表.size() || d.课表[t].课程 != d.科目[k].名称) return false;
        for (int w = 1; w < weeks; ++w)
          if (d.课表[t + w].课程 != d.课表[t].课程) return false;
        return d.课表[t].锁定 == -1;
      };
      for (qsizetype i = 0; i < codes.size() && i < after.size(); ++i)
        if ((codes[i] == 9 && after[i] == 0) || (after[i] == 9 && locked(i))) codes[i] = after[i];
    }
    if (!(c == d)) return RecordName(r);
  }
  return QString();
}

// Saves the school and opens the file: "" when the open gives back the
// school record for record, else what differs.
QString saveAndOpen() {
  const SchoolImage was = TakeSchoolImage();
  const QString path = driverFile(QStringLiteral("driver.ykb"));
  if (!CloseXML(path)) return QStringLiteral("the save failed");
  const SchoolImage written = TakeSchoolImage();
  if (const QString more = saveChangedMore(was, written); !more.isEmpty())
    return QStringLiteral("the save changed %1 beyond codes 9:\n").arg(more) +
           DescribeChanges(was, written).join(u'\n');
  FileValues() = FileWindowValues{};
  if (OpenXML(path) != XmlOpenResult::Opened) return QStringLiteral("the open failed");
  // The open cuts or lengthens the day names to the days of the week, and
  // a list of one empty entry is written as the empty text, which reads as
  // no entry.
  SchoolImage saved = written;
  saved.plan.dayNames.resize(qMax<int>(0, saved.plan.days));
  for (SpecialCourseRecord& r : saved.specials) {
    for (QStringList* list : {&r.教师, &r.班级})
      if (*list == QStringList{QString()}) list->clear();
    // A course that holds no slot reads back with one 0 per slot.
    if (!r.课表.contains(qint16(1))) r.课表 = QList<qint16>(qMax(0, M.LastSlot + 1), 0);
  }
  // The check after the open gives a lesson type with lessons and no daily
  // or half-day maximum those of its lesson count.
  for (ClassRecord& c : saved.classes)
    for (ClassSubjectRecord& sub : c.科目) {
      if (sub.名称.isEmpty()) continue;
      for (LessonTypeSettings& t : sub.TypeSettings) {
        if (t.课时 <= 0) continue;
        if (t.日最大课时 <= 0) t.日最大课时 = t.课时;
        if (t.上午最大课时数 + t.下午最大课时数 <= 0) t.上午最大课时数 = t.下午最大课时数 = t.课时;
      }
    }
  const SchoolImage opened = TakeSchoolImage();
  // The check also gives a record without an ID (the empty placeholder left
  // when the last one goes) the next free one.
  auto ids = [](auto& was, const auto& now) {
    for (qsizetype i = 0; i < was.size() && i < now.size(); ++i)
      if (was[i].ID <= 0) was[i].ID = now[i].ID;
  };
  ids(saved.teachers, opened.teachers);
  ids(saved.classes, opened.classes);
  ids(saved.grades, opened.grades);
  if (!ChangedRecords(saved, opened).isEmpty())
    return QStringLiteral("the open gives another school:\n") +
           DescribeChanges(saved, opened).join(u'\n');
  return QString();
}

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
    {
      // As the grid's 锁定: each week copy shown, one command.
      const UserAction action;
      for (int w = 0; w < weeks(); ++w)
        if (week < 0 || w == week) SetCellLockAsAction(ban, cell, lock, qint16(w));
    }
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
  // The grid's 清除 of a slot, in every week copy shown.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const qint16 slot = qint16(s.b % quint32(slotCount()));
    const int week = s.d % 2 == 0 ? -1 : int(s.d / 2 % quint32(weeks()));
    Outcome o{
        QStringLiteral("grid clear of %1 slot %2 week %3").arg(className(ban)).arg(slot).arg(week),
        aroundClass(ban), true};
    // One command, as the grid's 清除 makes it.
    const UserAction action;
    for (int w = 0; w < weeks(); ++w) {
      if (week >= 0 && w != week) continue;
      const qint16 cell = qint16(slot * weeks() + w);
      if (M.Classes[ban].课表[cell].特殊 == 1) {
        DeleteSpecialCourseAt(ban, slot, -1);
        o.allowed = everything();
        o.ownStep = false;
      } else {
        ClearLesson(ban, cell, -1, 0, -1);
      }
    }
    return o;
  };
  // 禁止排 and its undoing in a class timetable: "全部" or one course.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const qint16 cell = qint16((s.b % quint32(slotCount())) * weeks());
    const qint16 week = s.d % 3 == 0 ? qint16(-1) : qint16(s.d % quint32(weeks()));
    const QStringList subjects = subjectsOf(ban);
    const qint16 km = s.c % 3 == 0 || subjects.isEmpty()
                          ? qint16(-1)
                          : FindClassSubject(ban, pick(subjects, s.c));
    const bool forbid = s.c / 3 % 2 == 0;
    Outcome o{
        QStringLiteral("%1 %2 in %3 cell %4 week %5")
            .arg(forbid ? QStringLiteral("forbid") : QStringLiteral("allow"),
                 km < 0 ? QStringLiteral("全部") : M.Classes[ban].科目[km].名称, className(ban))
            .arg(cell)
            .arg(week),
        everything()};
    if (forbid)
      ForbidInSlot(ban, cell, week, km);
    else
      AllowInSlot(ban, cell, week, km);
    return o;
  };
  // 禁止排 and its undoing in a teacher timetable.
  k << [](const EditStep& s) -> Outcome {
    const QList<qint16> all = teacherIndexes();
    if (all.isEmpty()) return nothing(QStringLiteral("teacher forbid: none"));
    const qint16 t = pick(all, s.a);
    qint16 cell = qint16((s.b % quint32(slotCount())) * weeks());
    const bool forbid = s.c % 2 == 0;
    Outcome o{
        QStringLiteral("%1 teacher %2 cell %3")
            .arg(forbid ? QStringLiteral("forbid") : QStringLiteral("allow"), M.Teachers[t].姓名)
            .arg(cell),
        everything()};
    if (forbid)
      ForbidTeacherInSlot(t, cell);
    else
      AllowTeacherInSlot(t, cell);
    return o;
  };
  // 清空课表: of a class or a teacher from the grid, or of the whole school.
  k << [](const EditStep& s) -> Outcome {
    Outcome o{QString(), everything()};
    switch (s.d % 3) {
      case 0: {
        const qint16 ban = pick(classes(), s.a);
        o.text = QStringLiteral("clear the timetable of %1").arg(className(ban));
        ClearClassTimetable(ban);
        break;
      }
      case 1: {
        const QList<qint16> all = teacherIndexes();
        if (all.isEmpty()) return nothing(QStringLiteral("clear teacher: none"));
        const qint16 t = pick(all, s.a);
        o.text = QStringLiteral("clear the timetable of teacher %1").arg(M.Teachers[t].姓名);
        ClearTeacherTimetable(t);
        break;
      }
      default:
        o.text = QStringLiteral("clear the whole timetable");
        ClearTimetable();
    }
    return o;
  };
  // Exchanges from the grid: one week copy, all weeks, or the chain exchange.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    const qint16 a = qint16((s.b % quint32(slotCount())) * weeks());
    const qint16 b = qint16((s.c % quint32(slotCount())) * weeks());
    const int how = int(s.d % 3);
    const qint16 w = qint16(s.d / 3 % quint32(weeks()));
    Outcome o{QStringLiteral("%1 exchange in %2 of cells %3 and %4")
                  .arg(how == 0   ? QStringLiteral("week %1").arg(w)
                       : how == 1 ? QStringLiteral("all-weeks")
                                  : QStringLiteral("chain"),
                       className(ban))
                  .arg(a)
                  .arg(b),
              everything(), true};
    qint16 level = -1;
    if (a == b) {
      o.ownStep = false;
    } else if (how == 0) {
      if (CanSwapCells(ban, qint16(a + w), qint16(b + w), -1, level) == 0) {
        ChangeRecord().SetDqPoint(0);
        SwapCells(ban, qint16(a + w), qint16(b + w));
      }
    } else if (how == 1) {
      if (CanSwapAllWeeks(ban, a, b, -1, level) == 0) {
        ChangeRecord().SetDqPoint(0);
        SwapCellsAllWeeks(ban, a, b);
      }
    } else {
      ChangeRecord().SetDqPoint(0);
      ChainSwap(ban, a, b, -1, -1);
    }
    return o;
  };
  // 排序: two classes or two teachers change places in their list.
  k << [](const EditStep& s) -> Outcome {
    Outcome o{QString(), everything()};
    if (s.d % 2 == 0) {
      const qint16 a = qint16(s.a % quint32(M.Classes.size()));
      const qint16 b = qint16(s.b % quint32(M.Classes.size()));
      o.text = QStringLiteral("classes %1 and %2 change places").arg(a).arg(b);
      SwapClasses(a, b);
    } else {
      const qint16 a = qint16(s.a % quint32(M.Teachers.size()));
      const qint16 b = qint16(s.b % quint32(M.Teachers.size()));
      o.text = QStringLiteral("teachers %1 and %2 change places").arg(a).arg(b);
      SwapTeachers(a, b);
    }
    return o;
  };
  // Locks: every class, the cells locked on free positions, a whole day.
  k << [](const EditStep& s) -> Outcome {
    Outcome o{QString(), everything()};
    switch (s.d % 3) {
      case 0: {
        const qint16 lock = s.c % 2 == 0 ? qint16(-1) : qint16(0);
        o.text = QStringLiteral("every class %1")
                     .arg(lock ? QStringLiteral("locked") : QStringLiteral("unlocked"));
        SetAllClassesLocked(lock);
        break;
      }
      case 1:
        o.text = QStringLiteral("cells locked on free positions unlocked");
        UnlockAutoPresetCellsAll();
        break;
      default: {
        const qint16 ban = pick(classes(), s.a);
        const int day = int(s.b % quint32(qMax<int>(1, M.上课天数)));
        const qint16 lock = s.c % 2 == 0 ? 1 : 0;
        o.text = QStringLiteral("%1 day %2 of %3")
                     .arg(lock ? QStringLiteral("lock") : QStringLiteral("unlock"))
                     .arg(day)
                     .arg(className(ban));
        // As the grid's 锁定 on a day's header: one command.
        const UserAction action;
        for (int p = 0; p < M.日课时; ++p)
          for (int w = 0; w < weeks(); ++w)
            SetCellLockAsAction(ban, qint16((p * M.上课天数 + day) * weeks()), lock, qint16(w));
      }
    }
    return o;
  };
  // The period plan: an edit of its copy, then 确定 with the answers drawn.
  k << [](const EditStep& s) -> Outcome {
    PeriodPlan p = PeriodPlan::Load();
    const int rows = int(p.rows.size());
    if (rows == 0) return nothing(QStringLiteral("period plan: no period"));
    const int row = int(s.c % quint32(rows));
    QString edit;
    switch (s.b % 6) {
      case 0:
      case 1: {
        const int slot = int(s.c % quint32(p.presets.size()));
        p.ToggleCell(slot);
        edit = QStringLiteral("slot %1 “%2”").arg(slot).arg(p.presets[slot]);
        break;
      }
      case 2:
        p.ToggleRow(row, p.days);
        edit = QStringLiteral("row %1 “%2”").arg(row).arg(p.presets.value(row * p.days));
        break;
      case 3:
        p.AddRow(row);
        edit = QStringLiteral("a copy of row %1").arg(row);
        break;
      case 4:
        p.DeleteRow(row);
        edit = QStringLiteral("row %1 deleted").arg(row);
        break;
      default:
        p.InsertSeparator(row);
        p.SetAfternoon(row);
        edit = QStringLiteral("afternoon from row %1").arg(row);
    }
    static const MsgAnswer first[] = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    driverUi().answers = {first[s.d % 3], s.d / 3 % 2 == 0 ? MsgAnswer::Yes : MsgAnswer::No};
    const ApplyResult r = ApplyPeriodPlan(p);
    return {QStringLiteral("period plan: %1, answers %2/%3: %4")
                .arg(edit)
                .arg(s.d % 3)
                .arg(s.d / 3 % 2)
                .arg(r == ApplyResult::Applied     ? QStringLiteral("applied")
                     : r == ApplyResult::Cancelled ? QStringLiteral("cancelled")
                                                   : QStringLiteral("refused")),
            everything()};
  };
  // The combined-class editor: a course stored with a slot or a class
  // changed, or deleted.
  k << [](const EditStep& s) -> Outcome {
    QList<qint16> courses;
    for (qsizetype t = 0; t < M.SpecialCourses.size(); ++t)
      if (!M.SpecialCourses[t].课程.isEmpty()) courses << qint16(t);
    if (courses.isEmpty()) return nothing(QStringLiteral("combined editor: none"));
    const qint16 t = pick(courses, s.a);
    const SpecialCourseRecord& r = M.SpecialCourses[t];
    Outcome o{QString(), everything()};
    if (s.d % 3 == 0) {
      o.text = QStringLiteral("combined editor: course %1 “%2” deleted").arg(t).arg(r.课程);
      DeleteSpecialCourseRecord(t);
      return o;
    }
    ShownCourse shown{r.课程, r.教师, r.班级, QString(), r.周};
    QStringList held(slotCount());
    for (int i = 0; i < slotCount() && i < r.课表.size(); ++i)
      if (r.课表[i] == 1) held[i] = QStringLiteral("1");
    if (s.d % 3 == 1) {
      const int slot = int(s.b % quint32(slotCount()));
      held[slot] = held[slot].isEmpty() ? QStringLiteral("1") : QString();
      o.text =
          QStringLiteral("combined editor: course %1 “%2” slot %3 %4")
              .arg(t)
              .arg(r.课程)
              .arg(slot)
              .arg(held[slot].isEmpty() ? QStringLiteral("given up") : QStringLiteral("taken"));
    } else {
      const QList<qint16> all = classes();
      const QString key = M.Classes[pick(all, s.b)].Key();
      if (shown.班级.contains(key))
        shown.班级.removeAll(key);
      else
        shown.班级 << key;
      o.text = QStringLiteral("combined editor: course %1 “%2” classes %3")
                   .arg(t)
                   .arg(r.课程, shown.班级.join(u','));
    }
    shown.slotText = held.join(u'|');
    StoreSpecialCourse(t, shown);
    return o;
  };
  // 粘贴设置 in the class dialog: one class's settings pasted into another.
  k << [](const EditStep& s) -> Outcome {
    const QList<qint16> all = classes();
    const qint16 from = pick(all, s.a), to = pick(all, s.b);
    Outcome o{QStringLiteral("settings of %1 pasted into %2").arg(className(from), className(to)),
              everything()};
    CopyClassSettings(from);
    if (CopiedClassIndex() >= 0) PasteClassSettings(CopiedClassIndex(), to);
    return o;
  };
  // The automatic run of the scheduling window, over every class or one.
  k << [](const EditStep& s) -> Outcome {
    AutoRunOptions options;
    options.seed = s.b % 1000;
    QString who = QStringLiteral("every class");
    if (s.d % 2 == 1) {
      const qint16 ban = pick(classes(), s.a);
      QList<qint16> included(M.Classes.size(), 0);
      included[ban] = 1;
      options.classIncluded = included;
      who = className(ban);
    }
    NullRunReporter reporter;
    RunAutoScheduling(options, reporter);
    return {QStringLiteral("automatic run of %1, seed %2").arg(who).arg(s.b % 1000), everything()};
  };
  // The settings workbook exported in a style and imported again.
  k << [](const EditStep& s) -> Outcome {
    const int style = int(s.d % 3) + 1;
    const QString path = driverFile(QStringLiteral("settings.xlsx"));
    {
      platform::WorkbookHandOverRecorder rec;
      if (style == 1) OutKbSet2(QString());
      if (style == 2) OutKbSet(QString());
      if (style == 3) OutKbSet3(QString());
      if (!rec.Last() || !rec.Last()->SaveAs(path))
        return {QStringLiteral("settings workbook style %1").arg(style), everything(), false,
                QStringLiteral("the export gave no workbook")};
    }
    InPutSet(path);
    return {QStringLiteral("settings workbook style %1 exported and imported").arg(style),
            everything()};
  };
  // 保存, then 打开 of the same file.
  k << [](const EditStep&) -> Outcome {
    return {QStringLiteral("save and open"), everything(), false, saveAndOpen()};
  };
  // Presets: a class's presets copied to another, a class switched to its
  // own presets or back in its dialog, or the school's presets applied.
  k << [](const EditStep& s) -> Outcome {
    const qint16 ban = pick(classes(), s.a);
    Outcome o{QString(), everything()};
    qint16 keepLocks = 1;
    switch (s.d % 3) {
      case 0: {
        const qint16 to = pick(classes(), s.b);
        o.text = QStringLiteral("presets of %1 applied to %2").arg(className(ban), className(to));
        CopyPresets(ban, to);
        break;
      }
      case 1: {
        // As the class dialog stores its switch: one command.
        const UserAction action;
        const qint16 own = M.Classes[ban].默认预设课表 == -1 ? qint16(0) : qint16(-1);
        SetOwnPresets(ban, own);
        o.text = QStringLiteral("class dialog of %1: own presets %2").arg(className(ban)).arg(own);
        qint16 target = ban;
        ApplyClassPresets(target, keepLocks);
        break;
      }
      default:
        o.text = QStringLiteral("system settings stored: presets applied");
        ApplyAllPresets(keepLocks);
    }
    return o;
  };
  // Subject tiles: a course's lessons per cycle, or a teacher's courses
  // ticked and unticked.
  k << [](const EditStep& s) -> Outcome {
    Outcome o{QString(), everything()};
    if (s.d % 2 == 0) {
      const qint16 ban = pick(classes(), s.a);
      const QStringList subjects = subjectsOf(ban);
      if (subjects.isEmpty()) return nothing(QStringLiteral("lessons of a tile: none"));
      const qint16 km = FindClassSubject(ban, pick(subjects, s.b));
      ClassSubjectRecord& sub = M.Classes[ban].科目[km];
      if (sub.TypeSettings.isEmpty()) sub.TypeSettings.append(LessonTypeSettings{});
      sub.TypeSettings[0].课时 = qint16(s.c % 6 * weeks());
      o.text = QStringLiteral("lessons of %1 in %2: %3")
                   .arg(sub.名称, className(ban))
                   .arg(sub.TypeSettings[0].课时);
      ApplyLimitTables(ban, km, 0);
      return o;
    }
    const QList<qint16> all = teacherIndexes();
    if (all.isEmpty()) return nothing(QStringLiteral("teacher courses: none"));
    const qint16 t = pick(all, s.a);
    const QString offer = TeacherCourseOffer(t);
    if (offer.isEmpty()) return nothing(QStringLiteral("teacher courses: none offered"));
    QStringList entries = offer.split(u',');
    QStringList f = pick(entries, s.b).split(u'|');
    f[4] = f[4] == u"true" ? QStringLiteral("false") : QStringLiteral("true");
    entries[qsizetype(s.b % quint32(entries.size()))] = f.join(u'|');
    o.text = QStringLiteral("courses of teacher %1: %2").arg(M.Teachers[t].姓名, f.join(u'|'));
    ApplyTeacherCourseReply(t, offer, entries.join(u','));
    return o;
  };
  // 清除所有特殊要求 of the edit menu.
  k << [](const EditStep&) -> Outcome {
    ClearAllSpecialRequirements();
    return {QStringLiteral("every special requirement cleared"), everything()};
  };
  // 清除自动课表 of the edit menu: the lessons on free positions of every
  // class. The half of a double it leaves keeps its mark.
  k << [](const EditStep&) -> Outcome {
    ClearAutoLessonsAll();
    return {QStringLiteral("clear the computer-placed lessons"), everything()};
  };
  return k;
}

constexpr int kSubjectTeacherKind = 8, kCombinedKind = 12;

// Weights of the kinds: timetable commands and undo are the daily bread.
const QList<int>& kindWeights() {
  static const QList<int> w = {14, 8, 10, 5, 4, 8, 5, 3, 3, 3, 2, 1, 2, 3, 4, 3,
                               2,  2, 5,  1, 2, 2, 2, 1, 1, 1, 1, 2, 2, 1, 1};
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
    case RecordList::WeekPlan:
      return a.plan;
  }
  return false;
}

// What undo of the whole log must give back, keyed by cell, course and
// teacher: courses, teachers and rooms by the record they name (a rename
// since is no change), presets, double marks, locks, combined marks,
// requirement codes and bookings. A teacher without bookings counts as none,
// and so does the unnamed placeholder.
QMap<QString, QString> undoView(const SchoolImage& m) {
  QHash<QString, QString> teacher, room, group;
  for (const TeacherRecord& t : m.teachers) teacher.insert(t.姓名, QStringLiteral("T%1").arg(t.ID));
  for (qsizetype i = 0; i < m.rooms.size(); ++i)
    room.insert(m.rooms[i].名称, QStringLiteral("R%1").arg(i));
  for (qsizetype i = 0; i < m.groups.size(); ++i)
    group.insert(m.groups[i].名称, QStringLiteral("G%1").arg(i));
  auto key = [](const QHash<QString, QString>& names, const QString& name) {
    return name.isEmpty() ? QString() : names.value(name, u'“' + name + u'”');
  };
  QMap<QString, QString> out;
  for (qsizetype b = 0; b < m.classes.size(); ++b) {
    const ClassRecord& c = m.classes[b];
    out.insert(QStringLiteral("class %1 own presets").arg(b), QString::number(c.默认预设课表));
    for (qsizetype i = 0; i < c.课表.size(); ++i) {
      const CellRecord& k = c.课表[i];
      QStringList teachers;
      for (const QString& t : k.教师.split(u' ', Qt::SkipEmptyParts)) teachers << key(teacher, t);
      out.insert(QStringLiteral("class %1 cell %2").arg(b).arg(i),
                 QStringLiteral("%1 %2 %3 preset “%4” mark %5 lock %6 combined %7")
                     .arg(key(group, k.课程), teachers.join(u'+'), key(room, k.教室), k.预设)
                     .arg(k.连堂)
                     .arg(k.锁定)
                     .arg(k.特殊));
    }
    for (const ClassSubjectRecord& sub : c.科目) {
      QString codes;
      for (qint16 v : sub.特殊) codes += QString::number(v);
      out.insert(QStringLiteral("class %1 course %2").arg(b).arg(key(group, sub.名称)),
                 QStringLiteral("codes ") + codes);
    }
  }
  for (const TeacherRecord& t : m.teachers) {
    if (t.姓名.isEmpty()) continue;  // the placeholder is no teacher
    QString bookings;
    bool any = false;
    for (qsizetype i = 0; i < t.课表.size(); ++i) {
      any = any || t.课表[i] >= 0;
      bookings += QString::number(t.课表[i]) +
                  (t.大课.value(i) ? QStringLiteral("c,") : QStringLiteral(","));
    }
    if (any) out.insert(QStringLiteral("teacher T%1").arg(t.ID), bookings);
  }
  out.insert(QStringLiteral("presets"), m.plan.presets.join(u','));
  return out;
}

// The school with the codes 9 of its class subjects brought into step with
// the locked lessons, as showing or saving a subject's codes does.
SchoolImage codesInStep(SchoolImage m) {
  const int weeks = qMax<int>(1, m.plan.weeks);
  for (ClassRecord& c : m.classes)
    for (ClassSubjectRecord& sub : c.科目) {
      if (sub.名称.isEmpty()) continue;
      for (qsizetype t = 0; t + weeks <= c.课表.size(); t += weeks) {
        bool agree = true;
        for (int w = 1; w < weeks; ++w) agree = agree && c.课表[t + w].课程 == c.课表[t].课程;
        const qsizetype slot = t / weeks;
        if (!agree || c.课表[t].课程 != sub.名称 || slot >= sub.特殊.size()) continue;
        if (c.课表[t].锁定 == -1)
          sub.特殊[slot] = 9;
        else if (sub.特殊[slot] == 9)
          sub.特殊[slot] = 0;
      }
    }
  return m;
}

// What differs, at most `limit` lines; a key whose value in `b` is that in
// `also` counts as the same.
QStringList viewChanges(const QMap<QString, QString>& a, const QMap<QString, QString>& b,
                        int limit = 12, const QMap<QString, QString>& also = {}) {
  QStringList out;
  QStringList keys = a.keys();
  for (const QString& k : b.keys())
    if (!a.contains(k)) keys << k;
  for (const QString& k : keys) {
    if (out.size() >= limit) break;
    const QString x = a.value(k, QStringLiteral("(none)")),
                  y = b.value(k, QStringLiteral("(none)"));
    if (x != y && !(also.contains(k) && also.value(k) == y))
      out << k + QStringLiteral(": ") + x + QStringLiteral("  →  ") + y;
  }
  return out;
}

// Runs `steps`, calling `seen` with each step's text; the first failure.
// With `roundTrip` every step ends with a save and an open of the school,
// as a planner who saves after each edit would do.
EditFailure runSteps(quint32 seed, const QList<EditStep>& steps, bool roundTrip, EditChecks checks,
                     const std::function<void(const QString&)>& seen = {}) {
  SetFrontend(&driverUi());
  driverFile(QString());
  BuildEditSchool(seed);
  const QList<StepFn> kinds = stepKinds();
  EditFailure f;
  auto fail = [&](int i, const char* kind, const QString& text) {
    f.step = i;
    f.kind = QLatin1String(kind);
    f.text = text;
    SetFrontend(nullptr);
    return f;
  };
  {
    const QStringList problems = CheckSchool();
    if (!problems.isEmpty()) return fail(-1, "start", problems.join(u'\n'));
  }
  // The school where the log began: taken whenever the log is emptied.
  SchoolImage logStart = TakeSchoolImage();
  const QMetaObject::Connection emptied =
      QObject::connect(&ChangeRecord(), &SkRecClass::ValueChange, [&](qint32 v) {
        if (v == 0 && ChangeRecord().Count() == 0) logStart = TakeSchoolImage();
      });
  struct Disconnect {
    QMetaObject::Connection c;
    ~Disconnect() { QObject::disconnect(c); }
  } disconnect{emptied};
  for (int i = 0; i < steps.size(); ++i) {
    const SchoolImage before = TakeSchoolImage();
    const qint32 point = ChangeRecord().POINT(), count = ChangeRecord().Count();
    driverUi().answers.clear();
    syncedCodes().clear();
    const Outcome o = kinds[steps[i].kind % kinds.size()](steps[i]);
    driverUi().answers.clear();
    if (seen) seen(o.text);
    if (!o.problem.isEmpty()) return fail(i, "open", o.text + u'\n' + o.problem);
    const SchoolImage after = TakeSchoolImage();
    if (ChangeRecord().Count() == 0) logStart = after;
    for (const SyncedCode& c : std::as_const(syncedCodes()))
      if (ClassRecord* cls = At(logStart.classes, c.ban))
        for (ClassSubjectRecord& sub : cls->科目)
          if (sub.名称 == c.subject && c.slot < sub.特殊.size()) sub.特殊[c.slot] = c.code;
    syncedCodes().clear();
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
    if ((isUndo || isRedo) && recorded) {
      // The step just made, made again the other way, and back.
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
    } else if (!isUndo && !isRedo && recorded && ChangeRecord().Count() > 0 &&
               ChangeRecord().POINT() == ChangeRecord().Count()) {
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
    // Undo of the whole log gives back the school where the log began, and
    // redo up to where it stood gives back the school after the step.
    if (const qint32 at = ChangeRecord().POINT(); checks.wholeLog && at > 0) {
      for (int guard = 0; ChangeRecord().POINT() > 0 && guard <= at; ++guard)
        ChangeRecord().MovePre(0);
      // Codes 9 brought into step with the locks since, by a show of them,
      // are no change of the log's.
      const QStringList undone = viewChanges(undoView(logStart), undoView(TakeSchoolImage()), 12,
                                             undoView(codesInStep(logStart)));
      if (!undone.isEmpty())
        return fail(i, "undo-all",
                    o.text +
                        QStringLiteral(": undo of the whole log differs from where it "
                                       "began:\n") +
                        undone.join(u'\n'));
      const QStringList problemsUndone = CheckSchool();
      if (!problemsUndone.isEmpty())
        return fail(i, "check",
                    o.text + QStringLiteral(", whole log undone:\n") +
                        problemsUndone.mid(0, 12).join(u'\n'));
      for (int guard = 0; ChangeRecord().POINT() < at && guard <= at; ++guard)
        ChangeRecord().MoveNext(0);
      // Again up to codes 9 brought into step with the locks since.
      if (!ChangedRecords(codesInStep(after), codesInStep(TakeSchoolImage())).isEmpty())
        return fail(i, "redo-all",
                    o.text + QStringLiteral(": the whole log undone and redone differs:\n") +
                        DescribeChanges(after, TakeSchoolImage()).join(u'\n'));
    }
    if (roundTrip) {
      if (const QString problem = saveAndOpen(); !problem.isEmpty())
        return fail(i, "open", o.text + u'\n' + problem);
      logStart = TakeSchoolImage();
    }
  }
  SetFrontend(nullptr);
  return f;
}

// Both runs: the log growing over the steps, and a save and an open after
// each step.
EditFailure runBoth(quint32 seed, const QList<EditStep>& steps, EditChecks checks) {
  const EditFailure f = runSteps(seed, steps, false, checks);
  if (!f.kind.isEmpty() || !checks.saveOpen) return f;
  return runSteps(seed, steps, true, checks);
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
  for (int k : kinds.leftOut)
    if (k >= 0 && k < weights.size()) weights[k] = 0;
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

EditFailure RunEditSteps(quint32 seed, const QList<EditStep>& steps, EditChecks checks) {
  return runBoth(seed, steps, checks);
}

QList<EditStep> ShrinkEditSteps(quint32 seed, QList<EditStep> steps, const QString& kind,
                                EditChecks checks) {
  auto fails = [&](const QList<EditStep>& s) {
    const EditFailure f = runBoth(seed, s, checks);
    return f.step >= 0 && f.kind == kind;
  };
  // Nothing after the failing step matters.
  const EditFailure first = runBoth(seed, steps, checks);
  if (first.step >= 0) steps = steps.mid(0, first.step + 1);
  qsizetype chunk = steps.size() / 2;
  while (chunk >= 1) {
    bool dropped = false;
    for (qsizetype at = 0; at + chunk <= steps.size();) {
      QList<EditStep> shorter = steps.mid(0, at) + steps.mid(at + chunk);
      if (fails(shorter)) {
        const EditFailure f = runBoth(seed, shorter, checks);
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

QString DescribeEditSteps(quint32 seed, const QList<EditStep>& steps, EditChecks checks) {
  QStringList lines;
  auto line = [&](const QString& text) {
    lines << QStringLiteral("%1. %2").arg(lines.size() + 1).arg(text);
  };
  // The run that fails: the one with a save and an open after each step
  // when the other passes.
  if (runSteps(seed, steps, false, checks, line).kind.isEmpty() && checks.saveOpen) {
    lines.clear();
    runSteps(seed, steps, true, checks, line);
  }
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
