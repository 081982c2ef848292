#include "operations/ModelCheck.h"

#include <QVarLengthArray>
#include <algorithm>
#include <utility>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/OperationHelpers.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace {

// Counts repairs, saturating at the 16-bit limit.
struct Count {
  int n = 0;
  void add(int k = 1) { n = std::min(n + k, 32767); }
};

void emptyCell(CellRecord& k) {
  k.特殊 = 0;
  k.教室.clear();
  k.课程.clear();
  k.锁定 = 0;
  k.教师.clear();
}

qint16 at(const QList<qint16>& list, qsizetype i, qint16 outside) {
  return i >= 0 && i < list.size() ? list[i] : outside;
}

// Deletes teacher `i`, whatever names the others carry: the generated name
// is made unique first, so the delete by name reaches exactly this record.
void deleteTeacherAt(qsizetype i) {
  auto takenByOther = [i](const QString& name) {
    for (qsizetype j = 0; j < M.Teachers.size(); ++j)
      if (j != i && M.Teachers[j].姓名 == name) return true;
    return false;
  };
  QString name = QStringLiteral("错误") + QString::number(i);
  while (takenByOther(name)) name += u'_';
  M.Teachers[i].姓名 = name;
  TeacherNamesChanged();
  DeleteTeacher(name);
}

// The school is read through const views and written only where a repair is
// needed: the lists share their data with the snapshots taken at the open,
// and a write detaches (copies) them.
const QList<TeacherRecord>& teachers() { return M.Teachers; }
const QList<ClassRecord>& classes() { return M.Classes; }

void checkTeacherEntries(qsizetype ti, Count& count) {
  // The cells the entries name are gathered first: reading them one after
  // the other then overlaps in memory.
  const TeacherRecord& t = teachers()[ti];
  QVarLengthArray<std::pair<qsizetype, const QString*>, 128> named;
  for (qsizetype k = 0; k < t.课表.size(); ++k) {
    if (at(t.大课, k, 0) != 0 || t.课表[k] < 0) continue;
    const ClassRecord* c = At(classes(), t.课表[k]);
    const CellRecord* cell = c ? At(c->课表, k) : nullptr;
    named.append({k, cell ? &cell->教师 : nullptr});
  }
  // A cell names the first teacher of its name: a later one of the same
  // name is never the one named, and is freed wherever it is booked.
  const QString name = t.姓名;
  const bool namedHere = FindTeacher(name) == ti;
  for (const auto& [k, teacher] : named)
    if (!namedHere || !teacher || !SameText(*teacher, name)) {
      M.Teachers[ti].课表[k] = -1;
      count.add();
    }
}

// 分组 holds digits and "/" only.
bool plainGrouping(const QString& text) {
  for (const QChar ch : text)
    if (ch != u'/' && (ch < u'0' || ch > u'9')) return false;
  return true;
}

void checkSubjectSettings(qsizetype b, qsizetype si, Count& count) {
  auto subject = [&]() -> const ClassSubjectRecord& { return classes()[b].科目[si]; };
  auto edit = [&]() -> ClassSubjectRecord& { return M.Classes[b].科目[si]; };
  const qsizetype slotCount = qsizetype(M.上课天数) * M.日课时;
  if (subject().特殊.size() != slotCount) edit().特殊.resize(slotCount);
  for (qsizetype i = 0; i < subject().TypeSettings.size(); ++i) {
    if (!plainGrouping(subject().TypeSettings[i].分组)) {
      edit().TypeSettings[i].分组.clear();
      count.add();
    }
    const LessonTypeSettings& l = subject().TypeSettings[i];
    if (l.课时 <= 0) continue;
    if (l.日最大课时 <= 0) {
      LessonTypeSettings& w = edit().TypeSettings[i];
      w.日最大课时 = w.课时;
      count.add();
    }
    if (subject().TypeSettings[i].上午最大课时数 + subject().TypeSettings[i].下午最大课时数 <= 0) {
      LessonTypeSettings& w = edit().TypeSettings[i];
      w.上午最大课时数 = w.课时;
      w.下午最大课时数 = w.课时;
      count.add();
    }
  }
}

// Is teacher `t` booked for class `ban` at `cell` (not a combined lesson)?
bool bookedHere(qint16 t, qint16 cell, qint16 ban) {
  const TeacherRecord* r = At(teachers(), t);
  return r && at(r->大课, cell, 0) == 0 && at(r->课表, cell, -1) == ban;
}

void freeTeacher(const QString& name, qint16 cell, qint16 ban) {
  const qint16 t = FindTeacher(name);
  if (const TeacherRecord* r = At(teachers(), t); r && at(r->课表, cell, -1) == ban)
    M.Teachers[t].课表[cell] = -1;
}

// A lookup by name over the few texts the cells of a class share, by
// buffer. Emptied at every repair, which may touch what is looked up.
template <class Lookup>
class NameMemo {
 public:
  explicit NameMemo(Lookup lookup) : lookup_(lookup) {}
  qint16 Find(const QString& name) {
    for (int i = 0; i < n_; ++i)
      if (data_[i] == name.constData() && size_[i] == name.size()) return index_[i];
    const qint16 found = lookup_(name);
    if (n_ < kSize) {
      data_[n_] = name.constData();
      size_[n_] = name.size();
      index_[n_++] = found;
    }
    return found;
  }
  void Clear() { n_ = 0; }

