#include "operations/ModelCheck.h"

#include <algorithm>

#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "rules/LessonOps.h"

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

void checkTeacherEntries(TeacherRecord& t, Count& count) {
  for (qsizetype k = 0; k < t.课表.size(); ++k) {
    if (at(t.大课, k, 0) != 0 || t.课表[k] < 0) continue;
    const ClassRecord* c = At(M.Classes, t.课表[k]);
    const CellRecord* cell = c ? At(c->课表, k) : nullptr;
    if (!cell || cell->教师 != t.姓名) {
      t.课表[k] = -1;
      count.add();
    }
  }
}

void checkSubjectSettings(ClassSubjectRecord& s, Count& count) {
  s.特殊.resize(qsizetype(M.上课天数) * M.日课时);
  for (LessonTypeSettings& l : s.TypeSettings) {
    QString rest = l.分组;
    rest.remove(u'/');
    for (QChar d = u'0'; d <= u'9'; d = QChar(d.unicode() + 1)) rest.remove(d);
    if (!rest.isEmpty()) {
      l.分组.clear();
      count.add();
    }
    if (l.课时 <= 0) continue;
    if (l.日最大课时 <= 0) {
      l.日最大课时 = l.课时;
      count.add();
    }
    if (l.上午最大课时数 + l.下午最大课时数 <= 0) {
      l.上午最大课时数 = l.课时;
      l.下午最大课时数 = l.课时;
      count.add();
    }
  }
}

// Is teacher `t` booked for class `ban` at `cell` (not a combined lesson)?
bool bookedHere(qint16 t, qint16 cell, qint16 ban) {
  const TeacherRecord* r = At(M.Teachers, t);
  return r && at(r->大课, cell, 0) == 0 && at(r->课表, cell, -1) == ban;
}

void freeTeacher(const QString& name, qint16 cell, qint16 ban) {
  const qint16 t = FindTeacher(name);
  if (TeacherRecord* r = At(M.Teachers, t); r && at(r->课表, cell, -1) == ban) r->课表[cell] = -1;
}

void checkCells(qint16 ban, Count& count) {
  for (qint16 l = 0; l <= M.LastCell; ++l) {
    CellRecord* k = &M.Classes[ban].课表[l];
    if (k->特殊 != 0) continue;
    if (PresetCourseOf(ban, l).isEmpty() && !k->课程.isEmpty()) {
      k->特殊 = 0;
      k->教室.clear();
      k->课程.clear();
      k->锁定 = 0;
      count.add();
    }
    if (!k->教师.isEmpty() && !bookedHere(FindTeacher(k->教师), l, ban)) {
      emptyCell(*k);
      count.add();
    }
    if (!k->课程.isEmpty()) {
      const qint16 s = FindClassSubject(ban, k->课程);
      const QString& teacher = s >= 0 ? M.Classes[ban].科目[s].教师 : k->教师;
      // A subject whose teacher the school does not have keeps its lessons:
      // placed again they would name that nobody, and the next check would
      // empty them.
      if (teacher != k->教师 && (teacher.isEmpty() || FindTeacher(teacher) >= 0)) {
        if (!k->教师.isEmpty()) freeTeacher(k->教师, l, ban);
        emptyCell(*k);
        qint16 partner = -99, mode = -1, level = -1, waive = 0;
        if (CanPlaceLesson(ban, l, s, partner, mode, level) == 0)
          PlaceLesson(ban, l, s, 0, 0, waive);
        k = &M.Classes[ban].课表[l];
        count.add();
      }
    }
    if (!k->教师.isEmpty() && k->课程.isEmpty()) {
      if (FindTeacher(k->教师) >= 0) {
        freeTeacher(k->教师, l, ban);
        emptyCell(*k);
        count.add();
      }
    }
  }
}

}  // namespace

qint16 CheckModel() {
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
      if (i < M.Teachers.size() && M.Teachers[i].姓名.isEmpty()) {
        deleteTeacherAt(i);
        count.add();
      }

  for (qint16& type : M.课性质)
    if (type < 0) {
      type = 0;
      count.add();
    }

  for (TeacherRecord& t : M.Teachers) {
    if (t.课表.size() != cellCount) {
      t.课表.resize(cellCount);  // new entries 0, settled below
      count.add();
    }
    t.大课.resize(cellCount);
    if (t.ID <= 0) t.ID = NextTeacherId();
    if (!t.姓名.isEmpty()) checkTeacherEntries(t, count);
  }

  for (qsizetype b = 0; b < M.Classes.size(); ++b) {
    ClassRecord& c = M.Classes[b];
    if (c.课表.size() != cellCount) {
      c.课表.resize(cellCount);
      count.add();
    }
    if (c.ID <= 0) c.ID = NextClassId();
    for (ClassSubjectRecord& s : c.科目)
      if (!s.名称.isEmpty()) checkSubjectSettings(s, count);
    if (!c.班名.isEmpty()) checkCells(qint16(b), count);
  }

  return qint16(count.n);
}

}  // namespace zu
