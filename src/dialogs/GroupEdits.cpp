/*
 * Loads, lists and saves one group of the subjects and groups dialog. LoadGroupValues takes the
 * values that fill the boxes; ApplyGroupValues later works with three states, the loaded values,
 * the record as it stands and the boxes, and merges them field by field through EditedFields. The
 * group is found again before anything is written, since its index may have moved.
 */
#include "dialogs/GroupEdits.h"

#include "dialogs/SubjectEdits.h"
#include "model/EditedFields.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"
#include "rules/SlotCodes.h"

namespace zu {

GroupListing ListGroup(qint16 gp) {
  GroupListing out;
  const GroupRecord* g = At(M.Groups, gp);
  if (!g) return out;
  out.teachers = GroupMemberNames(gp);
  for (const ClassRecord& c : M.Classes)
    for (const ClassSubjectRecord& s : c.科目) {
      // The list is split at "|" and compared by whole names, so a group "AB" is not taken for
      // "ABC".
      const bool listed =
          g->是否科目 != 0 ? s.名称 == g->名称 : s.GroupList.split(u'|').contains(g->名称);
      const QString text = c.年级名 + c.班名 + u' ' + s.名称;
      // For a teaching group a text already listed is not added again; for a subject equal texts
      // are kept.
      if (listed && (g->是否科目 != 0 || !out.courses.contains(text))) out.courses.append(text);
    }
  return out;
}

GroupValues LoadGroupValues(qint16 gp) {
  GroupValues v;
  if (const GroupRecord* g = At(M.Groups, gp)) {
    v.name = g->名称;
    v.pinyin = g->拼音码;
    v.teacherTs = g->特殊情况;
    v.subjectCodes = SlotCodesToText(-1, gp);
    v.isSubject = g->是否科目 != 0;
  }
  return v;
}

bool ApplyGroupValues(qint16& gp, ShownRecord& shown, const GroupValues& loaded,
                      const GroupValues& v) {
  const qint16 again = shown.Find();
  if (again < 0) {
    UI().MessageBox(QStringLiteral("这个科目/组已被删除或者改动，刚才的修改没有保存。"),
                    MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  gp = again;
  const GroupValues now = LoadGroupValues(gp);
  EditedFields fields;
  const QString name = fields.Merge(QStringLiteral("组名"), loaded.name, now.name, v.name);
  if (name != now.name) {
    // RenameGroup gets copies, and the record is fetched after it, so that `g` is not held across
    // the call.
    QString oldName = now.name, newName = name;
    RenameGroup(oldName, newName);  // a blank or used name is refused silently
  }
  GroupRecord* g = &M.Groups[gp];
  g->特殊情况 = MergedCodesText(fields, QStringLiteral("教师特殊要求"), loaded.teacherTs,
                                now.teacherTs, v.teacherTs);
  const QString codes = MergedCodesText(fields, QStringLiteral("科目特殊要求"), loaded.subjectCodes,
                                        now.subjectCodes, v.subjectCodes);
  if (codes != now.subjectCodes) TextToSlotCodes(-1, gp, codes);
  g->拼音码 = fields.Merge(QStringLiteral("拼音码"), loaded.pinyin, now.pinyin, v.pinyin);
  g->是否科目 = conv::Flag(
      fields.Merge(QStringLiteral("学科"), loaded.isSubject, now.isSubject, v.isSubject));
  fields.TellRefused();
  return true;
}

qint16 AddGroupsFromList(const QString& names, qint16 gp, qint16 isSubject) {
  const QString all = conv::Trim(names);
  if (all.isEmpty()) return gp;
  // Names go through AddGroup in turn, so "A||B" adds A, skips the blank and returns the index for
  // B.
  for (const QString& piece : all.split(u'|')) {
    const QString name = conv::Trim(piece);
    if (!name.isEmpty()) gp = AddGroup(name, QString(), 0, isSubject);
  }
  return gp;
}

}  // namespace zu
