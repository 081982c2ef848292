/*
 * Fills an exam plan with subjects, times and invigilators, and supports changing single places by
 * hand. The automatic run wipes the old result, gives each room the arrangement matching its
 * grade, then walks rooms, slots and places in order, trying pool names until one passes the
 * roster's checks. The roster is a running count taken from the plan, so that run must report each
 * change of a place to it. The manual list of candidates builds a fresh roster instead, and so
 * sees the plan as it stands.
 */
#include "exams/ExamAssign.h"

#include <QDateTime>
#include <cmath>

#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"

namespace zu {

ExamRandom::ExamRandom() : engine_(quint64(QDateTime::currentMSecsSinceEpoch())) {}

double ExamRandom::Next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

ExamRandom& ExamRandomSource() {
  static ExamRandom source;
  return source;
}

QString RoomSourceText(const ExamRoom& room) {
  return room.考生来源 == k本班 ? room.教室名 : room.考生来源;
}

namespace {

qint64 classRecordsLookedAt = 0;

// The first match in list order wins, so an entry for all grades hides a later one for this grade.
// The pointer refers into the slot's own list and is valid only while that list is unchanged.
const ExamArrangement* arrangementFor(const ExamSlot& slot, const QString& grade) {
  for (const ExamArrangement& a : slot.具体安排)
    if (a.年级 == k所有年级 || a.年级.isEmpty() || a.年级 == grade) return &a;
  return nullptr;
}

}  // namespace

qint64 ExamClassRecordsLookedAt() { return classRecordsLookedAt; }

RoomGrades::RoomGrades() {
  classRecordsLookedAt += M.Classes.size();
  for (const ClassRecord& c : M.Classes)
    if (const QString key = c.Key(); !ofClass_.contains(key)) ofClass_.insert(key, c.年级名);
}

QString RoomGrades::Of(const ExamRoom& room) const {
  if (room.考生来源 != k本班) return room.考生来源;
  const auto found = ofClass_.constFind(room.教室名);
  if (found != ofClass_.constEnd()) return *found;
  // A class no longer in the school: the longest grade its key begins with.
  QString grade;
  // Taking the longest match keeps a short grade name from winning: with grades "高" and "高一", the
  // key "高一3" gives "高一".
  for (const GradeRecord& g : M.Grades)
    if (!g.名称.isEmpty() && room.教室名.startsWith(g.名称) && g.名称.size() > grade.size())
      grade = g.名称;
  return grade;
}

DutyRoster::DutyRoster(const ExamPlan& plan) : ownSubjects_(plan.监考自己所教学科 != 0) {
  if (!ownSubjects_) {
    classRecordsLookedAt += M.Classes.size();
    for (const ClassRecord& c : M.Classes)
      for (const ClassSubjectRecord& s : c.科目) teaching_[s.教师].insert(s.名称);
  }
  for (const ExamRoom& r : plan.考室)
    for (int slot = 0; slot < kExamSlots && slot < r.监考表.size(); ++slot)
      for (const QString& t : r.监考表[slot].教师) ++onDuty_[size_t(slot)][t];
}

// The subject check applies only to names found among the school's teachers; a pool name unknown
// there is tested for duty alone. A slot outside the range skips the duty check.
bool DutyRoster::MayInvigilate(const QString& teacher, int slot, const QString& subject) const {
  if (!ownSubjects_ && FindTeacher(teacher) >= 0 && teaching_.value(teacher).contains(subject))
    return false;
  return slot < 0 || slot >= kExamSlots || onDuty_[size_t(slot)].value(teacher) == 0;
}

void DutyRoster::Leave(int slot, const QString& name) {
  if (slot < 0 || slot >= kExamSlots) return;
  QHash<QString, int>& duty = onDuty_[size_t(slot)];
  // Dropping the entry at zero also covers a name that was never counted: the lookup inserts 0,
  // the decrement makes it -1, and the entry goes again.
  if (--duty[name] <= 0) duty.remove(name);
}

void DutyRoster::Take(int slot, const QString& name) {
  if (slot >= 0 && slot < kExamSlots) ++onDuty_[size_t(slot)][name];
}

int AssignInvigilators(ExamPlan& plan, ExamRandom& random, ExamProgress& progress) {
  NormalizeExamPlan(plan);
  // Must come before the roster is built, or the names of the previous result would count as on
  // duty and block their teachers.
  for (ExamRoom& r : plan.考室)
    for (RoomSlot& x : r.监考表) x = RoomSlot{QString(), QString(), QStringList{QString()}};
  const RoomGrades grades;
  for (ExamRoom& r : plan.考室) {
    if (RoomSourceText(r).isEmpty()) continue;
    const QString grade = grades.Of(r);
    for (int i = 0; i < kExamSlots; ++i)
      if (const ExamArrangement* a = arrangementFor(plan.堂[i], grade)) {
        RoomSlot& x = r.监考表[i];
        x.科目 = a->科目;
        x.时间 = a->时间.isEmpty() ? plan.堂[i].时间 : a->时间;
      }
  }
  if (plan.监考教师数 < 1) plan.监考教师数 = 1;
  const QStringList& pool = plan.监考老师;
  const int n = int(pool.size()), m = n - 1;
  int empty = 0;
  DutyRoster roster(plan);
  for (ExamRoom& r : plan.考室) {
    progress.SetText(QStringLiteral("正在排") + r.名称 + u'(' + r.教室名 +
                     QStringLiteral(")的监考表..."));
    UI().DoEvents();
    for (int i = 0; i < kExamSlots; ++i) {
      RoomSlot& x = r.监考表[i];
      if (x.科目.isEmpty()) continue;
      // The empty places are counted under the empty name as well. While a place is still open
      // that count is at least one, so an empty pool entry is turned down by the duty check and
      // never fills a place.
      for (const QString& t : x.教师) roster.Leave(i, t);
      x.教师 = QStringList(plan.监考教师数, QString());
      for (const QString& t : x.教师) roster.Take(i, t);
      for (int k = 0; k < plan.监考教师数; ++k) {
        int w = -1;
        // The limit suits both ways of choosing. With n names it allows 4(n-1)+1 tries, which is
        // at least n, so the sequential walk reaches the whole pool: five names give 17 tries.
        // Random draws may repeat names and leave a place empty although someone was free.
        for (int tries = 0; n > 0 && tries < 4 * m + 1; ++tries) {
          if (plan.同一考试 != 0)
            w = (w + 1) % n;
          else
            w = int(std::nearbyint(random.Next() * m));  // halves to even
          // A name just placed is already counted for this slot, so the same check keeps it from
          // taking a second place in the same room.
          if (!roster.MayInvigilate(pool[w], i, x.科目)) continue;
          roster.Leave(i, x.教师[k]);
          roster.Take(i, pool[w]);
          x.教师[k] = pool[w];
          break;
        }
        if (x.教师[k].isEmpty()) ++empty;
      }
    }
  }
  return empty;
}

QString AddableInvigilators(const ExamPlan& plan, int room, int slot) {
  const QString subject = plan.考室.value(room).监考表.value(slot).科目;
  const DutyRoster roster(plan);
  QStringList names;
  for (const QString& t : plan.监考老师)
    if (roster.MayInvigilate(t, slot, subject)) names.append(t);
  return names.join(u',');
}

bool AddInvigilator(ExamPlan& plan, int room, int slot, const QString& name) {
  if (name.isEmpty() || room < 0 || room >= plan.考室.size() || slot < 0 ||
      slot >= plan.考室[room].监考表.size())
    return false;
  // A pool name is kept whole by the plan file.
  if (HoldsListSeparator(name) && !plan.监考老师.contains(name)) {
    UI().MessageBox(kSeparatorInName, MsgButtons::Ok);
    return false;
  }
  QStringList& places = plan.考室[room].监考表[slot].教师;
  while (places.size() < plan.监考教师数) places.append(QString());
  // Places beyond the configured count are ignored even if free. The duty and subject checks are
  // not made here; the caller picks from AddableInvigilators to respect them.
  for (int p = 0; p < plan.监考教师数; ++p)
    if (places[p].isEmpty()) {
      places[p] = name;
      return true;
    }
  return false;
}

void RemoveInvigilator(ExamPlan& plan, int room, int slot, const QString& name) {
  if (room < 0 || room >= plan.考室.size() || slot < 0 || slot >= plan.考室[room].监考表.size())
    return;
  for (QString& t : plan.考室[room].监考表[slot].教师)
    if (t == name) t.clear();
}

}  // namespace zu
