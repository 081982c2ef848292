#include "dialogs/SubjectEdits.h"

#include <optional>

#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "platform/TextConv.h"
#include "rules/SlotCodes.h"

namespace zu {
namespace {

ClassSubjectRecord* recordOf(qint16 Ban, qint16 km) {
  if (Ban < 0) {
    GroupRecord* g = At(M.Groups, km);
    return g ? &g->Template : nullptr;
  }
  ClassRecord* c = At(M.Classes, Ban);
  return c ? At(c->科目, km) : nullptr;
}

// The teacher box's name, or the old teacher when a new name is declined.
QString confirmedTeacher(const QString& typed, const QString& old) {
  const QString name = conv::Trim(typed);
  if (name.isEmpty() || FindTeacher(name) >= 0) return name;
  if (UI().MessageBox(QStringLiteral("没有名为“%1”的教师，是否新建这位教师？").arg(name),
                      MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
    return old;
  AddTeacher(name, QString());
  return name;
}

}  // namespace

EditedSubject LoadEditedSubject(qint16 Ban, qint16 km) {
  EditedSubject e;
  e.Ban = Ban < 0 ? qint16(-1) : Ban;
  e.km = km;
  if (const ClassSubjectRecord* r = recordOf(e.Ban, km)) {
    e.loaded = true;
    e.EditedRecord = *r;
    e.name = e.Ban < 0 ? M.Groups[km].名称 : r->名称;
    e.owner =
        e.Ban < 0 ? ShownRecord(RecordKind::Group, km) : ShownRecord(RecordKind::Class, e.Ban);
  }
  return e;
}

bool StillNamesLoadedRecord(const EditedSubject& e) {
  const ClassSubjectRecord* r = recordOf(e.Ban, e.km);
  if (!e.loaded || !r || e.name.isEmpty()) return false;
  if (e.Ban < 0) return e.owner.Is(e.km);
  return e.owner.Is(e.Ban) && r->名称 == e.name;
}

bool FindLoadedRecord(EditedSubject& e) {
  if (!e.loaded || e.name.isEmpty()) return false;
  if (StillNamesLoadedRecord(e)) return true;
  const qint16 at = e.owner.Find();
  if (at < 0) return false;
  const qint16 km = e.Ban < 0 ? at : FindClassSubject(at, e.name);
  if (km < 0) return false;
  if (e.Ban >= 0) e.Ban = at;
  e.km = km;
  if (e.Ban < 0) e.name = M.Groups[km].名称;
  return StillNamesLoadedRecord(e);
}

void TellSubjectGone() {
  UI().MessageBox(QStringLiteral("这门课已被删除或者改动，刚才的修改没有保存。"), MsgButtons::Ok,
                  MsgIcon::Exclamation);
}

bool CodesOfText(const QString& text, QList<qint16>& codes) {
  const int n = qMax(0, int(M.上课天数) * M.日课时);
  QStringList pieces = (text + QStringLiteral("|||")).split(u'|');
  pieces.resize(n);
  codes = QList<qint16>(n, 0);
  for (int i = 0; i < n; ++i) {
    const std::optional<qint16> v = conv::ToInt16(QStringLiteral("0") + conv::Trim(pieces[i]));
    if (!v) return false;
    codes[i] = *v;
  }
  return true;
}

bool ApplySubjectEdits(EditedSubject& e, const SubjectEditValues& v, bool* noHours) {
  if (noHours) *noHours = false;
  if (!e.loaded || e.name.isEmpty()) return true;  // nothing was shown
  if (!FindLoadedRecord(e)) {
    TellSubjectGone();
    return false;
  }
  ClassSubjectRecord r = e.EditedRecord;
  GroupRecord* g = e.Ban < 0 ? &M.Groups[e.km] : nullptr;
  if (g) g->特殊情况 = v.teacherRequirements;
  const int hours = TakeLessonTypeSettings(v.rows, v.requirements, r.TypeSettings);
  if (noHours) *noHours = v.isSubject && hours <= 0;
  {
    // Name, room and teacher as they are now: renames elsewhere stand.
    const ClassSubjectRecord& now = *recordOf(e.Ban, e.km);
    r.名称 = now.名称;
    r.教室 = v.room == e.EditedRecord.教室 ? now.教室 : v.room;
    r.教师 = now.教师;
  }
  if (v.teacher != e.EditedRecord.教师) {
    const QString teacher = confirmedTeacher(v.teacher, r.教师);
    if (teacher != r.教师) {
      // The operation may refuse: the record then keeps its teacher.
      if (!g) ChangeSubjectTeacher(e.Ban, r.教师, r.名称, teacher);
      r.教师 = g ? teacher : recordOf(e.Ban, e.km)->教师;
    }
  }
  r.主科 = v.mainSubject ? 1 : 2;
  ClassSubjectRecord& target = *recordOf(e.Ban, e.km);
  r.特殊 = target.特殊;  // the grid's codes follow below
  target = r;
  if (g) {
    g->是否科目 = conv::Flag(v.isSubject);
    SyncGroupMembers(e.km, v.members);
  }
  QList<qint16> wanted, stored;
  if (!CodesOfText(v.requirements, wanted) || !CodesOfText(SlotCodesToText(e.Ban, e.km), stored) ||
      wanted != stored)
    TextToSlotCodes(e.Ban, e.km, v.requirements);
  e.EditedRecord = *recordOf(e.Ban, e.km);
  return true;
}

QStringList GroupMemberNames(qint16 gp) {
  QStringList names;
  const GroupRecord* g = At(M.Groups, gp);
  if (!g) return names;
  if (g->是否科目 != 0) {
    for (const ClassRecord& c : M.Classes)
      for (const ClassSubjectRecord& s : c.科目)
        if (s.名称 == g->名称 && !s.教师.isEmpty() && !names.contains(s.教师)) names.append(s.教师);
  } else {
    for (const TeacherRecord& t : M.Teachers)
      if (t.所属组.split(u'|').contains(g->名称) && !names.contains(t.姓名)) names.append(t.姓名);
  }
  return names;
}

void SyncGroupMembers(qint16 gp, const QStringList& members) {
  const GroupRecord* g = At(M.Groups, gp);
  if (!g || members.isEmpty()) return;
  const QString name = g->名称;
  for (qsizetype t = 0; t < M.Teachers.size(); ++t) {
    TeacherRecord& teacher = M.Teachers[t];
    const bool member = members.contains(teacher.姓名);
    QStringList kept;
    bool listed = false;
    for (const QString& entry : conv::Split(teacher.所属组, QStringLiteral("|"))) {
      if (entry == name) {
        listed = true;
        if (!member) continue;
      }
      if (!entry.isEmpty()) kept.append(entry);
    }
    if (!listed && member) kept.append(name);
    const QString joined = kept.join(u'|');
    if (joined == teacher.所属组) continue;
    teacher.所属组 = joined;
    UI().Treeview1GpChange(qint16(t));
  }
}

}  // namespace zu
