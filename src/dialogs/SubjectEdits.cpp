/*
 * Carries edits from the subject boxes into the model while other windows may be changing the same
 * record. LoadEditedSubject copies the record and the box values, and ApplySubjectEdits finds the
 * record again and merges three versions of each value: as loaded, as the model has it now, and as
 * the box holds it. It then reloads the copy, so one EditedSubject can serve several applies in a
 * row. Ban below zero means a group's template throughout, otherwise a subject of a class.
 */
#include "dialogs/SubjectEdits.h"

#include <optional>

#include "model/ChangeRecord.h"
#include "model/EditedFields.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "platform/TextConv.h"
#include "rules/SlotCodes.h"

namespace zu {
namespace {

// Returns a pointer into the live model lists, not a copy, so it must be fetched again after
// anything that may rebuild those lists. It is null when the group, class or subject index finds
// no entry.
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
  // An empty name passes without a question, so clearing the box takes the teacher off the
  // subject.
  if (name.isEmpty() || FindTeacher(name) >= 0) return name;
  if (UI().MessageBox(QStringLiteral("没有名为“%1”的教师，是否新建这位教师？").arg(name),
                      MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
    return old;
  AddTeacher(name, QString());
  return name;
}

// The boxes as the model fills them for record Ban/km.
SubjectEditValues valuesOf(qint16 Ban, qint16 km) {
  SubjectEditValues v;
  const ClassSubjectRecord* r = recordOf(Ban, km);
  if (!r) return v;
  // There is one row per lesson type even when the record holds fewer settings, because value(i)
  // gives default settings past the end.
  for (qsizetype i = 0; i < M.所有课性质.size(); ++i)
    v.rows.append(RowOfSettings(r->TypeSettings.value(i)));
  v.requirements = SlotCodesToText(Ban, km);
  v.room = r->教室;
  v.teacher = r->教师;
  // Just 1 counts as a main subject; every other value shows as unchecked.
  v.mainSubject = r->主科 == 1;
  if (Ban < 0) {
    const GroupRecord& g = M.Groups[km];
    v.teacherRequirements = g.特殊情况;
    v.isSubject = g.是否科目 != 0;
    v.members = GroupMemberNames(km);
  }
  return v;
}

// Each code followed by "|"; "" when all are 0.
QString textOfCodes(const QList<qint16>& codes) {
  QString text;
  for (qint16 c : codes) text += QString::number(c) + u'|';
  // The separator also follows the last code: 0, 3, 0 gives "0|3|0|". An empty list gives an empty
  // text too, since its count of zeros equals its size.
  return codes.count(0) == codes.size() ? QString() : text;
}

// `now` less the members taken out of `loaded`, with those added.
QStringList mergedMembers(const QStringList& loaded, const QStringList& now,
                          const QStringList& edited) {
  QStringList out;
  // Example: loaded A, B; now A, B, C; edited A, D. A stays, B was taken out in the box, C came
  // from another window and stays, then D is appended, giving A, C, D.
  for (const QString& m : now)
    if (!loaded.contains(m) || edited.contains(m)) out.append(m);
  for (const QString& m : edited)
    if (!loaded.contains(m) && !out.contains(m)) out.append(m);
  return out;
}

}  // namespace

QString MergedCodesText(EditedFields& fields, const QString& caption, const QString& loaded,
                        const QString& now, const QString& edited) {
  QList<qint16> was, is, wanted;
  if (!CodesOfText(edited, wanted)) return edited == loaded ? now : edited;
  if (!CodesOfText(loaded, was) || !CodesOfText(now, is)) return edited;
  const QList<qint16> merged = fields.MergeEach(caption, was, is, wanted);
  // Returning `now` itself, not a text rebuilt from the codes, lets the caller compare strings and
  // skip the store when the codes have not moved. A text is rebuilt only when the merge matches
  // neither side.
  if (merged == is) return now;
  return merged == wanted ? edited : textOfCodes(merged);
}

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
    e.shown = valuesOf(e.Ban, km);
  }
  return e;
}

bool StillNamesLoadedRecord(const EditedSubject& e) {
  const ClassSubjectRecord* r = recordOf(e.Ban, e.km);
  if (!e.loaded || !r || e.name.isEmpty()) return false;
  if (e.Ban < 0) return e.owner.Is(e.km);
  return e.owner.Is(e.Ban) && r->名称 == e.name;
}

