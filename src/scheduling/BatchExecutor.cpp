/*
 * Carries out the operations marked on timetable cells, class by class and slot by slot.
 * ExecuteMarkedSlots reads target and operation from a marked cell, wraps the cell in a MarkedCell
 * and hands it to SubjectBranch or TeacherBranch according to `kind`. The branches choose by the
 * operation text and place, swap, clear or lock through MarkedCell. The marks must be set before
 * the call and are not removed here.
 */
#include "scheduling/BatchExecutor.h"

#include <QList>
#include <QSet>

#include "model/Lookups.h"
#include "model/School.h"
#include "operations/CellLocks.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "scheduling/BatchTargets.h"

namespace zu {

namespace {

// One marked cell of one class.
class MarkedCell {
 public:
  // Keeps indices instead of pointers, so each access looks the cell up in M again after a swap or
  // a clear.
  MarkedCell(qint16 ban, qint16 cell, QString name) : ban_(ban), cell_(cell), name_(name) {}

  CellRecord* Cell(int at) const {
    ClassRecord* c = At(M.Classes, ban_);
    return c ? At(c->课表, at) : nullptr;
  }
  CellRecord& Here() const { return *Cell(cell_); }
  // False for a missing cell too, so Cell(p) may be dereferenced once this returned true. Cells
  // marked with the same target, this one included, are ruled out as partners, so a command does
  // not trade lessons within its own target.
  bool Unmarked(int at) const {
    const CellRecord* k = Cell(at);
    return k && k->BatchMark.BatchTarget() != name_;
  }
  // The class's week-0 cells in slot order.
  QList<qint16> Partners() const {
    QList<qint16> cells;
    const ClassRecord* c = At(M.Classes, ban_);
    const int W = qMax<int>(1, M.周数);
    for (int x = 0; c && x < c->课表.size(); x += W) cells.append(qint16(x));
    return cells;
  }
  bool SwapAllowed(qint16 a, qint16 b) const {
    qint16 level = -1;
    return CanSwapAllWeeks(ban_, a, b, -1, level) == 0;
  }
  void Swap(qint16 a, qint16 b) const { SwapCellsAllWeeks(ban_, a, b, 0); }
  // A locked class takes nothing from a command that tests.
  bool Placeable(qint16 km) const {
    qint16 partner = -99, mode = -1, level = -1;
    return !ClassLocked(ban_) && CanPlaceLesson(ban_, cell_, km, partner, mode, level) == 0;
  }
  // Only -1 counts as placed; for 必须排 the branches lock the cell on that result.
  bool Place(qint16 km) const { return PlaceLessonAllWeeks(ban_, cell_, km, 0, 0) == -1; }
  void Lock(qint16 lock) const { SetCellLock(ban_, cell_, lock, -1); }
  void Clear() const { ClearMovableAllWeeks(ban_, cell_); }
  // Moves the lesson to the picked cell when the exchange is allowed.
  void MoveTo(qint16 target) const {
    if (target >= 0 && SwapAllowed(target, cell_)) Swap(target, cell_);
  }

