#include "operations/Presets.h"

#include <algorithm>

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/CellLocks.h"
#include "operations/ClassSubjects.h"
#include "operations/OperationHelpers.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"

namespace zu {

void ApplyAllPresets(qint16& keepLocks) {
  UserAction action;
  for (qint16 b = 0; b < M.Classes.size(); ++b) ApplyClassPresets(b, keepLocks);
}

void ApplyClassPresets(qint16& ban, qint16& keepLocks) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c) return;
  if (keepLocks == 0)
    for (CellRecord& k : c->课表) k.锁定 = 0;
  for (qint16 cell = 0; cell < M.Classes[ban].课表.size(); ++cell) {
    const QString p = PresetCourseOf(ban, cell);
    if (p.isEmpty() || p == QStringLiteral("自动")) continue;
    qint16 waive = 0;
    PlaceLesson(ban, cell, FindClassSubject(ban, p), -1, 0, waive);
    // Only a lesson that stands where its preset says is locked: a refused
    // placement must not leave a lock on an empty or foreign lesson.
    CellRecord& k = M.Classes[ban].课表[cell];
    if (k.课程 == p) k.锁定 = -1;
  }
}

void UnlockAutoPresetCells(qint16 ban) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c) return;
  const QList<CellRecord> was = c->课表;
  const int weeks = qMax<int>(1, M.周数);
  for (qint16 cell = 0; cell < c->课表.size(); ++cell) {
    CellRecord& k = c->课表[cell];
    if (k.锁定 != -1 || k.特殊 != 0 || PresetCourseOf(ban, cell) != QStringLiteral("自动"))
      continue;
    k.锁定 = 0;
    // The code 9 that went with the lock goes too, as SetCellLock unlocks;
    // left, it would lock the lesson again at the next run.
    const qint16 s = k.课程.isEmpty() ? qint16(-1) : FindClassSubject(ban, k.课程);
    if (qint16* code = s < 0 ? nullptr : At(c->科目[s].特殊, cell / weeks); code && *code == 9)
      *code = 0;
  }
  // An undo step, as the grid's lock command is.
  RecordLockChanges(ban, was);
}

void ClearTimetable() {
  for (ClassRecord& c : M.Classes) {
    for (CellRecord& k : c.课表) {
      k.特殊 = 0;
      k.教室.clear();
      k.预设 = QStringLiteral("自动");
      k.课程.clear();
      k.锁定 = 0;
      k.连堂 = 0;
      k.教师.clear();
      k.TempLockLevel = 0;
    }
    for (ClassSubjectRecord& s : c.科目) s.特殊.fill(0);
  }
  for (TeacherRecord& t : M.Teachers) {
    t.课表.fill(-1);
    t.大课.fill(0);
    t.锁定 = 0;
  }
  for (SpecialCourseRecord& sc : M.SpecialCourses) {
    sc.课表.fill(0);
    sc.周 = -1;
  }
  for (QString& p : M.预设课表)
    if (!p.isEmpty()) p = QStringLiteral("自动");
  // The undo log would put lessons back into a timetable it no longer knows.
  ops::ForgetChanges();
}

void ResetGroupMembership() {
  for (TeacherRecord& t : M.Teachers) t.所属组.clear();
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& s : c.科目) s.GroupList.clear();
}

void CopySubjectSettings(qint16 sourceBan, qint16 km, qint16 targetBan, qint16& mode) {
  UserAction action;
  const ClassSubjectRecord* found = nullptr;
  if (sourceBan < 0) {
    if (const GroupRecord* g = At(M.Groups, km)) found = &g->Template;
  } else if (const ClassRecord* c = At(M.Classes, sourceBan)) {
    found = At(c->科目, km);
  }
  if (!found || !rules::ClassForChange(targetBan)) return;
  const ClassSubjectRecord source = *found;
  const QString& n = source.名称;

  if (FindClassSubject(targetBan, n) < 0 && AddClassSubject(targetBan, n, QString()) < 0) return;
  const qint16 t = FindClassSubject(targetBan, n);
  if (t < 0) return;
  ClassSubjectRecord& target = M.Classes[targetBan].科目[t];

  if (mode == 0) {
    target.教室 = source.教室;
    target.主科 = source.主科;
    target.DayPattern = source.DayPattern;
  }
  if (mode == 0 || mode == 1) target.TypeSettings = source.TypeSettings;
  if (mode != 0 && mode != 2) return;

  QList<qint16> codes = source.特殊;
  codes.resize(qsizetype(M.上课天数) * M.日课时);
  M.Classes[targetBan].科目[t].特殊 = codes;
  const qint16 w = M.周数 > 0 ? M.周数 : qint16(1);
  for (qsizetype s = 0; s < codes.size(); ++s) {
    const qint16 c = qint16(s * w);
    const CellRecord* k = At(M.Classes[targetBan].课表, c);
    if (!k || k->特殊 != 0) continue;
    if (codes[s] == 1 && k->课程 == n) {
      SetCellLock(targetBan, c, 0, -1);
      qint16 unused = 0;
      ClearLessonAllWeeks(targetBan, c, unused);
    } else if (codes[s] == 9 && k->课程 != n) {
      SetCellLock(targetBan, c, 0, -1);
      PlaceLessonAllWeeks(targetBan, c, t, 0, 0);
      // Lock only the week copies that now hold the subject: a refused
      // placement would lock another subject and give it the must code.
      for (qint16 k = 0; k < w; ++k) {
        const CellRecord* copy = At(M.Classes[targetBan].课表, c + k);
        if (copy && copy->课程 == n) SetCellLock(targetBan, c, 1, k);
      }
    }
  }
}