// Tries the stored indexes first and searches only when they no longer fit. Ban and km are written
// after both are known, so a failed search leaves them as they were. If class 3 now stands at 2,
// Ban becomes 2 and km is looked up by the subject's name there.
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

// Blank or lacking entries read as 0, because a "0" is put before each piece ("5" is read as
// "05"), and entries beyond days times lessons per day are cut off. After a false return `codes`
// still has full length, with 0 from the failing slot onwards.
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
  UserAction action;
  // Cleared before the early returns, so a caller never reads a stale value.
  if (noHours) *noHours = false;
  if (!e.loaded || e.name.isEmpty()) return true;  // nothing was shown
  if (!FindLoadedRecord(e)) {
    TellSubjectGone();
    return false;
  }
  const SubjectEditValues& was = e.shown;
  const SubjectEditValues now = valuesOf(e.Ban, e.km);
  EditedFields fields;
  GroupRecord* g = e.Ban < 0 ? &M.Groups[e.km] : nullptr;
  ClassSubjectRecord& target = *recordOf(e.Ban, e.km);
  if (g) {
    g->特殊情况 = MergedCodesText(fields, QStringLiteral("教师特殊要求"), was.teacherRequirements,
                                  now.teacherRequirements, v.teacherRequirements);
    g->是否科目 =
        conv::Flag(fields.Merge(QStringLiteral("学科"), was.isSubject, now.isSubject, v.isSubject));
  }
  // The hours follow the must-slots of the requirement codes too.
  QList<qint16> codesWas, codesNow;
  CodesOfText(was.requirements, codesWas);
  CodesOfText(v.requirements, codesNow);
  if (fields.Take(QStringLiteral("课时"), v.rows != was.rows || codesNow != codesWas,
                  now.rows != was.rows)) {
    // The hours are rebuilt from the settings copied at load, and the rows and the codes in the
    // boxes are then laid over them.
    target.TypeSettings = e.EditedRecord.TypeSettings;
    TakeLessonTypeSettings(v.rows, v.requirements, target.TypeSettings);
  }
  int hours = 0;
  for (const LessonTypeSettings& t : target.TypeSettings) hours += t.课时;
  // The sum runs over all lesson types, so one type with hours is enough. Class subjects are
  // always checked here if v.isSubject keeps its default of true.
  if (noHours) *noHours = v.isSubject && hours <= 0;
  target.教室 = fields.Merge(QStringLiteral("教室"), was.room, now.room, v.room);
  const bool main =
      fields.Merge(QStringLiteral("主科"), was.mainSubject, now.mainSubject, v.mainSubject);
  // Written only on a change, so a stored value other than 1 or 2 survives an apply that leaves
  // the box alone.
  if (main != now.mainSubject) target.主科 = main ? 1 : 2;
  const QString teacher = fields.Merge(QStringLiteral("教师"), was.teacher, now.teacher, v.teacher);
  if (teacher != now.teacher) {
    const QString confirmed = confirmedTeacher(teacher, now.teacher);
    // The operation may refuse: the record then keeps its teacher.
    if (confirmed != now.teacher) {
      // A template just takes the name, while a class subject goes through the operation, which is
      // given the old teacher as well.
      if (g)
        target.教师 = confirmed;
      else
        ChangeSubjectTeacher(e.Ban, now.teacher, target.名称, confirmed);
    }
  }
  if (g) {
    const QStringList members = mergedMembers(was.members, now.members, v.members);
    if (members != now.members) SyncGroupMembers(e.km, members);
  }
  const QString codes = MergedCodesText(fields, QStringLiteral("学科特殊要求"), was.requirements,
                                        now.requirements, v.requirements);
  if (codes != now.requirements) TextToSlotCodes(e.Ban, e.km, codes);
  // The copy is taken again from the stored record, so a later change of hours starts from these
  // settings.
  e.EditedRecord = *recordOf(e.Ban, e.km);
  e.shown = valuesOf(e.Ban, e.km);  // the next apply writes what changed since
  fields.TellRefused();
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
    // Entries are compared whole, so a teacher listed under "A1|B" is not taken for a member of
    // "A".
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
    // A teacher whose text stays the same causes no tree update. Dropping empty entries counts as
    // a change: "A||C" becomes "A|C" even for someone outside this group.
    if (joined == teacher.所属组) continue;
    teacher.所属组 = joined;
    UI().Treeview1GpChange(qint16(t));
  }
}

}  // namespace zu
