/*
 * Turns the text of a batch command into marks on timetable cells and has them carried out.
 * ParseBatchCommand resolves day and period captions against the current school; RunBatchCommand
 * marks the slots for one teacher or subject group, calls ExecuteMarkedSlots and clears the marks.
 * The marks carry target and operation to the executor, and a cell holds just one, so targets are
 * handled one after another.
 */
#include "scheduling/BatchCommands.h"

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/School.h"
#include "scheduling/BatchExecutor.h"
#include "scheduling/RunGuard.h"

namespace zu {

namespace {

const QString kBar = QStringLiteral("|");

// The caption a command stores for a period, counted from 1: index 0 named X gives "1:X". Whole
// captions are compared, so renaming a period breaks the match with older commands.
QString periodEntry(int p) {
  return QString::number(p + 1) + QStringLiteral(":") + M.Periods[p].名称;
}

// Calls `mark` for every cell of the target slots of the class.
template <class F>
void forTargetCells(const ClassRecord& c, qint16 day, qint16 first, qint16 last, F&& mark) {
  const int D = M.上课天数, W = qMax<int>(1, M.周数);
  if (day >= D) return;
  for (int d = day < 0 ? 0 : day; d < (day < 0 ? D : day + 1); ++d)
    for (int p = qMax<int>(0, first); p <= last; ++p)
      for (int w = 0; w < W; ++w) {
        // With D = 5 and W = 2, day 2 of period 1 is (1 * 5 + 2) * 2 + w, cells 14 and 15. Cells
        // past the end of a timetable are left out.
        const qsizetype cell = qsizetype(p * D + d) * W + w;
        if (cell < c.课表.size()) mark(cell);
      }
}

}  // namespace

QStringList BatchFields(const QString& command) {
  // Seven added bars guarantee eight pieces even for an empty text; the surplus is cut off.
  QStringList f = (command + QStringLiteral("|||||||")).split(kBar);
  return f.mid(0, 8);
}

bool OnlySeparators(const QString& command, bool trim) {
  QString rest = QString(command).remove(kBar);
  if (trim) rest = rest.trimmed();
  return rest.isEmpty();
}

QStringList CommandListOf(const QString& stored) {
  QStringList entries;
  for (const QString& piece : stored.split(QStringLiteral(",")))
    if (!piece.trimmed().isEmpty()) entries.append(piece.trimmed());
  return entries;
}

QString CommandListText(const QStringList& entries) { return entries.join(QStringLiteral(",")); }

std::optional<BatchCommand> ParseBatchCommand(const QString& command) {
  if (OnlySeparators(command, false)) return std::nullopt;
  const QStringList f = BatchFields(command);
  if (f[6].trimmed().isEmpty()) return std::nullopt;
  BatchCommand b;
  b.teacher = f[0] == QStringLiteral("教师");
  b.who = f[1];
  b.className = f[2];
  b.operation = f[6];
  b.subjectFilter = f[7];
  if (!f[3].isEmpty()) {
    // A filled field starts from day 0, which also stands when no day name matches; an empty one
    // keeps -1.
    b.day = 0;
    for (int d = 0; d < M.日期名称.size(); ++d)
      if (M.日期名称[d] == f[3]) b.day = qint16(d);
  }
  qint16 first = -1, last = -1;
  for (int p = 0; p < M.Periods.size(); ++p) {
    const QString entry = periodEntry(p);
    if (entry == f[4]) first = qint16(p);
    if (entry == f[5]) last = qint16(p);
  }
  // Orders the range and fills a missing end: 5 to 2 becomes 2 to 5, and a first of 3 without a
  // last is swapped to -1 and 3, then becomes 3 to 3. When neither end matched, the whole day is
  // taken.
  if (last < first) std::swap(first, last);
  if (first < 0) first = last;
  if (last < 0) {
    first = 0;
    last = qint16(M.日课时 - 1);
  }
  b.first = first;
  b.last = last;
  return b;
}

bool SubjectFilterSelects(const QString& filter, const GroupRecord& g) {
  return filter.isEmpty() || filter == g.名称 ||
         (filter == QStringLiteral("主科") && g.Template.主科 == 1) ||
         (filter == QStringLiteral("副科") && g.Template.主科 == 2);
}

void MarkTeacherSlots(qint16 teacher, qint16 day, qint16 first, qint16 last,
                      const QString& operation) {
  const TeacherRecord* t = At(M.Teachers, teacher);
  if (!t) return;
  const BatchMark mark(t->姓名, operation);
  // Classes are marked whether or not the teacher has lessons there; the executor decides that for
  // each cell.
  for (ClassRecord& c : M.Classes)
    forTargetCells(c, day, first, last, [&](qsizetype cell) { c.课表[cell].BatchMark = mark; });
}

void MarkSubjectSlots(qint16 ban, qint16 day, qint16 first, qint16 last, const QString& operation,
                      const QString& subject) {
  ClassRecord* c = At(M.Classes, ban);
  if (!c) return;
  const BatchMark mark(subject, operation);
  forTargetCells(*c, day, first, last, [&](qsizetype cell) { c->课表[cell].BatchMark = mark; });
}

void ClearBatchMarks() {
  for (ClassRecord& c : M.Classes)
    for (CellRecord& k : c.课表) {
      k.TempLockLevel = 0;
      k.BatchMark = {};
    }
}

void RunBatchCommand(const QString& command, RunReporter& reporter) {
  const std::optional<BatchCommand> b = ParseBatchCommand(command);
  if (!b) return;
  if (b->teacher) {
    for (int t = 0; t < M.Teachers.size(); ++t) {
      if (!b->who.isEmpty() && M.Teachers[t].姓名 != b->who) continue;
      ClearBatchMarks();
      MarkTeacherSlots(qint16(t), b->day, b->first, b->last, b->operation);
      ExecuteMarkedSlots(1, reporter);
      ClearBatchMarks();
    }
    return;
  }
  for (int g = 0; g < M.Groups.size(); ++g) {
    ClearBatchMarks();
    const GroupRecord& group = M.Groups[g];
    if (group.是否科目 == 0 || !SubjectFilterSelects(b->subjectFilter, group)) continue;
    const QString subject = group.名称;
    for (int i = 0; i < M.Classes.size(); ++i) {
      const ClassRecord& c = M.Classes[i];
      // The class name counts only together with a grade; with a blank grade every class is
      // marked.
      if (!b->who.isEmpty() &&
          (c.年级名 != b->who || (!b->className.isEmpty() && c.班名 != b->className)))
        continue;
      MarkSubjectSlots(qint16(i), b->day, b->first, b->last, b->operation, subject);
    }
    ExecuteMarkedSlots(0, reporter);
    ClearBatchMarks();
  }
}

bool RunBatchCommands(const QStringList& commands, RunReporter& reporter,
                      const std::function<void(qsizetype)>& before) {
  if (SchedulingRunInProgress()) return false;
  const SchedulingRunGuard guard;
  ChangeRecord().CloseRec();
  for (qsizetype i = 0; i < commands.size(); ++i) {
    if (commands[i].trimmed().isEmpty()) continue;
    // The index is the position in the full list, blank entries included, so it fits the caller's
    // own list.
    if (before) before(i);
    RunBatchCommand(commands[i], reporter);
  }
  ChangeRecord().OpenRec();
  UI().reWriteKB();
  return true;
}

}  // namespace zu