void CopyPresets(qint16 sourceBan, qint16 targetBan) {
  UserAction action;
  const ClassRecord* src = At(M.Classes, sourceBan);
  if (!src || !rules::ClassForChange(targetBan)) return;
  const ClassRecord source = *src;
  for (qint16 cell = 0; cell < source.课表.size(); ++cell) {
    CellRecord* k = At(M.Classes[targetBan].课表, cell);
    if (!k) break;
    const QString& a = source.课表[cell].预设;
    if (a == k->预设) continue;
    if (a == QStringLiteral("自动")) {
      k->预设 = a;
    } else if (a.isEmpty()) {
      if (k->课程.isEmpty()) {
        k->预设.clear();
      } else {
        if (k->锁定 == -1) k->锁定 = 0;
        if (ClearLesson(targetBan, cell, 0, 0, -1) == -1)
          M.Classes[targetBan].课表[cell].预设.clear();
      }
    }
  }
  M.Classes[targetBan].默认预设课表 = source.默认预设课表;
  ClearLessonsWithoutPosition(targetBan);
}

void SetOwnPresets(qint16 ban, qint16 own) {
  UserAction action;
  ClassRecord* c = rules::ClassForChange(ban);
  if (!c) return;
  if (own != c->默认预设课表) {
    // The class's own presets are kept while they are off, so switching them
    // on again brings them back; never set up, they start as the school's.
    const bool blank = std::all_of(c->课表.cbegin(), c->课表.cend(),
                                   [](const CellRecord& k) { return k.预设.isEmpty(); });
    if (own != 0 && blank)
      for (qint16 cell = 0; cell <= M.LastCell && cell < c->课表.size(); ++cell) {
        const QString* p = At(M.预设课表, cell);
        c->课表[cell].预设 = p ? *p : QString();
      }
    c->默认预设课表 = own;
  }
  // Lessons where the presets now in force leave no position go now, in
  // sight, rather than at the next open.
  ClearLessonsWithoutPosition(ban);
}

void ClearLessonsWithoutPosition(qint16 ban) {
  const ClassRecord* c = At(M.Classes, ban);
  if (!c || c->班名.isEmpty()) return;
  constexpr int kShown = 12;
  QStringList lines;
  int cleared = 0;
  for (qint16 cell = 0; cell <= M.LastCell && cell < M.Classes[ban].课表.size(); ++cell) {
    const CellRecord k = M.Classes[ban].课表[cell];
    if (k.特殊 != 0 || k.课程.isEmpty() || !PresetCourseOf(ban, cell).isEmpty()) continue;
    ClearLesson(ban, cell, -1, 0, 0);
    if (++cleared <= kShown) {
      const int period = PeriodOfCell(cell);
      QString line = M.日期名称.value(DayOfCell(cell)) + u' ' +
                     (period < M.Periods.size() ? M.Periods[period].名称 : QString());
      if (M.周数 > 1) line += QStringLiteral(" 第%1周").arg(WeekOfCell(cell) + 1);
      lines << line + u' ' + k.课程;
    }
  }
  if (cleared == 0) return;
  if (cleared > kShown) lines << QStringLiteral("……共%1节课").arg(cleared);
  UI().MessageBox(c->年级名 + c->班名 +
                      QStringLiteral("下列课程所在的节次没有排课位置，已从课表中清除：\n") +
                      lines.join(u'\n'),
                  MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace zu
