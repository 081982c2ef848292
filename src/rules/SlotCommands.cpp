/*
 * Forbids or allows one weekly slot and counts a course's lessons. For a course the mark is a
 * requirement code that ApplySlotCodes carries into the timetable; for a whole class it is the
 * preset of the cell; for a teacher it is one entry in a "|"-joined text. The forbidding commands
 * take lessons out first and set the mark afterwards. Callers pass cells, and division by Weeks()
 * turns them into slots.
 */
#include "rules/SlotCommands.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "operations/ClassSubjects.h"
#include "operations/SpecialCourses.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"
#include "rules/SlotCodes.h"

namespace zu {
namespace {

using namespace rules;

// The week copies a command works on: all, or the one asked for.
template <class F>
void forWeeks(qint16 week, const F& f) {
  for (int w = 0; w < Weeks(); ++w)
    if (week < 0 || week == w) f(qint16(w));
}

// A class that follows the school-wide presets gets its own copy of them.
void ownPresets(qint16 ban) {
  // The copy is finished before the flag turns to -1, the value for a class with presets of its
  // own, so a second call changes nothing.
  ClassRecord& c = *ClassForChange(ban);
  if (c.默认预设课表 == -1) return;
  for (int i = 0; i < c.课表.size(); ++i) c.课表[i].预设 = PresetCourseOf(ban, qint16(i));
  c.默认预设课表 = -1;
}

// The teacher's arrangement as one entry per slot.
QStringList slotEntries(const TeacherRecord& t) {
  // Cut or padded to days times periods, so that a short or empty text still has an entry to write
  // for each slot.
  QStringList entries = conv::Split(t.特殊情况, QStringLiteral("|"));
  entries.resize(qMax(0, int(M.上课天数) * M.日课时));
  return entries;
}

void setTeacherEntry(qint16 teacher, int slot, const QString& value) {
  const TeacherRecord& t = M.Teachers[teacher];
  QStringList entries = slotEntries(t);
  if (slot < 0 || slot >= entries.size()) return;
  entries[slot] = value;
  SetTeacherSlotConstraints(t.姓名, entries.join(u'|'));
}

void setCode(qint16 ban, qint16 km, int slot, qint16 code) {
  QList<qint16>& codes = ClassForChange(ban)->科目[km].特殊;
  if (slot >= codes.size()) codes.resize(qMax<qsizetype>(slot + 1, M.LastSlot + 1));
  codes[slot] = code;
}

}  // namespace

QString CourseCountText(qint16 ban, const QString& course, qint16 mode, const QString& separator) {
  const ClassRecord* c = At(M.Classes, ban);
  const ClassSubjectRecord* s = c ? At(c->科目, FindClassSubject(ban, course)) : nullptr;
  if (!s || mode < 0 || mode > 2) return QString();
  const qsizetype types = s->TypeSettings.size();
  QList<int> placed(types, 0);
  for (qsizetype i = 0; i < c->课表.size(); ++i) {
    const qint16 t = TypeOf(int(i));
    if (c->课表[i].课程 == s->名称 && t >= 0 && t < types) ++placed[t];
  }
  QString text;
  for (qsizetype t = 0; t < types; ++t) {
    const int planned = s->TypeSettings[t].课时;
    // With 5 and 2 planned and 3 and 2 placed, mode 2 gives 2 and 0.
    const int value = mode == 0 ? planned : (mode == 1 ? placed[t] : planned - placed[t]);
    text += QString::number(value) + separator;
  }
  text.chop(qMin(text.size(), separator.size()));
  // Removing zeros and separators leaves something as soon as one count is not 0: "2,0" leaves
  // "2", "0,0" leaves nothing.
  QString rest = text;
  rest.remove(u'0');
  if (!separator.isEmpty()) rest.remove(separator);
  return conv::Trim(rest).isEmpty() ? QString() : text;
}

qint16 AllowInSlot(qint16 ban, qint16 cell, qint16 week, qint16 km) {
  UserAction action;
  ClassRecord* c = ClassForChange(ban);
  if (!c || cell < 0) return 0;
  if (km < 0) {
    forWeeks(week, [&](qint16 w) {
      ownPresets(ban);
      if (CellRecord* k = At(M.Classes[ban].课表, cell + w)) k->预设 = QStringLiteral("自动");
    });
    return 0;
  }
  if (!At(c->科目, km)) return 0;
  // A code belongs to the slot, so week plays no part for a course.
  setCode(ban, km, cell / Weeks(), 0);
  ApplySlotCodes(ban, km);
  return 0;
}

qint16 ForbidInSlot(qint16 ban, qint16 cell, qint16 week, qint16 km) {
  UserAction action;
  ClassRecord* c = ClassForChange(ban);
  if (!c || cell < 0 || (km >= 0 && !At(c->科目, km))) return -1;
  const qint16 slot = qint16(cell / Weeks());
  forWeeks(week, [&](qint16 w) {
    const qint16 at = qint16(cell + w);
    const CellRecord* k = At(M.Classes[ban].课表, at);
    if (!k) return;
    if (km < 0 || FindClassSubject(ban, k->课程) == km) {
      if (k->特殊 == 1) {
        DeleteSpecialCourseAt(ban, slot, w);
      } else {
        ClearLesson(ban, at, -1, 0, -1);
      }
    }
    if (km < 0) {
      ownPresets(ban);
      // A lesson the guarded clear leaves keeps its position: a blank
      // preset under it would drop it at the next open.
      CellRecord& now = M.Classes[ban].课表[at];
      if (now.特殊 != 0 || now.课程.isEmpty()) now.预设 = QString();
    } else {
      // ApplySlotCodes passes over a slot whose week copies differ, which is the state once the
      // first of several copies is cleared; the lessons therefore have to go copy by copy in this
      // loop.
      setCode(ban, km, slot, 1);
      ApplySlotCodes(ban, km);
    }
  });
  return -1;
}

void AllowTeacherInSlot(qint16 teacher, qint16 cell) {
  UserAction action;
  const TeacherRecord* t = At(M.Teachers, teacher);
  // An empty text forbids nothing, so it is not expanded into a row of bars.
  if (!t || t->特殊情况.isEmpty() || cell < 0) return;
  setTeacherEntry(teacher, cell / Weeks(), QString());
}

qint16 ForbidTeacherInSlot(qint16 teacher, qint16& cell) {
  UserAction action;
  if (!At(M.Teachers, teacher) || cell < 0) return 0;
  const int slot = cell / Weeks();
  // Rounds down to the slot's first copy: with two weeks, cell 7 gives slot 3 and so cell 6.
  cell = qint16(slot * Weeks());
  for (int w = 0; w < Weeks(); ++w) {
    const int at = cell + w;
    const TeacherRecord& t = M.Teachers[teacher];
    const qint16 there = OccupancyAt(t, at);
    if (there < 0) continue;
    // For a combined lesson the occupancy is an index into SpecialCourses, otherwise it is the
    // class.
    if (CombinedAt(t, at)) {
      if (there < M.SpecialCourses.size()) DeleteSpecialCourse(there);
    } else {
      ClearLesson(there, qint16(at), -1, 0, -1);
    }
  }
  setTeacherEntry(teacher, slot, QStringLiteral("1"));
  return 0;
}

}  // namespace zu