 private:
  static constexpr int kSize = 16;
  Lookup lookup_;
  const QChar* data_[kSize];
  qsizetype size_[kSize];
  qint16 index_[kSize];
  int n_ = 0;
};

void checkCells(qint16 ban, Count& count) {
  auto cell = [ban](qint16 l) -> const CellRecord& { return classes()[ban].课表[l]; };
  NameMemo teachers([](const QString& name) { return FindTeacher(name); });
  NameMemo subjects([ban](const QString& name) { return FindClassSubject(ban, name); });
  auto edit = [ban, &teachers, &subjects](qint16 l) -> CellRecord& {
    teachers.Clear();
    subjects.Clear();
    return M.Classes[ban].课表[l];
  };
  for (qint16 l = 0; l <= M.LastCell; ++l) {
    if (cell(l).特殊 != 0) continue;
    if (!cell(l).课程.isEmpty() && rules::PresetEmpty(classes()[ban], l)) {
      CellRecord& k = edit(l);
      k.特殊 = 0;
      k.教室.clear();
      k.课程.clear();
      k.锁定 = 0;
      count.add();
    }
    if (!cell(l).教师.isEmpty() && !bookedHere(teachers.Find(cell(l).教师), l, ban)) {
      emptyCell(edit(l));
      count.add();
    }
    if (!cell(l).课程.isEmpty()) {
      const qint16 s = subjects.Find(cell(l).课程);
      const QString& teacher = s >= 0 ? classes()[ban].科目[s].教师 : cell(l).教师;
      // A subject whose teacher the school does not have keeps its lessons:
      // placed again they would name that nobody, and the next check would
      // empty them.
      if (!SameText(teacher, cell(l).教师) && (teacher.isEmpty() || FindTeacher(teacher) >= 0)) {
        if (!cell(l).教师.isEmpty()) freeTeacher(cell(l).教师, l, ban);
        emptyCell(edit(l));
        qint16 partner = -99, mode = -1, level = -1, waive = 0;
        if (CanPlaceLesson(ban, l, s, partner, mode, level) == 0)
          PlaceLesson(ban, l, s, 0, 0, waive);
        count.add();
      }
    }
    if (!cell(l).教师.isEmpty() && cell(l).课程.isEmpty()) {
      if (FindTeacher(cell(l).教师) >= 0) {
        freeTeacher(cell(l).教师, l, ban);
        emptyCell(edit(l));
        count.add();
      }
    }
  }
}

}  // namespace

qint16 CheckModel() {
  UserAction action;
  Count count;

  // Minimal mode holds exactly for one lesson type and one week.
  M.极简 = -1;
  if (M.所有课性质.size() > 1) {
    M.极简 = 0;
    count.n = 1;
  }
  if (M.周数 > 1) {
    M.极简 = 0;
    count.add();
  }

  const int slotCount = int(M.上课天数) * M.日课时;
  const int cellCount = slotCount * M.周数;
  M.LastSlot = qint16(slotCount - 1);
  M.LastCell = qint16(cellCount - 1);
  if (M.课性质.size() != cellCount) {
    M.课性质.resize(cellCount);
    count.add();
  }
  if (M.预设课表.size() != cellCount) {
    // New cells are free for placement: "" would forbid lessons there in
    // every class that uses the school's presets.
    const qsizetype had = M.预设课表.size();
    M.预设课表.resize(cellCount);
    for (qsizetype i = had; i < cellCount; ++i) M.预设课表[i] = QStringLiteral("自动");
    count.add();
  }

  for (GradeRecord& g : M.Grades)
    if (g.ID <= 0) g.ID = NextGradeId();

  if (M.Teachers.size() >= 2)
    for (qsizetype i = M.Teachers.size() - 1; i >= 0; --i)
      if (i < M.Teachers.size() && teachers()[i].姓名.isEmpty()) {
        deleteTeacherAt(i);
        count.add();
      }

  for (qint16& type : M.课性质)
    if (type < 0) {
      type = 0;
      count.add();
    }

  ops::GiveMissingIds(M.Teachers, LargestTeacherId, NextTeacherId, TeacherNamesChanged);
  for (qsizetype i = 0; i < M.Teachers.size(); ++i) {
    if (teachers()[i].课表.size() != cellCount) {
      M.Teachers[i].课表.resize(cellCount);  // new entries 0, settled below
      count.add();
    }
    if (teachers()[i].大课.size() != cellCount) M.Teachers[i].大课.resize(cellCount);
    if (!teachers()[i].姓名.isEmpty()) checkTeacherEntries(i, count);
  }

  ops::GiveMissingIds(M.Classes, LargestClassId, NextClassId, ClassNamesChanged);
  for (qsizetype b = 0; b < M.Classes.size(); ++b) {
    if (classes()[b].课表.size() != cellCount) {
      M.Classes[b].课表.resize(cellCount);
      count.add();
    }
    for (qsizetype s = 0; s < classes()[b].科目.size(); ++s)
      if (!classes()[b].科目[s].名称.isEmpty()) checkSubjectSettings(b, s, count);
    if (!classes()[b].班名.isEmpty()) checkCells(qint16(b), count);
  }

  // Its repairs are written past the undo log, which would not fit them.
  if (count.n > 0) ops::ForgetChanges();
  return qint16(count.n);
}

}  // namespace zu