  qint16 ban_, cell_;
  QString name_;
};

void SubjectBranch(const MarkedCell& m, qint16 km, const QString& op) {
  const ClassSubjectRecord& s = M.Classes[m.ban_].科目[km];
  const QString name = s.名称;
  const bool holds = m.Here().课程 == name;
  if (op == u"必须排") {
    // A subject already standing here is just locked. Otherwise it is placed without asking
    // Placeable, and a failed placement leaves the lock unset.
    if (holds || m.Place(km)) m.Lock(1);
  } else if (op == u"尽量排") {
    if (holds) return;
    if (m.Here().课程.isEmpty() && m.Placeable(km)) {
      m.Place(km);
      return;
    }
    // Reached when the cell is taken or the test refused the placement: a lesson of the subject is
    // fetched from an unmarked slot, and the first allowed exchange ends the search.
    for (qint16 p : m.Partners()) {
      const CellRecord* k = m.Cell(p);
      if (m.Unmarked(p) && k->课程 == name && m.SwapAllowed(p, m.cell_)) {
        m.Swap(p, m.cell_);
        return;
      }
    }
  } else if (op == u"尽量不排") {
    // The sweep goes on after an exchange. With P1 and P2 both allowed, the subject goes to P1,
    // then the lesson that came from P1 moves to P2, and P2's lesson ends up here.
    if (!holds) return;
    // A later partner holding the subject would bring it back.
    for (qint16 p : m.Partners())
      if (m.Unmarked(p) && m.Cell(p)->课程 != name && m.SwapAllowed(p, m.cell_)) m.Swap(p, m.cell_);
  } else if (op == u"不准排") {
    // A cell whose 特殊 is not 0 keeps both its lesson and its lock.
    if (m.Here().特殊 != 0 || !holds) return;
    m.Lock(0);
    m.Clear();
  } else if (op == u"集中排" || op == u"分散排") {
    if (!holds) return;
    m.MoveTo(op == u"集中排" ? ConcentrateTargetOfSubject(m.ban_, name)
                             : SpreadTargetOfSubject(m.ban_, name));
  } else if (op == u"锁定" || op == u"解锁") {
    if (m.Here().特殊 != 0 || !holds) return;
    m.Lock(op == u"锁定" ? 1 : 0);
  }
}

void TeacherBranch(const MarkedCell& m, qint16 teacher, const QString& op) {
  const QString name = M.Teachers[teacher].姓名;
  QList<qint16> subjects;
  const ClassRecord& c = M.Classes[m.ban_];
  for (int i = 0; i < c.科目.size(); ++i)
    if (c.科目[i].教师 == name) subjects.append(qint16(i));
  const bool teaches = m.Here().教师 == name;
  if (op == u"必须排") {
    if (teaches) {
      m.Lock(1);
      return;
    }
    for (qint16 km : subjects)
      if (m.Place(km)) {
        m.Lock(1);
        return;
      }
  } else if (op == u"尽量排") {
    if (teaches) return;
    for (qint16 km : subjects) {
      // Unlike in SubjectBranch, a free cell is filled only by placing; exchanges are tried only
      // for an occupied one.
      if (m.Here().课程.isEmpty()) {
        if (m.Placeable(km)) {
          m.Place(km);
          return;
        }
        continue;
      }
      const QString subject = M.Classes[m.ban_].科目[km].名称;
      for (qint16 p : m.Partners())
        if (m.Unmarked(p) && m.Cell(p)->课程 == subject && m.SwapAllowed(p, m.cell_)) {
          m.Swap(p, m.cell_);
          return;
        }
    }
  } else if (op == u"尽量不排") {
    if (!teaches) return;
    // One sweep for each course the teacher has in the class, so two courses give two sweeps. The
    // name test keeps the teacher's other lessons from being swapped in.
    for (qsizetype i = 0; i < subjects.size(); ++i)
      for (qint16 p : m.Partners())
        if (m.Unmarked(p) && m.Cell(p)->教师 != name && m.SwapAllowed(m.cell_, p))
          m.Swap(m.cell_, p);
  } else if (op == u"不准排") {
    if (m.Here().特殊 != 0 || !teaches) return;
    for (qsizetype i = 0; i < subjects.size(); ++i) {
      m.Lock(0);
      m.Clear();
    }
  } else if (op == u"集中排" || op == u"分散排") {
    if (!teaches) return;
    m.MoveTo(op == u"集中排" ? ConcentrateTargetOfTeacher(teacher, m.cell_)
                             : SpreadTargetOfTeacher(teacher, m.cell_));
  } else if (op == u"锁定" || op == u"解锁") {
    if (m.Here().特殊 != 0 || !teaches) return;
    m.Lock(op == u"锁定" ? 1 : 0);
  }
}

// 必须排 places without the placement test, yet a locked class or teacher
// refuses it as the test does. When the branch would act on the cell (the
// class has the marked subject, or the marked teacher stands there or
// teaches in the class): the name of the class or teacher whose lock holds;
// else "".
QString MustRefusedByLock(const MarkedCell& m, qint16 kind, const QString& op) {
  if (op != u"必须排") return QString();
  const ClassRecord& c = M.Classes[m.ban_];
  const TeacherRecord* teacher = nullptr;
  if (kind != 1) {
    const qint16 km = FindClassSubject(m.ban_, m.name_);
    if (km < 0) return QString();
    teacher = At(M.Teachers, FindTeacher(c.科目[km].教师));
  } else {
    teacher = At(M.Teachers, FindTeacher(m.name_));
    if (!teacher) return QString();
    bool acts = m.Here().教师 == m.name_;
    for (const ClassSubjectRecord& s : c.科目) acts = acts || s.教师 == m.name_;
    if (!acts) return QString();
  }
  // The class lock is looked at first, so when both are locked the class is named.
  if (ClassLocked(m.ban_)) return c.年级名 + c.班名;
  return teacher && teacher->锁定 == -1 ? teacher->姓名 : QString();
}

}  // namespace

void ExecuteMarkedSlots(qint16 kind, RunReporter& reporter) {
  // Asked once on entry: a pass under way runs to its end, and the stop takes effect on the passes
  // that follow.
  if (reporter.StopRequested()) return;
  const int classes = int(M.Classes.size());
  // The scale leaves room for this first step: with 3 classes it ends at 5, shows 1 here and then
  // 2, 3 and 4 as the classes finish.
  reporter.Progress(classes + 2, 1);
  reporter.ShowProgress(true);
  reporter.Status(QString());
  const int W = qMax<int>(1, M.周数);
  QSet<QString> told;
  for (int i = 0; i < classes; ++i) {
    const qint16 ban = qint16(i);
    if (const ClassRecord* c = At(M.Classes, ban))
      reporter.Status(QStringLiteral("正在处理") + c->年级名 + c->班名 + QStringLiteral("...."));
    // Steps by W, so a slot is handled once, through its week-0 cell, although its other copies
    // carry the mark too.
    for (int x = 0;; x += W) {
      // The model is read again after every dispatch.
      const ClassRecord* c = At(M.Classes, ban);
      if (!c || x >= c->课表.size()) break;
      reporter.Pump();
      c = At(M.Classes, ban);
      const CellRecord* k = c ? At(c->课表, x) : nullptr;
      if (!k) break;
      const qint16 cell = qint16(x);
      if (PresetCourseOf(ban, cell).isEmpty() || k->BatchMark.BatchTarget().isEmpty()) continue;
      // Copied out of the cell, because the branches may swap or clear the very cell k points to.
      const QString target = k->BatchMark.BatchTarget();
      const QString op = k->BatchMark.BatchOperation();
      const MarkedCell m(ban, cell, target);
      if (const QString locked = MustRefusedByLock(m, kind, op); !locked.isEmpty()) {
        // One result line for each locked class or teacher in this pass.
        const QString line = locked + QStringLiteral("的课表已经被锁定，") + target +
                             QStringLiteral("没有") + op + QStringLiteral("。");
        if (!told.contains(line)) reporter.Log(line);
        told.insert(line);
        continue;
      }
      if (kind == 1) {
        const qint16 t = FindTeacher(target);
        if (t >= 0) TeacherBranch(m, t, op);
      } else {
        // Marks are set without regard to a class's courses, so a class that lacks the subject
        // drops out here.
        const qint16 km = FindClassSubject(ban, target);
        if (km >= 0) SubjectBranch(m, km, op);
      }
    }
    reporter.Progress(classes + 2, i + 2);
  }
  reporter.ShowProgress(false);
  reporter.Status(QString());
}

}  // namespace zu
